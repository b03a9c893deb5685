// Text pixels: glyph coverage masks composed onto a surface and the box of
// the character cells filled with the background.  The only code that
// writes the pixels of text; the driver decides where each piece goes.
#pragma once

#include <cstdint>

#include "raster/line.h"

namespace zorvic::raster {

// A 1-bit coverage mask: `rows` rows of `pitch` bytes, the leftmost pixel
// of each byte in its most significant bit; `width` pixels a row are used.
struct GlyphMask {
  const uint8_t* bits;
  int pitch;
  int width;
  int rows;
};

// Stores `pixel` at every inked pixel of the mask placed with its top-left
// pixel at (left, top), inside the target's clip.  Positions may lie
// anywhere, far off the surface included.
void draw_glyph_mask(const Target& target, const GlyphMask& mask, long long left, long long top,
                     uint32_t pixel);

// An 8-bit coverage mask (smoothed glyphs): `rows` rows of `pitch` bytes,
// one a pixel, 0 for none of the pixel covered to 255 for all of it.
struct CoverageMask {
  const uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int rows = 0;
};

// Blends `pixel` (0x00RRGGBB) into the target at every covered pixel of
// the mask placed with its top-left pixel at (left, top), inside the
// target's clip.  The coverage is shaded in 17 steps, (coverage * 17) >> 8:
// steps 0 and 1 leave the target as it was, step 16 stores the pixel
// itself, and the steps between move each channel from what was there
// towards the pixel's.  Each step has a ramp value, a share that is larger
// where the text channel is the lighter of the two (smoothing thickens
// dark text on light ground less than light text on dark ground; the two
// ramps mirror each other), which places the text over the far end of the
// scale; other grounds fall in proportion between the text and that.
// The target's cells are colours; the fourth byte of a blended cell is 0,
// as the text colour's own cells are.
void draw_coverage_mask(const Target& target, const CoverageMask& mask, long long left,
                        long long top, uint32_t pixel);

// The character cells of a run of text: a rectangle `width` pixels along
// the baseline and `height` down the cell, whose top-left corner is at
// (x, y) and which turns about it.  The text-space point (u, v) lies at
// (x + u cos + v sin, y - u sin + v cos).
struct CellBox {
  long long x, y;
  long long width;
  int height;
  double cos_a, sin_a;
  bool quarter_turn;  // a multiple of 90 degrees: the box is its bounding rectangle
};

// Stores `pixel` at every pixel of the box inside the target's clip: for a
// quarter turn every pixel of the bounding rectangle (corners rounded
// outwards), otherwise the pixels of that rectangle whose centres fall in
// the turned box (left and top edges in, right and bottom edges out).
void fill_cell_box(const Target& target, const CellBox& box, uint32_t pixel);

// A box of text through a transform that may turn, shear or mirror it: the
// parallelogram with a corner at (x, y) and sides (ux, uy) and (vx, vy),
// all in device pixels (fractions kept).
struct TextParallelogram {
  double x, y;
  double ux, uy, vx, vy;
};

// Stores `pixel` at every pixel inside the target's clip whose centre
// falls in the parallelogram (the sides from its corner in, the far sides
// out).  A degenerate one (sides in line) covers nothing.
void fill_text_parallelogram(const Target& target, const TextParallelogram& box, uint32_t pixel);

}  // namespace zorvic::raster
