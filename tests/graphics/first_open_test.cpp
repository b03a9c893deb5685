// The first open of the process, from the platform's call trace: class
// registration, the palette block and brushes, the palette, the window and
// its first paint; then what the block, the palette records and the fill
// brushes hold, and what a second open makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

// The trace without the window manager's default handling of the messages
// the layer leaves to it, and without the erase that this default handling
// makes with the class background brush (the layer never fills with it).
std::vector<std::string> layer_calls(const std::vector<std::string>& lines) {
  // GetStockObject returns the same handle on repeated calls, so the printed handle identifies the
  // class brush. The layer's own clearing uses background_brush, a separate object, and so stays
  // in the trace.
  const std::string class_brush = H(GetStockObject(BLACK_BRUSH));
  std::vector<std::string> out;
  for (const auto& l : lines) {
    if (call_name(l) == "DefWindowProcA") continue;
    if (call_name(l) == "FillRect" && arg(l, 2) == class_brush) continue;
    out.push_back(l);
  }
  return out;
}

class FirstOpen : public OpenWindow {};

// Checks the call names first, then walks the same trace again to compare arguments and results
// with the handles the layer kept. Both passes need the trace of the process's first open, since
// the one-time set-up is not repeated.
TEST_F(FirstOpen, MakesThePlatformCallsInOrder) {
  NEEDS_OUR_PLATFORM();
  const auto lines = layer_calls(first_open_trace());
  std::vector<std::string> expected = {"LoadCursorA", "GetStockObject",   "RegisterClassA",
                                       "LocalAlloc",  "CreateSolidBrush", "GetStockObject"};
  // One bitmap and one brush for each of styles 1 to 12; style 0 takes the stock brush fetched
  // just before.
  for (int i = 0; i < 12; ++i) {
    expected.push_back("CreateBitmap");
    expected.push_back("CreatePatternBrush");
  }
  const std::vector<std::string> rest = {
      "CreatePalette",
      "CreateWindowExA",
      "ShowWindow",
      "UpdateWindow",
      // the first paint, delivered inside UpdateWindow
      "BeginPaint",
      "SelectPalette",
      "RealizePalette",
      "CreateCompatibleDC",
      "SelectPalette",
      "CreateCompatibleDC",
      "SelectPalette",
      "CreateCompatibleDC",
      "SelectPalette",
      "GetDeviceCaps",
      "GetDeviceCaps",
      "CreateCompatibleBitmap",
      "SelectObject",
      "SetTextColor",
      "SetTextColor",
      "SetBkColor",
      "SetBkColor",
      "SelectObject",
      "SelectObject",
      "FillRect",
      "BitBlt",
      "ValidateRect",
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  // Stops here on a mismatch: the reader below has no bounds check and relies on these 56 names, 6
  // + 24 + 26, in this order.
  ASSERT_EQ(names(lines), expected);

  const graphics_record& g = graphics_state;
  size_t i = 0;
  // Each call hands out one trace line and moves on, also when used inside an EXPECT. Adding or
  // dropping a next() shifts the later checks onto the wrong lines.
  auto next = [&] { return lines[i++]; };
  std::string l = next();  // LoadCursorA(no instance, IDC_ARROW)
  EXPECT_EQ(arg(l, 0), "null");
  EXPECT_NE(arg(l, 1).find("32512"), std::string::npos) << l;
  l = next();
  EXPECT_TRUE(arg(l, 0) == "4" || arg(l, 0) == "BLACK_BRUSH") << l;
  EXPECT_NE(result(next()), "0");  // RegisterClassA: a class atom
  l = next();
  EXPECT_EQ(num_arg(l, 0), LMEM_FIXED);
  // LOGPALETTE takes 8 bytes with its one built-in entry, and 256 more entries of 4 bytes make
  // 1032.
  EXPECT_EQ(num_arg(l, 1), 1032);
  l = next();
  // A high byte of 1 marks a palette index instead of an RGB value: this is entry 16, where colour
  // 0 lives.
  EXPECT_EQ(arg(l, 0), color(0x01000010));
  EXPECT_EQ(result(l), H(g.background_brush));
  l = next();
  EXPECT_TRUE(arg(l, 0) == "5" || arg(l, 0) == "NULL_BRUSH") << l;
  EXPECT_EQ(result(l), H(g.fill_brushes[0]));
  for (int k = 1; k <= 12; ++k) {
    const std::string bitmap = next();
    EXPECT_EQ(num_arg(bitmap, 0), 8);
    EXPECT_EQ(num_arg(bitmap, 1), 8);
    EXPECT_EQ(num_arg(bitmap, 2), 1);
    EXPECT_EQ(num_arg(bitmap, 3), 1);
    const std::string brush = next();
    EXPECT_EQ(arg(brush, 0), result(bitmap));
    EXPECT_EQ(result(brush), H(g.fill_brushes[k])) << "fill style " << k;
  }
  EXPECT_EQ(result(next()), H(g.palette));
  l = next();
  EXPECT_EQ(num_arg(l, 0), WS_EX_LEFT);
  EXPECT_EQ(arg(l, 1), "\"Zorviclibrary\"");
  EXPECT_EQ(arg(l, 2), "\"Windows Zorvic\"");
  EXPECT_EQ(num_arg(l, 3), WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(num_arg(l, 4), 0);
  EXPECT_EQ(num_arg(l, 5), 0);
  // The outer size exceeds the 640 x 480 client area seen in BeginPaint by 8 across and 27 down,
  // for the frame and caption.
  EXPECT_EQ(num_arg(l, 6), 648);
  EXPECT_EQ(num_arg(l, 7), 507);
  for (size_t a = 8; a < 12; ++a) EXPECT_TRUE(arg(l, a) == "null" || num_arg(l, a) == 0) << l;
  EXPECT_EQ(result(l), H(g.window));
  l = next();
  EXPECT_EQ(arg(l, 0), H(g.window));
  EXPECT_EQ(num_arg(l, 1), SW_SHOWNORMAL);
  EXPECT_EQ(arg(next(), 0), H(g.window));  // UpdateWindow

  // The paint.
  const std::string wdc = H(g.window_dc), mdc = H(g.memory_dc), pal = H(g.palette);
  // The context returned by BeginPaint is the one kept as window_dc, and the update rectangle is
  // the whole client area.
  EXPECT_EQ(result(next()), wdc + " -> {" + wdc + ", erase 0, {0,0,640,480}}");  // BeginPaint
  EXPECT_EQ(args(next()), (std::vector<std::string>{wdc, pal, "0"}));
  EXPECT_EQ(arg(next(), 0), wdc);
  // A new compatible context starts with the stock palette, so the layer's palette has to be
  // selected into the memory context and both auxiliary ones before palette indexes mean its
  // colours.
  for (HDC dc : {g.memory_dc, g.aux_dc[0], g.aux_dc[1]}) {
    l = next();
    EXPECT_EQ(arg(l, 0), wdc);
    EXPECT_EQ(result(l), H(dc));
    EXPECT_EQ(args(next()), (std::vector<std::string>{H(dc), pal, "0"}));
  }
  l = next();
  EXPECT_EQ(num_arg(l, 1), HORZRES);
  EXPECT_EQ(num(result(l)), g.screen_width);
  l = next();
  EXPECT_EQ(num_arg(l, 1), VERTRES);
  EXPECT_EQ(num(result(l)), g.screen_height);
  l = next();
  // The bitmap is made for the window's context: a fresh memory context holds a one-bit bitmap,
  // and a bitmap compatible with it would be monochrome.
  EXPECT_EQ(args(l), (std::vector<std::string>{wdc, std::to_string(g.screen_width),
                                               std::to_string(g.screen_height)}));
  EXPECT_EQ(result(l), H(g.page_bitmaps[0]));
  EXPECT_EQ(args(next()), (std::vector<std::string>{mdc, H(g.page_bitmaps[0])}));
  // 0x1F is entry 31, that is 16 + 15, the white of colour 15 for text. The background below is
  // entry 16, colour 0.
  EXPECT_EQ(args(next()), (std::vector<std::string>{wdc, color(0x0100001F)}));
  EXPECT_EQ(args(next()), (std::vector<std::string>{mdc, color(0x0100001F)}));
  EXPECT_EQ(args(next()), (std::vector<std::string>{wdc, color(0x01000010)}));
  EXPECT_EQ(args(next()), (std::vector<std::string>{mdc, color(0x01000010)}));
  EXPECT_EQ(args(next()), (std::vector<std::string>{wdc, H(g.fill_brushes[1])}));
  EXPECT_EQ(args(next()), (std::vector<std::string>{mdc, H(g.fill_brushes[1])}));
  const std::string rect = "{0,0," + std::to_string(g.screen_width - 1) + "," +
                           std::to_string(g.screen_height - 1) + "}";
  EXPECT_EQ(args(next()), (std::vector<std::string>{mdc, rect, H(g.background_brush)}));
  l = next();
  EXPECT_EQ(arg(l, 0), wdc);
  EXPECT_EQ(arg(l, 5), mdc);
  EXPECT_EQ(num_arg(l, 1), 0);
  EXPECT_EQ(num_arg(l, 2), 0);
  EXPECT_EQ(num_arg(l, 3), 640);
  EXPECT_EQ(num_arg(l, 4), 480);
  EXPECT_EQ(num_arg(l, 6), 0);
  EXPECT_EQ(num_arg(l, 7), 0);
  EXPECT_EQ(num_arg(l, 8), SRCCOPY);
  EXPECT_EQ(args(next()), (std::vector<std::string>{H(g.window), "null"}));

  EXPECT_EQ(g.last_error, 0u);
  EXPECT_EQ(g.width, 640);
  EXPECT_EQ(g.height, 480);
  EXPECT_EQ(g.viewport_right, 639);
  EXPECT_EQ(g.viewport_bottom, 479);
}

TEST_F(FirstOpen, SecondOpenMakesOnlyANewPaletteBeforeTheWindow) {
  NEEDS_OUR_PLATFORM();
  close_graphics();
  // Taken after the close: equality later shows that the open reuses what the first one made
  // instead of making it again.
  const LOGPALETTE* block = graphics_state.logical_palette;
  HBRUSH brushes[13];
  std::memcpy(brushes, graphics_state.fill_brushes, sizeof brushes);
  // A stale error is planted to prove that opening resets it.
  graphics_state.last_error = 12345;
  int driver = 0, mode = 0;
  zorvic::trace::Recorder trace;
  open_graphics(driver, mode, nullptr);  // the path is never read, null included
  ASSERT_FALSE(trace.lines().empty());
  EXPECT_EQ(call_name(trace.lines()[0]), "CreatePalette");
  EXPECT_EQ(result(trace.lines()[0]), H(graphics_state.palette));
  EXPECT_TRUE(trace
                  .only({"LoadCursorA", "RegisterClassA", "LocalAlloc", "CreateSolidBrush",
                         "CreateBitmap", "CreatePatternBrush"})
                  .empty());
  EXPECT_EQ(graphics_state.logical_palette, block);
  EXPECT_EQ(std::memcmp(brushes, graphics_state.fill_brushes, sizeof brushes), 0);
  EXPECT_EQ(graphics_state.last_error, 0u);
  // Driver 0 is not a recognised one, so both arguments are rewritten to the default, driver 9 in
  // mode 2.
  EXPECT_EQ(driver, 9);
  EXPECT_EQ(mode, 2);
}

TEST_F(FirstOpen, PaletteBlockHoldsItsEntries) {
  const LOGPALETTE* block = graphics_state.logical_palette;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->palVersion, 0x300);
  EXPECT_EQ(block->palNumEntries, 256);
  const PALETTEENTRY* e = block->palPalEntry;
  // The fourth value, 4, is PC_NOCOLLAPSE: the colour gets a free system entry of its own where
  // there is one, instead of being merged with an equal colour.
  const PALETTEENTRY colors[16] = {
      {0, 0, 0, 4},       {0, 0, 255, 4},     {0, 255, 0, 4},    {0, 255, 255, 4},
      {255, 0, 0, 4},     {255, 0, 255, 4},   {165, 42, 42, 4},  {211, 211, 211, 4},
      {47, 79, 79, 4},    {173, 216, 230, 4}, {32, 178, 170, 4}, {224, 255, 255, 4},
      {240, 128, 128, 4}, {219, 112, 147, 4}, {255, 255, 0, 4},  {255, 255, 255, 4},
  };
  for (int i = 0; i < 256; ++i) {
    PALETTEENTRY want = {0, 0, 0, 0};
    // With PC_EXPLICIT the low bytes are read as a hardware palette index, so these entries name
    // system colours: entry 5 is {5, 0, 0}. Entry 20 falls to colors[4], red, and entry 100 stays
    // zero.
    if (i < 10 || i >= 240)
      want = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
    else if (i < 16)
      want = {0, 0, 0, PC_NOCOLLAPSE};
    else if (i < 32)
      want = colors[i - 16];
    EXPECT_EQ(std::memcmp(&e[i], &want, sizeof want), 0)
        << "entry " << i << ": " << int(e[i].peRed) << "," << int(e[i].peGreen) << ","
        << int(e[i].peBlue) << " flags " << int(e[i].peFlags);
  }
  EXPECT_EQ(graphics_state.palette_info.color_count, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(graphics_state.palette_info.color_numbers[i], i);
  EXPECT_EQ(std::memcmp(graphics_state.rgb_palette, colors, sizeof colors), 0);
}

// Without a palette block (LocalAlloc failed) nothing is written through it:
// the records are still filled, but no palette is made or rebuilt.
TEST_F(FirstOpen, WithoutAPaletteBlockNoPaletteIsMadeOrRebuilt) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  // Block and palette are kept aside because the test hides both from the layer, and the fixture
  // and later tests need them back.
  LOGPALETTE* const block = g.logical_palette;
  const HPALETTE palette = g.palette;
  g.logical_palette = nullptr;
  // Zeroed so that the values checked below have to come from load_default_palette.
  std::memset(g.rgb_palette, 0, sizeof g.rgb_palette);
  g.palette_info = {};
  g.palette = nullptr;
  zorvic::trace::Recorder trace;
  load_default_palette();
  EXPECT_EQ(g.palette, nullptr);
  EXPECT_EQ(g.palette_info.color_count, 16);
  EXPECT_EQ(g.palette_info.color_numbers[15], 15);
  EXPECT_EQ(std::memcmp(g.rgb_palette, default_colors, sizeof g.rgb_palette), 0);
  // The palette returns before the messages are sent, so the missing block is what keeps the
  // handlers from rebuilding.
  g.palette = palette;
  graphics_window_proc(g.window, WM_PALETTECHANGED, 0, 0);
  graphics_window_proc(g.window, WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(trace.only({"CreatePalette", "SelectPalette", "DeleteObject"}).empty());
  EXPECT_EQ(palette_changed, 0);
  EXPECT_EQ(g.palette, palette);
  g.logical_palette = block;
}

// The contexts draw colour n as palette entry 16 + n: check it on pixels.
TEST_F(FirstOpen, ColourNumbersPaintTheDefaultColours) {
  const COLORREF expected[16] = {
      RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(0, 255, 0),    RGB(0, 255, 255),
      RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(165, 42, 42),  RGB(211, 211, 211),
      RGB(47, 79, 79),    RGB(173, 216, 230), RGB(32, 178, 170), RGB(224, 255, 255),
      RGB(240, 128, 128), RGB(219, 112, 147), RGB(255, 255, 0),  RGB(255, 255, 255),
  };
  for (int n = 0; n < 16; ++n) {
    // A separate column per colour, so the pixels do not overwrite one another: n = 4 goes to (14,
    // 5) and reads back as red.
    put_pixel(10 + n, 5, n);
    EXPECT_EQ(GetPixel(graphics_state.memory_dc, 10 + n, 5), expected[n]) << "colour " << n;
  }
  // The first paint cleared the page with entry 16 (black), all but the last
  // column and row.
  EXPECT_EQ(GetPixel(graphics_state.memory_dc, 300, 300), RGB(0, 0, 0));
}

// The pattern bytes of each fill style 1..11, top row first.
const uint8_t pattern_rows[11][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},
    {0x7E, 0xFC, 0xF9, 0xF3, 0xE7, 0xCF, 0x9F, 0x3F},
    {0x3F, 0x9F, 0xCF, 0xE7, 0xF3, 0xF9, 0xFC, 0x7E},
    {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE},
    {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x00},
    {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
    {0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF},
};

// Fills 16 x 16 pixels with a brush in a context whose text colour is white
// and background black, and returns the pixels row by row ('#' white).
std::vector<std::string> paint_with(HBRUSH brush) {
  // Uses a context and bitmap of its own, so the page and the layer's selected colours stay as
  // they are.
  HDC dc = CreateCompatibleDC(graphics_state.window_dc);
  HBITMAP bitmap = CreateCompatibleBitmap(graphics_state.window_dc, 16, 16);
  SelectObject(dc, bitmap);
  RECT all = {0, 0, 16, 16};
  // Light grey is neither of the two brush colours, so a pixel the brush leaves alone comes out as
  // '?'.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  FillRect(dc, &all, brush);
  std::vector<std::string> rows;
  for (int y = 0; y < 16; ++y) {
    std::string row;
    for (int x = 0; x < 16; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      row += c == RGB(255, 255, 255) ? '#' : c == RGB(0, 0, 0) ? '.' : '?';
    }
    rows.push_back(row);
  }
  // The context goes first, since GDI does not delete a bitmap that is still selected.
  DeleteDC(dc);
  DeleteObject(bitmap);
  return rows;
}

TEST_F(FirstOpen, FillBrushesPaintTheirPatterns) {
  const HBRUSH* brushes = graphics_state.fill_brushes;
  for (int style = 1; style <= 11; ++style) {
    std::vector<std::string> expected;
    // A one-bit brush draws 0 bits in the text colour, here white, and 1 bits in the background.
    // Style 10's last row, 0xFE, thus becomes seven dots and one '#', repeated after 8 pixels.
    for (int y = 0; y < 16; ++y) {
      std::string row;
      for (int x = 0; x < 16; ++x)
        row += (pattern_rows[style - 1][y % 8] >> (7 - x % 8)) & 1 ? '.' : '#';
      expected.push_back(row);
    }
    EXPECT_EQ(paint_with(brushes[style]), expected) << "fill style " << style;
  }
  // Style 10: black with one white pixel at the bottom right of each cell.
  const auto dots = paint_with(brushes[10]);
  EXPECT_EQ(dots[7], ".......#.......#");
  EXPECT_EQ(dots[0], "................");
  // Styles 1 and 12: separate brushes of the same solid pattern.
  EXPECT_NE(brushes[1], brushes[12]);
  // Brush 12 holds the solid pattern until a user pattern replaces it; fill tests in the same
  // process have to put it back for this to hold.
  EXPECT_EQ(paint_with(brushes[12]), paint_with(brushes[1]));
  EXPECT_EQ(paint_with(brushes[1])[0], "################");
  // Style 0, the null brush, paints nothing: the light grey stays.
  EXPECT_EQ(paint_with(brushes[0])[0], "????????????????");
}

}  // namespace
