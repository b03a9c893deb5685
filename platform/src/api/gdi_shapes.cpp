// Entry points of the filled shapes, polygons, polylines, curves, their
// attributes and the hatched brushes.  The shapes check their context and
// hand the box to the driver (gdi/shapes.h); they succeed for any box, an
// empty one drawing nothing.  The point lists are checked here: a list
// that is too short, or a count that is not of the form a call needs,
// fails with no error set.
#include <climits>

#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/shapes.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;

namespace {

// The points a list of `figures` counts takes, or -1 when a count is below
// `least` (or the list is missing or negative in length).
template <typename Count>
long long total_points(const Count* counts, int figures, long long least) {
  if (figures < 0 || (figures > 0 && !counts)) return -1;
  long long total = 0;
  for (int i = 0; i < figures; ++i) {
    const long long n = static_cast<long long>(counts[i]);
    if (n < least) return -1;
    total += n;
    if (total > INT_MAX) return -1;
  }
  return total;
}

}  // namespace

namespace {

BOOL arc_entry(const char* name, gdi::ArcKind kind, HDC hdc, int left, int top, int right,
               int bottom, int x1, int y1, int x2, int y2) {
  return relay::entry(
      name,
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) {
          gdi::SurfaceUse use(*dc);
          gdi::arc(*dc, kind, left, top, right, bottom, x1, y1, x2, y2);
        }
        return dc != nullptr;
      },
      hdc, left, top, right, bottom, x1, y1, x2, y2);
}

}  // namespace

extern "C" {

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return relay::entry(
      "Rectangle",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) {
          gdi::SurfaceUse use(*dc);
          gdi::rectangle(*dc, left, top, right, bottom);
        }
        return dc != nullptr;
      },
      hdc, left, top, right, bottom);
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return relay::entry(
      "Ellipse",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) {
          gdi::SurfaceUse use(*dc);
          gdi::ellipse(*dc, left, top, right, bottom);
        }
        return dc != nullptr;
      },
      hdc, left, top, right, bottom);
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return relay::entry(
      "RoundRect",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) {
          gdi::SurfaceUse use(*dc);
          gdi::round_rect(*dc, left, top, right, bottom, width, height);
        }
        return dc != nullptr;
      },
      hdc, left, top, right, bottom, width, height);
}

// At least two points.
BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count) {
  return relay::entry(
      "Polygon",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !points || count < 2) return FALSE;
        gdi::SurfaceUse use(*dc);
        gdi::polygon(*dc, points, &count, 1);
        return TRUE;
      },
      hdc, relay::Points{points, count}, count);
}

// Every figure of at least two points; an empty list succeeds, drawing
// nothing.
BOOL WINAPI PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int figures) {
  const long long total = total_points(counts, figures, 2);
  return relay::entry(
      "PolyPolygon",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || total < 0 || (total > 0 && !points)) return FALSE;
        gdi::SurfaceUse use(*dc);
        if (figures > 0) gdi::polygon(*dc, points, counts, figures);
        return TRUE;
      },
      hdc, relay::Points{points, static_cast<int>(total < 0 ? 0 : total)},
      relay::Entries{reinterpret_cast<const DWORD*>(counts),
                     static_cast<DWORD>(figures < 0 ? 0 : figures)},
      figures);
}

// Every figure of at least two points; an empty list succeeds, drawing
// nothing.
BOOL WINAPI PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD figures) {
  const int n = figures > INT_MAX ? -1 : static_cast<int>(figures);
  const long long total = total_points(counts, n, 2);
  return relay::entry(
      "PolyPolyline",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || total < 0 || (total > 0 && !points)) return FALSE;
        gdi::SurfaceUse use(*dc);
        if (n > 0) gdi::poly_polyline(*dc, points, counts, n);
        return TRUE;
      },
      hdc, relay::Points{points, static_cast<int>(total < 0 ? 0 : total)},
      relay::Entries{counts, n < 0 ? 0 : figures}, figures);
}

