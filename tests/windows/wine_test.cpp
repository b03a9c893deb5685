// The Windows build, run under Wine: the graphics layer's tests built for
// Windows against the system's own user32 and gdi32 must pass there, and the
// demo zorvic.exe must be a 64-bit Windows program whose window shows the
// same spokes, pixel for pixel, as our own demo's snapshot.  Each test runs
// on an X server and a Wine prefix of its own, which it removes; it stops
// only the processes it started (the server by its id, Wine's by its
// prefix).
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/demo.h"
#include "support/demo_process.h"
#include "support/png.h"
#include "support/xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;
using Env = std::vector<std::pair<std::string, std::string>>;
using zorvic::test::Image;

const std::string kWindowsDir = ZORVIC_WINDOWS_DIR;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string tail(const std::string& text, size_t bytes = 2000) {
  return text.size() <= bytes ? text : "..." + text.substr(text.size() - bytes);
}

bool executable(const std::string& path) {
  return !path.empty() && access(path.c_str(), X_OK) == 0;
}

std::string find_on_path(const char* name) {
  const char* path = getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && executable(dir + "/" + name)) return dir + "/" + name;
  return "";
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A program started in a process group of its own, with standard input from
// /dev/null and its output to files in `dir`.  Wine's own services, which
// the first program of a prefix starts, keep whatever they inherit open, so
// output goes to files rather than pipes.
struct Process {
  pid_t pid = -1;
  std::string out_path, err_path;
  int status = 0;
  bool ended = false;

  bool start(const std::vector<std::string>& argv, const Env& env, const std::string& dir) {
    static int serial = 0;
    const std::string base = dir + "/run" + std::to_string(++serial);
    out_path = base + ".out";
    err_path = base + ".err";
    pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(126);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    return pid > 0;
  }

  // Waits up to timeout_ms; false (the process still running) when it did not end.
  bool wait(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!ended) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Ends the process and its group, by the group's id.
  void kill_group() {
    if (pid <= 0 || ended) return;
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    ended = true;
  }

  bool ok() const { return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
  std::string describe() const {
    if (!ended) return "did not end in time";
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  }
  std::string out() const { return read_file(out_path); }
  std::string err() const { return read_file(err_path); }
};

// One private X server and Wine prefix, with a virtual desktop of the
// server's size: windows live inside it, so no window manager is needed and
// hiding or destroying a window waits for no answer from the X server.
class WineSession {
 public:
  ~WineSession() { stop(); }

  // False, with the reason in why(), when the Windows programs cannot run here.
  bool start() {
    const auto begin = Clock::now();
    const bool ready = prepare();
    setup_seconds_ = seconds_since(begin);
    return ready;
  }

  void stop() {
    if (!temp_.empty()) {
      if (executable(wineserver_)) run({wineserver_, "-k"}, 30000);
      std::error_code ignored;
      std::filesystem::remove_all(temp_, ignored);
      temp_.clear();
    }
    xvfb_.stop();
  }

  const std::string& why() const { return why_; }
  double setup_seconds() const { return setup_seconds_; }
  std::string display() const { return xvfb_.display(); }

  bool start_exe(Process& p, const std::string& exe, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {wine_, exe};
    argv.insert(argv.end(), args.begin(), args.end());
    return p.start(argv, env_, temp_);
  }

  Process run(const std::vector<std::string>& argv, int timeout_ms) {
    Process p;
    if (p.start(argv, env_, temp_) && !p.wait(timeout_ms)) p.kill_group();
    return p;
  }

 private:
  bool fail(const std::string& why) {
    why_ = why;
    return false;
  }

