// The desktop window on a real X server (our own Xvfb): what is drawn
// reaches the screen while the program takes no messages, survives being
// covered and uncovered, typed keys arrive as WM_CHAR once messages are
// taken, the screen's size is the server's, and losing the server ends the
// process at once with a non-zero exit code.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "core/screen.h"
#include "display/display.h"
#include "support/png.h"
#include "support/xvfb.h"
#include "windows.h"

namespace {

using namespace std::chrono_literals;
using zorvic::test::Image;

// Runs a real window against an X server and judges it from outside, through screen captures and
// xdotool, as well as through the Win32 calls. The window tests open their window with
// open_window, whose procedure leaves what it saw in the globals below; a test resets the global
// it needs, provokes the desktop, then takes messages and compares. The suite shares one server,
// while the test of a lost server starts its own and runs this same program again as a child that
// draws until it dies.
constexpr const char* kTitle = "Zorvic X test";
std::string g_typed;
int g_focus_messages = 0;
LPARAM g_last_size = 0;

// Records what the tests wait for, then hands every message on, so default handling stays in
// force. The globals outlive a window, so a test must reset the one it reads.
LRESULT CALLBACK typing_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CHAR) g_typed += static_cast<char>(wparam);
  if (message == WM_SETFOCUS) ++g_focus_messages;
  if (message == WM_SIZE) g_last_size = lparam;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

HWND open_window() {
  // The static initialiser runs once per process, because registering the same class name twice
  // fails. Later calls reuse the result.
  static bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = typing_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "XvfbTestClass";
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  // The outer size is chosen for a client area of 640 x 480: the frame and caption take 8 columns
  // and 27 rows. The tests rely on this, for example when they draw at the last pixel (639, 479).
  HWND hwnd = CreateWindowExA(0, "XvfbTestClass", kTitle, WS_OVERLAPPEDWINDOW, 0, 0, 648, 507,
                              nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  return hwnd;
}

// Child mode: open a window on the DISPLAY it was given and draw for ever.
[[maybe_unused]] const bool child = [] {
  // Runs while globals are initialised, before main, so in a child no test ever starts. Without
  // the variable it returns at once and the tests run as usual.
  const char* mode = std::getenv("ZORVIC_TEST_CHILD");
  if (!mode) return false;
  HWND hwnd = open_window();
  HDC dc = GetDC(hwnd);
  std::printf("%s\n", hwnd && std::string(zorvic::display::backend_name()) == "window"
                          ? "ready"
                          : "no window");
  // The parent blocks on this line, and the loop below never ends, so buffered output would not
  // reach it without the flush.
  std::fflush(stdout);
  // Walks the 640 x 480 area row by row: i = 641 gives pixel (1, 1), and after 307200 pixels it
  // starts again at the top. It takes no messages, so the end of the process cannot depend on a
  // message loop.
  for (unsigned i = 0;; ++i) SetPixel(dc, i % 640, (i / 640) % 480, RGB(i & 0xFF, 0, 0));
}();

class DesktopWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = zorvic::test::start_desktop_for_this_process(1024, 768, &why_);
  }
  void SetUp() override {
    // With no server each test is skipped with the reason stored by the suite's set-up, rather
    // than failed.
    if (!server_) GTEST_SKIP() << "no X server for this test: " << why_;
  }
  static zorvic::test::Xvfb* server_;
  static std::string why_;
};
zorvic::test::Xvfb* DesktopWindowTest::server_ = nullptr;
std::string DesktopWindowTest::why_;

