// Entry points of the window services for painting: BeginPaint and EndPaint,
// the update area (InvalidateRect, ValidateRect, InvalidateRgn, ValidateRgn,
// GetUpdateRect, GetUpdateRgn) and the window's one context (GetDC,
// ReleaseDC).
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/objects.h"
#include "gdi/region.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

extern "C" {

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  return relay::entry(
      "BeginPaint",
      [&]() -> HDC {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return nullptr;
        if (!paint) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        return user::begin_paint(w, paint);
      },
      hwnd, relay::Out<PAINTSTRUCT>{paint});
}

// Always nonzero, as Win32 documents: a window that is gone has nothing
// left to end.
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  return relay::entry(
      "EndPaint",
      [&]() -> BOOL {
        if (user::Window* w = user::get_window(hwnd)) user::end_paint(w);
        return TRUE;
      },
      hwnd, paint);
}

// A null window marks every window.
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return relay::entry(
      "InvalidateRect",
      [&]() -> BOOL {
        if (!hwnd) {
          for (HWND h : user::windows())
            if (user::Window* w = user::get_window(h)) user::invalidate(w, rect, erase);
          return TRUE;
        }
        user::Window* w = user::checked_window(hwnd);
        if (!w) return FALSE;
        user::invalidate(w, rect, erase);
        return TRUE;
      },
      hwnd, rect, erase);
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
  return relay::entry(
      "ValidateRect",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return FALSE;
        user::validate(w, rect);
        return TRUE;
      },
      hwnd, rect);
}

// A null region marks the whole client area.
BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  return relay::entry(
      "InvalidateRgn",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return FALSE;
        const gdi::RegionObject* r = region ? gdi::region_object(region) : nullptr;
        if (region && !r) return FALSE;
        user::invalidate_region(w, r ? &r->region : nullptr, erase);
        return TRUE;
      },
      hwnd, region, erase);
}

// A null region takes out everything.
BOOL WINAPI ValidateRgn(HWND hwnd, HRGN region) {
  return relay::entry(
      "ValidateRgn",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return FALSE;
        const gdi::RegionObject* r = region ? gdi::region_object(region) : nullptr;
        if (region && !r) return FALSE;
        user::validate_region(w, r ? &r->region : nullptr);
        return TRUE;
      },
      hwnd, region);
}

// Nonzero when there is an update area; its bounding rectangle (all zero
// for none) into `rect` when given.  With `erase`, the erase still owed is
// made now.
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  return relay::entry(
      "GetUpdateRect",
      [&]() -> BOOL {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return FALSE;
        const RECT box = user::update_region(w).box;
        const BOOL some = !user::update_region(w).empty();
        if (erase && some && !user::erase_now(w)) return FALSE;
        if (rect) *rect = box;
        return some;
      },
      hwnd, relay::Out<RECT>{rect}, erase);
}

// The update area copied into `region`: its kind, or ERROR for a bad
// window or region.
int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  return relay::entry(
      "GetUpdateRgn",
      [&]() -> int {
        user::Window* w = user::checked_window(hwnd);
        if (!w) return ERROR;
        gdi::RegionObject* r = gdi::region_object(region);
        if (!r) return ERROR;
        r->region = user::update_region(w);
        if (erase && !r->region.empty() && !user::erase_now(w)) return ERROR;
        return r->region.kind();
      },
      hwnd, region, erase);
}

// A window's own context; for no window, the screen's.
HDC WINAPI GetDC(HWND hwnd) {
  return relay::entry(
      "GetDC",
      [&]() -> HDC {
        if (!hwnd) return user::take_screen_dc();
        user::Window* w = user::checked_window(hwnd);
        return w ? w->dc : nullptr;
      },
      hwnd);
}

// 1 when the context is the window's own (the context stays: it lives as
// long as the window); for no window, when it is the screen's and was
// taken by a GetDC(NULL) not yet given back, or any window's own, as
// Win32 finds a context by its handle alone.
int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
  return relay::entry(
      "ReleaseDC",
      [&] {
        if (!hwnd) {
          if (user::release_screen_dc(hdc)) return 1;
          for (HWND h : user::windows())
            if (user::Window* w = user::get_window(h); w && hdc && w->dc == hdc) return 1;
          return 0;
        }
        user::Window* w = user::get_window(hwnd);
        return w && hdc && w->dc == hdc ? 1 : 0;
      },
      hwnd, hdc);
}

}  // extern "C"
