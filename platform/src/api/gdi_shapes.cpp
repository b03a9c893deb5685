// Entry points of the filled shapes, polygons, polylines, curves, their
// attributes and the hatched brushes.  The shapes check their context and
// hand the box to the driver (gdi/shapes.h); they succeed for any box, an
// empty one drawing nothing.  The point lists are checked here: a list
// that is too short, or a count that is not of the form a call needs,
// fails with no error set.  Points, boxes and radii are in logical units:
// each goes through the context's transform here and the driver draws in
// device pixels.  A box stays a box under a transform that only moves and
// scales (its corners in device pixels, in whatever order they come); one
// that turns or shears it draws the turned outline as a polygon.
#include <climits>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// The points in device pixels: `points` itself when logical coordinates
// are device coordinates, else their images in `store`.
const POINT* device_points(const DeviceContext& dc, const POINT* points, size_t count,
                           std::vector<POINT>& store) {
  if (dc.mapping.identity) return points;
  gdi::points_to_device(dc.mapping, points, count, store);
  return store.data();
}

// A turned outline filled and framed as a polygon.
void turned_figure(DeviceContext& dc, const std::vector<POINT>& outline) {
  int n = static_cast<int>(outline.size());
  if (n >= 2) gdi::polygon(dc, outline.data(), &n, 1);
}

// AngleArc in logical units: the circle about (x, y) through the transform
// is an ellipse (turned under a rotation).  Its start and end are the
// circle's points at the two angles (counterclockwise from the x axis as
// the logical axes lie), and the position moves to the end as given in
// logical units.  Upright, the arc is drawn as ArcTo draws an ellipse's, in
// pieces of at most half a turn; turned, as a polyline of short chords.
void logical_angle_arc(DeviceContext& dc, int x, int y, DWORD radius, float start, float sweep) {
  const double r = radius > INT_MAX ? INT_MAX : static_cast<double>(radius);
  const double a0 = start * M_PI / 180, total = sweep * M_PI / 180;
  auto logical_at = [&](double a) {
    return std::pair<double, double>{x + r * std::cos(a), y - r * std::sin(a)};
  };
  auto device_at = [&](double a) {
    const auto p = logical_at(a);
    return gdi::apply(dc.mapping.to_device, p.first, p.second);
  };
  const auto end = logical_at(a0 + total);
  const POINT last{static_cast<LONG>(std::floor(end.first + 0.5)),
                   static_cast<LONG>(std::floor(end.second + 0.5))};
  const POINT centre{x, y};
  if (radius == 0) {
    dc.position = centre;
    return;
  }
  gdi::DevicePosition position(dc);
  const gdi::Affine& t = dc.mapping.to_device;
  if (!dc.mapping.axis_aligned || total == 0) {
    // Chords of at most a pixel's error along the ellipse, from the
    // current position.
    const double scale = std::max(std::hypot(t.m11, t.m12), std::hypot(t.m21, t.m22)) * r;
    const int steps =
        total == 0
            ? 0
            : std::clamp(static_cast<int>(std::ceil(std::abs(total) * std::sqrt(scale))), 2, 4096);
    std::vector<POINT> path;
    for (int i = 0; i <= steps; ++i)
      path.push_back(device_at(a0 + (steps ? total * i / steps : 0)));
    gdi::polyline_to(dc, path.data(), static_cast<int>(path.size()));
    position.end(&last);
    return;
  }
  // Counterclockwise as the logical axes lie is clockwise on the device
  // when the transform flips one axis.
  const bool flipped = t.m11 * t.m22 < 0;
  const bool counter = (total > 0) != flipped;
  const int before = dc.arc_direction;
  dc.arc_direction = counter ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
  const RECT box = gdi::box_to_device(dc.mapping, static_cast<int>(x - r), static_cast<int>(y - r),
                                      static_cast<int>(x + r), static_cast<int>(y + r));
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(total) / M_PI)));
  for (int i = 0; i < pieces; ++i) {
    const POINT from = device_at(a0 + total * i / pieces);
    const POINT to = device_at(a0 + total * (i + 1) / pieces);
    gdi::arc(dc, gdi::ArcKind::arc_to, box.left, box.top, box.right, box.bottom, from.x, from.y,
             to.x, to.y);
  }
  dc.arc_direction = before;
  position.end(&last);
}

}  // namespace

