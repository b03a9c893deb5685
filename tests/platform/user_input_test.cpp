// Input on the headless display, put in as the desktop would (display::
// inject): key messages and their LPARAM bits, system keys, the two key
// states, characters for ANSI and wide windows, mouse messages with their
// flags and client coordinates, double clicks, capture, coalesced moves,
// WM_NCHITTEST and WM_SETCURSOR before mouse messages, cursors, the caret's
// pixels, and thread messages.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "display/display.h"
#include "user/user.h"
#include "windows.h"
#include "windowsx.h"

namespace {

using namespace std::chrono_literals;
using Event = zorvic::display::InputEvent;
using Type = Event::Type;

// Feeds made-up desktop events into the window system and compares what window procedures and
// state queries report. A test builds events with key or mouse, which only inject them; pump then
// retrieves, translates and dispatches the resulting messages. The recording procedures append
// what they receive to the global g_seen, and only and mouse_seen filter that list for comparison.
// Key states, capture, caret and message queue outlive a single test, so the fixture resets them
// around each one. Within a test the order is clear g_seen, inject, pump, inspect; the initializer
// here sets the environment before main, ahead of all tests.
[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

// One call of a recording procedure with its parameters kept raw, so a test can compare the packed
// WPARAM and LPARAM whole instead of field by field.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
std::vector<Seen> g_seen;  // the input messages the procedures received, in order

// Lets through only what the tests count. Creation, painting and activation messages are dropped,
// so a window made in the middle of a test does not upset expected counts. WM_USER matches
// exactly; WM_USER + 1 would not be recorded.
bool is_input(UINT m) {
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         m == WM_SETCURSOR || m == WM_NCHITTEST || m == WM_CAPTURECHANGED || m == WM_USER;
}

// Records before calling DefWindowProcA, so messages which that call sends in turn land in g_seen
// after the one that caused them. The default handling must stay: the Alt+F4 and cursor tests
// depend on it.
LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (is_input(message)) g_seen.push_back(Seen{hwnd, message, wparam, lparam});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The same recording for the class registered through RegisterClassW, whose windows receive
// characters as UTF-16 units; the default handling has to be the wide one to match.
LRESULT CALLBACK wide_recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (is_input(message)) g_seen.push_back(Seen{hwnd, message, wparam, lparam});
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Events name their window by a 32-bit number, which is the handle's value with any upper bits cut
// off. This works as long as handles fit in 32 bits.
uint32_t id_of(HWND hwnd) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
}

// Injects one press or release and returns; no procedure sees it until messages are pumped.
// Without text, text_known keeps its default and the character has to come from the keyboard
// layout. Text is UTF-8 and is cut to fit the event's buffer.
void key(HWND hwnd, int vk, bool down, bool repeat = false, bool keypad = false,
         const char* text = nullptr) {
  Event e;
  e.type = down ? Type::key_down : Type::key_up;
  e.window = id_of(hwnd);
  e.vk = vk;
  e.repeat = repeat;
  e.keypad = keypad;
  if (text) {
    e.text_known = true;
    std::strncpy(e.text, text, sizeof e.text - 1);
  }
  zorvic::display::inject(e);
}

// Takes x and y relative to the client area of hwnd, and they may be negative or lie beyond it, as
// the capture test needs. The wheel value is a signed delta: -240 is two notches of 120.
void mouse(HWND hwnd, Type type, int x, int y, Event::Button button = Event::no_button,
           int wheel = 0) {
  Event e;
  e.type = type;
  e.window = id_of(hwnd);
  e.x = x;
  e.y = y;
  e.button = button;
  e.wheel = wheel;
  zorvic::display::inject(e);
}

// Takes, translates and dispatches every message there is (through the
// wide entry points: the messages of ANSI windows are the same either way).
void pump() {
  // PeekMessageW returns FALSE on an empty queue, so the loop ends instead of blocking.
  // TranslateMessage has to come before the dispatch: the character messages it posts are picked
  // up by later rounds of this same loop.
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

// The messages of one kind the procedures received.
std::vector<Seen> only(std::initializer_list<UINT> messages) {
  // Keeps the order of arrival whatever the order of the argument list. A message number listed
  // twice would be copied twice. The result is a copy, so clearing g_seen afterwards does not
  // touch it.
  std::vector<Seen> out;
  for (const Seen& s : g_seen)
    for (UINT m : messages)
      if (s.message == m) out.push_back(s);
  return out;
}

// Selects by the mouse range, which includes the wheel but not WM_NCHITTEST, WM_SETCURSOR or
// WM_CAPTURECHANGED. Tests can therefore count mouse messages without the ones that accompany
// them.
std::vector<Seen> mouse_seen() {
  std::vector<Seen> out;
  for (const Seen& s : g_seen)
    if (s.message >= WM_MOUSEFIRST && s.message <= WM_MOUSELAST) out.push_back(s);
  return out;
}

class InputTest : public ::testing::Test {
 protected:
  // Runs once per suite, and CaretTest, being derived, is a suite of its own that calls it again.
  // The flag prevents a second registration, which would fail because the class names are already
  // taken.
  static void SetUpTestSuite() {
    if (registered_) return;
    registered_ = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "InputClass";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    ASSERT_NE(RegisterClassA(&wc), 0);
    // Reuses the structure, so this class differs from the first only in its name, the
    // double-click style and its I-beam cursor. The first class has no cursor of its own.
    wc.lpszClassName = "InputDoubleClass";
    wc.style = CS_DBLCLKS;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    ASSERT_NE(RegisterClassA(&wc), 0);
    WNDCLASSW wide{};
    wide.lpfnWndProc = wide_recording_proc;
    wide.lpszClassName = L"InputWideClass";
    ASSERT_NE(RegisterClassW(&wide), 0);
  }
  static inline bool registered_ = false;
  // The window comes first because release_all needs a target for its events. The list is cleared
  // last, so neither creation nor the releases show up in what a test counts.
  void SetUp() override {
    hwnd_ = make("InputClass");
    ASSERT_NE(hwnd_, nullptr);
    pump();
    release_all();
    g_seen.clear();
  }
  // Some tests destroy windows themselves, hence the IsWindow check. The final pump drains what is
  // left in the queue, so the next test does not receive it.
  void TearDown() override {
    ReleaseCapture();
    DestroyCaret();
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    pump();
  }
  // All windows get the same outer place and size; the client area is smaller by the frame and
  // caption, 292 pixels wide for the outer 300. Each handle is remembered for TearDown, even a
  // null one, which IsWindow rejects there.
  HWND make(const char* class_name) {
    HWND h = CreateWindowExA(0, class_name, "input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300,
                             200, nullptr, nullptr, nullptr, nullptr);
    made_.push_back(h);
    return h;
  }
  // Every key and button of earlier tests goes up again.
  void release_all() {
    // Asks about the left and right keys separately because events name a side, not the general
    // VK_SHIFT, VK_CONTROL or VK_MENU. The desktop's state is used, since it counts presses whose
    // messages were not retrieved. Buttons are released without asking.
    for (int vk : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU})
      if (GetAsyncKeyState(vk) < 0) key(hwnd_, vk, false);
    for (auto b : {Event::left, Event::middle, Event::right})
      mouse(hwnd_, Type::button_up, 1, 1, b);
    pump();
  }
  // The screen position of the client area's top left corner, read from the window's internal
  // record. Adding it to client coordinates gives the screen coordinates that WM_NCHITTEST,
  // WM_MOUSEWHEEL and GetCursorPos use.
  static POINT client_origin(HWND h) {
    const RECT& r = zorvic::user::get_window(h)->client_area;
    return POINT{r.left, r.top};
  }
  HWND hwnd_ = nullptr;
  std::vector<HWND> made_;
};

// ---- Keys ---------------------------------------------------------------------

TEST_F(InputTest, KeyMessagesCarryWindowsLparamBits) {
  struct Press {
    int vk;
    bool down;
    bool repeat = false;
    // Tells apart keys that share a virtual code. The keypad's left arrow loses the extended bit
    // (0x004B0001 against 0x014B0001), while the keypad's Enter gains it (0x011C0001 against
    // 0x001C0001).
    bool keypad = false;
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;
    UINT message;  // of the last key message
    WPARAM wparam;
    uint32_t lparam;
  };
  // An LPARAM reads from the low end as repeat count, scan code, then flags. For "letter up",
  // 0xC01E0001 is count 1, scan code 0x1E, bit 30 (was down) and bit 31 (going up). Bit 24 marks
  // an extended key and bit 29 that Alt is held: "alt up" lacks bit 29 because Alt is already up,
  // while "alt+F5 up" has it, giving 0xE03F0001.
  const Case cases[] = {
      {"letter down", {{'A', true}}, WM_KEYDOWN, 'A', 0x001E0001},
      {"letter repeat", {{'A', true, true}}, WM_KEYDOWN, 'A', 0x401E0001},
      {"letter up", {{'A', false}}, WM_KEYUP, 'A', 0xC01E0001},
      {"digit", {{'7', true}, {'7', false}}, WM_KEYUP, '7', 0xC0080001},
      {"arrow (extended)", {{VK_LEFT, true}}, WM_KEYDOWN, VK_LEFT, 0x014B0001},
      {"keypad arrow",
       {{VK_LEFT, false}, {VK_LEFT, true, false, true}},
       WM_KEYDOWN,
       VK_LEFT,
       0x004B0001},
      {"delete", {{VK_DELETE, true}}, WM_KEYDOWN, VK_DELETE, 0x01530001},
      {"page down", {{VK_NEXT, true}}, WM_KEYDOWN, VK_NEXT, 0x01510001},
      {"keypad enter", {{VK_RETURN, true, false, true}}, WM_KEYDOWN, VK_RETURN, 0x011C0001},
      {"enter",
       {{VK_RETURN, false, false, true}, {VK_RETURN, true}},
       WM_KEYDOWN,
       VK_RETURN,
       0x001C0001},
      {"numpad 5", {{VK_NUMPAD5, true}}, WM_KEYDOWN, VK_NUMPAD5, 0x004C0001},
      {"divide", {{VK_DIVIDE, true}}, WM_KEYDOWN, VK_DIVIDE, 0x01350001},
      {"slash", {{VK_OEM_2, true}}, WM_KEYDOWN, VK_OEM_2, 0x00350001},
      {"F12", {{VK_F12, true}}, WM_KEYDOWN, VK_F12, 0x00580001},
      {"F24", {{VK_F24, true}}, WM_KEYDOWN, VK_F24, 0x00760001},
      {"left shift", {{VK_LSHIFT, true}}, WM_KEYDOWN, VK_SHIFT, 0x002A0001},
      {"right shift", {{VK_RSHIFT, true}}, WM_KEYDOWN, VK_SHIFT, 0x00360001},
      {"right control", {{VK_RCONTROL, true}}, WM_KEYDOWN, VK_CONTROL, 0x011D0001},
      {"alt",
       {{VK_LSHIFT, false}, {VK_RSHIFT, false}, {VK_RCONTROL, false}, {VK_LMENU, true}},
       WM_SYSKEYDOWN,
       VK_MENU,
       0x20380001},
      {"alt up", {{VK_LMENU, false}}, WM_SYSKEYUP, VK_MENU, 0xC0380001},
      {"right alt", {{VK_RMENU, true}}, WM_SYSKEYDOWN, VK_MENU, 0x21380001},
      {"alt+F5",
       {{VK_RMENU, false}, {VK_LMENU, true}, {VK_F5, true}},
       WM_SYSKEYDOWN,
       VK_F5,
       0x203F0001},
      {"alt+F5 up", {{VK_F5, false}}, WM_SYSKEYUP, VK_F5, 0xE03F0001},
      {"key after alt", {{VK_LMENU, false}, {'X', true}}, WM_KEYDOWN, 'X', 0x002D0001},
      {"F10", {{VK_F10, true}}, WM_SYSKEYDOWN, VK_F10, 0x00440001},
      {"F10 up", {{VK_F10, false}}, WM_SYSKEYUP, VK_F10, 0xC0440001},
      {"control+alt+key",
       {{VK_LCONTROL, true}, {VK_LMENU, true}, {'Y', true}},
       WM_KEYDOWN,
       'Y',
       0x20150001},
  };
  // The rows share one key state and must run in this order. "letter up" needs the press of the
  // rows before it, and the "alt" row first lets go of the shifts and the control key pressed
  // earlier, since Alt with Control held gives WM_KEYDOWN instead of WM_SYSKEYDOWN.
  for (const Case& c : cases) {
    g_seen.clear();
    for (const Press& p : c.presses) key(hwnd_, p.vk, p.down, p.repeat, p.keypad);
    pump();
    // TranslateMessage adds character messages behind some of the presses. Filtering them out
    // makes the last entry the last key message.
    const std::vector<Seen> keys = only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    ASSERT_FALSE(keys.empty()) << c.what;
    const Seen& last = keys.back();
    EXPECT_EQ(last.message, c.message) << c.what;
    EXPECT_EQ(last.wparam, c.wparam) << c.what;
    EXPECT_EQ(static_cast<uint32_t>(last.lparam), c.lparam) << std::hex << c.what;
  }
}

TEST_F(InputTest, KeyStateFollowsRetrievedMessagesAndTheDesktop) {
  key(hwnd_, VK_RSHIFT, true);
  // Not yet retrieved: the thread's state has not seen it, the desktop's has.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // These calls return a signed SHORT whose top bit means down, so a held key reads as negative.
  // The check for exactly 0 on the left shift asks more: its low bit, pressed since the last
  // question, must be clear too.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_RSHIFT), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 0);
  pump();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
  EXPECT_GE(GetKeyState(VK_LSHIFT), 0);
  // One byte for each of the 256 virtual keys, with 0x80 set while the key is down. It is the
  // thread's state, so it shows the right shift only because pump has run.
  BYTE all[256];
  ASSERT_TRUE(GetKeyboardState(all));
  EXPECT_EQ(all[VK_SHIFT] & 0x80, 0x80);
  EXPECT_EQ(all[VK_LSHIFT] & 0x80, 0);
  key(hwnd_, VK_RSHIFT, false);
  pump();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);

