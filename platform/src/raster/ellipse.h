// The pixels of an ellipse inscribed in a w x h box, as one span a row.
#pragma once

namespace zorvic::raster {

// Fills left[0 .. h-1]: row y of the ellipse covers columns left[y] ..
// w - 1 - left[y] of the box (none when left[y] > w - 1 - left[y]).
// Allocates nothing.
void ellipse_rows(int w, int h, int* left);

// Row y (0 <= y < h) of the same ellipse on its own, as left[y] above, in
// time logarithmic in w: for callers that need only a few rows of a large
// box.
int ellipse_row(int w, int h, int y);

}  // namespace zorvic::raster
