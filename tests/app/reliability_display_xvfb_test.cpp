// The demo binary in a desktop window on our own X server, under the two
// things a desktop can do to it while it draws: take the X server away (the
// demo ends within a second, with one line on standard error and a
// non-zero exit code), and hold a key down on its window for seconds (it
// costs no memory, though the demo takes no messages).
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/demo.h"
#include "support/demo_process.h"
#include "support/xvfb.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool have_tools(std::string* missing) {
  for (const char* tool : {"Xvfb", "xwininfo", "xdotool"})
    if (!zorvic::test::have_program(tool)) {
      *missing = tool;
      return false;
    }
  return true;
}

// True once the demo's window is mapped on the server.
bool wait_for_window(const std::string& display, std::chrono::milliseconds timeout) {
  for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;
       std::this_thread::sleep_for(50ms)) {
    std::string out;
    if (zorvic::test::run_shell("xwininfo -name 'Windows Zorvic' 2>/dev/null", display, &out) ==
            0 &&
        out.find("IsViewable") != std::string::npos)
      return true;
  }
  return false;
}

// Does `cause` to the running demo and expects it to end within a second,
// with a non-zero exit code and one "zorvic: " line on standard error.
void expect_ends_at_once(zorvic::test::Child& demo, zorvic::test::Xvfb& server,
                         const std::function<void()>& cause, const char* hang) {
  const auto start = Clock::now();
  cause();
  int status = 0;
  const bool ended = zorvic::test::wait_child(demo, 3000, &status);
  const auto took = Clock::now() - start;
  if (ended) demo.pid = -1;
  std::string err;
  zorvic::test::end_child(demo, SIGKILL, 1000, &err);
  server.stop();
  ASSERT_TRUE(ended) << hang;
  EXPECT_LT(took, 1s);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "status " << status;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("zorvic: ", 0), 0u) << err;
}

