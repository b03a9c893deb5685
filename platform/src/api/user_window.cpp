// Entry points of the window services for classes and windows: registration,
// the standard cursors, creation, showing, updating, destruction, the
// window's rectangles and default message handling.
#include <cstdint>

#include "core/last_error.h"
#include "core/relay.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

namespace {

constexpr DWORD kErrorResourceNameNotFound = 1813;

bool is_text(LPCSTR name) {
  return name && reinterpret_cast<uintptr_t>(name) >= 0x10000;
}

// The standard cursors' identifiers (IDC_ARROW .. IDC_UPARROW, IDC_SIZE ..
// IDC_SIZEALL, IDC_NO .. IDC_HELP); any other number names no cursor.
bool is_standard_cursor(uintptr_t id) {
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) ||
         (id >= 32648 && id <= 32651);
}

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

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  return relay::entry(
      "RegisterClassA",
      [&]() -> ATOM {
        if (!wc || !wc->lpfnWndProc || !is_text(wc->lpszClassName) || !*wc->lpszClassName) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        if (user::find_class(wc->lpszClassName)) {
          set_last_error(ERROR_CLASS_ALREADY_EXISTS);
          return 0;
        }
        return user::add_class(*wc);
      },
      wc);
}

BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE instance) {
  return relay::entry(
      "UnregisterClassA",
      [&]() -> BOOL {
        user::WindowClass* c = user::find_class(class_name);
        if (!c) {
          set_last_error(ERROR_CLASS_DOES_NOT_EXIST);
          return FALSE;
        }
        if (c->windows > 0) {
          set_last_error(ERROR_CLASS_HAS_WINDOWS);
          return FALSE;
        }
        user::remove_class(c);
        return TRUE;
      },
      class_name, instance);
}

// Cursors are never drawn: a standard cursor is an opaque constant (kind
// bits zero, so the handle table never takes it for one of its objects).
// The program has no cursor resources of its own, so only the standard
// identifiers are found.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursor_name) {
  return relay::entry(
      "LoadCursorA",
      [&]() -> HCURSOR {
        auto id = reinterpret_cast<uintptr_t>(cursor_name);
        if (instance || !is_standard_cursor(id)) {
          set_last_error(kErrorResourceNameNotFound);
          return nullptr;
        }
        return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x0F000000u | id));
      },
      instance, cursor_name);
}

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
