// Ellipse's rows come from the walk in raster/ellipse.h.  A wide pen's
// round nib is traced on its own: the circle through the centres of the
// nib's outer pixels, each column taking the row nearest to the curve and
// each row the column nearest to it (an exact half going toward the
// centre), a row's span reaching out to the farthest pixel the trace put
// in it.
#include "raster/ellipse.h"

#include <algorithm>
#include <cmath>

namespace zorvic::raster {

namespace {

// The grid value off + k (k >= 0) nearest to v >= 0, an exact half toward
// the smaller, as k.
long long nearest(double v, double off) {
  const double k = std::floor(v - off);
  const double below = v - (off + k);
  return std::max(0LL, static_cast<long long>(below > 0.5 ? k + 1 : k));
}

// The traces of a box larger than two pixels each way.  Index j counts the
// rows out from the centre (dy = oy + j), k the columns (dx = ox + k).
struct Trace {
  double a, b, ox, oy;
  int rows_half, cols_half;

  Trace(int w, int h)
      : a((w - 1) / 2.0),
        b((h - 1) / 2.0),
        ox(((w - 1) % 2) / 2.0),
        oy(((h - 1) % 2) / 2.0),
        rows_half((h + 1) / 2),
        cols_half((w + 1) / 2) {}

  // The row half-index column k's trace lands on (never more as k grows).
  int row_of_column(int k) const {
    const double dx = ox + k;
    const double y = b * std::sqrt(std::max(0.0, 1.0 - (dx / a) * (dx / a)));
    return static_cast<int>(std::min<long long>(nearest(y, oy), rows_half - 1));
  }
  // The column half-index row j's trace lands on (never more as j grows).
  int column_of_row(int j) const {
    const double dy = oy + j;
    const double x = a * std::sqrt(std::max(0.0, 1.0 - (dy / b) * (dy / b)));
    return static_cast<int>(std::min<long long>(nearest(x, ox), cols_half - 1));
  }
};

// Boxes two pixels wide or high or less are whole, except a single pixel,
// which stays empty; true when the box was one of those (or empty).
bool thin_rows(int w, int h, int* left) {
  if (w <= 0 || h <= 0) return true;
  if (w == 1 && h == 1) {
    left[0] = 1;
    return true;
  }
  if (w > 2 && h > 2) return false;
  std::fill(left, left + h, 0);
  return true;
}

void trace_rows(int w, int h, int* left) {
  if (thin_rows(w, h, left)) return;
  const Trace trace(w, h);
  // reach[j], the largest k traced on the rows at j, is held in the last
  // rows_half cells of left[] and read back (each before it is written)
  // as the rows are laid out from the top.
  int* reach = left + (h - trace.rows_half);
  std::fill(reach, reach + trace.rows_half, -1);
  for (int k = 0; k < trace.cols_half; ++k) {
    const int j = trace.row_of_column(k);
    reach[j] = std::max(reach[j], k);
  }
  for (int j = 0; j < trace.rows_half; ++j) reach[j] = std::max(reach[j], trace.column_of_row(j));
  for (int j = trace.rows_half - 2; j >= 0; --j) reach[j] = std::max(reach[j], reach[j + 1]);
  const int half_w = (w - 1) / 2, upper = (h - 1) / 2, lower = h / 2;
  for (int y = 0; y < h; ++y) {
    const int j = y <= upper ? upper - y : y - lower;
    left[y] = half_w - reach[j];
  }
}

}  // namespace

void disc_rows(int w, int* left) {
  trace_rows(w, w, left);
}

void ellipse_rows(int w, int h, int* left) {
  if (thin_rows(w, h, left)) return;
  std::fill(left, left + h, w);  // rows the walk does not reach stay empty
  walk_ellipse(w, h, [&](long long x, long long y) {
    int& l = left[y];
    if (x < l) l = static_cast<int>(x);
  });
}

}  // namespace zorvic::raster