namespace {

// An arc, pie or chord under a turning transform: the ellipse's arc worked
// out in logical units (from the ray toward (x1, y1) to the ray toward
// (x2, y2), in the arc direction as the logical axes lie), flattened into
// chords and drawn through the transform as a polyline (an arc), from the
// current position (ArcTo), or as a polygon closed through the centre (a
// pie) or straight back (a chord).
void turned_arc(DeviceContext& dc, gdi::ArcKind kind, int left, int top, int right, int bottom,
                int x1, int y1, int x2, int y2) {
  const double l = std::min(left, right), r = std::max(left, right);
  const double t = std::min(top, bottom), b = std::max(top, bottom);
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  if (rx <= 0 || ry <= 0) return;
  auto angle = [&](int x, int y) { return std::atan2((y - cy) / ry, (x - cx) / rx); };
  const double a1 = angle(x1, y1), a2 = angle(x2, y2);
  // Counterclockwise on a y-down page is toward smaller angles.
  double sweep = dc.arc_direction == AD_COUNTERCLOCKWISE ? a1 - a2 : a2 - a1;
  while (sweep <= 0) sweep += 2 * M_PI;
  if (dc.arc_direction == AD_COUNTERCLOCKWISE) sweep = -sweep;
  const gdi::Affine& m = dc.mapping.to_device;
  const double scale = std::max(std::hypot(m.m11, m.m12), std::hypot(m.m21, m.m22)) *
                       std::max(rx, ry);
  const int steps =
      std::clamp(static_cast<int>(std::ceil(std::abs(sweep) * std::sqrt(scale))), 2, 4096);
  std::vector<POINT> path;
  if (kind == gdi::ArcKind::pie) path.push_back(gdi::apply(m, cx, cy));
  for (int i = 0; i <= steps; ++i) {
    const double a = a1 + sweep * i / steps;
    const POINT p = gdi::apply(m, cx + rx * std::cos(a), cy + ry * std::sin(a));
    if (path.empty() || path.back().x != p.x || path.back().y != p.y) path.push_back(p);
  }
  const double a_end = a1 + sweep;
  switch (kind) {
    case gdi::ArcKind::arc: {
      const DWORD n = static_cast<DWORD>(path.size());
      if (n >= 2) gdi::poly_polyline(dc, path.data(), &n, 1);
      break;
    }
    case gdi::ArcKind::arc_to: {
      gdi::DevicePosition position(dc);
      gdi::polyline_to(dc, path.data(), static_cast<int>(path.size()));
      const POINT last{static_cast<LONG>(std::floor(cx + rx * std::cos(a_end) + 0.5)),
                       static_cast<LONG>(std::floor(cy + ry * std::sin(a_end) + 0.5))};
      position.end(&last);
      break;
    }
    case gdi::ArcKind::pie:
    case gdi::ArcKind::chord:
      turned_figure(dc, path);
      break;
  }
}

BOOL arc_entry(const char* name, gdi::ArcKind kind, HDC hdc, int left, int top, int right,
               int bottom, int x1, int y1, int x2, int y2) {
  return relay::entry(
      name,
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) {
          gdi::SurfaceUse use(*dc);
          if (dc->mapping.identity) {
            gdi::arc(*dc, kind, left, top, right, bottom, x1, y1, x2, y2);
          } else if (!dc->mapping.axis_aligned) {
            turned_arc(*dc, kind, left, top, right, bottom, x1, y1, x2, y2);
          } else {
            const RECT box = gdi::box_to_device(dc->mapping, left, top, right, bottom);
            const POINT a = gdi::to_device(dc->mapping, x1, y1);
            const POINT b = gdi::to_device(dc->mapping, x2, y2);
            gdi::DevicePosition position(*dc);
            gdi::arc(*dc, kind, box.left, box.top, box.right, box.bottom, a.x, a.y, b.x, b.y);
            position.end(nullptr);
          }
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
          if (!dc->mapping.axis_aligned) {
            turned_figure(*dc, gdi::turned_box(dc->mapping, left, top, right, bottom));
          } else {
            RECT box = gdi::box_to_device(dc->mapping, left, top, right, bottom);
            // GM_ADVANCED draws the box's right and bottom edges too.
            if (dc->mapping.graphics_mode == GM_ADVANCED) {
              box = RECT{std::min(box.left, box.right), std::min(box.top, box.bottom),
                         std::max(box.left, box.right), std::max(box.top, box.bottom)};
              if (box.right < INT_MAX) ++box.right;
              if (box.bottom < INT_MAX) ++box.bottom;
            }
            gdi::rectangle(*dc, box.left, box.top, box.right, box.bottom);
          }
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
          if (!dc->mapping.axis_aligned) {
            turned_figure(*dc, gdi::turned_ellipse(dc->mapping, left, top, right, bottom));
          } else {
            // The ellipse keeps the size the box has before its corners are
            // rounded: where rounding them spans a pixel more, the ellipse
            // is a round rectangle of that size's corners in the rounded
            // box (the sides straight for the extra pixel).
            const RECT box = gdi::box_to_device(dc->mapping, left, top, right, bottom);
            const SIZE size = gdi::box_size_to_device(dc->mapping, left, top, right, bottom);
            const long long w = std::abs(static_cast<long long>(box.right) - box.left);
            const long long h = std::abs(static_cast<long long>(box.bottom) - box.top);
            if (size.cx >= w && size.cy >= h)
              gdi::ellipse(*dc, box.left, box.top, box.right, box.bottom);
            else
              gdi::round_rect(*dc, box.left, box.top, box.right, box.bottom, size.cx, size.cy);
          }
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
          if (!dc->mapping.axis_aligned) {
            turned_figure(
                *dc, gdi::turned_round_rect(dc->mapping, left, top, right, bottom, width, height));
          } else {
            const RECT box = gdi::box_to_device(dc->mapping, left, top, right, bottom);
            gdi::round_rect(*dc, box.left, box.top, box.right, box.bottom,
                            gdi::length_to_device_x(dc->mapping, width),
                            gdi::length_to_device_y(dc->mapping, height));
          }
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
        std::vector<POINT> store;
        gdi::polygon(*dc, device_points(*dc, points, static_cast<size_t>(count), store), &count, 1);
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
        std::vector<POINT> store;
        if (figures > 0)
          gdi::polygon(*dc, device_points(*dc, points, static_cast<size_t>(total), store), counts,
                       figures);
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
        std::vector<POINT> store;
        if (n > 0)
          gdi::poly_polyline(*dc, device_points(*dc, points, static_cast<size_t>(total), store),
                             counts, n);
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
        if (dc->mapping.identity) {
          gdi::polyline_to(*dc, points, static_cast<int>(count));
        } else {
          std::vector<POINT> store;
          gdi::DevicePosition position(*dc);
          gdi::polyline_to(*dc, device_points(*dc, points, count, store), static_cast<int>(count));
          position.end(&points[count - 1]);
        }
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
          if (dc->mapping.identity) {
            gdi::angle_arc(*dc, x, y, radius, start, sweep);
          } else {
            logical_angle_arc(*dc, x, y, radius, start, sweep);
          }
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
        gdi::poly_bezier(*dc, points, static_cast<int>(count), false);  // maps its own points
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
        gdi::poly_bezier(*dc, points, static_cast<int>(count), true);  // maps its own points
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
