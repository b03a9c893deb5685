// Rectangle, Ellipse and RoundRect.  The box is normalised first (corners
// in any order), and the shape covers columns left .. right - 1 and rows
// top .. bottom - 1 of it.
//
// Rectangle: the outline runs along those edges in the pen; wide pens
// centre on them (PS_INSIDEFRAME moves them in so that they stay inside),
// with round corners.  The brush fills what lies inside the outline; with
// no pen it fills left .. right - 2 by top .. bottom - 2.  A box one pixel
// wide or high draws a line of the pen, a single pixel nothing.
//
// Ellipse and RoundRect are rows of spans (raster/ellipse.h, the corners
// of a rounded rectangle being the quarters of an ellipse of the corner's
// size).  The brush fills the whole shape, and a one-pixel pen then draws
// its edge pixels (those with a neighbour above, below, left or right
// outside it) over it: under R2_NOT the edge comes back as it was.  Wide
// and patterned pens stroke those edge pixels, in order round the shape, as
// a polyline (paint_outlined); a PS_INSIDEFRAME pen too wide for the box
// strokes the rectangle of the box moved in by its reach instead.
//
// A rectangle's outline and fill do not overlap: each of its pixels goes
// through the mix once.
#include "gdi/shapes.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "gdi/draw.h"
#include "gdi/fill.h"
#include "gdi/objects.h"
#include "raster/ellipse.h"
#include "raster/polygon.h"
#include "raster/spans.h"

