// Stretched block transfers.  The axes are worked out once a transfer, with
// the only divisions.  Each clip rectangle then looks over its runs once:
// a rectangle reading cell for cell moves whole rows as a block transfer
// does; otherwise each destination row is made once from its source rows
// (combined down first when they are several, then across through the
// precomputed columns, with loops of their own for doubling and halving)
// and a row reading the same source rows as the one above repeats it.
// HALFTONE interpolates instead, finding each cell's place in the source as
// it goes.
#include "raster/stretch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The runs of one destination rectangle along an axis: the source cells
// `a[i]` .. `b[i]` of its i-th position (the pick twice for a deleting
// stretch), with what the rectangle's runs share.
struct Runs {
  const int* a;
  const int* b;
  int n;
  bool single;       // every run is one cell
  bool consecutive;  // ... and position i reads the first one's cell plus i
  int widest;        // the longest run
  int low, high;     // the lowest and highest source cell read
  bool pairs;        // position i reads exactly cells a[0] + 2i and a[0] + 2i + 1
  // Single runs reading every other cell (a[0] + 2i), or each cell twice:
  // a[0] + (i + `doubled_from`) / 2, `doubled_from` 0 or 1.
  bool halved, doubled;
  int doubled_from;
};

Runs runs_of(const Axis& axis, bool pick, int first, int last) {
  const int i0 = first - axis.base;
  Runs r{(pick ? axis.pick : axis.lo).data() + i0,
         (pick ? axis.pick : axis.hi).data() + i0,
         last - first,
         true,
         true,
         1,
         INT_MAX,
         INT_MIN,
         true,
         true,
         true,
         0};
  if (r.n > 1 && r.a[1] != r.a[0]) r.doubled_from = 1;
  for (int i = 0; i < r.n; ++i) {
    const int lo = r.a[i], hi = r.b[i];
    if (lo != hi) r.single = r.consecutive = false;
    if (lo != r.a[0] + i) r.consecutive = false;
    if (lo != r.a[0] + 2 * i || hi != lo + 1) r.pairs = false;
    if (lo != hi || lo != r.a[0] + 2 * i) r.halved = false;
    if (lo != hi || lo != r.a[0] + (i + r.doubled_from) / 2) r.doubled = false;
    r.widest = std::max(r.widest, hi - lo + 1);
    r.low = std::min(r.low, lo);
    r.high = std::max(r.high, hi);
  }
  return r;
}

struct And {
  static uint32_t apply(uint32_t x, uint32_t y) { return x & y; }
#if defined(__SSE2__)
  static __m128i apply(__m128i x, __m128i y) {
    return _mm_and_si128(x, y);
  }
#endif
};
struct Or {
  static uint32_t apply(uint32_t x, uint32_t y) { return x | y; }
#if defined(__SSE2__)
  static __m128i apply(__m128i x, __m128i y) {
    return _mm_or_si128(x, y);
  }
#endif
};

