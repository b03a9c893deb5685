// The raster primitives of text, on plain pixel buffers: glyph masks land
// bit for bit where they are placed and stay inside the clip, coverage
// masks shade in the reference's steps, and the cell box fills its (turned)
// rectangle.  And the masks the faces give: the pixels of monochrome and
// smoothed glyphs as the Win32 reference draws them, and the sizes a face
// keeps sharp even when smoothing is asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raster/glyphs.h"
#include "text/font_face.h"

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

TEST(TextGlyphs, CoverageShadesInSeventeenStepsAsTheReferenceDoes) {
  // One row of coverages: below step 2 (30 is step 1), the first steps
  // (31 is step 2, 128 step 8, 240 step 15), the full step that starts at
  // 241, then a byte past the width.
  const uint8_t cover[] = {0, 30, 31, 128, 240, 241, 255, 77 /* past the width */};
  constexpr int kCovered = 7;
  struct Case {
    const char* label;
    uint32_t ground, ink;
    uint32_t want[kCovered];
  } cases[] = {
      // Pixels the Win32 reference gives for the same steps, 0x00RRGGBB.
      {"black on white",
       0xFFFFFF,
       0x000000,
       {0xFFFFFF, 0xFFFFFF, 0xF0F0F0, 0xBDBDBD, 0x4D4D4D, 0x000000, 0x000000}},
      {"white on black",
       0x000000,
       0xFFFFFF,
       {0x000000, 0x000000, 0x686868, 0xBDBDBD, 0xF8F8F8, 0xFFFFFF, 0xFFFFFF}},
      // Each channel takes the ramp of its own direction.
      {"red on blue",
       0x0000FF,
       0xFF0000,
       {0x0000FF, 0x0000FF, 0x6800F0, 0xBD00BD, 0xF8004D, 0xFF0000, 0xFF0000}},
      {"grey on yellow",
       0xFFFF00,
       0x808080,
       {0xFFFF00, 0xFFFF00, 0xF7F734, 0xDEDE5E, 0xA6A67C, 0x808080, 0x808080}},
      {"white on grey",
       0x808080,
       0xFFFFFF,
       {0x808080, 0x808080, 0xB4B4B4, 0xDFDFDF, 0xFCFCFC, 0xFFFFFF, 0xFFFFFF}},
      // The fourth byte under ink goes, as under a 1-bit glyph's ink.
      {"fourth byte cleared",
       0xAA000000,
       0xFFFFFF,
       {0xAA000000, 0xAA000000, 0x686868, 0xBDBDBD, 0xF8F8F8, 0xFFFFFF, 0xFFFFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint32_t> px(kCovered + 3, c.ground);
    draw_coverage_mask(Target{px.data(), kCovered + 3, RECT{0, 0, kCovered + 3, 1}},
                       CoverageMask{cover, 8, kCovered, 1}, 1, 0, c.ink);
    EXPECT_EQ(px[0], c.ground);
    for (int i = 0; i < kCovered; ++i) EXPECT_EQ(px[1 + i], c.want[i]) << std::hex << i;
    EXPECT_EQ(px[kCovered + 1], c.ground);  // the byte past the width paints nothing
  }
  // Clipped: only the columns inside the clip change, and a mask far off
  // the surface touches nothing.
  std::vector<uint32_t> px(8, 0xFFFFFF);
  draw_coverage_mask(Target{px.data(), 8, RECT{3, 0, 5, 1}}, CoverageMask{cover, 8, kCovered, 1}, 1,
                     0, 0x000000);
  EXPECT_EQ(px, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xF0F0F0, 0xBDBDBD, 0xFFFFFF,
                                       0xFFFFFF, 0xFFFFFF}));
  draw_coverage_mask(Target{px.data(), 8, RECT{0, 0, 8, 1}}, CoverageMask{cover, 8, kCovered, 1},
                     -1000000000000LL, 1000000000000LL, 0x000000);
  EXPECT_EQ(px[4], 0xBDBDBDu);
}

