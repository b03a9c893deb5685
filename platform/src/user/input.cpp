// Input as Windows delivers it: the desktop's key and mouse events become
// key and mouse messages with their flags (the scan code and the transition
// bits of keys, the buttons and keys held and the client position of the
// mouse, double clicks for classes that ask for them), the two key states
// (as the retrieved messages left it, and as the desktop's events left it),
// the pointer's position, mouse capture, the cursor and the caret.
//
// Everything here runs on the windows' thread, except the state questions,
// which any thread may ask: one lock guards the state, and it is never
// held while a window procedure runs.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/clock.h"
#include "core/code_page.h"
#include "gdi/driver.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

constexpr BYTE kDown = 0x80;
constexpr UINT kNoBlink = 0xFFFFFFFFu;  // INFINITE: the caret stays on
constexpr BYTE kToggled = 0x01;

struct Click {
  HWND hwnd = nullptr;
  UINT button = 0;  // the WM_xBUTTONDOWN message
  DWORD time = 0;
  POINT at{};
  bool valid = false;
};

struct Caret {
  HWND owner = nullptr;
  int width = 1, height = 1;
  bool grey = false;
  POINT pos{};
  int hidden = 1;             // ShowCaret/HideCaret nesting: shown at 0
  bool drawn = false;         // its rectangle is inverted in the window's pixels now
  bool paint_hidden = false;  // hidden by BeginPaint, for EndPaint to show
  int64_t next_blink = 0;
};

struct State {
  std::mutex mutex;
  BYTE thread_keys[256] = {};
  BYTE desktop_keys[256] = {};
  bool pressed_since[256] = {};
  POINT cursor{};
  HWND capture = nullptr;
  Click last_click;
  HCURSOR cursor_handle = nullptr;
  int show_count = 0;
  Caret caret;
  UINT blink_ms = kDefaultCaretBlinkMs;
  std::vector<DWORD> queue_threads;
};

State& state() {
  static State* s = new State;  // never destroyed: asked until the process ends
  return *s;
}

// ---- Keys -------------------------------------------------------------------

// The key a message names in wParam for a key with left and right forms.
int generic_vk(int vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return vk;
  }
}

struct Location {
  uint8_t scan;
  bool extended;
};

