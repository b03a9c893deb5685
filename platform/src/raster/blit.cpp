// Rectangle fills and ternary raster operations over pixel rows.  The common
// operations have their own loops; the rest go through the general
// sum-of-minterms form, which costs up to eight masks per pixel.
#include "raster/blit.h"

#include <algorithm>

namespace zorvic::raster {

void fill_solid(uint32_t* pixels, int pitch, const RECT& r, uint32_t pixel) {
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = pixels + static_cast<intptr_t>(y) * pitch;
    std::fill(row + r.left, row + r.right, pixel);
  }
}

void fill_pattern(uint32_t* pixels, int pitch, const RECT& r, const uint32_t* pattern, int width,
                  int height) {
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = pixels + static_cast<intptr_t>(y) * pitch;
    const uint32_t* prow = pattern + static_cast<intptr_t>(y % height) * width;
    int px = r.left % width;
    for (int x = r.left; x < r.right; ++x) {
      row[x] = prow[px];
      if (++px == width) px = 0;
    }
  }
}

namespace {

inline uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & 0x00FFFFFF;
}

}  // namespace

void rop3_row(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat, int n) {
  switch (code) {
    case 0x00:
      std::fill(dst, dst + n, 0u);
      return;  // BLACKNESS
    case 0xFF:
      std::fill(dst, dst + n, 0x00FFFFFFu);
      return;  // WHITENESS
    case 0xCC:
      std::copy(src, src + n, dst);
      return;  // SRCCOPY
    case 0xF0:
      std::copy(pat, pat + n, dst);
      return;  // PATCOPY
    case 0x55:
      for (int i = 0; i < n; ++i) dst[i] = ~dst[i] & 0x00FFFFFF;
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
  for (int i = 0; i < n; ++i) dst[i] = rop3(code, pat ? pat[i] : 0, src ? src[i] : 0, dst[i]);
}

}  // namespace zorvic::raster
