// Entry points of the window services for windows: creation, showing,
// updating, destruction, the window's rectangles and default message
// handling.
#include <cstdint>

#include "core/last_error.h"
#include "core/relay.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

namespace {

// GetClientRect and GetWindowRect: one rectangle of a live window.
BOOL copy_window_rect(HWND hwnd, LPRECT rect, RECT (*pick)(const user::Window&)) {
  user::Window* w = user::checked_window(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = pick(*w);
  return TRUE;
}

}  // namespace

extern "C" {

HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  return relay::entry(
      "CreateWindowExA",
      [&]() -> HWND {
        user::WindowClass* c = user::find_class(class_name);
        if (!c) {
          set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
          return nullptr;
        }
        // A parent or owner must be a live window.
        if (parent && !user::checked_window(parent)) return nullptr;
        // CREATESTRUCTA's fields in their (Win32) order, as WM_CREATE carries them.
        return user::create_window(
            *c, CREATESTRUCTA{param, instance, menu, parent, height, width, y, x,
                              static_cast<LONG>(style), window_name, class_name, ex_style});
      },
      relay::Hex{ex_style}, class_name, window_name, relay::Hex{style}, x, y, width, height, parent,
      menu, instance, relay::Data{param});
}

BOOL WINAPI ShowWindow(HWND hwnd, int command) {
  return relay::entry(
      "ShowWindow",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        return w && user::show_window(w, command) ? TRUE : FALSE;
      },
      hwnd, command);
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
  return relay::entry(
      "UpdateWindow",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return FALSE;
        user::update_window(w);
        return TRUE;
      },
      hwnd);
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  return relay::entry(
      "DestroyWindow",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return FALSE;
        if (!user::destroy_window(w)) {  // its destruction is under way
          set_last_error(ERROR_INVALID_WINDOW_HANDLE);
          return FALSE;
        }
        return TRUE;
      },
      hwnd);
}

// A handle that names no window sets ERROR_INVALID_WINDOW_HANDLE; null
// sets nothing.
BOOL WINAPI IsWindow(HWND hwnd) {
  return relay::entry(
      "IsWindow", [&]() -> BOOL { return hwnd && user::checked_window(hwnd) ? TRUE : FALSE; },
      hwnd);
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  return relay::entry(
      "GetClientRect",
      [&] {
        return copy_window_rect(hwnd, rect, [](const user::Window& w) {
          return RECT{0, 0, w.client.width, w.client.height};
        });
      },
      hwnd, relay::Out<RECT>{rect});
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  return relay::entry(
      "GetWindowRect",
      [&] { return copy_window_rect(hwnd, rect, [](const user::Window& w) { return w.frame; }); },
      hwnd, relay::Out<RECT>{rect});
}

// A handle that names no window gets 0, with ERROR_INVALID_WINDOW_HANDLE
// (null with no error set).
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "DefWindowProcA",
      [&]() -> LRESULT {
        user::Window* w = hwnd ? user::checked_window(hwnd) : nullptr;
        return w ? user::default_proc(w, message, wparam, lparam) : 0;
      },
      hwnd, relay::Params{message, wparam, lparam});
}

}  // extern "C"
