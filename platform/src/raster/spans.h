// Horizontal spans of a filled shape: the brush's cells laid along one row
// through the context's mix, with a hatched brush in transparent mode
// leaving its gaps alone.  The shapes (gdi/shapes.cpp) reduce every
// interior to such spans.
#pragma once

#include <cstdint>

#include "raster/blit.h"
#include "raster/line.h"
#include "windows.h"

namespace zorvic::raster {

// A brush as a span filler.  `pattern` repeats from its brush origin; when
// `lines` is set (a hatch in transparent mode) only the cells on the
// hatch's lines (on_hatch_line, anchored as the pattern is) are painted.
// The mix is R2_COPYPEN .. R2_WHITE as SetROP2 takes it.  When the
// target's cells carry a fourth byte (`keep_fourth`, raster/format.h) the
// mix works on the whole cell, as Win32 works it on the whole pixel: the
// brush's fourth byte (0 for a colour) against the cell's, so R2_NOT
// inverts it and R2_XORPEN keeps it.  Otherwise results keep red, green
// and blue only.
struct SpanBrush {
  Pattern pattern;
  const uint8_t* lines = nullptr;
  int rop2 = R2_COPYPEN;
  bool keep_fourth = false;
};

// The mix of `rop2` with the brush cell `cell` over all 32 bits of a cell:
// dst = (dst & and_mask) ^ xor_mask.
Mix whole_cell_mix(int rop2, uint32_t cell);

// Cells x0 .. x1 - 1 of row y, cut to the target's clip.
void fill_span(const Target& target, const SpanBrush& brush, int y, int x0, int x1);

// fill_span over rows top .. bottom - 1.
void fill_box(const Target& target, const SpanBrush& brush, int left, int top, int right,
              int bottom);

}  // namespace zorvic::raster
