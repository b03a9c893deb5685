// Entry points of the window services for messages: retrieving, translating,
// dispatching, sending and posting them in both forms, the quit message,
// timers and the time of the last message retrieved.  A character message
// waits in the queue in the form of its window; the A and W forms convert
// it to the caller's form as they retrieve it, and back as they dispatch it.
#include <thread>

#include "core/last_error.h"
#include "core/relay.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

namespace {

// GetMessageA's and PeekMessageA's window filter: null (any), the
// thread-messages-only value, or a live window (else the error is set).
bool valid_filter(HWND hwnd) {
  return !hwnd || hwnd == user::thread_messages_only() || user::checked_window(hwnd);
}

// A retrieved character message, from its window's form to the caller's.
void in_form(MSG* m, user::Form form) {
  if (!user::is_character_message(m->message) || !m->hwnd) return;
  if (user::Window* w = user::get_window(m->hwnd))
    m->wParam = user::character_in(m->wParam, user::form_of(w), form);
}

BOOL get_message(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max, user::Form form) {
  if (!message) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!valid_filter(hwnd)) return -1;
  BOOL got = user::get_message(message, hwnd, filter_min, filter_max);
  in_form(message, form);
  return got;
}

BOOL peek_message(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove,
                  user::Form form) {
  if (!message) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!valid_filter(hwnd)) return FALSE;
  if (!user::peek_message(message, hwnd, filter_min, filter_max, remove)) return FALSE;
  in_form(message, form);
  return TRUE;
}

LRESULT dispatch_message(const MSG* message, user::Form form) {
  if (!message) return 0;
  if (user::is_character_message(message->message) || message->message == WM_SETTEXT ||
      message->message == WM_GETTEXT) {
    user::Window* w = message->hwnd ? user::get_window(message->hwnd) : nullptr;
    if (w && user::form_of(w) != form) {
      user::Busy busy;
      return user::send_from(w, form, message->message, message->wParam, message->lParam,
                             message->hwnd);
    }
  }
  return user::dispatch(*message);
}

LRESULT send_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, user::Form form) {
  user::Window* w = user::checked_window(hwnd);
  if (!w) return 0;
  return user::send_from(w, form, message, wparam, lparam, hwnd);
}

// A null window posts a thread message.
BOOL post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, user::Form form) {
  user::Window* w = hwnd ? user::checked_window(hwnd) : nullptr;
  if (hwnd && !w) return FALSE;
  if (w && user::is_character_message(message))
    wparam = user::character_in(wparam, form, user::form_of(w));
  if (!user::post(hwnd, message, wparam, lparam, user::Origin::program)) {
    set_last_error(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI GetMessageA(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max) {
  return relay::entry(
      "GetMessageA",
      [&] {
        return relay::Retrieved{
            get_message(message, hwnd, filter_min, filter_max, user::Form::ansi)};
      },
      relay::Out<MSG>{message}, hwnd, filter_min, filter_max);
}

BOOL WINAPI GetMessageW(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max) {
  return relay::entry(
      "GetMessageW",
      [&] {
        return relay::Retrieved{
            get_message(message, hwnd, filter_min, filter_max, user::Form::wide)};
      },
      relay::Out<MSG>{message}, hwnd, filter_min, filter_max);
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  return relay::entry(
      "PeekMessageA",
      [&] { return peek_message(message, hwnd, filter_min, filter_max, remove, user::Form::ansi); },
      relay::Out<MSG>{message}, hwnd, filter_min, filter_max, relay::Hex{remove});
}

BOOL WINAPI PeekMessageW(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  return relay::entry(
      "PeekMessageW",
      [&] { return peek_message(message, hwnd, filter_min, filter_max, remove, user::Form::wide); },
      relay::Out<MSG>{message}, hwnd, filter_min, filter_max, relay::Hex{remove});
}

BOOL WINAPI TranslateMessage(const MSG* message) {
  return relay::entry(
      "TranslateMessage",
      [&]() -> BOOL { return message && user::translate(*message) ? TRUE : FALSE; }, message);
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
  return relay::entry(
      "DispatchMessageA", [&] { return dispatch_message(message, user::Form::ansi); }, message);
}

LRESULT WINAPI DispatchMessageW(const MSG* message) {
  return relay::entry(
      "DispatchMessageW", [&] { return dispatch_message(message, user::Form::wide); }, message);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "SendMessageA", [&] { return send_message(hwnd, message, wparam, lparam, user::Form::ansi); },
      hwnd, relay::Params{message, wparam, lparam});
}

LRESULT WINAPI SendMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "SendMessageW", [&] { return send_message(hwnd, message, wparam, lparam, user::Form::wide); },
      hwnd, relay::Params{message, wparam, lparam});
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "PostMessageA", [&] { return post_message(hwnd, message, wparam, lparam, user::Form::ansi); },
      hwnd, relay::Params{message, wparam, lparam});
}

BOOL WINAPI PostMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "PostMessageW", [&] { return post_message(hwnd, message, wparam, lparam, user::Form::wide); },
      hwnd, relay::Params{message, wparam, lparam});
}

void WINAPI PostQuitMessage(int exit_code) {
  relay::entry(
      "PostQuitMessage", [&] { user::post_quit(exit_code); }, exit_code);
}

// A null window makes a thread timer, whose identifier the platform picks.
// The timer calls report a handle that names no window as an invalid
// handle (ERROR_INVALID_HANDLE), not as an invalid window handle.  A new
// timer past the process's limit is refused as Win32 refuses a window
// manager object past its quota (ERROR_NO_MORE_USER_HANDLES).
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback) {
  constexpr DWORD kErrorNoMoreUserHandles = 1158;
  return relay::entry(
      "SetTimer",
      [&]() -> UINT_PTR {
        if (hwnd && !user::get_window(hwnd)) {
          set_last_error(ERROR_INVALID_HANDLE);
          return 0;
        }
        UINT_PTR made = user::set_timer(hwnd, id, elapse, callback);
        if (!made) set_last_error(kErrorNoMoreUserHandles);
        return made;
      },
      hwnd, id, elapse, callback);
}

// An identifier with no timer of that window (or thread) behind it is an
// invalid parameter.
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  return relay::entry(
      "KillTimer",
      [&]() -> BOOL {
        if (hwnd && !user::get_window(hwnd)) {
          set_last_error(ERROR_INVALID_HANDLE);
          return FALSE;
        }
        if (!user::kill_timer(hwnd, id)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        return TRUE;
      },
      hwnd, id);
}

LONG WINAPI GetMessageTime(void) {
  return relay::entry("GetMessageTime", [] { return user::message_time(); });
}

}  // extern "C"
