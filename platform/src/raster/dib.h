// Device-independent bitmaps: reading and checking a BITMAPINFO (its
// header, masks and colour table), the layout of its bits, and converting
// rows of those bits to and from 32-bit cells (0x00RRGGBB).  Nothing here
// touches a context or a surface; the callers cross their rectangles first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "windows.h"

namespace zorvic::raster {

struct DibLayout {
  int width = 0;                  // pixels, > 0
  int height = 0;                 // rows, > 0 (the header's magnitude)
  bool top_down = false;          // the header's height was negative
  int bits = 0;                   // 1, 4, 8, 16, 24 or 32
  DWORD compression = BI_RGB;     // BI_RGB, BI_BITFIELDS, BI_RLE8 or BI_RLE4
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue (16 and 32 bits)
  std::vector<uint32_t> colors;   // 1 << bits cells for 1..8 bits (missing entries black)
  size_t stride = 0;              // bytes a row, rounded up to 4
  size_t image_size = 0;          // stride * height; for RLE the header's biSizeImage
  size_t header_size = 0;         // the header's biSize (12 for a core header)
  size_t table_bytes = 0;         // bytes after the header before the bits in a packed DIB
  uint32_t table_entries = 0;     // colour table entries the header declares
};

// Reads and checks `info`: width > 0, height != 0, 1/4/8/16/24/32 bits,
// BI_RGB at any depth, BI_BITFIELDS at 16 and 32 (masks after a
// BITMAPINFOHEADER or inside a V4/V5 header), BI_RLE8 at 8 and BI_RLE4 at 4
// bottom-up only when `allow_rle`, sizes that do not overflow 2 GiB.  As on
// Win32 the planes are not looked at, and a biClrUsed above 1 << bits
// stands for 1 << bits.  The colour table is RGBQUADs (DIB_RGB_COLORS) or
// WORD indices into `palette_pixels` (DIB_PAL_COLORS; an index past the end
// takes entry 0).  False for anything else.
bool read_dib_info(const BITMAPINFO* info, UINT usage, const uint32_t* palette_pixels,
                   uint32_t palette_count, DibLayout& out, bool allow_rle = false);

// The default masks of a depth with BI_RGB: 5-5-5 at 16 bits, 8-8-8 above.
void default_masks(int bits, uint32_t masks[3]);

// Row `y` of the image counted from its top (whatever the header's row
// order), inside `bits` of layout.image_size bytes.
inline const uint8_t* dib_row(const DibLayout& layout, const void* bits, int y) {
  int stored = layout.top_down ? y : layout.height - 1 - y;
  return static_cast<const uint8_t*>(bits) + layout.stride * static_cast<size_t>(stored);
}
inline uint8_t* dib_row(const DibLayout& layout, void* bits, int y) {
  return const_cast<uint8_t*>(dib_row(layout, static_cast<const void*>(bits), y));
}

// `n` pixels of one row of DIB bits (`row` its first byte) from column x0
// as cells, and the reverse.
void row_to_cells(const DibLayout& layout, const uint8_t* row, int x0, int n, uint32_t* out);
void cells_to_row(const DibLayout& layout, uint8_t* row, int x0, int n, const uint32_t* cells);
// row_to_cells into a surface row: each cell through the monochrome rule
// when `monochrome` (raster/format.h).
void row_to_surface(const DibLayout& layout, const uint8_t* row, int x0, int n, uint32_t* out,
                    bool monochrome);

// `n` pixels of row `y` (from the top) from column x0 as cells.  The
// caller keeps 0 <= x0, x0 + n <= width, 0 <= y < height.
void dib_to_cells(const DibLayout& layout, const void* bits, int y, int x0, int n, uint32_t* out);
// The reverse: cells written into row `y` from column x0, each as the
// depth holds it (the nearest colour-table entry at 1..8 bits, the high
// bits of each channel at 16 bits and with masks).
void cells_to_dib(const DibLayout& layout, void* bits, int y, int x0, int n, const uint32_t* cells);

// The bits of a pixel of the layout that no colour mask takes and a cell
// carries in its fourth byte: the top byte of a 32-bit pixel whose masks
// leave it free, the top bit of a 5-5-5 pixel (the cell's fourth byte
// 0xFF while it is set); 0 for every other layout.
uint32_t spare_bits(const DibLayout& layout);
// dib_to_cells and cells_to_dib for a section whose cells carry its
// pixels' spare bits in their fourth byte.
void dib_to_carrying_cells(const DibLayout& layout, const void* bits, int y, int x0, int n,
                           uint32_t* out);
void carrying_cells_to_dib(const DibLayout& layout, void* bits, int y, int x0, int n,
                           const uint32_t* cells);

// The colour-table entry nearest a cell (the first of equals).
uint32_t nearest_index(const std::vector<uint32_t>& colors, uint32_t cell);
// A channel value under `mask` widened to 8 bits (high bits repeated).
uint32_t channel_from(uint32_t pixel, uint32_t mask);
// An 8-bit channel value placed under `mask` (its high bits kept).
uint32_t channel_to(uint32_t value, uint32_t mask);

// Decodes BI_RLE8/BI_RLE4 data of `size` bytes into cells (width * height,
// row 0 the image's top).  Pixels the data skips keep `background`.  False
// for data that runs past its end or past the image.
bool decode_rle(const DibLayout& layout, const uint8_t* data, size_t size, uint32_t background,
                std::vector<uint32_t>& cells);

}  // namespace zorvic::raster
