// Running the demo binary as a whole program for reliability tests: in a
// folder of the test's choosing, with settings set or removed, and with its
// resident memory read from /proc.  Children are ended only by their ids.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/sanitizers.h"
#include "support/xvfb.h"

namespace zorvic::test {

// An environment change for the child: a value to set, or nullopt to remove
// the variable.
using EnvChange = std::pair<std::string, std::optional<std::string>>;

// How many times slower a whole program runs in this build: ten under
// ThreadSanitizer, whose checks slow every store, most of all on a small
// machine.  Whole-program tests scale their waits and time limits by it, so
// that the race checker runs them too; every other build keeps the limits
// as they are written.
constexpr int kSlowdown = kThreadSanitizer ? 10 : 1;

// Starts the demo binary in `folder` (the current folder when empty) with
// standard input from /dev/null and standard output and error on pipes.
// DISPLAY, WAYLAND_DISPLAY and every ZORVIC_* variable are removed first,
// so that only `env` decides the settings.
Child spawn_demo_with(const std::vector<EnvChange>& env, const std::string& folder = "");

// VmRSS of a live process in KiB, or -1 when it cannot be read.
long resident_kib(pid_t pid);

// Ends the child with `sig` (when still running), waits up to timeout_ms
// and then kills it for good; returns waitpid's status.  Closes its pipes
// after reading what is left on standard error into `err` (when given).
int end_child(Child& child, int sig, int timeout_ms, std::string* err = nullptr);

// The names of the entries of a folder (no "." or ".."), sorted.
std::vector<std::string> folder_entries(const std::string& path);

// A fresh folder under /tmp, removed with everything in it on destruction.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> entries() const { return folder_entries(path_); }

 private:
  std::string path_;
};

}  // namespace zorvic::test