// At least one point.
BOOL WINAPI PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  return relay::entry(
      "PolylineTo",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !points || count < 1 || count > INT_MAX - 1) return FALSE;
        gdi::SurfaceUse use(*dc);
        gdi::polyline_to(*dc, points, static_cast<int>(count));
        return TRUE;
      },
      hdc, relay::Points{points, static_cast<int>(count > INT_MAX ? 0 : count)}, count);
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT position) {
  return relay::entry(
      "GetCurrentPositionEx",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return FALSE;
        if (position) *position = dc->position;
        return TRUE;
      },
      hdc, relay::Out<POINT>{position});
}

// ALTERNATE or WINDING; the mode before, or 0 (with ERROR_INVALID_PARAMETER
// for another mode).
int WINAPI SetPolyFillMode(HDC hdc, int mode) {
  return relay::entry(
      "SetPolyFillMode",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return 0;
        if (mode != ALTERNATE && mode != WINDING) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        const int before = dc->poly_fill_mode;
        dc->poly_fill_mode = mode;
        return before;
      },
      hdc, mode);
}

int WINAPI GetPolyFillMode(HDC hdc) {
  return relay::entry(
      "GetPolyFillMode",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? dc->poly_fill_mode : 0;
      },
      hdc);
}

// AD_COUNTERCLOCKWISE or AD_CLOCKWISE; the direction before, or 0 (with
// ERROR_INVALID_PARAMETER for another direction).
int WINAPI SetArcDirection(HDC hdc, int direction) {
  return relay::entry(
      "SetArcDirection",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return 0;
        if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        const int before = dc->arc_direction;
        dc->arc_direction = direction;
        return before;
      },
      hdc, direction);
}

int WINAPI GetArcDirection(HDC hdc) {
  return relay::entry(
      "GetArcDirection",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? dc->arc_direction : 0;
      },
      hdc);
}

BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  return arc_entry("Arc", gdi::ArcKind::arc, hdc, left, top, right, bottom, x1, y1, x2, y2);
}

BOOL WINAPI ArcTo(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                  int y2) {
  return arc_entry("ArcTo", gdi::ArcKind::arc_to, hdc, left, top, right, bottom, x1, y1, x2, y2);
}

BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  return arc_entry("Pie", gdi::ArcKind::pie, hdc, left, top, right, bottom, x1, y1, x2, y2);
}

BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                  int y2) {
  return arc_entry("Chord", gdi::ArcKind::chord, hdc, left, top, right, bottom, x1, y1, x2, y2);
}

BOOL WINAPI AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT start, FLOAT sweep) {
  return relay::entry(
      "AngleArc",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) {
          gdi::SurfaceUse use(*dc);
          gdi::angle_arc(*dc, x, y, radius, start, sweep);
        }
        return dc != nullptr;
      },
      hdc, x, y, radius, relay::Degrees{start}, relay::Degrees{sweep});
}

// 3n + 1 points, n >= 1.
BOOL WINAPI PolyBezier(HDC hdc, const POINT* points, DWORD count) {
  return relay::entry(
      "PolyBezier",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !points || count < 4 || count % 3 != 1 || count > INT_MAX) return FALSE;
        gdi::SurfaceUse use(*dc);
        gdi::poly_bezier(*dc, points, static_cast<int>(count), false);
        return TRUE;
      },
      hdc, relay::Points{points, static_cast<int>(count > INT_MAX ? 0 : count)}, count);
}

// 3n points, n >= 1, from the current position.
BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
  return relay::entry(
      "PolyBezierTo",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !points || count < 3 || count % 3 != 0 || count > INT_MAX - 1) return FALSE;
        gdi::SurfaceUse use(*dc);
        gdi::poly_bezier(*dc, points, static_cast<int>(count), true);
        return TRUE;
      },
      hdc, relay::Points{points, static_cast<int>(count > INT_MAX ? 0 : count)}, count);
}

// HS_HORIZONTAL .. HS_DIAGCROSS; the styles after them up to 11 give a
// solid brush of the colour, any other style fails with no error set.
HBRUSH WINAPI CreateHatchBrush(int style, COLORREF color) {
  return relay::entry(
      "CreateHatchBrush", [&] { return gdi::make_hatch_brush(style, color); }, style,
      relay::Color{color});
}

}  // extern "C"
