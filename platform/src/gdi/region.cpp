// Region algebra over y-x bands.  Every combination walks the rows where
// either operand changes, crosses the two rows' runs of pixels under the
// operation, and appends the result as a band, joined to the band above
// when that one touches it with the same runs.
#include "gdi/region.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace zorvic::gdi {
namespace {

struct Run {
  int x0, x1;
};

int held(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Builds a region band by band, in order of top.
class Builder {
 public:
  explicit Builder(Region& out) : out_(out) { out_.rects.clear(); }

  // Adds the runs (sorted, disjoint, not touching) as the rows [top, bottom).
  void band(int top, int bottom, const std::vector<Run>& runs) {
    if (runs.empty() || bottom <= top) return;
    const size_t n = out_.rects.size();
    if (last_ < n && out_.rects[last_].bottom == top && n - last_ == runs.size()) {
      bool same = true;
      for (size_t i = 0; i < runs.size() && same; ++i)
        same =
            out_.rects[last_ + i].left == runs[i].x0 && out_.rects[last_ + i].right == runs[i].x1;
      if (same) {
        for (size_t i = last_; i < n; ++i) out_.rects[i].bottom = bottom;
        return;
      }
    }
    last_ = n;
    for (const Run& r : runs) out_.rects.push_back(RECT{r.x0, top, r.x1, bottom});
  }

  void finish() {
    RECT& b = out_.box;
    if (out_.rects.empty()) {
      b = RECT{0, 0, 0, 0};
      return;
    }
    b = RECT{INT_MAX, out_.rects.front().top, INT_MIN, out_.rects.back().bottom};
    for (const RECT& r : out_.rects) {
      b.left = std::min(b.left, r.left);
      b.right = std::max(b.right, r.right);
    }
  }

 private:
  Region& out_;
  size_t last_ = SIZE_MAX;  // the first rectangle of the last band
};

// The runs of the band of `rects` starting at index i.
void band_runs(const std::vector<RECT>& rects, size_t i, std::vector<Run>& runs) {
  runs.clear();
  for (size_t j = i; j < rects.size() && rects[j].top == rects[i].top; ++j)
    runs.push_back(Run{rects[j].left, rects[j].right});
}

size_t next_band(const std::vector<RECT>& rects, size_t i) {
  size_t j = i;
  while (j < rects.size() && rects[j].top == rects[i].top) ++j;
  return j;
}

bool keep(int mode, bool in_a, bool in_b) {
  switch (mode) {
    case RGN_AND:
      return in_a && in_b;
    case RGN_OR:
      return in_a || in_b;
    case RGN_XOR:
      return in_a != in_b;
    case RGN_DIFF:
      return in_a && !in_b;
    default:
      return in_a;
  }
}

// The runs of the pixels kept by `mode` from the runs a and b.
void cross_runs(const std::vector<Run>& a, const std::vector<Run>& b, int mode,
                std::vector<Run>& out) {
  out.clear();
  size_t i = 0, j = 0;
  // Sweep the x edges of both in order: at each, whether x is inside a, b.
  long long x = LLONG_MIN;
  bool open = false;
  int start = 0;
  while (true) {
    long long next = LLONG_MAX;
    if (i < a.size()) next = std::min<long long>(next, x < a[i].x0 ? a[i].x0 : a[i].x1);
    if (j < b.size()) next = std::min<long long>(next, x < b[j].x0 ? b[j].x0 : b[j].x1);
    if (next == LLONG_MAX) break;
    x = next;
    while (i < a.size() && a[i].x1 <= x) ++i;
    while (j < b.size() && b[j].x1 <= x) ++j;
    const bool in_a = i < a.size() && a[i].x0 <= x;
    const bool in_b = j < b.size() && b[j].x0 <= x;
    const bool in = keep(mode, in_a, in_b);
    if (in && !open) {
      start = static_cast<int>(x);
      open = true;
    } else if (!in && open) {
      out.push_back(Run{start, static_cast<int>(x)});
      open = false;
    }
  }
}

}  // namespace

size_t first_band_below(const std::vector<RECT>& rects, int y) {
  return static_cast<size_t>(std::partition_point(rects.begin(), rects.end(),
                                                  [y](const RECT& r) { return r.bottom <= y; }) -
                             rects.begin());
}

Region region_from_rect(int left, int top, int right, int bottom) {
  Region r;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < right && top < bottom) {
    r.rects.push_back(RECT{left, top, right, bottom});
    r.box = r.rects.front();
  }
  return r;
}

