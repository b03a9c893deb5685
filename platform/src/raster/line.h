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
  // Room for a style as the context realises it (a cosmetic pen's own
  // lengths in pixels, twice over when odd); `dashes` may point here.
  uint32_t realised_dashes[32] = {};
  int cap = PS_ENDCAP_ROUND;  // geometric: PS_ENDCAP_ROUND, _SQUARE or _FLAT
  int join = PS_JOIN_ROUND;   // geometric: PS_JOIN_ROUND, _BEVEL or _MITER
  float miter_limit = 10.0f;  // geometric PS_JOIN_MITER: longest miter / width
  Mix fg{};                   // the pen's colour through the context's mix
  Mix bg{};                   // the background colour through the mix, for gaps
  bool fill_gaps = false;     // opaque background mode, the stock cosmetic styles only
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
// pixel counts; PS_INSIDEFRAME, PS_ALTERNATE and unknown styles draw
// solid.
//
// Geometric pens wider than one pixel: each segment is a parallelogram of
// integer corners, its two sides offset from the segment by the half-width
// across it, rounded outward on the side facing +x and to nearest (an exact
// half upward) otherwise; a square end moves the end out by the half-width
// along the segment first, rounded to nearest (an exact half toward the
// segment on a horizontal or vertical one) and outward when it faces +y;
// a flat end stops at the end point.  Round ends and joins add the disc of
// the pen's width (the ellipse of a width x width box whose top-left pixel
// is half a width up and left of the point); a bevel join fills the corners
// of the two segments at the vertex, its outer edge leaving a horizontal or
// vertical incoming segment one pixel before that segment's outer corner; a
// miter join adds the tip where the outer edges through the two outer
// corners meet, rounded to nearest, unless the ideal tip lies beyond
// miter_limit half-widths.  Every
// piece fills as polygons fill, pixel centres inside with left and top
// edges inclusive, and each pixel of the union is mixed once per call.  A
// zero-length segment draws only its round ends.
//
// A geometric pen one pixel wide draws as the cosmetic solid line, and
// paints the final point too unless the last segment is horizontal or
// vertical.
//
// PS_USERSTYLE on a geometric pen: `dashes` in pixels, even entries dashes
// and odd ones gaps (an odd number of them runs twice a period, dashes and
// gaps swapped the second time), the array repeating along the Euclidean length of the
// whole path; each dash is a piece of its segment from its start to its end
// (both offsets from the segment's start rounded toward zero), drawn with
// the pen's ends on both; a
// dash that runs over a vertex takes the pen's join there, and the path's
// end cuts the last dash with the pen's end.  A zero-length dash draws
// nothing, but at the path's start it is a round end's disc, and so is a
// dash that starts right at the path's end.  One pixel wide, dashes count
// the cosmetic line's pixels along the major axis, as the cosmetic pen's
// do, and leave the final point; on a slanted segment a dash that follows
// an empty gap leaves out its first pixel.
// Other styles draw solid.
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
