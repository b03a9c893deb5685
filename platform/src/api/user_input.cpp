// Entry points of the window services for input: the key state, the mouse
// (its position, capture, the double-click time), the standard cursors,
// the caret, and thread messages.
#include <cstdint>
#include <thread>

#include "core/last_error.h"
#include "core/relay.h"
#include "display/display.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

namespace {

constexpr DWORD kErrorInvalidThreadId = 1444;
constexpr DWORD kErrorAccessDenied = 5;

// The standard cursors' identifiers (IDC_ARROW .. IDC_UPARROW, IDC_SIZE ..
// IDC_SIZEALL, IDC_NO .. IDC_HELP); any other number names no cursor.
bool is_standard_cursor(uintptr_t id) {
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) ||
         (id >= 32648 && id <= 32651);
}

// LoadCursorA's and LoadCursorW's work.  Cursors are opaque constants (kind
// bits zero, so the handle table never takes one for its objects), which
// SetCursor shows as the desktop's matching pointer.  The program has no
// cursor resources of its own, so only the standard identifiers are found.
HCURSOR load_cursor(HINSTANCE instance, const void* name) {
  auto id = reinterpret_cast<uintptr_t>(name);
  if (instance || !is_standard_cursor(id)) {
    set_last_error(ERROR_RESOURCE_TYPE_NOT_FOUND);  // no cursor resources at all
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x0F000000u | id));
}

// The desktop's input up to now, for the questions about its state: only
// on the thread that takes the messages, which alone turns it into them.
void catch_up_with_desktop() {
  if (!user::has_queue(user::current_thread_id())) return;
  display::pump_now();
  user::take_desktop_input();
}

