// Surface formats: one table per way a bitmap stores its pixels (32-bit
// colour, 1-bit monochrome), which the drawing driver picks when a bitmap
// or a window's surface is selected.  All keep 32-bit cells as
// core/surface.h describes; a monochrome surface holds 0x000000 and
// 0xFFFFFF only, and its table maps every colour to one of the two.
//
// The fourth byte of a cell: a window's cells keep it 0.  The cells of a
// 32-bit bitmap (colour_bitmap_format) carry each pixel's fourth byte, and
// those of a section whose pixels have bits outside their colour masks
// carry those bits there (gdi/bitmaps.h), so that raster operations work
// on the whole pixel as Win32's do: an inversion inverts it too.  An 8-bit
// bitmap's cells carry the index they were set with (eight_bit_index).
#pragma once

#include <cstdint>

#include "core/surface.h"
#include "raster/blit.h"
#include "windows.h"

namespace zorvic::raster {

struct Format {
  const char* name;
  int bits_per_pixel;  // as a bitmap of the format reports it: 1, 4, 8, 16, 24 or 32
  // Cells are black or white only: a colour becomes white when the sum of
  // its red, green and blue is at least 383 (the nearer of black and white
  // by distance), black otherwise.  Read by cell() below, inline for
  // SetPixel.
  bool monochrome;

  // Bytes in a row of the format's bitmap bits, as CreateBitmap reads them
  // and GetObject reports them: rows padded to whole WORDs.
  long long (*row_bytes)(int width);
  // Stores bitmap bits (rows of row_bytes(width), top row first; 1 bits
  // most significant bit leftmost, 1 = white; 4 and 8 bits indices into
  // default_colors; 16 bits 5-5-5; 24 and 32 bits blue first) as the
  // surface's cells.
  void (*load_bits)(const Surface& surface, const uint8_t* bits);

  // The spans, fills and block transfers into a surface of the format.
  void (*fill_solid)(const Surface& surface, const RECT& r, uint32_t cell);
  void (*fill_pattern)(const Surface& surface, const RECT& r, const Pattern& pattern);
  void (*transfer)(const Transfer& t);

  // The reverse of load_bits: the cells as bitmap bits, `rows` rows from
  // the top (padding bytes zero).
  void (*store_bits)(const Surface& surface, uint8_t* bits, int rows);
  // Whether a bitmap of the format can be selected into a memory context:
  // the display's depth and monochrome only.
  bool selectable;
  // The cells carry a fourth byte that transfers keep (and invert).
  bool fourth_byte = false;
};

extern const Format colour_format;  // a window's surface
// 32-bit bitmaps and the sections whose pixels hold bits no colour mask
// takes: colour_format whose cells carry a fourth byte.
extern const Format colour_bitmap_format;
extern const Format monochrome_format;
// Device-dependent bitmaps of the other depths CreateBitmap makes.
extern const Format format_4bpp;
extern const Format format_8bpp;
extern const Format format_16bpp;
extern const Format format_24bpp;

// The format CreateBitmap gives a depth: 1, 4, 8, 16, 24 or 32 as is, the
// depths between rounded up to the next of them (0 as 4 bits); null above
// 32.
const Format* format_for_depth(unsigned bits);

// The colours a device-dependent bitmap of 1, 4 or 8 bits stands for: its
// colour table (2, 16 or 256 entries, 0x00RRGGBB), as GetDIBits reports it.
const uint32_t* default_colors(int bits);

// The index of the default 256-entry table an 8-bit bitmap's cell stands
// for: the index it carries in its fourth byte while that entry is still
// its colour (so a colour the table holds twice keeps the index it was set
// with), else the nearest entry.
uint8_t eight_bit_index(uint32_t cell);

// Whether a transfer from a context of format `src` to one of `dst` reads
// the source through a recolouring: monochrome to colour or back.
inline bool converts(const Format& src, const Format& dst) {
  return src.monochrome != dst.monochrome;
}

// A colour, 0x00RRGGBB, as a cell of the format.
inline uint32_t cell(const Format& format, uint32_t rgb) {
  if (!format.monochrome) return rgb;
  unsigned sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
  return sum >= 383 ? 0xFFFFFFu : 0u;
}

// A colour, 0x00RRGGBB, as the 8 x 8 tile of black and white cells (row by
// row) that stands for it on a monochrome surface: its grey level
// (30% red, 59% green, 11% blue, rounded down) whitens (level + 2) / 4 of
// the 64 cells, taken in the order of an ordered-dither matrix, so black
// and white stay whole and mid-grey is a checkerboard.
void monochrome_dither(uint32_t rgb, uint32_t tile[64]);

// Cell (x, y) of a colour pattern brush's pattern on a monochrome surface:
// the same dither, whitening grey level / 4 cells of each 8 x 8 block (so
// not quite all of them for white).
uint32_t monochrome_pattern_cell(uint32_t rgb, int x, int y);

// SetPixel's store: one cell, (x, y) inside the surface.
inline void store(const Surface& surface, int x, int y, uint32_t value) {
  surface.row(y)[x] = value;
}

// A cell as a colour, 0x00RRGGBB.
inline uint32_t load(const Surface& surface, int x, int y) {
  return surface.row(y)[x] & 0x00FFFFFF;
}

}  // namespace zorvic::raster