TEST(ReliabilityDisplay, LosingTheXServerEndsTheDemoWithinASecond) {
  std::string missing;
  if (!have_tools(&missing)) GTEST_SKIP() << missing << " is not installed";
  struct Case {
    const char* name;
    int server_signal;  // how the server ends
    bool snapshot;
  };
  const Case cases[] = {{"server terminated", SIGTERM, false},
                        {"server killed", SIGKILL, false},
                        {"server killed, snapshots on", SIGKILL, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zorvic::test::TempFolder folder;
    zorvic::test::Xvfb server;
    std::string why;
    ASSERT_TRUE(server.start(1024, 768, &why)) << why;
    std::vector<zorvic::test::EnvChange> env = {{"DISPLAY", server.display()},
                                                {"ZORVIC_DISPLAY", "window"}};
    if (c.snapshot) env.emplace_back("ZORVIC_SNAPSHOT", folder / "s.png");
    zorvic::test::Child demo = zorvic::test::spawn_demo_with(env, folder.path());
    ASSERT_GT(demo.pid, 0);
    ASSERT_TRUE(wait_for_window(server.display(), 15s)) << "the window never appeared";
    std::this_thread::sleep_for(300ms);  // drawing and presenting
    expect_ends_at_once(
        demo, server, [&] { kill(server.pid(), c.server_signal); },
        "the demo hangs on a dead display");
  }
}

TEST(ReliabilityDisplay, ResizedHiddenAndMovedFromOutsideItKeepsShowingTheFigure) {
  std::string missing;
  if (!have_tools(&missing)) GTEST_SKIP() << missing << " is not installed";
  for (const char* tool : {"xwd", "convert"})
    if (!zorvic::test::have_program(tool)) GTEST_SKIP() << tool << " is not installed";
  zorvic::test::Xvfb server;
  std::string why;
  ASSERT_TRUE(server.start(1024, 768, &why)) << why;
  const std::string display = server.display();
  zorvic::test::Child demo =
      zorvic::test::spawn_demo_with({{"DISPLAY", display}, {"ZORVIC_DISPLAY", "window"}});
  ASSERT_GT(demo.pid, 0);
  ASSERT_TRUE(wait_for_window(display, 15s)) << "the window never appeared";
  // What a user does to a busy window: make it large, tiny and its size
  // again, hide and show it, move it.
  const char* const steps[] = {"windowsize %@ 1000 700", "windowsize %@ 1 1",
                               "windowsize %@ 640 480",  "windowunmap --sync %@",
                               "windowmap --sync %@",    "windowmove --sync %@ 150 90"};
  for (const char* step : steps) {
    EXPECT_EQ(
        zorvic::test::run_shell(
            std::string("xdotool search --name 'Windows Zorvic' ") + step + " >/dev/null", display),
        0)
        << step;
    std::this_thread::sleep_for(150ms);
  }
  bool shown = false;
  why = "the window was not found";
  for (auto deadline = Clock::now() + 5s; !shown && Clock::now() < deadline;
       std::this_thread::sleep_for(100ms)) {
    int x = 0, y = 0;
    zorvic::test::Image screen;
    if (!zorvic::test::window_origin(display, "Windows Zorvic", &x, &y) ||
        !zorvic::test::capture_screen(display, &screen, &why))
      continue;
    shown = zorvic::test::shows_the_spokes(screen, x, y, &why);
  }
  EXPECT_TRUE(shown) << why;
  std::string err;
  int status = zorvic::test::end_child(demo, SIGTERM, 3000, &err);
  server.stop();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
      << "the demo did not live through it: status " << status << ", " << err;
  EXPECT_EQ(err, "");
}

// Another client destroying the window (as a window manager's "destroy"
// does) ends the demo as losing the display does: at once, in one line.
TEST(ReliabilityDisplay, WindowDestroyedFromOutsideEndsTheDemoInOneLine) {
  std::string missing;
  if (!have_tools(&missing)) GTEST_SKIP() << missing << " is not installed";
  zorvic::test::Xvfb server;
  std::string why;
  ASSERT_TRUE(server.start(1024, 768, &why)) << why;
  zorvic::test::Child demo =
      zorvic::test::spawn_demo_with({{"DISPLAY", server.display()}, {"ZORVIC_DISPLAY", "window"}});
  ASSERT_GT(demo.pid, 0);
  ASSERT_TRUE(wait_for_window(server.display(), 15s)) << "the window never appeared";
  std::this_thread::sleep_for(300ms);
  expect_ends_at_once(
      demo, server,
      [&] {
        EXPECT_EQ(zorvic::test::run_shell("xdotool search --name 'Windows Zorvic' windowclose",
                                          server.display()),
                  0);
      },
      "the demo went on without its window");
}

// Asks the window to close as a desktop's close button does: a
// WM_DELETE_WINDOW client message.  Xlib is reached through dlopen, as the
// platform reaches it, so the tests need not link it.
bool send_close_request(const std::string& display, unsigned long window, std::string* why) {
  void* lib = dlopen("libX11.so.6", RTLD_LAZY);
  if (!lib) {
    *why = "libX11.so.6 cannot be loaded";
    return false;
  }
  auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
  auto atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(lib, "XInternAtom"));
  auto send =
      reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(lib, "XSendEvent"));
  auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(lib, "XSync"));
  auto close = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XCloseDisplay"));
  bool ok = false;
  if (open && atom && send && sync && close) {
    if (Display* d = open(display.c_str())) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = window;
      e.xclient.message_type = atom(d, "WM_PROTOCOLS", False);
      e.xclient.format = 32;
      e.xclient.data.l[0] = static_cast<long>(atom(d, "WM_DELETE_WINDOW", False));
      e.xclient.data.l[1] = CurrentTime;
      ok = send(d, window, False, NoEventMask, &e) != 0;
      sync(d, False);
      close(d);
    }
  }
  dlclose(lib);
  if (!ok) *why = "the close request could not be sent";
  return ok;
}

// Closing the window while the demo draws: it takes no messages, so the
// request is not seen by the program; as with a hung program, the platform
// ends it some seconds later, with one line, exit code 0 and the last
// snapshot written.
TEST(ReliabilityDisplay, ClosingTheBusyWindowEndsTheDemoAfterItsGrace) {
  std::string missing;
  if (!have_tools(&missing)) GTEST_SKIP() << missing << " is not installed";
  zorvic::test::TempFolder folder;
  zorvic::test::Xvfb server;
  std::string why;
  ASSERT_TRUE(server.start(1024, 768, &why)) << why;
  const std::string display = server.display();
  zorvic::test::Child demo = zorvic::test::spawn_demo_with(
      {{"DISPLAY", display}, {"ZORVIC_DISPLAY", "window"}, {"ZORVIC_SNAPSHOT", folder / "s.png"}});
  ASSERT_GT(demo.pid, 0);
  ASSERT_TRUE(wait_for_window(display, 15s)) << "the window never appeared";
  std::string id;
  ASSERT_EQ(
      zorvic::test::run_shell("xdotool search --name 'Windows Zorvic' | head -n 1", display, &id),
      0);
  const auto asked = Clock::now();
  ASSERT_TRUE(send_close_request(display, std::strtoul(id.c_str(), nullptr, 10), &why)) << why;
  int status = 0;
  const bool ended = zorvic::test::wait_child(demo, 15000, &status);
  const auto took = Clock::now() - asked;
  if (ended) demo.pid = -1;
  std::string err;
  zorvic::test::end_child(demo, SIGKILL, 1000, &err);
  server.stop();
  ASSERT_TRUE(ended) << "the demo outlived the close request";
  EXPECT_GT(took, 4s);
  EXPECT_LT(took, 8s);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("zorvic: ", 0), 0u) << err;
  zorvic::test::Image image;
  EXPECT_TRUE(zorvic::test::read_png(folder / "s.png", &image) &&
              zorvic::test::shows_the_spokes(image, 0, 0, &why))
      << why;
}

