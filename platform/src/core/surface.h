// A surface is a block of 32-bit pixels, 0x00RRGGBB each, that drawing
// writes into: a bitmap's bits or a window's client area.  Whoever shows a
// surface (a display back end, the snapshot writer) watches `changes`,
// which drawing bumps after every operation that may have altered pixels.
#pragma once

#include <atomic>
#include <cstdint>

namespace zorvic {

struct Surface {
  uint32_t* pixels = nullptr;  // row y starts at pixels + y * pitch
  int width = 0;
  int height = 0;
  int pitch = 0;  // in pixels, >= width

  std::atomic<uint32_t> changes{0};

  // Drawing is single-threaded: a plain increment, published for readers.
  void touch() {
    changes.store(changes.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  uint32_t* row(int y) const { return pixels + static_cast<intptr_t>(y) * pitch; }
};

// Pixel format helpers: COLORREF is 0x00BBGGRR, surface pixels 0x00RRGGBB.
inline uint32_t pixel_from_colorref(uint32_t c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t colorref_from_pixel(uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace zorvic