namespace zorvic::gdi {

using detail::Painter;

namespace {

// Boxes larger than this draw nothing: beyond any surface, and the rows of
// an ellipse are held in memory.
constexpr long long kMaxExtent = 1 << 20;

struct Box {
  long long l, t, r, b;  // r and b exclusive
  long long w() const { return r - l; }
  long long h() const { return b - t; }
};

Box normalised(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

// A span per row: row y of the box covers left[y] .. w - 1 - left[y].
// Paints the rows as the shape: the edge pixels in the pen, the rest in
// the brush (all in the brush when there is no pen).
// `brush_left`, when given, holds the brush's own rows (wider than the
// outline's on some rows).
void paint_rows(const Painter& p, const Box& box, const std::vector<int>& left,
                const std::vector<int>* brush_left = nullptr) {
  const long long w = box.w(), h = box.h();
  auto reach = [&](long long y) -> long long {  // left end, w when the row is outside
    return y < 0 || y >= h ? w : left[static_cast<size_t>(y)];
  };
  if (brush_left && p.has_brush) {
    Painter brush = p;
    brush.has_pen = false;
    paint_rows(brush, box, *brush_left);
    if (!p.has_pen) return;
    brush.has_pen = true;
    brush.has_brush = false;
    paint_rows(brush, box, left);
    return;
  }
  const long long first = std::max<long long>(0, p.bounds.top - box.t);
  const long long last = std::min<long long>(h, p.bounds.bottom - box.t);
  for (long long y = first; y < last; ++y) {
    const long long l = reach(y), r = w - 1 - l;
    if (l > r) continue;
    const long long row = box.t + y;
    if (!p.has_pen) {
      if (p.has_brush) p.brush_span(row, box.l + l, box.l + r + 1);
      continue;
    }
    // The brush first, under the outline too; then the outline.
    if (p.has_brush) p.brush_span(row, box.l + l, box.l + r + 1);
    const long long il = std::max({l + 1, reach(y - 1), reach(y + 1)});
    const long long ir = w - 1 - il;
    if (il > ir) {
      p.pen_span(row, box.l + l, box.l + r + 1);
      continue;
    }
    p.pen_span(row, box.l + l, box.l + il);
    p.pen_span(row, box.l + ir + 1, box.l + r + 1);
  }
}

// The rows of a corner shape of cw x ch (corner[0 .. ch-1], as
// ellipse_rows gives them) placed in the corners of a box h rows high (cw,
// ch no larger than the box): its upper half at the top, its lower half at
// the bottom, full width in between.  A row the corner's shape does not
// reach stays empty across the whole box.
std::vector<int> placed_rows(long long w, long long h, long long cw, long long ch,
                             const std::vector<int>& corner) {
  std::vector<int> left(static_cast<size_t>(h), 0);
  auto at = [&](long long y) {
    const int l = corner[static_cast<size_t>(y)];
    return l > cw - 1 - l ? static_cast<int>(w) : l;
  };
  const long long upper = (ch - 1) / 2, lower = ch / 2;
  for (long long y = 0; y <= upper && y < h; ++y) left[static_cast<size_t>(y)] = at(y);
  for (long long y = lower; y < ch; ++y) {
    const long long row = h - ch + y;
    if (row >= 0 && row < h && row > upper) left[static_cast<size_t>(row)] = at(y);
  }
  return left;
}

// A corner four pixels wide whose walk misses the corner's top row: the
// brush and the region also take the row outside each straight edge, one
// pixel in from that edge's ends at either side (box w wide).
void widen_four_wide_corner(std::vector<int>& left, long long w, long long cw, long long ch,
                            const std::vector<int>& corner) {
  if (cw != 4 || w <= cw) return;
  long long top = 0;
  while (top < ch && corner[static_cast<size_t>(top)] > cw - 1 - corner[static_cast<size_t>(top)])
    ++top;
  if (top == 0 || top >= ch) return;
  const long long h = static_cast<long long>(left.size());
  const int reach = corner[static_cast<size_t>(top)] + 1;
  if (top - 1 < h) left[static_cast<size_t>(top - 1)] = reach;
  if (h - top >= 0 && h - top < h) left[static_cast<size_t>(h - top)] = reach;
}

// RoundRect's rows in a w x h box with cw x ch corners (no larger than the
// box): the corners are quarters of the corner's ellipse; a corner two
// pixels across or less gives a plain rectangle, a single pixel nothing.  With `brush`, the rows
// the brush fills (widen_four_wide_corner).
std::vector<int> rounded_rows(long long w, long long h, long long cw, long long ch,
                              bool brush = false) {
  if (w == 1 && h == 1) return {1};  // a single pixel draws nothing
  if (cw <= 2 || ch <= 2) return std::vector<int>(static_cast<size_t>(h), 0);
  std::vector<int> corner(static_cast<size_t>(ch));
  raster::ellipse_rows(static_cast<int>(cw), static_cast<int>(ch), corner.data());
  std::vector<int> left = placed_rows(w, h, cw, ch, corner);
  if (brush) widen_four_wide_corner(left, w, cw, ch, corner);
  return left;
}

// A wide pen's frame around the centre lines cl..cr by ct..cb: the pen's
// own round shape (an ellipse of its width, half a pixel up and to the
// left for even widths) swept along the four edges, each pixel once.
void wide_frame(const Painter& p, long long cl, long long ct, long long cr, long long cb,
                int width) {
  std::vector<int> nib(static_cast<size_t>(width));
  raster::disc_rows(width, nib.data());
  const long long before = width / 2;
  const long long y0 = std::max<long long>(ct - before, p.bounds.top);
  const long long y1 = std::min<long long>(cb - before + width, p.bounds.bottom);
  for (long long y = y0; y < y1; ++y) {
    long long lo = 0, hi = -1;  // the horizontal edges' reach, if any
    for (long long edge : {ct, cb}) {
      const long long k = y - edge + before;
      if (k < 0 || k >= width) continue;
      const long long a = cl - before + nib[k], b = cr - before + width - 1 - nib[k];
      if (hi < lo) {
        lo = a;
        hi = b;
      } else {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
      }
    }
    // The vertical edges: the pen's rows whose centre row lies on them.
    const long long k0 = std::max<long long>(0, y - cb + before);
    const long long k1 = std::min<long long>(width - 1, y - ct + before);
    long long m = width;
    for (long long k = k0; k <= k1; ++k) m = std::min<long long>(m, nib[k]);
    std::pair<long long, long long> pieces[3];
    int n = 0;
    if (m < width) {
      pieces[n++] = {cl - before + m, cl - before + width - 1 - m};
      pieces[n++] = {cr - before + m, cr - before + width - 1 - m};
    }
    if (hi >= lo) pieces[n++] = {lo, hi};
    // Merged, so that each pixel is mixed once.
    std::sort(pieces, pieces + n);
    long long start = 0, end = -1;
    for (int i = 0; i < n; ++i) {
      if (end >= start && pieces[i].first <= end + 1) {
        end = std::max(end, pieces[i].second);
        continue;
      }
      if (end >= start) p.pen_span(y, start, end + 1);
      start = pieces[i].first;
      end = pieces[i].second;
    }
    if (end >= start) p.pen_span(y, start, end + 1);
  }
}

void touch(DeviceContext& dc) {
  dc.surface->touch();
}

// The polyline in `pen`, through the clip's rectangles (detail::stroke's work).
void stroke_with(DeviceContext& dc, const raster::LinePen& pen, const POINT* points, int count,
                 bool closed);

}  // namespace

namespace detail {

void Painter::brush_rows(long long y0, long long y1, long long x0, long long x1) const {
  y0 = std::max<long long>(y0, bounds.top);
  y1 = std::min<long long>(y1, bounds.bottom);
  for (long long y = y0; y < y1; ++y) brush_span(y, x0, x1);
}

void Painter::span(const raster::SpanBrush& with, long long y, long long x0, long long x1) const {
  if (y < bounds.top || y >= bounds.bottom) return;
  x0 = std::max<long long>(x0, bounds.left);
  x1 = std::min<long long>(x1, bounds.right);
  if (x0 >= x1) return;
  const RECT row{static_cast<LONG>(x0), static_cast<LONG>(y), static_cast<LONG>(x1),
                 static_cast<LONG>(y + 1)};
  for_each_clip_rect(*dc, row, [&](const RECT& r) {
    const raster::Target target{dc->surface->pixels, dc->surface->pitch, r};
    raster::fill_span(target, with, static_cast<int>(y), r.left, r.right);
  });
}

bool make_painter(DeviceContext& dc, Painter& p) {
  const RECT clip = drawable_rect(dc);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
  p.dc = &dc;
  p.bounds = clip;
  if (dc.line_pen_stale) realise_pen(dc);
  p.has_pen = dc.line_pen.type != raster::LinePen::Type::null;
  p.wide_pen = dc.line_pen.type == raster::LinePen::Type::geometric;
  if (p.has_pen && dc.pen_object) {
    p.pen_cell = resolve_color(dc, pen_color(dc, *dc.pen_object));
    p.pen = {{&p.pen_cell, 1, 1}, nullptr, dc.rop2, dc.format->fourth_byte};
  }
  const RealisedBrush& fill = selected_fill(dc);
  p.has_brush = !fill.null;
  if (p.has_brush)
    p.brush = {fill.pattern(), dc.bk_mode == TRANSPARENT ? fill.hatch_lines : nullptr, dc.rop2,
               dc.format->fourth_byte};
  return true;
}

void stroke(DeviceContext& dc, const POINT* points, int count, bool closed) {
  if (count < 1 || !dc.surface) return;
  if (dc.line_pen_stale) realise_pen(dc);
  stroke_with(dc, dc.line_pen, points, count, closed);
}

}  // namespace detail

namespace {

void stroke_with(DeviceContext& dc, const raster::LinePen& pen, const POINT* points, int count,
                 bool closed) {
  if (pen.type == raster::LinePen::Type::null) return;
  std::vector<POINT> ring;
  if (closed) {
    ring.assign(points, points + count);
    ring.push_back(points[0]);
    points = ring.data();
    ++count;
  }
  if (count < 2) return;
  long long l = points[0].x, t = points[0].y, r = l, b = t;
  for (int i = 1; i < count; ++i) {
    l = std::min<long long>(l, points[i].x);
    r = std::max<long long>(r, points[i].x);
    t = std::min<long long>(t, points[i].y);
    b = std::max<long long>(b, points[i].y);
  }
  const long long reach = pen.type == raster::LinePen::Type::geometric ? pen.width / 2 + 2 : 1;
  auto held = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  };
  const RECT bounds{held(l - reach), held(t - reach), held(r + reach + 1), held(b + reach + 1)};
  for_each_clip_rect(dc, bounds, [&](const RECT& clip) {
    const raster::Target target{dc.surface->pixels, dc.surface->pitch, clip};
    raster::polyline(target, pen, points, count);
  });
  dc.surface->touch();
}

}  // namespace

using detail::make_painter;

void rectangle(DeviceContext& dc, int left, int top, int right, int bottom) {
  const Box box = normalised(left, top, right, bottom);
  if (box.w() == 0 || box.h() == 0) return;
  Painter p;
  if (!make_painter(dc, p)) return;
  if (!p.has_pen) {
    if (p.has_brush) {
      p.brush_rows(box.t, box.b - 1, box.l, box.r - 1);
    }
    touch(dc);
    return;
  }
  // The outline's centre line and the pen's reach either side of it.
  long long cl = box.l, ct = box.t, cr = box.r - 1, cb = box.b - 1;
  int before = 0, after = 0;  // pixels the pen covers before and after its centre
  if (p.wide_pen) {
    const int width = dc.line_pen.width;
    if (width > kMaxExtent) return;
    before = width / 2;
    after = (width - 1) / 2;
    if (dc.pen_object && (dc.pen_object->full_style & PS_STYLE_MASK) == PS_INSIDEFRAME) {
      cl += before;
      ct += before;
      cr -= after;
      cb -= after;
      if (cr < cl) cl = cr = (box.l + box.r - 1) / 2;
      if (cb < ct) ct = cb = (box.t + box.b - 1) / 2;
    }
  }
  const POINT corners[5] = {{static_cast<LONG>(cr), static_cast<LONG>(ct)},
                            {static_cast<LONG>(cr), static_cast<LONG>(cb)},
                            {static_cast<LONG>(cl), static_cast<LONG>(cb)},
                            {static_cast<LONG>(cl), static_cast<LONG>(ct)},
                            {static_cast<LONG>(cr), static_cast<LONG>(ct)}};
  if (p.has_brush) {
    p.brush_rows(ct + after + 1, cb - before, cl + after + 1, cr - before);
  }
  if (p.wide_pen) {
    wide_frame(p, cl, ct, cr, cb, dc.line_pen.width);
  } else if (box.w() == 1 || box.h() == 1) {
    if (box.w() == 1 && box.h() == 1) return;
    // A line: each pixel once.
    const POINT line[2] = {{static_cast<LONG>(box.l), static_cast<LONG>(box.t)},
                           {static_cast<LONG>(box.w() == 1 ? box.l : box.r),
                            static_cast<LONG>(box.w() == 1 ? box.b : box.t)}};
    detail::stroke(dc, line, 2, false);
  } else {
    detail::stroke(dc, corners, 5, false);
  }
  touch(dc);
}

namespace {

// The one-pixel outline of a box's shape as a closed ring of points (the
// first repeated at the end), each next to the one before except along
// straight edges: the walk of the cw x ch corner ellipse, its quarters
// moved out to the box's corners, joined by the straight edges (none for an
// ellipse, whose corner is the box).  It starts on the right edge at the
// upper right quarter's middle row and runs counterclockwise (upward
// first), as a styled pen's pattern runs.  A box or corner two pixels
// across or less gives the box's rectangle.
std::vector<POINT> outline_ring(const Box& b, long long cw, long long ch) {
  const LONG l = static_cast<LONG>(b.l), t = static_cast<LONG>(b.t);
  const LONG r = static_cast<LONG>(b.r - 1), btm = static_cast<LONG>(b.b - 1);
  if (b.w() <= 2 || b.h() <= 2 || cw <= 2 || ch <= 2)
    return {{r, t}, {l, t}, {l, btm}, {r, btm}, {r, t}};
  // The walk's four points a step: lower right, lower left, upper left,
  // upper right, each quarter running from the middle rows outward.
  std::vector<POINT> quarter[4];
  const LONG sx = static_cast<LONG>(b.w() - cw), sy = static_cast<LONG>(b.h() - ch);
  int k = 0;
  raster::walk_ellipse(static_cast<int>(cw), static_cast<int>(ch), [&](long long x, long long y) {
    const int q = k++ & 3;
    const LONG dx = q == 0 || q == 3 ? sx : 0, dy = q == 0 || q == 1 ? sy : 0;
    quarter[q].push_back({static_cast<LONG>(l + x + dx), static_cast<LONG>(t + y + dy)});
  });
  std::vector<POINT> ring;
  auto add = [&](const POINT& pt) {
    if (ring.empty() || ring.back().x != pt.x || ring.back().y != pt.y) ring.push_back(pt);
  };
  for (const POINT& pt : quarter[3]) add(pt);
  for (auto it = quarter[2].rbegin(); it != quarter[2].rend(); ++it) add(*it);
  for (const POINT& pt : quarter[1]) add(pt);
  for (auto it = quarter[0].rbegin(); it != quarter[0].rend(); ++it) add(*it);
  add(ring.front());
  return ring;
}

// Whether a one-pixel pen draws a pattern along the outline: the stock
// dashed styles, PS_ALTERNATE and a style of the pen's own; others draw
// solid.
bool patterned(const raster::LinePen& pen) {
  if (pen.type != raster::LinePen::Type::cosmetic) return false;
  return (pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT) || pen.style == PS_ALTERNATE ||
         (pen.style == PS_USERSTYLE && pen.dashes && pen.dash_count > 0);
}

// Ellipse or RoundRect (corner cw x ch) outlined by the line rasteriser:
// the brush fills the rows the one-pixel shape covers, then the one-pixel
// outline's ring of points is stroked as Polyline would stroke it.  A wide
// pen puts its joins at every point.  A patterned one-pixel pen counts its
// pattern a pixel a point round the ring, from its start (PS_ALTERNATE
// being every other pixel, its gaps left).  The box is the shape's own, or
// for a wide PS_INSIDEFRAME pen its inclusive corners moved in by the pen's
// reach (width / 2 on the left and top, (width - 1) / 2 on the right and
// bottom), taken the other way round when they cross; the corner is cut to
// that box.  Once they have crossed, on either axis, the outline is that
// box's rectangle whatever the shape: the pen then covers the box's whole
// width or height, and a narrow ellipse's walk would leave out its ends.
template <typename Rows>
void paint_outlined(DeviceContext& dc, const Painter& p, Box box, long long cw, long long ch,
                    Rows rows_of) {
  raster::LinePen pen = dc.line_pen;
  bool crossed = false;  // PS_INSIDEFRAME's corners taken the other way round
  if (pen.type == raster::LinePen::Type::geometric && dc.pen_object &&
      (dc.pen_object->full_style & PS_STYLE_MASK) == PS_INSIDEFRAME) {
    auto inward = [&crossed](long long& lo, long long& hi, long long before, long long after) {
      long long a = lo + before, z = hi - 1 - after;  // inclusive
      if (z < a) {
        std::swap(a, z);
        crossed = true;
      }
      lo = a;
      hi = z + 1;
    };
    inward(box.l, box.r, pen.width / 2, (pen.width - 1) / 2);
    inward(box.t, box.b, pen.width / 2, (pen.width - 1) / 2);
  }
  if (pen.type == raster::LinePen::Type::cosmetic && pen.style == PS_ALTERNATE) {
    static const uint32_t kEveryOther[] = {1, 1};
    pen.style = PS_USERSTYLE;
    pen.dashes = kEveryOther;
    pen.dash_count = 2;
    pen.fill_gaps = false;
  }
  cw = std::min(cw, box.w());
  ch = std::min(ch, box.h());
  if (p.has_brush) {
    Painter brush = p;
    brush.has_pen = false;
    paint_rows(brush, box, rows_of(box, cw, ch, true));
  }
  const std::vector<POINT> ring = outline_ring(box, crossed ? 0 : cw, crossed ? 0 : ch);
  const int count = static_cast<int>(ring.size());
  // A solid round pen through a mix that gives the same pixel when applied
  // twice may be stroked a piece of the ring at a time: each piece's ends
  // are the same discs as the joins there, and a pixel two pieces cover
  // comes out as once.  The pieces keep the rasteriser's work to their own
  // small bounds.
  const bool pieces = pen.type == raster::LinePen::Type::geometric && pen.style == PS_SOLID &&
                      pen.cap == PS_ENDCAP_ROUND && pen.join == PS_JOIN_ROUND &&
                      (pen.fg.xor_mask & pen.fg.and_mask) == 0;
  constexpr int kPiece = 16;  // segments a piece
  if (!pieces || count <= kPiece + 1) {
    stroke_with(dc, pen, ring.data(), count, false);
    return;
  }
  for (int start = 0; start < count - 1; start += kPiece) {
    const int n = std::min(kPiece + 1, count - start);
    stroke_with(dc, pen, ring.data() + start, n, false);
  }
}

// Whether Ellipse and RoundRect go through paint_outlined.
bool outlined(const DeviceContext& dc, const Painter& p, const Box& box, long long cw,
              long long ch) {
  if (!p.has_pen) return false;
  if (p.wide_pen) return dc.line_pen.width > 1 && dc.line_pen.width <= kMaxExtent;
  return patterned(dc.line_pen) && box.w() > 2 && box.h() > 2 && cw > 2 && ch > 2;
}

std::vector<int> ellipse_of(const Box& b) {
  std::vector<int> rows(static_cast<size_t>(b.h()));
  raster::ellipse_rows(static_cast<int>(b.w()), static_cast<int>(b.h()), rows.data());
  return rows;
}

}  // namespace

void ellipse(DeviceContext& dc, int left, int top, int right, int bottom) {
  const Box box = normalised(left, top, right, bottom);
  if (box.w() == 0 || box.h() == 0 || box.w() > kMaxExtent || box.h() > kMaxExtent) return;
  Painter p;
  if (!make_painter(dc, p)) return;
  if (outlined(dc, p, box, box.w(), box.h()))
    paint_outlined(dc, p, box, box.w(), box.h(),
                   [](const Box& b, long long, long long, bool) { return ellipse_of(b); });
  else
    paint_rows(p, box, ellipse_of(box));
  touch(dc);
}

void round_rect(DeviceContext& dc, int left, int top, int right, int bottom, int width,
                int height) {
  const Box box = normalised(left, top, right, bottom);
  if (box.w() == 0 || box.h() == 0 || box.w() > kMaxExtent || box.h() > kMaxExtent) return;
  Painter p;
  if (!make_painter(dc, p)) return;
  const long long cw = std::min<long long>(box.w(), std::abs(static_cast<long long>(width)));
  const long long ch = std::min<long long>(box.h(), std::abs(static_cast<long long>(height)));
  if (outlined(dc, p, box, cw, ch)) {
    paint_outlined(dc, p, box, cw, ch, [](const Box& b, long long cw, long long ch, bool brush) {
      return rounded_rows(b.w(), b.h(), cw, ch, brush);
    });
  } else {
    const std::vector<int> brush = rounded_rows(box.w(), box.h(), cw, ch, true);
    paint_rows(p, box, rounded_rows(box.w(), box.h(), cw, ch), &brush);
  }
  touch(dc);
}

}  // namespace zorvic::gdi

