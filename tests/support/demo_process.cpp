// The demo as a child process for reliability tests: a clean environment,
// a working folder, resident memory from /proc/PID/status, and temporary
// folders that clean up after themselves.
#include "support/demo_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// Declared at global scope so that it names the C library's variable; inside the namespace it
// would be a different one.
extern char** environ;

namespace zorvic::test {

Child spawn_demo_with(const std::vector<EnvChange>& env, const std::string& folder) {
  return spawn_program(ZORVIC_DEMO_BINARY, {}, [&] {
    // Names are gathered first because unsetenv shifts the entries of environ, and removing them
    // during the walk could skip some.
    std::vector<std::string> doomed;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "ZORVIC_", 7) == 0)
        doomed.emplace_back(*e, static_cast<size_t>(std::strchr(*e, '=') - *e));
    for (const std::string& name : doomed) unsetenv(name.c_str());
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& [name, value] : env) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
#if defined(__SANITIZE_ADDRESS__)
    // A sanitized demo keeps freed blocks in quarantine, which would read as
    // growth to the tests that watch its resident memory.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "quarantine_size_mb=0").c_str(), 1);
#endif
    // _exit leaves without running exit handlers or flushing stdio buffers inherited from the test
    // process.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
  });
}

long resident_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  // The line reads like "VmRSS:   1234 kB"; offset 6 passes the label and strtol skips the blanks.
  // A zombie has no such line, so it yields -1.
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

int end_child(Child& child, int sig, int timeout_ms, std::string* err) {
  int status = 0;
  if (child.pid > 0) {
    // A child that has already ended is collected here without a signal, so its own exit status is
    // returned. With sig 0 a running child is only waited for, and killed if it outlasts the
    // timeout.
    if (waitpid(child.pid, &status, WNOHANG) != child.pid) {
      if (sig) kill(child.pid, sig);
      if (!wait_child(child, timeout_ms, &status)) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
      }
    }
    // Marks the child as collected, so a second call cannot signal a process that has since been
    // given the same id; that call returns 0.
    child.pid = -1;
  }
  if (child.err >= 0) {
    // What the child wrote stays in the pipe after its end, but must be read before the descriptor
    // is closed.
    std::string rest = read_rest(child.err);
    if (err) *err = rest;
    close(child.err);
    child.err = -1;
  }
  if (child.out >= 0) {
    close(child.out);
    child.out = -1;
  }
  return status;
}

TempFolder::TempFolder() {
  char pattern[] = "/tmp/zorvic-reliability-XXXXXX";
  // When mkdtemp fails, path_ stays empty, which tells the destructor to remove nothing.
  if (mkdtemp(pattern)) path_ = pattern;
}

namespace {
void remove_tree(const std::string& path) {
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string full = path + "/" + name;
      // A symbolic link to a folder has type DT_LNK, so the link itself is unlinked and its target
      // is not entered. Contents go first because rmdir takes only empty folders.
      if (e->d_type == DT_DIR)
        remove_tree(full);
      else
        unlink(full.c_str());
    }
    closedir(d);
  }
  rmdir(path.c_str());
}
}  // namespace

TempFolder::~TempFolder() {
  if (!path_.empty()) remove_tree(path_);
}

// readdir gives no fixed order, hence the sort. A folder that cannot be opened gives an empty
// list, the same as an empty one.
std::vector<std::string> folder_entries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zorvic::test
