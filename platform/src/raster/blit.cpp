// Rectangle fills and block transfers.  A pattern row is laid down once and
// then doubled by copies; transfers work through a row in chunks held on
// the stack, so nothing here allocates.  The common raster operations have
// their own loops; the rest go through the general sum-of-minterms form.
#include "raster/blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvic::raster {

namespace {

// cells[0 .. n-1] = cell.  Up to the first 16-byte boundary cell by cell,
// then four aligned 16-byte stores a step: about a sixth faster than the
// compiler's one-store loop on a whole-surface fill, and unaffected by where
// the row starts.
inline void fill_cells(uint32_t* cells, int n, uint32_t cell) {
#if defined(__SSE2__)
  uint32_t* const end = cells + n;
  while (cells < end && (reinterpret_cast<uintptr_t>(cells) & 15) != 0) *cells++ = cell;
  const __m128i four = _mm_set1_epi32(static_cast<int>(cell));
  for (; end - cells >= 16; cells += 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(cells), four);
    _mm_store_si128(reinterpret_cast<__m128i*>(cells + 4), four);
    _mm_store_si128(reinterpret_cast<__m128i*>(cells + 8), four);
    _mm_store_si128(reinterpret_cast<__m128i*>(cells + 12), four);
  }
  for (; end - cells >= 4; cells += 4) _mm_store_si128(reinterpret_cast<__m128i*>(cells), four);
  while (cells < end) *cells++ = cell;
#else
  std::fill(cells, cells + n, cell);
#endif
}

}  // namespace

void fill_solid(const Surface& surface, const RECT& r, uint32_t cell) {
  const int n = r.right - r.left;
  if (n <= 0) return;
  for (int y = r.top; y < r.bottom; ++y) fill_cells(surface.row(y) + r.left, n, cell);
}

namespace {

// Cells left .. left + n - 1 of the pattern's row for surface row y into
// out[0 .. n-1].
void pattern_span(uint32_t* out, const Pattern& pattern, int y, int left, int n) {
  const uint32_t* prow = pattern.row(y);
  const int width = pattern.width;
  int px = pattern.column(left);
  for (int k = 0; k < n; ++k) {
    out[k] = prow[px];
    if (++px == width) px = 0;
  }
}

}  // namespace

void fill_pattern(const Surface& surface, const RECT& r, const Pattern& pattern) {
  if (pattern.width == 1 && pattern.height == 1) return fill_solid(surface, r, pattern.cells[0]);
  const int n = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* out = surface.row(y) + r.left;
    // One period, then the row doubles: a copy from a whole number of
    // periods back is the same cell.
    int done = std::min(n, pattern.width);
    pattern_span(out, pattern, y, r.left, done);
    while (done < n) {
      int c = std::min(done, n - done);
      std::memcpy(out + done, out, static_cast<size_t>(c) * 4);
      done += c;
    }
  }
}

namespace {

inline uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

}  // namespace

void rop3_row(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat, int n,
              uint32_t keep) {
  switch (code) {
    case 0x00:
      std::fill(dst, dst + n, 0u);
      return;  // BLACKNESS
    case 0xFF:
      std::fill(dst, dst + n, keep);
      return;  // WHITENESS
    case 0xCC:
      std::copy(src, src + n, dst);
      return;  // SRCCOPY
    case 0xF0:
      std::copy(pat, pat + n, dst);
      return;  // PATCOPY
    case 0x55:
      for (int i = 0; i < n; ++i) dst[i] = ~dst[i] & keep;
      return;  // DSTINVERT
    case 0xEE:
      for (int i = 0; i < n; ++i) dst[i] |= src[i];
      return;  // SRCPAINT
    case 0x88:
      for (int i = 0; i < n; ++i) dst[i] &= src[i];
      return;  // SRCAND
    case 0x66:
      for (int i = 0; i < n; ++i) dst[i] ^= src[i];
      return;  // SRCINVERT
    case 0x5A:
      for (int i = 0; i < n; ++i) dst[i] ^= pat[i];
      return;  // PATINVERT
    default:
      break;
  }
  for (int i = 0; i < n; ++i)
    dst[i] = rop3(code, pat ? pat[i] : 0, src ? src[i] : 0, dst[i]) & keep;
}

namespace {

constexpr int kChunk = 256;  // cells of one row handled at a time

// Cells [a, a + n) of destination row y through the operation.
void transfer_chunk(const Transfer& t, int y, int a, int n) {
  uint32_t source[kChunk], pattern[kChunk];
  const uint32_t* s = nullptr;
  const uint32_t* p = nullptr;
  if (t.src) {
    const uint32_t* in = t.src->row(y + t.src_dy) + a + t.src_dx;
    if (const Recolour* m = t.recolour) {
      for (int k = 0; k < n; ++k) source[k] = (in[k] & 0x00FFFFFF) == m->key ? m->match : m->other;
    } else {
      std::memcpy(source, in, static_cast<size_t>(n) * 4);
    }
    s = source;
  }
  if (t.pattern) {
    pattern_span(pattern, *t.pattern, y, a, n);
    p = pattern;
  }
  uint32_t* out = t.dst->row(y) + a;
  const uint32_t keep = t.keep_fourth ? 0xFFFFFFFFu : 0x00FFFFFFu;
  if (!t.lines) return rop3_row(t.code, out, s, p, n, keep);
  // Only the cells on the hatch's lines take the result.
  uint32_t result[kChunk];
  std::memcpy(result, out, static_cast<size_t>(n) * 4);
  rop3_row(t.code, result, s, p, n, keep);
  for (int k = 0; k < n; ++k)
    if (on_hatch_line(t.lines, *t.pattern, a + k, y)) out[k] = result[k];
}

}  // namespace

void transfer(const Transfer& t) {
  const RECT& r = t.rect;
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int n = r.right - r.left;
  if (t.code == 0xF0 && t.pattern && !t.lines)
    return fill_pattern(*t.dst, r, *t.pattern);  // PATCOPY
  const bool same = t.src && t.src->pixels == t.dst->pixels;
  // Within one surface, rows run bottom-up when the source lies above, and
  // chunks right to left when it lies to the left on the same rows, so that
  // no source cell is overwritten before it is read.
  const bool upward = same && t.src_dy < 0;
  const bool leftward = same && t.src_dy == 0 && t.src_dx < 0;
  const bool plain_copy = t.code == 0xCC && !t.recolour;  // memmove takes care of overlap
  for (int i = 0; i < r.bottom - r.top; ++i) {
    const int y = upward ? r.bottom - 1 - i : r.top + i;
    if (plain_copy) {
      std::memmove(t.dst->row(y) + r.left, t.src->row(y + t.src_dy) + r.left + t.src_dx,
                   static_cast<size_t>(n) * 4);
      continue;
    }
    if (!t.src && !t.pattern) {  // the destination alone: no chunks needed
      rop3_row(t.code, t.dst->row(y) + r.left, nullptr, nullptr, n,
               t.keep_fourth ? 0xFFFFFFFFu : 0x00FFFFFFu);
      continue;
    }
    for (int done = 0; done < n; done += kChunk) {
      const int c = std::min(kChunk, n - done);
      transfer_chunk(t, y, leftward ? r.right - done - c : r.left + done, c);
    }
  }
}

void transfer_keeping_fourth(const Transfer& t) {
  Transfer keeping = t;
  keeping.keep_fourth = true;
  transfer(keeping);
}

}  // namespace zorvic::raster
