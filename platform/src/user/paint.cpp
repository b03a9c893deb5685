// Painting state of windows: the update area (kept as one bounding
// rectangle), the erase it still owes, and BeginPaint/EndPaint's work on
// the window's one context.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "core/last_error.h"
#include "gdi/driver.h"
#include "user/user.h"

namespace zorvic::user {

void invalidate_all(Window* w, bool erase) {
  w->invalid = true;
  w->invalid_rect = RECT{0, 0, w->client.width, w->client.height};
  if (erase) w->erase_pending = true;
}

void invalidate(Window* w, const RECT* rect, bool erase) {
  RECT r{0, 0, w->client.width, w->client.height};
  if (rect)
    r = RECT{std::max<LONG>(rect->left, 0), std::max<LONG>(rect->top, 0),
             std::min(rect->right, r.right), std::min(rect->bottom, r.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (w->invalid) {
    RECT& u = w->invalid_rect;
    u = RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
             std::max(u.bottom, r.bottom)};
  } else {
    w->invalid = true;
    w->invalid_rect = r;
  }
  if (erase) w->erase_pending = true;
}

void validate(Window* w, const RECT* rect) {
  RECT& u = w->invalid_rect;
  if (!rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right &&
                rect->bottom >= u.bottom)) {
    w->invalid = false;
  } else if (w->invalid) {
    // The update area is kept as one rectangle: a band cut off one edge
    // shrinks it; any other hole leaves it whole.
    if (rect->left <= u.left && rect->right >= u.right) {
      if (rect->top <= u.top && rect->bottom > u.top)
        u.top = rect->bottom;
      else if (rect->bottom >= u.bottom && rect->top < u.bottom)
        u.bottom = rect->top;
    } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
      if (rect->left <= u.left && rect->right > u.left)
        u.left = rect->right;
      else if (rect->right >= u.right && rect->left < u.right)
        u.right = rect->left;
    }
    if (u.right <= u.left || u.bottom <= u.top) w->invalid = false;
  }
  if (!w->invalid) w->erase_pending = false;
}

Window* find_invalid(HWND filter) {
  for (HWND h : windows()) {
    Window* w = get_window(h);
    if (w && w->visible && w->invalid && (!filter || filter == h)) return w;
  }
  return nullptr;
}

HDC begin_paint(Window* w, PAINTSTRUCT* paint) {
  Busy busy;
  BOOL erase = FALSE;
  if (w->erase_pending) {
    w->erase_pending = false;
    erase = send(w, WM_ERASEBKGND, wparam_of_handle(w->dc), 0) == 0;
  }
  if (w->dead) {  // the erase destroyed the window
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  hide_caret_for_paint(w);  // the program paints under it; EndPaint shows it again
  std::memset(paint, 0, sizeof *paint);
  paint->hdc = w->dc;
  paint->fErase = erase;
  if (w->invalid) paint->rcPaint = w->invalid_rect;
  w->invalid = false;
  return w->dc;
}

// As Win32 releases a common context at the end of a paint, the window's
// context goes back to its stock selections and default attributes
// (objects whose deletion waited for it go now); a CS_OWNDC class keeps
// them.  Between BeginPaint and EndPaint, and through GetDC, the
// selections persist.
void end_paint(Window* w) {
  show_caret_after_paint(w);
  if (w->dc && !(w->window_class->record.style & CS_OWNDC)) gdi::reset_window_dc(w->dc);
}

HDC screen_dc(bool make) {
  // Made once and kept for the life of the process, as the screen is.
  static std::mutex made;
  static HDC dc = nullptr;
  std::lock_guard<std::mutex> guard(made);
  if (!dc && make) dc = gdi::create_screen_dc(false);
  return dc;
}

namespace {
std::atomic<int> g_screen_taken{0};  // GetDC(NULL)s not yet given back
}  // namespace

HDC take_screen_dc() {
  HDC dc = screen_dc();
  if (dc) g_screen_taken.fetch_add(1, std::memory_order_relaxed);
  return dc;
}

// As a common context goes back to the cache, the last release returns the
// context to its stock selections and default attributes.
bool release_screen_dc(HDC hdc) {
  if (!hdc || hdc != screen_dc(false)) return false;
  int taken = g_screen_taken.load(std::memory_order_relaxed);
  do {
    if (taken == 0) return false;
  } while (!g_screen_taken.compare_exchange_weak(taken, taken - 1, std::memory_order_relaxed));
  if (taken == 1) gdi::reset_window_dc(hdc);
  return true;
}

}  // namespace zorvic::user
