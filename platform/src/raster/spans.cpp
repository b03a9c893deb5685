// Span fills through a mix.  The pure copy of an unmasked brush, the common
// case, stores the pattern's cells directly; every other mix takes each
// cell's own mix (a pattern's cells differ), which make_mix gives cheaply,
// and a solid brush's one mix for the whole span.
//
// Where a span starts in its pattern: the brush patterns are 8 x 8 (hatches
// and pattern brushes of that size) or 1 x 1 (solid), so a side that is a
// power of two takes its position with a mask; other sizes divide.
#include "raster/spans.h"

#include <algorithm>

namespace zorvic::raster {

namespace {

// (v mod n) in 0 .. n - 1 for n >= 1, v of any sign.
inline int wrap(int v, int n) {
  if ((n & (n - 1)) == 0) return v & (n - 1);
  const int r = v % n;
  return r < 0 ? r + n : r;
}

}  // namespace

Mix whole_cell_mix(int rop2, uint32_t cell) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) rop2 = R2_COPYPEN;
  // As make_mix (raster/line.h), over the fourth byte too: bit
  // (2 * pen + dst) of rop2 - 1 is the result for that pen and destination
  // bit.
  const unsigned table = static_cast<unsigned>(rop2 - 1);
  const uint32_t p = cell, np = ~cell;
  const uint32_t on_zero = ((table & 1) ? np : 0) | ((table & 4) ? p : 0);
  const uint32_t on_ones = ((table & 2) ? np : 0) | ((table & 8) ? p : 0);
  return Mix{on_zero ^ on_ones, on_zero};
}

void fill_span(const Target& target, const SpanBrush& brush, int y, int x0, int x1) {
  if (y < target.clip.top || y >= target.clip.bottom) return;
  x0 = std::max<int>(x0, target.clip.left);
  x1 = std::min<int>(x1, target.clip.right);
  if (x0 >= x1) return;
  const Pattern& p = brush.pattern;
  uint32_t* row = target.pixels + static_cast<intptr_t>(y) * target.pitch;
  const uint32_t* prow = p.cells + static_cast<intptr_t>(wrap(y - p.org_y, p.height)) * p.width;
  if (!brush.lines && brush.rop2 == R2_COPYPEN) {
    if (p.width == 1) {
      std::fill(row + x0, row + x1, prow[0]);
      return;
    }
    for (int x = x0, px = wrap(x0 - p.org_x, p.width); x < x1; ++x) {
      row[x] = prow[px];
      if (++px == p.width) px = 0;
    }
    return;
  }
  Mix (*const mix_of)(int, uint32_t) = brush.keep_fourth ? whole_cell_mix : make_mix;
  const uint32_t keep = brush.keep_fourth ? 0xFFFFFFFFu : 0x00FFFFFFu;
  if (p.width == 1 && !brush.lines) {
    const Mix m = mix_of(brush.rop2, prow[0]);
    for (int x = x0; x < x1; ++x) row[x] = apply(m, row[x]) & keep;
    return;
  }
  // The mixes of the pattern row's cells, once a span (a brush pattern is
  // 8 cells wide); a wider pattern takes each cell's as it goes.
  constexpr int kRowMixes = 16;
  Mix mixes[kRowMixes];
  const bool held = p.width <= kRowMixes && x1 - x0 > p.width;
  if (held)
    for (int i = 0; i < p.width; ++i) mixes[i] = mix_of(brush.rop2, prow[i]);
  for (int x = x0, px = wrap(x0 - p.org_x, p.width); x < x1; ++x) {
    const int at = px;
    if (++px == p.width) px = 0;
    if (brush.lines && !on_hatch_line(brush.lines, p, x, y)) continue;
    row[x] = apply(held ? mixes[at] : mix_of(brush.rop2, prow[at]), row[x]) & keep;
  }
}

void fill_box(const Target& target, const SpanBrush& brush, int left, int top, int right,
              int bottom) {
  top = std::max<int>(top, target.clip.top);
  bottom = std::min<int>(bottom, target.clip.bottom);
  for (int y = top; y < bottom; ++y) fill_span(target, brush, y, left, right);
}

}  // namespace zorvic::raster
