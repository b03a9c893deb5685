// The Windows build, run under Wine: the graphics layer's tests built for
// Windows against the system's own user32 and gdi32 must pass there, and the
// demo zorvic.exe must be a 64-bit Windows program whose window shows the
// same spokes, pixel for pixel, as our own demo's snapshot.  Each test runs
// on an X server and a Wine prefix of its own, which it removes; it stops
// only the processes it started (the server by its id, Wine's by its
// prefix).
#include <signal.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/demo.h"
#include "support/demo_process.h"
#include "support/png.h"
#include "support/process.h"
#include "support/wine_session.h"
#include "support/xvfb.h"

namespace {

using zorvic::test::Clock;
using zorvic::test::Image;
using zorvic::test::Process;
using zorvic::test::read_file;
using zorvic::test::seconds_since;
using zorvic::test::tail;
using zorvic::test::WineSession;

const std::string kWindowsDir = ZORVIC_WINDOWS_DIR;

// How much of a program's output a failure shows, where no other length
// is given.
constexpr size_t kTail = 2000;

// An X server and Wine prefix of the test's own, with a virtual desktop of
// the server's size (the session's default, 1024x768).
zorvic::test::WineSessionOptions session_options() {
  zorvic::test::WineSessionOptions options(ZORVIC_WINE, ZORVIC_NO_WINDOWS, "zorvic-windows");
  options.stop_timeout_ms = 30000;
  return options;
}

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
  WineSession session(session_options());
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
    EXPECT_GT(n_passed + n_skipped, 0) << name << " ran no test:\n" << tail(out, kTail);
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
  WineSession session(session_options());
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
                             << tail(demo.out(), kTail) << tail(demo.err(), kTail);
  EXPECT_EQ(differing, 0) << why << " (client area at " << left << ", " << top << ")";
  std::printf(
      "zorvic.exe under Wine: the spokes at (%d, %d) of the screen after %.1f s; Wine set "
      "up in %.1f s\n",
      left, top, seen_after, session.setup_seconds());
}

}  // namespace