#if defined(__SSE2__)
inline __m128i load4(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store4(uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

// out[i] = in[2i] & mask for n cells.
void halved_row(const uint32_t* in, int n, uint32_t mask, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi32(static_cast<int>(mask));
  // Each step reads up to in[2i + 7], one cell past its last pick.
  for (; i + 4 < n; i += 4) {
    const __m128 x0 = _mm_castsi128_ps(load4(in + 2 * i));
    const __m128 x1 = _mm_castsi128_ps(load4(in + 2 * i + 4));
    store4(out + i,
           _mm_and_si128(_mm_castps_si128(_mm_shuffle_ps(x0, x1, _MM_SHUFFLE(2, 0, 2, 0))), keep));
  }
#endif
  for (; i < n; ++i) out[i] = in[2 * i] & mask;
}

// out[i] = in[(i + from) / 2] & mask for n cells, `from` 0 or 1.
void doubled_row(const uint32_t* in, int n, int from, uint32_t mask, uint32_t* out) {
  if (from && n > 0) {
    *out++ = *in++ & mask;
    --n;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi32(static_cast<int>(mask));
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_and_si128(load4(in + i / 2), keep);
    store4(out + i, _mm_unpacklo_epi32(v, v));
    store4(out + i + 4, _mm_unpackhi_epi32(v, v));
  }
#endif
  for (; i < n; ++i) out[i] = in[i / 2] & mask;
}

// out[i] = cells 2i and 2i + 1 of rows `r0` and `r1` combined, for n cells.
template <class Op>
void pair_row(const uint32_t* r0, const uint32_t* r1, int n, uint32_t mask, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi32(static_cast<int>(mask));
  for (; i + 4 <= n; i += 4) {
    const __m128 x0 = _mm_castsi128_ps(Op::apply(load4(r0 + 2 * i), load4(r1 + 2 * i)));
    const __m128 x1 = _mm_castsi128_ps(Op::apply(load4(r0 + 2 * i + 4), load4(r1 + 2 * i + 4)));
    const __m128i even = _mm_castps_si128(_mm_shuffle_ps(x0, x1, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(x0, x1, _MM_SHUFFLE(3, 1, 3, 1)));
    store4(out + i, _mm_and_si128(Op::apply(even, odd), keep));
  }
#endif
  for (; i < n; ++i)
    out[i] =
        Op::apply(Op::apply(r0[2 * i], r0[2 * i + 1]), Op::apply(r1[2 * i], r1[2 * i + 1])) & mask;
}

// How the cells of one transfer read and combine.  Every combination keeps
// (cells recoloured first) the bits of `mask` of the cells' AND or OR, so
// that a deleting stretch keeps the fourth byte only when asked, AND keeps
// none, and a recoloured cell stays as the conversion made it.
struct Reader {
  const Recolour* recolour;
  uint32_t mask;

  explicit Reader(const StretchTransfer& t) : recolour(t.recolour) {
    const uint32_t keep = t.keep_alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    if (t.combine == StretchCombine::all_and)
      mask = 0x00FFFFFFu;
    else
      mask = t.recolour ? 0xFFFFFFFFu : keep;
  }
  uint32_t cell(uint32_t c) const {
    return (c & 0x00FFFFFF) == recolour->key ? recolour->match : recolour->other;
  }
};

// The source cells under source rows `y0` .. `y1` combined down, cells
// `cols.low` .. `cols.high` into `line` (recoloured when the transfer
// converts); the source row itself when it is one row read as it is.
template <class Op>
const uint32_t* combine_down(const Surface& src, const Reader& rd, int y0, int y1, const Runs& cols,
                             uint32_t* line) {
  const int w = cols.high - cols.low + 1;
  const uint32_t* in = src.row(y0) + cols.low;
  if (y0 == y1 && !rd.recolour) return in;
  if (rd.recolour) {
    for (int x = 0; x < w; ++x) line[x] = rd.cell(in[x]);
    for (int y = y0 + 1; y <= y1; ++y) {
      in = src.row(y) + cols.low;
      for (int x = 0; x < w; ++x) line[x] = Op::apply(line[x], rd.cell(in[x]));
    }
  } else {
    const uint32_t* next = src.row(y0 + 1) + cols.low;
    for (int x = 0; x < w; ++x) line[x] = Op::apply(in[x], next[x]);
    for (int y = y0 + 2; y <= y1; ++y) {
      in = src.row(y) + cols.low;
      for (int x = 0; x < w; ++x) line[x] = Op::apply(line[x], in[x]);
    }
  }
  return line;
}

// One destination row's cells from source rows `y0` .. `y1`: each column's
// run combined across.  `line` holds cols.high - cols.low + 1 cells, for
// the rows combined down; it is not touched when one row reads directly.
template <class Op>
void make_row(const Surface& src, const Reader& rd, int y0, int y1, const Runs& cols,
              uint32_t* line, uint32_t* out) {
  const int n = cols.n;
  const int* a = cols.a;
  const int* b = cols.b;
  const uint32_t mask = rd.mask;
  if (y0 == y1 && cols.single) {  // one cell each: gather it
    const uint32_t* in = src.row(y0);
    if (rd.recolour) {
      for (int i = 0; i < n; ++i) out[i] = rd.cell(in[a[i]]) & mask;
    } else if (cols.doubled) {
      doubled_row(in + a[0], n, cols.doubled_from, mask, out);
    } else if (cols.halved) {
      halved_row(in + a[0], n, mask, out);
    } else {
      for (int i = 0; i < n; ++i) out[i] = in[a[i]] & mask;
    }
    return;
  }
  if (cols.pairs && y1 - y0 <= 1 && !rd.recolour)  // halving: two by two cells
    return pair_row<Op>(src.row(y0) + a[0], src.row(y1) + a[0], n, mask, out);
  const uint32_t* down = combine_down<Op>(src, rd, y0, y1, cols, line) - cols.low;
  if (cols.pairs) return pair_row<Op>(down + a[0], down + a[0], n, mask, out);
  if (cols.single) {
    for (int i = 0; i < n; ++i) out[i] = down[a[i]] & mask;
  } else if (cols.widest <= 2) {
    for (int i = 0; i < n; ++i) out[i] = Op::apply(down[a[i]], down[b[i]]) & mask;
  } else {
    for (int i = 0; i < n; ++i) {
      uint32_t v = down[a[i]];
      for (int x = a[i] + 1; x <= b[i]; ++x) v = Op::apply(v, down[x]);
      out[i] = v & mask;
    }
  }
}

void make_row(const StretchTransfer& t, const Reader& rd, int y0, int y1, const Runs& cols,
              uint32_t* line, uint32_t* out) {
  if (t.combine == StretchCombine::all_or)
    make_row<Or>(*t.src, rd, y0, y1, cols, line, out);
  else
    make_row<And>(*t.src, rd, y0, y1, cols, line, out);
}

// The pattern's cells for destination cells x0 .. x0 + n - 1 of row y.
void pattern_row(const StretchTransfer& t, int y, int x0, int n, uint32_t* out) {
  const Pattern& pt = *t.pattern;
  const uint32_t* prow =
      pt.cells +
      static_cast<intptr_t>(mod(static_cast<long long>(y) - t.pattern_origin.y, pt.height)) *
          pt.width;
  int px = mod(static_cast<long long>(x0) - t.pattern_origin.x, pt.width);
  for (int k = 0; k < n; ++k) {
    out[k] = prow[px];
    if (++px == pt.width) px = 0;
  }
}

}  // namespace

void stretch_row(const StretchTransfer& t, int y, int x0, int n, uint32_t* out) {
  if (t.combine == StretchCombine::halftone) return halftone_row(t, y, x0, n, out);
  if (n <= 0) return;
  const bool pick = t.combine == StretchCombine::pick;
  const Runs cols = runs_of(*t.columns, pick, x0, x0 + n);
  const int ry = y - t.rows->base;
  const int y0 = (pick ? t.rows->pick : t.rows->lo)[ry];
  const int y1 = (pick ? t.rows->pick : t.rows->hi)[ry];
  const Reader rd(t);
  std::vector<uint32_t> line;
  if (y0 != y1 || !cols.single) line.resize(static_cast<size_t>(cols.high - cols.low + 1));
  make_row(t, rd, y0, y1, cols, line.data(), out);
}

void stretch(const StretchTransfer& t) {
  const RECT& r = t.rect;
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int n = r.right - r.left;
  if (t.combine == StretchCombine::halftone) {
    uint32_t source[kChunk], pattern[kChunk];
    for (int y = r.top; y < r.bottom; ++y) {
      for (int done = 0; done < n; done += kChunk) {
        const int c = std::min(kChunk, n - done);
        const int x0 = r.left + done;
        if (t.src) halftone_row(t, y, x0, c, source);
        if (t.pattern) pattern_row(t, y, x0, c, pattern);
        rop3_row(t.code, t.dst->row(y) + x0, t.src ? source : nullptr,
                 t.pattern ? pattern : nullptr, c);
      }
    }
    return;
  }
  const bool pick = t.combine == StretchCombine::pick;
  const Runs cols = runs_of(*t.columns, pick, r.left, r.right);
  const Runs rows = runs_of(*t.rows, pick, r.top, r.bottom);
  std::vector<uint32_t> source, pattern(t.pattern ? static_cast<size_t>(n) : 0);
  // A stretch onto the same size reads cell for cell, as a block transfer
  // does: whole cells, fourth byte included, unless the source's fourth
  // bytes would reach cells that keep none (those go through the reader,
  // which drops them).
  const bool block = t.src && !t.recolour && cols.consecutive && rows.consecutive &&
                     (t.keep_fourth || !t.source_fourth);
  const uint32_t keep = t.keep_fourth ? 0xFFFFFFFFu : 0x00FFFFFFu;
  Reader rd(t);
  // Enlarging reads each destination cell from one source cell, whole, as
  // the same size does.
  if (t.keep_fourth && !t.recolour && rows.single && cols.single) rd.mask = 0xFFFFFFFFu;
  std::vector<uint32_t> line;
  if (t.src && !block && (!rows.single || !cols.single))
    line.resize(static_cast<size_t>(cols.high - cols.low + 1));
  if (t.src && !block && t.code != 0xCC) source.resize(static_cast<size_t>(n));
  // The source rows of the row made last, which a row reading the same
  // ones repeats.
  int made0 = -1, made1 = -1;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* drow = t.dst->row(y) + r.left;
    const uint32_t* s = nullptr;
    if (block) {
      s = t.src->row(rows.a[y - r.top]) + cols.a[0];
      if (t.code == 0xCC) {
        std::memmove(drow, s, static_cast<size_t>(n) * 4);
        continue;
      }
    } else if (t.src) {
      const int y0 = rows.a[y - r.top], y1 = rows.b[y - r.top];
      const bool again = y0 == made0 && y1 == made1;
      made0 = y0, made1 = y1;
      if (t.code == 0xCC) {
        if (again)
          std::memcpy(drow, t.dst->row(y - 1) + r.left, static_cast<size_t>(n) * 4);
        else
          make_row(t, rd, y0, y1, cols, line.data(), drow);
        continue;
      }
      if (!again) make_row(t, rd, y0, y1, cols, line.data(), source.data());
      s = source.data();
    }
    if (t.pattern) pattern_row(t, y, r.left, n, pattern.data());
    rop3_row(t.code, drow, s, t.pattern ? pattern.data() : nullptr, n, keep);
  }
}

}  // namespace zorvic::raster
