// The cell mask of flood fills, a 64-bit word at a time: runs set and
// cleared a word at once, the open cells of a row found a word's 64 cells
// at once (with SSE2, a whole word of open cells in one test), which is
// most of a large fill's work beside painting it.
#include "raster/flood.h"

#include <algorithm>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvic::raster {

bool CellMask::reset(int width, int height) {
  width_ = height_ = 0;
  words_ = (static_cast<size_t>(width) + 63) / 64;
  try {
    bits_.assign(words_ * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    bits_.clear();
    bits_.shrink_to_fit();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

namespace {

// The words of row y that bits x0 .. x1 - 1 (x0 < x1) fall in: the partial
// first and last ones through their masks, whole ones between as stores.
template <bool kSet>
void write_run(uint64_t* r, int x0, int x1) {
  const int first = x0 >> 6, last = (x1 - 1) >> 6;
  const uint64_t head = ~uint64_t{0} << (x0 & 63);
  const uint64_t tail = ~uint64_t{0} >> (63 - ((x1 - 1) & 63));
  auto apply = [&](int word, uint64_t bits) {
    if (kSet)
      r[word] |= bits;
    else
      r[word] &= ~bits;
  };
  if (first == last) return apply(first, head & tail);
  apply(first, head);
  for (int w = first + 1; w < last; ++w) r[w] = kSet ? ~uint64_t{0} : 0;
  apply(last, tail);
}

}  // namespace

void CellMask::set_run(int y, int x0, int x1) {
  if (x0 < x1) write_run<true>(row(y), x0, x1);
}

void CellMask::clear_run(int y, int x0, int x1) {
  if (x0 < x1) write_run<false>(row(y), x0, x1);
}

int CellMask::next_set(int y, int x, int limit) const {
  const uint64_t* r = row(y);
  while (x < limit) {
    const uint64_t w = r[x >> 6] & ~((uint64_t{1} << (x & 63)) - 1);
    if (w) {
      const int found = (x & ~63) + __builtin_ctzll(w);
      return found < limit ? found : limit;
    }
    x = (x & ~63) + 64;
  }
  return limit;
}

int CellMask::next_clear(int y, int x, int limit) const {
  const uint64_t* r = row(y);
  while (x < limit) {
    const uint64_t w = ~r[x >> 6] & ~((uint64_t{1} << (x & 63)) - 1);
    if (w) {
      const int found = (x & ~63) + __builtin_ctzll(w);
      return found < limit ? found : limit;
    }
    x = (x & ~63) + 64;
  }
  return limit;
}

int CellMask::previous_clear(int y, int x, int floor) const {
  const uint64_t* r = row(y);
  while (x > floor) {
    const int last = x - 1;  // the bit to look at first
    const uint64_t below = (last & 63) == 63 ? ~uint64_t{0} : (uint64_t{2} << (last & 63)) - 1;
    const uint64_t w = ~r[last >> 6] & below;
    if (w) {
      const int found = (last & ~63) + 63 - __builtin_clzll(w);
      return found >= floor ? found : floor - 1;
    }
    x = last & ~63;
  }
  return floor - 1;
}

namespace {

#if defined(__SSE2__)
inline __m128i four_cells(const uint32_t* cells) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
}

// Whether all 64 cells are open, tested together, all open being the
// common case inside an area: for a surface colour every cell's
// difference from the key ORed into two registers, for a border colour
// every match.
template <bool kEqual>
inline bool all_open(const uint32_t* cells, __m128i key, __m128i compared) {
  __m128i a = _mm_setzero_si128(), b = a;
  if (kEqual) {
    for (int at = 0; at < 64; at += 8) {
      a = _mm_or_si128(a, _mm_xor_si128(four_cells(cells + at), key));
      b = _mm_or_si128(b, _mm_xor_si128(four_cells(cells + at + 4), key));
    }
    const __m128i off = _mm_and_si128(_mm_or_si128(a, b), compared);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(off, _mm_setzero_si128())) == 0xFFFF;
  }
  for (int at = 0; at < 64; at += 8) {
    a = _mm_or_si128(a, _mm_cmpeq_epi32(_mm_and_si128(four_cells(cells + at), compared), key));
    b = _mm_or_si128(b, _mm_cmpeq_epi32(_mm_and_si128(four_cells(cells + at + 4), compared), key));
  }
  return _mm_movemask_epi8(_mm_or_si128(a, b)) == 0;
}
#endif

// Bit i set where cells[i] is open, for i < n (1 <= n <= 64): where its
// bits under `compared` are `key` (`equal`) or are not.  Sixteen cells a
// step give a 16-bit movemask: four compares of four cells packed with
// saturation (each lane 0 or -1) into one register of sixteen bytes.  Out
// of line, so that the compiler does not hoist its loads above all_open's
// test and hold them across it.
[[gnu::noinline]] uint64_t each_open(const uint32_t* cells, int n, uint32_t key, uint32_t compared,
                                     bool equal) {
  uint64_t bits = 0;
  int i = 0;
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  const __m128i m = _mm_set1_epi32(static_cast<int>(compared));
  auto four = [&](int at) { return _mm_cmpeq_epi32(_mm_and_si128(four_cells(cells + at), m), k); };
  for (; i + 16 <= n; i += 16) {
    const __m128i lo = _mm_packs_epi32(four(i), four(i + 4));
    const __m128i hi = _mm_packs_epi32(four(i + 8), four(i + 12));
    const unsigned got = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)));
    bits |= static_cast<uint64_t>(got) << i;
  }
  for (; i + 4 <= n; i += 4) {
    const unsigned got = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(four(i))));
    bits |= static_cast<uint64_t>(got) << i;
  }