TEST_F(DesktopWindowTest, DrawingReachesTheScreenAndSurvivesBeingCovered) {
  HWND hwnd = open_window();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_STREQ(zorvic::display::backend_name(), "window");
  zorvic::ScreenSize screen = zorvic::screen_size();
  EXPECT_EQ(screen.width, 1024);
  EXPECT_EQ(screen.height, 768);

  HDC dc = GetDC(hwnd);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT box{20, 30, 120, 80};
  FillRect(dc, &box, red);
  SetPixel(dc, 639, 479, RGB(0, 255, 0));
  std::this_thread::sleep_for(100ms);  // a few display ticks; no message is taken

  std::string display = server_->display();
  int x = 0, y = 0;
  // The captures show the whole screen, so client coordinates need this origin added.
  ASSERT_TRUE(zorvic::test::window_origin(display, kTitle, &x, &y));
  // Polls the screen for the drawing (a loaded machine may be slow to
  // capture), failing when it has not appeared within a second.
  auto check = [&](const char* when) {
    Image shot;
    std::string why;
    auto deadline = std::chrono::steady_clock::now() + 1s;
    bool shown = false;
    do {
      ASSERT_TRUE(zorvic::test::capture_screen(display, &shot, &why)) << why;
      shown = shot.at(x + 20, y + 30) == 0xFF0000u && shot.at(x + 639, y + 479) == 0x00FF00u;
    } while (!shown && std::chrono::steady_clock::now() < deadline);
    // The box's right and bottom edges are exclusive: (119, 79) is its last red pixel and (120,
    // 80) still shows the black class brush.
    EXPECT_EQ(shot.at(x + 20, y + 30), 0xFF0000u) << when;
    EXPECT_EQ(shot.at(x + 119, y + 79), 0xFF0000u) << when;
    EXPECT_EQ(shot.at(x + 120, y + 80), 0x000000u) << when;
    EXPECT_EQ(shot.at(x + 639, y + 479), 0x00FF00u) << when;
  };
  check("after drawing");

  // Cover the drawing with another client's window, then take it away.
  std::string pid;
  // The shell puts xlogo in the background and prints its process id; with xlogo's own output
  // discarded, that id is all the captured text holds.
  zorvic::test::run_shell("xlogo -geometry 300x200+0+0 >/dev/null 2>&1 & echo $!", display, &pid);
  std::this_thread::sleep_for(500ms);
  int logo = std::atoi(pid.c_str());
  // atoi gives 0 for empty text, and kill with 0 would signal this test's whole process group.
  ASSERT_GT(logo, 0);
  Image covered;
  ASSERT_TRUE(zorvic::test::capture_screen(display, &covered));
  EXPECT_NE(covered.at(x + 20, y + 30), 0xFF0000u) << "the other window lies over the drawing";
  kill(logo, SIGTERM);
  std::this_thread::sleep_for(300ms);
  check("after being uncovered");
  DeleteObject(red);
  DestroyWindow(hwnd);
}

TEST_F(DesktopWindowTest, TypedKeysArriveAsCharacters) {
  HWND hwnd = open_window();
  ASSERT_NE(hwnd, nullptr);
  std::string display = server_->display();
  std::this_thread::sleep_for(200ms);
  g_focus_messages = 0;
  ASSERT_EQ(zorvic::test::run_shell(std::string("xdotool search --name '") + kTitle +
                                        "' windowfocus --sync type --delay 30 'Hi, 5!'",
                                    display),
            0);
  // Clearing after the typing loses nothing: the characters reach typing_proc only through the
  // loop below.
  g_typed.clear();
  MSG m;
  auto deadline = std::chrono::steady_clock::now() + 3s;
  // Six is the length of "Hi, 5!". TranslateMessage is what turns the key messages into WM_CHAR,
  // so it must come before the dispatch.
  while (g_typed.size() < 6 && std::chrono::steady_clock::now() < deadline) {
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    } else {
      std::this_thread::sleep_for(5ms);
    }
  }
  EXPECT_EQ(g_typed, "Hi, 5!");
  EXPECT_GE(g_focus_messages, 1) << "the focus the desktop gave arrives as WM_SETFOCUS";
  DestroyWindow(hwnd);
}

// Pumps messages for up to two seconds or until `done`.
template <typename Done>
void pump_until(Done done) {
  MSG m;
  auto deadline = std::chrono::steady_clock::now() + 2s;
  // A timeout is not reported, so callers must check the result themselves.
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    } else {
      std::this_thread::sleep_for(5ms);
    }
  }
}