namespace zorvic::gdi {
namespace {

// The region of rows left[] over a w x h box at (l, t).
Region region_of_rows(long long l, long long t, long long w, const std::vector<int>& left) {
  std::vector<RegionSpan> spans;
  for (size_t y = 0; y < left.size(); ++y) {
    const long long a = left[y], b = w - left[y];
    if (a < b)
      spans.push_back({static_cast<int>(t + static_cast<long long>(y)), static_cast<int>(l + a),
                       static_cast<int>(l + b)});
  }
  return region_from_spans(spans.data(), spans.size());
}

// The box a shape's region covers: one pixel smaller to the right and
// below; an empty box (normalised, so no smaller than 0) becomes the pixel
// before it.  False when nothing is left.
bool region_box(int left, int top, int right, int bottom, Box& box) {
  box = normalised(left, top, right, bottom);
  auto shrink = [](long long& lo, long long& hi) {
    if (hi == lo) {
      --lo;
    } else {
      --hi;
    }
  };
  shrink(box.l, box.r);
  shrink(box.t, box.b);
  return box.w() >= 1 && box.h() >= 1 && box.w() <= kMaxExtent && box.h() <= kMaxExtent;
}

// The rows of the walk's own shape in a w x h box, without the whole
// shapes ellipse_rows gives two pixels across: a box one pixel wide or
// high is whole, otherwise each row the walk reaches spans its pixels (a
// box two pixels wide keeps only its middle rows).
std::vector<int> walk_rows(long long w, long long h) {
  std::vector<int> left(static_cast<size_t>(h), 0);
  if (w == 1 || h == 1) return left;
  std::fill(left.begin(), left.end(), static_cast<int>(w));
  raster::walk_ellipse(static_cast<int>(w), static_cast<int>(h), [&](long long x, long long y) {
    int& l = left[static_cast<size_t>(y)];
    l = std::min<int>(l, static_cast<int>(x));
  });
  return left;
}

}  // namespace

// CreateEllipticRgn: the walk's shape of the smaller box (region_box).
Region elliptic_region(int left, int top, int right, int bottom) {
  Box box;
  if (!region_box(left, top, right, bottom, box)) return {};
  return region_of_rows(box.l, box.t, box.w(), walk_rows(box.w(), box.h()));
}

// CreateRoundRectRgn: corners of the walk's shape of the corner size (cut to
// the smaller box) at the smaller box's corners.
Region round_rect_region(int left, int top, int right, int bottom, int width, int height) {
  Box box;
  if (!region_box(left, top, right, bottom, box)) return {};
  const long long w = box.w(), h = box.h();
  const long long cw = std::min<long long>(w, std::abs(static_cast<long long>(width)));
  const long long ch = std::min<long long>(h, std::abs(static_cast<long long>(height)));
  if (cw < 1 || ch < 1) return region_of_rows(box.l, box.t, w, std::vector<int>(h, 0));
  const std::vector<int> corner = walk_rows(cw, ch);
  std::vector<int> rows = placed_rows(w, h, cw, ch, corner);
  widen_four_wide_corner(rows, w, cw, ch, corner);
  return region_of_rows(box.l, box.t, w, rows);
}

Region polygon_region(const POINT* points, int count, int mode) {
  raster::PolygonScanner scanner(points, &count, 1, mode == WINDING ? WINDING : ALTERNATE);
  if (scanner.empty()) return {};
  std::vector<raster::Span> rows;
  std::vector<RegionSpan> spans;
  for (int y = scanner.top(); y < scanner.bottom(); ++y) {
    rows.clear();
    scanner.row(y, rows);
    for (const raster::Span& s : rows) spans.push_back({s.y, s.x0, s.x1});
  }
  return region_from_spans(spans.data(), spans.size());
}

}  // namespace zorvic::gdi
