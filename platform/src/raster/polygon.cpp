// The polygon scanner.  Each edge that is not horizontal covers the rows
// from its upper end (included) to its lower end (excluded); on row y it
// crosses at x = x0 + (y - y0) (x1 - x0) / (y1 - y0), and the first pixel
// at or right of the crossing, ceil(x), starts (or ends) a run, so that a
// pixel whose sample point lies on a left edge is in and one on a right
// edge out.
//
// The edges crossing the current row are kept in order of their crossings.
// An edge's crossing is held exactly, as a quotient and a remainder of the
// division by its height; a row down adds the edge's own quotient and
// remainder of (x1 - x0) / (y1 - y0), carrying into the quotient, so no
// row divides.  Only an edge met first below its upper end (the rows above
// were not asked for) is divided, and its products reach 2^64, so they are
// taken in 128 bits.
#include "raster/polygon.h"

#include <algorithm>
#include <climits>

namespace zorvic::raster {

namespace {

// floor(n / d) and n - floor(n / d) d for d > 0, in the width of T.
template <class T>
void floor_div(T n, T d, int64_t& q, int64_t& r) {
  T quotient = n / d, remainder = n % d;
  if (remainder < 0) {
    remainder += d;
    --quotient;
  }
  q = static_cast<int64_t>(quotient);
  r = static_cast<int64_t>(remainder);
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
        const POINT& b = p[i + 1 < n ? i + 1 : 0];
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
  active_.reserve(edges_.size());
}

// Edge e on row y, y0 <= y < y1.
void PolygonScanner::activate(const Edge& e, int y) {
  const int64_t dy = e.y1 - e.y0;
  Active a{};
  a.dy = dy;
  a.y1 = e.y1;
  a.dir = e.dir;
  floor_div<int64_t>(e.x1 - e.x0, dy, a.step_q, a.step_r);
  if (y == e.y0) {
    a.q = e.x0;
  } else {
    floor_div<__int128>(
        static_cast<__int128>(e.x0) * dy + static_cast<__int128>(y - e.y0) * (e.x1 - e.x0), dy, a.q,
        a.r);
  }
  a.x = a.q + (a.r != 0);
  active_.push_back(a);
}

// Row y found afresh: every edge crossing it.
void PolygonScanner::start(int y) {
  active_.clear();
  next_ = 0;
  while (next_ < edges_.size() && edges_[next_].y0 <= y) {
    if (y < edges_[next_].y1) activate(edges_[next_], y);
    ++next_;
  }
  y_ = y;
  started_ = true;
}

void PolygonScanner::row(int y, std::vector<Span>& out) {
  if (y < top_ || y >= bottom_) return;
  if (started_ && y == y_ + 1) {
    // A row down: the edges that end drop out, the others step.
    Active* kept = active_.data();
    for (Active *a = active_.data(), *end = a + active_.size(); a != end; ++a) {
      if (a->y1 <= y) continue;
      const int64_t r = a->r + a->step_r;
      const bool carry = r >= a->dy;
      a->r = carry ? r - a->dy : r;
      a->q += a->step_q + carry;
      a->x = a->q + (a->r != 0);
      if (kept != a) *kept = *a;
      ++kept;
    }
    active_.erase(active_.begin() + (kept - active_.data()), active_.end());
    y_ = y;
    while (next_ < edges_.size() && edges_[next_].y0 <= y) activate(edges_[next_++], y);
  } else if (!started_ || y != y_) {
    start(y);
  }
  // Edges cross seldom, so the order of the last row is nearly this one's.
  for (size_t i = 1; i < active_.size(); ++i) {
    if (active_[i - 1].x <= active_[i].x) continue;
    const Active a = active_[i];
    size_t j = i;
    for (; j > 0 && active_[j - 1].x > a.x; --j) active_[j] = active_[j - 1];
    active_[j] = a;
  }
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
    int64_t from = 0;
    for (const Active& c : active_) {
      const int before = winding;
      winding += c.dir;
      if (before == 0 && winding != 0) from = c.x;
      if (before != 0 && winding == 0) add(from, c.x);
    }
  } else {
    for (size_t i = 0; i + 1 < active_.size(); i += 2) add(active_[i].x, active_[i + 1].x);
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
