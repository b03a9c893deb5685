// Pixel storage of bitmaps: the row pitch (with slack against cache-set
// aliasing) and a 64-byte-aligned, zero-filled block of 32-bit pixels.
// Every bitmap, monochrome or colour, is stored as 0x00RRGGBB pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvic::raster {

// Row pitch in pixels for a surface `width` pixels wide.
int row_pitch(int width);

// An owned, aligned, zero-filled pixel block.  Move-only.
class PixelBlock {
 public:
  PixelBlock() = default;
  ~PixelBlock();
  PixelBlock(PixelBlock&& other) noexcept;
  PixelBlock& operator=(PixelBlock&& other) noexcept;
  PixelBlock(const PixelBlock&) = delete;
  PixelBlock& operator=(const PixelBlock&) = delete;

  // Allocates pitch * height pixels; false (and empty) when that fails.
  bool allocate(int pitch, int height);
  uint32_t* data() const { return data_; }

 private:
  uint32_t* data_ = nullptr;
};

}  // namespace zorvic::raster