  // Caps Lock's toggle bit flips on each press, not on its repeats.
  const int before = GetKeyState(VK_CAPITAL) & 1;
  // A press, a repeat and a release must flip the toggle once. If the repeat counted as well, two
  // flips would bring it back to its old value and the check would fail.
  key(hwnd_, VK_CAPITAL, true);
  key(hwnd_, VK_CAPITAL, true, true);
  key(hwnd_, VK_CAPITAL, false);
  pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1 - before);
  // The second press flips the toggle back to where it started, so Caps Lock is left as it was
  // found and does not affect the letters of other tests.
  key(hwnd_, VK_CAPITAL, true);
  pump();
  EXPECT_LT(GetKeyState(VK_CAPITAL), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, before);
  key(hwnd_, VK_CAPITAL, false);
  pump();

  // GetAsyncKeyState's low bit: pressed since the last question.
  GetAsyncKeyState('Q');
  // The key is up again by the time of the question, so the top bit is clear and only the low bit
  // remains, which makes the result exactly 1. Asking clears that bit, so the second call gives 0.
  // No pump is needed because this is the desktop's state.
  key(hwnd_, 'Q', true);
  key(hwnd_, 'Q', false);
  EXPECT_EQ(GetAsyncKeyState('Q'), 1);
  EXPECT_EQ(GetAsyncKeyState('Q'), 0);
  pump();
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(0x100), 0);
}

