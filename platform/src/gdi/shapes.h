// The filled shapes of a context: Rectangle, Ellipse and RoundRect, each
// outlined in the selected pen and filled with the selected brush through
// the context's mix; polygons (gdi/polygon.cpp) and the curves (arcs, pies,
// chords, Bezier curves: gdi/curves.cpp).  A box arrives as the program
// gave it (corners in any order); the current position is neither used nor
// moved, except by the ...To forms, which start at it and leave it at
// their last point.
#pragma once

#include <vector>

#include "gdi/dc.h"
#include "gdi/region.h"
#include "raster/line.h"
#include "raster/spans.h"

namespace zorvic::gdi {

void rectangle(DeviceContext& dc, int left, int top, int right, int bottom);
void ellipse(DeviceContext& dc, int left, int top, int right, int bottom);
// Corners of `width` x `height` (each cut to the box's own size).
void round_rect(DeviceContext& dc, int left, int top, int right, int bottom, int width, int height);

// Polygon and PolyPolygon: `figures` closed figures of counts[i] points
// each (every count at least two), filled by the context's fill mode and
// then each outlined in the pen.
void polygon(DeviceContext& dc, const POINT* points, const int* counts, int figures);
// PolyPolyline: open figures of counts[i] >= 2 points each.
void poly_polyline(DeviceContext& dc, const POINT* points, const DWORD* counts, int figures);
// PolylineTo: from the current position through the points; the last
// becomes the current position.
void polyline_to(DeviceContext& dc, const POINT* points, int count);

// The arcs: the ellipse inscribed in the box, from the ray toward
// (x1, y1) to the ray toward (x2, y2), in the context's arc direction.
enum class ArcKind { arc, arc_to, pie, chord };
void arc(DeviceContext& dc, ArcKind kind, int left, int top, int right, int bottom, int x1, int y1,
         int x2, int y2);
// AngleArc: a line from the current position to the start of the arc of
// the circle about (x, y), then the arc; leaves the position at its end.
// A radius of 0 draws nothing and leaves the position at (x, y).
void angle_arc(DeviceContext& dc, int x, int y, DWORD radius, float start, float sweep);
// PolyBezier (count = 3n + 1) and PolyBezierTo (count = 3n, from the
// current position, which moves to the last point).
// The points are logical: the curve is flattened in logical coordinates
// and the flattened points mapped to the device, as Win32 does.
void poly_bezier(DeviceContext& dc, const POINT* points, int count, bool to);

// The regions of shapes (CreateEllipticRgn, CreateRoundRectRgn,
// CreatePolygonRgn).  A box's region covers the shape of the walk
// (raster::walk_ellipse) in the box one pixel smaller to the right and
// below, as Ellipse and RoundRect with a one-pixel pen fill it, except that
// a box (or corner) two pixels across keeps only the rows the walk reaches;
// a side of no length becomes the one pixel before the box; a two-pixel
// box holds one pixel.
Region elliptic_region(int left, int top, int right, int bottom);
Region round_rect_region(int left, int top, int right, int bottom, int width, int height);
// The pixels Polygon fills for the points under `mode` (WINDING, or
// ALTERNATE for any other).
Region polygon_region(const POINT* points, int count, int mode);

namespace detail {

// What a shape paints with: the pen's colour as a span brush (cosmetic
// pens only) and the brush, and the drawable area's bounds.  Every span
// goes through the clip's rectangles.
struct Painter {
  const DeviceContext* dc = nullptr;
  RECT bounds{};  // the drawable area's bounding box
  bool has_pen = false;
  bool wide_pen = false;  // drawn by the line rasteriser
  uint32_t pen_cell = 0;
  raster::SpanBrush pen{};
  bool has_brush = false;
  raster::SpanBrush brush{};

  void pen_span(long long y, long long x0, long long x1) const { span(pen, y, x0, x1); }
  void brush_span(long long y, long long x0, long long x1) const { span(brush, y, x0, x1); }
  // The brush over rows y0 .. y1 - 1, columns x0 .. x1 - 1.
  void brush_rows(long long y0, long long y1, long long x0, long long x1) const;
  void span(const raster::SpanBrush& with, long long y, long long x0, long long x1) const;
};

// False when nothing can be drawn (no surface, empty clip).
bool make_painter(DeviceContext& dc, Painter& p);

// The outline of a figure in the selected pen, through the clip's
// rectangles: an open polyline, or closed back to its first point.
void stroke(DeviceContext& dc, const POINT* points, int count, bool closed);

// The interior of `figures` polygons (`counts[i]` points each, one after
// another in `points`) in the painter's brush, by the fill mode.
void fill_figures(const Painter& p, const POINT* points, const int* counts, int figures, int mode);

}  // namespace detail

}  // namespace zorvic::gdi
