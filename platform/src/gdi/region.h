// Regions as the driver keeps them: a set of pixels held as y-x bands of
// rectangles.  Each band is a run of rows [top, bottom) holding one or more
// rectangles of that height, sorted by left, neither overlapping nor
// touching; bands are sorted by top, never overlap, and two bands that
// touch are never left with the same rectangles side by side (they are one
// band then).  This is the one form a set of pixels has, so two regions
// are equal exactly when their rectangle lists are, and the count of
// rectangles is the one a program reads back.
//
// Coordinates may be anywhere in the int range: every sum is taken in
// 64-bit arithmetic and the results are held to that range.
#pragma once

#include <cstddef>
#include <vector>

#include "windows.h"

namespace zorvic::gdi {

// One row's run of pixels: y, x0 <= x < x1.
struct RegionSpan {
  int y, x0, x1;
};

struct Region {
  std::vector<RECT> rects;  // banded, as above; empty for no pixels
  RECT box{0, 0, 0, 0};     // their bounding box; all zero when empty

  bool empty() const { return rects.empty(); }
  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int kind() const {
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
  }
};

// The rectangle left..right-1 by top..bottom-1 (the edges in either order);
// no pixels when it has no width or height.
Region region_from_rect(int left, int top, int right, int bottom);
inline Region region_from_rect(const RECT& r) {
  return region_from_rect(r.left, r.top, r.right, r.bottom);
}
// The pixels of `spans`, sorted by y then x0; spans of one row may overlap
// or touch, and empty spans (x1 <= x0) are ignored.
Region region_from_spans(const RegionSpan* spans, size_t count);

// The pixels of any of `count` rectangles, in any order, overlapping or
// not (each as region_from_rect takes it).
Region region_from_rects(const RECT* rects, size_t count);

// RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a minus b) or RGN_COPY (a).
Region combine(const Region& a, const Region& b, int mode);
// Moves the region by (dx, dy); coordinates are held to the int range.
void offset(Region& region, int dx, int dy);
bool contains(const Region& region, int x, int y);
// Whether the rectangle (left <= right, top <= bottom) and the region
// overlap: an edge of one strictly inside the span of the other on both
// axes, so that a rectangle of no width still meets the band it crosses.
bool meets(const Region& region, const RECT& rect);
bool equal(const Region& a, const Region& b);

// The index of the first rectangle whose band reaches below `y` (its bottom
// is greater), or rects.size().
size_t first_band_below(const std::vector<RECT>& rects, int y);

}  // namespace zorvic::gdi
