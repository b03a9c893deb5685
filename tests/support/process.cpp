/*
 * Runs child programs with their output in files and reports how they ended. Process forks and
 * executes, polls for the end, and can kill the whole process group; its status stays meaningful
 * only after wait or kill_group has collected the child. run_to_end drives one Process through
 * start, wait and, on timeout, the kill, then reads and removes the output files and returns a
 * CommandResult. The path helpers supply the numbered file names and temporary folders this relies
 * on.
 */
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace zorvic::test {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string tail(const std::string& text, size_t bytes) {
  // The dots come on top of the limit: the last 4 bytes of "abcdef" give "...cdef".
  return text.size() <= bytes ? text : "..." + text.substr(text.size() - bytes);
}

bool executable(const std::string& path) {
  return !path.empty() && access(path.c_str(), X_OK) == 0;
}

std::string find_on_path(const char* name) {
  const char* path = getenv("PATH");
  for (const std::string& dir : split(path ? path : "/usr/bin:/bin", ':')) {
    const std::string candidate = dir + "/" + name;
    if (executable(candidate)) return candidate;
  }
  return "";
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void sleep_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string make_temp_folder(const std::string& stem) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
  // mkdtemp replaces the X characters in place, so on success pattern already holds the new
  // folder's path.
  return mkdtemp(pattern.data()) ? pattern : "";
}

std::string numbered_path(const std::string& dir, const std::string& stem) {
  // One counter serves all folders and stems, and being atomic it gives concurrent callers
  // different numbers.
  static std::atomic<int> serial{0};
  return dir + "/" + stem + std::to_string(++serial);
}

namespace {

std::string describe_status(int status) {
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "exited with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

bool Process::start(const std::vector<std::string>& argv, const ProcessEnv& env,
                    const std::string& dir, const std::string& out_path,
                    const std::string& err_path) {
  out_path_ = out_path;
  err_path_ = err_path.empty() ? out_path : err_path;
  status_ = 0;
  ended_ = false;
  pid_ = fork();
  if (pid_ == 0) {
    // Makes the child leader of a group whose id is its own pid. Programs it starts join that
    // group by default, which is what lets kill_group reach them through -pid_.
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // When merged, both streams share one open file and so one offset; opening the path twice
    // would let them overwrite each other.
    const int err =
        err_path.empty() ? out : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The files are opened before chdir, so relative output paths are resolved from the parent's
    // folder. Status 126 marks a failed set-up, apart from 127 for a failed exec.
    if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [name, value] : env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, and it returns only on failure.
    execv(args[0], args.data());
    _exit(127);
  }
  return pid_ > 0;
}

bool Process::start_in(const std::vector<std::string>& argv, const ProcessEnv& env,
                       const std::string& dir) {
  const std::string base = numbered_path(dir, "run");
  return start(argv, env, dir, base + ".out", base + ".err");
}

bool Process::wait(int timeout_ms) {
  if (pid_ <= 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!ended_) {
    // waitpid collects the child once; ended_ keeps later calls from waiting for an id that is no
    // longer ours.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      break;
    }
    // Checked after the look at the child, so a timeout of 0 still notices one that has ended.
    if (Clock::now() >= deadline) return false;
    sleep_ms(5);
  }
  return true;
}

void Process::kill_group() {
  if (pid_ <= 0 || ended_) return;
  // The group may not exist yet if the child has not reached setpgid, so the pid is signalled as
  // well. The blocking waitpid then collects it and leaves no zombie.
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
  ended_ = true;
}

bool Process::ok() const {
  return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

std::string Process::describe() const {
  if (!ended_) return "is still running";
  return describe_status(status_);
}

bool CommandResult::ok() const {
  return started && !timed_out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string CommandResult::describe() const {
  if (!started) return "could not be started";
  if (timed_out) return "did not end in time and was killed";
  return describe_status(status);
}

CommandResult run_to_end(const std::vector<std::string>& argv, const ProcessEnv& env,
                         const std::string& dir, int timeout_ms, bool merge_output) {
  const std::string base = numbered_path(dir, "run");
  const std::string out_path = base + ".out", err_path = merge_output ? "" : base + ".err";
  CommandResult r;
  const auto start = Clock::now();
  Process p;
  // Returning r as it stands leaves started false, which describe reports as a failure to start.
  if (!p.start(argv, env, dir, out_path, err_path)) return r;
  r.started = true;
  if (!p.wait(timeout_ms)) {
    r.timed_out = true;
    p.kill_group();
  }
  r.status = p.status();
  r.seconds = seconds_since(start);
  r.out = read_file(out_path);
  unlink(out_path.c_str());
  if (!merge_output) {
    r.err = read_file(err_path);
    unlink(err_path.c_str());
  }
  // A failed execv in the child ends with 127 and writes nothing. A program that exits with 127
  // after printing to standard output still counts as started.
  if (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 127 && r.out.empty()) r.started = false;
  return r;
}

}  // namespace zorvic::test
