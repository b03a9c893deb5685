// Input and placement on a real X server with no window manager (our own
// Xvfb): the client area's pixels are where GetWindowRect, GetClientRect
// and ClientToScreen say, keys pressed through the X test extension
// (xdotool) arrive with Windows' scan codes and flags, and the mouse brings
// client coordinates, buttons, the wheel and the pointer's position.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/png.h"
#include "support/xvfb.h"
#include "windows.h"
#include "windowsx.h"

namespace {

using namespace std::chrono_literals;

// It is also the pattern xdotool searches window names for, inside single quotes in a shell
// command, so it must contain no single quote.
constexpr const char* kTitle = "Zorvic input on X";

struct Seen {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// Filled by the window procedure while messages are dispatched and read by the tests. It only
// grows until someone clears it, so each step that waits for a fresh message clears it first.
std::vector<Seen> g_seen;

// The key range also takes in WM_CHAR and the WM_SYSKEY messages, and the mouse range the wheel.
// Recording changes nothing: every message still gets its default handling.
LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
      (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
    g_seen.push_back(Seen{message, wparam, lparam});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Runs for the whole span even when nothing arrives. The character message TranslateMessage posts
// is picked up by the same inner loop, and the short sleep keeps the outer one from spinning.
void pump_for(std::chrono::milliseconds span) {
  MSG m;
  for (auto end = std::chrono::steady_clock::now() + span;
       std::chrono::steady_clock::now() < end;) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    std::this_thread::sleep_for(5ms);
  }
}

// Pumps until a message of the kind has come (or a second has passed).
std::vector<Seen> wait_for(UINT message) {
  // A matching message already in g_seen ends the wait after one 20 ms pump. The result is a copy
  // of everything recorded, so pointers into it outlive a later g_seen.clear(). After two seconds
  // it is returned without the message, which callers must check for.
  for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
    pump_for(20ms);
    for (const Seen& s : g_seen)
      if (s.message == message) return g_seen;
  }
  return g_seen;
}

// The result points into the caller's vector, so it is valid only until that vector is reassigned
// or destroyed.
const Seen* find(const std::vector<Seen>& seen, UINT message, WPARAM wparam) {
  for (const Seen& s : seen)
    if (s.message == message && s.wparam == wparam) return &s;
  return nullptr;
}

// The last one: xdotool presses the modifier a key's symbol seems to need
// first (Shift_L before Shift_R).
const Seen* find_last(const std::vector<Seen>& seen, UINT message, WPARAM wparam) {
  for (auto it = seen.rbegin(); it != seen.rend(); ++it)
    if (it->message == message && it->wparam == wparam) return &*it;
  return nullptr;
}

class DesktopInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!zorvic::test::have_program("xdotool")) {
      why_ = "xdotool is not installed";
      return;
    }
    server_ = zorvic::test::start_desktop_for_this_process(800, 600, &why_);
    if (!server_) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "DesktopInputClass";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "DesktopInputClass", kTitle, WS_OVERLAPPEDWINDOW, 100, 80, 320, 240,
                            nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    // With no window manager to hand out the focus, xdotool sets it, and key presses go to the
    // focused window. Both --sync options wait for their step to take effect. Testing hwnd_ first
    // matters: the search would otherwise wait for a window that never appears.
    focused_ = hwnd_ && zorvic::test::run_shell(std::string("xdotool search --sync --name '") +
                                                    kTitle + "' windowfocus --sync",
                                                server_->display()) == 0;
    if (!focused_) why_ = "the window could not be focused";
  }
  void SetUp() override {
    if (!server_ || !focused_) GTEST_SKIP() << why_;
    // Lets input left over from the previous test arrive before the record is cleared, so it is
    // not taken for this test's.
    pump_for(100ms);
    g_seen.clear();
  }
  static int xdotool(const std::string& args) {
    return zorvic::test::run_shell("xdotool " + args, server_->display());
  }
  static zorvic::test::Xvfb* server_;
  static std::string why_;
  static HWND hwnd_;
  static bool focused_;
};
zorvic::test::Xvfb* DesktopInputTest::server_ = nullptr;
std::string DesktopInputTest::why_;
HWND DesktopInputTest::hwnd_ = nullptr;
bool DesktopInputTest::focused_ = false;

TEST_F(DesktopInputTest, ClientAreaPixelsAreWhereTheRectanglesSay) {
  RECT window{}, client{};
  ASSERT_TRUE(GetWindowRect(hwnd_, &window));
  ASSERT_TRUE(GetClientRect(hwnd_, &client));
  POINT origin{0, 0};
  ASSERT_TRUE(ClientToScreen(hwnd_, &origin));
  // Inside its frame, as on Windows: not at the frame's corner.
  EXPECT_EQ(window.left, 100);
  EXPECT_EQ(window.top, 80);
  EXPECT_GT(origin.x, window.left);
  EXPECT_GT(origin.y, window.top);
  // The right border must equal the left one. With 4-pixel borders, for example, the origin is at
  // 104 and the client width 312, so 420 - 104 - 312 = 4 = 104 - 100.
  EXPECT_EQ(window.right - origin.x - client.right, origin.x - window.left);  // even borders

  HDC dc = GetDC(hwnd_);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  // The client rectangle's right and bottom are exclusive, so the last pixel is one less in each
  // direction.
  SetPixel(dc, client.right - 1, client.bottom - 1, RGB(0, 255, 0));
  ReleaseDC(hwnd_, dc);
  zorvic::test::Image shot;
  bool found = false;
  // What was drawn may take a moment to show on the server, so the screen is captured again after
  // each 50 ms pump until the red pixel appears.
  for (auto end = std::chrono::steady_clock::now() + 2s;
       !found && std::chrono::steady_clock::now() < end; pump_for(50ms)) {
    ASSERT_TRUE(zorvic::test::capture_screen(server_->display(), &shot));
    // The image holds red in the high byte, while RGB(255, 0, 0) is 0x0000FF.
    found = shot.at(origin.x, origin.y) == 0xFF0000u;
  }
  EXPECT_TRUE(found) << "the client area's first pixel is not at " << origin.x << "," << origin.y;
  EXPECT_NE(shot.at(origin.x - 1, origin.y), 0xFF0000u);
  EXPECT_NE(shot.at(origin.x, origin.y - 1), 0xFF0000u);
  EXPECT_EQ(shot.at(origin.x + client.right - 1, origin.y + client.bottom - 1), 0x00FF00u);
}

