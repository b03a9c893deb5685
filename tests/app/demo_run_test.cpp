// The demo program itself on the headless display: its snapshot shows the
// 640 x 480 client area with the seven yellow spokes and nothing else, and
// an interrupt ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/demo.h"

namespace {

using namespace std::chrono_literals;
using zorvic::test::Image;

TEST(DemoRun, HeadlessSnapshotShowsTheSevenSpokes) {
  char folder[] = "/tmp/zorvic-demo-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string snapshot = std::string(folder) + "/window.png";

  zorvic::test::Child demo = zorvic::test::spawn_demo({{"ZORVIC_DISPLAY", "headless"},
                                                       {"ZORVIC_SCREEN", "1024x768"},
                                                       {"ZORVIC_SNAPSHOT", snapshot}});
  ASSERT_GT(demo.pid, 0);

  Image image;
  std::string why = "no snapshot was written";
  bool shown = false;
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       !shown && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
    if (!zorvic::test::read_png(snapshot, &image, &why)) continue;
    if (image.width != 640 || image.height != 480) {
      why = "the snapshot is " + std::to_string(image.width) + " x " + std::to_string(image.height);
      continue;
    }
    shown = zorvic::test::shows_the_spokes(image, 0, 0, &why);
  }
  EXPECT_TRUE(shown) << why;

  kill(demo.pid, SIGTERM);
  int status = 0;
  EXPECT_TRUE(zorvic::test::wait_child(demo, 5000, &status)) << "the demo outlived SIGTERM";
  if (waitpid(demo.pid, &status, WNOHANG) == 0) {
    kill(demo.pid, SIGKILL);
    waitpid(demo.pid, &status, 0);
  }
  unlink(snapshot.c_str());
  rmdir(folder);
}

}  // namespace
