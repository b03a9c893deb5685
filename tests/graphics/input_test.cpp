// Keys and the mouse: the window procedure's key and mouse messages, the key
// queue read through key_waiting and read_key (order, waiting and not
// waiting), the window going away during a read, and the mouse's position,
// buttons and presses in viewport coordinates.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

LRESULT send(UINT message, WPARAM wparam, LPARAM lparam) {
  return graphics_window_proc(graphics_state.window, message, wparam, lparam);
}

void post(UINT message, WPARAM wparam, LPARAM lparam) {
  ASSERT_TRUE(PostMessageA(graphics_state.window, message, wparam, lparam));
}

// What the key queue holds, oldest first, without taking it.
std::vector<int> queued() {
  std::vector<int> keys;
  for (int i = key_queue.get_index; i != key_queue.put_index; i = (i + 1) % key_queue.size)
    keys.push_back(key_queue.buffer[i]);
  return keys;
}

// Each test starts with no message pending, an empty key queue, no error
// recorded and the mouse as the open leaves it.
class Input : public OpenWindow {
 protected:
  void SetUp() override {
    OpenWindow::SetUp();
    take_pending_found_quit();
    key_queue.get_index = key_queue.put_index;
    graphics_result();
  }
};

struct scan_code_case {
  WPARAM virtual_key;
  int scan_code;
};

const scan_code_case scan_code_cases[] = {
    {VK_UP, 72},    {VK_DOWN, 80}, {VK_LEFT, 75},   {VK_RIGHT, 77},  {VK_HOME, 71}, {VK_END, 79},
    {VK_PRIOR, 73}, {VK_NEXT, 81}, {VK_INSERT, 82}, {VK_DELETE, 83}, {VK_F1, 59},   {VK_F2, 60},
    {VK_F3, 61},    {VK_F4, 62},   {VK_F5, 63},     {VK_F6, 64},     {VK_F7, 65},   {VK_F8, 66},
    {VK_F9, 67},    {VK_F10, 68},  {VK_F11, 133},   {VK_F12, 134},
};

TEST_F(Input, KeysThatMakeNoCharacterQueueZeroAndTheirScanCode) {
  NEEDS_OUR_PLATFORM();
  for (const scan_code_case& c : scan_code_cases) {
    SCOPED_TRACE("virtual key " + std::to_string(c.virtual_key));
    zorvic::trace::Recorder trace;
    EXPECT_EQ(send(WM_KEYDOWN, c.virtual_key, 0x00000001), 0);
    // An auto-repeat (previous state bit set) is one more press.
    EXPECT_EQ(send(WM_KEYDOWN, c.virtual_key, 0x40000001), 0);
    EXPECT_TRUE(trace.lines().empty()) << trace.lines()[0];  // no default handling
    EXPECT_EQ(queued(), (std::vector<int>{0, c.scan_code, 0, c.scan_code}));
    key_queue.get_index = key_queue.put_index;
  }
}

TEST_F(Input, OtherKeysTakeTheDefaultHandlingAndQueueNothing) {
  NEEDS_OUR_PLATFORM();
  // Keys that make characters come as WM_CHAR through the translation;
  // keys with no scan code here, and a wParam whose low byte alone would
  // name an arrow key, queue nothing.
  const WPARAM others[] = {'A',        '1',    VK_RETURN, VK_SPACE, VK_SHIFT, VK_CONTROL,
                           VK_NUMPAD8, VK_F13, 0,         0x126,    0x10026};
  for (WPARAM key : others) {
    SCOPED_TRACE("wParam " + std::to_string(key));
    zorvic::trace::Recorder trace;
    send(WM_KEYDOWN, key, 0x00000001);
    const auto defaults = trace.only({"DefWindowProcA"});
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(arg(defaults[0], 1), "WM_KEYDOWN");
    EXPECT_EQ(static_cast<WPARAM>(num_arg(defaults[0], 2)), key);
    EXPECT_TRUE(queued().empty());
  }
}

