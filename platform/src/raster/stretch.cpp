// Stretched block transfers.  The axes are worked out once a transfer, with
// the only divisions; the rows then gather their cells through the
// precomputed columns, in chunks held on the stack.  HALFTONE interpolates
// instead, finding each cell's place in the source as it goes.
#include "raster/stretch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace zorvic::raster {
namespace {

constexpr int kChunk = 256;  // cells of one row handled at a time

// Products of an extent and a position need up to 66 bits.
using Wide = __int128;

long long floor_div(Wide a, Wide b) {  // b > 0, the quotient fits
  return static_cast<long long>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// The first source cell (from the origin) of destination cell k when
// shrinking `s` cells onto `d`.
long long group_start(long long k, long long s, long long d) {
  if (k <= 0) return 0;
  return std::max(0LL, floor_div(Wide(2) * s * k + 1 - d + 2 * d - 1, Wide(2) * d));
}

inline int mod(long long a, int m) {
  long long r = a % m;
  return static_cast<int>(r < 0 ? r + m : r);
}

}  // namespace

void stretch_axis(long long dst_origin, long long dst_extent, long long src_origin,
                  long long src_extent, int first, int last, bool take_last, Axis& axis,
                  bool whole_single) {
  const long long d = dst_extent < 0 ? -dst_extent : dst_extent;
  const long long s = src_extent < 0 ? -src_extent : src_extent;
  const int n = std::max(0, last - first);
  axis.base = first;
  axis.dst_first = dst_extent > 0 ? dst_origin : dst_origin + dst_extent + 1;
  axis.src_first = src_extent > 0 ? src_origin : src_origin + src_extent + 1;
  axis.src_last = axis.src_first + s - 1;
  axis.src_size = s;
  axis.dst_size = d;
  axis.mirrored = (dst_extent < 0) != (src_extent < 0);
  axis.lo.resize(n);
  axis.hi.resize(n);
  axis.pick.resize(n);
  for (int i = 0; i < n; ++i) {
    const long long p = first + i;
    const long long k = dst_extent > 0 ? p - dst_origin : dst_origin - p;
    long long lo, hi;
    if (d >= s) {
      lo = hi = floor_div((Wide(2) * k + 1) * s - 1, Wide(2) * d);
    } else {
      lo = group_start(k, s, d);
      if (k + 1 >= d) hi = s - 1;
      // A single destination cell of an unmirrored stretch takes all but
      // the last source cell.
      if (d == 1 && s > 1 && !whole_single && dst_extent > 0 && src_extent > 0)
        hi = s - 2;
      else
        hi = group_start(k + 1, s, d) - 1;
      if (hi < lo) hi = lo;
    }
    long long pick = take_last ? hi : lo;
    if (src_extent > 0) {
      lo += src_origin, hi += src_origin, pick += src_origin;
    } else {
      const long long a = src_origin - hi, b = src_origin - lo;
      lo = a, hi = b, pick = src_origin - pick;
    }
    // Positions beyond int stay outside every surface.
    auto fit = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -1, INT_MAX)); };
    axis.lo[i] = fit(lo);
    axis.hi[i] = fit(hi);
    axis.pick[i] = fit(pick);
  }
}