// The set-1 scan code of a key, and whether it is one of the keys the
// enhanced keyboard added (the E0 prefix): the editing block and arrows,
// the right Control and Alt, the keypad's Enter and divide, the Windows keys.
Location location_of(int vk, bool keypad) {
  static const uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                       0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                       0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  static const uint8_t kNumpad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  static const uint8_t kFunction[24] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42,
                                        0x43, 0x44, 0x57, 0x58, 0x64, 0x65, 0x66, 0x67,
                                        0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};
  if (vk >= 'A' && vk <= 'Z') return {kLetters[vk - 'A'], false};
  if (vk >= '1' && vk <= '9') return {static_cast<uint8_t>(0x02 + (vk - '1')), false};
  if (vk == '0') return {0x0B, false};
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return {kNumpad[vk - VK_NUMPAD0], false};
  if (vk >= VK_F1 && vk <= VK_F24) return {kFunction[vk - VK_F1], false};
  struct Entry {
    int vk;
    uint8_t scan;
    bool extended;
  };
  // The editing keys: extended unless they are the keypad's.
  static const Entry kEditing[] = {
      {VK_HOME, 0x47, true},   {VK_UP, 0x48, true},     {VK_PRIOR, 0x49, true},
      {VK_LEFT, 0x4B, true},   {VK_CLEAR, 0x4C, false}, {VK_RIGHT, 0x4D, true},
      {VK_END, 0x4F, true},    {VK_DOWN, 0x50, true},   {VK_NEXT, 0x51, true},
      {VK_INSERT, 0x52, true}, {VK_DELETE, 0x53, true}, {VK_RETURN, 0x1C, false},
  };
  for (const Entry& e : kEditing)
    if (e.vk == vk) return {e.scan, vk == VK_RETURN ? keypad : (e.extended && !keypad)};
  static const Entry kOthers[] = {
      {VK_ESCAPE, 0x01, false},  {VK_OEM_MINUS, 0x0C, false}, {VK_OEM_PLUS, 0x0D, false},
      {VK_BACK, 0x0E, false},    {VK_TAB, 0x0F, false},       {VK_OEM_4, 0x1A, false},
      {VK_OEM_6, 0x1B, false},   {VK_CONTROL, 0x1D, false},   {VK_LCONTROL, 0x1D, false},
      {VK_RCONTROL, 0x1D, true}, {VK_OEM_1, 0x27, false},     {VK_OEM_7, 0x28, false},
      {VK_OEM_3, 0x29, false},   {VK_SHIFT, 0x2A, false},     {VK_LSHIFT, 0x2A, false},
      {VK_OEM_5, 0x2B, false},   {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false},
      {VK_OEM_2, 0x35, false},   {VK_RSHIFT, 0x36, false},    {VK_MULTIPLY, 0x37, false},
      {VK_MENU, 0x38, false},    {VK_LMENU, 0x38, false},     {VK_RMENU, 0x38, true},
      {VK_SPACE, 0x39, false},   {VK_CAPITAL, 0x3A, false},   {VK_NUMLOCK, 0x45, true},
      {VK_SCROLL, 0x46, false},  {VK_SUBTRACT, 0x4A, false},  {VK_ADD, 0x4E, false},
      {VK_DECIMAL, 0x53, false}, {VK_OEM_102, 0x56, false},   {VK_DIVIDE, 0x35, true},
      {VK_SNAPSHOT, 0x37, true}, {VK_PAUSE, 0x45, false},     {VK_LWIN, 0x5B, true},
      {VK_RWIN, 0x5C, true},     {VK_APPS, 0x5D, true},
  };
  for (const Entry& e : kOthers)
    if (e.vk == vk) return {e.scan, e.extended};
  return {0, false};
}

void set_down(BYTE* keys, int vk, bool down) {
  keys[vk] = static_cast<BYTE>(down ? keys[vk] | kDown : keys[vk] & ~kDown);
}

// A key goes down or up in a state table: its toggle flips on each fresh
// press, and the generic Shift, Control and Alt are down while either of
// their two keys is.
void press(BYTE* keys, int specific, bool down, bool fresh) {
  if (down && fresh) keys[specific] ^= kToggled;
  set_down(keys, specific, down);
  const int generic = generic_vk(specific);
  if (generic != specific) {
    static const int kPairs[][3] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
                                    {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                                    {VK_MENU, VK_LMENU, VK_RMENU}};
    for (const auto& p : kPairs)
      if (p[0] == generic) {
        if (down && fresh && !(keys[generic] & kDown)) keys[generic] ^= kToggled;
        set_down(keys, generic, ((keys[p[1]] | keys[p[2]]) & kDown) != 0);
      }
  } else if (specific == VK_SHIFT || specific == VK_CONTROL || specific == VK_MENU) {
    // Only the generic key is known (a posted message): it stands for the left one.
    set_down(keys,
             specific == VK_SHIFT     ? VK_LSHIFT
             : specific == VK_CONTROL ? VK_LCONTROL
                                      : VK_LMENU,
             down);
  }
}

// The specific key of a key message, told by its scan code and extended bit.
int specific_vk(WPARAM wparam, LPARAM lparam) {
  const uint32_t bits = static_cast<uint32_t>(lparam);
  const uint32_t scan = (bits >> 16) & 0xFF;
  const bool extended = (bits & (1u << 24)) != 0;
  switch (wparam) {
    case VK_SHIFT:
      return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
      return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
      return extended ? VK_RMENU : VK_LMENU;
    default:
      return static_cast<int>(wparam & 0xFF);
  }
}

// ---- The mouse --------------------------------------------------------------

int buttons_vk(display::InputEvent::Button b) {
  switch (b) {
    case display::InputEvent::left:
      return VK_LBUTTON;
    case display::InputEvent::middle:
      return VK_MBUTTON;
    case display::InputEvent::right:
      return VK_RBUTTON;
    default:
      return 0;
  }
}

