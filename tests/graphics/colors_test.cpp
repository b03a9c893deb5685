// Colours and the palette: the background colour in both contexts and where
// it shows, palette edits (the block, the records, the new platform palette,
// what is drawn next against what is drawn), reading pixels back as colour
// numbers, bad arguments and the closed layer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using namespace layer_test;

COLORREF rgb_of(const PALETTEENTRY& e) {
  return RGB(e.peRed, e.peGreen, e.peBlue);
}

std::vector<unsigned char> state_bytes() {
  // logical_palette is a pointer, so a copy of the record alone would miss a change in the 256
  // entries it points to; they are appended. The block must be readable whenever this is called,
  // which includes after close_graphics.
  std::vector<unsigned char> bytes(sizeof graphics_state + 256 * sizeof(PALETTEENTRY));
  std::memcpy(bytes.data(), &graphics_state, sizeof graphics_state);
  std::memcpy(bytes.data() + sizeof graphics_state, graphics_state.logical_palette->palPalEntry,
              256 * sizeof(PALETTEENTRY));
  return bytes;
}

class Colors : public OpenWindow {};

TEST_F(Colors, BackgroundColourGoesToBothContextsWindowFirst) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  for (int c : {0, 7, 15}) {
    zorvic::trace::Recorder trace;
    set_background_color(c);
    const auto& l = trace.lines();
    ASSERT_EQ(names(l), (std::vector<std::string>{"SetBkColor", "SetBkColor"})) << c;
    // Colour c lives in palette entry 16 + c, and 0x01000000 marks the value as a palette index
    // rather than an RGB colour: 15 gives 0x0100001F.
    EXPECT_EQ(args(l[0]), (std::vector<std::string>{wdc, color(0x01000010 + c)}));
    EXPECT_EQ(args(l[1]), (std::vector<std::string>{mdc, color(0x01000010 + c)}));
    EXPECT_EQ(get_background_color(), c);
  }
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Colors, TextCellsTakeTheBackgroundColour) {
  set_background_color(2);
  draw_text_at(100, 100, " ");  // a cell with no ink: all background
  for (HDC dc : {graphics_state.memory_dc, graphics_state.window_dc}) {
    // Pixels (100, 100) and (107, 107) show a painted cell of at least 8 by 8; column 99, just
    // left of it, must stay black.
    EXPECT_EQ(GetPixel(dc, 100, 100), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 107, 107), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 99, 100), RGB(0, 0, 0));
  }
}

TEST_F(Colors, PaletteEditsReplaceThePlatformPalette) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  const std::string wdc = H(g.window_dc), mdc = H(g.memory_dc), aux0 = H(g.aux_dc[0]),
                    aux1 = H(g.aux_dc[1]), old = H(g.palette);
  const HPALETTE old_palette = g.palette;
  zorvic::trace::Recorder trace;
  set_palette_color(3, 14);
  const auto& l = trace.lines();
  // The new palette goes into all four contexts before the old one is deleted, since a GDI object
  // must not be deleted while a context has it selected. Only the window's context is realized.
  ASSERT_EQ(names(l), (std::vector<std::string>{"CreatePalette", "SelectPalette", "RealizePalette",
                                                "SelectPalette", "SelectPalette", "SelectPalette",
                                                "DeleteObject"}));
  const std::string fresh = result(l[0]);
  EXPECT_EQ(arg(l[1], 0), wdc);
  EXPECT_EQ(arg(l[1], 1), fresh);
  EXPECT_EQ(arg(l[2], 0), wdc);
  EXPECT_EQ(arg(l[3], 0), mdc);
  EXPECT_EQ(arg(l[4], 0), aux0);
  EXPECT_EQ(arg(l[5], 0), aux1);
  EXPECT_EQ(arg(l[6], 0), old);
  EXPECT_EQ(H(g.palette), fresh);
  EXPECT_EQ(zorvic::handles::kind_of(old_palette), zorvic::Kind::none);
  EXPECT_EQ(graphics_result(), 0);
}

