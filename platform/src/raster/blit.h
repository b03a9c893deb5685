// Rectangle fills and block-transfer rows for the drawing module: solid and
// pattern fills anchored at the surface origin, and any ternary raster
// operation (pattern, source, destination) over one row of pixels.
#pragma once

#include <cstdint>

#include "windows.h"

namespace zorvic::raster {

// r lies inside the surface, right and bottom exclusive.
void fill_solid(uint32_t* pixels, int pitch, const RECT& r, uint32_t pixel);
// Pixel (x, y) takes pattern[(y mod height) * width + (x mod width)].
void fill_pattern(uint32_t* pixels, int pitch, const RECT& r, const uint32_t* pattern, int width,
                  int height);

// The operation code is the ternary raster operation's index byte (bits 16
// to 23 of a BitBlt operation): bit (P * 4 + S * 2 + D) of it is the result
// for pattern bit P, source bit S and destination bit D.
inline bool rop_uses_source(uint8_t code) {
  return ((code >> 2) & 0x33) != (code & 0x33);
}
inline bool rop_uses_pattern(uint8_t code) {
  return ((code >> 4) & 0x0F) != (code & 0x0F);
}

// dst[i] = rop(pat[i], src[i], dst[i]) for n pixels, results kept within
// 0x00FFFFFF.  src or pat may be null when the operation does not use them.
void rop3_row(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat, int n);

}  // namespace zorvic::raster
