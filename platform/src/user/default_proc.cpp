// Default message handling (DefWindowProcA's work).  It acts through the
// window services and the drawing driver directly, never through the entry
// points, so the trace shows only the program's own calls: closing destroys
// the window, erasing fills with the class brush, painting validates.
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

LRESULT default_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam) {
  Busy busy;
  switch (message) {
    case WM_CLOSE:
      destroy_window(w);
      return 0;
    case WM_ERASEBKGND:
      if (HBRUSH brush = w->window_class ? w->window_class->record.hbrBackground : nullptr) {
        RECT r{0, 0, w->client.width, w->client.height};
        gdi::fill_rect(reinterpret_cast<HDC>(static_cast<uintptr_t>(wparam)), r, brush);
        return 1;
      }
      return 0;
    case WM_WINDOWPOSCHANGED:
      // The move first, then the size, as Win32 sends them.
      if (WINDOWPOS* pos = platform_record<WINDOWPOS>(lparam)) {
        if (!(pos->flags & kSwpNoMove))
          send(w, WM_MOVE, 0,
               MAKELONG(static_cast<WORD>(w->client_area.left),
                        static_cast<WORD>(w->client_area.top)));
        if (!(pos->flags & kSwpNoSize))
          send(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
               MAKELONG(w->client.width, w->client.height));
      }
      return 0;
    case WM_NCCALCSIZE:
      // The first form (wParam FALSE): the window rectangle becomes the
      // client rectangle.
      if (!wparam)
        if (RECT* r = platform_record<RECT>(lparam)) *r = client_of(*r, w->style);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (begin_paint(w, &ps)) end_paint(w);
      return 0;
    }
    case WM_NCCREATE:
    case WM_NCACTIVATE:
      return TRUE;
    default:
      return 0;
  }
}

}  // namespace zorvic::user
