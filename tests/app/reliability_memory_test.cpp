// The demo binary draws for ever in constant memory: over a few seconds of
// a headless run, with and without snapshots, its resident memory stays
// within 1 MiB of what it had after its first second.  (bench/rss.sh makes
// the same measurement over a minute.)
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/demo_process.h"

namespace {

using namespace std::chrono_literals;

TEST(ReliabilityMemory, ResidentMemoryStaysWithinOneMebibyteOfTheFirstSecond) {
  zorvic::test::TempFolder folder;
  struct Run {
    const char* name;
    zorvic::test::Child child;
    long first_kib = -1;
    long last_kib = -1;
  };
  std::vector<Run> runs;
  runs.push_back({"headless", zorvic::test::spawn_demo_with({{"ZORVIC_DISPLAY", "headless"}})});
  runs.push_back({"headless with snapshots",
                  zorvic::test::spawn_demo_with(
                      {{"ZORVIC_DISPLAY", "headless"}, {"ZORVIC_SNAPSHOT", folder / "s.png"}})});
  for (Run& r : runs) ASSERT_GT(r.child.pid, 0) << r.name;
  std::this_thread::sleep_for(1s);
  for (Run& r : runs) r.first_kib = zorvic::test::resident_kib(r.child.pid);
  std::this_thread::sleep_for(4500ms);
  for (Run& r : runs) r.last_kib = zorvic::test::resident_kib(r.child.pid);
  for (Run& r : runs) {
    std::string err;
    zorvic::test::end_child(r.child, SIGTERM, 3000, &err);
    std::printf("resident memory, %s: %ld KiB after 1 s, %ld KiB after 5.5 s\n", r.name,
                r.first_kib, r.last_kib);
    ASSERT_GT(r.first_kib, 0) << r.name << " ended early: " << err;
    ASSERT_GT(r.last_kib, 0) << r.name << " ended early: " << err;
    EXPECT_LE(r.last_kib - r.first_kib, 1024) << r.name;
  }
}

}  // namespace