TEST_F(InputTest, CharactersForAnsiAndWideWindows) {
  // An ANSI window gets Windows-1252; a wide one UTF-16 units, a character
  // beyond U+FFFF as its two surrogates, the high one first.
  HWND wide = make("InputWideClass");
  // The window was created through CreateWindowExA, so being wide comes from its class, registered
  // with RegisterClassW, and not from the creating call.
  ASSERT_TRUE(zorvic::user::get_window(wide)->unicode);
  struct Case {
    const char* what;
    bool wide;
    const char* text;
    std::vector<WPARAM> expected;
  };
  // The text is UTF-8. E2 82 AC is U+20AC, which is 0x80 in Windows-1252; the CJK character has no
  // place there, so no WM_CHAR comes at all. The emoji is U+1F600: less 0x10000 that leaves
  // 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
  const Case cases[] = {
      {"ansi e-acute", false, "\xC3\xA9", {0xE9}},
      {"ansi euro", false, "\xE2\x82\xAC", {0x80}},
      {"ansi CJK", false, "\xE4\xB8\xAD", {}},
      {"wide euro", true, "\xE2\x82\xAC", {0x20AC}},
      {"wide CJK", true, "\xE4\xB8\xAD", {0x4E2D}},
      {"wide emoji", true, "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
  };
  for (const Case& c : cases) {
    g_seen.clear();
    HWND target = c.wide ? wide : hwnd_;
    // The E key only carries the text. No row expects an 'e', so the text has to replace the
    // layout's character and not be added to it.
    key(target, 'E', true, false, false, c.text);
    key(target, 'E', false);
    pump();
    std::vector<WPARAM> got;
    for (const Seen& s : only({WM_CHAR})) got.push_back(s.wparam);
    EXPECT_EQ(got, c.expected) << c.what;
  }
  // A key the desktop gave no text: the US layout, as a wide window too.
  g_seen.clear();
  key(wide, 'B', true);
  pump();
  ASSERT_EQ(only({WM_CHAR}).size(), 1u);
  EXPECT_EQ(only({WM_CHAR})[0].wparam, static_cast<WPARAM>('b'));

  // Alt with a key: WM_SYSCHAR.
  g_seen.clear();
  // F goes down and up while Alt is held, so it arrives as a system key, and TranslateMessage
  // turns that into WM_SYSCHAR.
  key(hwnd_, VK_LMENU, true);
  key(hwnd_, 'F', true);
  key(hwnd_, 'F', false);
  key(hwnd_, VK_LMENU, false);
  pump();
  // Asks for both kinds, so a count of one also shows that no plain WM_CHAR came along with the
  // system character.
  std::vector<Seen> sys = only({WM_SYSCHAR, WM_CHAR});
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0].message, static_cast<UINT>(WM_SYSCHAR));
  EXPECT_EQ(sys[0].wparam, static_cast<WPARAM>('f'));
  EXPECT_EQ(static_cast<uint32_t>(sys[0].lparam) & (1u << 29), 1u << 29);
}

