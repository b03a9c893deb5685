// Arcs, pies, chords, AngleArc and Bezier curves, each reduced to a path
// of integer points (the curve flattened so that each point is a pixel's
// neighbour of the one before) and drawn as polylines and polygons are.
//
// An arc lies on the ellipse of Ellipse's box, through the centres of the
// box's outer pixels: centre ((l + r - 1) / 2, (t + b - 1) / 2), radii
// (r - l - 1) / 2 and (b - t - 1) / 2.  It starts where the ray from the
// centre toward (x1, y1) meets that ellipse and runs, in the context's arc
// direction, to where the ray toward (x2, y2) does; the two rays the same
// give the whole ellipse.  Arc and ArcTo draw it open (its last pixel
// unpainted, as any line's end), Pie closes it through the centre, Chord
// straight back to its start; these two fill it with the brush first.
// A Bezier curve is divided in halves until each piece is within
// half a pixel of its chord.
//
// The work follows what can be seen: an arc traces only the rows of its
// outline near the drawable area, and a piece of a Bezier curve wholly to
// one side of that area goes straight to its end.  What is left out lies
// beyond the pen's reach of the drawable area (a styled pen, whose pattern
// counts along the whole path, keeps it all), so the pixels drawn are
// those of the whole path.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "gdi/draw.h"
#include "gdi/shapes.h"
#include "raster/ellipse.h"
#include "raster/polygon.h"

namespace zorvic::gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Boxes and radii larger than this draw nothing: beyond any surface, and
// their points are held in memory.
constexpr double kMaxExtent = 1 << 20;

LONG held(double v) {
  return static_cast<LONG>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0)));
}

// Appends the point nearest to (x, y) unless it repeats the last; a
// point that only turned the corner between two diagonal neighbours is
// dropped, so that the curve steps diagonally, one pixel thick.
void add(std::vector<POINT>& path, double x, double y, size_t keep = 0) {
  const POINT p{held(x), held(y)};
  if (!path.empty() && path.back().x == p.x && path.back().y == p.y) return;
  const size_t n = path.size();
  if (n >= keep + 2) {
    const POINT& a = path[n - 2];
    if (std::abs(static_cast<long long>(p.x) - a.x) <= 1 &&
        std::abs(static_cast<long long>(p.y) - a.y) <= 1)
      path.pop_back();
  }
  path.push_back(p);
}

// The points of the ellipse about (cx, cy) with radii a, b from parameter
// t0 through sweep (radians, negative clockwise on the screen), the point
// at t being (cx + a cos t, cy - b sin t).
void add_elliptic(std::vector<POINT>& path, double cx, double cy, double a, double b, double t0,
                  double sweep) {
  const double r = std::max({a, b, 1.0});
  const int steps = std::max(4, static_cast<int>(std::ceil(std::abs(sweep) * r * 1.5)));
  const size_t keep = path.size();  // points before the curve stay
  for (int i = 0; i <= steps; ++i) {
    const double t = t0 + sweep * i / steps;
    add(path, cx + a * std::cos(t), cy - b * std::sin(t), keep + 1);
  }
}

// Fills the closed figure with the brush, then outlines it in the pen.
void fill_and_stroke(DeviceContext& dc, const std::vector<POINT>& path) {
  detail::Painter p;
  if (!detail::make_painter(dc, p) || path.empty()) return;
  if (p.has_brush) {
    const int count = static_cast<int>(path.size());
    detail::fill_figures(p, path.data(), &count, 1, dc.poly_fill_mode);
  }
  if (p.has_pen) detail::stroke(dc, path.data(), static_cast<int>(path.size()), true);
  dc.surface->touch();
}

// The outline pixels of Ellipse's w x h box (raster/ellipse.h) on rows
// lo .. hi - 1 of the box, as one loop going clockwise on the screen from
// the top: those with a neighbour above, below, left or right outside the
// shape.  Only the rows asked for are listed.
void ellipse_ring(std::vector<POINT>& ring, long long l, long long t, int w, int h, int lo,
                  int hi) {
  ring.clear();
  std::vector<int> rows(static_cast<size_t>(h));
  raster::ellipse_rows(w, h, rows.data());
  auto reach = [&](int y) { return y < 0 || y >= h ? w : rows[static_cast<size_t>(y)]; };
  const int upper = (h - 1) / 2, mid = w / 2;
  auto put = [&](long long x, long long y) {
    ring.push_back({static_cast<LONG>(x), static_cast<LONG>(y)});
  };
  // The outline's reach on row y: its left end a and the first column
  // right of its left part (il), from the rows y - 1, y and y + 1.
  struct Row {
    int a, b, r0, l1;
  };
  auto row_at = [&](int above, int here, int below) {
    const int a = here, b = w - 1 - a;
    const int il = std::max({a + 1, above, below});
    const int ir = w - 1 - il;
    Row row{a, b, std::max(il > ir ? a : ir + 1, mid), std::min(il > ir ? b : il - 1, mid - 1)};
    if (w == 1) row.r0 = 0, row.l1 = -1;
    return row;
  };
  // The right side downward, then the left side upward.
  int above = reach(lo - 1), here = reach(lo);
  for (int y = lo; y < hi; ++y) {
    const int below = reach(y + 1);
    const Row row = row_at(above, here, below);
    above = here;
    here = below;
    if (row.a > row.b) continue;
    if (y <= upper) {
      for (int x = row.r0; x <= row.b; ++x) put(l + x, t + y);
    } else {
      for (int x = row.b; x >= row.r0; --x) put(l + x, t + y);
    }
  }
  int below = reach(hi);
  here = reach(hi - 1);
  for (int y = hi - 1; y >= lo; --y) {
    const int up = reach(y - 1);
    const Row row = row_at(up, here, below);
    below = here;
    here = up;
    if (row.a > row.b) continue;
    if (y <= upper) {
      for (int x = row.a; x <= row.l1; ++x) put(l + x, t + y);
    } else {
      for (int x = row.l1; x >= row.a; --x) put(l + x, t + y);
    }
  }
}

