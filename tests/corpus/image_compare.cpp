// Text areas are compared line by line: the same number of lines, each box
// within the tolerance.  Everything outside them must be equal pixel for
// pixel.
#include "image_compare.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace zorvic::corpus {
namespace {

// Areas are half-open: right and bottom lie one past the last pixel. An area wholly outside the
// image comes back with left >= right or top >= bottom, so loops over it run zero times.
Area clip(const Area& a, const test::Image& image) {
  return Area{std::max(a.left, 0), std::max(a.top, 0), std::min(a.right, image.width),
              std::min(a.bottom, image.height)};
}

bool inside(const std::vector<Area>& areas, const test::Image& image, int x, int y) {
  for (const Area& a : areas) {
    const Area c = clip(a, image);
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
  }
  return false;
}

std::string describe(const Area& a) {
  return "(" + std::to_string(a.left) + "," + std::to_string(a.top) + ")-(" +
         std::to_string(a.right) + "," + std::to_string(a.bottom) + ")";
}

std::string hex(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
  return text;
}

}  // namespace

// The background is the most frequent colour, so an area must show more of it than of any one text
// colour. The map is ordered and the test is a strict >, so on a tie the lowest colour value wins.
// An area with no pixels in the image gives 0.
uint32_t background_of(const test::Image& image, const Area& area) {
  const Area a = clip(area, image);
  std::map<uint32_t, int> counts;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) ++counts[image.at(x, y)];
  uint32_t background = 0;
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) {
      background = colour;
      most = count;
    }
  return background;
}

// Finds lines by scanning rows: a row with any non-background pixel opens or extends a line, and a
// row without one ends it. Two lines of text therefore need at least one blank row between them to
// count as two.
std::vector<TextBox> text_lines(const test::Image& image, const Area& area) {
  const Area a = clip(area, image);
  std::vector<TextBox> lines;
  if (a.left >= a.right || a.top >= a.bottom) return lines;
  const uint32_t background = background_of(image, area);

  bool in_line = false;
  TextBox current;
  // The scan goes one row past the area. That extra row reads no pixels and counts as blank, so a
  // line touching the bottom edge is still closed and added.
  for (int y = a.top; y <= a.bottom; ++y) {
    int first = -1, last = -1;
    if (y < a.bottom)
      for (int x = a.left; x < a.right; ++x)
        if (image.at(x, y) != background) {
          if (first < 0) first = x;
          last = x;
        }
    if (first >= 0) {
      if (!in_line) {
        current.box = Area{first, y, last + 1, y + 1};
        in_line = true;
      } else {
        // Glyphs apart from each other in the same run of rows share one box: columns 8-19 in rows
        // 12-14 and columns 50-51 in rows 13-19 give (8,12)-(52,20).
        current.box.left = std::min(current.box.left, first);
        current.box.right = std::max(current.box.right, last + 1);
        current.box.bottom = y + 1;
      }
    } else if (in_line) {
      lines.push_back(current);
      in_line = false;
    }
  }
  return lines;
}