// GetKeyState's form of a key state: negative while down, bit 0 toggled.
SHORT key_state_value(BYTE state) {
  return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

// A caret's window: a live window of this thread (ERROR_ACCESS_DENIED for
// another thread's).
user::Window* caret_window(HWND hwnd) {
  user::Window* w = user::checked_window(hwnd);
  if (w && w->owner != std::this_thread::get_id()) {
    set_last_error(kErrorAccessDenied);
    return nullptr;
  }
  return w;
}

BOOL post_thread_message(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!user::has_queue(thread_id)) {
    set_last_error(kErrorInvalidThreadId);
    return FALSE;
  }
  if (!user::post(nullptr, message, wparam, lparam, user::Origin::program)) {
    set_last_error(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

extern "C" {

// ---- The key state --------------------------------------------------------------

SHORT WINAPI GetKeyState(int virtual_key) {
  return relay::entry(
      "GetKeyState", [&] { return key_state_value(user::thread_key_state(virtual_key)); },
      virtual_key);
}

// Bit 15: down now; bit 0: pressed since the last call.
SHORT WINAPI GetAsyncKeyState(int virtual_key) {
  return relay::entry(
      "GetAsyncKeyState",
      [&]() -> SHORT {
        if (virtual_key < 0 || virtual_key > 0xFF) return 0;
        catch_up_with_desktop();
        const bool down = (user::desktop_key_state(virtual_key) & 0x80) != 0;
        const bool pressed = user::take_pressed_since(virtual_key);
        return static_cast<SHORT>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
      },
      virtual_key);
}

BOOL WINAPI GetKeyboardState(PBYTE state) {
  return relay::entry(
      "GetKeyboardState",
      [&]() -> BOOL {
        if (!state) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        user::thread_key_states(state);
        return TRUE;
      },
      relay::Data{state});
}

// ---- The mouse ------------------------------------------------------------------

BOOL WINAPI GetCursorPos(LPPOINT point) {
  return relay::entry(
      "GetCursorPos",
      [&]() -> BOOL {
        if (!point) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        catch_up_with_desktop();
        *point = user::cursor_position();
        return TRUE;
      },
      relay::Out<POINT>{point});
}

// The window that had the capture, or null.
HWND WINAPI SetCapture(HWND hwnd) {
  return relay::entry(
      "SetCapture",
      [&]() -> HWND {
        user::Window* w = user::checked_window(hwnd);
        return w ? user::set_capture(w) : nullptr;
      },
      hwnd);
}

BOOL WINAPI ReleaseCapture(void) {
  return relay::entry("ReleaseCapture",
                      []() -> BOOL { return user::release_capture() ? TRUE : FALSE; });
}

HWND WINAPI GetCapture(void) {
  return relay::entry("GetCapture", [] { return user::capture_window(); });
}

UINT WINAPI GetDoubleClickTime(void) {
  return relay::entry("GetDoubleClickTime", [] { return user::kDoubleClickMs; });
}

// ---- Cursors ---------------------------------------------------------------------

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursor_name) {
  return relay::entry(
      "LoadCursorA", [&] { return load_cursor(instance, cursor_name); }, instance, cursor_name);
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR cursor_name) {
  return relay::entry(
      "LoadCursorW", [&] { return load_cursor(instance, cursor_name); }, instance, cursor_name);
}

// The previous cursor; null hides the pointer over the program's windows.
HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  return relay::entry(
      "SetCursor",
      [&]() -> HCURSOR {
        if (cursor && !user::is_cursor(cursor)) {
          set_last_error(ERROR_INVALID_CURSOR_HANDLE);
          return nullptr;
        }
        return user::set_cursor(cursor);
      },
      cursor);
}

HCURSOR WINAPI GetCursor(void) {
  return relay::entry("GetCursor", [] { return user::current_cursor(); });
}

// The new display count: the pointer shows while it is 0 or more.
int WINAPI ShowCursor(BOOL show) {
  return relay::entry(
      "ShowCursor", [&] { return user::show_cursor(show != FALSE); }, show);
}

// ---- The caret --------------------------------------------------------------------

// A null bitmap makes a solid caret, (HBITMAP)1 a grey one; a width or
// height of 0 is the system's border width.  The caret starts hidden.
BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  return relay::entry(
      "CreateCaret",
      [&]() -> BOOL {
        user::Window* w = caret_window(hwnd);
        if (!w) return FALSE;
        user::create_caret(w, width, height, reinterpret_cast<uintptr_t>(bitmap) == 1);
        return TRUE;
      },
      hwnd, bitmap, width, height);
}

// With no caret there is nothing to do, and that succeeds.
BOOL WINAPI DestroyCaret(void) {
  return relay::entry("DestroyCaret", []() -> BOOL {
    user::destroy_caret();
    return TRUE;
  });
}

// Showing and hiding nest; a null window means the caret's own, another
// window than the caret's fails.
BOOL WINAPI ShowCaret(HWND hwnd) {
  return relay::entry(
      "ShowCaret",
      [&]() -> BOOL {
        user::Window* w = nullptr;
        if (hwnd && !(w = caret_window(hwnd))) return FALSE;
        return user::show_caret(w) ? TRUE : FALSE;
      },
      hwnd);
}

BOOL WINAPI HideCaret(HWND hwnd) {
  return relay::entry(
      "HideCaret",
      [&]() -> BOOL {
        user::Window* w = nullptr;
        if (hwnd && !(w = caret_window(hwnd))) return FALSE;
        return user::hide_caret(w) ? TRUE : FALSE;
      },
      hwnd);
}

BOOL WINAPI SetCaretPos(int x, int y) {
  return relay::entry(
      "SetCaretPos", [&]() -> BOOL { return user::set_caret_pos(x, y) ? TRUE : FALSE; }, x, y);
}

BOOL WINAPI GetCaretPos(LPPOINT point) {
  return relay::entry(
      "GetCaretPos",
      [&]() -> BOOL {
        if (!point) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        return user::caret_pos(point) ? TRUE : FALSE;
      },
      relay::Out<POINT>{point});
}

UINT WINAPI GetCaretBlinkTime(void) {
  return relay::entry("GetCaretBlinkTime", [] { return user::caret_blink_time(); });
}

BOOL WINAPI SetCaretBlinkTime(UINT milliseconds) {
  return relay::entry(
      "SetCaretBlinkTime",
      [&]() -> BOOL {
        user::set_caret_blink_time(milliseconds);
        return TRUE;
      },
      milliseconds);
}

// ---- Thread messages ----------------------------------------------------------------

// The thread must have taken messages (that makes its queue); its thread
// messages arrive with a null window.
BOOL WINAPI PostThreadMessageA(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "PostThreadMessageA", [&] { return post_thread_message(thread_id, message, wparam, lparam); },
      thread_id, relay::Params{message, wparam, lparam});
}

BOOL WINAPI PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "PostThreadMessageW", [&] { return post_thread_message(thread_id, message, wparam, lparam); },
      thread_id, relay::Params{message, wparam, lparam});
}

// True while the thread handles a message another thread sent it.
BOOL WINAPI InSendMessage(void) {
  return relay::entry("InSendMessage",
                      []() -> BOOL { return user::in_send_from_other_thread() ? TRUE : FALSE; });
}

}  // extern "C"
