// Surface formats: one table per way a bitmap stores its pixels (32-bit
// colour, 1-bit monochrome), which the drawing driver picks when a bitmap
// or a window's surface is selected.  Both keep 32-bit cells as
// core/surface.h describes; a monochrome surface holds 0x000000 and
// 0xFFFFFF only, and its table maps every colour to one of the two.
#pragma once

#include <cstdint>

#include "core/surface.h"
#include "raster/blit.h"
#include "windows.h"

namespace zorvic::raster {

struct Format {
  const char* name;
  int bits_per_pixel;  // as a bitmap of the format reports it: 32 or 1
  // Cells are black or white only: a colour becomes white when the sum of
  // its red, green and blue is at least 384 (the nearer end of the grey
  // scale), black otherwise.  Read by cell() below, inline for SetPixel.
  bool monochrome;

  // Bytes in a row of the format's bitmap bits, as CreateBitmap reads them
  // and GetObject reports them: 1-bit rows padded to whole WORDs, 32-bit
  // rows of 4-byte pixels.
  long long (*row_bytes)(int width);
  // Stores bitmap bits (rows of row_bytes(width), top row first; 1 bits
  // most significant bit leftmost, 1 = white; 32-bit pixels blue first) as
  // the surface's cells.
  void (*load_bits)(const Surface& surface, const uint8_t* bits);

  // The spans, fills and block transfers into a surface of the format.
  void (*fill_solid)(const Surface& surface, const RECT& r, uint32_t cell);
  void (*fill_pattern)(const Surface& surface, const RECT& r, const Pattern& pattern);
  void (*transfer)(const Transfer& t);
};

extern const Format colour_format;
extern const Format monochrome_format;

// A colour, 0x00RRGGBB, as a cell of the format.
inline uint32_t cell(const Format& format, uint32_t rgb) {
  if (!format.monochrome) return rgb;
  unsigned sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
  return sum >= 384 ? 0xFFFFFFu : 0u;
}

// SetPixel's store: one cell, (x, y) inside the surface.
inline void store(const Surface& surface, int x, int y, uint32_t value) {
  surface.row(y)[x] = value;
}

// A cell as a colour, 0x00RRGGBB.
inline uint32_t load(const Surface& surface, int x, int y) {
  return surface.row(y)[x] & 0x00FFFFFF;
}

}  // namespace zorvic::raster