TEST_F(DesktopWindowTest, DesktopResizeArrivesAsSizeAndResizesTheSurfaceThen) {
  HWND hwnd = open_window();
  ASSERT_NE(hwnd, nullptr);
  std::this_thread::sleep_for(100ms);
  // Zero means no WM_SIZE seen yet; the reset drops any size recorded while the window opened.
  g_last_size = 0;
  ASSERT_EQ(zorvic::test::run_shell(
                std::string("xdotool search --name '") + kTitle + "' windowsize --sync 500 400",
                server_->display()),
            0);
  std::this_thread::sleep_for(100ms);
  RECT r;
  GetClientRect(hwnd, &r);
  EXPECT_EQ(r.right, 640) << "nothing changes under the program until it takes messages";
  pump_until([] { return g_last_size != 0; });
  // The width is in the low word and the height in the high word: 400 * 65536 + 500.
  EXPECT_EQ(g_last_size, MAKELONG(500, 400));
  GetClientRect(hwnd, &r);
  EXPECT_EQ(r.right, 500);
  EXPECT_EQ(r.bottom, 400);
  HDC dc = GetDC(hwnd);
  SetPixel(dc, 499, 399, RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 499, 399), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 500, 399), CLR_INVALID) << "the surface is 500 x 400 now";
  DestroyWindow(hwnd);
}

// A desktop resize past the largest tracking size: the window takes that
// size, and its WM_SIZE says so.
TEST_F(DesktopWindowTest, DesktopResizePastTheLargestSizeArrivesAsTheSizeTaken) {
  HWND hwnd = open_window();
  ASSERT_NE(hwnd, nullptr);
  std::this_thread::sleep_for(100ms);
  g_last_size = 0;
  ASSERT_EQ(zorvic::test::run_shell(
                std::string("xdotool search --name '") + kTitle + "' windowsize --sync 3000 2000",
                server_->display()),
            0);
  pump_until([] { return g_last_size != 0; });
  RECT client, frame;
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &frame);
  EXPECT_LT(client.right, 3000);
  // The limits are the screen plus 12 each way: 1024 + 12 and 768 + 12.
  EXPECT_LE(frame.right - frame.left, 1036) << "the 1024 x 768 screen and its frame";
  EXPECT_LE(frame.bottom - frame.top, 780);
  EXPECT_EQ(g_last_size, MAKELONG(client.right, client.bottom));
  DestroyWindow(hwnd);
}

TEST_F(DesktopWindowTest, MaximisedClientAreaFollowsTheRealScreen) {
  HWND hwnd = open_window();
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  RECT r;
  GetClientRect(hwnd, &r);
  EXPECT_EQ(r.right, 1024);
  // The full width of the screen, but 19 rows fewer than its 768.
  EXPECT_EQ(r.bottom, 749);
  DestroyWindow(hwnd);
}

TEST_F(DesktopWindowTest, LosingTheServerEndsTheProcessAtOnce) {
  // A separate server, since stopping the shared one would take it from the other tests.
  zorvic::test::Xvfb doomed;
  std::string why;
  ASSERT_TRUE(doomed.start(640, 480, &why)) << why;
  zorvic::test::Child c = zorvic::test::spawn_self(
      "none",
      {{"ZORVIC_TEST_CHILD", "draw"}, {"DISPLAY", doomed.display()}, {"ZORVIC_DISPLAY", "window"}});
  ASSERT_GT(c.pid, 0);
  std::string line;
  ASSERT_TRUE(zorvic::test::read_line(c.out, 10000, &line));
  ASSERT_EQ(line, "ready");
  std::this_thread::sleep_for(200ms);
  // Timed from before the stop, so the server's own shutdown counts towards the one second.
  auto start = std::chrono::steady_clock::now();
  doomed.stop();
  int status = 0;
  bool ended = zorvic::test::wait_child(c, 3000, &status);
  auto took = std::chrono::steady_clock::now() - start;
  if (!ended) {
    // A hung child is killed and reaped before the assertion below can leave the test.
    kill(c.pid, SIGKILL);
    zorvic::test::wait_child(c, 3000, &status);
  }
  ASSERT_TRUE(ended) << "the child hangs on a dead display";
  EXPECT_LT(took, 1s);
  // Death by a signal does not count: the child must exit by itself with a non-zero code.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
  std::string err = zorvic::test::read_rest(c.err);
  EXPECT_NE(err.find("zorvic: the connection to the X display was lost"), std::string::npos) << err;
  // One newline means the message is printed once, with no other line beside it.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  close(c.out);
  close(c.err);
}

}  // namespace
