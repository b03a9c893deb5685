// Tests of the rectangle fills: raster::fill_solid and raster::fill_pattern
// into a surface whose every cell starts as a fence colour, read back cell by
// cell against the rule that cell (x, y) of the rectangle takes pattern cell
// ((y - org_y) mod height, (x - org_x) mod width) and every other cell keeps
// the fence.  Rows start at every alignment (odd pitch, every left edge) and
// run every short width, so a fast path that writes in blocks cannot reach
// past either end of a row or leave a cell unwritten.  The span filler is
// held to the same rule through every mix, worked bit by bit from the
// mix's truth table.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/blit.h"
#include "raster/spans.h"

namespace zorvic::raster {
namespace {

constexpr uint32_t kFence = 0x00123456;

struct Cells {
  std::vector<uint32_t> store;
  Surface surface;
  Cells(int width, int height, int pitch) : store(static_cast<size_t>(pitch) * height, kFence) {
    surface.pixels = store.data();
    surface.width = width;
    surface.height = height;
    surface.pitch = pitch;
  }
  uint32_t at(int x, int y) const { return store[static_cast<size_t>(y) * surface.pitch + x]; }
};

bool inside(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The first cell that differs from the rule, as "x,y", or "" when none does.
std::string first_wrong(const Cells& c, const RECT& r, const Pattern& p) {
  for (int y = 0; y < c.surface.height; ++y)
    for (int x = 0; x < c.surface.pitch; ++x) {
      uint32_t want = kFence;
      if (x < c.surface.width && inside(r, x, y)) {
        const int py = ((y - p.org_y) % p.height + p.height) % p.height;
        const int px = ((x - p.org_x) % p.width + p.width) % p.width;
        want = p.cells[py * p.width + px];
      }
      if (c.at(x, y) != want) return std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

TEST(RasterFill, SolidCoversExactlyTheRectangleAtEveryAlignmentAndWidth) {
  // Pitch 77 (odd) puts the rows' starts at every 16-byte alignment.
  const uint32_t cell = 0x00FF0000;
  const Pattern solid{&cell, 1, 1};
  for (int left = 0; left < 8; ++left)
    for (int width = 0; width <= 40; ++width) {
      Cells c(72, 5, 77);
      const RECT r{left, 1, left + width, 4};
      fill_solid(c.surface, r, cell);
      EXPECT_EQ(first_wrong(c, r, solid), "") << "left " << left << " width " << width;
    }
}

TEST(RasterFill, SolidOfAWholeWideSurface) {
  // Rows of 640 cells: the long runs of block stores, and their tails.
  for (int pitch : {640, 641, 643}) {
    Cells c(640, 3, pitch);
    const uint32_t cell = 0x00000001;
    const RECT r{0, 0, 640, 3};
    fill_solid(c.surface, r, cell);
    EXPECT_EQ(first_wrong(c, r, Pattern{&cell, 1, 1}), "") << "pitch " << pitch;
  }
}

TEST(RasterFill, PatternRepeatsFromItsOriginAtEveryAlignmentAndWidth) {
  // Distinct cells, so a cell taken from the wrong column or row shows.
  struct Case {
    int width, height, org_x, org_y;
  };
  const Case cases[] = {{1, 1, 0, 0}, {8, 8, 0, 0}, {8, 8, 3, 5}, {3, 2, 2, 1}, {5, 7, 4, 6}};
  for (const Case& k : cases) {
    std::vector<uint32_t> cells(static_cast<size_t>(k.width) * k.height);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = 0x00010000u * (i + 1) + 0x77;
    const Pattern p{cells.data(), k.width, k.height, k.org_x, k.org_y};
    for (int left = 0; left < 6; ++left)
      for (int width : {0, 1, 2, 7, 8, 9, 17, 33}) {
        Cells c(60, 11, 61);
        const RECT r{left, 1, left + width, 10};
        fill_pattern(c.surface, r, p);
        EXPECT_EQ(first_wrong(c, r, p), "")
            << k.width << "x" << k.height << " origin " << k.org_x << "," << k.org_y << " left "
            << left << " width " << width;
      }
  }
}

// What a mix makes of one destination bit under one brush bit: bit
// (2 * brush + dst) of rop2 - 1, over `bits` bits (24, or 32 for cells that
// carry a fourth byte).
uint32_t mixed(int rop2, uint32_t brush, uint32_t dst, int bits) {
  uint32_t out = 0;
  for (int b = 0; b < bits; ++b) {
    const unsigned pen = (brush >> b) & 1, d = (dst >> b) & 1;
    out |= static_cast<uint32_t>(((rop2 - 1) >> (2 * pen + d)) & 1) << b;
  }
  return out;
}

TEST(RasterFill, SpansMixTheirPatternFromItsOriginWithinTheClip) {
  // The cells start with a fourth byte set, so a span that works on red,
  // green and blue only shows by clearing it and one that keeps it by
  // carrying it through the mix.
  constexpr uint32_t kUnder = 0xA5123456;
  struct Shape {
    int width, height, org_x, org_y;
  };
  const Shape shapes[] = {{1, 1, 0, 0}, {8, 8, 3, 5}, {3, 2, 2, 1}, {5, 7, 4, 6}, {20, 3, 17, 2}};
  const int mixes[] = {R2_BLACK, R2_NOTMERGEPEN, R2_NOT,     R2_XORPEN,
                       R2_NOP,   R2_MERGENOTPEN, R2_COPYPEN, R2_WHITE};
  const RECT clip{2, 1, 40, 6};
  for (const Shape& k : shapes) {
    std::vector<uint32_t> cells(static_cast<size_t>(k.width) * k.height);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = 0x00010203u * (i + 1) ^ 0x00F00F;
    const Pattern p{cells.data(), k.width, k.height, k.org_x, k.org_y};
    for (int rop2 : mixes)
      for (bool keep_fourth : {false, true}) {
        const SpanBrush brush{p, nullptr, rop2, keep_fourth};
        for (int x0 : {0, 3, 7})
          for (int width : {1, 2, 9, 17, 45}) {
            const int pitch = 47;
            std::vector<uint32_t> store(static_cast<size_t>(pitch) * 7, kUnder);
            const Target target{store.data(), pitch, clip};
            for (int y = 0; y < 7; ++y) fill_span(target, brush, y, x0, x0 + width);
            std::string wrong;
            for (int y = 0; y < 7 && wrong.empty(); ++y)
              for (int x = 0; x < pitch && wrong.empty(); ++x) {
                uint32_t want = kUnder;
                if (x >= x0 && x < x0 + width && inside(clip, x, y)) {
                  const int py = ((y - k.org_y) % k.height + k.height) % k.height;
                  const int px = ((x - k.org_x) % k.width + k.width) % k.width;
                  want = mixed(rop2, cells[py * k.width + px], kUnder, keep_fourth ? 32 : 24);
                }
                if (store[static_cast<size_t>(y) * pitch + x] != want)
                  wrong = std::to_string(x) + "," + std::to_string(y);
              }
            EXPECT_EQ(wrong, "") << k.width << "x" << k.height << " origin " << k.org_x << ","
                                 << k.org_y << " mix " << rop2 << " fourth " << keep_fourth
                                 << " span " << x0 << "+" << width;
          }
      }
  }
}

}  // namespace
}  // namespace zorvic::raster