#endif
  for (; i < n; ++i) bits |= static_cast<uint64_t>((cells[i] & compared) == key) << i;
  return equal ? bits : ~bits & (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1);
}

template <bool kEqual>
void mark_rows(CellMask& mask, const uint32_t* pixels, int pitch, const RECT& clip, int origin_x,
               int origin_y, uint32_t key, uint32_t compared) {
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  const __m128i m = _mm_set1_epi32(static_cast<int>(compared));
#endif
  for (int y = clip.top; y < clip.bottom; ++y) {
    const uint32_t* row = pixels + static_cast<intptr_t>(y) * pitch;
    // A mask word at a time: the cells from x to the word's end or the
    // clip's right edge, a whole word first tested at once.
    for (int x = clip.left; x < clip.right;) {
      const int cell = x - origin_x, offset = cell & 63;
      const int n = std::min(64 - offset, static_cast<int>(clip.right) - x);
      uint64_t bits;
#if defined(__SSE2__)
      if (n == 64 && all_open<kEqual>(row + x, k, m))
        bits = ~uint64_t{0};
      else
#endif
        bits = each_open(row + x, n, key, compared, kEqual);
      if (bits) mask.merge_word(y - origin_y, cell >> 6, bits << offset);
      x += n;
    }
  }
}

}  // namespace

void mark_open(CellMask& mask, const uint32_t* pixels, int pitch, const RECT& clip, int origin_x,
               int origin_y, uint32_t key, uint32_t compared, bool equal) {
  key &= compared;
  if (equal) {
    mark_rows<true>(mask, pixels, pitch, clip, origin_x, origin_y, key, compared);
  } else {
    mark_rows<false>(mask, pixels, pitch, clip, origin_x, origin_y, key, compared);
  }
}

namespace detail {

void take_run(CellMask& open, int x, int y, int& x0, int& x1) {
  x0 = open.previous_clear(y, x, 0) + 1;
  x1 = open.next_clear(y, x, open.width());
  open.clear_run(y, x0, x1);
}

}  // namespace detail
}  // namespace zorvic::raster