// The MK_ flags of a key state.
WPARAM mouse_keys(const BYTE* keys) {
  WPARAM mk = 0;
  if (keys[VK_LBUTTON] & kDown) mk |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & kDown) mk |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & kDown) mk |= MK_MBUTTON;
  if (keys[VK_SHIFT] & kDown) mk |= MK_SHIFT;
  if (keys[VK_CONTROL] & kDown) mk |= MK_CONTROL;
  return mk;
}

// A point as mouse messages carry it: two signed 16-bit halves.
LPARAM point_lparam(LONG x, LONG y) {
  return static_cast<LPARAM>(
      static_cast<LONG>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

HWND live_capture(State& s) {
  if (s.capture && !get_window(s.capture)) s.capture = nullptr;  // its window is gone
  return s.capture;
}

// ---- Cursors ----------------------------------------------------------------

// The standard cursors' handles are opaque constants (LoadCursorA's).
constexpr uintptr_t kCursorTag = 0x0F000000u;

display::PointerShape shape_of(HCURSOR cursor) {
  using S = display::PointerShape;
  switch (reinterpret_cast<uintptr_t>(cursor) & 0xFFFF) {
    case 32513:
      return S::ibeam;
    case 32514:
      return S::wait;
    case 32515:
      return S::crosshair;
    case 32516:
      return S::up_arrow;
    case 32642:
      return S::size_nwse;
    case 32643:
      return S::size_nesw;
    case 32644:
      return S::size_we;
    case 32645:
      return S::size_ns;
    case 32640:
    case 32646:
      return S::size_all;
    case 32648:
      return S::no;
    case 32649:
      return S::hand;
    case 32650:
      return S::arrow_wait;
    case 32651:
      return S::help;
    default:
      return S::arrow;
  }
}

void show_shape(const State& s) {
  display::set_cursor(s.show_count < 0 || !s.cursor_handle ? display::PointerShape::hidden
                                                           : shape_of(s.cursor_handle));
}

// ---- The caret --------------------------------------------------------------

// Inverts the caret's rectangle in its window's pixels: drawing and
// removing it are the same operation.  Under the state lock.
void flip_caret(Caret& c) {
  Window* w = get_window(c.owner);
  if (!w || !w->dc) return;
  RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  gdi::invert_caret(w->dc, r, c.grey);
  c.drawn = !c.drawn;
}

// The caret, or null when there is none (its window gone takes it along).
Caret* live_caret(State& s) {
  if (s.caret.owner && !get_window(s.caret.owner)) s.caret = Caret{};
  return s.caret.owner ? &s.caret : nullptr;
}

void erase_caret(Caret& c) {
  if (c.drawn) flip_caret(c);
}

// Shows the caret at once when it is visible and starts its blink afresh.
void restart_caret(State& s, Caret& c) {
  if (c.hidden == 0 && !c.drawn) flip_caret(c);
  c.next_blink = clock::now_ms() + s.blink_ms;
}

}  // namespace

// ---- Keys -------------------------------------------------------------------

void desktop_key(Window* w, const display::InputEvent& e) {
  State& s = state();
  const bool down = e.type == display::InputEvent::Type::key_down;
  const int specific = e.vk & 0xFF;
  const int generic = generic_vk(specific);
  Location where = location_of(specific, e.keypad);
  if (e.scan) where = Location{static_cast<uint8_t>(e.scan & 0xFF), e.extended};
  UINT message;
  uint32_t bits;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const bool was_down = (s.desktop_keys[specific] & kDown) != 0 || (down && e.repeat);
    press(s.desktop_keys, specific, down, !was_down);
    if (down) s.pressed_since[specific] = s.pressed_since[generic] = true;
    const bool alt = (s.desktop_keys[VK_MENU] & kDown) != 0;
    const bool control = (s.desktop_keys[VK_CONTROL] & kDown) != 0;
    // Alt with a key (Control not held: Control+Alt is another shift
    // state), the Alt key itself and F10 are system keys.
    const bool sys = !control && (alt || generic == VK_MENU || generic == VK_F10);
    message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    bits = 1u | (static_cast<uint32_t>(where.scan) << 16) | (where.extended ? 1u << 24 : 0u) |
           (alt ? 1u << 29 : 0u);
    if (!down)
      bits |= 3u << 30;  // it was down, and is going up
    else if (was_down)
      bits |= 1u << 30;  // an automatic repeat
  }
  const HWND hwnd = w->self;
  const LPARAM lparam = static_cast<LPARAM>(static_cast<LONG>(bits));
  const DWORD time = e.time ? e.time : clock::ticks();
  if (!post(hwnd, message, static_cast<WPARAM>(generic), lparam, Origin::key, time)) return;
  if (down && e.text_known) {
    MSG m{hwnd, message, static_cast<WPARAM>(generic), lparam, time, {0, 0}};
    int character = -1;
    if (e.text[0]) {
      size_t i = 0;
      const size_t n = std::strlen(e.text);
      const uint32_t cp = code_page::next_utf8(e.text, n, &i);
      // One character only: a key whose text is longer has no single one.
      if (i == n && cp != 0xFFFD) character = static_cast<int>(cp);
    }
    remember_key_text(m, character);
  }
}