// One palette edit and what the records and the platform palette then hold.
struct EditCase {
  const char* name;
  std::function<void()> edit;
  int number;
  PALETTEENTRY entry;
  // What color_numbers must record: the source colour for set_palette_color, the number itself for
  // set_rgb_color.
  int color_number;
};

TEST_F(Colors, PaletteEditsSetTheEntryTheColourAndTheColourNumber) {
  const PALETTEENTRY yellow = {255, 255, 0, PC_NOCOLLAPSE}, white = {255, 255, 255, PC_NOCOLLAPSE},
                     black = {0, 0, 0, PC_NOCOLLAPSE}, grey = {211, 211, 211, PC_NOCOLLAPSE};
  // The cases run in order on one palette with no reset between them. That is why "15 <- 0"
  // matters: entry 0 is already white by then, yet black is expected, so set_palette_color must
  // take its source from the default colours, not from the edited ones.
  const EditCase cases[] = {
      {"3 <- 14", [] { set_palette_color(3, 14); }, 3, yellow, 14},
      {"0 <- 15", [] { set_palette_color(0, 15); }, 0, white, 15},
      {"15 <- 0", [] { set_palette_color(15, 0); }, 15, black, 0},
      {"7 <- 7", [] { set_palette_color(7, 7); }, 7, grey, 7},
      // After an edit from another number, an RGB edit records the number itself.
      {"3 <- rgb", [] { set_rgb_color(3, 1, 2, 3); }, 3, {1, 2, 3, PC_NOCOLLAPSE}, 3},
      {"15 <- rgb", [] { set_rgb_color(15, 255, 0, 255); }, 15, {255, 0, 255, PC_NOCOLLAPSE}, 15},
      {"0 <- rgb", [] { set_rgb_color(0, 0, 128, 0); }, 0, {0, 128, 0, PC_NOCOLLAPSE}, 0},
  };
  graphics_record& g = graphics_state;
  for (const EditCase& c : cases) {
    // Copied, since the edit changes the block in place; afterwards the 255 entries other than 16
    // + number must match the copy byte for byte. An edit of 3 may touch entry 19 alone.
    const std::vector<PALETTEENTRY> block_before(g.logical_palette->palPalEntry,
                                                 g.logical_palette->palPalEntry + 256);
    palette_record before_info = g.palette_info;
    c.edit();
    EXPECT_EQ(graphics_result(), 0) << c.name;
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY expected = i == 16 + c.number ? c.entry : block_before[i];
      EXPECT_EQ(std::memcmp(&g.logical_palette->palPalEntry[i], &expected, sizeof expected), 0)
          << c.name << " entry " << i;
    }
    EXPECT_EQ(std::memcmp(&g.rgb_palette[c.number], &c.entry, sizeof c.entry), 0) << c.name;
    PALETTEENTRY platform = {};
    ASSERT_EQ(GetPaletteEntries(g.palette, 16 + c.number, 1, &platform), 1u) << c.name;
    EXPECT_EQ(rgb_of(platform), rgb_of(c.entry)) << c.name;
    // The earlier record with this one number replaced is the expected one, so the comparison also
    // shows that the other fifteen kept theirs.
    before_info.color_numbers[c.number] = static_cast<uint8_t>(c.color_number);
    palette_record info = {};
    get_palette(info);
    EXPECT_EQ(info.color_count, 16) << c.name;
    EXPECT_EQ(std::memcmp(info.color_numbers, before_info.color_numbers, 16), 0) << c.name;
  }
  EXPECT_EQ(max_color(), 15);
}

// A way of drawing in a colour number at a point: each must take the
// colour the number has when it draws.
struct Drawing {
  const char* name;
  int number;
  // Must paint (x, y) itself, the one pixel that is checked, in both the memory and the window
  // surface.
  std::function<void(int x, int y)> draw;
  int old_reads_as;  // the colour number the pixel drawn before reads as
};

