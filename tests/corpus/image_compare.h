// Comparing two captures of a program's client area: pixel for pixel, except
// inside the text areas the program's table entry names, where the two
// systems' fonts differ and the text is compared by its boxes instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/png.h"

namespace zorvic::corpus {

// A rectangle of the client area, right and bottom exclusive; sides beyond
// the image are cut to it.
struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One line of text in a text area: the bounding box of its text pixels.
struct TextBox {
  Area box;
};

// How far the text boxes of the two may differ: each of the left, top and
// bottom edges by `edge` pixels, the right edge by `edge` plus
// `width_percent` of the wider box.  Text laid out centred (`centred`) keeps
// its middle, not its left edge: the middles may differ by `edge` pixels
// and the widths by twice `edge` plus `width_percent` of the wider box.  Fonts of one height differ most in
// their advance widths, which add up along a line; the Wine builds we test
// with draw the system font with a narrow stand-in (they come without
// Windows' own fonts), about a third narrower than Windows' bold one.
struct TextTolerance {
  int edge = 3;
  int width_percent = 40;
  bool centred = false;
};

// The commonest colour of `area` of `image` (the lowest of those that tie).
uint32_t background_of(const test::Image& image, const Area& area);

// The lines of text in `area` of `image`: its text pixels are those that
// differ from the area's commonest colour; lines are runs of rows holding
// text pixels, and each line's box is the bounding box of its pixels.
std::vector<TextBox> text_lines(const test::Image& image, const Area& area);

struct Comparison {
  bool equal = false;
  std::vector<std::string> problems;  // each difference in words
  test::Image diff;                   // differing pixels red on a faded copy of `ours`
  int differing_pixels = 0;           // outside the text areas
};

Comparison compare_images(const test::Image& ours, const test::Image& win32,
                          const std::vector<Area>& text_areas, const TextTolerance& tolerance);

// Writes an image as a PNG; false (and a reason) when it cannot.
bool write_png(const std::string& path, const test::Image& image, std::string* why);

}  // namespace zorvic::corpus
