// Polygons and polylines of many figures.  A polygon's brush covers the
// pixels the scanner finds inside its figures (raster/polygon.h) under the
// context's fill mode; then each figure's outline, closed, is drawn in the
// pen over it, the two mixed separately (under R2_XORPEN the outline's
// pixels inside the fill come back as they were).  A figure's outline is
// one polyline, so a styled pen runs on around its corners.
#include <algorithm>
#include <vector>

#include "gdi/draw.h"
#include "gdi/shapes.h"
#include "raster/blit.h"
#include "raster/polygon.h"

namespace zorvic::gdi {

void detail::fill_figures(const Painter& p, const POINT* points, const int* counts, int figures,
                          int mode) {
  raster::PolygonScanner scanner(points, counts, figures, mode);
  if (scanner.empty()) return;
  const int top = std::max<int>(scanner.top(), p.bounds.top);
  const int bottom = std::min<int>(scanner.bottom(), p.bounds.bottom);
  if (top >= bottom) return;
  // A clip of one rectangle is the painter's bounds: the spans go straight
  // to the span filler, cut to them there, and a solid brush copied
  // straight to the surface to the solid fill.
  const bool simple = !p.dc->complex_clip;
  const raster::SpanBrush& brush = p.brush;
  const bool solid = simple && !brush.lines && brush.rop2 == R2_COPYPEN &&
                     brush.pattern.width == 1 && brush.pattern.height == 1;
  const raster::Target target{p.dc->surface->pixels, p.dc->surface->pitch, p.bounds};
  std::vector<raster::Span> spans;
  for (int y = top; y < bottom; ++y) {
    spans.clear();
    scanner.row(y, spans);
    if (solid) {
      for (const raster::Span& s : spans) {
        const RECT r{std::max<LONG>(s.x0, p.bounds.left), y, std::min<LONG>(s.x1, p.bounds.right),
                     y + 1};
        if (r.left < r.right) raster::fill_solid(*p.dc->surface, r, brush.pattern.cells[0]);
      }
    } else if (simple) {
      for (const raster::Span& s : spans) raster::fill_span(target, brush, y, s.x0, s.x1);
    } else {
      for (const raster::Span& s : spans) p.brush_span(s.y, s.x0, s.x1);
    }
  }
}

void polygon(DeviceContext& dc, const POINT* points, const int* counts, int figures) {
  detail::Painter p;
  if (!detail::make_painter(dc, p)) return;
  if (p.has_brush) {
    detail::fill_figures(p, points, counts, figures, dc.poly_fill_mode);
  }
  if (p.has_pen) {
    const POINT* figure = points;
    for (int f = 0; f < figures; ++f) {
      detail::stroke(dc, figure, counts[f], true);
      figure += counts[f];
    }
  }
  dc.surface->touch();
}

void poly_polyline(DeviceContext& dc, const POINT* points, const DWORD* counts, int figures) {
  const POINT* figure = points;
  for (int f = 0; f < figures; ++f) {
    detail::stroke(dc, figure, static_cast<int>(counts[f]), false);
    figure += counts[f];
  }
}

void polyline_to(DeviceContext& dc, const POINT* points, int count) {
  std::vector<POINT> path;
  path.reserve(static_cast<size_t>(count) + 1);
  path.push_back(dc.position);
  path.insert(path.end(), points, points + count);
  detail::stroke(dc, path.data(), static_cast<int>(path.size()), false);
  dc.position = points[count - 1];
}

}  // namespace zorvic::gdi
