// Arcs, pies, chords, AngleArc and Bezier curves, each reduced to a path
// of integer points and drawn as polylines and polygons are.
//
// An arc is a run of the pixels of Ellipse's outline in its box (the walk
// of raster/ellipse.h), chosen between the rays toward (x1, y1) and
// (x2, y2) in the context's arc direction (ArcLoop below tells which);
// the two rays the same give the whole outline.  Arc and ArcTo draw the
// run as a path whose end, the run's last pixel, stays unpainted as any
// line's end; ArcTo's line runs from the current position to the run's
// first pixel, and the position moves to where the second ray meets the
// ellipse inscribed in the box's edges.  Pie closes the path through the
// box's centre pixel, Chord straight back to its start; these two fill it
// with the brush first.  AngleArc is ArcTo's arc on the circle's box.
// A Bezier curve is divided in halves, in 1/16 pixel, until each piece
// is flat (see flat_piece below).
//
// The work follows what can be seen: an arc keeps only the pixels on the
// rows of its outline near the drawable area (the walk itself takes time
// in proportion to the box's width and height).  What is left out lies
// beyond the pen's reach of the drawable area (a styled pen, whose
// pattern counts along the whole path, keeps it all), so the pixels drawn
// are those of the whole path.  A Bezier curve costs at most its 256
// pieces, however large.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// The pixels of an arc, taken from the walk of Ellipse's outline
// (raster::walk_ellipse).  Each quarter of the walk is seen from its own
// centre: the box's centre pixel nearest to that quarter (one centre when
// the box is odd both ways), so that the pixels of a quarter lie at
// angles from 0 to 90 degrees about it.  The rays are seen from the
// box's centre (l + w / 2, t + h / 2).  Angles are measured in the arc's
// direction (a clockwise arc is the counterclockwise one mirrored top to
// bottom, "upper" below meaning the quarters above the middle as mirrored).
// A pixel lying exactly on a ray counts as a hair beyond it in the upper
// quarters and on the left pixel of a middle row, a hair short of it in
// the other lower pixels.  In the arc's direction the walk's pixels form
// one loop: for counterclockwise arcs the upper right quarter as walked
// (from the middle rows up), the upper left backward, the lower left as
// walked, the lower right backward; clockwise the reverse.  A pixel where
// two quarters meet comes twice, once for each.
//
// The arc is the run of the loop from its first pixel beyond the first
// ray (of pixels at the same angle, the first in the loop) through the
// last pixel not beyond the second ray, drawn as a path whose end is that
// last pixel, which stays unpainted as any line's end.  Rays in the same
// direction take the whole loop, from the first pixel beyond the ray
// round to the one before it; so does a sweep that holds no pixel within
// one quarter (see quarter below), while one that passes into another
// quarter draws nothing.
class ArcLoop {
 public:
  using Int = __int128;
  // A direction, y up, with a turn of a hair (ex, ey) added.
  struct Dir {
    Int x, y, ex = 0, ey = 0;
  };
  struct Entry {
    long long x, y;  // box-relative
    long long at;    // place in the loop, 0 .. 4 * steps - 1
    Dir v;           // from the quarter's centre, mirrored when clockwise
  };

  ArcLoop(int w, int h, bool clockwise, Dir s, Dir e)
      : w_(w), h_(h), clockwise_(clockwise), s_(ray(s)), e_(ray(e)) {
    steps_ = 0;
    raster::walk_ellipse(w, h, [&](long long, long long) { ++steps_; });
    steps_ /= 4;
    whole_ = (s_.x == 0 && s_.y == 0) || (e_.x == 0 && e_.y == 0) ||
             (sign(cross(s_, e_)) == 0 && s_.x * e_.x + s_.y * e_.y > 0);
    bool found = false;
    each([&](const Entry& q) {
      if (!found || before(q, first_)) first_ = q, found = true;
    });
    // The run ends before the first pixel beyond the second ray.  An empty
    // run is the whole loop when both rays lie in one quarter, and nothing
    // when its sweep passes from one quarter to another.
    end_ = size();
    if (!whole_)
      each([&](const Entry& q) {
        if (compare(q.v, e_) > 0) end_ = std::min(end_, offset(q));
      });
    if (end_ == 0 && quarter(s_) == quarter(e_)) end_ = size();
  }

  long long size() const { return 4 * steps_; }

  // The place along the arc from its first pixel: -1 for a pixel outside.
  long long place(const Entry& q) const {
    const long long at = offset(q);
    return at < end_ ? at : -1;
  }

