// The raster primitives of text, on plain pixel buffers: glyph masks land
// bit for bit where they are placed and stay inside the clip, coverage
// masks blend by their share, and the cell box fills its (turned)
// rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/glyphs.h"

namespace zorvic::raster {
namespace {

constexpr uint32_t kGround = 0x111111, kInk = 0xABCDEF;

struct Buffer {
  int width, height;
  std::vector<uint32_t> pixels;
  Buffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kGround) {}
  Target target(RECT clip) { return Target{pixels.data(), width, clip}; }
  Target whole() { return target(RECT{0, 0, width, height}); }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // One string a row: 'X' for ink, '.' for untouched.
  std::vector<std::string> picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x)
        row += at(x, y) == kInk ? 'X' : at(x, y) == kGround ? '.' : '?';
      rows.push_back(row);
    }
    return rows;
  }
};

TEST(TextGlyphs, MaskBitsPaintFromTheMostSignificantBitAndStopAtTheWidth) {
  // Ten pixels a row in rows of three bytes: bits past the width (the 0x20
  // of each second byte, the whole third byte) must not paint.
  const uint8_t bits[] = {
      0xB0, 0x60, 0xFF,  // cols 0, 2, 3, 9 (and 10)
      0xFF, 0xE0, 0xFF,  // cols 0..9 (and 10)
      0x01, 0x00, 0xFF,  // col 7
  };
  Buffer b(16, 6);
  draw_glyph_mask(b.whole(), GlyphMask{bits, 3, 10, 3}, 3, 2, kInk);
  EXPECT_EQ(b.picture(), (std::vector<std::string>{
                             "................",
                             "................",
                             "...X.XX.....X...",
                             "...XXXXXXXXXX...",
                             "..........X.....",
                             "................",
                         }));
}

TEST(TextGlyphs, ClippedMasksKeepExactlyTheirPartInsideTheClip) {
  constexpr int kMaskW = 12, kMaskH = 9, kPitch = 2;
  uint8_t bits[kPitch * kMaskH];
  for (int i = 0; i < kPitch * kMaskH; ++i) bits[i] = static_cast<uint8_t>(i * 37 + 11);
  const GlyphMask mask{bits, kPitch, kMaskW, kMaskH};
  struct Case {
    const char* label;
    RECT clip;
    long long left, top;
    bool visible;  // some ink lands inside the clip
  } cases[] = {
      {"inside", {5, 5, 30, 25}, 8, 10, true},
      {"across the clip's top-left", {5, 5, 30, 25}, 0, 1, true},
      {"across the clip's bottom-right", {5, 5, 30, 25}, 25, 20, true},
      {"across the surface's top-left", {0, 0, 40, 30}, -5, -4, true},
      {"across the surface's bottom-right", {0, 0, 40, 30}, 33, 25, true},
      {"one column of clip", {10, 0, 11, 30}, 4, 3, true},
      {"empty clip", {12, 12, 12, 20}, 8, 10, false},
      {"far left", {0, 0, 40, 30}, -1000000000000LL, 3, false},
      {"far below", {0, 0, 40, 30}, 3, 1000000000000LL, false},
      {"far up and right", {0, 0, 40, 30}, 1000000000000LL, -1000000000000LL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Buffer clipped(40, 30);
    // The unclipped reference is drawn into a surface with room all round.
    Buffer roomy(80, 70);
    const bool near = c.left > -40 && c.left < 80 && c.top > -40 && c.top < 70;
    if (near) draw_glyph_mask(roomy.whole(), mask, c.left + 20, c.top + 20, kInk);
    draw_glyph_mask(clipped.target(c.clip), mask, c.left, c.top, kInk);
    int inked = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        uint32_t want = inside ? roomy.at(x + 20, y + 20) : kGround;
        ASSERT_EQ(clipped.at(x, y), want) << x << "," << y;
        inked += want == kInk;
      }
    EXPECT_EQ(inked > 0, c.visible);
  }
}

