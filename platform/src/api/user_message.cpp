// Entry points of the window services for messages: retrieving, translating,
// dispatching, sending and posting them, the quit message, timers and the
// time of the last message retrieved.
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

}  // namespace

extern "C" {

BOOL WINAPI GetMessageA(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max) {
  return relay::entry(
      "GetMessageA",
      [&]() -> relay::Retrieved {
        if (!message) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return {-1};
        }
        if (!valid_filter(hwnd)) return {-1};
        return {user::get_message(message, hwnd, filter_min, filter_max)};
      },
      relay::Out<MSG>{message}, hwnd, filter_min, filter_max);
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  return relay::entry(
      "PeekMessageA",
      [&]() -> BOOL {
        if (!message) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        if (!valid_filter(hwnd)) return FALSE;
        return user::peek_message(message, hwnd, filter_min, filter_max, remove) ? TRUE : FALSE;
      },
      relay::Out<MSG>{message}, hwnd, filter_min, filter_max, relay::Hex{remove});
}

BOOL WINAPI TranslateMessage(const MSG* message) {
  return relay::entry(
      "TranslateMessage",
      [&]() -> BOOL { return message && user::translate(*message) ? TRUE : FALSE; }, message);
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
  return relay::entry(
      "DispatchMessageA", [&]() -> LRESULT { return message ? user::dispatch(*message) : 0; },
      message);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "SendMessageA",
      [&]() -> LRESULT {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return 0;
        // A window of another thread takes the message on its own thread.
        if (w->owner != std::this_thread::get_id())
          return user::send_from_other_thread(w, message, wparam, lparam);
        return user::deliver(w, message, wparam, lparam);
      },
      hwnd, relay::Params{message, wparam, lparam});
}

// A null window posts a thread message.
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "PostMessageA",
      [&]() -> BOOL {
        if (hwnd && !user::checked_window(hwnd)) return FALSE;
        if (!user::post(hwnd, message, wparam, lparam, user::Origin::program)) {
          set_last_error(ERROR_NOT_ENOUGH_QUOTA);
          return FALSE;
        }
        return TRUE;
      },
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