// How far beyond the drawable rows the path of a curve must be kept so
// that the pixels drawn there stay as they are: the pen's reach and a few
// rows more for the points the path's corners and ends take.  A styled pen
// counts its pattern along the whole path, which must then stay whole.
long long kept_margin(DeviceContext& dc) {
  constexpr long long kWhole = 1LL << 40;
  if (dc.line_pen_stale) realise_pen(dc);
  const raster::LinePen& pen = dc.line_pen;
  if (pen.type == raster::LinePen::Type::null) return 4;
  if (pen.type == raster::LinePen::Type::cosmetic) {
    const bool solid = pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME;
    return solid ? 4 : kWhole;
  }
  if (pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) return kWhole;
  // Half the pen either side, its square ends' corners, a miter's tip.
  double reach = pen.width / 2.0 + 2;
  if (pen.cap == PS_ENDCAP_SQUARE) reach *= 1.5;
  if (pen.join == PS_JOIN_MITER)
    reach = std::max(reach, std::max(1.0f, pen.miter_limit) * pen.width / 2.0 + 2);
  return static_cast<long long>(std::ceil(reach)) + 4;
}

struct Point2 {
  double x, y;
};

// The rows and columns within which a curve's points are kept: the
// drawable area grown by the margin.
struct Kept {
  double left, top, right, bottom;
};

Kept kept_area(DeviceContext& dc) {
  const RECT seen = drawable_rect(dc);
  const double m = static_cast<double>(kept_margin(dc));
  return {seen.left - m, seen.top - m, seen.right + m, seen.bottom + m};
}

