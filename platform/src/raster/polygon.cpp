// The polygon scanner.  Each edge that is not horizontal covers the rows
// from its upper end (included) to its lower end (excluded); on row y it
// crosses at x = x0 + (y - y0) (x1 - x0) / (y1 - y0), and the first pixel
// at or right of the crossing, ceil(x), starts (or ends) a run, so that a
// pixel whose sample point lies on a left edge is in and one on a right
// edge out.  The products reach 2^64, so they are taken in 128 bits.
#include "raster/polygon.h"

#include <algorithm>
#include <climits>

namespace zorvic::raster {

namespace {

// ceil(n / d) for d > 0.
int64_t ceil_div(__int128 n, __int128 d) {
  __int128 q = n / d;
  if (n % d != 0 && n > 0) ++q;
  return static_cast<int64_t>(q);
}

int clamp_int(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

PolygonScanner::PolygonScanner(const POINT* points, const int* counts, int figures, int fill_mode)
    : fill_mode_(fill_mode) {
  int64_t top = INT64_MAX, bottom = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
  const POINT* p = points;
  for (int f = 0; f < figures; ++f) {
    const int n = counts[f];
    if (n >= 2) {
      for (int i = 0; i < n; ++i) {
        const POINT& a = p[i];
        const POINT& b = p[(i + 1) % n];
        left = std::min<int64_t>(left, a.x);
        right = std::max<int64_t>(right, a.x);
        if (a.y == b.y) continue;
        Edge e{a.x, a.y, b.x, b.y, 1};
        if (e.y0 > e.y1) {
          std::swap(e.x0, e.x1);
          std::swap(e.y0, e.y1);
          e.dir = -1;
        }
        top = std::min(top, e.y0);
        bottom = std::max(bottom, e.y1);
        edges_.push_back(e);
      }
    }
    if (n > 0) p += n;
  }
  if (edges_.empty()) return;
  top_ = clamp_int(top);
  bottom_ = clamp_int(bottom);
  left_ = clamp_int(left);
  right_ = clamp_int(right);
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
}

void PolygonScanner::row(int y, std::vector<Span>& out) {
  if (y < top_ || y >= bottom_) return;
  crossings_.clear();
  for (const Edge& e : edges_) {
    if (e.y0 > y) break;
    if (y >= e.y1) continue;
    const __int128 dy = e.y1 - e.y0;
    const __int128 n =
        static_cast<__int128>(e.x0) * dy + static_cast<__int128>(y - e.y0) * (e.x1 - e.x0);
    crossings_.push_back({ceil_div(n, dy), e.dir});
  }
  std::sort(crossings_.begin(), crossings_.end(),
            [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
  const size_t first = out.size();
  auto add = [&](int64_t x0, int64_t x1) {
    if (x1 <= x0) return;
    const int a = clamp_int(x0), b = clamp_int(x1);
    if (out.size() > first && out.back().x1 >= a) {
      out.back().x1 = std::max(out.back().x1, b);
      return;
    }
    out.push_back({y, a, b});
  };
  if (fill_mode_ == WINDING) {
    int winding = 0;
    int64_t start = 0;
    for (const Crossing& c : crossings_) {
      const int before = winding;
      winding += c.dir;
      if (before == 0 && winding != 0) start = c.x;
      if (before != 0 && winding == 0) add(start, c.x);
    }
  } else {
    for (size_t i = 0; i + 1 < crossings_.size(); i += 2) add(crossings_[i].x, crossings_[i + 1].x);
  }
}

std::vector<Span> polygon_spans(const POINT* points, const int* counts, int figures, int fill_mode,
                                int top, int bottom) {
  PolygonScanner scanner(points, counts, figures, fill_mode);
  std::vector<Span> spans;
  if (scanner.empty()) return spans;
  top = std::max(top, scanner.top());
  bottom = std::min(bottom, scanner.bottom());
  for (int y = top; y < bottom; ++y) scanner.row(y, spans);
  return spans;
}

}  // namespace zorvic::raster
