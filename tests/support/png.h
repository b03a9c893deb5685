// Reading PNG files in tests (snapshots, screen captures): any PNG libpng
// understands, expanded to 8-bit RGB and returned as 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvic::test {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major, 0x00RRGGBB
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// False (and a reason in `error`) when the file is missing or not a PNG.
bool read_png(const std::string& path, Image* out, std::string* error = nullptr);

}  // namespace zorvic::test
