// Span fills through a mix.  The pure copy of an unmasked brush, the common
// case, stores the pattern's cells directly; every other mix takes each
// cell's own mix (a pattern's cells differ), which make_mix gives cheaply.
#include "raster/spans.h"

#include <algorithm>

namespace zorvic::raster {

void fill_span(const Target& target, const SpanBrush& brush, int y, int x0, int x1) {
  if (y < target.clip.top || y >= target.clip.bottom) return;
  x0 = std::max<int>(x0, target.clip.left);
  x1 = std::min<int>(x1, target.clip.right);
  if (x0 >= x1) return;
  const Pattern& p = brush.pattern;
  uint32_t* row = target.pixels + static_cast<intptr_t>(y) * target.pitch;
  const uint32_t* prow = p.row(y);
  if (!brush.lines && brush.rop2 == R2_COPYPEN) {
    if (p.width == 1) {
      std::fill(row + x0, row + x1, prow[0]);
      return;
    }
    for (int x = x0, px = p.column(x0); x < x1; ++x) {
      row[x] = prow[px];
      if (++px == p.width) px = 0;
    }
    return;
  }
  for (int x = x0, px = p.column(x0); x < x1; ++x) {
    const uint32_t cell = prow[px];
    if (++px == p.width) px = 0;
    if (brush.lines && !on_hatch_line(brush.lines, p, x, y)) continue;
    row[x] = apply(make_mix(brush.rop2, cell), row[x]) & 0x00FFFFFFu;
  }
}

void fill_box(const Target& target, const SpanBrush& brush, int left, int top, int right,
              int bottom) {
  top = std::max<int>(top, target.clip.top);
  bottom = std::min<int>(bottom, target.clip.bottom);
  for (int y = top; y < bottom; ++y) fill_span(target, brush, y, left, right);
}

}  // namespace zorvic::raster
