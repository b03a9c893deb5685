// The ellipse's rows.  The curve is the ellipse through the centres of the
// box's outer pixels: centre ((w-1)/2, (h-1)/2), radii (w-1)/2 and
// (h-1)/2.  It is traced both ways, each column taking the row nearest to
// the curve and each row the column nearest to it (an exact half going
// toward the centre); a row's span reaches out to the farthest pixel the
// trace put in it.  Boxes two pixels wide or high or less are filled whole,
// except a single pixel, which stays empty.
//
// Win32 gives the same pixels for most boxes (every square up to 9 x 9,
// 16 x 16, 17 x 17, 40 x 40, 12 x 7, 21 x 11, 31 x 15, 100 x 60), but it
// draws the curve as straight pieces: its row ends step unevenly, its
// narrow ends come out flatter (a 10 x 3 box's top row reaches only the
// points at 45 degrees, a 3 x 10 box covers rows 1 to 8), and some boxes
// (20 x 10, 5 x 7, 12 x 8) differ by a pixel at a row's end.
#include "raster/ellipse.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvic::raster {

namespace {

// The grid value off + k (k >= 0) nearest to v >= 0, an exact half toward
// the smaller, as k.
long long nearest(double v, double off) {
  const double k = std::floor(v - off);
  const double below = v - (off + k);
  return std::max(0LL, static_cast<long long>(below > 0.5 ? k + 1 : k));
}

}  // namespace

void ellipse_rows(int w, int h, int* left) {
  if (w <= 0 || h <= 0) return;
  if (w == 1 && h == 1) {
    left[0] = 1;
    return;
  }
  if (w <= 2 || h <= 2) {
    std::fill(left, left + h, 0);
    return;
  }
  const double a = (w - 1) / 2.0, b = (h - 1) / 2.0;
  const double ox = ((w - 1) % 2) / 2.0, oy = ((h - 1) % 2) / 2.0;
  // reach[j]: the largest dx index k (dx = ox + k) traced on the rows at
  // dy = oy + j.
  const int rows_half = (h + 1) / 2, cols_half = (w + 1) / 2;
  std::vector<int> reach(static_cast<size_t>(rows_half), -1);
  for (int k = 0; k < cols_half; ++k) {
    const double dx = ox + k;
    const double y = b * std::sqrt(std::max(0.0, 1.0 - (dx / a) * (dx / a)));
    const long long j = std::min<long long>(nearest(y, oy), rows_half - 1);
    reach[j] = std::max(reach[j], k);
  }
  for (int j = 0; j < rows_half; ++j) {
    const double dy = oy + j;
    const double x = a * std::sqrt(std::max(0.0, 1.0 - (dy / b) * (dy / b)));
    const int k = static_cast<int>(std::min<long long>(nearest(x, ox), cols_half - 1));
    reach[j] = std::max(reach[j], k);
  }
  for (int j = rows_half - 2; j >= 0; --j) reach[j] = std::max(reach[j], reach[j + 1]);
  const int half_w = (w - 1) / 2, upper = (h - 1) / 2, lower = h / 2;
  for (int y = 0; y < h; ++y) {
    const int j = y <= upper ? upper - y : y - lower;
    left[y] = half_w - reach[j];
  }
}

}  // namespace zorvic::raster
