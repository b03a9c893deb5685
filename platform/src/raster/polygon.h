// Scan conversion of polygons: the rows of pixels inside one or more
// closed figures under a fill rule, as spans.  Nothing here writes pixels;
// the spans go to the span filler (raster/spans.h) through the clip's
// rectangles, or into a region.
#pragma once

#include <cstdint>
#include <vector>

#include "windows.h"

namespace zorvic::raster {

// One row's run of pixels: y, x0 <= x < x1.
struct Span {
  int y, x0, x1;
};

// The pixel (x, y) is inside when its sample point (x, y) is: the rule
// (ALTERNATE: an odd number of edges crossed to the left of it; WINDING: a
// nonzero sum of the edges' directions) decides points strictly inside,
// and a point on an edge belongs to the figure when the inside lies to its
// right or below it (so a left or top edge is in, a right or bottom edge
// out).  Each figure is closed from its last point back to its first.
// Coordinates may be anywhere in the int range: crossings are computed
// exactly.
class PolygonScanner {
 public:
  // `counts[i]` points for figure i, taken from `points` one figure after
  // another; figures of fewer than two points add no edges.
  PolygonScanner(const POINT* points, const int* counts, int figures, int fill_mode);

  bool empty() const { return edges_.empty(); }
  // The rows with pixels lie within top() .. bottom() - 1.
  int top() const { return top_; }
  int bottom() const { return bottom_; }
  // The columns with pixels lie within left() .. right() - 1.
  int left() const { return left_; }
  int right() const { return right_; }

  // Appends row y's spans, left to right, none touching another.  Rows
  // asked for one after another, downward, cost only the edges crossing
  // them; any other row is found afresh.
  void row(int y, std::vector<Span>& out);

 private:
  struct Edge {
    int64_t x0, y0, x1, y1;  // y0 < y1
    int dir;                 // +1 drawn downward, -1 upward
  };
  // An edge crossing the current row: x0 dy + (y - y0)(x1 - x0) = q dy + r
  // with 0 <= r < dy, so that the crossing's first column is q, or q + 1
  // when r > 0.  Each row down adds step_q and step_r to q and r, carrying
  // dy of r into q.
  struct Active {
    int64_t x;  // the first column at or right of the edge on this row
    int64_t q, r, step_q, step_r, dy, y1;
    int dir;
  };
  void start(int y);
  void activate(const Edge& e, int y);
  std::vector<Edge> edges_;     // by upper end
  std::vector<Active> active_;  // by crossing, on row y_
  size_t next_ = 0;             // the first edge not yet reached
  int64_t y_ = 0;
  bool started_ = false;
  int fill_mode_;
  int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
};

// Every span of the figures between rows top and bottom - 1, row by row.
std::vector<Span> polygon_spans(const POINT* points, const int* counts, int figures, int fill_mode,
                                int top, int bottom);

}  // namespace zorvic::raster
