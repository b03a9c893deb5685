// The demo binary when its output files cannot be written: a snapshot that
// fails is told in one line when writing starts failing and in one when it
// works again, however many snapshots fail in between, and the last good
// file stays as it was; a trace that fails is told in one line and the run
// goes on without it.  A full disk is a file size limit of 0 on the demo
// (its writes fail as they would on a full disk), lifted and set again from
// here while the demo runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/demo.h"
#include "support/demo_process.h"

namespace {

using namespace std::chrono_literals;
using zorvic::test::kSlowdown;

// Sets the soft file size limit of process `pid` (0: this process).
bool set_file_size_limit(pid_t pid, rlim_t limit) {
  rlimit now{};
  if (prlimit(pid, RLIMIT_FSIZE, nullptr, &now) != 0) return false;
  now.rlim_cur = limit;
  return prlimit(pid, RLIMIT_FSIZE, &now, nullptr) == 0;
}

// Starts the demo with a file size limit of 0 and the signal that a write
// over the limit raises ignored (so that the write fails with an error
// instead of ending the demo), both inherited from this process for the
// moment of the start.
zorvic::test::Child spawn_demo_on_a_full_disk(const std::vector<zorvic::test::EnvChange>& env) {
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  struct sigaction ignore = {};
  struct sigaction previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  zorvic::test::Child child;
  if (set_file_size_limit(0, 0)) child = zorvic::test::spawn_demo_with(env);
  setrlimit(RLIMIT_FSIZE, &before);
  sigaction(SIGXFSZ, &previous, nullptr);
  return child;
}

// The lines the child writes on standard error within `wait`.
std::vector<std::string> lines_within(const zorvic::test::Child& child,
                                      std::chrono::milliseconds wait) {
  std::vector<std::string> lines;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (std::string line;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !zorvic::test::read_line(child.err, left.count(), &line)) break;
    lines.push_back(line);
  }
  return lines;
}

// The next line on standard error, waiting up to `wait`; "" when none came.
std::string next_line(const zorvic::test::Child& child, std::chrono::milliseconds wait) {
  std::string line;
  return zorvic::test::read_line(child.err, wait.count(), &line) ? line : std::string();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// Snapshots are written four times a second: a quiet second spans four
// attempts of which none may say anything.
constexpr auto kQuiet = 1s;

TEST(ReliabilityOutput, FailingSnapshotsAreToldOnceAndTheirReturnOnce) {
  zorvic::test::TempFolder folder;
  const std::string path = folder / "s.png";
  zorvic::test::Child demo =
      spawn_demo_on_a_full_disk({{"ZORVIC_DISPLAY", "headless"}, {"ZORVIC_SNAPSHOT", path}});
  ASSERT_GT(demo.pid, 0);
  const auto soon = 10s * kSlowdown;
  const std::string failing = "zorvic: ZORVIC_SNAPSHOT: cannot write '" + path + "' (";

  // Every write fails from the first: one line, with the reason.
  std::string line = next_line(demo, soon);
  EXPECT_EQ(line.rfind(failing, 0), 0u) << line;
  EXPECT_NE(line.find("File too large"), std::string::npos) << line;
  std::vector<std::string> more = lines_within(demo, kQuiet);
  EXPECT_TRUE(more.empty()) << joined(more);
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "a file from writes that all failed";

  // Room again: one line, and the file shows the window.
  ASSERT_TRUE(set_file_size_limit(demo.pid, RLIM_INFINITY));
  line = next_line(demo, soon);
  EXPECT_EQ(line, "zorvic: ZORVIC_SNAPSHOT: writing '" + path + "' works again");
  more = lines_within(demo, kQuiet);
  EXPECT_TRUE(more.empty()) << joined(more);
  zorvic::test::Image image;
  std::string why = "no snapshot";
  EXPECT_TRUE(zorvic::test::read_png(path, &image, &why) &&
              zorvic::test::shows_the_spokes(image, 0, 0, &why))
      << why;

  // Full again: one line more, and the last good file stays.
  ASSERT_TRUE(set_file_size_limit(demo.pid, 0));
  line = next_line(demo, soon);
  EXPECT_EQ(line.rfind(failing, 0), 0u) << line;
  more = lines_within(demo, kQuiet);
  EXPECT_TRUE(more.empty()) << joined(more);
  why = "no snapshot";
  EXPECT_TRUE(zorvic::test::read_png(path, &image, &why) &&
              zorvic::test::shows_the_spokes(image, 0, 0, &why))
      << why;

  // The last snapshot, written on SIGTERM, fails in silence too, and no
  // failed write leaves its temporary file behind.
  std::string rest;
  zorvic::test::end_child(demo, SIGTERM, 3000 * kSlowdown, &rest);
  EXPECT_EQ(rest, "");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"s.png"});
}

TEST(ReliabilityOutput, AFailingTraceIsToldOnceAndTheRunGoesOn) {
  zorvic::test::Child demo = zorvic::test::spawn_demo_with(
      {{"ZORVIC_DISPLAY", "headless"}, {"ZORVIC_TRACE", "/dev/full"}});
  ASSERT_GT(demo.pid, 0);
  const std::string line = next_line(demo, 10s * kSlowdown);
  EXPECT_EQ(line,
            "zorvic: ZORVIC_TRACE: cannot write '/dev/full' (No space left on device); no more "
            "trace is written");
  const std::vector<std::string> more = lines_within(demo, kQuiet);
  EXPECT_TRUE(more.empty()) << joined(more);
  int status = 0;
  const bool ended = waitpid(demo.pid, &status, WNOHANG) == demo.pid;
  if (ended) demo.pid = -1;  // reaped: end_child must not signal its id
  EXPECT_FALSE(ended) << "the demo ended: status " << status;
  std::string rest;
  zorvic::test::end_child(demo, SIGTERM, 3000 * kSlowdown, &rest);
  EXPECT_EQ(rest, "");
}

}  // namespace
