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
// The mix is R2_COPYPEN .. R2_WHITE as SetROP2 takes it.
struct SpanBrush {
  Pattern pattern;
  const uint8_t* lines = nullptr;
  int rop2 = R2_COPYPEN;
};

// Cells x0 .. x1 - 1 of row y, cut to the target's clip.
void fill_span(const Target& target, const SpanBrush& brush, int y, int x0, int x1);

// fill_span over rows top .. bottom - 1.
void fill_box(const Target& target, const SpanBrush& brush, int left, int top, int right,
              int bottom);

}  // namespace zorvic::raster