void fill_in_targets(int x, int y, HBRUSH brush) {
  const RECT r = {x, y, x + 3, y + 3};
  draw_in_targets([&](HDC dc) { FillRect(dc, &r, brush); });
}

TEST_F(Colors, AfterAnEditDrawingTakesTheNewColourAndWhatIsDrawnStays) {
  // Red (255, 0, 0) is colour 4's; once 4 is changed, brown (165, 42, 42)
  // is the colour nearest to it.
  const Drawing drawings[] = {
      {"pixel", 4, [](int x, int y) { put_pixel(x, y, 4); }, 6},
      {"line (its pen made before the edit)", 4,
       [](int x, int y) {
         set_draw_color(4);
         draw_line(x, y, x + 3, y);
       },
       6},
      {"text cell", 4,
       [](int x, int y) {
         set_background_color(4);
         draw_text_at(x, y, " ");
       },
       6},
      {"pattern fill", 4,
       [](int x, int y) {
         set_fill_settings(1, 4);
         use_fill_color();
         fill_in_targets(x, y, graphics_state.fill_brushes[1]);
       },
       6},
      {"pattern gap", 4,
       [](int x, int y) {
         // The background colour is the one under test; the lines are in 15. y is a multiple of 8,
         // so the three rows filled are rows 0 to 2 of the pattern, all of them gaps.
         set_background_color(4);
         set_fill_settings(2, 15);  // horizontal lines: rows 0..6 are gaps
         use_fill_color();
         fill_in_targets(x, y, graphics_state.fill_brushes[2]);
       },
       6},
      // What the clears paint with: a solid brush of entry 16, colour 0.
      {"background brush", 0,
       [](int x, int y) { fill_in_targets(x, y, graphics_state.background_brush); }, 4},
  };
  const COLORREF red = RGB(255, 0, 0), fresh = RGB(10, 20, 30);
  int y = 16;
  for (const Drawing& d : drawings) {
    set_rgb_color(d.number, 255, 0, 0);
    d.draw(8, y);  // before the edit
    set_rgb_color(d.number, 10, 20, 30);
    d.draw(24, y);  // after
    for (HDC dc : {graphics_state.memory_dc, graphics_state.window_dc}) {
      EXPECT_EQ(GetPixel(dc, 8, y), red) << d.name;
      EXPECT_EQ(GetPixel(dc, 24, y), fresh) << d.name;
    }
    EXPECT_EQ(get_pixel(24, y), d.number) << d.name;
    // The old pixel is still pure red. While number 4 is (10, 20, 30) no entry matches it exactly
    // and brown, 6, is nearest; when number 0 is the one edited, 4 is red again and matches
    // exactly.
    EXPECT_EQ(get_pixel(8, y), d.old_reads_as) << d.name;
    // Each case starts from the default palette.
    set_palette_color(d.number, d.number);
    y += 16;
  }
}

// A pixel written as an RGB colour and the colour number get_pixel gives.
struct PixelCase {
  const char* name;
  COLORREF pixel;
  int number;
};

