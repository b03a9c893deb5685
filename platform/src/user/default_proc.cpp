// Default message handling (DefWindowProcA's work).  It acts through the
// window services and the drawing driver directly, never through the entry
// points, so the trace shows only the program's own calls: closing destroys
// the window, erasing fills with the class brush, painting validates.
#include <algorithm>

#include "gdi/driver.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

// The record behind a message's lParam, when it is one the platform itself
// made for the message being handled; a number a program passes is never
// followed.
template <typename T>
T* platform_record(LPARAM lparam) {
  auto* p = reinterpret_cast<T*>(lparam);
  return holds_record(p, sizeof *p) ? p : nullptr;
}

}  // namespace

LRESULT default_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, Form form) {
  Busy busy;
  switch (message) {
    case WM_CLOSE:
      destroy_window(w);
      return 0;
    case WM_ERASEBKGND:
      if (HBRUSH brush = w->window_class ? w->window_class->record.hbrBackground : nullptr) {
        // What is to be painted (the update area), or the whole client
        // area when nothing is.
        HDC hdc = reinterpret_cast<HDC>(static_cast<uintptr_t>(wparam));
        const gdi::Region& update = update_region(w);
        if (!update.empty())
          gdi::fill_region(hdc, update, brush);
        else
          gdi::fill_rect(hdc, RECT{0, 0, w->client.width, w->client.height}, brush);
        return 1;
      }
      return 0;
    case WM_WINDOWPOSCHANGING:
      // A new size is held within the tracking sizes the procedure gives
      // WM_GETMINMAXINFO; a minimised window keeps the size it is given.
      if (WINDOWPOS* pos = platform_record<WINDOWPOS>(lparam)) {
        if (!(pos->flags & kSwpNoSize) && tracks_size(w)) {
          MINMAXINFO mmi = minmax_info(w);
          if (w->dead || (w->style & WS_MINIMIZE)) return 0;
          pos->cx = std::max(std::min(pos->cx, static_cast<int>(mmi.ptMaxTrackSize.x)),
                             static_cast<int>(mmi.ptMinTrackSize.x));
          pos->cy = std::max(std::min(pos->cy, static_cast<int>(mmi.ptMaxTrackSize.y)),
                             static_cast<int>(mmi.ptMinTrackSize.y));
        }
      }
      return 0;
    case WM_WINDOWPOSCHANGED:
      // The move first, then the size, as Win32 sends them, for what the
      // client area did.
      if (WINDOWPOS* pos = platform_record<WINDOWPOS>(lparam)) {
        if (!(pos->flags & kSwpNoClientMove))
          send(w, WM_MOVE, 0,
               MAKELONG(static_cast<WORD>(w->client_area.left),
                        static_cast<WORD>(w->client_area.top)));
        if (!(pos->flags & kSwpNoClientSize) && !w->dead) {
          note_size_sent(w);
          send(w, WM_SIZE, size_kind(w), MAKELONG(w->client.width, w->client.height));
        }
      }
      return 0;
    case WM_NCCALCSIZE:
      // The window rectangle (the first one of NCCALCSIZE_PARAMS when
      // wParam is TRUE) becomes the client rectangle; a minimised window
      // has none.
      if (!wparam) {
        if (RECT* r = platform_record<RECT>(lparam)) *r = client_of(*r, w->style, w->ex_style);
      } else if (auto* calc = platform_record<NCCALCSIZE_PARAMS>(lparam)) {
        RECT& r = calc->rgrc[0];
        r = w->style & WS_MINIMIZE ? RECT{r.left, r.top, r.left, r.top}
                                   : client_of(r, w->style, w->ex_style);
      }
      return 0;
    case WM_ACTIVATE:
      // An activated window that is not minimised takes the focus.
      if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam) && !w->minimized) set_focus(w);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (begin_paint(w, &ps)) end_paint(w);
      return 0;
    }
    // The title: WM_SETTEXT's text is the program's (its documented
    // meaning), so it is followed; the creation record only when it is the
    // platform's own.  Its names are in the form of the procedure.
    case WM_SETTEXT:
      return set_title(w, reinterpret_cast<const void*>(lparam), form) ? TRUE : FALSE;
    case WM_GETTEXT:
      return copy_title(w, wparam, lparam, form);
    case WM_GETTEXTLENGTH:
      return title_length(w, form);
    case WM_NCCREATE:
      if (CREATESTRUCTA* cs = platform_record<CREATESTRUCTA>(lparam)) {
        if (reinterpret_cast<uintptr_t>(cs->lpszName) >= 0x10000) set_title(w, cs->lpszName, form);
      }
      return TRUE;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_NCHITTEST: {
      // Only the client area's input reaches the program: the frame is
      // the desktop's.  A point in the frame is its caption or border.
      const POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      auto inside = [&](const RECT& r) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
      };
      if (inside(w->client_area)) return HTCLIENT;
      if (!inside(w->frame)) return HTNOWHERE;
      return p.y < w->client_area.top ? HTCAPTION : HTBORDER;
    }
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the window to close, through its window menu's command.
      if (wparam == VK_F4 && (static_cast<uint32_t>(lparam) & (1u << 29)))
        send(w, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      switch (wparam & 0xFFF0) {
        case SC_CLOSE:
          send(w, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          show_window(w, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          show_window(w, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          show_window(w, SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    case WM_SETCURSOR:
      // Over the client area, the class's cursor (none: the cursor stays).
      if (LOWORD(lparam) == HTCLIENT) {
        if (HCURSOR c = w->window_class ? w->window_class->record.hCursor : nullptr) {
          if (is_cursor(c)) set_cursor(c);
          return TRUE;
        }
        return FALSE;
      }
      set_cursor(reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x0F000000u | 32512)));
      return FALSE;
    default:
      return 0;
  }
}

}  // namespace zorvic::user