void desktop_character(Window* w, const char* utf8) {
  const size_t n = std::strlen(utf8);
  for (size_t i = 0; i < n;) {
    const uint32_t cp = code_page::next_utf8(utf8, n, &i);
    if (cp == 0xFFFD) continue;
    if (w->unicode) {
      wchar_t units[2];
      const int count = code_page::utf16_units(cp, units);
      for (int u = 0; u < count; ++u)
        post(w->self, WM_CHAR, static_cast<WPARAM>(units[u]), 1, Origin::key);
    } else if (int c = code_page::to_ansi(cp); c > 0) {
      post(w->self, WM_CHAR, static_cast<WPARAM>(c), 1, Origin::key);
    }
  }
}

BYTE thread_key_state(int vk) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.thread_keys[vk & 0xFF];
}

BYTE desktop_key_state(int vk) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.desktop_keys[vk & 0xFF];
}

void thread_key_states(BYTE out[256]) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::memcpy(out, s.thread_keys, 256);
}

bool take_pressed_since(int vk) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  bool was = s.pressed_since[vk & 0xFF];
  s.pressed_since[vk & 0xFF] = false;
  return was;
}

// The retrieved message's key goes down or up in the thread's key state,
// as Windows keeps one per thread; its toggle (Caps Lock's, Num Lock's)
// flips on a press that is not a repeat.
void note_retrieved_key(const MSG& m) {
  State& s = state();
  const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  const bool up = m.message == WM_KEYUP || m.message == WM_SYSKEYUP;
  if (down || up) {
    const bool repeat = (static_cast<uint32_t>(m.lParam) & (1u << 30)) != 0;
    std::lock_guard<std::mutex> lock(s.mutex);
    press(s.thread_keys, specific_vk(m.wParam, m.lParam), down, down && !repeat);
    return;
  }
  int vk = 0;
  bool pressed = false;
  switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressed = true;
      [[fallthrough]];
    case WM_LBUTTONUP:
      vk = VK_LBUTTON;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      pressed = true;
      [[fallthrough]];
    case WM_RBUTTONUP:
      vk = VK_RBUTTON;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      pressed = true;
      [[fallthrough]];
    case WM_MBUTTONUP:
      vk = VK_MBUTTON;
      break;
    default:
      return;
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  press(s.thread_keys, vk, pressed, pressed && !(s.thread_keys[vk] & kDown));
}

// ---- The mouse --------------------------------------------------------------

