// Line rasterisation: polylines with cosmetic (one-pixel, optionally
// styled) and geometric (wide, round caps and joins, optionally user-styled)
// pens, through a raster-operation mix, clipped to one rectangle.
#pragma once

#include <cstdint>

#include "windows.h"

namespace zorvic::raster {

// Every binary raster operation as dst = (dst & and_mask) ^ xor_mask.
struct Mix {
  uint32_t and_mask;
  uint32_t xor_mask;
};
Mix make_mix(int rop2, uint32_t pen_pixel);
inline uint32_t apply(Mix m, uint32_t dst) { return (dst & m.and_mask) ^ m.xor_mask; }

struct Target {
  uint32_t* pixels;
  int pitch;  // in pixels
  RECT clip;  // already inside the surface; right and bottom exclusive
};

struct LinePen {
  enum class Type { null, cosmetic, geometric };
  Type type = Type::cosmetic;
  int style = PS_SOLID;  // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_USERSTYLE
  int width = 1;         // geometric width in pixels (>= 1)
  const uint32_t* dashes = nullptr;  // PS_USERSTYLE: alternating dash, gap lengths
  int dash_count = 0;
  Mix fg{};            // the pen's colour through the context's mix
  Mix bg{};            // the background colour through the mix, for gaps
  bool fill_gaps = false;  // opaque background mode, cosmetic styles only
};

// Draws the polyline.  Cosmetic pens never paint the final point; the style
// runs on across the segments of one call and starts afresh at the next.
void polyline(const Target& target, const LinePen& pen, const POINT* points, int count);

}  // namespace zorvic::raster