TEST(ReliabilityDisplay, AKeyHeldDownOnTheWindowCostsNoMemory) {
  std::string missing;
  if (!have_tools(&missing)) GTEST_SKIP() << missing << " is not installed";
  zorvic::test::Xvfb server;
  std::string why;
  ASSERT_TRUE(server.start(1024, 768, &why)) << why;
  const std::string display = server.display();
  zorvic::test::Child demo =
      zorvic::test::spawn_demo_with({{"DISPLAY", display}, {"ZORVIC_DISPLAY", "window"}});
  ASSERT_GT(demo.pid, 0);
  ASSERT_TRUE(wait_for_window(display, 15s)) << "the window never appeared";
  ASSERT_EQ(zorvic::test::run_shell(
                "xdotool search --name 'Windows Zorvic' windowfocus --sync >/dev/null", display),
            0);
  zorvic::test::TempFolder folder;
  constexpr int kKeys = 5000;  // a flood: 5,000 keys typed at once, 15,000 events
  {
    std::ofstream typed(folder / "typed.txt");
    for (int i = 0; i < kKeys / 10; ++i) typed << "abcdefghij";
  }
  const std::string type_all = "xdotool type --delay 0 --file " + (folder / "typed.txt");
  // The key is held from here to the end, and the server repeats it, while
  // flood after flood is typed on top: far more input than any of the
  // platform's queues holds.
  EXPECT_EQ(zorvic::test::run_shell("xdotool keydown a", display), 0);
  // The libraries between the server and the platform keep the entries of
  // their longest backlog of events for reuse, and how long a backlog gets
  // depends on how far the demo falls behind, which a loaded machine
  // decides (a demo that stalls through a whole flood reads its 15,000
  // events at once, some 6 MiB of entries).  So the first flood is typed
  // while the demo is stopped, which grows them to hold a whole flood;
  // later floods reuse that, unless the demo falls behind even further.
  // A leak, by contrast, costs memory in every flood: a block kept for each
  // of a flood's events is 32 bytes at least, some 470 KiB.  So the memory
  // is read after every flood, and the flood that grew it least must have
  // grown it by less than a third of that.
  kill(demo.pid, SIGSTOP);
  EXPECT_EQ(zorvic::test::run_shell(type_all, display), 0);
  kill(demo.pid, SIGCONT);
  std::this_thread::sleep_for(300ms);
  constexpr int kRounds = 4;
  long resident[kRounds + 1];
  for (int round = 0; round <= kRounds; ++round) {
    if (round > 0) {
      EXPECT_EQ(zorvic::test::run_shell(type_all, display), 0);
    }
    std::this_thread::sleep_for(200ms);  // the demo takes in what is left
    resident[round] = zorvic::test::resident_kib(demo.pid);
  }
  zorvic::test::run_shell("xdotool keyup a", display);
  std::this_thread::sleep_for(200ms);
  const long after = zorvic::test::resident_kib(demo.pid);
  std::string err;
  int status = zorvic::test::end_child(demo, SIGTERM, 3000, &err);
  server.stop();
  std::string figures;
  long least = 0;
  for (int round = 0; round <= kRounds; ++round) {
    figures += std::to_string(resident[round]) + " ";
    ASSERT_GT(resident[round], 0) << "the demo ended while the key was held: " << err;
    if (round == 1 || (round > 1 && resident[round] - resident[round - 1] < least))
      least = resident[round] - resident[round - 1];
  }
  std::printf(
      "resident memory with a key held, after each flood: %sKiB; %ld KiB after the key "
      "was let go; least growth in a flood %ld KiB\n",
      figures.c_str(), after, least);
  ASSERT_GT(after, 0) << "the demo ended when the key was let go: " << err;
  EXPECT_LE(least, 160) << "every flood of " << kKeys << " keys grew the demo: " << figures;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status << " " << err;
}

}  // namespace
