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
// outside it) over it: under R2_NOT the edge comes back as it was.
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
void paint_rows(const Painter& p, const Box& box, const std::vector<int>& left) {
  const long long w = box.w(), h = box.h();
  auto reach = [&](long long y) -> long long {  // left end, w when the row is outside
    return y < 0 || y >= h ? w : left[static_cast<size_t>(y)];
  };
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

// The rows of an ellipse of cw x ch placed in the corners of a w x h box
// (cw, ch no larger than the box): its upper half at the top, its lower half at the
// bottom, full width in between.
std::vector<int> rounded_rows(long long h, long long cw, long long ch) {
  std::vector<int> left(static_cast<size_t>(h), 0);
  if (cw < 1 || ch < 1) return left;
  std::vector<int> corner(static_cast<size_t>(ch));
  raster::ellipse_rows(static_cast<int>(cw), static_cast<int>(ch), corner.data());
  const long long upper = (ch - 1) / 2, lower = ch / 2;
  for (long long y = 0; y <= upper && y < h; ++y) left[static_cast<size_t>(y)] = corner[y];
  for (long long y = lower; y < ch; ++y) {
    const long long row = h - ch + y;
    if (row >= 0 && row < h && row > upper) left[static_cast<size_t>(row)] = corner[y];
  }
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
    p.pen = {{&p.pen_cell, 1, 1}, nullptr, dc.rop2};
  }
  const RealisedBrush& fill = selected_fill(dc);
  p.has_brush = !fill.null;
  if (p.has_brush)
    p.brush = {fill.pattern(), dc.bk_mode == TRANSPARENT ? fill.hatch_lines : nullptr, dc.rop2};
  return true;
}

void stroke(DeviceContext& dc, const POINT* points, int count, bool closed) {
  if (count < 1 || !dc.surface) return;
  if (dc.line_pen_stale) realise_pen(dc);
  const raster::LinePen& pen = dc.line_pen;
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

}  // namespace detail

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

// A wide pen around a shape of rows: the ring between the shape grown by
// the pen's reach (kept to the box for PS_INSIDEFRAME) and the shape shrunk
// by it, which the brush fills.  `rows_of` gives a box's rows.
template <typename Rows>
void paint_wide(const Painter& p, const DeviceContext& dc, const Box& box, Rows rows_of) {
  const int width = dc.line_pen.width;
  const long long before = width / 2, after = (width - 1) / 2;
  Box outer{box.l - before, box.t - before, box.r + after, box.b + after};
  if (dc.pen_object && (dc.pen_object->full_style & PS_STYLE_MASK) == PS_INSIDEFRAME) outer = box;
  const long long reach = width;  // the ring's thickness
  const Box inner{outer.l + reach, outer.t + reach, outer.r - reach, outer.b - reach};
  const std::vector<int> out_rows = rows_of(outer);
  std::vector<int> in_rows;
  if (inner.w() > 0 && inner.h() > 0) in_rows = rows_of(inner);
  const long long y0 = std::max<long long>(outer.t, p.bounds.top);
  const long long y1 = std::min<long long>(outer.b, p.bounds.bottom);
  for (long long y = y0; y < y1; ++y) {
    const long long l = out_rows[static_cast<size_t>(y - outer.t)];
    const long long r = outer.w() - 1 - l;
    if (l > r) continue;
    long long il = 1, ir = 0;  // the inner row, in outer's columns
    if (!in_rows.empty() && y >= inner.t && y < inner.b) {
      il = in_rows[static_cast<size_t>(y - inner.t)] + reach;
      ir = outer.w() - 1 - il;
    }
    if (il > ir) {
      p.pen_span(y, outer.l + l, outer.l + r + 1);
      continue;
    }
    p.pen_span(y, outer.l + l, outer.l + il);
    p.pen_span(y, outer.l + ir + 1, outer.l + r + 1);
    if (p.has_brush) p.brush_span(y, outer.l + il, outer.l + ir + 1);
  }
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
  if (p.wide_pen && dc.line_pen.width <= kMaxExtent)
    paint_wide(p, dc, box, ellipse_of);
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
  if (p.wide_pen && dc.line_pen.width <= kMaxExtent) {
    // The ring keeps the corners' size, cut to each box.
    paint_wide(p, dc, box, [&](const Box& b) {
      return rounded_rows(b.h(), std::min(b.w(), cw), std::min(b.h(), ch));
    });
  } else {
    paint_rows(p, box, rounded_rows(box.h(), cw, ch));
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

}  // namespace

Region elliptic_region(int left, int top, int right, int bottom) {
  const Box box = normalised(left, top, right, bottom);
  const long long w = box.w() - 1, h = box.h() - 1;
  if (w < 1 || h < 1 || w > kMaxExtent || h > kMaxExtent) return {};
  if (w == 1 && h == 1) return region_from_rect(left, top, left + 1, top + 1);
  return region_of_rows(box.l, box.t, w, ellipse_of(Box{box.l, box.t, box.l + w, box.t + h}));
}

Region round_rect_region(int left, int top, int right, int bottom, int width, int height) {
  const Box box = normalised(left, top, right, bottom);
  const long long w = box.w() - 1, h = box.h() - 1;
  if (w < 1 || h < 1 || w > kMaxExtent || h > kMaxExtent) return {};
  const long long cw = std::min<long long>(w, std::abs(static_cast<long long>(width)));
  const long long ch = std::min<long long>(h, std::abs(static_cast<long long>(height)));
  return region_of_rows(box.l, box.t, w, rounded_rows(h, cw, ch));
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