TEST_F(InputTest, AltF4ClosesTheWindowThroughDefWindowProc) {
  // A second window is sacrificed so that the fixture's own survives to take the key releases at
  // the end.
  HWND doomed = make("InputClass");
  pump();
  g_seen.clear();
  key(doomed, VK_F4, true);  // F4 alone does nothing
  key(doomed, VK_F4, false);
  pump();
  EXPECT_TRUE(IsWindow(doomed));
  key(doomed, VK_LMENU, true);
  key(doomed, VK_F4, true);
  pump();
  EXPECT_FALSE(IsWindow(doomed)) << "WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE, destroyed it";
  // The window that got the presses is gone, so the releases go to the fixture's window. Without
  // them Alt would stay down and turn later keys into system keys.
  key(hwnd_, VK_F4, false);
  key(hwnd_, VK_LMENU, false);
  pump();
}

std::vector<UINT> g_closing;  // WM_SYSCOMMAND, WM_CLOSE and WM_DESTROY, in order

// Stores a system command by its command number and the other two by their message number, so one
// list shows the whole chain. The low four bits of a command's wParam are used by the system and
// are masked off before comparing.
LRESULT CALLBACK closing_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SYSCOMMAND || message == WM_CLOSE || message == WM_DESTROY)
    g_closing.push_back(message == WM_SYSCOMMAND ? static_cast<UINT>(wparam & 0xFFF0) : message);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(InputTest, TheCloseBoxIsTheWindowMenusCloseCommand) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = closing_proc;
  wc.lpszClassName = "InputClosingClass";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND doomed = make("InputClosingClass");
  pump();
  g_closing.clear();
  Event e;
  e.type = Type::close;
  e.window = id_of(doomed);
  zorvic::display::inject(e);
  MSG m;
  // The close request arrives as a queued message and the window lives until it is dispatched.
  // That one dispatch then runs the whole chain through DefWindowProcA: SC_CLOSE, WM_CLOSE and
  // WM_DESTROY.
  ASSERT_TRUE(PeekMessageA(&m, doomed, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(m.wParam, static_cast<WPARAM>(SC_CLOSE));
  DispatchMessageA(&m);
  EXPECT_EQ(g_closing, (std::vector<UINT>{SC_CLOSE, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(doomed));
  // A class can only be unregistered once its windows are gone, so this comes after the check that
  // the window was destroyed. It frees the name, and the test can run again in the same process.
  UnregisterClassA("InputClosingClass", nullptr);
}

TEST_F(InputTest, TheDesktopsMinimiseAndRestoreAreTheWindowMenusCommands) {
  // Injects the event, takes at most one system command from the queue and dispatches it. Returns
  // the command, or 0 when the event produced none; the filter leaves other messages queued.
  auto desktop = [this](Type type) {
    Event e;
    e.type = type;
    e.window = id_of(hwnd_);
    zorvic::display::inject(e);
    MSG m;
    bool taken = PeekMessageA(&m, hwnd_, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE);
    if (taken) DispatchMessageA(&m);
    return taken ? static_cast<UINT>(m.wParam & 0xFFF0) : 0u;
  };
  EXPECT_EQ(desktop(Type::minimized), static_cast<UINT>(SC_MINIMIZE));
  EXPECT_TRUE(IsIconic(hwnd_));
  RECT client;
  ASSERT_TRUE(GetClientRect(hwnd_, &client));
  EXPECT_EQ(client.right, 0) << "a minimised window has no client area";
  EXPECT_EQ(desktop(Type::minimized), 0u) << "already minimised: nothing to do";
  EXPECT_EQ(desktop(Type::restored), static_cast<UINT>(SC_RESTORE));
  EXPECT_FALSE(IsIconic(hwnd_));
  ASSERT_TRUE(GetClientRect(hwnd_, &client));
  EXPECT_EQ(client.right, 300 - 8) << "back at its size";
  EXPECT_EQ(desktop(Type::restored), 0u) << "the desktop restoring a window that is not minimised";
}

// ---- The mouse ------------------------------------------------------------------

TEST_F(InputTest, MouseMessagesCarryFlagsAndClientCoordinates) {
  const POINT origin = client_origin(hwnd_);
  // All events are injected before the first message is taken. The flags must therefore come from
  // the moment of each event: Control is long up when pump runs, yet both presses made with it
  // must still show MK_CONTROL.
  mouse(hwnd_, Type::mouse_move, 10, 20);
  key(hwnd_, VK_LCONTROL, true);
  mouse(hwnd_, Type::button_down, 11, 21, Event::left);
  mouse(hwnd_, Type::button_down, 11, 21, Event::right);
  key(hwnd_, VK_LCONTROL, false);
  key(hwnd_, VK_RSHIFT, true);
  mouse(hwnd_, Type::button_up, 12, 22, Event::left);
  mouse(hwnd_, Type::button_down, 12, 22, Event::middle);
  mouse(hwnd_, Type::button_up, 12, 22, Event::middle);
  mouse(hwnd_, Type::button_up, 12, 22, Event::right);
  key(hwnd_, VK_RSHIFT, false);
  mouse(hwnd_, Type::wheel, 30, 40, Event::no_button, -240);
  pump();
  struct Expected {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
  };
  // The wheel message carries screen coordinates, unlike the other mouse messages here, so the
  // client area's origin is added.
  const LPARAM at_wheel = MAKELONG(origin.x + 30, origin.y + 40);
  // A button is in the flags of its own press but no longer in those of its release. The wheel's
  // wParam has the delta in its high word: -240 is 0xFF10, giving 0xFF100000. The cast to DWORD
  // keeps that from being sign-extended in a 64-bit WPARAM.
  const Expected expected[] = {
      {WM_MOUSEMOVE, 0, MAKELONG(10, 20)},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELONG(11, 21)},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_CONTROL, MAKELONG(11, 21)},
      {WM_LBUTTONUP, MK_RBUTTON | MK_SHIFT, MAKELONG(12, 22)},
      {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON | MK_SHIFT, MAKELONG(12, 22)},
      {WM_MBUTTONUP, MK_RBUTTON | MK_SHIFT, MAKELONG(12, 22)},
      {WM_RBUTTONUP, MK_SHIFT, MAKELONG(12, 22)},
      {WM_MOUSEWHEEL, static_cast<DWORD>(MAKELONG(0, static_cast<WORD>(-240))), at_wheel},
  };
  std::vector<Seen> got = mouse_seen();
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].message, expected[i].message) << i;
    EXPECT_EQ(got[i].wparam, expected[i].wparam) << i;
    EXPECT_EQ(got[i].lparam, expected[i].lparam) << i;
  }
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got.back().wparam), -240);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(got[2].wparam), MK_LBUTTON | MK_RBUTTON | MK_CONTROL);
  POINT p{};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, origin.x + 30);
  EXPECT_EQ(p.y, origin.y + 40);
  // The buttons in the thread's key state, as the messages left them.
  mouse(hwnd_, Type::button_down, 5, 5, Event::left);
  pump();
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  mouse(hwnd_, Type::button_up, 5, 5, Event::left);
  pump();
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(InputTest, DoubleClicksOnlyForDblclksClassesWithinTimeAndBox) {
  HWND dbl = make("InputDoubleClass");
  pump();
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  // Queues a press and a release without pumping, so several clicks can be injected back to back
  // and delivered together.
  auto click = [&](HWND h, int x, int y, Event::Button b = Event::left) {
    mouse(h, Type::button_down, x, y, b);
    mouse(h, Type::button_up, x, y, b);
  };
  struct Case {
    const char* what;
    bool dblclks;
    std::vector<POINT> second;  // where the second click is (the first at 50, 50)
    Event::Button second_button;
    std::chrono::milliseconds pause;
    UINT expected;  // the second press's message
  };
  // The second click may be 2 pixels away in either direction, as (52, 48) is from (50, 50), but
  // not 3, as (53, 50) is. The pause of 600 ms exceeds the double-click time of 500 ms.
  const Case cases[] = {
      {"double click", true, {{50, 50}}, Event::left, 0ms, WM_LBUTTONDBLCLK},
      {"within the box", true, {{52, 48}}, Event::left, 0ms, WM_LBUTTONDBLCLK},
      {"outside the box", true, {{53, 50}}, Event::left, 0ms, WM_LBUTTONDOWN},
      {"another button", true, {{50, 50}}, Event::right, 0ms, WM_RBUTTONDOWN},
      {"too late", true, {{50, 50}}, Event::left, 600ms, WM_LBUTTONDOWN},
      {"class without CS_DBLCLKS", false, {{50, 50}}, Event::left, 0ms, WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    HWND h = c.dblclks ? dbl : hwnd_;
    click(h, 10, 10, Event::middle);  // a click of its own ends any earlier pairing
    click(h, 50, 50);
    pump();
    // The time is the desktop's, not the retrieval's: the pause counts
    // whenever the messages are taken.
    if (c.pause.count()) std::this_thread::sleep_for(c.pause);
    g_seen.clear();
    click(h, c.second[0].x, c.second[0].y, c.second_button);
    pump();
    std::vector<Seen> got = mouse_seen();
    ASSERT_EQ(got.size(), 2u) << c.what;
    EXPECT_EQ(got[0].message, c.expected) << c.what;
  }
  // A third press after a double click starts again.
  click(dbl, 70, 70, Event::middle);
  // The middle click just injected is still queued and will be recorded after this clear. It does
  // no harm, because the filter below picks out left button presses only.
  g_seen.clear();
  click(dbl, 50, 50);
  click(dbl, 50, 50);
  click(dbl, 50, 50);
  pump();
  std::vector<Seen> presses = only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_EQ(presses[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(presses[1].message, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(presses[2].message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(InputTest, CaptureBringsTheMouseFromOutsideAndTellsTheLoser) {
  // Uncaptured, the mouse outside the client area is not the window's.
  mouse(hwnd_, Type::mouse_move, -10, -5);
  mouse(hwnd_, Type::button_up, 400, 300, Event::left);
  pump();
  EXPECT_TRUE(mouse_seen().empty());

  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SetCapture(hwnd_), nullptr);
  EXPECT_EQ(GetCapture(), hwnd_);
  // The window holds the capture now, so the move and the release that follow arrive although both
  // lie outside its client area.
  mouse(hwnd_, Type::button_down, 5, 5, Event::left);
  mouse(hwnd_, Type::mouse_move, -10, -5);
  mouse(hwnd_, Type::button_up, -20, 250, Event::left);
  pump();
  std::vector<Seen> got = mouse_seen();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].message, static_cast<UINT>(WM_MOUSEMOVE));
  // GET_X_LPARAM sign-extends the 16-bit half. LOWORD would read -10 as 65526.
  EXPECT_EQ(GET_X_LPARAM(got[1].lparam), -10);
  EXPECT_EQ(GET_Y_LPARAM(got[1].lparam), -5);
  EXPECT_EQ(got[1].wparam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(got[2].message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(GET_X_LPARAM(got[2].lparam), -20);
  EXPECT_EQ(GET_Y_LPARAM(got[2].lparam), 250);
  EXPECT_TRUE(only({WM_SETCURSOR}).empty()) << "a captured mouse asks for no cursor";

  // Events of another window's area go to the capture, in its coordinates.
  HWND other = make("InputClass");
  pump();
  g_seen.clear();
  // The expected position goes from the other window's client coordinates to the screen and back
  // into those of the capturing window: 7 + b.x - a.x across, 8 + b.y - a.y down.
  const POINT a = client_origin(hwnd_), b = client_origin(other);
  mouse(other, Type::mouse_move, 7, 8);
  pump();
  got = mouse_seen();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, hwnd_);
  EXPECT_EQ(GET_X_LPARAM(got[0].lparam), b.x + 7 - a.x);
  EXPECT_EQ(GET_Y_LPARAM(got[0].lparam), b.y + 8 - a.y);

  // Taking the capture away tells the window that had it, and who has it now.
  g_seen.clear();
  // Returns the previous owner. WM_CAPTURECHANGED is checked without a pump in between, so it has
  // to be sent directly during the call, not posted.
  EXPECT_EQ(SetCapture(other), hwnd_);
  std::vector<Seen> changed = only({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].hwnd, hwnd_);
  EXPECT_EQ(changed[0].lparam, reinterpret_cast<LPARAM>(other));
  g_seen.clear();
  EXPECT_TRUE(ReleaseCapture());
  changed = only({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].hwnd, other);
  EXPECT_EQ(changed[0].lparam, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(ReleaseCapture());  // nothing to release: still TRUE

  // A destroyed window's capture is gone with it.
  SetCapture(other);
  DestroyWindow(other);
  EXPECT_EQ(GetCapture(), nullptr);
  // A null result also means that nobody had the capture before, so only the last error shows that
  // the handle was refused.
  EXPECT_EQ(SetCapture(reinterpret_cast<HWND>(0x1234)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(InputTest, ConsecutiveMovesCoalesce) {
  // Moves with nothing but moves between them: one message, the last place.
  for (int i = 0; i < 5; ++i) mouse(hwnd_, Type::mouse_move, 10 + i, 20 + i);
  // The five moves run from (10, 20) to (14, 24), and only the last place is delivered.
  pump();
  std::vector<Seen> got = only({WM_MOUSEMOVE});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].lparam, MAKELONG(14, 24));

  // A posted message is no input: moves around it still coalesce.
  g_seen.clear();
  mouse(hwnd_, Type::mouse_move, 1, 1);
  PostMessageA(hwnd_, WM_USER, 0, 0);
  mouse(hwnd_, Type::mouse_move, 2, 2);
  pump();
  EXPECT_EQ(only({WM_MOUSEMOVE}).size(), 1u);

  // A key or a click between moves keeps them apart.
  g_seen.clear();
  // The key press parts (1, 1) from (2, 2), and the button press parts (2, 2) from what follows.
  // Only (3, 3) and (4, 4) are neighbours, so they merge and three moves remain, at (1, 1), (2, 2)
  // and (4, 4).
  mouse(hwnd_, Type::mouse_move, 1, 1);
  key(hwnd_, 'K', true);
  mouse(hwnd_, Type::mouse_move, 2, 2);
  mouse(hwnd_, Type::button_down, 2, 2, Event::left);
  mouse(hwnd_, Type::mouse_move, 3, 3);
  mouse(hwnd_, Type::mouse_move, 4, 4);
  key(hwnd_, 'K', false);
  mouse(hwnd_, Type::button_up, 4, 4, Event::left);
  pump();
  got = only({WM_MOUSEMOVE});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].lparam, MAKELONG(1, 1));
  EXPECT_EQ(got[1].lparam, MAKELONG(2, 2));
  EXPECT_EQ(got[2].lparam, MAKELONG(4, 4));
}

TEST_F(InputTest, HitTestAndSetCursorComeBeforeEachMouseMessage) {
  HWND dbl = make("InputDoubleClass");
  pump();
  // Starts from a different cursor, so finding the I-beam at the end shows that it was set on the
  // way.
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  g_seen.clear();
  const POINT origin = client_origin(dbl);
  mouse(dbl, Type::mouse_move, 3, 4);
  mouse(dbl, Type::button_down, 3, 4, Event::right);
  pump();
  struct Expected {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
  };
  // The hit test carries screen coordinates and the mouse message client ones. WM_SETCURSOR has
  // the hit result in its low word and the mouse message about to come in its high word.
  const Expected expected[] = {
      {WM_NCHITTEST, 0, MAKELONG(origin.x + 3, origin.y + 4)},
      {WM_SETCURSOR, reinterpret_cast<WPARAM>(dbl), MAKELONG(HTCLIENT, WM_MOUSEMOVE)},
      {WM_MOUSEMOVE, 0, MAKELONG(3, 4)},
      {WM_NCHITTEST, 0, MAKELONG(origin.x + 3, origin.y + 4)},
      {WM_SETCURSOR, reinterpret_cast<WPARAM>(dbl), MAKELONG(HTCLIENT, WM_RBUTTONDOWN)},
      {WM_RBUTTONDOWN, MK_RBUTTON, MAKELONG(3, 4)},
  };
  // Compares the whole list, so any extra recorded message fails the test as well as a missing
  // one.
  ASSERT_EQ(g_seen.size(), std::size(expected));
  for (size_t i = 0; i < g_seen.size(); ++i) {
    EXPECT_EQ(g_seen[i].hwnd, dbl) << i;
    EXPECT_EQ(g_seen[i].message, expected[i].message) << i;
    EXPECT_EQ(g_seen[i].wparam, expected[i].wparam) << i;
    EXPECT_EQ(g_seen[i].lparam, expected[i].lparam) << i;
  }
  // DefWindowProc set the class's cursor over the client area.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
  // Its hit test: the client area, the caption above it, outside nothing.
  EXPECT_EQ(DefWindowProcA(dbl, WM_NCHITTEST, 0, MAKELONG(origin.x, origin.y)), HTCLIENT);
  EXPECT_EQ(DefWindowProcA(dbl, WM_NCHITTEST, 0, MAKELONG(origin.x + 5, origin.y - 5)), HTCAPTION);
  EXPECT_EQ(DefWindowProcA(dbl, WM_NCHITTEST, 0, MAKELONG(2000, 2000)), HTNOWHERE);
}

TEST_F(InputTest, CursorsLoadSetAndCount) {
  struct Case {
    LPCSTR a;
    LPCWSTR w;
  };
  const Case cursors[] = {
      {MAKEINTRESOURCEA(32512), MAKEINTRESOURCEW(32512)},  // IDC_ARROW
      {MAKEINTRESOURCEA(32513), MAKEINTRESOURCEW(32513)},  // IDC_IBEAM
      {MAKEINTRESOURCEA(32514), MAKEINTRESOURCEW(32514)},  // IDC_WAIT
      {MAKEINTRESOURCEA(32515), MAKEINTRESOURCEW(32515)},  // IDC_CROSS
      {MAKEINTRESOURCEA(32516), MAKEINTRESOURCEW(32516)},  // IDC_UPARROW
      {MAKEINTRESOURCEA(32642), MAKEINTRESOURCEW(32642)},  // IDC_SIZENWSE
      {MAKEINTRESOURCEA(32643), MAKEINTRESOURCEW(32643)},  // IDC_SIZENESW
      {MAKEINTRESOURCEA(32644), MAKEINTRESOURCEW(32644)},  // IDC_SIZEWE
      {MAKEINTRESOURCEA(32645), MAKEINTRESOURCEW(32645)},  // IDC_SIZENS
      {MAKEINTRESOURCEA(32646), MAKEINTRESOURCEW(32646)},  // IDC_SIZEALL
      {MAKEINTRESOURCEA(32648), MAKEINTRESOURCEW(32648)},  // IDC_NO
      {MAKEINTRESOURCEA(32649), MAKEINTRESOURCEW(32649)},  // IDC_HAND
      {MAKEINTRESOURCEA(32650), MAKEINTRESOURCEW(32650)},  // IDC_APPSTARTING
      {MAKEINTRESOURCEA(32651), MAKEINTRESOURCEW(32651)},  // IDC_HELP
  };
  // Each SetCursor must return the cursor set in the round before, so the variable is carried from
  // round to round, starting with whatever was current.
  HCURSOR previous = GetCursor();
  for (const Case& c : cursors) {
    HCURSOR a = LoadCursorA(nullptr, c.a);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, c.w), a);
    EXPECT_EQ(SetCursor(a), previous);
    EXPECT_EQ(GetCursor(), a);
    previous = a;
  }
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32517)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  // A refused handle gives null and leaves the cursor as it was. Null itself is a valid argument:
  // it removes the cursor and returns the old one.
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(0x4321)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
  EXPECT_EQ(GetCursor(), previous);
  EXPECT_EQ(SetCursor(nullptr), previous);
  EXPECT_EQ(GetCursor(), nullptr);
  // The display count: shown while it is 0 or more.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  // The count goes down with each hide and up with each show, so two hides need two shows. The
  // calls balance, leaving it at 0 for later tests.
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
}

// ---- The caret ---------------------------------------------------------------------

class CaretTest : public InputTest {
 protected:
  // Painting has to be finished before a test reads pixels. The caret shows by inverting, so the
  // expected black depends on this white ground, which is asserted here.
  void SetUp() override {
    InputTest::SetUp();
    pump();  // painted white
    dc_ = GetDC(hwnd_);
    ASSERT_EQ(GetPixel(dc_, 5, 5), RGB(255, 255, 255));
  }
  // The device context belongs to the window, so it is released before the base class destroys
  // that window.
  void TearDown() override {
    ReleaseDC(hwnd_, dc_);
    InputTest::TearDown();
  }
  // Which pixels of the box (x0..x1, y0..y1) are black, row by row.
  std::string black(int x0, int y0, int x1, int y1) {
    std::string s;
    for (int y = y0; y <= y1; ++y) {
      // Only pure black counts. The caret over a coloured pixel gives another colour, so those
      // cases are checked with GetPixel.
      for (int x = x0; x <= x1; ++x) s += GetPixel(dc_, x, y) == RGB(0, 0, 0) ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  HDC dc_ = nullptr;
};

TEST_F(CaretTest, ShowsByInvertingAndLeavesThePixelsWhenHidden) {
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
  // A caret 2 wide and 3 high at (5, 5) covers x 5 to 6 and y 5 to 7. The box read below, (4, 4)
  // to (7, 8), leaves a one pixel margin that would show any spill.
  ASSERT_TRUE(CreateCaret(hwnd_, nullptr, 2, 3));
  ASSERT_TRUE(SetCaretPos(5, 5));
  POINT p{};
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);
  const std::string off = "....\n....\n....\n....\n....\n";
  const std::string on = "....\n.##.\n.##.\n.##.\n....\n";
  EXPECT_EQ(black(4, 4, 7, 8), off) << "a new caret is hidden";
  ASSERT_TRUE(ShowCaret(hwnd_));
  EXPECT_EQ(black(4, 4, 7, 8), on);
  // Hiding nests.
  ASSERT_TRUE(HideCaret(hwnd_));
  // Null stands for the current caret whichever window owns it, and still counts as a hide. After
  // two hides the first show changes nothing and the second brings the caret back.
  ASSERT_TRUE(HideCaret(nullptr));
  EXPECT_EQ(black(4, 4, 7, 8), off);
  ASSERT_TRUE(ShowCaret(hwnd_));
  EXPECT_EQ(black(4, 4, 7, 8), off);
  ASSERT_TRUE(ShowCaret(hwnd_));
  EXPECT_EQ(black(4, 4, 7, 8), on);
  // Moving it puts the old place right.
  ASSERT_TRUE(SetCaretPos(20, 5));
  EXPECT_EQ(black(4, 4, 7, 8), off);
  EXPECT_EQ(black(19, 4, 22, 8), on);
  // The program's own pixels under it stay the program's.
  SetCaretPos(5, 5);
  // The caret was moved away first, so the red goes onto a plain pixel. Once the caret covers it,
  // red (255, 0, 0) reads inverted as (0, 255, 255), and destroying the caret inverts it back.
  SetPixel(dc_, 10, 10, RGB(255, 0, 0));
  SetCaretPos(10, 10);
  EXPECT_EQ(GetPixel(dc_, 10, 10), RGB(0, 255, 255));
  ASSERT_TRUE(DestroyCaret());
  EXPECT_EQ(GetPixel(dc_, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(black(4, 4, 7, 8), off);
  EXPECT_TRUE(DestroyCaret());  // none left: nothing to do, as the Win32 reference does
  EXPECT_FALSE(ShowCaret(hwnd_));

  // Zero sizes are one pixel; (HBITMAP)1 is grey: every other pixel.
  ASSERT_TRUE(CreateCaret(hwnd_, nullptr, 0, 2));
  SetCaretPos(5, 5);
  ShowCaret(hwnd_);
  EXPECT_EQ(black(4, 4, 7, 7), "....\n.#..\n.#..\n....\n");
  ASSERT_TRUE(CreateCaret(hwnd_, reinterpret_cast<HBITMAP>(1), 4, 2));  // replaces the other
  SetCaretPos(4, 4);
  ShowCaret(hwnd_);
  // The grey pattern inverts the pixels whose x + y is even: (4, 4) and (6, 4) in the first row,
  // (5, 5) and (7, 5) in the second.
  EXPECT_EQ(black(4, 4, 7, 5), "#.#.\n.#.#\n");
  DestroyCaret();
  EXPECT_EQ(black(4, 4, 7, 7), "....\n....\n....\n....\n");

  // Another window's caret is not this window's to show.
  HWND other = make("InputClass");
  ASSERT_TRUE(CreateCaret(hwnd_, nullptr, 1, 1));
  EXPECT_FALSE(ShowCaret(other));
  EXPECT_FALSE(HideCaret(other));
}

TEST_F(CaretTest, BlinksAndHidesWhileThePaintIsDrawn) {
  ASSERT_TRUE(CreateCaret(hwnd_, nullptr, 1, 1));
  SetCaretPos(5, 5);
  ShowCaret(hwnd_);
  ASSERT_EQ(GetPixel(dc_, 5, 5), RGB(0, 0, 0));
  // Short enough for several blinks to fit into the one second that the loop below allows.
  ASSERT_TRUE(SetCaretBlinkTime(40));
  // Blinks while messages are taken: it goes off, then on again.
  bool went_off = false, came_back = false;
  for (auto end = std::chrono::steady_clock::now() + 1s;
       std::chrono::steady_clock::now() < end && !came_back;) {
    // GetMessageA blocks on an empty queue, so a 5 ms timer keeps it returning. Setting the same
    // id again replaces the timer instead of adding another.
    SetTimer(hwnd_, 9, 5, nullptr);
    MSG m;
    GetMessageA(&m, nullptr, 0, 0);
    DispatchMessageA(&m);
    const bool black_now = GetPixel(dc_, 5, 5) == RGB(0, 0, 0);
    if (!black_now) went_off = true;
    if (went_off && black_now) came_back = true;
  }
  KillTimer(hwnd_, 9);
  EXPECT_TRUE(went_off);
  EXPECT_TRUE(came_back);
  // Puts back the default, which the other caret test expects to read.
  SetCaretBlinkTime(530);

  // BeginPaint takes the caret off the program's pixels, EndPaint puts it back.
  SetCaretPos(6, 6);  // on at once
  ASSERT_EQ(GetPixel(dc_, 6, 6), RGB(0, 0, 0));
  // With FALSE the background is not erased, so what is read at (6, 6) comes from the caret and
  // the program alone.
  InvalidateRect(hwnd_, nullptr, FALSE);
  PAINTSTRUCT ps;
  HDC paint = BeginPaint(hwnd_, &ps);
  EXPECT_EQ(GetPixel(paint, 6, 6), RGB(255, 255, 255));
  // The program draws blue while the caret is off. EndPaint then inverts the new pixel to (255,
  // 255, 0), and hiding the caret must bring back blue, not the earlier white.
  SetPixel(paint, 6, 6, RGB(0, 0, 255));
  EndPaint(hwnd_, &ps);
  EXPECT_EQ(GetPixel(dc_, 6, 6), RGB(255, 255, 0)) << "the caret inverts the new pixel";
  HideCaret(hwnd_);
  EXPECT_EQ(GetPixel(dc_, 6, 6), RGB(0, 0, 255));
  // A caret made while painting waits for ShowCaret: EndPaint does not show it.
  InvalidateRect(hwnd_, nullptr, FALSE);
  paint = BeginPaint(hwnd_, &ps);
  CreateCaret(hwnd_, nullptr, 1, 1);
  SetCaretPos(8, 8);
  EndPaint(hwnd_, &ps);
  EXPECT_EQ(GetPixel(dc_, 8, 8), RGB(255, 255, 255));
}

// ---- Thread messages ------------------------------------------------------------------

TEST_F(InputTest, ThreadMessagesAndInSendMessage) {
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // this thread has a queue
  const DWORD self = GetCurrentThreadId();
  ASSERT_TRUE(PostThreadMessageA(self, WM_USER + 5, 1, 2));
  // The filter names a single message number, so anything else in the queue is passed over and
  // stays there.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.lParam, 2);

  // From another thread, to this one.
  std::thread([self] { PostThreadMessageW(self, WM_USER + 6, 3, 4); }).join();
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 6, WM_USER + 6, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);

  // A thread that never took messages has no queue.
  DWORD worker = 0;
  // The thread only reads its own id and has ended by the time of the post, so that id belongs to
  // no thread with a queue.
  std::thread([&] { worker = GetCurrentThreadId(); }).join();
  EXPECT_FALSE(PostThreadMessageA(worker, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), 1444u);  // ERROR_INVALID_THREAD_ID

  // InSendMessage: only while handling another thread's send.
  EXPECT_FALSE(InSendMessage());
  // Static because a member of a local class cannot use the function's ordinary locals. The value
  // -1 means that the procedure has not run yet.
  static BOOL inside = -1;
  struct Local {
    static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
      if (msg == WM_USER + 9) inside = InSendMessage();
      return DefWindowProcA(h, msg, wp, lp);
    }
  };
  WNDCLASSA wc{};
  wc.lpfnWndProc = Local::proc;
  wc.lpszClassName = "InSendClass";
  RegisterClassA(&wc);
  HWND h =
      CreateWindowExA(0, "InSendClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  made_.push_back(h);
  // A send to a window of the same thread calls the procedure directly, so it does not count as
  // another thread's send.
  SendMessageA(h, WM_USER + 9, 0, 0);
  EXPECT_FALSE(inside);
  // This send blocks the other thread until this one handles it, because a window's procedure runs
  // on the thread that created the window.
  std::thread sender([h] { SendMessageA(h, WM_USER + 9, 0, 0); });
  while (inside != TRUE) {
    // The peek itself runs the procedure for sends waiting from other threads, even when it finds
    // no queued message. Without it the sender would never return and the loop would not end.
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    std::this_thread::sleep_for(1ms);
  }
  sender.join();
  EXPECT_TRUE(inside);
}

}  // namespace