// F10 arrives as a system key; with Alt up it is queued as the other
// function keys are, with Alt held (context bit 29) and for any other system
// key the default handling runs.
TEST_F(Input, F10AsASystemKeyIsQueuedUnlessAltIsHeld) {
  NEEDS_OUR_PLATFORM();
  {
    zorvic::trace::Recorder trace;
    EXPECT_EQ(send(WM_SYSKEYDOWN, VK_F10, 0x00000001), 0);
    EXPECT_TRUE(trace.only({"DefWindowProcA"}).empty());
    EXPECT_EQ(queued(), (std::vector<int>{0, 68}));
    key_queue.get_index = key_queue.put_index;
  }
  const std::pair<WPARAM, LPARAM> defaults[] = {{VK_F10, 0x20000001}, {'X', 0x20000001}};
  for (const auto& [key, lparam] : defaults) {
    zorvic::trace::Recorder trace;
    send(WM_SYSKEYDOWN, key, lparam);
    EXPECT_EQ(trace.only({"DefWindowProcA"}).size(), 1u) << key;
    EXPECT_TRUE(queued().empty()) << key;
  }
}

TEST_F(Input, ReadKeyGivesPostedKeysInOrderWithCharactersBetween) {
  post(WM_KEYDOWN, VK_LEFT, 1);
  post(WM_CHAR, 'a', 1);
  post(WM_KEYDOWN, VK_F12, 1);
  post(WM_KEYDOWN, VK_F12, 0x40000001);
  post(WM_CHAR, 0x1E2, 1);  // the low byte
  post(WM_KEYDOWN, VK_DELETE, 1);
  post(WM_KEYDOWN, 'C', 1);  // translated into WM_CHAR 'c'
  std::vector<int> keys;
  while (key_waiting()) keys.push_back(read_key());
  EXPECT_EQ(keys, (std::vector<int>{0, 75, 'a', 0, 134, 0, 134, 0xE2, 0, 83, 'c'}));
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Input, KeyWaitingDispatchesWhatIsPendingWithoutWaitingOrTaking) {
  NEEDS_OUR_PLATFORM();
  {
    zorvic::trace::Recorder trace;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(key_waiting());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(trace.only({"GetMessageA"}).size(), 0u);
    EXPECT_EQ(trace.only({"PeekMessageA"}).size(), 1u);
  }
  // A paint and a character pending: both dispatched by one call.
  InvalidateRect(graphics_state.window, nullptr, FALSE);
  post(WM_CHAR, 'k', 1);
  zorvic::trace::Recorder trace;
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(trace.only({"BitBlt"}).size(), 1u);
  EXPECT_TRUE(key_waiting());  // still there: nothing was taken
  EXPECT_EQ(read_key(), 'k');
  EXPECT_FALSE(key_waiting());
}

// Posts a character from a timer procedure once the wait has begun.
UINT_PTR posting_timer = 0;
void CALLBACK post_key_later(HWND, UINT, UINT_PTR, DWORD) {
  KillTimer(nullptr, posting_timer);
  PostMessageA(graphics_state.window, WM_CHAR, 'q', 1);
}

TEST_F(Input, ReadKeyWaitsForAKeyWhileTheWindowRepaints) {
  NEEDS_OUR_PLATFORM();
  posting_timer = SetTimer(nullptr, 0, 40, post_key_later);
  ASSERT_NE(posting_timer, 0u);
  InvalidateRect(graphics_state.window, nullptr, FALSE);
  zorvic::trace::Recorder trace;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(read_key(), 'q');
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(39));
  EXPECT_GE(trace.only({"GetMessageA"}).size(), 2u);
  EXPECT_EQ(trace.only({"BitBlt"}).size(), 1u);
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Input, QueuedKeysAreReadWithoutDispatching) {
  NEEDS_OUR_PLATFORM();
  send(WM_CHAR, 'x', 1);
  post(WM_CHAR, 'y', 1);
  zorvic::trace::Recorder trace;
  EXPECT_EQ(read_key(), 'x');
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_EQ(read_key(), 'y');  // now dispatched
}

// Each operation that dispatches, with the window closed by a posted
// WM_CLOSE (its default handling destroys the window) before the call.
struct gone_case {
  const char* name;
  std::function<int()> call;
};

