// Child programs for the tests that drive other programs (Wine among them):
// started in a process group of their own, with an environment of the
// test's choosing, standard input from /dev/null and their output to files
// (Wine's own services, which the first program of a prefix starts, keep
// whatever they inherit open, so output never goes to pipes).  A child is
// ended only by its own ids.  Also the small file and path helpers these
// tests share.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zorvic::test {

using Clock = std::chrono::steady_clock;

// Environment changes for a child, in order: a name and the value to set,
// or an empty value to remove the variable.
using ProcessEnv = std::vector<std::pair<std::string, std::string>>;

// The parts of `text` between `separator`s, empty parts left out.
std::vector<std::string> split(const std::string& text, char separator);

// The whole file, or an empty string when it cannot be read.
std::string read_file(const std::string& path);

// The last `bytes` of `text`, after "..." when anything was cut.
std::string tail(const std::string& text, size_t bytes);

// True when `path` names a file this process may run.
bool executable(const std::string& path);

// The first `name` on PATH (/usr/bin:/bin without one) that may be run, or
// an empty string.
std::string find_on_path(const char* name);

double seconds_since(Clock::time_point start);
void sleep_ms(int ms);

// A new folder TMPDIR/STEM-XXXXXX (/tmp without TMPDIR), or an empty string
// when none could be made.
std::string make_temp_folder(const std::string& stem);

// A fresh path DIR/STEMn for this process's next output file.
std::string numbered_path(const std::string& dir, const std::string& stem);

// A program in a process group of its own.  Destroying a Process that was
// started and has not ended ends its group.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { kill_group(); }

  // Starts argv[0] (a path) in `dir` with `env` applied, standard output to
  // out_path and standard error to err_path, or to out_path as well when
  // err_path is empty.  False when no process could be made.
  bool start(const std::vector<std::string>& argv, const ProcessEnv& env, const std::string& dir,
             const std::string& out_path, const std::string& err_path = "");
  // The same, its output to fresh files DIR/runN.out and DIR/runN.err.
  bool start_in(const std::vector<std::string>& argv, const ProcessEnv& env,
                const std::string& dir);

  // Waits up to timeout_ms (looking at least once); false while it runs.
  bool wait(int timeout_ms);
  // Ends the process and its group, by their ids, when it is still running.
  void kill_group();

  pid_t pid() const { return pid_; }
  bool ended() const { return ended_; }
  int status() const { return status_; }  // waitpid's, once ended
  bool ok() const;                        // ended with exit status 0
  std::string describe() const;
  std::string out() const { return read_file(out_path_); }
  std::string err() const { return read_file(err_path_); }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
  std::string out_path_, err_path_;
};

// A short command run to its end.
struct CommandResult {
  bool started = false;
  bool timed_out = false;
  int status = 0;  // waitpid's
  std::string out;
  std::string err;  // empty when it went to `out`
  double seconds = 0;
  bool ok() const;
  std::string describe() const;
};

// Runs argv in `dir` with `env` applied; one that outlasts timeout_ms is
// killed with its process group.  Its output goes through files in `dir`,
// removed afterwards; with merge_output, standard error goes to `out` too.
// A program that could not be run (exit status 127, nothing written) counts
// as not started.
CommandResult run_to_end(const std::vector<std::string>& argv, const ProcessEnv& env,
                         const std::string& dir, int timeout_ms, bool merge_output = false);

}  // namespace zorvic::test