  bool prepare() {
    if (std::string(ZORVIC_NO_WINDOWS) != "") return fail(ZORVIC_NO_WINDOWS);
    wine_ = ZORVIC_WINE;
    if (!executable(wine_)) wine_ = find_on_path("wine64");
    if (!executable(wine_)) wine_ = find_on_path("wine");
    if (!executable(wine_)) return fail("no wine64 or wine program is installed");
    wineserver_ = (std::filesystem::path(wine_).parent_path() / "wineserver").string();
    if (!executable(wineserver_)) wineserver_ = find_on_path("wineserver");
    if (!executable(wineserver_)) return fail("no wineserver program beside " + wine_);

    std::string why;
    if (!xvfb_.start(1024, 768, &why)) return fail("no X server for Wine: " + why);
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorvic-windows-XXXXXX";
    if (!mkdtemp(pattern.data())) return fail("no temporary folder for the Wine prefix");
    temp_ = pattern;
    env_ = {{"WINEPREFIX", temp_ + "/prefix"},
            {"WINEARCH", "win64"},
            {"WINEDEBUG", "-all"},
            {"WINEDLLOVERRIDES", "mscoree,mshtml="},
            {"DISPLAY", xvfb_.display()}};

    Process boot = run({wine_, "wineboot", "-i"}, 180000);
    if (!boot.ok() || !std::filesystem::is_directory(temp_ + "/prefix/drive_c/windows"))
      return fail("Wine could not make its prefix: wineboot " + boot.describe() + ": " +
                  tail(boot.err(), 300));
    const std::vector<std::vector<std::string>> settings = {
        {"HKCU\\Software\\Wine\\Explorer\\Desktops", "Default", "1024x768"},
        {"HKCU\\Software\\Wine\\Explorer", "Desktop", "Default"}};
    for (const auto& s : settings) {
      Process reg = run({wine_, "reg", "add", s[0], "/v", s[1], "/d", s[2], "/f"}, 60000);
      if (!reg.ok()) return fail("Wine's reg " + reg.describe() + ": " + tail(reg.err(), 300));
    }
    // Stopping the server writes the registry and ends the desktop started
    // without the setting; the server that follows stays between programs
    // (and ends by itself 30 s after the last one, should this process die).
    run({wineserver_, "-k"}, 30000);
    const auto written = [&] {
      return read_file(temp_ + "/prefix/user.reg").find("\"Default\"=\"1024x768\"") !=
             std::string::npos;
    };
    for (int i = 0; i < 100 && !written(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!written()) return fail("Wine's registry did not keep the virtual desktop setting");
    Process server = run({wineserver_, "-p30"}, 30000);
    if (!server.ok()) return fail("wineserver " + server.describe());
    return true;
  }

  zorvic::test::Xvfb xvfb_;
  std::string wine_;
  std::string wineserver_;
  std::string temp_;
  Env env_;
  std::string why_;
  double setup_seconds_ = 0;
};

#define START_WINE_OR_SKIP(session) \
  if ((session).start()) {          \
  } else                            \
    GTEST_SKIP() << "Windows tests skipped: " << (session).why()

// googletest's closing count of a kind ("PASSED", "SKIPPED", "FAILED").
int count_of(const std::string& output, const std::string& kind) {
  const std::string mark = "[  " + kind;
  for (size_t at = output.rfind(mark); at != std::string::npos;
       at = at ? output.rfind(mark, at - 1) : std::string::npos) {
    const size_t close = output.find("] ", at);
    if (close == std::string::npos) continue;
    int n = 0;
    if (std::sscanf(output.c_str() + close + 2, "%d test", &n) == 1) return n;
  }
  return 0;
}

TEST(WindowsLayer, TheLayersTestsPassOnWindows) {
  WineSession session;
  START_WINE_OR_SKIP(session);
  std::vector<std::string> programs;
  std::istringstream list(read_file(kWindowsDir + "/layer_tests.txt"));
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) programs.push_back(line);
  ASSERT_FALSE(programs.empty()) << "no list of the layer's Windows tests in " << kWindowsDir;

  int passed = 0, skipped = 0;
  double seconds = 0;
  for (const std::string& name : programs) {
    const std::string exe = kWindowsDir + "/bin/" + name;
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    Process p;
    const auto begin = Clock::now();
    ASSERT_TRUE(session.start_exe(p, exe, {"--gtest_brief=1"}));
    if (!p.wait(120000)) p.kill_group();
    const double took = seconds_since(begin);
    seconds += took;
    const std::string out = p.out();
    const int n_passed = count_of(out, "PASSED"), n_skipped = count_of(out, "SKIPPED");
    passed += n_passed;
    skipped += n_skipped;
    std::printf(
        "%s: %d passed, %d skipped (our platform only or a known Wine difference), %.2f s\n",
        name.c_str(), n_passed, n_skipped, took);
    EXPECT_TRUE(p.ok()) << name << " under Wine " << p.describe() << ":\n"
                        << tail(out, 6000) << tail(p.err(), 1000);
    // A program that ran no test at all would pass as silently as one that
    // passed them all.
    EXPECT_GT(n_passed + n_skipped, 0) << name << " ran no test:\n" << tail(out);
  }
  std::printf(
      "the layer's tests on Windows: %d passed, %d skipped in %zu programs; "
      "Wine set up in %.1f s, the programs ran in %.1f s\n",
      passed, skipped, programs.size(), session.setup_seconds(), seconds);
  EXPECT_GT(passed, 0);
}

// The machine type and subsystem of a PE image, or an empty string with
// what is wrong.
std::string pe_kind(const std::string& bytes) {
  auto u16 = [&](size_t at) {
    return at + 2 <= bytes.size()
               ? static_cast<unsigned>(static_cast<uint8_t>(bytes[at])) |
                     static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8
               : 0u;
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0) return "";
  const size_t pe = u32(0x3C);
  if (bytes.size() < pe + 24 + 70 || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return "";
  const size_t optional = pe + 24;
  char text[64];
  std::snprintf(text, sizeof text, "machine 0x%04X, magic 0x%03X, subsystem %u", u16(pe + 4),
                u16(optional), u16(optional + 68));
  return text;
}

// The top-left of the smallest box holding every yellow pixel of `image`;
// false when there is none.
bool yellow_origin(const Image& image, int* left, int* top) {
  *left = image.width;
  *top = image.height;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y) == 0xFFFF00) {
        if (x < *left) *left = x;
        if (y < *top) *top = y;
      }
  return *left < image.width;
}

