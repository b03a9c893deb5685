// The two surface formats' tables: how each lays out its bitmap bits and
// which fills and transfers write its cells (32-bit cells for both, so they
// share them).
#include "raster/format.h"

#include <cstring>

namespace zorvic::raster {
namespace {

long long colour_row_bytes(int width) {
  return static_cast<long long>(width) * 4;
}

long long monochrome_row_bytes(int width) {
  return (static_cast<long long>(width) + 15) / 16 * 2;
}

void load_colour_bits(const Surface& surface, const uint8_t* bits) {
  const size_t row_bytes = static_cast<size_t>(colour_row_bytes(surface.width));
  for (int y = 0; y < surface.height; ++y) {
    const uint8_t* row = bits + row_bytes * y;
    uint32_t* out = surface.row(y);
    for (int x = 0; x < surface.width; ++x) {
      uint32_t p;
      std::memcpy(&p, row + 4 * x, 4);
      out[x] = p & 0x00FFFFFF;
    }
  }
}

void load_monochrome_bits(const Surface& surface, const uint8_t* bits) {
  const size_t row_bytes = static_cast<size_t>(monochrome_row_bytes(surface.width));
  for (int y = 0; y < surface.height; ++y) {
    const uint8_t* row = bits + row_bytes * y;
    uint32_t* out = surface.row(y);
    for (int x = 0; x < surface.width; ++x)
      out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFu : 0u;
  }
}

}  // namespace

const Format colour_format{
    "colour", 32, false, colour_row_bytes, load_colour_bits, fill_solid, fill_pattern, transfer,
};

const Format monochrome_format{
    "monochrome",         1,          true,         monochrome_row_bytes,
    load_monochrome_bits, fill_solid, fill_pattern, transfer,
};

}  // namespace zorvic::raster
