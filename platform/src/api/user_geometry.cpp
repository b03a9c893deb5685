// Entry points of window placement: moving and sizing windows, their state,
// the focus and the active window, the frame sizes a style gives, the
// system metrics of that frame and of the screen, and conversions between
// client and screen coordinates.
#include "core/last_error.h"
#include "core/relay.h"
#include "core/screen.h"
#include "display/display.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

namespace {

// IsWindowVisible, IsZoomed, IsIconic: one flag of a live window.
BOOL window_flag(HWND hwnd, bool user::Window::*flag) {
  user::Window* w = user::checked_window(hwnd);
  return w && w->*flag ? TRUE : FALSE;
}

// ClientToScreen and ScreenToClient: the point moved by the client area's
// origin, one way or the other.
BOOL convert_point(HWND hwnd, LPPOINT point, int sign) {
  user::Window* w = user::checked_window(hwnd);
  if (!w) return FALSE;
  if (!point) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  point->x += sign * w->client_area.left;
  point->y += sign * w->client_area.top;
  return TRUE;
}

// The screen's size; the display starts, as it would to place a window.
ScreenSize screen() {
  display::start();
  return screen_size();
}

// The metrics of the platform's frame and of the screen it runs on, the
// classic values of Win32 for the rest.  An index that names no metric
// gives 0.
int metric(int index) {
  constexpr int kCaptionButton = user::kCaption - 1;  // SM_CXSIZE: the caption less its line
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXFULLSCREEN:
      return screen().width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return screen().height;
    case SM_CYFULLSCREEN:  // a maximised window's client height
      return screen().height - user::kCaption;
    case SM_CXMAXIMIZED:
      return screen().width + 2 * user::kSizingFrame;
    case SM_CYMAXIMIZED:
      return screen().height + 2 * user::kSizingFrame;
    case SM_CXMAXTRACK:
      return user::default_max_track().x;
    case SM_CYMAXTRACK:
      return user::default_max_track().y;
    case SM_CXMINTRACK:
    case SM_CXMIN:
      return user::kMinTrackWidth;
    case SM_CYMINTRACK:
    case SM_CYMIN:
      return user::kMinTrackHeight;
    case SM_CYCAPTION:
    case SM_CYMENU:
    case SM_CYMENUSIZE:
      return user::kCaption;
    case SM_CYSMCAPTION:
      return user::kSmallCaption;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
      return kCaptionButton;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
      return user::kSmallCaption - 1;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return user::kSizingFrame;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return user::kDialogFrame;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
      return user::kThinBorder;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return user::kClientEdge;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXVSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 17;
    case SM_CXMINIMIZED:
    case SM_CXMINSPACING:
      return 160;
    case SM_CYMINIMIZED:
    case SM_CYMINSPACING:
      return 24;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 11;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
      return 1;
    default:  // the virtual screen's origin, padded borders, flags not set...
      return 0;
  }
}

}  // namespace

extern "C" {

// Moving with bRepaint FALSE leaves the frame and the uncovered area
// unpainted (SWP_NOREDRAW); the window keeps its place in the z-order and
// its activation.
BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return relay::entry(
      "MoveWindow",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        UINT flags = user::kSwpNoZOrder | user::kSwpNoActivate | (repaint ? 0 : user::kSwpNoRedraw);
        return w && user::set_window_pos(w, nullptr, x, y, width, height, flags) ? TRUE : FALSE;
      },
      hwnd, x, y, width, height, repaint);
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  return relay::entry(
      "SetWindowPos",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        return w && user::set_window_pos(w, after, x, y, cx, cy, flags) ? TRUE : FALSE;
      },
      hwnd, relay::InsertAfter{after}, x, y, cx, cy, relay::Hex{flags});
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
  return relay::entry(
      "IsWindowVisible", [&] { return window_flag(hwnd, &user::Window::visible); }, hwnd);
}

BOOL WINAPI IsZoomed(HWND hwnd) {
  return relay::entry(
      "IsZoomed", [&] { return window_flag(hwnd, &user::Window::maximized); }, hwnd);
}

BOOL WINAPI IsIconic(HWND hwnd) {
  return relay::entry(
      "IsIconic", [&] { return window_flag(hwnd, &user::Window::minimized); }, hwnd);
}

// The window rectangle for a client rectangle: the frame of the style as
// given (WS_OVERLAPPED alone has no caption here, though windows made with
// it get one), and a one-line menu bar when asked.
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  return relay::entry(
      "AdjustWindowRectEx",
      [&]() -> BOOL {
        if (!rect) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        user::Insets in = user::frame_insets(style, ex_style);
        rect->left -= in.left;
        rect->top -= in.top + (menu ? user::kCaption : 0);
        rect->right += in.right;
        rect->bottom += in.bottom;
        return TRUE;
      },
      relay::Out<RECT>{rect}, relay::Hex{style}, menu, relay::Hex{ex_style});
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return relay::entry(
      "AdjustWindowRect",
      [&]() -> BOOL {
        if (!rect) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        user::Insets in = user::frame_insets(style, 0);
        rect->left -= in.left;
        rect->top -= in.top + (menu ? user::kCaption : 0);
        rect->right += in.right;
        rect->bottom += in.bottom;
        return TRUE;
      },
      relay::Out<RECT>{rect}, relay::Hex{style}, menu);
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
  return relay::entry(
      "ClientToScreen", [&] { return convert_point(hwnd, point, 1); }, hwnd,
      relay::Out<POINT>{point});
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
  return relay::entry(
      "ScreenToClient", [&] { return convert_point(hwnd, point, -1); }, hwnd,
      relay::Out<POINT>{point});
}

// The program's active window is the desktop's foreground window: its
// windows are the only ones the platform knows.
HWND WINAPI GetForegroundWindow(void) {
  return relay::entry("GetForegroundWindow", [] { return user::active_window(); });
}

HWND WINAPI GetActiveWindow(void) {
  return relay::entry("GetActiveWindow", [] { return user::active_window(); });
}

// Null takes the focus from every window.  A window that is not active is
// activated first.
HWND WINAPI SetFocus(HWND hwnd) {
  return relay::entry(
      "SetFocus",
      [&]() -> HWND {
        user::Window* w = nullptr;
        if (hwnd && !(w = user::checked_window(hwnd))) return nullptr;
        return user::set_focus(w);
      },
      hwnd);
}

HWND WINAPI GetFocus(void) {
  return relay::entry("GetFocus", [] { return user::focus_window(); });
}

int WINAPI GetSystemMetrics(int index) {
  return relay::entry(
      "GetSystemMetrics", [&] { return metric(index); }, index);
}

}  // extern "C"