namespace {

inline uint32_t read(const StretchTransfer& t, const uint32_t* row, int x) {
  const uint32_t c = row[x] & (t.keep_alpha ? 0xFFFFFFFFu : 0x00FFFFFFu);
  if (const Recolour* m = t.recolour) return (c & 0x00FFFFFF) == m->key ? m->match : m->other;
  return c;
}

// Where destination position p falls in the source under a halftone
// stretch: at i * |src| / |dst| from the source's first cell, i counting
// from the destination's first (lowest) cell, or back from the source's
// last cell when the two run opposite ways; between cells a and b = a + 1
// (held inside the source rectangle and the surface), `f` of the way to b.
struct Sample {
  int a, b;
  double f;
};

Sample sample(const Axis& axis, int p, int size) {
  double pos = static_cast<double>(static_cast<Wide>(p - axis.dst_first) * axis.src_size) /
               static_cast<double>(axis.dst_size);
  if (axis.mirrored) pos = static_cast<double>(axis.src_size - 1) - pos;
  const double whole = std::floor(pos);
  const long long low = std::max<long long>(axis.src_first, 0);
  const long long high = std::min<long long>(axis.src_last, size - 1);
  auto at = [&](double offset) {
    return static_cast<int>(
        std::clamp<long long>(axis.src_first + static_cast<long long>(offset), low, high));
  };
  return {at(whole), at(whole + 1), pos - whole};
}

inline uint32_t mix_bytes(uint32_t a, uint32_t b, double f, int bytes) {
  uint32_t v = 0;
  for (int k = 0; k < bytes; ++k) {
    const double x = ((a >> 8 * k) & 0xFF) * (1 - f) + ((b >> 8 * k) & 0xFF) * f;
    v |= static_cast<uint32_t>(std::floor(x + 0.5)) << 8 * k;
  }
  return v;
}

void halftone_row(const StretchTransfer& t, int y, int x0, int n, uint32_t* out) {
  const int bytes = t.keep_alpha ? 4 : 3;
  const Sample down = sample(*t.rows, y, t.src->height);
  const uint32_t* upper = t.src->row(down.a);
  const uint32_t* lower = t.src->row(down.b);
  for (int i = 0; i < n; ++i) {
    const Sample across = sample(*t.columns, x0 + i, t.src->width);
    const uint32_t top =
        mix_bytes(read(t, upper, across.a), read(t, upper, across.b), across.f, bytes);
    const uint32_t bottom =
        mix_bytes(read(t, lower, across.a), read(t, lower, across.b), across.f, bytes);
    out[i] = mix_bytes(top, bottom, down.f, bytes);
  }
}

}  // namespace

void stretch_row(const StretchTransfer& t, int y, int x0, int n, uint32_t* out) {
  if (t.combine == StretchCombine::halftone) return halftone_row(t, y, x0, n, out);
  const Axis& cols = *t.columns;
  const Axis& rows = *t.rows;
  const int ry = y - rows.base;
  const int cx = x0 - cols.base;
  if (t.combine == StretchCombine::pick) {
    const uint32_t* in = t.src->row(rows.pick[ry]);
    const int* pick = cols.pick.data() + cx;
    if (!t.recolour) {
      const uint32_t keep = t.keep_alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
      for (int i = 0; i < n; ++i) out[i] = in[pick[i]] & keep;
    } else {
      for (int i = 0; i < n; ++i) out[i] = read(t, in, pick[i]);
    }
    return;
  }
  const bool is_and = t.combine == StretchCombine::all_and;
  const uint32_t start = is_and ? 0x00FFFFFFu : 0u;
  std::fill(out, out + n, start);
  for (int sy = rows.lo[ry]; sy <= rows.hi[ry]; ++sy) {
    const uint32_t* in = t.src->row(sy);
    for (int i = 0; i < n; ++i) {
      uint32_t v = out[i];
      for (int sx = cols.lo[cx + i]; sx <= cols.hi[cx + i]; ++sx)
        v = is_and ? v & read(t, in, sx) : v | read(t, in, sx);
      out[i] = v;
    }
  }
}

void stretch(const StretchTransfer& t) {
  const RECT& r = t.rect;
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int n = r.right - r.left;
  const bool direct = t.code == 0xCC && t.combine == StretchCombine::pick;
  uint32_t source[kChunk], pattern[kChunk];
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* drow = t.dst->row(y) + r.left;
    if (direct) {
      // A row reading the same source row as the one above is its copy.
      if (y > r.top && t.rows->pick[y - t.rows->base] == t.rows->pick[y - 1 - t.rows->base]) {
        std::memcpy(drow, t.dst->row(y - 1) + r.left, static_cast<size_t>(n) * 4);
      } else {
        stretch_row(t, y, r.left, n, drow);
      }
      continue;
    }
    for (int done = 0; done < n; done += kChunk) {
      const int c = std::min(kChunk, n - done);
      const int x0 = r.left + done;
      const uint32_t* s = nullptr;
      const uint32_t* p = nullptr;
      if (t.src) {
        stretch_row(t, y, x0, c, source);
        s = source;
      }
      if (t.pattern) {
        const Pattern& pt = *t.pattern;
        const uint32_t* prow =
            pt.cells +
            static_cast<intptr_t>(mod(static_cast<long long>(y) - t.pattern_origin.y, pt.height)) *
                pt.width;
        int px = mod(static_cast<long long>(x0) - t.pattern_origin.x, pt.width);
        for (int k = 0; k < c; ++k) {
          pattern[k] = prow[px];
          if (++px == pt.width) px = 0;
        }
        p = pattern;
      }
      rop3_row(t.code, t.dst->row(y) + x0, s, p, c);
    }
  }
}

}  // namespace zorvic::raster
