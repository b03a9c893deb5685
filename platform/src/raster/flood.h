// Flood fills' search: the 4-connected area of open cells around a start,
// found a row span at a time with an explicit stack of spans (no
// recursion), over a mask of one bit a cell.  Nothing here reads or writes
// a surface: the driver marks the open cells from the surface and the clip,
// and paints the spans found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "windows.h"

namespace zorvic::raster {

// One bit a cell of a width x height area (cell (0, 0) at the area's
// top-left corner).
class CellMask {
 public:
  // Sizes the mask with every bit clear; false when its memory cannot be
  // had.
  bool reset(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  bool test(int x, int y) const { return (row(y)[x >> 6] >> (x & 63)) & 1; }
  // Sets bits x0 .. x1 - 1 of row y.
  void set_run(int y, int x0, int x1);
  // Clears bits x0 .. x1 - 1 of row y.
  void clear_run(int y, int x0, int x1);
  // The first set bit of row y at or after x, before `limit`; `limit` when
  // none.
  int next_set(int y, int x, int limit) const;
  // The first clear bit of row y at or after x, before `limit`; `limit`
  // when none.
  int next_clear(int y, int x, int limit) const;
  // The last clear bit of row y before x, at or after `floor`; floor - 1
  // when none.
  int previous_clear(int y, int x, int floor) const;
  // ORs `bits` into the 64-bit word `index` of row y (bit i: cell
  // 64 * index + i).
  void merge_word(int y, int index, uint64_t bits) { row(y)[index] |= bits; }

 private:
  const uint64_t* row(int y) const { return bits_.data() + static_cast<size_t>(y) * words_; }
  uint64_t* row(int y) { return bits_.data() + static_cast<size_t>(y) * words_; }
  int width_ = 0, height_ = 0;
  size_t words_ = 0;  // 64-bit words a row
  std::vector<uint64_t> bits_;
};

// Sets the mask's bits for the cells of `clip` that are open: whose bits
// under `compared` (0x00FFFFFF to test the colour alone, 0xFFFFFFFF to
// tell cells apart by their fourth byte too) are `key` when `equal`, or are
// not `key` otherwise.  The mask's cell (0, 0) stands for surface cell
// (origin_x, origin_y), and the clip lies inside the mask.  The cells are
// compared several at a time, a mask word at a time.
void mark_open(CellMask& mask, const uint32_t* pixels, int pitch, const RECT& clip, int origin_x,
               int origin_y, uint32_t key, uint32_t compared, bool equal);

// What a search did: the spans found and the most spans waiting at once
// (the stack's high-water mark).
struct FloodStats {
  size_t spans = 0;
  size_t peak_pending = 0;
};

// Visits the 4-connected area of set bits holding (x, y), which must be
// set: clears each of its bits and calls span(y, x0, x1) once for each
// maximal row run x0 .. x1 - 1 of it.  False only when the memory for
// the pending work cannot be had (the spans reported so far stand).
//
// What waits is not the runs found but the stretches of a row still to be
// looked at: below (or above) a run just found, and beside it in the row
// it was reached from where it reaches past that row's run.  A corridor
// followed row by row so keeps one stretch waiting whatever its length,
// and the stack stays near the width and height rather than the area.
//
// prepare(row) is called once for each row before the search first looks
// at it, so that a caller may mark a row's open cells only when the area
// reaches it.
template <class Fn, class Prepare>
bool flood(CellMask& open, int x, int y, FloodStats& stats, Fn&& span, Prepare&& prepare);
// The same over a mask whose rows are all marked already.
template <class Fn>
bool flood(CellMask& open, int x, int y, FloodStats& stats, Fn&& span) {
  return flood(open, x, y, stats, span, [](int) {});
}

namespace detail {
// Row y, columns x0 .. x1 - 1, to be looked at, reached going dir (+1
// down, -1 up) from the run from0 .. from1 - 1 of row y - dir.
struct Stretch {
  int y, x0, x1, dir, from0, from1;
};
// The run of set bits through (x, y) of row y, cleared: its ends.
void take_run(CellMask& open, int x, int y, int& x0, int& x1);
}  // namespace detail

template <class Fn, class Prepare>
bool flood(CellMask& open, int x, int y, FloodStats& stats, Fn&& span, Prepare&& prepare) {
  std::vector<detail::Stretch> pending;
  std::vector<bool> prepared;
  try {
    prepared.assign(static_cast<size_t>(open.height()), false);
    auto ready = [&](int row) {
      if (prepared[row]) return;
      prepared[row] = true;
      prepare(row);
    };
    ready(y);
    int x0, x1;
    detail::take_run(open, x, y, x0, x1);
    span(y, x0, x1);
    ++stats.spans;
    pending.push_back({y - 1, x0, x1, -1, x0, x1});
    pending.push_back({y + 1, x0, x1, 1, x0, x1});
    stats.peak_pending = 2;
    while (!pending.empty()) {
      const detail::Stretch s = pending.back();
      pending.pop_back();
      if (s.y < 0 || s.y >= open.height()) continue;
      ready(s.y);
      const int cx = open.next_set(s.y, s.x0, s.x1);
      if (cx >= s.x1) continue;
      detail::take_run(open, cx, s.y, x0, x1);
      span(s.y, x0, x1);
      ++stats.spans;
      if (x1 < s.x1) pending.push_back({s.y, x1, s.x1, s.dir, s.from0, s.from1});  // the rest
      // Back towards the row it came from, where it reaches past that
      // row's run (within it every cell is taken already) ...
      if (x0 < s.from0) pending.push_back({s.y - s.dir, x0, s.from0, -s.dir, x0, x1});
      if (x1 > s.from1) pending.push_back({s.y - s.dir, s.from1, x1, -s.dir, x0, x1});
      // ... and on, first.
      pending.push_back({s.y + s.dir, x0, x1, s.dir, x0, x1});
      if (pending.size() > stats.peak_pending) stats.peak_pending = pending.size();
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace zorvic::raster