void add_bezier(std::vector<POINT>& path, Point2 p0, Point2 p1, Point2 p2, Point2 p3, int depth,
                const Kept& kept) {
  // A piece that lies wholly on one side of the kept area (the curve keeps
  // within its control points) goes straight to its end: neither it nor
  // its chord draws anything that is seen.
  const double min_x = std::min({p0.x, p1.x, p2.x, p3.x}),
               max_x = std::max({p0.x, p1.x, p2.x, p3.x});
  const double min_y = std::min({p0.y, p1.y, p2.y, p3.y}),
               max_y = std::max({p0.y, p1.y, p2.y, p3.y});
  if (max_x < kept.left || min_x > kept.right || max_y < kept.top || min_y > kept.bottom) {
    add(path, p3.x, p3.y);
    return;
  }
  // Flat enough when both control points lie near the chord.
  const double dx = p3.x - p0.x, dy = p3.y - p0.y;
  const double len = std::hypot(dx, dy);
  auto off = [&](Point2 q) {
    if (len == 0) return std::hypot(q.x - p0.x, q.y - p0.y);
    return std::abs((q.x - p0.x) * dy - (q.y - p0.y) * dx) / len;
  };
  if (depth >= 16 || (off(p1) <= 0.5 && off(p2) <= 0.5)) {
    add(path, p3.x, p3.y);
    return;
  }
  auto mid = [](Point2 a, Point2 b) { return Point2{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  const Point2 a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
  const Point2 d = mid(a, b), e = mid(b, c), m = mid(d, e);
  add_bezier(path, p0, a, d, m, depth + 1, kept);
  add_bezier(path, m, e, c, p3, depth + 1, kept);
}

}  // namespace

void arc(DeviceContext& dc, ArcKind kind, int left, int top, int right, int bottom, int x1, int y1,
         int x2, int y2) {
  const double l = std::min(left, right), r = std::max(left, right);
  const double t = std::min(top, bottom), b = std::max(top, bottom);
  if (r - l < 1 || b - t < 1 || r - l > kMaxExtent || b - t > kMaxExtent) return;
  const double cx = (l + r - 1) / 2, cy = (t + b - 1) / 2;
  const double ra = (r - l - 1) / 2, rb = (b - t - 1) / 2;
  auto parameter = [&](int x, int y) {
    const double ux = ra > 0 ? (x - cx) / ra : x - cx;
    const double uy = rb > 0 ? (cy - y) / rb : cy - y;
    return ux == 0 && uy == 0 ? 0.0 : std::atan2(uy, ux);
  };
  const double t0 = parameter(x1, y1), t1 = parameter(x2, y2);
  double sweep = t1 - t0;
  if (dc.arc_direction == AD_CLOCKWISE) {
    while (sweep >= 0) sweep -= 2 * kPi;
  } else {
    while (sweep <= 0) sweep += 2 * kPi;
  }
  std::vector<POINT> path;
  if (kind == ArcKind::arc_to) path.push_back(dc.position);
  // The exact ends rounded, half up, and the outline's pixels between
  // them in the order the arc passes them.
  const size_t keep = path.size() + 1;
  auto end_point = [&](double p) {
    add(path, std::floor(cx + ra * std::cos(p) + 0.5), std::floor(cy - rb * std::sin(p) + 0.5),
        keep);
  };
  end_point(t0);
  // Only the rows near the drawable area are traced: the points of the
  // outline left out lie beyond its rows, where the chord that takes their
  // place draws nothing either, and a fill's rows there are not seen.
  const RECT seen = drawable_rect(dc);
  const long long margin = kept_margin(dc);
  const int h = static_cast<int>(b - t);
  const int lo =
      static_cast<int>(std::clamp<long long>(seen.top - margin - static_cast<long long>(t), 0, h));
  const int hi = static_cast<int>(
      std::clamp<long long>(seen.bottom + margin - static_cast<long long>(t), lo, h));
  std::vector<POINT> ring;
  ellipse_ring(ring, static_cast<long long>(l), static_cast<long long>(t), static_cast<int>(r - l),
               h, lo, hi);
  std::vector<std::pair<double, POINT>> passed;
  for (const POINT& q : ring) {
    double d = parameter(q.x, q.y) - t0;
    if (sweep < 0) d = -d;
    while (d < 0) d += 2 * kPi;
    while (d >= 2 * kPi) d -= 2 * kPi;
    if (d > 0 && d < std::abs(sweep)) passed.push_back({d, q});
  }
  std::stable_sort(passed.begin(), passed.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  // The outline's own pixels are kept as they are, corners included.
  for (const auto& q : passed) add(path, q.second.x, q.second.y, SIZE_MAX - 2);
  end_point(t0 + sweep);
  switch (kind) {
    case ArcKind::arc:
    case ArcKind::arc_to:
      detail::stroke(dc, path.data(), static_cast<int>(path.size()), false);
      if (kind == ArcKind::arc_to) dc.position = path.back();
      break;
    case ArcKind::pie:
      add(path, cx, cy);
      fill_and_stroke(dc, path);
      break;
    case ArcKind::chord:
      fill_and_stroke(dc, path);
      break;
  }
}

void angle_arc(DeviceContext& dc, int x, int y, DWORD radius, float start, float sweep) {
  if (radius > kMaxExtent) return;
  // A circle of no size (the radius is meant to be positive) draws
  // nothing, not even the line to its centre, and leaves the position
  // there, as the reference does.
  if (radius == 0) {
    dc.position = {x, y};
    return;
  }
  std::vector<POINT> path{dc.position};
  const double to_radians = kPi / 180;
  double turn = static_cast<double>(sweep);
  if (std::abs(turn) > 360) turn = std::fmod(turn, 360.0) + (turn > 0 ? 360 : -360);
  add_elliptic(path, x, y, radius, radius, static_cast<double>(start) * to_radians,
               turn * to_radians);
  detail::stroke(dc, path.data(), static_cast<int>(path.size()), false);
  dc.position = path.back();
}

void poly_bezier(DeviceContext& dc, const POINT* points, int count, bool to) {
  const Kept kept = kept_area(dc);
  std::vector<POINT> path;
  Point2 from{0, 0};
  int i = 0;
  if (to) {
    path.push_back(dc.position);
    from = {static_cast<double>(dc.position.x), static_cast<double>(dc.position.y)};
  } else {
    path.push_back(points[0]);
    from = {static_cast<double>(points[0].x), static_cast<double>(points[0].y)};
    i = 1;
  }
  auto at = [&](int k) {
    return Point2{static_cast<double>(points[k].x), static_cast<double>(points[k].y)};
  };
  for (; i + 2 < count; i += 3) {
    add_bezier(path, from, at(i), at(i + 1), at(i + 2), 0, kept);
    // The curve ends exactly on its end point.
    path.back() = points[i + 2];
    from = at(i + 2);
  }
  detail::stroke(dc, path.data(), static_cast<int>(path.size()), false);
  if (to) dc.position = points[count - 1];
}

}  // namespace zorvic::gdi