TEST(TextGlyphs, MidToneShadesFallBetweenTheTextAndItsShadeOverTheFarEnd) {
  // Channels at neither end of the scale: the value the Win32 reference
  // gives for a text and ground channel at a step, where a share of the
  // two mixed straight would be a level off.  A darker text is placed by
  // its shade over white, a lighter one by its shade over black, and the
  // ground moves the pixel from the text towards that shade in proportion.
  struct Case {
    uint8_t text, ground;
    uint8_t cover;  // the lowest coverage of its step, (cover * 17) >> 8
    uint8_t want;
  } cases[] = {
      // Darker text (the dark ramp).
      {1, 41, 226, 12},      // step 15
      {1, 250, 166, 150},    // step 11
      {15, 210, 31, 197},    // step 2
      {23, 231, 196, 123},   // step 13
      {45, 90, 106, 79},     // step 7
      {67, 117, 226, 81},    // step 15
      {133, 212, 31, 206},   // step 2
      {155, 250, 136, 220},  // step 9
      // Lighter text (the light ramp).
      {23, 22, 61, 23},      // step 4
      {90, 60, 46, 75},      // step 3
      {111, 98, 166, 110},   // step 11
      {177, 117, 211, 174},  // step 14
      {199, 60, 166, 179},   // step 11
      {221, 136, 226, 219},  // step 15
      {240, 165, 31, 196},   // step 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text " + std::to_string(c.text) + " on " + std::to_string(c.ground) +
                 " at coverage " + std::to_string(c.cover));
    uint32_t px = 0x010101u * c.ground;
    draw_coverage_mask(Target{&px, 1, RECT{0, 0, 1, 1}}, CoverageMask{&c.cover, 1, 1, 1}, 0, 0,
                       0x010101u * c.text);
    EXPECT_EQ(px, 0x010101u * c.want) << std::hex << px;
  }
  // The channels go their own ways within one pixel: red darker, green
  // and blue lighter, all at step 11.
  const uint8_t step11 = 166;
  uint32_t px = 0xFA623C;
  draw_coverage_mask(Target{&px, 1, RECT{0, 0, 1, 1}}, CoverageMask{&step11, 1, 1, 1}, 0, 0,
                     0x016FC7);
  EXPECT_EQ(px, 0x966EB3u) << std::hex << px;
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

namespace zorvic::text {
namespace {

// The realised face, or null (the test is skipped) when the machine lacks it.
std::shared_ptr<SizedFont> liberation(const char* family, int em, bool bold = false) {
  LOGFONTA lf{};
  lf.lfHeight = -em;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
  std::shared_ptr<SizedFont> font = realise(lf);
  if (font->builtin() || std::strcmp(font->family(), family) != 0) return nullptr;
  return font;
}

// Ink pixels relative to the pen on the baseline (x right, y up).
using Ink = std::set<std::pair<int, int>>;

Ink ink_of(const Glyph& g) {
  Ink ink;
  for (int row = 0; row < g.rows; ++row)
    for (int col = 0; col < g.width; ++col)
      if (g.ink(col, row)) ink.insert({g.left + col, g.top - row});
  return ink;
}

// A picture whose top-left pixel lies at (left, top) from the pen: rows
// apart by spaces, '#' ink.
Ink ink_of(int left, int top, const char* picture) {
  Ink ink;
  int col = 0, row = 0;
  for (const char* p = picture; *p; ++p, ++col) {
    if (*p == ' ') {
      ++row, col = -1;
    } else if (*p == '#') {
      ink.insert({left + col, top - row});
    }
  }
  return ink;
}

TEST(FaceGlyphs, MonochromeGlyphsTakeTheReferencesPixels) {
  // GetGlyphOutline's GGO_BITMAP of the reference, and its TextOut ink:
  // the face's full grid fitting for one-bit output.  Other hinting (the
  // smoothed one, none, the automatic one) moves or thickens strokes here.
  struct Case {
    const char* family;
    int em;
    unsigned char c;
    int left, top;
    const char* picture;
  } cases[] = {
      {"Liberation Sans", 16, 'g', 1, 9,
       "..###.# .#...## #.....# #.....# #.....# #.....# #.....# .#...## ..###.# ......# #....#. "
       ".####.."},
      {"Liberation Sans", 8, 'x', -1, 4, ".#.#. ..#.. ..#.. .#.#."},
      {"Liberation Mono", 10, 'R', 0, 7, "####.. #...#. #...#. ####.. #.#... #..#.. #...#."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.em) + " '" +
                 static_cast<char>(c.c) + "'");
    std::shared_ptr<SizedFont> font = liberation(c.family, c.em);
    if (!font) GTEST_SKIP() << c.family << " is not installed";
    EXPECT_EQ(ink_of(font->glyph(c.c)), ink_of(c.left, c.top, c.picture));
  }
}

TEST(FaceGlyphs, NarrowedGlyphsAreFittedAtTheSquareEmThenScaledSideways) {
  // The reference's ink of Liberation Sans at a 20-pixel em asked 6 pixels
  // wide (its average is 12): the glyphs keep the square em's two-pixel
  // stems, squeezed to half their width, rather than being fitted at a
  // 10-pixel-wide em, whose stems are one pixel.
  struct Case {
    unsigned char c;
    int left, top;
    const char* picture;
  } cases[] = {
      {'a', 1, 11, "###.. #..#. #..#. ...#. ####. #..#. #..#. #..#. #..#. #.##. ##.##"},
      {'m', 0, 11,
       "#.##.##. ##.##.#. ##.##.#. ##.##.#. ##.##.## ##.##.## ##.##.## ##.##.## ##.##.## "
       "##.##.## ##.##.##"},
  };
  LOGFONTA lf{};
  lf.lfHeight = -20;
  lf.lfWidth = 6;
  lf.lfCharSet = ANSI_CHARSET;
  std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
  std::shared_ptr<SizedFont> font = realise(lf);
  if (font->builtin() || std::strcmp(font->family(), "Liberation Sans") != 0)
    GTEST_SKIP() << "Liberation Sans is not installed";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + static_cast<char>(c.c) + "'");
    EXPECT_EQ(ink_of(font->glyph(c.c)), ink_of(c.left, c.top, c.picture));
  }
}