void desktop_mouse(Window* w, const display::InputEvent& e) {
  using T = display::InputEvent::Type;
  State& s = state();
  const DWORD time = e.time ? e.time : clock::ticks();
  HWND target;
  UINT message = 0;
  WPARAM wparam;
  LPARAM lparam;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const POINT screen{w->client_area.left + e.x, w->client_area.top + e.y};
    s.cursor = screen;
    const int button_vk = buttons_vk(e.button);
    const bool down = e.type == T::button_down;
    if ((down || e.type == T::button_up) && button_vk) {
      const bool fresh = down && !(s.desktop_keys[button_vk] & kDown);
      press(s.desktop_keys, button_vk, down, fresh);
      if (down) s.pressed_since[button_vk] = true;
    }
    target = live_capture(s);
    if (!target) {
      // Uncaptured, the mouse belongs to whatever lies under it: outside
      // the client area, not this window's.
      const RECT& c = w->client_area;
      if (e.type != T::wheel &&
          (screen.x < c.left || screen.x >= c.right || screen.y < c.top || screen.y >= c.bottom))
        return;
      target = w->self;
    }
    Window* t = get_window(target);
    if (!t) return;
    wparam = mouse_keys(s.desktop_keys);
    lparam = point_lparam(screen.x - t->client_area.left, screen.y - t->client_area.top);
    static const UINT kDownMessages[] = {0, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static const UINT kUpMessages[] = {0, WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    switch (e.type) {
      case T::mouse_move:
        message = WM_MOUSEMOVE;
        break;
      case T::button_down: {
        message = kDownMessages[e.button];
        if (!message) return;
        // The second press of a button, in the same window, soon enough
        // and near enough, is a double click for a class that asks for it.
        const DWORD now = time;
        const Click& last = s.last_click;
        const bool twice = last.valid && last.hwnd == target && last.button == message &&
                           now - last.time <= kDoubleClickMs &&
                           std::abs(screen.x - last.at.x) <= kDoubleClickBox / 2 &&
                           std::abs(screen.y - last.at.y) <= kDoubleClickBox / 2;
        const bool wants = t->window_class && (t->window_class->record.style & CS_DBLCLKS);
        if (twice && wants) {
          message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
          s.last_click.valid = false;  // a third press starts again
        } else {
          s.last_click = Click{target, message, now, screen, true};
        }
        break;
      }
      case T::button_up:
        message = kUpMessages[e.button];
        if (!message) return;
        break;
      case T::wheel:
        message = WM_MOUSEWHEEL;
        wparam |= static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(e.wheel))) << 16;
        lparam = point_lparam(screen.x, screen.y);
        break;
      default:
        return;
    }
  }
  if (message == WM_MOUSEMOVE)
    post_mouse_move(target, wparam, lparam, time);
  else
    post(target, message, wparam, lparam, Origin::mouse, time);
}

void mouse_message_retrieved(const MSG& m) {
  if (m.message == WM_MOUSEWHEEL) return;
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (live_capture(s)) return;  // a captured mouse asks no window for its cursor
  }
  Window* w = get_window(m.hwnd);
  if (!w) return;
  LRESULT hit = send(w, WM_NCHITTEST, 0, point_lparam(m.pt.x, m.pt.y));
  if (w->dead) return;
  send(w, WM_SETCURSOR, wparam_of_handle(m.hwnd),
       static_cast<LPARAM>(MAKELONG(static_cast<WORD>(hit), static_cast<WORD>(m.message))));
}

POINT cursor_position() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.cursor;
}

HWND capture_window() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return live_capture(s);
}

HWND set_capture(Window* w) {
  State& s = state();
  HWND previous;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    previous = live_capture(s);
    s.capture = w->self;
  }
  display::capture_mouse(w->shown);
  if (previous && previous != w->self)
    if (Window* p = get_window(previous)) send(p, WM_CAPTURECHANGED, 0, lparam_of_handle(w->self));
  return previous;
}

bool release_capture() {
  State& s = state();
  HWND previous;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    previous = live_capture(s);
    s.capture = nullptr;
  }
  if (!previous) return true;
  display::capture_mouse(nullptr);
  if (Window* p = get_window(previous)) send(p, WM_CAPTURECHANGED, 0, 0);
  return true;
}

