// Colour resolution, context state and device capabilities of the drawing
// services, checked by drawing pixels and reading them back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/screen.h"
#include "gdi/dc.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

// A memory context holding a 16 x 16 colour bitmap.
struct ColourDc {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ~ColourDc() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// The layer's logical palette: entries 0..9 and 240..255 explicit with
// their own number as red byte, 16..31 the sixteen colours.
std::vector<unsigned char> layer_palette_block() {
  std::vector<unsigned char> block(4 + 256 * 4, 0);
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  for (int i = 0; i < 16; ++i) {
    lp->palPalEntry[i] = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
    lp->palPalEntry[240 + i] = {static_cast<BYTE>(240 + i), 0, 0, PC_EXPLICIT};
  }
  for (int i = 10; i < 16; ++i) lp->palPalEntry[i] = {0, 0, 0, PC_NOCOLLAPSE};
  lp->palPalEntry[16 + 1] = {0, 0, 255, PC_NOCOLLAPSE};     // blue
  lp->palPalEntry[16 + 14] = {255, 255, 0, PC_NOCOLLAPSE};  // yellow
  lp->palPalEntry[16 + 6] = {165, 42, 42, PC_NOCOLLAPSE};   // brown
  return block;
}

TEST(GdiColour, ReferencesResolveThroughTheSelectedPalette) {
  ColourDc c;
  // With the default palette selected.
  struct Case {
    COLORREF ref;
    COLORREF expected;
  };
  const Case with_default[] = {
      {RGB(1, 2, 3), RGB(1, 2, 3)},
      {PALETTERGB(10, 20, 30), RGB(10, 20, 30)},
      {PALETTEINDEX(16), RGB(0, 0, 255)},     // blue
      {PALETTEINDEX(1), RGB(128, 0, 0)},      // dark red
      {PALETTEINDEX(8), RGB(192, 220, 192)},  // money green
      {PALETTEINDEX(19), RGB(255, 255, 255)},
      {PALETTEINDEX(20), RGB(0, 0, 0)},  // past the end: entry 0
      {PALETTEINDEX(0xFFFF), RGB(0, 0, 0)},
  };
  for (const Case& k : with_default) {
    EXPECT_EQ(SetPixel(c.dc, 2, 3, k.ref), k.expected) << std::hex << k.ref;
    EXPECT_EQ(GetPixel(c.dc, 2, 3), k.expected) << std::hex << k.ref;
  }

  std::vector<unsigned char> block = layer_palette_block();
  HPALETTE layer = CreatePalette(reinterpret_cast<LOGPALETTE*>(block.data()));
  ASSERT_NE(layer, nullptr);
  std::memset(block.data() + 4, 0x77, 256 * 4);  // the palette keeps its own copy
  HPALETTE previous = SelectPalette(c.dc, layer, FALSE);
  EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
  const Case with_layer[] = {
      {PALETTEINDEX(30), RGB(255, 255, 0)},
      {PALETTEINDEX(17), RGB(0, 0, 255)},
      {PALETTEINDEX(22), RGB(165, 42, 42)},
      {PALETTEINDEX(5), RGB(5, 0, 0)},  // explicit entry: its bytes as they stand
      {PALETTEINDEX(250), RGB(250, 0, 0)},
      {PALETTEINDEX(12), RGB(0, 0, 0)},
      {PALETTEINDEX(256), RGB(0, 0, 0)},  // past the end: entry 0 (red byte 0)
      {RGB(9, 8, 7), RGB(9, 8, 7)},
  };
  for (const Case& k : with_layer) {
    EXPECT_EQ(SetPixel(c.dc, 5, 6, k.ref), k.expected) << std::hex << k.ref;
    EXPECT_EQ(GetPixel(c.dc, 5, 6), k.expected) << std::hex << k.ref;
  }
  // The reference is resolved when drawing, not when set.
  SetTextColor(c.dc, PALETTEINDEX(30));
  EXPECT_EQ(GetTextColor(c.dc), PALETTEINDEX(30));
  EXPECT_EQ(RealizePalette(c.dc), 0u);
  EXPECT_EQ(SelectPalette(c.dc, previous, FALSE), layer);
  EXPECT_EQ(SetPixel(c.dc, 5, 6, PALETTEINDEX(30)), RGB(0, 0, 0));
  EXPECT_TRUE(DeleteObject(layer));
}

// A high byte with bit 0 set is a palette index (the low 16 bits); the
// DIBINDEX form 0x10FFnnnn paints black where the surface has no colour
// table (a monochrome one takes index 1 as white); any other high byte is
// ignored.  SetPixel, brushes and pens agree, and GetNearestColor tells the
// colour painted.
TEST(GdiColour, ReferencesWithAHighBytePaintAsWin32Does) {
  ColourDc c;
  struct Case {
    COLORREF ref;
    COLORREF painted;
  };
  const Case cases[] = {
      {0x01000003, RGB(128, 128, 0)}, {0x11FF0003, RGB(128, 128, 0)}, {0x03123456, RGB(0, 0, 0)},
      {0xFF123456, RGB(0, 0, 0)},  // index 0x3456: past the end
      {0x02123456, 0x123456},         {0x04123456, 0x123456},         {0x10123456, 0x123456},
      {0x10FE0003, 0xFE0003},         {0x20123456, 0x123456},         {0xFE123456, 0x123456},
      {DIBINDEX(3), RGB(0, 0, 0)},    {DIBINDEX(0), RGB(0, 0, 0)},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(SetPixel(c.dc, 0, 0, k.ref), k.painted) << std::hex << k.ref;
    EXPECT_EQ(GetNearestColor(c.dc, k.ref), k.painted) << std::hex << k.ref;
    HBRUSH brush = CreateSolidBrush(k.ref);
    RECT r{1, 0, 2, 1};
    FillRect(c.dc, &r, brush);
    DeleteObject(brush);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), k.painted) << std::hex << k.ref;
    HPEN pen = CreatePen(PS_SOLID, 1, k.ref);
    HGDIOBJ old = SelectObject(c.dc, pen);
    MoveToEx(c.dc, 2, 0, nullptr);
    LineTo(c.dc, 3, 0);
    SelectObject(c.dc, old);
    DeleteObject(pen);
    EXPECT_EQ(GetPixel(c.dc, 2, 0), k.painted) << std::hex << k.ref;
  }
  HDC mono = CreateCompatibleDC(nullptr);  // its 1 x 1 monochrome bitmap
  EXPECT_EQ(SetPixel(mono, 0, 0, DIBINDEX(1)), RGB(255, 255, 255));
  EXPECT_EQ(SetPixel(mono, 0, 0, DIBINDEX(2)), RGB(0, 0, 0));
  EXPECT_EQ(SetPixel(mono, 0, 0, PALETTEINDEX(19)), RGB(255, 255, 255));
  DeleteDC(mono);
}