  // Calls f(entry) for every pixel of the loop, in the walk's order.
  template <typename F>
  void each(F f) const {
    const long long n = size();
    const long long cx[2] = {w_ / 2, (w_ - 1) / 2}, cy[2] = {(h_ - 1) / 2, h_ / 2};
    long long k = 0;
    raster::walk_ellipse(w_, h_, [&](long long x, long long y) {
      // The walk gives the lower right, lower left, upper left and upper
      // right quarters in turn; the loop counterclockwise runs upper
      // right (0), upper left (1), lower left (2), lower right (3).
      const int q = 3 - static_cast<int>(k % 4);
      const long long step = k / 4;
      ++k;
      long long at = q * steps_ + (q % 2 == 0 ? step : steps_ - 1 - step);
      if (clockwise_) at = n - 1 - at;
      const bool right = q == 0 || q == 3, upper = q < 2;
      const Int flip = clockwise_ ? -1 : 1;
      Int vx = x - cx[right ? 0 : 1], vy = flip * (cy[upper ? 0 : 1] - y);
      const bool up = upper != clockwise_;
      // A pixel on its quarter's own centre (in boxes one or two pixels
      // across) lies where its quarter ends (the upper ones) or starts.
      if (vx == 0 && vy == 0) (right ? vy : vx) = right && up ? 1 : -1;
      // The hair: a turn forward (counterclockwise as measured) or back.
      const Int turn = up || (vy == 0 && vx < 0) ? 1 : -1;
      Entry entry{x, y, at, {vx, vy, -turn * vy, turn * vx}};
      f(entry);
    });
  }

 private:
  // The ray as it is measured: mirrored when clockwise, so that the sweep
  // always turns counterclockwise.
  Dir ray(Dir d) const {
    if (clockwise_) d.y = -d.y;
    return d;
  }
  static int sign(const std::pair<Int, Int>& v) {
    if (v.first != 0) return v.first > 0 ? 1 : -1;
    return v.second > 0 ? 1 : v.second < 0 ? -1 : 0;
  }
  // a x b, and its part in the hair.
  static std::pair<Int, Int> cross(const Dir& a, const Dir& b) {
    return {a.x * b.y - a.y * b.x, a.x * b.ey + a.ex * b.y - a.y * b.ex - a.ey * b.x};
  }
  // Which half turn from the first ray the direction lies in: 0 for turns
  // in [0, 180) degrees, 1 for [180, 360).
  int half(const Dir& d) const {
    const int c = sign(cross(s_, d));
    return c > 0 || (c == 0 && s_.x * d.x + s_.y * d.y > 0) ? 0 : 1;
  }
  // Whether a turns less far from the first ray than b: -1, 0 or 1.
  int compare(const Dir& a, const Dir& b) const {
    const int ha = half(a), hb = half(b);
    if (ha != hb) return ha < hb ? -1 : 1;
    return -sign(cross(a, b));
  }
  bool before(const Entry& a, const Entry& b) const {
    if (const int c = compare(a.v, b.v)) return c < 0;
    return a.at < b.at;
  }
  // The quarter a ray lies in, as measured: 0 for [0, 90] degrees, 1 for
  // (90, 180], 2 for (180, 270), 3 for [270, 360).
  static int quarter(const Dir& d) {
    if (d.y > 0 || (d.y == 0 && d.x > 0)) return d.x >= 0 ? 0 : 1;
    if (d.y == 0) return 1;
    return d.x < 0 ? 2 : 3;
  }
  long long offset(const Entry& q) const { return (q.at - first_.at + size()) % size(); }

  int w_, h_;
  bool clockwise_;
  Dir s_, e_;
  long long steps_ = 0;
  bool whole_ = false;
  Entry first_{};
  long long end_ = 0;
};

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

// A Bezier curve is flattened in 1/16 pixel: its control points are
// scaled by 16 and the curve divided in halves until a piece is flat, or
// eight times at most (256 pieces at most, whatever the curve's size).
// Each midpoint is (a + b + 1) / 2 with the division cut toward zero: a
// half rounds upward, and an even negative sum comes out 1/16 above its
// half.  A piece is flat when, along its main axis (the one its ends
// differ more along, x on a tie), both inner control points lie between
// its ends (level with its start only for a piece running toward larger
// coordinates or none), and either the ends' distance along that axis
// rounds to no whole pixel (halves upward) or both
// inner points lie within one pixel, across the axis, of the line from
// its start that steps by the ends' difference across the axis divided by
// that distance in whole pixels, the step cut to 1/16 toward zero, once
// per whole pixel along the axis (the inner point's distance from the
// start, rounded).  Each piece's end, rounded to the nearest pixel, is the
// next point of the path.
using Fixed = long long;
struct FixedPoint {
  Fixed x, y;
};
struct Piece {
  FixedPoint p[4];
};