Region region_from_spans(const RegionSpan* spans, size_t count) {
  Region out;
  Builder build(out);
  std::vector<Run> row, runs;
  size_t i = 0;
  while (i < count) {
    const int y = spans[i].y;
    row.clear();
    for (; i < count && spans[i].y == y; ++i)
      if (spans[i].x0 < spans[i].x1) row.push_back(Run{spans[i].x0, spans[i].x1});
    // A row out of order is taken as the same set of pixels.
    auto by_left = [](const Run& a, const Run& b) { return a.x0 < b.x0; };
    if (!std::is_sorted(row.begin(), row.end(), by_left))
      std::sort(row.begin(), row.end(), by_left);
    runs.clear();
    for (const Run& s : row) {
      if (!runs.empty() && s.x0 <= runs.back().x1)
        runs.back().x1 = std::max(runs.back().x1, s.x1);
      else
        runs.push_back(s);
    }
    if (y < INT_MAX) build.band(y, y + 1, runs);
  }
  build.finish();
  return out;
}

Region region_from_rects(const RECT* rects, size_t count) {
  // Halves joined, so that many rectangles cost a logarithm of passes
  // over the result rather than one pass each.
  if (count == 0) return Region{};
  if (count == 1) return region_from_rect(rects[0]);
  const size_t half = count / 2;
  return combine(region_from_rects(rects, half), region_from_rects(rects + half, count - half),
                 RGN_OR);
}

Region combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  Region out;
  Builder build(out);
  std::vector<Run> ra, rb, runs;
  const std::vector<RECT>& A = a.rects;
  const std::vector<RECT>& B = b.rects;
  size_t i = 0, j = 0;  // the current band of each
  long long y = LLONG_MIN;
  while (i < A.size() || j < B.size()) {
    // Bands wholly above y are done.
    while (i < A.size() && A[i].bottom <= y) i = next_band(A, i);
    while (j < B.size() && B[j].bottom <= y) j = next_band(B, j);
    if (i >= A.size() && j >= B.size()) break;
    // The next row where anything starts, if nothing covers y.
    const bool a_here = i < A.size() && A[i].top <= y;
    const bool b_here = j < B.size() && B[j].top <= y;
    if (!a_here && !b_here) {
      long long next = LLONG_MAX;
      if (i < A.size()) next = std::min<long long>(next, A[i].top);
      if (j < B.size()) next = std::min<long long>(next, B[j].top);
      y = next;
      continue;
    }
    // Rows from y up to where either operand changes.
    long long end = LLONG_MAX;
    if (i < A.size()) end = std::min<long long>(end, a_here ? A[i].bottom : A[i].top);
    if (j < B.size()) end = std::min<long long>(end, b_here ? B[j].bottom : B[j].top);
    if (a_here)
      band_runs(A, i, ra);
    else
      ra.clear();
    if (b_here)
      band_runs(B, j, rb);
    else
      rb.clear();
    cross_runs(ra, rb, mode, runs);
    build.band(static_cast<int>(y), static_cast<int>(end), runs);
    y = end;
  }
  build.finish();
  return out;
}

void offset(Region& region, int dx, int dy) {
  if (region.rects.empty() || (dx == 0 && dy == 0)) return;
  Region moved;
  Builder build(moved);
  std::vector<Run> runs;
  const std::vector<RECT>& R = region.rects;
  for (size_t i = 0; i < R.size(); i = next_band(R, i)) {
    runs.clear();
    for (size_t k = i; k < R.size() && R[k].top == R[i].top; ++k) {
      const int x0 = held(static_cast<long long>(R[k].left) + dx);
      const int x1 = held(static_cast<long long>(R[k].right) + dx);
      // Runs pressed together at a limit become one, or vanish.
      if (x1 <= x0) continue;
      if (!runs.empty() && x0 <= runs.back().x1)
        runs.back().x1 = std::max(runs.back().x1, x1);
      else
        runs.push_back(Run{x0, x1});
    }
    const int top = held(static_cast<long long>(R[i].top) + dy);
    const int bottom = held(static_cast<long long>(R[i].bottom) + dy);
    if (!moved.rects.empty() && top < moved.rects.back().bottom) continue;  // pressed at a limit
    build.band(top, bottom, runs);
  }
  build.finish();
  region = std::move(moved);
}

bool contains(const Region& region, int x, int y) {
  const std::vector<RECT>& R = region.rects;
  const RECT& b = region.box;
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return false;
  for (size_t i = first_band_below(R, y); i < R.size() && R[i].top <= y; ++i)
    if (x >= R[i].left && x < R[i].right) return true;
  return false;
}

bool meets(const Region& region, const RECT& rect) {
  const std::vector<RECT>& R = region.rects;
  for (size_t i = first_band_below(R, rect.top); i < R.size() && R[i].top < rect.bottom; ++i)
    if (R[i].left < rect.right && R[i].right > rect.left) return true;
  return false;
}

bool equal(const Region& a, const Region& b) {
  if (a.rects.size() != b.rects.size()) return false;
  for (size_t i = 0; i < a.rects.size(); ++i) {
    const RECT& p = a.rects[i];
    const RECT& q = b.rects[i];
    if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom)
      return false;
  }
  return true;
}

}  // namespace zorvic::gdi
