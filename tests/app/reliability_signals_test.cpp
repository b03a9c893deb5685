// Interrupting the demo binary: SIGINT and SIGTERM end it at once, by that
// signal, whether or not a snapshot was asked for and however early they
// come; the snapshot left behind is complete, and no reader ever finds the
// snapshot file half-written.  Headless.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/demo.h"
#include "support/demo_process.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using zorvic::test::TempFolder;

bool wait_for_spokes(const std::string& path, std::chrono::milliseconds timeout) {
  for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;
       std::this_thread::sleep_for(20ms)) {
    zorvic::test::Image image;
    if (zorvic::test::read_png(path, &image) &&
        zorvic::test::shows_the_spokes(image, 0, 0, nullptr))
      return true;
  }
  return false;
}

TEST(ReliabilitySignals, InterruptsEndTheDemoAtOnceAndLeaveACompleteSnapshot) {
  struct Case {
    int sig;
    bool snapshot;
    int delay_ms;  // after start; 0: before the window can exist
  };
  const Case cases[] = {
      {SIGINT, true, 300}, {SIGTERM, true, 300}, {SIGINT, false, 300}, {SIGTERM, false, 300},
      {SIGINT, true, 0},   {SIGTERM, true, 0},   {SIGTERM, true, 40},  {SIGINT, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.snapshot ? ", snapshot" : ", no snapshot") +
                 ", after " + std::to_string(c.delay_ms) + " ms");
    TempFolder folder;
    const std::string snapshot = folder / "s.png";
    std::vector<zorvic::test::EnvChange> env = {{"ZORVIC_DISPLAY", "headless"}};
    if (c.snapshot) env.emplace_back("ZORVIC_SNAPSHOT", snapshot);
    zorvic::test::Child demo = zorvic::test::spawn_demo_with(env, folder.path());
    ASSERT_GT(demo.pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(c.delay_ms));
    if (c.snapshot && c.delay_ms >= 300) {
      EXPECT_TRUE(wait_for_spokes(snapshot, 10s * zorvic::test::kSlowdown))
          << "the demo never showed its figure";
    }
    const auto sent = Clock::now();
    kill(demo.pid, c.sig);
    int status = 0;
    const bool ended = zorvic::test::wait_child(demo, 3000 * zorvic::test::kSlowdown, &status);
    const auto took = Clock::now() - sent;
    if (ended) demo.pid = -1;
    std::string err;
    zorvic::test::end_child(demo, SIGKILL, 1000, &err);
    ASSERT_TRUE(ended) << "the demo outlived the signal";
    EXPECT_LT(took, 1s * zorvic::test::kSlowdown);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << "status " << status;
    EXPECT_EQ(err, "");
    if (c.snapshot && c.delay_ms >= 300) {
      zorvic::test::Image image;
      std::string why;
      EXPECT_TRUE(zorvic::test::read_png(snapshot, &image, &why) &&
                  zorvic::test::shows_the_spokes(image, 0, 0, &why))
          << why;
    }
    // Nothing half-made stays behind: the snapshot or nothing at all.
    std::vector<std::string> entries = folder.entries();
    if (c.snapshot && c.delay_ms >= 300)
      EXPECT_EQ(entries, std::vector<std::string>{"s.png"});
    else if (c.snapshot)
      EXPECT_LE(entries.size(), 1u) << (entries.empty() ? "" : entries[0]);
    else
      EXPECT_EQ(entries, std::vector<std::string>{});
  }
}

// A reader that opens the snapshot as often as it can, while the demo
// rewrites it four times a second and until the signal's last write, only
// ever finds a whole image.
TEST(ReliabilitySignals, SnapshotIsNeverSeenHalfWritten) {
  TempFolder folder;
  const std::string snapshot = folder / "s.png";
  zorvic::test::Child demo = zorvic::test::spawn_demo_with(
      {{"ZORVIC_DISPLAY", "headless"}, {"ZORVIC_SNAPSHOT", snapshot}}, folder.path());
  ASSERT_GT(demo.pid, 0);
  ASSERT_TRUE(wait_for_spokes(snapshot, 10s * zorvic::test::kSlowdown));
  long reads = 0, changes_seen = 0;
  ino_t last_inode = 0;
  std::string broken;
  auto read_once = [&] {
    struct stat st;
    if (stat(snapshot.c_str(), &st) != 0) {
      broken = "the snapshot vanished";
      return;
    }
    if (st.st_ino != last_inode) ++changes_seen;  // a rename put a new file in place
    last_inode = st.st_ino;
    zorvic::test::Image image;
    std::string why;
    ++reads;
    if (!zorvic::test::read_png(snapshot, &image, &why))
      broken = "a read failed: " + why;
    else if (image.width != 640 || image.height != 480)
      broken = "a read found " + std::to_string(image.width) + " x " + std::to_string(image.height);
  };
  for (auto end = Clock::now() + 2s * zorvic::test::kSlowdown;
       Clock::now() < end && broken.empty();)
    read_once();
  kill(demo.pid, SIGTERM);
  int status = 0;
  bool ended = false;
  while (broken.empty() && !(ended = zorvic::test::wait_child(demo, 0, &status))) read_once();
  if (ended) demo.pid = -1;
  zorvic::test::end_child(demo, SIGKILL, 1000);
  EXPECT_EQ(broken, "") << "after " << reads << " reads";
  EXPECT_GT(changes_seen, 3) << "the snapshot was not rewritten while it was read";
  EXPECT_GT(reads, 20);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"s.png"});
}

}  // namespace