// v / 16 rounded to the nearest whole, halves upward.
Fixed to_pixel(Fixed v) {
  const Fixed n = v + 8;
  return n >= 0 ? n / 16 : -((-n + 15) / 16);
}

FixedPoint midpoint(FixedPoint a, FixedPoint b) {
  return {(a.x + b.x + 1) / 2, (a.y + b.y + 1) / 2};
}

bool flat_piece(const Piece& c) {
  // Work along the main axis as u, across it as v.
  const bool x_main = std::llabs(c.p[3].x - c.p[0].x) >= std::llabs(c.p[3].y - c.p[0].y);
  auto u = [&](const FixedPoint& q) { return x_main ? q.x : q.y; };
  auto v = [&](const FixedPoint& q) { return x_main ? q.y : q.x; };
  const Fixed u0 = u(c.p[0]), u3 = u(c.p[3]);
  for (int i = 1; i <= 2; ++i) {
    const Fixed qu = u(c.p[i]);
    if (u3 >= u0 ? (qu < u0 || qu > u3) : (qu < u3 || qu >= u0)) return false;
  }
  const Fixed steps = to_pixel(u3 - u0);
  if (steps == 0) return true;
  const Fixed slope = (v(c.p[3]) - v(c.p[0])) / steps;  // 1/16 per pixel, toward zero
  for (int i = 1; i <= 2; ++i) {
    const Fixed off = v(c.p[i]) - v(c.p[0]) - to_pixel(u(c.p[i]) - u0) * slope;
    if (off > 16 || off < -16) return false;
  }
  return true;
}

void add_bezier(std::vector<POINT>& path, const Piece& c, int depth) {
  if (depth >= 8 || flat_piece(c)) {
    const POINT p{static_cast<LONG>(to_pixel(c.p[3].x)), static_cast<LONG>(to_pixel(c.p[3].y))};
    if (path.back().x != p.x || path.back().y != p.y) path.push_back(p);
    return;
  }
  const FixedPoint a = midpoint(c.p[0], c.p[1]), b = midpoint(c.p[1], c.p[2]),
                   e = midpoint(c.p[2], c.p[3]);
  const FixedPoint d = midpoint(a, b), f = midpoint(b, e), m = midpoint(d, f);
  add_bezier(path, {{c.p[0], a, d, m}}, depth + 1);
  add_bezier(path, {{m, f, e, c.p[3]}}, depth + 1);
}

}  // namespace

namespace {

// Where the ray from the box's centre toward (x, y) meets the ellipse
// inscribed in the box's edges, rounded: the end ArcTo leaves the current
// position at.
POINT ray_end(long long l, long long t, long long r, long long b, int x, int y) {
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, a = (r - l) / 2.0, c = (b - t) / 2.0;
  const double dx = x - cx, dy = y - cy;
  const double reach = std::hypot(dx / a, dy / c);
  if (reach == 0) return {held(std::floor(cx + a + 0.5)), held(std::floor(cy + 0.5))};
  return {held(std::floor(cx + dx / reach + 0.5)), held(std::floor(cy + dy / reach + 0.5))};
}

// The arc of the box between the rays s and e (y up, from the box's
// centre (l + w / 2, t + h / 2)); ArcTo's line runs from the current
// position to the arc's first pixel.
void draw_arc(DeviceContext& dc, ArcKind kind, bool clockwise, int left, int top, int right,
              int bottom, const ArcLoop::Dir& s, const ArcLoop::Dir& e) {
  const long long l = std::min(left, right), r = std::max(left, right);
  const long long t = std::min(top, bottom), b = std::max(top, bottom);
  if (r - l < 1 || b - t < 1 || r - l > kMaxExtent || b - t > kMaxExtent) return;
  const int w = static_cast<int>(r - l), h = static_cast<int>(b - t);
  const long long rx = l + w / 2, ry = t + h / 2;
  const ArcLoop loop(w, h, clockwise, s, e);
  // Only the rows near the drawable area are kept: the pixels left out lie
  // beyond its rows, where the chord that takes their place draws nothing
  // either, and a fill's rows there are not seen.  The arc's first and
  // last pixels are kept wherever they lie: the lines to and from them
  // (ArcTo's, Pie's and Chord's) may cross the drawable area.
  const RECT seen = drawable_rect(dc);
  const long long margin = kept_margin(dc);
  const long long lo = std::clamp<long long>(seen.top - margin - t, 0, h);
  const long long hi = std::clamp<long long>(seen.bottom + margin - t, lo, h);
  std::vector<std::pair<long long, POINT>> kept;
  long long last = -1;
  POINT last_point{0, 0};
  loop.each([&](const ArcLoop::Entry& e) {
    const long long at = loop.place(e);
    if (at < 0) return;
    const POINT p{static_cast<LONG>(l + e.x), static_cast<LONG>(t + e.y)};
    if (at > last) last = at, last_point = p;
    if (at == 0 || (e.y >= lo && e.y < hi)) kept.push_back({at, p});
  });
  std::sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<POINT> path;
  if (kind == ArcKind::arc_to) path.push_back(dc.position);
  auto add_point = [&](POINT p) {
    if (path.empty() || path.back().x != p.x || path.back().y != p.y) path.push_back(p);
  };
  for (const auto& q : kept)
    if (q.first != last) add_point(q.second);
  if (last >= 0) add_point(last_point);
  if (path.empty()) return;
  switch (kind) {
    case ArcKind::arc:
    case ArcKind::arc_to:
      detail::stroke(dc, path.data(), static_cast<int>(path.size()), false);
      break;
    case ArcKind::pie:
      add_point({static_cast<LONG>(rx), static_cast<LONG>(ry)});
      fill_and_stroke(dc, path);
      break;
    case ArcKind::chord:
      fill_and_stroke(dc, path);
      break;
  }
}

}  // namespace