// Our own demo's window: its headless snapshot.
bool our_snapshot(Image* image, std::string* why) {
  zorvic::test::TempFolder folder;
  const std::string snapshot = folder / "window.png";
  zorvic::test::Child demo = zorvic::test::spawn_demo_with({{"ZORVIC_DISPLAY", "headless"},
                                                            {"ZORVIC_SCREEN", "1024x768"},
                                                            {"ZORVIC_SNAPSHOT", snapshot}});
  if (demo.pid <= 0) {
    *why = "our demo could not be started";
    return false;
  }
  bool shown = false;
  for (auto deadline = Clock::now() + std::chrono::seconds(10); !shown && Clock::now() < deadline;
       std::this_thread::sleep_for(std::chrono::milliseconds(50)))
    shown = zorvic::test::read_png(snapshot, image, why) && image->width == 640 &&
            image->height == 480 && zorvic::test::shows_the_spokes(*image, 0, 0, why);
  zorvic::test::end_child(demo, SIGTERM, 5000);
  return shown;
}

TEST(WindowsDemo, IsAWindowsProgramShowingOurSpokesUnderWine) {
  const std::string exe = kWindowsDir + "/bin/zorvic.exe";
  if (std::string(ZORVIC_NO_WINDOWS) == "") {
    // A console program for 64-bit x86 (PE32+), like the demo's main().
    EXPECT_EQ(pe_kind(read_file(exe)), "machine 0x8664, magic 0x20B, subsystem 3") << exe;
  }
  WineSession session;
  START_WINE_OR_SKIP(session);

  Image ours;
  std::string why;
  ASSERT_TRUE(our_snapshot(&ours, &why)) << "our demo's snapshot: " << why;
  int our_left = 0, our_top = 0;
  ASSERT_TRUE(yellow_origin(ours, &our_left, &our_top));

  // The demo waits in "pause", which Windows' command processor provides,
  // with its window open; it is ended by its process group once its window
  // has been seen, and whatever it started by the prefix's server.
  Process demo;
  const auto begin = Clock::now();
  ASSERT_TRUE(session.start_exe(demo, exe, {}));
  Image screen;
  int left = -1, top = -1, differing = -1;
  why = "nothing yellow appeared on the screen";
  while (seconds_since(begin) < 60 && !demo.wait(0)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    int x = 0, y = 0;
    if (!zorvic::test::capture_screen(session.display(), &screen, &why) ||
        !yellow_origin(screen, &x, &y))
      continue;
    left = x - our_left;
    top = y - our_top;
    if (!zorvic::test::shows_the_spokes(screen, left, top, &why)) continue;
    differing = 0;
    for (int py = 0; py < 480; ++py)
      for (int px = 0; px < 640; ++px)
        differing += screen.at(left + px, top + py) != ours.at(px, py);
    if (differing == 0) break;
    why = std::to_string(differing) + " pixels of the client area differ from our snapshot";
  }
  const double seen_after = seconds_since(begin);
  const bool still_running = !demo.wait(0);
  demo.kill_group();
  EXPECT_TRUE(still_running) << "zorvic.exe ended before it was seen: " << demo.describe() << "\n"
                             << tail(demo.out()) << tail(demo.err());
  EXPECT_EQ(differing, 0) << why << " (client area at " << left << ", " << top << ")";
  std::printf(
      "zorvic.exe under Wine: the spokes at (%d, %d) of the screen after %.1f s; Wine set "
      "up in %.1f s\n",
      left, top, seen_after, session.setup_seconds());
}

}  // namespace
