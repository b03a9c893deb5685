// The pixels of an ellipse inscribed in a w x h box, as one span a row.
#pragma once

namespace zorvic::raster {

namespace detail {

template <typename Int, typename Put>
void walk_ellipse_in(int w, int h, Put& put) {
  const Int a = w - 1, b = h - 1, b1 = b & 1;
  long long x0 = 0, x1 = w - 1, y0 = h / 2, y1 = y0 - (h - 1) % 2;
  Int dx = 4 * (1 - a) * b * b, dy = 4 * (b1 + 1) * a * a;
  Int err = dx + dy + b1 * a * a;
  const Int row_step = 8 * a * a, column_step = 8 * b * b;
  do {
    put(x1, y0);
    put(x0, y0);
    put(x0, y1);
    put(x1, y1);
    const Int e2 = 2 * err;  // both tests read the error before either step
    if (e2 <= dy) {
      ++y0;
      --y1;
      dy += row_step;
      err += dy;
    }
    if (e2 >= dx) {
      ++x0;
      --x1;
      dx += column_step;
      err += dx;
    }
  } while (x0 <= x1);
}

}  // namespace detail

// The walk Ellipse, RoundRect and the arcs take round the ellipse of a
// w x h box (w, h >= 1): calls put(x, y), box-relative, for each outline
// pixel, four at a time (one in each quarter, mirrored about the box's
// centre; the same pixel may come more than once where the quarters
// meet).  It starts on the middle rows of the left and right edges and
// steps outward a row, inward a column or both, by an integer error term
// on the ellipse through the centres of the box's outer pixels, until the
// columns meet: an ellipse too narrow for its height reaches neither the
// top nor the bottom row.  Exact for any int sizes (the error term needs
// about 4 log2(size) bits: 128-bit arithmetic beyond 2^18).
template <typename Put>
void walk_ellipse(int w, int h, Put put) {
  if (w <= (1 << 18) && h <= (1 << 18))
    detail::walk_ellipse_in<long long>(w, h, put);
  else
    detail::walk_ellipse_in<__int128>(w, h, put);
}

// Fills left[0 .. h-1] with Ellipse's shape in a w x h box: row y covers
// columns left[y] .. w - 1 - left[y] (none when left[y] > w - 1 - left[y]),
// from the walk's leftmost to its rightmost pixel on that row.  The walk's
// pixels are the shape's edge: those with a neighbour above, below, left
// or right outside it.  Boxes two pixels wide or high or less are whole,
// except a single pixel, which stays empty.  Allocates nothing.
void ellipse_rows(int w, int h, int* left);

// The round nib of a wide pen `w` pixels across, as ellipse_rows' spans:
// the circle through the centres of the nib's outer pixels, traced by rows
// and by columns to the nearest pixel.
void disc_rows(int w, int* left);

}  // namespace zorvic::raster
