// The demo program in a real desktop window on our own X server: a screen
// capture shows the seven yellow spokes in the client area of the window
// titled "Windows Zorvic", while the program takes no messages.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/demo.h"
#include "support/demo_process.h"
#include "support/xvfb.h"

namespace {

using namespace std::chrono_literals;
using zorvic::test::Image;

TEST(DemoRunOnX, ScreenCaptureShowsTheSevenSpokes) {
  for (const char* tool : {"Xvfb", "xwd", "convert", "xwininfo"})
    if (!zorvic::test::have_program(tool))
      GTEST_SKIP() << tool
                   << " is not installed (Debian packages xvfb, x11-apps, imagemagick, "
                      "x11-utils)";
  zorvic::test::Xvfb server;
  std::string why;
  ASSERT_TRUE(server.start(1024, 768, &why)) << why;

  zorvic::test::Child demo =
      zorvic::test::spawn_demo_with({{"DISPLAY", server.display()}, {"ZORVIC_DISPLAY", "window"}});
  ASSERT_GT(demo.pid, 0);

  bool shown = false;
  why = "the window never appeared";
  for (auto deadline = std::chrono::steady_clock::now() + 15s;
       !shown && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    int x = 0, y = 0;
    Image screen;
    if (!zorvic::test::window_origin(server.display(), "Windows Zorvic", &x, &y)) continue;
    if (!zorvic::test::capture_screen(server.display(), &screen, &why)) continue;
    shown = zorvic::test::shows_the_spokes(screen, x, y, &why);
  }
  EXPECT_TRUE(shown) << why;

  const int status = zorvic::test::end_child(demo, SIGTERM, 5000);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the demo outlived SIGTERM";
}

}  // namespace
