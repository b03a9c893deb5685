// Painting state of windows: the update area (a region), the erase it
// still owes, and BeginPaint/EndPaint's work on the window's one context.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "core/last_error.h"
#include "gdi/driver.h"
#include "gdi/region.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

gdi::Region client_region(const Window* w) {
  return gdi::region_from_rect(0, 0, w->client.width, w->client.height);
}

// Brings the region in line with the bounding rectangle and flag, which
// other window work may have cut (a shrink of the client area, hiding).
void settle(Window* w) {
  if (!w->invalid) {
    w->update = gdi::Region{};
  } else {
    const RECT& u = w->invalid_rect;
    const RECT& b = w->update.box;
    if (u.left > b.left || u.top > b.top || u.right < b.right || u.bottom < b.bottom)
      w->update = gdi::combine(w->update, gdi::region_from_rect(u), RGN_AND);
  }
  w->invalid = !w->update.empty();
  w->invalid_rect = w->update.box;
}

void set_update(Window* w, gdi::Region region) {
  w->update = std::move(region);
  w->invalid = !w->update.empty();
  w->invalid_rect = w->update.box;
  if (!w->invalid) w->erase_pending = false;
}

}  // namespace

void invalidate_all(Window* w, bool erase) {
  invalidate_region(w, nullptr, erase);
}

void invalidate(Window* w, const RECT* rect, bool erase) {
  if (!rect) return invalidate_region(w, nullptr, erase);
  const gdi::Region r = gdi::region_from_rect(*rect);
  invalidate_region(w, &r, erase);
}

void invalidate_region(Window* w, const gdi::Region* region, bool erase) {
  settle(w);
  gdi::Region added = client_region(w);
  if (region) added = gdi::combine(added, *region, RGN_AND);
  if (added.empty()) return;
  set_update(w, gdi::combine(w->update, added, RGN_OR));
  if (erase) w->erase_pending = true;
}

void validate(Window* w, const RECT* rect) {
  if (!rect) return validate_region(w, nullptr);
  const gdi::Region r = gdi::region_from_rect(*rect);
  validate_region(w, &r);
}

void validate_region(Window* w, const gdi::Region* region) {
  settle(w);
  set_update(w, region ? gdi::combine(w->update, *region, RGN_DIFF) : gdi::Region{});
}

const gdi::Region& update_region(Window* w) {
  settle(w);
  return w->update;
}

bool erase_now(Window* w) {
  settle(w);
  if (w->invalid && w->erase_pending) {
    w->erase_pending = false;
    send(w, WM_ERASEBKGND, wparam_of_handle(w->dc), 0);
  }
  return !w->dead;
}

Window* find_invalid(HWND filter) {
  for (HWND h : windows()) {
    Window* w = get_window(h);
    if (w && w->visible && w->invalid && (!filter || filter == h)) return w;
  }
  return nullptr;
}

// The context keeps to the update area from before the erase until
// EndPaint; the area itself is emptied.
HDC begin_paint(Window* w, PAINTSTRUCT* paint) {
  Busy busy;
  settle(w);
  const gdi::Region painted = w->update;
  gdi::set_paint_clip(w->dc, &painted);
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
  paint->rcPaint = painted.box;
  set_update(w, gdi::Region{});
  return w->dc;
}

// As Win32 releases a common context at the end of a paint, the window's
// context goes back to its stock selections and default attributes
// (objects whose deletion waited for it go now); a CS_OWNDC class keeps
// them.  Between BeginPaint and EndPaint, and through GetDC, the
// selections persist.
void end_paint(Window* w) {
  show_caret_after_paint(w);
  gdi::set_paint_clip(w->dc, nullptr);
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