TEST_F(Colors, GetPixelGivesTheExactOrNearestNumberTheLowestOnATie) {
  // Two near-black colours 20 apart on each axis, a duplicate of black,
  // and black itself moved off black.
  set_rgb_color(2, 30, 30, 30);
  // (20, 20, 20) is then 10 from both 2 and 5 in each channel, and the lower number wins; in (19,
  // 20, 20) red is 9 from 5 but 11 from 2, which tips it to 5.
  set_rgb_color(5, 10, 10, 10);
  set_rgb_color(9, 0, 0, 0);
  // With 0 moved to (1, 1, 1), only 9 matches black exactly; a search that took the first close
  // number would give 0.
  set_rgb_color(0, 1, 1, 1);
  const PixelCase cases[] = {
      {"exact white", RGB(255, 255, 255), 15},
      {"exact yellow", RGB(255, 255, 0), 14},
      {"exact brown", RGB(165, 42, 42), 6},
      {"exact edited", RGB(30, 30, 30), 2},
      {"exact beats a nearer-numbered neighbour", RGB(0, 0, 0), 9},
      {"tie between 2 and 5", RGB(20, 20, 20), 2},
      {"just nearer 5", RGB(19, 20, 20), 5},
      {"just nearer 2", RGB(21, 20, 20), 2},
      {"nearest blue", RGB(0, 0, 200), 1},
      {"nearest light grey", RGB(200, 200, 200), 7},
      {"nearest dark slate grey", RGB(0, 0, 133), 8},
  };
  int x = 0;
  for (const PixelCase& c : cases) {
    // Written straight to the surface as an RGB colour, so that it need not be one of the
    // palette's. The ASSERT makes sure the surface kept it unrounded; otherwise get_pixel would be
    // judged on another colour.
    SetPixel(graphics_state.memory_dc, x, 300, c.pixel);
    ASSERT_EQ(GetPixel(graphics_state.memory_dc, x, 300), c.pixel) << c.name;
    EXPECT_EQ(get_pixel(x, 300), c.number) << c.name;
    ++x;
  }
  // Equidistant from three numbers: (0, 0, 0) is 9 exactly, (1, 1, 1) is
  // 0, so (0, 1, 1)'s nearest is 0 (distance 1) before 9 (distance 2).
  SetPixel(graphics_state.memory_dc, 50, 300, RGB(0, 1, 1));
  EXPECT_EQ(get_pixel(50, 300), 0);
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Colors, GetPixelReadsTheMemorySurfaceRelativeToTheViewport) {
  graphics_record& g = graphics_state;
  SetPixel(g.memory_dc, 110, 55, RGB(255, 255, 0));
  SetPixel(g.window_dc, 120, 60, RGB(255, 255, 0));  // the window alone
  EXPECT_EQ(get_pixel(110, 55), 14);
  // Yellow on the window but black in memory: 0 shows that the window is not read.
  EXPECT_EQ(get_pixel(120, 60), 0);
  set_in_both([](HDC dc) { SetViewportOrgEx(dc, 100, 50, nullptr); });
  // With the origin at (100, 50), (10, 5) is device pixel (110, 55), the yellow one, and (110, 55)
  // is now (210, 105), still black.
  EXPECT_EQ(get_pixel(10, 5), 14);
  EXPECT_EQ(get_pixel(110, 55), 0);
  EXPECT_EQ(get_pixel(-100, -50), 0);  // the page's corner
  EXPECT_EQ(get_pixel(-101, 0), -1);
  EXPECT_EQ(get_pixel(0, -51), -1);
  // screen_width - 100 maps to column screen_width, the first one past the page; one less is the
  // last column inside.
  EXPECT_EQ(get_pixel(g.screen_width - 100, 0), -1);
  EXPECT_EQ(get_pixel(g.screen_width - 101, 0), 0);
  set_in_both([](HDC dc) { SetViewportOrgEx(dc, 0, 0, nullptr); });
  const POINT outside[] = {
      {-1, 0}, {0, -1}, {g.screen_width, 0}, {0, g.screen_height}, {INT32_MIN, INT32_MAX}};
  for (const POINT& p : outside) EXPECT_EQ(get_pixel(p.x, p.y), -1) << p.x << "," << p.y;
  EXPECT_EQ(get_pixel(g.screen_width - 1, g.screen_height - 1), 0);
  // Outside a clip region the platform reads no pixel.
  SKIP_UNDER_WINE("GetPixel outside a clip region");
  HRGN clip = CreateRectRgn(0, 0, 112, 56);
  // The region ends before column 112 and row 56, so (110, 55) is inside and the next two points
  // are each just outside on one side. SelectClipRgn takes a copy, so clip still has to be deleted
  // here.
  SelectClipRgn(g.memory_dc, clip);
  EXPECT_EQ(get_pixel(110, 55), 14);
  EXPECT_EQ(get_pixel(112, 55), -1);
  EXPECT_EQ(get_pixel(110, 56), -1);
  SelectClipRgn(g.memory_dc, nullptr);
  DeleteObject(clip);
  EXPECT_EQ(graphics_result(), 0);
}

