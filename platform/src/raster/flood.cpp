// The cell mask of flood fills, a 64-bit word at a time.
#include "raster/flood.h"

#include <algorithm>
#include <new>

namespace zorvic::raster {
namespace {

// Bits lo .. hi - 1 of one word (0 <= lo < hi <= 64).
uint64_t bits_between(int lo, int hi) {
  const uint64_t upto = hi == 64 ? ~uint64_t{0} : (uint64_t{1} << hi) - 1;
  return upto & ~((uint64_t{1} << lo) - 1);
}

}  // namespace

bool CellMask::reset(int width, int height) {
  width_ = height_ = 0;
  words_ = (static_cast<size_t>(width) + 63) / 64;
  try {
    bits_.assign(words_ * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    bits_.clear();
    bits_.shrink_to_fit();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void CellMask::set_run(int y, int x0, int x1) {
  uint64_t* r = row(y);
  while (x0 < x1) {
    const int end = std::min(x1, (x0 & ~63) + 64);
    r[x0 >> 6] |= bits_between(x0 & 63, end - (x0 & ~63));
    x0 = end;
  }
}

void CellMask::clear_run(int y, int x0, int x1) {
  uint64_t* r = row(y);
  while (x0 < x1) {
    const int end = std::min(x1, (x0 & ~63) + 64);
    r[x0 >> 6] &= ~bits_between(x0 & 63, end - (x0 & ~63));
    x0 = end;
  }
}

int CellMask::next_set(int y, int x, int limit) const {
  const uint64_t* r = row(y);
  while (x < limit) {
    const uint64_t w = r[x >> 6] & ~((uint64_t{1} << (x & 63)) - 1);
    if (w) {
      const int found = (x & ~63) + __builtin_ctzll(w);
      return found < limit ? found : limit;
    }
    x = (x & ~63) + 64;
  }
  return limit;
}

int CellMask::next_clear(int y, int x, int limit) const {
  const uint64_t* r = row(y);
  while (x < limit) {
    const uint64_t w = ~r[x >> 6] & ~((uint64_t{1} << (x & 63)) - 1);
    if (w) {
      const int found = (x & ~63) + __builtin_ctzll(w);
      return found < limit ? found : limit;
    }
    x = (x & ~63) + 64;
  }
  return limit;
}

int CellMask::previous_clear(int y, int x, int floor) const {
  const uint64_t* r = row(y);
  while (x > floor) {
    const int last = x - 1;  // the bit to look at first
    const uint64_t below = (last & 63) == 63 ? ~uint64_t{0} : (uint64_t{2} << (last & 63)) - 1;
    const uint64_t w = ~r[last >> 6] & below;
    if (w) {
      const int found = (last & ~63) + 63 - __builtin_clzll(w);
      return found >= floor ? found : floor - 1;
    }
    x = last & ~63;
  }
  return floor - 1;
}

void mark_open(CellMask& mask, const uint32_t* pixels, int pitch, const RECT& clip, int origin_x,
               int origin_y, uint32_t key, bool equal) {
  key &= 0x00FFFFFF;
  for (int y = clip.top; y < clip.bottom; ++y) {
    const uint32_t* row = pixels + static_cast<intptr_t>(y) * pitch;
    int x = clip.left;
    while (x < clip.right) {
      while (x < clip.right && ((row[x] & 0x00FFFFFF) == key) != equal) ++x;
      const int start = x;
      while (x < clip.right && ((row[x] & 0x00FFFFFF) == key) == equal) ++x;
      if (x > start) mask.set_run(y - origin_y, start - origin_x, x - origin_x);
    }
  }
}

namespace detail {

void take_run(CellMask& open, int x, int y, int& x0, int& x1) {
  x0 = open.previous_clear(y, x, 0) + 1;
  x1 = open.next_clear(y, x, open.width());
  open.clear_run(y, x0, x1);
}

}  // namespace detail
}  // namespace zorvic::raster
