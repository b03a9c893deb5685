// The comparison's own checks, on small made-up captures: a pixel outside
// the text areas counts, text inside them is judged by its boxes.
#include <gtest/gtest.h>

#include "image_compare.h"

namespace {

using namespace zorvic::corpus;
using zorvic::test::Image;

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

Image blank(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, kWhite);
  return image;
}

void fill(Image& image, int left, int top, int right, int bottom, uint32_t colour) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
}

TEST(Comparison, OnePixelOutsideTheTextAreasIsADifference) {
  Image a = blank(40, 30), b = blank(40, 30);
  fill(b, 39, 29, 40, 30, kBlack);
  const Comparison c = compare_images(a, b, {{0, 0, 40, 10}}, TextTolerance{});
  EXPECT_FALSE(c.equal);
  EXPECT_EQ(c.differing_pixels, 1);
  EXPECT_EQ(c.diff.at(39, 29), 0xFF0000u);
  EXPECT_TRUE(compare_images(a, a, {}, TextTolerance{}).equal);
}

TEST(Comparison, SizesMustAgree) {
  const Comparison c = compare_images(blank(40, 30), blank(40, 31), {}, TextTolerance{});
  EXPECT_FALSE(c.equal);
  ASSERT_EQ(c.problems.size(), 1u);
  EXPECT_NE(c.problems[0].find("40x30"), std::string::npos);
}

TEST(Comparison, TextLinesAreRunsOfRowsWithTextPixels) {
  Image image = blank(60, 40);
  fill(image, 5, 3, 30, 10, kBlack);   // a first line
  fill(image, 8, 12, 20, 15, kBlack);  // a second, after a blank row
  fill(image, 50, 13, 52, 20, kBlack);
  const std::vector<TextBox> lines = text_lines(image, {0, 0, 60, 40});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].box.left, 5);
  EXPECT_EQ(lines[0].box.top, 3);
  EXPECT_EQ(lines[0].box.right, 30);
  EXPECT_EQ(lines[0].box.bottom, 10);
  EXPECT_EQ(lines[1].box.left, 8);
  EXPECT_EQ(lines[1].box.right, 52);
  EXPECT_EQ(lines[1].box.bottom, 20);
}

// Text whose glyphs differ but whose boxes agree within the tolerance is
// equal; a box beyond it, a missing line or another background is not.
TEST(Comparison, TextIsComparedByItsBoxes) {
  struct Case {
    const char* what;
    int left, top, right, bottom;  // the second capture's box; the first's is 10,10,110,26
    bool centred;                  // laid out centred: the middles are compared
    bool equal;
  };
  const Case cases[] = {
      {"the same box", 10, 10, 110, 26, false, true},
      {"edges within 3 pixels", 12, 8, 110, 29, false, true},
      {"a right edge within 40% of the width", 10, 10, 150, 26, false, true},
      {"a left edge 4 pixels off", 14, 10, 110, 26, false, false},
      {"a bottom edge 4 pixels off", 10, 10, 110, 30, false, false},
      {"a right edge beyond 40% of the width", 10, 10, 190, 26, false, false},
      {"centred: narrower about the same middle", 30, 10, 90, 26, true, true},
      {"centred: the same narrower box is not left-aligned", 30, 10, 90, 26, false, false},
      {"centred: the middle 4 pixels off", 14, 10, 114, 26, true, false},
      {"centred: narrower beyond 40% of the width", 45, 10, 75, 26, true, false},
  };
  for (const Case& k : cases) {
    Image a = blank(200, 60), b = blank(200, 60);
    fill(a, 10, 10, 110, 26, kBlack);
    // Other glyphs: a stripe pattern inside the box.
    for (int x = k.left; x < k.right; x += 2) fill(b, x, k.top, x + 1, k.bottom, kBlack);
    fill(b, k.left, k.top, k.right, k.top + 1, kBlack);
    fill(b, k.left, k.bottom - 1, k.right, k.bottom, kBlack);
    fill(b, k.right - 1, k.top, k.right, k.bottom, kBlack);
    EXPECT_EQ(compare_images(a, b, {{0, 0, 200, 40}}, TextTolerance{3, 40, k.centred}).equal,
              k.equal)
        << k.what;
  }

  Image a = blank(200, 60), b = blank(200, 60);
  fill(a, 10, 10, 110, 26, kBlack);
  EXPECT_FALSE(compare_images(a, b, {{0, 0, 200, 40}}, TextTolerance{}).equal)
      << "a line of text missing";
  fill(b, 0, 0, 200, 40, 0xC0C0C0);
  fill(b, 10, 10, 110, 26, kBlack);
  EXPECT_FALSE(compare_images(a, b, {{0, 0, 200, 40}}, TextTolerance{}).equal)
      << "another background";
}

}  // namespace