struct BadCall {
  const char* name;
  std::function<void()> call;
};

TEST_F(Colors, ArgumentsOutsideTheirRangesChangeNothing) {
  NEEDS_OUR_PLATFORM();
  set_background_color(3);
  // Number 6 gets three nonzero channels because the RGB cases pass zeros: a call that wrote red
  // and green before refusing blue 256 would change the 1 and 2, and the snapshot would show it.
  set_rgb_color(6, 1, 2, 3);
  const BadCall cases[] = {
      {"background -1", [] { set_background_color(-1); }},
      {"background 16", [] { set_background_color(16); }},
      {"palette number -1", [] { set_palette_color(-1, 0); }},
      {"palette number 16", [] { set_palette_color(16, 0); }},
      {"palette colour -1", [] { set_palette_color(0, -1); }},
      {"palette colour 16", [] { set_palette_color(0, 16); }},
      {"rgb number -1", [] { set_rgb_color(-1, 0, 0, 0); }},
      {"rgb number 16", [] { set_rgb_color(16, 0, 0, 0); }},
      {"red -1", [] { set_rgb_color(6, -1, 0, 0); }},
      {"red 256", [] { set_rgb_color(6, 256, 0, 0); }},
      {"green -1", [] { set_rgb_color(6, 0, -1, 0); }},
      {"green 256", [] { set_rgb_color(6, 0, 256, 0); }},
      {"blue -1", [] { set_rgb_color(6, 0, 0, -1); }},
      {"blue 256", [] { set_rgb_color(6, 0, 0, 256); }},
  };
  for (const BadCall& c : cases) {
    // Reading the result drops what an earlier call left, so the error found below is this call's
    // own.
    graphics_result();
    const std::vector<unsigned char> before = state_bytes();
    zorvic::trace::Recorder trace;
    c.call();
    EXPECT_TRUE(trace.lines().empty()) << c.name;
    EXPECT_EQ(graphics_result(), ERROR_INVALID_PARAMETER) << c.name;
    EXPECT_EQ(state_bytes(), before) << c.name;
  }
}

TEST(ColorsClosed, RecordNotOpenAndLeaveOutputsAlone) {
  NEEDS_OUR_PLATFORM();
  open_default();
  close_graphics();
  graphics_result();
  const BadCall cases[] = {
      {"set_background_color", [] { set_background_color(1); }},
      {"set_palette_color", [] { set_palette_color(1, 2); }},
      {"set_rgb_color", [] { set_rgb_color(1, 2, 3, 4); }},
  };
  for (const BadCall& c : cases) {
    const std::vector<unsigned char> before = state_bytes();
    zorvic::trace::Recorder trace;
    c.call();
    EXPECT_TRUE(trace.lines().empty()) << c.name;
    EXPECT_EQ(graphics_result(), ERROR_INVALID_WINDOW_HANDLE) << c.name;
    EXPECT_EQ(state_bytes(), before) << c.name;
  }
  // The reading functions give 0 while the layer is closed. For get_pixel that differs from the -1
  // of a point outside an open page, and since 0 is also a colour number, only graphics_result
  // tells the two apart.
  EXPECT_EQ(get_background_color(), 0);
  EXPECT_EQ(graphics_result(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(max_color(), 0);
  EXPECT_EQ(graphics_result(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(get_pixel(0, 0), 0);
  EXPECT_EQ(graphics_result(), ERROR_INVALID_WINDOW_HANDLE);
  palette_record info;
  // The pattern would show a write by get_palette; the checks look at the count and at the last of
  // the sixteen numbers.
  std::memset(&info, 0x5A, sizeof info);
  get_palette(info);
  EXPECT_EQ(graphics_result(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(info.color_count, 0x5A);
  EXPECT_EQ(info.color_numbers[15], 0x5A);
}

}  // namespace
