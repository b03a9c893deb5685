// X server and child process helpers for display tests.  Processes are
// started with fork/exec and ended only by the ids this file got for them.
#include "support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

namespace zorvic::test {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Walks PATH one colon-separated entry at a time. For "/usr/bin:/bin" the first entry ends at 8
// and the next starts at 9; that one ends at 13, the string's length, so start becomes 14 and the
// loop stops. Empty entries are skipped, so the current folder is not searched through them.
bool have_program(const char* program) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string dir = all.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool Xvfb::start(int width, int height, std::string* why) {
  if (!have_program("Xvfb")) {
    if (why) *why = "Xvfb is not installed";
    return false;
  }
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The server picks a free display number itself and writes it to a pipe
  // once it accepts clients (-displayfd): parallel tests never race for a
  // number, and never mistake another test's server for their own.
  int ready[2];
  if (pipe(ready) != 0) {
    if (why) *why = "no pipe for Xvfb";
    return false;
  }
  pid_t pid = fork();
  if (pid == 0) {
    // The server ends with the test process however that ends (a crash,
    // _exit, a killed run), so no server is ever left behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(ready[0]);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // The write end stays open across exec because pipe() sets no close-on-exec flag, so its
    // number is still valid in the server.
    std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy closed, a server that exits early gives end of file, and read_line
  // fails at once instead of waiting out its 10 seconds.
  close(ready[1]);
  if (pid < 0) {
    close(ready[0]);
    if (why) *why = "fork failed";
    return false;
  }
  std::string line;
  const bool got = read_line(ready[0], 10000, &line);
  close(ready[0]);
  // The digit is checked first because atoi would turn other text into 0, which is also a valid
  // display number.
  if (got && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
    pid_ = pid;
    number_ = std::atoi(line.c_str());
    return true;
  }
  // After a timeout the server may still be running, so it is killed and reaped here; pid_ is
  // still unset and stop() would not do it.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  if (why) *why = "no Xvfb server could be started";
  return false;
}

void Xvfb::stop() {
  // Lets the destructor follow an explicit stop(), and keeps -1 away from kill(), where it would
  // mean every process we may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  auto deadline = Clock::now() + std::chrono::seconds(3);
  int status;
  while (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (Clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Once reaped, the id may be given to another process, so it must not be signalled again.
  pid_ = -1;
}

int run_shell(const std::string& command, const std::string& display, std::string* output) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    close(pipefd[1]);
    setenv("DISPLAY", display.c_str(), 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipefd[1]);
  if (pid < 0) {
    close(pipefd[0]);
    return -1;
  }
  // The output is read to its end before waitpid: a command that fills the pipe would otherwise
  // block while we wait for it to exit.
  std::string out = read_rest(pipefd[0]);
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (output) *output = out;
  // A command ended by a signal gives -1, the same as one that was never started; 127 can mean
  // that the shell could not be run.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool capture_screen(const std::string& display, Image* out, std::string* why) {
  char path[] = "/tmp/zorvic-capture-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  std::string file = std::string(path) + ".png";
  int rc = run_shell("xwd -root -silent | convert xwd:- png:" + file, display);
  unlink(path);
  // read_png runs only after a successful command, so the reason it leaves in why is not
  // overwritten by the next line.
  bool ok = rc == 0 && read_png(file, out, why);
  if (rc != 0 && why) *why = "xwd | convert failed";
  unlink(file.c_str());
  return ok;
}

// On failure the returned Child keeps its pid of -1 and no pipe stays open. On success the caller
// owns both read ends and must reap the child. A program that cannot be executed still counts as
// started and shows up as exit status 127.
Child spawn_program(const std::string& path, const std::vector<std::string>& args,
                    const std::function<void()>& prepare) {
  Child c;
  int out[2], err[2];
  if (pipe(out) != 0) return c;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return c;
  }
  pid_t pid = fork();
  if (pid == 0) {
    int null_in = open("/dev/null", O_RDONLY);
    if (null_in >= 0) dup2(null_in, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(out[1]);
    close(err[0]);
    close(err[1]);
    // Runs after the redirections, so whatever it prints lands in the pipes, and its changes to
    // the environment stay in the child.
    if (prepare) prepare();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return c;
  }
  c.pid = pid;
  c.out = out[0];
  c.err = err[0];
  return c;
}

Child spawn_self(const std::string& filter,
                 const std::vector<std::pair<std::string, std::string>>& env) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return Child{};
  // readlink adds no terminator; the size passed to it left one byte for this.
  self[n] = '\0';
  return spawn_program(self, {"--gtest_filter=" + filter}, [&] {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  });
}

// Polls every 5 ms and checks at least once, even with a timeout of 0. True means the child has
// been reaped, so its id must not be waited for again; on false it is left running for the caller
// to end.
bool wait_child(Child& child, int timeout_ms, int* status) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (waitpid(child.pid, status, WNOHANG) == child.pid) return true;
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Reads single bytes so that nothing past the newline is taken and read_rest can still return it.
// End of file before a newline is a failure, with the partial text left in line.
bool read_line(int fd, int timeout_ms, std::string* line) {
  line->clear();
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The deadline covers the whole line: with 10000 ms allowed and 400 ms spent on the first
    // byte, the next poll waits at most 9600 ms.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char ch;
    if (read(fd, &ch, 1) != 1) return false;
    if (ch == '\n') return true;
    *line += ch;
  }
}

std::string read_rest(int fd) {
  std::string all;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    all.append(buffer, static_cast<size_t>(n));
  }
  return all;
}

bool window_origin(const std::string& display, const std::string& title, int* x, int* y) {
  std::string out;
  if (run_shell("xwininfo -name '" + title + "'", display, &out) != 0) return false;
  std::istringstream in(out);
  std::string line;
  bool got_x = false, got_y = false;
  while (std::getline(in, line)) {
    // The leading space in the format matches any indentation, and once a coordinate is found the
    // later lines are no longer scanned for it.
    got_x = got_x || std::sscanf(line.c_str(), " Absolute upper-left X: %d", x) == 1;
    got_y = got_y || std::sscanf(line.c_str(), " Absolute upper-left Y: %d", y) == 1;
  }
  return got_x && got_y;
}

Xvfb* start_desktop_for_this_process(int width, int height, std::string* why) {
  static Xvfb* server = nullptr;  // stopped at exit, never destroyed
  // Later calls share the first server whatever size they ask for; after a failed start the
  // pointer is still null, so the next call tries again.
  if (server) return server;
  auto* started = new Xvfb;
  if (!started->start(width, height, why)) {
    delete started;
    return nullptr;
  }
  server = started;
  // Registered before the platform's own exit handler, so it runs after it.
  std::atexit([] { server->stop(); });
  setenv("DISPLAY", server->display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("ZORVIC_DISPLAY", "window", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return server;
}

}  // namespace zorvic::test