TEST(GdiColour, MemoryContextStartsAsWin32Does) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  // The 1 x 1 monochrome bitmap takes black or white only, and a bitmap
  // made compatible with this context is monochrome too.
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(100, 100, 100)), RGB(0, 0, 0));
  EXPECT_EQ(SetPixel(dc, 1, 0, RGB(255, 255, 255)), CLR_INVALID);
  HBITMAP compatible = CreateCompatibleBitmap(dc, 8, 8);
  ASSERT_EQ(GetObjectA(compatible, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);
  EXPECT_TRUE(DeleteObject(compatible));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiColour, WindowContextGivesColourBitmapsAndCannotBeDeleted) {
  std::vector<uint32_t> pixels(32 * 8, 0x123456);
  zorvic::Surface surface;
  surface.pixels = pixels.data();
  surface.width = 20;
  surface.height = 8;
  surface.pitch = 32;
  HDC window = zorvic::gdi::create_window_dc(nullptr, &surface);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetObjectType(window), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(GetPixel(window, 19, 7), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(GetPixel(window, 20, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(window, 3, 1, PALETTEINDEX(13)), RGB(255, 0, 0));
  EXPECT_EQ(pixels[32 + 3], 0xFF0000u);
  HBITMAP b = CreateCompatibleBitmap(window, 4, 4);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(b, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidthBytes, 16);
  EXPECT_EQ(SelectObject(window, b), nullptr);  // only memory contexts hold bitmaps
  EXPECT_FALSE(DeleteDC(window));
  EXPECT_EQ(GetObjectType(window), static_cast<DWORD>(OBJ_DC));
  zorvic::gdi::destroy_window_dc(window);
  EXPECT_EQ(GetObjectType(window), 0u);
  EXPECT_EQ(SetPixel(window, 3, 1, RGB(1, 1, 1)), CLR_INVALID);
  EXPECT_TRUE(DeleteObject(b));
}

TEST(GdiColour, AttributesReturnThePreviousValueAndRefuseBadOnes) {
  ColourDc c;
  EXPECT_EQ(SetTextColor(c.dc, PALETTEINDEX(30)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(c.dc, RGB(1, 2, 3)), PALETTEINDEX(30));
  EXPECT_EQ(SetBkColor(c.dc, PALETTEINDEX(16)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(c.dc), PALETTEINDEX(16));
  EXPECT_EQ(SetBkMode(c.dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(c.dc, 3), 0);
  EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
  EXPECT_EQ(SetROP2(c.dc, R2_XORPEN), R2_COPYPEN);
  EXPECT_EQ(SetROP2(c.dc, 0), 0);
  EXPECT_EQ(SetROP2(c.dc, 17), 0);
  EXPECT_EQ(SetROP2(c.dc, R2_WHITE), R2_XORPEN);
  EXPECT_EQ(GetROP2(c.dc), R2_WHITE);
  // SetPixel ignores the mix.
  EXPECT_EQ(SetPixel(c.dc, 0, 0, RGB(7, 7, 7)), RGB(7, 7, 7));

  HDC bad[] = {nullptr, reinterpret_cast<HDC>(0x1234),
               static_cast<HDC>(GetStockObject(WHITE_BRUSH))};
  for (HDC h : bad) {
    EXPECT_EQ(SetTextColor(h, 0), CLR_INVALID);
    EXPECT_EQ(GetTextColor(h), CLR_INVALID);
    EXPECT_EQ(SetBkColor(h, 0), CLR_INVALID);
    EXPECT_EQ(GetBkColor(h), CLR_INVALID);
    EXPECT_EQ(SetBkMode(h, OPAQUE), 0);
    EXPECT_EQ(SetROP2(h, R2_COPYPEN), 0);
    EXPECT_EQ(SetPixel(h, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(h, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(h, HORZRES), 0);
    EXPECT_EQ(RealizePalette(h), 0xFFFFFFFFu);
    EXPECT_FALSE(UpdateColors(h));
  }
}

TEST(GdiColour, ClipLimitsPixelsAndRegionKindsAreReported) {
  ColourDc c;
  HRGN region = CreateRectRgn(10, 12, 4, 6);  // normalised to (4, 6)-(10, 12)
  EXPECT_EQ(SelectClipRgn(c.dc, region), SIMPLEREGION);
  EXPECT_TRUE(DeleteObject(region));  // the context keeps its own copy
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{4, 6, true}, {9, 11, true}, {10, 6, false}, {4, 12, false}, {3, 8, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(SetPixel(c.dc, k.x, k.y, RGB(9, 9, 9)) != CLR_INVALID, k.inside) << k.x << "," << k.y;
    EXPECT_EQ(GetPixel(c.dc, k.x, k.y) != CLR_INVALID, k.inside) << k.x << "," << k.y;
  }
  HRGN empty = CreateRectRgn(3, 3, 3, 9);
  EXPECT_EQ(SelectObject(c.dc, empty), reinterpret_cast<HGDIOBJ>(NULLREGION));
  EXPECT_EQ(SetPixel(c.dc, 3, 4, RGB(1, 1, 1)), CLR_INVALID);
  EXPECT_EQ(SelectClipRgn(c.dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(SetPixel(c.dc, 15, 15, RGB(1, 1, 1)), RGB(1, 1, 1));
  EXPECT_EQ(SelectClipRgn(c.dc, reinterpret_cast<HRGN>(GetStockObject(BLACK_PEN))), ERROR);
  EXPECT_TRUE(DeleteObject(empty));
}

TEST(GdiColour, DeviceCapsDescribeATrueColourDisplay) {
  ColourDc c;
  zorvic::ScreenSize screen = zorvic::screen_size();
  struct Case {
    int index;
    int expected;
  };
  const Case cases[] = {
      {HORZRES, screen.width},
      {VERTRES, screen.height},
      {BITSPIXEL, 32},
      {PLANES, 1},
      {NUMCOLORS, -1},
      {SIZEPALETTE, 0},
      {NUMRESERVED, 20},
      {COLORRES, 24},
      {LOGPIXELSX, 96},
      {LOGPIXELSY, 96},
      {TECHNOLOGY, DT_RASDISPLAY},
      {HORZSIZE, static_cast<int>(screen.width * 25.4 / 96 + 0.5)},
      {VERTSIZE, static_cast<int>(screen.height * 25.4 / 96 + 0.5)},
      {RASTERCAPS, RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
                       RC_STRETCHDIB | RC_FLOODFILL},
      {12345, 0},
  };
  HDC mono = CreateCompatibleDC(nullptr);
  for (const Case& k : cases) {
    EXPECT_EQ(GetDeviceCaps(c.dc, k.index), k.expected) << k.index;
    EXPECT_EQ(GetDeviceCaps(mono, k.index), k.expected) << k.index;
  }
  EXPECT_EQ(GetDeviceCaps(c.dc, RASTERCAPS) & RC_PALETTE, 0);
  DeleteDC(mono);
}

TEST(GdiColour, CallsAreTracedWithResults) {
  ColourDc c;
  HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(30));
  std::string dc = zorvic::trace::handle_name(c.dc);
  std::string p = zorvic::trace::handle_name(pen);  // its name before it goes
  zorvic::trace::Recorder recorder;
  SetPixel(c.dc, 3, 4, PALETTEINDEX(30));
  SetPixel(c.dc, 99, 4, RGB(1, 2, 3));
  SetTextColor(c.dc, PALETTEINDEX(30));
  HGDIOBJ old = SelectObject(c.dc, pen);
  POINT pts[2] = {{1, 1}, {5, 1}};
  Polyline(c.dc, pts, 2);
  SelectObject(c.dc, old);
  DeleteObject(pen);
  DeleteObject(pen);
  const std::vector<std::string> expected = {
      "SetPixel(" + dc +
          ", 3, 4, 0x0100001E) = 0x00000000",  // past the default palette's 20 entries: entry 0
      "SetPixel(" + dc + ", 99, 4, 0x00030201) = 0xFFFFFFFF",
      "SetTextColor(" + dc + ", 0x0100001E) = 0x00000000",
      "SelectObject(" + dc + ", " + p + ") = BLACK_PEN",
      "Polyline(" + dc + ", [(1,1),(5,1)], 2) = 1",
      "SelectObject(" + dc + ", BLACK_PEN) = " + p,
      "DeleteObject(" + p + ") = 1",
      "DeleteObject(" + recorder.lines().back().substr(13, recorder.lines().back().find(')') - 13) +
          ") = 0",
  };
  EXPECT_EQ(recorder.lines(), expected);
  EXPECT_EQ(recorder.lines().back().find("DeleteObject(stale:"), 0u);
}

// A monochrome bitmap in its own memory context, cleared to one end.
struct MonoDc {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HGDIOBJ old;
  MonoDc(int width, int height, bool white = false)
      : bitmap(CreateBitmap(width, height, 1, 1, nullptr)), old(SelectObject(dc, bitmap)) {
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(white ? WHITE_BRUSH : BLACK_BRUSH)));
  }
  ~MonoDc() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  bool white(int x, int y) const { return GetPixel(dc, x, y) == RGB(255, 255, 255); }
};

// A monochrome surface holds black and white only: a pixel set to a colour
// whose red, green and blue add up to 383 or more (nearer white than black)
// becomes white, one below black, whatever the background colour.
TEST(GdiColour, MonochromeSurfacesSplitColoursAtTheSum383) {
  struct Shade {
    COLORREF color;
    bool white;
  };
  const Shade shades[] = {
      {RGB(128, 128, 127), true}, {RGB(127, 128, 127), false}, {RGB(127, 127, 128), false},
      {RGB(128, 127, 128), true}, {RGB(255, 128, 0), true},    {RGB(255, 127, 0), false},
      {RGB(0, 128, 255), true},   {RGB(128, 255, 0), true},    {RGB(0, 255, 127), false},
      {RGB(192, 0, 192), true},   {RGB(255, 255, 255), true},  {RGB(0, 0, 0), false},
  };
  const COLORREF backgrounds[] = {RGB(255, 255, 255), RGB(128, 128, 127), RGB(0, 0, 0)};
  for (COLORREF bk : backgrounds) {
    for (const Shade& shade : shades) {
      MonoDc m(4, 2, !shade.white);  // from the other end, so that a pixel left alone shows
      SetBkColor(m.dc, bk);
      const COLORREF expected = shade.white ? RGB(255, 255, 255) : RGB(0, 0, 0);
      EXPECT_EQ(SetPixel(m.dc, 1, 1, shade.color), expected) << std::hex << shade.color;
      EXPECT_EQ(GetPixel(m.dc, 1, 1), expected) << std::hex << shade.color << " bk " << bk;
    }
  }
}

// A pen, and a hatch's lines, on a monochrome surface: black and white
// stand; the background colour itself takes its nearer end; any other
// colour takes the end opposite the background colour's, so that it shows.
TEST(GdiColour, MonochromePensTakeTheEndOppositeTheBackground) {
  struct Case {
    COLORREF pen;
    COLORREF bk;
    bool white;
  };
  const Case cases[] = {
      {RGB(0, 0, 0), RGB(0, 0, 0), false},
      {RGB(255, 255, 255), RGB(255, 255, 255), true},
      {RGB(100, 100, 100), RGB(255, 255, 255), false},
      {RGB(254, 254, 254), RGB(255, 255, 255), false},  // nearly white, drawn black
      {RGB(100, 100, 100), RGB(0, 0, 0), true},         // nearly black, drawn white
      {RGB(180, 180, 180), RGB(180, 180, 180), true},   // the background colour: its nearer end
      {RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56), false},
      {RGB(50, 60, 70), RGB(128, 128, 127), false},  // a background of sum 383 is white
      {RGB(50, 60, 70), RGB(128, 127, 127), true},   // of sum 382 black
      {RGB(180, 180, 180), RGB(0x12, 0x34, 0x56), true},
  };
  for (const Case& c : cases) {
    MonoDc m(12, 8, !c.white);
    SetBkColor(m.dc, c.bk);
    HPEN thin = CreatePen(PS_SOLID, 1, c.pen);
    HPEN wide = CreatePen(PS_SOLID, 3, c.pen);
    HGDIOBJ old = SelectObject(m.dc, thin);
    POINT row[2] = {{0, 0}, {4, 0}};
    Polyline(m.dc, row, 2);
    SelectObject(m.dc, wide);
    MoveToEx(m.dc, 8, 1, nullptr);
    LineTo(m.dc, 10, 1);
    SelectObject(m.dc, old);
    DeleteObject(thin);
    DeleteObject(wide);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, c.pen);  // a line down column 4
    RECT box{0, 4, 8, 8};
    FillRect(m.dc, &box, hatch);
    DeleteObject(hatch);
    EXPECT_EQ(m.white(2, 0), c.white) << std::hex << c.pen << " on " << c.bk;
    EXPECT_EQ(m.white(8, 1), c.white) << "wide " << std::hex << c.pen << " on " << c.bk;
    EXPECT_EQ(m.white(4, 6), c.white) << "hatch " << std::hex << c.pen << " on " << c.bk;
  }
}

// A solid brush of a colour between black and white dithers on a monochrome
// surface: its grey level (30% red, 59% green, 11% blue) whitens
// (level + 2) / 4 cells of each 8 x 8 tile in a fixed order, the tile
// repeating from the brush origin whatever the background colour.  Cells
// whiten in this order: (0,7) first, (4,3) second, then (4,7), (0,3).
TEST(GdiColour, MonochromeBrushesDither) {
  struct Case {
    COLORREF color;
    int white_cells;  // of 64
  };
  const Case cases[] = {
      {RGB(0, 0, 0), 0},        {RGB(1, 1, 1), 0},        {RGB(2, 2, 2), 1},
      {RGB(128, 128, 128), 32}, {RGB(192, 192, 192), 48}, {RGB(253, 253, 253), 63},
      {RGB(254, 254, 254), 64}, {RGB(255, 0, 0), 19},     {RGB(0x12, 0x34, 0x56), 11},
      {RGB(0, 255, 0), 38},     {RGB(0, 0, 255), 7},      {RGB(255, 255, 255), 64},
  };
  for (const Case& c : cases) {
    MonoDc m(16, 8);
    SetBkColor(m.dc, c.color);  // plays no part
    HBRUSH brush = CreateSolidBrush(c.color);
    RECT all{0, 0, 16, 8};
    FillRect(m.dc, &all, brush);
    DeleteObject(brush);
    int white = 0, repeats = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        white += m.white(x, y);
        repeats += m.white(x, y) == m.white(x + 8, y);
      }
    EXPECT_EQ(white, c.white_cells) << std::hex << c.color;
    EXPECT_EQ(repeats, 64) << std::hex << c.color;
  }
  // Mid-grey is a checkerboard with the top-left cell black; the first
  // cells to whiten, shifted with the brush origin.
  struct Placed {
    COLORREF color;
    POINT origin;
    std::vector<POINT> white;
  };
  // Grey 10: three cells of each tile, at 0,7 then 4,3 then 4,7.
  const std::vector<POINT> first_three = {{0, 7},  {8, 7},   {0, 15}, {8, 15}, {4, 3},  {12, 3},
                                          {4, 11}, {12, 11}, {4, 7},  {12, 7}, {4, 15}, {12, 15}};
  const Placed placed[] = {
      {RGB(2, 2, 2), {0, 0}, {{0, 7}, {8, 7}, {0, 15}, {8, 15}}},
      {RGB(2, 2, 2), {3, 2}, {{3, 1}, {11, 1}, {3, 9}, {11, 9}}},
      {RGB(10, 10, 10), {0, 0}, first_three},
  };
  for (const Placed& p : placed) {
    MonoDc m(16, 16);
    SetBrushOrgEx(m.dc, p.origin.x, p.origin.y, nullptr);
    HBRUSH brush = CreateSolidBrush(p.color);
    RECT inner{0, 1, 16, 16};  // starting inside the bitmap keeps its tiling
    FillRect(m.dc, &inner, brush);
    DeleteObject(brush);
    std::vector<bool> expected(256, false);
    for (POINT pt : p.white) expected[pt.y * 16 + pt.x] = pt.y >= 1;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        EXPECT_EQ(m.white(x, y), expected[y * 16 + x])
            << x << "," << y << " " << std::hex << p.color;
  }
  MonoDc grey(8, 2);
  HBRUSH brush = CreateSolidBrush(RGB(128, 128, 128));
  RECT all{0, 0, 8, 2};
  FillRect(grey.dc, &all, brush);
  DeleteObject(brush);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(grey.white(x, 0), x % 2 == 1) << x;
    EXPECT_EQ(grey.white(x, 1), x % 2 == 0) << x;
  }
}

// A colour pattern brush on a monochrome surface dithers each pattern pixel
// by its place in the pattern, whitening level / 4 cells of each 8 x 8
// block: even a white pattern leaves its top-left cell black.
TEST(GdiColour, MonochromeColourPatternsDitherByTheirOwnCells) {
  struct Case {
    COLORREF color;
    int white_cells;
  };
  const Case cases[] = {
      {RGB(255, 255, 255), 63}, {RGB(128, 128, 128), 32}, {RGB(127, 127, 127), 31},
      {RGB(255, 127, 0), 37},   {RGB(0, 0, 0), 0},
  };
  for (const Case& c : cases) {
    ColourDc pattern;
    HBRUSH solid = CreateSolidBrush(c.color);
    RECT whole{0, 0, 16, 16};
    FillRect(pattern.dc, &whole, solid);
    DeleteObject(solid);
    HBRUSH brush = CreatePatternBrush(pattern.bitmap);
    MonoDc m(8, 8, true);
    RECT all{0, 0, 8, 8};
    FillRect(m.dc, &all, brush);
    DeleteObject(brush);
    int white = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) white += m.white(x, y);
    EXPECT_EQ(white, c.white_cells) << std::hex << c.color;
    EXPECT_EQ(m.white(0, 0), false) << std::hex << c.color;
  }
}

}  // namespace