// ---- Cursors ----------------------------------------------------------------

bool is_cursor(HCURSOR cursor) {
  const auto v = reinterpret_cast<uintptr_t>(cursor);
  if ((v & ~static_cast<uintptr_t>(0xFFFF)) != kCursorTag) return false;
  const uintptr_t id = v & 0xFFFF;
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) ||
         (id >= 32648 && id <= 32651);
}

HCURSOR set_cursor(HCURSOR cursor) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  HCURSOR previous = s.cursor_handle;
  if (previous == cursor) return previous;
  s.cursor_handle = cursor;
  show_shape(s);
  return previous;
}

HCURSOR current_cursor() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.cursor_handle;
}

int show_cursor(bool show) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const int before = s.show_count;
  s.show_count += show ? 1 : -1;
  if ((before < 0) != (s.show_count < 0)) show_shape(s);
  return s.show_count;
}

// ---- Threads ----------------------------------------------------------------

DWORD current_thread_id() {
  return static_cast<DWORD>(syscall(SYS_gettid));
}

void note_queue_thread() {
  thread_local bool noted = false;
  if (noted) return;
  noted = true;
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.queue_threads.push_back(current_thread_id());
}

bool has_queue(DWORD thread_id) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return std::find(s.queue_threads.begin(), s.queue_threads.end(), thread_id) !=
         s.queue_threads.end();
}

// ---- The caret --------------------------------------------------------------

void create_caret(Window* w, int width, int height, bool grey) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (Caret* old = live_caret(s)) erase_caret(*old);
  s.caret = Caret{};
  s.caret.owner = w->self;
  // A zero width or height is the system's window border: one pixel.
  s.caret.width = width > 0 ? width : 1;
  s.caret.height = height > 0 ? height : 1;
  s.caret.grey = grey;
}

bool destroy_caret() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  if (!c) return false;
  erase_caret(*c);
  s.caret = Caret{};
  return true;
}

HWND caret_owner() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  return c ? c->owner : nullptr;
}

bool show_caret(Window* w) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  if (!c || (w && c->owner != w->self)) return false;
  if (c->hidden > 0 && --c->hidden == 0) restart_caret(s, *c);
  return true;
}

bool hide_caret(Window* w) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  if (!c || (w && c->owner != w->self)) return false;
  ++c->hidden;
  erase_caret(*c);
  return true;
}

bool set_caret_pos(int x, int y) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  if (!c) return false;
  if (c->pos.x == x && c->pos.y == y) return true;
  erase_caret(*c);
  c->pos = POINT{x, y};
  restart_caret(s, *c);
  return true;
}

bool caret_pos(POINT* out) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  *out = c ? c->pos : s.caret.pos;
  return true;
}

UINT caret_blink_time() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.blink_ms;
}

void set_caret_blink_time(UINT ms) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.blink_ms = ms;
  if (Caret* c = live_caret(s)) c->next_blink = clock::now_ms() + ms;
}

void caret_tick() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  if (!c || c->hidden > 0 || s.blink_ms == 0 || s.blink_ms == kNoBlink) return;
  const int64_t now = clock::now_ms();
  if (now < c->next_blink) return;
  flip_caret(*c);
  c->next_blink = now + s.blink_ms;
}

int time_to_caret_blink() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  if (!c || c->hidden > 0 || s.blink_ms == 0 || s.blink_ms == kNoBlink) return -1;
  return static_cast<int>(std::max<int64_t>(0, c->next_blink - clock::now_ms()));
}

void hide_caret_for_paint(Window* w) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  if (!c || c->owner != w->self || c->paint_hidden) return;
  c->paint_hidden = true;
  ++c->hidden;
  erase_caret(*c);
}

void show_caret_after_paint(Window* w) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Caret* c = live_caret(s);
  if (!c || c->owner != w->self || !c->paint_hidden) return;
  c->paint_hidden = false;
  if (c->hidden > 0 && --c->hidden == 0) restart_caret(s, *c);
}

}  // namespace zorvic::user
