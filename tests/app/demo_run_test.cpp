// The demo program itself on the headless display: its snapshot shows the
// 640 x 480 client area with the seven yellow spokes and nothing else, and
// an interrupt ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/demo.h"
#include "support/demo_process.h"

namespace {

using namespace std::chrono_literals;
using zorvic::test::Image;

// Starts the demo as a child process, polls its snapshot file until one picture passes or ten
// seconds go by, then ends the child and checks how it died.
TEST(DemoRun, HeadlessSnapshotShowsTheSevenSpokes) {
  zorvic::test::TempFolder folder;
  const std::string snapshot = folder / "window.png";

  zorvic::test::Child demo = zorvic::test::spawn_demo_with({{"ZORVIC_DISPLAY", "headless"},
                                                            {"ZORVIC_SCREEN", "1024x768"},
                                                            {"ZORVIC_SNAPSHOT", snapshot}});
  ASSERT_GT(demo.pid, 0);

  Image image;
  std::string why = "no snapshot was written";
  bool shown = false;
  // The pause is the loop's step, so every `continue` below also waits 50 ms before the next try.
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       !shown && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
    // An unreadable file only means another try, since the demo may not have written it yet.
    if (!zorvic::test::read_png(snapshot, &image, &why)) continue;
    if (image.width != 640 || image.height != 480) {
      why = "the snapshot is " + std::to_string(image.width) + " x " + std::to_string(image.height);
      continue;
    }
    shown = zorvic::test::shows_the_spokes(image, 0, 0, &why);
  }
  // EXPECT rather than ASSERT: a failure here must not return before the child is ended below.
  EXPECT_TRUE(shown) << why;

  const int status = zorvic::test::end_child(demo, SIGTERM, 5000);
  // A demo that exits by itself fails here, even with code 0.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the demo outlived SIGTERM";
}

}  // namespace