TEST_F(Input, WindowClosedWhileReadingGivesZeroAndTheCloseTakesItsQuitMessage) {
  const gone_case cases[] = {
      {"read_key", [] { return read_key(); }},
      {"key_waiting", [] { return static_cast<int>(key_waiting()); }},
      {"mouse_x", [] { return mouse_x(); }},
      {"mouse_y", [] { return mouse_y(); }},
      {"mouse_buttons", [] { return mouse_buttons(); }},
      {"mouse_clicked", [] { return static_cast<int>(mouse_clicked(0)); }},
      {"take_mouse_click",
       [] {
         int x = 0, y = 0;
         return static_cast<int>(take_mouse_click(0, x, y));
       }},
  };
  for (const gone_case& c : cases) {
    SCOPED_TRACE(c.name);
    take_pending_found_quit();
    graphics_state.mouse.x = 5;
    graphics_state.mouse.buttons = 1;
    graphics_state.mouse.clicked[0] = 1;
    post(WM_CLOSE, 0, 0);
    post(WM_CHAR, 'z', 1);  // never dispatched: the read stops at the close
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(graphics_result(), 1400);
    EXPECT_FALSE(IsWindow(graphics_state.window));
    // The close ends at once and takes the closed window's quit message,
    // so the next window's reads do not meet it.
    EXPECT_FALSE(close_graphics());
    EXPECT_FALSE(take_pending_found_quit());
    EXPECT_EQ(c.call(), 0);  // and after: not open
    EXPECT_EQ(graphics_result(), 1400);
    open_default();
    ASSERT_NE(graphics_state.window_dc, nullptr);
    key_queue.get_index = key_queue.put_index;
    post(WM_CHAR, 'n', 1);
    EXPECT_EQ(read_key(), 'n');
    EXPECT_EQ(graphics_result(), 0);
  }
}

TEST_F(Input, QuitMessageDuringReadKeyGivesZeroAndIsPostedAgain) {
  PostQuitMessage(0);
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_TRUE(IsWindow(graphics_state.window));
  EXPECT_TRUE(take_pending_found_quit());
  // The window is still open: reading goes on.
  post(WM_CHAR, 'r', 1);
  EXPECT_EQ(read_key(), 'r');
  EXPECT_EQ(graphics_result(), 0);
}

struct mouse_case {
  const char* name;
  UINT message;
  WPARAM wparam;
  int x, y;  // as signed 16-bit halves of lParam
  int buttons;
  int pressed;  // the button whose press now waits, or -1
};

TEST_F(Input, MouseMessagesGivePositionButtonsAndPresses) {
  const mouse_case cases[] = {
      {"move", WM_MOUSEMOVE, 0, 100, 200, 0, -1},
      {"move with left held", WM_MOUSEMOVE, MK_LBUTTON, 3, 4, 1, -1},
      {"left down", WM_LBUTTONDOWN, MK_LBUTTON, 10, 20, 1, 0},
      {"right down, left held", WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 30, 40, 3, 1},
      {"middle, shift, control", WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT | MK_CONTROL, 5, 6, 4, 2},
      {"all held, extra buttons ignored", WM_MOUSEMOVE,
       MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2, 7, 8, 7, -1},
      {"left up", WM_LBUTTONUP, 0, 11, 12, 0, -1},
      {"right up", WM_RBUTTONUP, MK_MBUTTON, 13, 14, 4, -1},
      {"middle up", WM_MBUTTONUP, 0, 15, 16, 0, -1},
      {"left of and above the window", WM_MOUSEMOVE, 0, -5, -7, 0, -1},
      {"coordinate extremes", WM_MOUSEMOVE, 0, 32767, -32768, 0, -1},
      {"press outside", WM_LBUTTONDOWN, MK_LBUTTON, -1, 32767, 1, 0},
  };
  for (const mouse_case& c : cases) {
    SCOPED_TRACE(c.name);
    graphics_state.mouse = mouse_record{};
    post(c.message, c.wparam, MAKELONG(static_cast<WORD>(c.x), static_cast<WORD>(c.y)));
    EXPECT_EQ(mouse_x(), c.x);  // dispatches the message
    EXPECT_EQ(mouse_y(), c.y);
    EXPECT_EQ(mouse_buttons(), c.buttons);
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(mouse_clicked(b), b == c.pressed) << "button " << b;
      int x = -99, y = -99;
      EXPECT_EQ(take_mouse_click(b, x, y), b == c.pressed) << "button " << b;
      EXPECT_EQ(x, b == c.pressed ? c.x : -99);
      EXPECT_EQ(y, b == c.pressed ? c.y : -99);
    }
    EXPECT_EQ(graphics_result(), 0);
  }
}

TEST_F(Input, MouseMessagesAreHandledWithoutDefaultHandling) {
  NEEDS_OUR_PLATFORM();
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
                       WM_MBUTTONDOWN, WM_MBUTTONUP}) {
    zorvic::trace::Recorder trace;
    EXPECT_EQ(send(message, 0, MAKELONG(1, 2)), 0);
    EXPECT_TRUE(trace.lines().empty());
  }
}