void arc(DeviceContext& dc, ArcKind kind, int left, int top, int right, int bottom, int x1, int y1,
         int x2, int y2) {
  const long long rx = std::min(left, right) + std::abs(static_cast<long long>(right) - left) / 2;
  const long long ry = std::min(top, bottom) + std::abs(static_cast<long long>(bottom) - top) / 2;
  draw_arc(dc, kind, dc.arc_direction == AD_CLOCKWISE, left, top, right, bottom, {x1 - rx, ry - y1},
           {x2 - rx, ry - y2});
  if (kind == ArcKind::arc_to && right != left && bottom != top)
    dc.position = ray_end(std::min(left, right), std::min(top, bottom), std::max(left, right),
                          std::max(top, bottom), x2, y2);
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
  // The arc is ArcTo's on the circle's box, counterclockwise for a
  // positive sweep (whatever the context's direction), from the point of
  // the start angle to that of the end angle, each rounded to the nearest
  // pixel as the position it leaves is: so a sweep of a whole turn, or of
  // none, whose two points round alike draws the whole circle.  Degrees
  // become radians as d * pi / 180, in that order, which settles the
  // points that lie half a pixel between two.
  const double r = radius;
  const double a0 = static_cast<double>(start) * kPi / 180;
  const double a1 = (static_cast<double>(start) + static_cast<double>(sweep)) * kPi / 180;
  auto point = [&](double a) {
    return POINT{held(std::floor(x + r * std::cos(a) + 0.5)),
                 held(std::floor(y - r * std::sin(a) + 0.5))};
  };
  const POINT p0 = point(a0), p1 = point(a1);
  const long long rr = radius;
  if (x - rr < INT_MIN || x + rr > INT_MAX || y - rr < INT_MIN || y + rr > INT_MAX) return;
  draw_arc(dc, ArcKind::arc_to, sweep < 0, static_cast<int>(x - rr), static_cast<int>(y - rr),
           static_cast<int>(x + rr), static_cast<int>(y + rr),
           {ArcLoop::Int{p0.x} - x, ArcLoop::Int{y} - p0.y},
           {ArcLoop::Int{p1.x} - x, ArcLoop::Int{y} - p1.y});
  dc.position = p1;
}

void poly_bezier(DeviceContext& dc, const POINT* points, int count, bool to) {
  std::vector<POINT> path;
  int i = 0;
  if (to) {
    path.push_back(dc.position);
  } else {
    path.push_back(points[0]);
    i = 1;
  }
  auto fixed = [](POINT p) { return FixedPoint{Fixed{p.x} * 16, Fixed{p.y} * 16}; };
  for (; i + 2 < count; i += 3) {
    const POINT from = path.back();
    add_bezier(path, {{fixed(from), fixed(points[i]), fixed(points[i + 1]), fixed(points[i + 2])}},
               0);
    // The curve ends exactly on its end point.
    if (path.back().x != points[i + 2].x || path.back().y != points[i + 2].y)
      path.push_back(points[i + 2]);
  }
  // Win32 flattens in logical coordinates and maps the flattened points.
  if (!dc.mapping.identity) {
    size_t n = 0;
    for (const POINT& p : path) {
      const POINT d = to_device(dc.mapping, p.x, p.y);
      if (n == 0 || d.x != path[n - 1].x || d.y != path[n - 1].y) path[n++] = d;
    }
    path.resize(n);
  }
  detail::stroke(dc, path.data(), static_cast<int>(path.size()), false);
  if (to) dc.position = points[count - 1];
}

}  // namespace zorvic::gdi