TEST(TextGlyphs, CoverageBlendsEachChannelByItsShare) {
  // One row of five coverages over a ground with a fourth byte.
  const uint8_t cover[] = {0, 1, 128, 254, 255, 77 /* past the width */};
  struct Case {
    const char* label;
    uint32_t ground, ink;
    uint32_t want[5];
  } cases[] = {
      // (ink * a + ground * (255 - a) + 127) / 255 a channel.
      {"black on white", 0xFFFFFF, 0x000000, {0xFFFFFF, 0xFEFEFE, 0x7F7F7F, 0x010101, 0x000000}},
      {"channels apart", 0x10FF00, 0xF000FF, {0x10FF00, 0x11FE01, 0x807F80, 0xEF01FE, 0xF000FF}},
      // The fourth byte under ink goes, as under a 1-bit glyph's ink.
      {"fourth byte cleared",
       0xAA000000,
       0xFFFFFF,
       {0xAA000000, 0x010101, 0x808080, 0xFEFEFE, 0xFFFFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint32_t> px(8, c.ground);
    draw_coverage_mask(Target{px.data(), 8, RECT{0, 0, 8, 1}}, CoverageMask{cover, 6, 5, 1}, 1, 0,
                       c.ink);
    EXPECT_EQ(px[0], c.ground);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(px[1 + i], c.want[i]) << i;
    EXPECT_EQ(px[6], c.ground);  // the byte past the width paints nothing
  }
  // Clipped: only the columns inside the clip change, and a mask far off
  // the surface touches nothing.
  std::vector<uint32_t> px(8, 0xFFFFFF);
  draw_coverage_mask(Target{px.data(), 8, RECT{3, 0, 5, 1}}, CoverageMask{cover, 6, 5, 1}, 1, 0,
                     0x000000);
  EXPECT_EQ(px, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x7F7F7F, 0x010101, 0xFFFFFF,
                                       0xFFFFFF, 0xFFFFFF}));
  draw_coverage_mask(Target{px.data(), 8, RECT{0, 0, 8, 1}}, CoverageMask{cover, 6, 5, 1},
                     -1000000000000LL, 1000000000000LL, 0x000000);
  EXPECT_EQ(px[3], 0x7F7F7Fu);
}

TEST(TextGlyphs, QuarterTurnedCellsFillTheirTurnedRectangle) {
  // A box 7 along the baseline and 4 down the cell, turning about (20, 15).
  struct Case {
    const char* label;
    double cos_a, sin_a;
    RECT clip;
    RECT filled;
  } cases[] = {
      {"level", 1, 0, {0, 0, 40, 30}, {20, 15, 27, 19}},
      {"up (90)", 0, 1, {0, 0, 40, 30}, {20, 8, 24, 15}},
      {"upside down (180)", -1, 0, {0, 0, 40, 30}, {13, 11, 20, 15}},
      {"down (270)", 0, -1, {0, 0, 40, 30}, {16, 15, 20, 22}},
      {"level, clipped", 1, 0, {0, 0, 22, 17}, {20, 15, 22, 17}},
      {"level, clipped away", 1, 0, {0, 0, 20, 30}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Buffer b(40, 30);
    fill_cell_box(b.target(c.clip), CellBox{20, 15, 7, 4, c.cos_a, c.sin_a, true}, kInk);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        bool in =
            x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
        ASSERT_EQ(b.at(x, y), in ? kInk : kGround) << x << "," << y;
      }
  }
}

TEST(TextGlyphs, TurnedCellsTakeThePixelsWhoseCentresLieInside) {
  // 10 x 4 at 45 degrees from (20, 20): the turned box's corners are
  // (20, 20), (27.07, 12.93), (29.90, 15.76) and (22.83, 22.83).
  const double r = std::sqrt(0.5);
  Buffer b(40, 30);
  fill_cell_box(b.whole(), CellBox{20, 20, 10, 4, r, r, false}, kInk);
  int inked = 0;
  for (uint32_t p : b.pixels) inked += p == kInk;
  EXPECT_NEAR(inked, 40, 8);
  EXPECT_EQ(b.at(24, 17), kInk);     // the middle of the box
  EXPECT_EQ(b.at(20, 13), kGround);  // corners of the bounding rectangle lie outside
  EXPECT_EQ(b.at(29, 22), kGround);
  EXPECT_EQ(b.at(20, 22), kGround);
  EXPECT_EQ(b.at(29, 13), kGround);
  // Nothing outside the bounding rectangle.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      if (x < 20 || x > 29 || y < 12 || y > 22) {
        ASSERT_EQ(b.at(x, y), kGround) << x << "," << y;
      }
    }
}

}  // namespace
}  // namespace zorvic::raster