Comparison compare_images(const test::Image& ours, const test::Image& win32,
                          const std::vector<Area>& text_areas, const TextTolerance& tolerance) {
  Comparison c;
  // Everything below uses one index for both images, so different sizes must end the comparison
  // here.
  if (ours.width != win32.width || ours.height != win32.height) {
    c.problems.push_back("the client areas differ in size: ours " + std::to_string(ours.width) +
                         "x" + std::to_string(ours.height) + ", Win32 " +
                         std::to_string(win32.width) + "x" + std::to_string(win32.height));
    c.diff = ours;
    return c;
  }
  c.diff = ours;
  std::string first_difference;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) {
      const size_t i = static_cast<size_t>(y) * ours.width + x;
      const uint32_t p = ours.pixels[i];
      // A faded copy, so that the differences stand out.
      const uint32_t faded = (((p >> 16 & 0xFF) + 510) / 3) << 16 |
                             (((p >> 8 & 0xFF) + 510) / 3) << 8 | ((p & 0xFF) + 510) / 3;
      c.diff.pixels[i] = faded;
      // Skipped only after the faded pixel is stored, so text areas still show in the picture.
      if (inside(text_areas, ours, x, y)) continue;
      if (p != win32.pixels[i]) {
        c.diff.pixels[i] = 0xFF0000;
        if (c.differing_pixels++ == 0)
          first_difference = "first at (" + std::to_string(x) + "," + std::to_string(y) +
                             "): ours " + hex(p) + ", Win32 " + hex(win32.pixels[i]);
      }
    }
  if (c.differing_pixels > 0)
    c.problems.push_back(std::to_string(c.differing_pixels) +
                         " pixels differ outside the text areas, " + first_difference);

  for (const Area& area : text_areas) {
    // text_lines measures each image against its own background, so a changed background would go
    // unnoticed without this check.
    const uint32_t ours_background = background_of(ours, area),
                   win32_background = background_of(win32, area);
    if (ours_background != win32_background)
      c.problems.push_back("text area " + describe(area) + ": the background is " +
                           hex(ours_background) + " in ours, " + hex(win32_background) +
                           " in Win32");
    const std::vector<TextBox> a = text_lines(ours, area), b = text_lines(win32, area);
    if (a.size() != b.size()) {
      c.problems.push_back("text area " + describe(area) + ": ours has " +
                           std::to_string(a.size()) + " lines of text, Win32 " +
                           std::to_string(b.size()));
      // Lines are paired by their index, which means nothing when the counts differ.
      continue;
    }
    for (size_t i = 0; i < a.size(); ++i) {
      const Area& p = a[i].box;
      const Area& q = b[i].box;
      const int wider = std::max(p.right - p.left, q.right - q.left);
      // The slack grows with the wider box. With edge 3 and 40 percent, widths 100 and 140 give
      // 56, so right edges may differ by 59; widths 100 and 180 give 72, and edges 80 apart exceed
      // 75.
      const int width_slack = wider * tolerance.width_percent / 100;
      // Centred boxes compare left + right, twice the middle, which avoids halving; hence the
      // doubled edge. Boxes 10-110 and 14-114 give 120 and 128, and 8 exceeds 6. Their widths may
      // differ by both edges' tolerance plus the slack.
      const bool across =
          tolerance.centred
              ? std::abs((p.left + p.right) - (q.left + q.right)) <= 2 * tolerance.edge &&
                    std::abs((p.right - p.left) - (q.right - q.left)) <=
                        2 * tolerance.edge + width_slack
              : std::abs(p.left - q.left) <= tolerance.edge &&
                    std::abs(p.right - q.right) <= tolerance.edge + width_slack;
      if (!across || std::abs(p.top - q.top) > tolerance.edge ||
          std::abs(p.bottom - q.bottom) > tolerance.edge) {
        c.problems.push_back("text area " + describe(area) + ", line " + std::to_string(i + 1) +
                             ": ours " + describe(p) + ", Win32 " + describe(q));
        // Marks the top and bottom rows of both boxes. The boxes come from clipped areas of
        // equally sized images, so these indices stay inside the picture.
        for (const Area* box : {&p, &q})
          for (int x = box->left; x < box->right; ++x) {
            c.diff.pixels[static_cast<size_t>(box->top) * ours.width + x] = 0x0000FF;
            c.diff.pixels[static_cast<size_t>(box->bottom - 1) * ours.width + x] = 0x0000FF;
          }
      }
    }
  }
  c.equal = c.problems.empty();
  return c;
}

// Returns false with the reason in why, which must not be null; on success why is left untouched.
bool write_png(const std::string& path, const test::Image& image, std::string* why) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *why = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports a later error by jumping back to this setjmp, which then returns nonzero and
  // enters the cleanup. The null tests come first because png_jmpbuf needs a valid png.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    *why = "libpng could not write " + path;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.at(x, y);
      // Pixels hold red in bits 16-23, green in 8-15 and blue in 0-7; the casts keep the low byte
      // of each shift, in the order PNG stores them.
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

}  // namespace zorvic::corpus
