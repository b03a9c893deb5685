// The pixels of an ellipse inscribed in a w x h box, as one span a row.
#pragma once

namespace zorvic::raster {

// Fills left[0 .. h-1]: row y of the ellipse covers columns left[y] ..
// w - 1 - left[y] of the box (none when left[y] > w - 1 - left[y]).
void ellipse_rows(int w, int h, int* left);

}  // namespace zorvic::raster
