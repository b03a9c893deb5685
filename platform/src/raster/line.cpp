// Line rasterisation: the sixteen raster-operation mixes, cosmetic one-pixel
// pens (solid and styled) with their fast path for the plain copy mix, and
// the dispatch of wide and user-styled pens to line_wide.cpp.
#include <algorithm>
#include <cstddef>

#include "raster/line.h"

namespace zorvic::raster {

namespace {

using i64 = int64_t;
using i128 = __int128;

bool g_fast_paths = true;

i128 floor_div(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}
i128 ceil_div(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return q;
}

// The part of one segment that falls inside the clip rectangle, as a range
// of steps along the major axis.  The pixel at step i is (major0 + i * sM,
// minor0 + m(i)) with m(i) = ceil((2 * dminor * i - n) / (2n)): the exact
// minor coordinate rounded to nearest, an exact half going to the smaller
// coordinate.  Clipping only narrows the range of i, so it never changes
// which pixels the line chooses.
struct Run {
  i64 n = 0;         // steps of the whole segment (|major delta|)
  i64 first = 0;     // first step inside the clip
  i64 count = 0;     // steps inside the clip
  i64 x = 0, y = 0;  // the pixel at step `first`
  bool x_major = true;
  int s_major = 1, s_minor = 1;
  i64 err = 0;  // > 0 after adding `add` means: step the minor axis too
  i64 add = 0;  // 2 * |minor delta|
  i64 sub = 0;  // 2 * n
};

// Fills `run` for the segment a -> b; run.count is 0 when nothing shows.
void clip_segment(const RECT& clip, const POINT& a, const POINT& b, Run& run) {
  const i64 dx = i64{b.x} - a.x, dy = i64{b.y} - a.y;
  const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  run.x_major = adx >= ady;  // a diagonal steps along x
  const i64 dM = run.x_major ? dx : dy, dm = run.x_major ? dy : dx;
  const i64 M0 = run.x_major ? a.x : a.y, m0 = run.x_major ? a.y : a.x;
  const i64 lo_M = run.x_major ? clip.left : clip.top,
            hi_M = run.x_major ? clip.right : clip.bottom;
  const i64 lo_m = run.x_major ? clip.top : clip.left,
            hi_m = run.x_major ? clip.bottom : clip.right;
  const i64 n = run.x_major ? adx : ady;
  run.n = n;
  run.count = 0;
  if (n == 0 || lo_M >= hi_M || lo_m >= hi_m) return;
  run.s_major = dM > 0 ? 1 : -1;
  run.s_minor = dm >= 0 ? 1 : -1;
  run.add = 2 * (dm < 0 ? -dm : dm);
  run.sub = 2 * n;

  // Both ends inside: every step is (the common case, no division).  Step 0
  // has the remainder -n of m(0) = ceil(-n / 2n) = 0.
  const auto inside = [&clip](const POINT& p) {
    return p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom;
  };
  if (inside(a) && inside(b)) {
    run.first = 0;
    run.count = n;
    run.err = dm >= 0 ? -n : 1 - n;
    run.x = a.x;
    run.y = a.y;
    return;
  }

  // Steps whose major coordinate lies inside the clip.
  i128 first = 0, last = n - 1;
  if (dM > 0) {
    first = std::max<i128>(first, lo_M - M0);
    last = std::min<i128>(last, hi_M - 1 - M0);
  } else {
    first = std::max<i128>(first, M0 - (hi_M - 1));
    last = std::min<i128>(last, M0 - lo_M);
  }
  // Steps whose minor coordinate lies inside: m(i) in [k, K].
  const i128 k = lo_m - m0, K = hi_m - 1 - m0, nn = n;
  if (dm == 0) {
    if (k > 0 || K < 0) return;
  } else if (dm > 0) {
    first = std::max(first, floor_div(2 * nn * (k - 1) + nn, 2 * i128{dm}) + 1);
    last = std::min(last, floor_div(2 * nn * K + nn, 2 * i128{dm}));
  } else {
    const i128 e = -i128{dm};
    first = std::max(first, ceil_div(-(2 * nn * K + nn), 2 * e));
    last = std::min(last, ceil_div(nn - 2 * nn * k, 2 * e) - 1);
  }
  if (first > last) return;

  const i128 num = 2 * i128{dm} * first - nn;
  const i128 q = ceil_div(num, 2 * nn);
  const i64 r = static_cast<i64>(num - q * 2 * nn);  // in (-2n, 0]
  run.first = static_cast<i64>(first);
  run.count = static_cast<i64>(last - first + 1);
  // Mirror the remainder for a falling minor axis so that both directions
  // share one test: err > 0 after the add means one minor step.
  run.err = dm >= 0 ? r : -r - 2 * n + 1;
  const i64 major = M0 + run.s_major * run.first, minor = m0 + static_cast<i64>(q);
  run.x = run.x_major ? major : minor;
  run.y = run.x_major ? minor : major;
}

// Cosmetic dash patterns, in pixels along the major axis: on, off, on, ...
const uint32_t kDot[] = {3, 3};
const uint32_t kDash[] = {18, 6};
const uint32_t kDashDot[] = {9, 6, 3, 6};
const uint32_t kDashDotDot[] = {9, 3, 3, 3, 3, 3};

struct Pattern {
  const uint32_t* lengths = nullptr;  // null: solid
  int count = 0;
  uint64_t period = 0;
};

Pattern cosmetic_pattern(const LinePen& pen) {
  Pattern p;
  switch (pen.style) {
    case PS_DOT:
      p.lengths = kDot, p.count = 2;
      break;
    case PS_DASH:
      p.lengths = kDash, p.count = 2;
      break;
    case PS_DASHDOT:
      p.lengths = kDashDot, p.count = 4;
      break;
    case PS_DASHDOTDOT:
      p.lengths = kDashDotDot, p.count = 6;
      break;
    case PS_USERSTYLE:
      if (pen.dashes && pen.dash_count > 0) p.lengths = pen.dashes, p.count = pen.dash_count;
      break;
    default:
      break;
  }
  for (int i = 0; i < p.count; ++i) p.period += p.lengths[i];
  if (p.period == 0) p.lengths = nullptr;  // nothing but empty lengths: solid
  return p;
}

uint32_t* pixel_at(const Target& t, i64 x, i64 y) {
  return t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + static_cast<ptrdiff_t>(x);
}

// Runs `step` n times, unrolled so that the loop test is paid once per
// eight pixels.
template <typename Step>
inline void fast_loop(i64 n, Step step) {
  for (; n >= 8; n -= 8) {
    step(), step(), step(), step(), step(), step(), step(), step();
  }
  for (; n > 0; --n) step();
}

// Plain stores of one colour: no mix, no style, no per-pixel clip test.
// The remainder is kept so that the minor-axis test is the sign of the
// update itself: a store, two adds and a branch per pixel, plus two adds on
// the rarer kind of pixel (those that step the minor axis on shallow lines,
// those that do not on steep ones), so at most five instructions a pixel.
void draw_fast(const Target& t, const Run& run, uint32_t colour) {
  uint32_t* p = pixel_at(t, run.x, run.y);
  const ptrdiff_t major = run.x_major ? run.s_major : ptrdiff_t{run.s_major} * t.pitch;
  const ptrdiff_t minor = run.x_major ? ptrdiff_t{run.s_minor} * t.pitch : run.s_minor;
  i64 n = run.count;
  if (run.add == 0) {  // horizontal or vertical
    fast_loop(n, [&] {
      *p = colour;
      p += major;
    });
    return;
  }
  const i64 add = run.add, sub = run.sub;
  if (2 * add <= sub) {  // at most every other pixel steps the minor axis
    i64 e = -run.err;
    fast_loop(n, [&] {
      *p = colour;
      p += major;
      e -= add;
      if (e < 0) {
        p += minor;
        e += sub;
      }
    });
  } else {  // most pixels step both axes: take the diagonal and undo it
    const ptrdiff_t diagonal = major + minor;
    const i64 back = sub - add;
    i64 v = -run.err - sub;  // >= 0 after adding `back`: no minor step
    fast_loop(n, [&] {
      *p = colour;
      p += diagonal;
      v += back;
      if (v >= 0) {
        p -= minor;
        v -= sub;
      }
    });
  }
}

// Any mix, any cosmetic style.  `style_pos` is the style position, in steps,
// at the segment's first step (clipped steps advance it as drawn ones do).
void draw_general(const Target& t, const Run& run, const LinePen& pen, const Pattern& pat,
                  uint64_t style_pos) {
  uint32_t* p = pixel_at(t, run.x, run.y);
  const ptrdiff_t major = run.x_major ? run.s_major : ptrdiff_t{run.s_major} * t.pitch;
  const ptrdiff_t minor = run.x_major ? ptrdiff_t{run.s_minor} * t.pitch : run.s_minor;
  int index = 0;
  uint64_t left = 0;  // steps left in the current pattern element
  if (pat.lengths) {
    uint64_t pos = (style_pos + static_cast<uint64_t>(run.first)) % pat.period;
    while (pos >= pat.lengths[index]) pos -= pat.lengths[index++];
    left = pat.lengths[index] - pos;
  }
  i64 err = run.err;
  for (i64 n = run.count; n > 0; --n) {
    if (!pat.lengths || (index & 1) == 0) {
      *p = apply(pen.fg, *p);
    } else if (pen.fill_gaps) {
      *p = apply(pen.bg, *p);
    }
    if (pat.lengths && --left == 0) {
      do {
        index = index + 1 == pat.count ? 0 : index + 1;
      } while (pat.lengths[index] == 0);
      left = pat.lengths[index];
    }
    p += major;
    err += run.add;
    if (err > 0) {
      p += minor;
      err -= run.sub;
    }
  }
}

void polyline_cosmetic(const Target& t, const LinePen& pen, const POINT* points, int count) {
  const Pattern pat = cosmetic_pattern(pen);
  const bool fast = g_fast_paths && !pat.lengths && pen.fg.and_mask == 0;
  uint64_t style_pos = 0;
  Run run;
  for (int s = 0; s + 1 < count; ++s) {
    clip_segment(t.clip, points[s], points[s + 1], run);
    if (run.count > 0) {
      if (fast) {
        draw_fast(t, run, pen.fg.xor_mask);
      } else {
        draw_general(t, run, pen, pat, style_pos);
      }
    }
    if (pat.lengths)
      style_pos = (style_pos + static_cast<uint64_t>(run.n) % pat.period) % pat.period;
  }
}

}  // namespace

Mix make_mix(int rop2, uint32_t pen_pixel) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) rop2 = R2_COPYPEN;
  // rop2 - 1 is the truth table of the operation: bit (2 * pen + dst) holds
  // the result for that pen bit and destination bit.  The result for a
  // destination of all zeros is the xor mask; the bits where it differs
  // from the result for all ones are the bits the destination passes.
  const unsigned table = static_cast<unsigned>(rop2 - 1);
  const uint32_t p = pen_pixel & 0x00FFFFFFu, np = ~pen_pixel & 0x00FFFFFFu;
  const uint32_t on_zero = ((table & 1) ? np : 0) | ((table & 4) ? p : 0);
  const uint32_t on_ones = ((table & 2) ? np : 0) | ((table & 8) ? p : 0);
  return Mix{on_zero ^ on_ones, on_zero};
}

void set_fast_paths(bool enabled) {
  g_fast_paths = enabled;
}
bool fast_paths_enabled() {
  return g_fast_paths;
}

void polyline(const Target& target, const LinePen& pen, const POINT* points, int count) {
  if (pen.type == LinePen::Type::null || pen.style == PS_NULL || !points || count < 2 ||
      !target.pixels)
    return;
  if (target.clip.left >= target.clip.right || target.clip.top >= target.clip.bottom) return;
  if (pen.type == LinePen::Type::geometric) {
    detail::polyline_geometric(target, pen, points, count);
  } else {
    polyline_cosmetic(target, pen, points, count);
  }
}

}  // namespace zorvic::raster
