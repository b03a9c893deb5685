// The demo program in a real desktop window on our own X server: a screen
// capture shows the seven yellow spokes in the client area of the window
// titled "Windows Zorvic", while the program takes no messages.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "support/demo.h"
#include "support/xvfb.h"

namespace {

using namespace std::chrono_literals;
using zorvic::test::Image;

bool client_origin(const std::string& display, int* x, int* y) {
  std::string out;
  if (zorvic::test::run_shell("xwininfo -name 'Windows Zorvic'", display, &out) != 0) return false;
  std::istringstream in(out);
  std::string line;
  bool got_x = false, got_y = false;
  while (std::getline(in, line)) {
    got_x = got_x || std::sscanf(line.c_str(), " Absolute upper-left X: %d", x) == 1;
    got_y = got_y || std::sscanf(line.c_str(), " Absolute upper-left Y: %d", y) == 1;
  }
  return got_x && got_y;
}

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
      zorvic::test::spawn_demo({{"DISPLAY", server.display()}, {"ZORVIC_DISPLAY", "window"}});
  ASSERT_GT(demo.pid, 0);

  bool shown = false;
  why = "the window never appeared";
  for (auto deadline = std::chrono::steady_clock::now() + 15s;
       !shown && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    int x = 0, y = 0;
    Image screen;
    if (!client_origin(server.display(), &x, &y)) continue;
    if (!zorvic::test::capture_screen(server.display(), &screen, &why)) continue;
    shown = zorvic::test::shows_the_spokes(screen, x, y, &why);
  }
  EXPECT_TRUE(shown) << why;

  kill(demo.pid, SIGTERM);
  int status = 0;
  if (!zorvic::test::wait_child(demo, 5000, &status)) {
    kill(demo.pid, SIGKILL);
    waitpid(demo.pid, &status, 0);
    ADD_FAILURE() << "the demo outlived SIGTERM";
  }
}

}  // namespace