TEST_F(Input, PressesWaitUntilTakenAndTheLatestOneCounts) {
  send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(10, 20));
  send(WM_LBUTTONUP, 0, MAKELONG(11, 21));
  send(WM_MOUSEMOVE, 0, MAKELONG(50, 60));
  EXPECT_TRUE(mouse_clicked(0));  // the release does not take the press
  EXPECT_TRUE(mouse_clicked(0));  // nor does asking
  send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(30, 40));
  int x = 0, y = 0;
  EXPECT_TRUE(take_mouse_click(0, x, y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_FALSE(mouse_clicked(0));
  x = y = -1;
  EXPECT_FALSE(take_mouse_click(0, x, y));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  // Presses of other buttons are kept apart.
  send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELONG(1, 2));
  EXPECT_FALSE(mouse_clicked(0));
  EXPECT_TRUE(mouse_clicked(1));
  EXPECT_FALSE(mouse_clicked(2));
}

TEST_F(Input, MouseIsGivenInViewportCoordinatesOfNow) {
  graphics_record& g = graphics_state;
  send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(100, 80));
  g.viewport_left = 40;
  g.viewport_top = 30;
  EXPECT_EQ(mouse_x(), 60);
  EXPECT_EQ(mouse_y(), 50);
  send(WM_MOUSEMOVE, 0, MAKELONG(10, 5));
  EXPECT_EQ(mouse_x(), -30);
  EXPECT_EQ(mouse_y(), -25);
  g.viewport_left = 90;
  g.viewport_top = 75;
  int x = 0, y = 0;
  EXPECT_TRUE(take_mouse_click(0, x, y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  // Viewport values no arithmetic may overflow with.
  send(WM_MOUSEMOVE, 0, MAKELONG(32767, 0x8000));
  g.viewport_left = INT_MIN;
  g.viewport_top = INT_MAX;
  EXPECT_EQ(mouse_x(), INT_MAX);
  EXPECT_EQ(mouse_y(), INT_MIN);
  g.viewport_left = 0;
  g.viewport_top = 0;
}

TEST_F(Input, BadButtonsRecord87AndChangeNothing) {
  NEEDS_OUR_PLATFORM();
  send(WM_MBUTTONDOWN, MK_MBUTTON, MAKELONG(7, 9));
  post(WM_CHAR, 'p', 1);  // stays pending: no dispatch before the check
  const mouse_record before = graphics_state.mouse;
  for (int button : {-1, 3, 4, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(button);
    zorvic::trace::Recorder trace;
    EXPECT_FALSE(mouse_clicked(button));
    EXPECT_EQ(graphics_result(), 87);
    int x = -5, y = -6;
    EXPECT_FALSE(take_mouse_click(button, x, y));
    EXPECT_EQ(graphics_result(), 87);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, -6);
    EXPECT_TRUE(trace.lines().empty());
  }
  EXPECT_EQ(graphics_state.mouse.clicked[2], before.clicked[2]);
  EXPECT_TRUE(queued().empty());
  int x = 0, y = 0;
  EXPECT_TRUE(take_mouse_click(2, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
}

TEST_F(Input, OpenForgetsTheMouse) {
  send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELONG(3, 4));
  close_graphics();
#ifdef _WIN32
  // Windows has a pointer, and a window that opens under it is told where
  // it is: the pointer goes to the screen's far corner, off the window.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
#endif
  open_default();
  ASSERT_NE(graphics_state.window_dc, nullptr);
  take_pending_found_quit();
  EXPECT_EQ(mouse_x(), 0);
  EXPECT_EQ(mouse_y(), 0);
  EXPECT_EQ(mouse_buttons(), 0);
  EXPECT_FALSE(mouse_clicked(1));
}

TEST(InputClosed, EveryOperationRecords1400AndLeavesItsOutputs) {
  NEEDS_OUR_PLATFORM();
  close_graphics();
  while (pump_message(false)) {
  }
  graphics_result();
  zorvic::trace::Recorder trace;
  EXPECT_FALSE(key_waiting());
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(mouse_x(), 0);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(mouse_y(), 0);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(mouse_buttons(), 0);
  EXPECT_EQ(graphics_result(), 1400);
  for (int button : {0, 3}) {  // not open comes before a bad argument
    EXPECT_FALSE(mouse_clicked(button));
    EXPECT_EQ(graphics_result(), 1400);
    int x = 12, y = 34;
    EXPECT_FALSE(take_mouse_click(button, x, y));
    EXPECT_EQ(graphics_result(), 1400);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
  }
  EXPECT_TRUE(trace.lines().empty());
}

}  // namespace
