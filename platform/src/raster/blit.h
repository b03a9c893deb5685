// Rectangle fills and block transfers over 32-bit cells: solid and pattern
// fills anchored at the brush origin, and any ternary raster operation
// (pattern, source, destination) over a rectangle, with the source's cells
// recoloured on the way when it is of another format.
#pragma once

#include <cstdint>

#include "core/surface.h"
#include "windows.h"

namespace zorvic::raster {

// A brush in device form: width x height cells of the surface's format, row
// by row, repeating from the brush origin (org_x, org_y): cell (x, y) paints
// with cells[((y - org_y) mod height) * width + ((x - org_x) mod width)].
// The origin is kept reduced to 0 .. width - 1 and 0 .. height - 1 (see
// anchored).  A solid brush is 1 x 1.
struct Pattern {
  const uint32_t* cells;
  int width;
  int height;
  int org_x = 0;
  int org_y = 0;

  // The pattern row that surface row y (>= 0) paints with.
  const uint32_t* row(int y) const {
    int py = (y - org_y) % height;
    if (py < 0) py += height;
    return cells + static_cast<intptr_t>(py) * width;
  }
  // The column of a pattern row that surface column x (>= 0) starts at.
  int column(int x) const {
    int px = (x - org_x) % width;
    return px < 0 ? px + width : px;
  }
};

// `pattern` repeating from the brush origin (x, y), any values.
inline Pattern anchored(Pattern pattern, long long x, long long y) {
  long long ox = x % pattern.width, oy = y % pattern.height;
  pattern.org_x = static_cast<int>(ox < 0 ? ox + pattern.width : ox);
  pattern.org_y = static_cast<int>(oy < 0 ? oy + pattern.height : oy);
  return pattern;
}

// Whether a hatch's lines (8 x 8, a byte a row, bit 7 - x set where a line
// runs) cover surface cell (x, y) of a pattern anchored as `p` is.
inline bool on_hatch_line(const uint8_t* lines, const Pattern& p, int x, int y) {
  return (lines[(y - p.org_y) & 7] >> (7 - ((x - p.org_x) & 7))) & 1;
}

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
// `keep`: 0x00FFFFFF for cells of red, green and blue only, 0xFFFFFFFF for
// cells that carry a fourth byte.  src or pat may be null when the
// operation does not use them.
void rop3_row(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat, int n,
              uint32_t keep = 0x00FFFFFF);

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
  // A hatch in transparent background mode: only the cells on its lines
  // (see on_hatch_line) take the operation's result; null for all cells.
  const uint8_t* lines = nullptr;
  // The destination's cells carry a fourth byte: the operation works on
  // all 32 bits (an inversion inverts the fourth byte too).
  bool keep_fourth = false;
};
void transfer(const Transfer& t);
// transfer with keep_fourth set: the transfer of colour_bitmap_format.
void transfer_keeping_fourth(const Transfer& t);

}  // namespace zorvic::raster
