// Helpers for tests that need a real X server or a second process: an Xvfb
// started on a free display number and stopped by its process id, screen
// captures through xwd and convert, shell commands with DISPLAY set, and
// children running one test of the calling test binary.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/png.h"

namespace zorvic::test {

// True when `program` is found on PATH.
bool have_program(const char* program);

class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb() { stop(); }
  // Starts a server with a width x height x 24 screen; false with a reason.
  bool start(int width, int height, std::string* why);
  void stop();  // kills the server it started, by its process id, and reaps it
  std::string display() const { return ":" + std::to_string(number_); }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int number_ = -1;
};

// For a test binary whose platform calls go to a desktop of its own: starts
// a server with a width x height screen and points the platform at it
// (DISPLAY, ZORVIC_DISPLAY=window, no Wayland, no snapshots).  Call before
// the first platform call: the settings are read then.  The server stops at
// exit, after the platform's own exit handler has closed its connection.
// Null, with a reason, when no server could be started.
Xvfb* start_desktop_for_this_process(int width, int height, std::string* why);

// Runs `command` with /bin/sh and DISPLAY set; returns its exit status
// (-1 when it could not run) and its standard output.
int run_shell(const std::string& command, const std::string& display,
              std::string* output = nullptr);

// The top-left of the window titled `title` on the screen (xwininfo's
// absolute position of the window, which is its client area: no window
// manager draws frames on our own servers).  False when it is not there.
bool window_origin(const std::string& display, const std::string& title, int* x, int* y);

// The whole screen of the display as an image.
bool capture_screen(const std::string& display, Image* out, std::string* why = nullptr);

// A child process that runs the tests matching `filter` of this same test
// binary, with extra environment variables; its standard output and error
// are pipes.
struct Child {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};
Child spawn_self(const std::string& filter,
                 const std::vector<std::pair<std::string, std::string>>& env);
// Starts `path` with `args` (argv[1..]), standard input from /dev/null,
// standard output and error on pipes; `prepare` runs in the child before
// the program starts (environment, working folder).
Child spawn_program(const std::string& path, const std::vector<std::string>& args,
                    const std::function<void()>& prepare);
// Waits up to timeout_ms for the child to end; false when it is still
// running.  `status` is waitpid's.
bool wait_child(Child& child, int timeout_ms, int* status);
// Reads one line from the child's standard output, waiting up to timeout_ms.
bool read_line(int fd, int timeout_ms, std::string* line);
// Everything left on a pipe (the writer must have ended).
std::string read_rest(int fd);

}  // namespace zorvic::test
