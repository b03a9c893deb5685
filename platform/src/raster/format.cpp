// The surface formats' tables: how each lays out its bitmap bits and which
// fills and transfers write its cells (32-bit cells for all, so they share
// them).  Only monochrome and the display's 32 bits are drawn into; the
// other depths hold cells converted from and to their bits.
#include "raster/format.h"

#include <cstring>
#include <vector>

#include "raster/dib.h"

namespace zorvic::raster {
namespace {

// Rows of every depth are padded to whole WORDs.
template <int Bits>
long long row_bytes_of(int width) {
  return (static_cast<long long>(width) * Bits + 15) / 16 * 2;
}

// The 16 colours of a 4-bit bitmap: the VGA colours.
const uint32_t vga_colors[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

const uint32_t mono_colors[2] = {0x000000, 0xFFFFFF};

// The 256 colours of an 8-bit bitmap: a cube of 8 reds, 8 greens and 4
// blues, index i being red (i & 7) * 0x20, green ((i >> 3) & 7) * 0x20 and
// blue (i >> 6) * 0x40, with the twenty static colours in its first and
// last ten entries.
struct EightBitColors {
  uint32_t colors[256];
  EightBitColors() {
    for (int i = 0; i < 256; ++i)
      colors[i] = ((i & 7) * 0x20u << 16) | (((i >> 3) & 7) * 0x20u << 8) | ((i >> 6) * 0x40u);
    const uint32_t first[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    const uint32_t last[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                               0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 10; ++i) {
      colors[i] = first[i];
      colors[246 + i] = last[i];
    }
  }
};

const EightBitColors& eight_bit_colors() {
  static const EightBitColors table;
  return table;
}

// A device-dependent bitmap's rows described as a top-down DIB of its
// depth (rows padded to WORDs instead of DWORDs), so that the DIB row
// conversions serve them.
DibLayout ddb_layout(const Surface& surface, int bits) {
  DibLayout l;
  l.width = surface.width;
  l.height = surface.height;
  l.top_down = true;
  l.bits = bits;
  l.stride = static_cast<size_t>((static_cast<long long>(surface.width) * bits + 15) / 16 * 2);
  l.image_size = l.stride * static_cast<size_t>(surface.height);
  default_masks(bits, l.masks);
  if (bits <= 8) l.colors.assign(default_colors(bits), default_colors(bits) + (1 << bits));
  return l;
}

template <int Bits>
void load_bits_of(const Surface& surface, const uint8_t* bits) {
  const DibLayout l = ddb_layout(surface, Bits);
  for (int y = 0; y < surface.height; ++y)
    dib_to_cells(l, bits, y, 0, surface.width, surface.row(y));
}

template <int Bits>
void store_bits_of(const Surface& surface, uint8_t* bits, int rows) {
  const DibLayout l = ddb_layout(surface, Bits);
  for (int y = 0; y < rows && y < surface.height; ++y) {
    std::memset(bits + l.stride * y, 0, l.stride);
    cells_to_dib(l, bits, y, 0, surface.width, surface.row(y));
  }
}

// 32 bits: the cells are the pixels, fourth byte and all.
void load_bits_32(const Surface& surface, const uint8_t* bits) {
  const size_t stride = static_cast<size_t>(row_bytes_of<32>(surface.width));
  for (int y = 0; y < surface.height; ++y)
    std::memcpy(surface.row(y), bits + stride * y, static_cast<size_t>(surface.width) * 4);
}

void store_bits_32(const Surface& surface, uint8_t* bits, int rows) {
  const size_t stride = static_cast<size_t>(row_bytes_of<32>(surface.width));
  for (int y = 0; y < rows && y < surface.height; ++y)
    std::memcpy(bits + stride * y, surface.row(y), static_cast<size_t>(surface.width) * 4);
}

// 8 bits: each cell its entry's colour, the index in its fourth byte.
void load_bits_8(const Surface& surface, const uint8_t* bits) {
  const size_t stride = static_cast<size_t>(row_bytes_of<8>(surface.width));
  const uint32_t* colors = eight_bit_colors().colors;
  for (int y = 0; y < surface.height; ++y) {
    const uint8_t* in = bits + stride * y;
    uint32_t* out = surface.row(y);
    for (int x = 0; x < surface.width; ++x)
      out[x] = colors[in[x]] | static_cast<uint32_t>(in[x]) << 24;
  }
}

void store_bits_8(const Surface& surface, uint8_t* bits, int rows) {
  const size_t stride = static_cast<size_t>(row_bytes_of<8>(surface.width));
  for (int y = 0; y < rows && y < surface.height; ++y) {
    uint8_t* out = bits + stride * y;
    std::memset(out, 0, stride);
    const uint32_t* in = surface.row(y);
    for (int x = 0; x < surface.width; ++x) out[x] = eight_bit_index(in[x]);
  }
}

// Monochrome stores by the grey rule, not the nearest of black and white.
void store_monochrome_bits(const Surface& surface, uint8_t* bits, int rows) {
  const size_t stride = static_cast<size_t>(row_bytes_of<1>(surface.width));
  for (int y = 0; y < rows && y < surface.height; ++y) {
    uint8_t* row = bits + stride * y;
    std::memset(row, 0, stride);
    const uint32_t* in = surface.row(y);
    for (int x = 0; x < surface.width; ++x)
      if (cell(monochrome_format, in[x] & 0x00FFFFFF))
        row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
  }
}

// The order in which an ordered dither whitens the cells of its 8 x 8 tile:
// the cell of rank r is white from r + 1 white cells up.
const uint8_t dither_rank[8][8] = {
    {63, 31, 55, 23, 61, 29, 53, 21}, {15, 47, 7, 39, 13, 45, 5, 37},
    {51, 19, 59, 27, 49, 17, 57, 25}, {3, 35, 11, 43, 1, 33, 9, 41},
    {60, 28, 52, 20, 62, 30, 54, 22}, {12, 44, 4, 36, 14, 46, 6, 38},
    {48, 16, 56, 24, 50, 18, 58, 26}, {0, 32, 8, 40, 2, 34, 10, 42},
};

unsigned grey_level(uint32_t rgb) {
  return (((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11) / 100;
}

}  // namespace

void monochrome_dither(uint32_t rgb, uint32_t tile[64]) {
  const unsigned white = (grey_level(rgb) + 2) / 4;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tile[y * 8 + x] = dither_rank[y][x] < white ? 0xFFFFFFu : 0u;
}

uint32_t monochrome_pattern_cell(uint32_t rgb, int x, int y) {
  return dither_rank[y & 7][x & 7] < grey_level(rgb) / 4 ? 0xFFFFFFu : 0u;
}

const uint32_t* default_colors(int bits) {
  if (bits == 1) return mono_colors;
  if (bits == 4) return vga_colors;
  return eight_bit_colors().colors;
}

uint8_t eight_bit_index(uint32_t cell) {
  const EightBitColors& table = eight_bit_colors();
  const uint32_t carried = cell >> 24;
  if (table.colors[carried] == (cell & 0x00FFFFFF)) return static_cast<uint8_t>(carried);
  static const std::vector<uint32_t> colors(table.colors, table.colors + 256);
  return static_cast<uint8_t>(nearest_index(colors, cell & 0x00FFFFFF));
}

const Format colour_format{
    "colour",   32,           false,    row_bytes_of<32>,  load_bits_of<32>,
    fill_solid, fill_pattern, transfer, store_bits_of<32>, true,
};

const Format colour_bitmap_format{
    "colour bitmap", 32,         false,        row_bytes_of<32>,
    load_bits_32,    fill_solid, fill_pattern, transfer_keeping_fourth,
    store_bits_32,   true,       true,
};

const Format monochrome_format{
    "monochrome",          1,          true,         row_bytes_of<1>,
    load_bits_of<1>,       fill_solid, fill_pattern, transfer,
    store_monochrome_bits, true,
};

const Format format_4bpp{
    "4-bit",          4,          false,        row_bytes_of<4>,
    load_bits_of<4>,  fill_solid, fill_pattern, transfer,
    store_bits_of<4>, false,
};

const Format format_8bpp{
    "8-bit",      8,        false,        row_bytes_of<8>, load_bits_8, fill_solid,
    fill_pattern, transfer, store_bits_8, false,
};

const Format format_16bpp{
    "16-bit",   16,           false,    row_bytes_of<16>,  load_bits_of<16>,
    fill_solid, fill_pattern, transfer, store_bits_of<16>, false,
};

const Format format_24bpp{
    "24-bit",   24,           false,    row_bytes_of<24>,  load_bits_of<24>,
    fill_solid, fill_pattern, transfer, store_bits_of<24>, false,
};

const Format* format_for_depth(unsigned bits) {
  if (bits == 1) return &monochrome_format;
  if (bits <= 4) return &format_4bpp;
  if (bits <= 8) return &format_8bpp;
  if (bits <= 16) return &format_16bpp;
  if (bits <= 24) return &format_24bpp;
  if (bits <= 32) return &colour_bitmap_format;
  return nullptr;
}

}  // namespace zorvic::raster
