// Line rasterisation: polylines with cosmetic (one-pixel, optionally
// styled) and geometric (wide, round caps and joins, optionally user-styled)
// pens, through a raster-operation mix, clipped to one rectangle.
#pragma once

#include <cstdint>

#include "windows.h"

namespace zorvic::raster {

// Every binary raster operation as dst = (dst & and_mask) ^ xor_mask, on
// 24-bit pixels (the top byte of both masks is 0).  An rop2 outside
// R2_BLACK..R2_WHITE is taken as R2_COPYPEN; SetROP2 rejects those earlier.
struct Mix {
  uint32_t and_mask;
  uint32_t xor_mask;
};
Mix make_mix(int rop2, uint32_t pen_pixel);
inline uint32_t apply(Mix m, uint32_t dst) {
  return (dst & m.and_mask) ^ m.xor_mask;
}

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
  Mix fg{};                // the pen's colour through the context's mix
  Mix bg{};                // the background colour through the mix, for gaps
  bool fill_gaps = false;  // opaque background mode, cosmetic styles only
};

// Draws the polyline; a null point array or fewer than two points draw
// nothing, PS_NULL (either type) draws nothing.  Nothing here allocates.
//
// Cosmetic pens (width ignored): one pixel per step along the major axis (x
// when |dx| == |dy|), the minor coordinate rounded to nearest with an exact
// half going to the smaller coordinate; each segment paints its start and
// not its end, so the final point stays unpainted.  Styles count pixels
// along the major axis, continue across the segments of one call, start
// afresh at the next, and count clipped-away pixels too; gaps take `bg`
// only with fill_gaps.  PS_USERSTYLE on a cosmetic pen uses `dashes` as
// pixel counts; PS_INSIDEFRAME, PS_ALTERNATE and unknown styles draw solid.
//
// Geometric pens: every pixel whose centre lies within width / 2 of the
// path (round caps, round joins, the end point included) is mixed once per
// call; even widths sit half a pixel up and to the left, so a horizontal
// line at y covers rows y - w/2 .. y + (w-1)/2.  Width 1 is the same
// 1-wide capsule, which may take two pixels in a column on a slope.  Only
// PS_USERSTYLE is honoured (other styles draw solid): `dashes` in pixels,
// even entries dashes and odd ones gaps, the array repeating along the
// Euclidean length of the path; a dash of length L covers L pixels at width
// 1 and grows by its round caps when wider; a zero-length dash draws nothing
// at width 1 and a dot when wider; an array of zeros draws solid.  A pixel
// centre exactly at a dash's end belongs to the following gap (the solid
// outline has no such ties for integer end points).
void polyline(const Target& target, const LinePen& pen, const POINT* points, int count);

// The solid cosmetic pen with a pure-store mix (and_mask 0, e.g. R2_COPYPEN)
// takes a dedicated loop.  Tests switch it off to compare it pixel for pixel
// with the general loop; it is on by default.  Not thread-safe to toggle
// while another thread draws.
void set_fast_paths(bool enabled);
bool fast_paths_enabled();

namespace detail {
// The geometric (wide and user-styled) half of polyline, in line_wide.cpp.
void polyline_geometric(const Target& target, const LinePen& pen, const POINT* points, int count);
}  // namespace detail

}  // namespace zorvic::raster