TEST_F(DesktopInputTest, KeysArriveWithScanCodesAndFlags) {
  ASSERT_EQ(xdotool("key a"), 0);
  std::vector<Seen> seen = wait_for(WM_KEYUP);
  const Seen* down = find(seen, WM_KEYDOWN, 'A');
  const Seen* up = find(seen, WM_KEYUP, 'A');
  ASSERT_NE(down, nullptr);
  ASSERT_NE(up, nullptr);
  // The low word is the repeat count 1 and bits 16 to 23 the scan code 0x1E. The release adds bits
  // 30 and 31, the previous state and the transition: 0xC0000000.
  EXPECT_EQ(static_cast<uint32_t>(down->lparam), 0x001E0001u);
  EXPECT_EQ(static_cast<uint32_t>(up->lparam), 0xC01E0001u);
  const Seen* typed = find(seen, WM_CHAR, 'a');
  ASSERT_NE(typed, nullptr);

  struct Case {
    const char* keys;
    UINT message;
    WPARAM vk;
    uint32_t lparam;
  };
  // Bit 24 marks extended keys, so Left is 0x0100 + 0x4B in the high word. Right Shift has no such
  // bit and is told apart by its scan code 0x36. Bit 29 says Alt is held: set for alt+x, clear for
  // F10, which is a system key without Alt.
  const Case cases[] = {
      {"Left", WM_KEYDOWN, VK_LEFT, 0x014B0001},
      {"Shift_R", WM_KEYDOWN, VK_SHIFT, 0x00360001},
      {"Control_R", WM_KEYDOWN, VK_CONTROL, 0x011D0001},
      {"F5", WM_KEYDOWN, VK_F5, 0x003F0001},
      {"KP_Enter", WM_KEYDOWN, VK_RETURN, 0x011C0001},
      {"alt+x", WM_SYSKEYDOWN, 'X', 0x202D0001},
      {"F10", WM_SYSKEYDOWN, VK_F10, 0x00440001},
  };
  for (const Case& c : cases) {
    g_seen.clear();
    ASSERT_EQ(xdotool(std::string("key ") + c.keys), 0);
    // Waiting for the release means the press before it is already recorded.
    seen = wait_for(c.message == WM_KEYDOWN ? WM_KEYUP : WM_SYSKEYUP);
    const Seen* s = find_last(seen, c.message, c.vk);
    ASSERT_NE(s, nullptr) << c.keys;
    EXPECT_EQ(static_cast<uint32_t>(s->lparam), c.lparam) << std::hex << c.keys;
  }
}

TEST_F(DesktopInputTest, MouseBringsClientCoordinatesButtonsAndTheWheel) {
  POINT origin{0, 0};
  ClientToScreen(hwnd_, &origin);
  ASSERT_EQ(xdotool("mousemove " + std::to_string(origin.x + 10) + " " +
                    std::to_string(origin.y + 20) + " click 1"),
            0);
  std::vector<Seen> seen = wait_for(WM_LBUTTONUP);
  const Seen* down = find(seen, WM_LBUTTONDOWN, MK_LBUTTON);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(GET_X_LPARAM(down->lparam), 10);
  EXPECT_EQ(GET_Y_LPARAM(down->lparam), 20);
  const Seen* up = find(seen, WM_LBUTTONUP, 0);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->lparam, MAKELONG(10, 20));
  POINT p{};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, origin.x + 10);
  EXPECT_EQ(p.y, origin.y + 20);

  g_seen.clear();
  ASSERT_EQ(xdotool("click 4"), 0);  // the wheel, one notch away from the user
  seen = wait_for(WM_MOUSEWHEEL);
  ASSERT_FALSE(seen.empty());
  const Seen& wheel = seen.back();
  ASSERT_EQ(wheel.message, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wparam), WHEEL_DELTA);
  EXPECT_EQ(GET_X_LPARAM(wheel.lparam), origin.x + 10);  // screen coordinates

  // A held button keeps the mouse the window's outside its client area.
  g_seen.clear();
  SetCapture(hwnd_);
  ASSERT_EQ(xdotool("mousedown 1 mousemove " + std::to_string(origin.x - 30) + " " +
                    std::to_string(origin.y + 5) + " mouseup 1"),
            0);
  seen = wait_for(WM_LBUTTONUP);
  // Comes before the assertions, as a failing ASSERT returns at once and would leave the mouse
  // captured for later tests.
  ReleaseCapture();
  const Seen* outside = find(seen, WM_LBUTTONUP, 0);
  ASSERT_NE(outside, nullptr);
  // GET_X_LPARAM sign-extends the low word; read unsigned, -30 would be 65506.
  EXPECT_EQ(GET_X_LPARAM(outside->lparam), -30);
  EXPECT_EQ(GET_Y_LPARAM(outside->lparam), 5);
}

}  // namespace
