// Rectangle fills and block transfers over 32-bit cells: solid and pattern
// fills anchored at the surface origin, and any ternary raster operation
// (pattern, source, destination) over a rectangle, with the source's cells
// recoloured on the way when it is of another format.
#pragma once

#include <cstdint>

#include "core/surface.h"
#include "windows.h"

namespace zorvic::raster {

// A brush in device form: width x height cells of the surface's format, row
// by row, repeating from the surface origin (cell (x, y) paints with
// cells[(y mod height) * width + (x mod width)]).  A solid brush is 1 x 1.
struct Pattern {
  const uint32_t* cells;
  int width;
  int height;
};

// r lies inside the surface, right and bottom exclusive.
void fill_solid(const Surface& surface, const RECT& r, uint32_t cell);
void fill_pattern(const Surface& surface, const RECT& r, const Pattern& pattern);

// The operation code is the ternary raster operation's index byte (bits 16
// to 23 of a BitBlt operation): bit (P * 4 + S * 2 + D) of it is the result
// for pattern bit P, source bit S and destination bit D.
inline bool rop_uses_source(uint8_t code) {
  return ((code >> 2) & 0x33) != (code & 0x33);
}
inline bool rop_uses_pattern(uint8_t code) {
  return ((code >> 4) & 0x0F) != (code & 0x0F);
}

// dst[i] = rop(pat[i], src[i], dst[i]) for n cells, results kept within
// 0x00FFFFFF.  src or pat may be null when the operation does not use them.
void rop3_row(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat, int n);

// How the cells of a source of another format read in the destination's: a
// cell equal to `key` (its low 24 bits) becomes `match`, any other `other`.
struct Recolour {
  uint32_t key;
  uint32_t match;
  uint32_t other;
};

// One block transfer.  `rect` lies inside the destination and, moved by
// (src_dx, src_dy), inside the source.  A source that is the destination
// itself is read as it was before the transfer, however the two overlap.
struct Transfer {
  uint8_t code;  // the ternary operation's index byte
  Surface* dst;
  RECT rect;
  const Surface* src;  // null when the operation reads none
  int src_dx, src_dy;
  const Recolour* recolour;  // null: the source is of the destination's format
  const Pattern* pattern;    // null when the operation uses none
};
void transfer(const Transfer& t);

}  // namespace zorvic::raster