TEST(FaceGlyphs, GlyphsThroughATransformAreTheLevelGlyphsMovedPixelForPixel) {
  // Exact turns and mirrors move each pixel of the level glyph: a pixel
  // covering [x, x+1) x [y, y+1) (y up from the pen) covers, mirrored left
  // to right, [-x-1, -x); turned a quarter counter-clockwise, x becomes -y
  // and y becomes x.  (Glyphs of upright and level strokes and curves: a
  // diagonal stroke through pixel centres is decided by the direction the
  // outline is scanned in, which a transform changes.)
  std::shared_ptr<SizedFont> font = liberation("Liberation Sans", 16);
  if (!font) GTEST_SKIP() << "Liberation Sans is not installed";
  struct Case {
    const char* name;
    double m[4];
    std::pair<int, int> (*move)(int x, int y);
  } cases[] = {
      {"level", {1, 0, 0, 1}, [](int x, int y) { return std::make_pair(x, y); }},
      {"mirror", {-1, 0, 0, 1}, [](int x, int y) { return std::make_pair(-x - 1, y); }},
      {"upside down", {1, 0, 0, -1}, [](int x, int y) { return std::make_pair(x, -y + 1); }},
      {"half turn", {-1, 0, 0, -1}, [](int x, int y) { return std::make_pair(-x - 1, -y + 1); }},
      {"quarter turn", {0, -1, 1, 0}, [](int x, int y) { return std::make_pair(-y, x + 1); }},
  };
  for (unsigned char ch : {'g', 'T', 'H', 'e', 'b'}) {
    const Ink level = ink_of(font->glyph(ch));
    ASSERT_FALSE(level.empty());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " '" + static_cast<char>(ch) + "'");
      Ink want;
      for (const auto& [x, y] : level) want.insert(c.move(x, y));
      EXPECT_EQ(ink_of(font->transformed_glyph(font->index_of(ch), c.m)), want);
    }
  }
}

TEST(FaceGlyphs, SmoothedGlyphsTakeTheReferencesLevels) {
  // GGO_GRAY8_BITMAP of the reference for "x" at an 8-pixel em, levels
  // 0..64: the coverage of the default grid fitting, scaled down.
  std::shared_ptr<SizedFont> font = liberation("Liberation Sans", 8);
  if (!font) GTEST_SKIP() << "Liberation Sans is not installed";
  const int want[4][4] = {{30, 18, 18, 29}, {0, 40, 39, 0}, {1, 42, 41, 1}, {34, 13, 14, 34}};
  const GreyGlyph& g = font->grey_glyph('x');
  ASSERT_EQ(g.left, 0);
  ASSERT_EQ(g.top, 4);
  ASSERT_EQ(g.width, 4);
  ASSERT_EQ(g.rows, 4);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(g.at(col, row) * 65 >> 8, want[row][col]) << "at " << col << "," << row;
}

TEST(FaceGlyphs, SmoothingFollowsTheFacesGridFittingTable) {
  // Liberation's tables smooth up to 8 pixels and from 18 on; the regular
  // faces keep 9..17 sharp, the bold ones only 9 and 10.  At a sharp size a
  // smoothed request draws the monochrome glyph at full coverage.
  struct Case {
    int em;
    bool bold;
    bool smoothed;
  } cases[] = {{8, false, true},  {9, false, false}, {12, false, false}, {17, false, false},
               {18, false, true}, {30, false, true}, {10, true, false},  {11, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.em) + (c.bold ? " bold" : ""));
    std::shared_ptr<SizedFont> font = liberation("Liberation Sans", c.em, c.bold);
    if (!font) GTEST_SKIP() << "Liberation Sans is not installed";
    const GreyGlyph& g = font->grey_glyph('o');
    bool between = false;
    for (int row = 0; row < g.rows; ++row)
      for (int col = 0; col < g.width; ++col) between |= g.at(col, row) % 255 != 0;
    EXPECT_EQ(between, c.smoothed);
    if (c.smoothed) continue;
    Ink full;
    for (int row = 0; row < g.rows; ++row)
      for (int col = 0; col < g.width; ++col)
        if (g.at(col, row) == 255) full.insert({g.left + col, g.top - row});
    EXPECT_EQ(full, ink_of(font->glyph('o')));
  }
}

}  // namespace
}  // namespace zorvic::text
