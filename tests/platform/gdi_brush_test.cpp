// Brushes: the brush origin that patterns and hatches repeat from in every
// kind of fill, brushes from LOGBRUSH records and from device-independent
// patterns (those of palette indices read through the context's palette),
// the DC_BRUSH and DC_PEN colours, and the stock objects.
// Checked by reading the pixels back.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "windows.h"

namespace {

constexpr COLORREF kMark = RGB(1, 2, 3);
constexpr COLORREF kRed = RGB(255, 0, 0);

struct Canvas {
  int w, h;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  Canvas(int width, int height) : w(width), h(height), bitmap(CreateBitmap(w, h, 1, 32, nullptr)) {
    SelectObject(dc, bitmap);
    clear();
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  void clear() {
    HBRUSH mark = CreateSolidBrush(kMark);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, mark);
    DeleteObject(mark);
  }
  std::string map(COLORREF c) const {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out += GetPixel(dc, x, y) == c ? '#' : '.';
      out += '\n';
    }
    return out;
  }
};

// HS_CROSS anchored at (ox, oy): its vertical line at column ox + 4 and
// its horizontal one at row oy + 3, every 8 pixels.
std::string cross_map(int w, int h, int ox, int oy) {
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      out += (((x - ox) % 8 + 8) % 8 == 4 || ((y - oy) % 8 + 8) % 8 == 3) ? '#' : '.';
    out += '\n';
  }
  return out;
}

// Every way a brush paints follows the origin, whatever its value.
TEST(GdiBrush, PatternsRepeatFromTheBrushOriginInEveryFill) {
  struct Fill {
    const char* name;
    void (*draw)(HDC dc, HBRUSH brush);
  };
  const Fill fills[] = {
      {"FillRect",
       [](HDC dc, HBRUSH b) {
         RECT r{0, 0, 12, 12};
         FillRect(dc, &r, b);
       }},
      {"PatBlt", [](HDC dc, HBRUSH) { PatBlt(dc, 0, 0, 12, 12, PATCOPY); }},
      {"BitBlt", [](HDC dc, HBRUSH) { BitBlt(dc, 0, 0, 12, 12, nullptr, 0, 0, PATCOPY); }},
      {"Rectangle",
       [](HDC dc, HBRUSH) {
         HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_PEN));
         Rectangle(dc, 0, 0, 13, 13);  // a null pen leaves right and bottom out
         SelectObject(dc, old);
       }},
      {"FillRgn",
       [](HDC dc, HBRUSH b) {
         HRGN r = CreateRectRgn(0, 0, 12, 12);
         FillRgn(dc, r, b);
         DeleteObject(r);
       }},
      {"FloodFill", [](HDC dc, HBRUSH) { ExtFloodFill(dc, 5, 5, kMark, FLOODFILLSURFACE); }},
  };
  const POINT origins[] = {{0, 0}, {3, 2}, {-3, 13}, {8, 8}, {INT_MIN, INT_MAX}};
  HBRUSH cross = CreateHatchBrush(HS_CROSS, kRed);
  for (const Fill& f : fills) {
    for (const POINT& o : origins) {
      Canvas c(12, 12);
      HGDIOBJ old = SelectObject(c.dc, cross);
      SetBkMode(c.dc, TRANSPARENT);
      POINT previous{-1, -1};
      EXPECT_TRUE(SetBrushOrgEx(c.dc, o.x, o.y, &previous));
      EXPECT_EQ(previous.x, 0);
      f.draw(c.dc, cross);
      const int ox = static_cast<int>(((static_cast<long long>(o.x) % 8) + 8) % 8);
      const int oy = static_cast<int>(((static_cast<long long>(o.y) % 8) + 8) % 8);
      EXPECT_EQ(c.map(kRed), cross_map(12, 12, ox, oy)) << f.name << " " << o.x << "," << o.y;
      POINT now{};
      EXPECT_TRUE(GetBrushOrgEx(c.dc, &now));
      EXPECT_EQ(now.x, o.x);  // kept as given
      EXPECT_EQ(now.y, o.y);
      SelectObject(c.dc, old);
    }
  }
  DeleteObject(cross);
}

// A pattern of another size than 8 repeats at its own size from the origin.
TEST(GdiBrush, OriginOfAColourPattern) {
  Canvas tile(3, 2);
  SetPixel(tile.dc, 0, 0, kRed);
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, 3, 2, tile.dc, 0, 0, SRCCOPY);
  DeleteDC(dc);
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  Canvas c(7, 4);
  SetBrushOrgEx(c.dc, 2, 1, nullptr);
  RECT r{0, 0, 7, 4};
  FillRect(c.dc, &r, brush);
  EXPECT_EQ(c.map(kRed),
            ".......\n"
            "..#..#.\n"
            ".......\n"
            "..#..#.\n");
  // A change of origin is seen by the selected brush too.
  SelectObject(c.dc, brush);
  SetBrushOrgEx(c.dc, 0, 0, nullptr);
  PatBlt(c.dc, 0, 0, 7, 4, PATCOPY);
  EXPECT_EQ(c.map(kRed),
            "#..#..#\n"
            ".......\n"
            "#..#..#\n"
            ".......\n");
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
  EXPECT_FALSE(SetBrushOrgEx(nullptr, 1, 1, nullptr));
  POINT p;
  EXPECT_FALSE(GetBrushOrgEx(nullptr, &p));
}

// A 4 x 4 one-bit DIB: red for 0 bits, blue for 1 bits; rows bottom-up
// unless the height is negative.
struct MonoDib {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};
  DWORD rows[4] = {0x80, 0x40, 0x20, 0xF0};  // the first row stored first
  explicit MonoDib(int height = 4) {
    header.biSize = sizeof header;
    header.biWidth = 4;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biCompression = BI_RGB;
  }
};

TEST(GdiBrush, DibPatternsPaintTheirOwnColours) {
  MonoDib bottom_up, top_down(-4);
  struct Case {
    const char* name;
    HBRUSH brush;
    const char* blue;
  };
  LOGBRUSH record{BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(&bottom_up)};
  // The same DIB in a moveable global block, freed once the brushes hold it.
  HGLOBAL held = GlobalAlloc(GMEM_MOVEABLE, sizeof bottom_up);
  ASSERT_NE(held, nullptr);
  std::memcpy(GlobalLock(held), &bottom_up, sizeof bottom_up);
  GlobalUnlock(held);
  LOGBRUSH global_record{BS_DIBPATTERN, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(held)};
  const HBRUSH from_global = CreateDIBPatternBrush(held, DIB_RGB_COLORS);
  const HBRUSH from_global_record = CreateBrushIndirect(&global_record);
  std::memset(GlobalLock(held), 0, sizeof bottom_up);
  GlobalUnlock(held);
  EXPECT_EQ(GlobalFree(held), nullptr);
  const Case cases[] = {
      {"bottom-up", CreateDIBPatternBrushPt(&bottom_up, DIB_RGB_COLORS),
       "####\n..#.\n.#..\n#...\n"},
      {"top-down", CreateDIBPatternBrushPt(&top_down, DIB_RGB_COLORS), "#...\n.#..\n..#.\n####\n"},
      {"record", CreateBrushIndirect(&record), "####\n..#.\n.#..\n#...\n"},
      {"global block", from_global, "####\n..#.\n.#..\n#...\n"},
      {"global record", from_global_record, "####\n..#.\n.#..\n#...\n"},
  };
  for (const Case& k : cases) {
    ASSERT_NE(k.brush, nullptr) << k.name;
    Canvas c(4, 4);
    SetTextColor(c.dc, RGB(0, 255, 0));  // not used: the colours are the DIB's
    SetBkColor(c.dc, RGB(0, 0, 0));
    RECT r{0, 0, 4, 4};
    FillRect(c.dc, &r, k.brush);
    EXPECT_EQ(c.map(RGB(0, 0, 255)), k.blue) << k.name;
    EXPECT_EQ(c.map(kRed).find('#') != std::string::npos, true) << k.name;
    EXPECT_EQ(GetObjectType(k.brush), static_cast<DWORD>(OBJ_BRUSH));
    // The record names the pattern by a handle of its own.
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectA(k.brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_DIBPATTERN)) << k.name;
    EXPECT_NE(lb.lbHatch, 0u) << k.name;
    DeleteObject(k.brush);
  }
  // A 24-bit DIB of 3 x 2, rows padded to 12 bytes.
  struct {
    BITMAPINFOHEADER header;
    BYTE bits[24];
  } rgb{};
  rgb.header = MonoDib().header;
  rgb.header.biWidth = 3;
  rgb.header.biHeight = 2;
  rgb.header.biBitCount = 24;
  const BYTE px[2][3][3] = {{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}},
                            {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}}};  // blue, green, red
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) std::memcpy(&rgb.bits[y * 12 + x * 3], px[y][x], 3);
  HBRUSH b = CreateDIBPatternBrushPt(&rgb, DIB_RGB_COLORS);
  ASSERT_NE(b, nullptr);
  Canvas c(6, 2);
  RECT r{0, 0, 6, 2};
  FillRect(c.dc, &r, b);
  const COLORREF want[2][3] = {{RGB(0, 0, 0), RGB(255, 255, 255), kRed},
                               {kRed, RGB(0, 255, 0), RGB(0, 0, 255)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(c.dc, x, y), want[y][x % 3]) << x << "," << y;
  DeleteObject(b);
  // What is refused: no DIB, an unknown use of the colour table, a depth
  // that does not exist.
  MonoDib bad;
  bad.header.biBitCount = 3;
  EXPECT_EQ(CreateDIBPatternBrushPt(nullptr, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateDIBPatternBrushPt(&bottom_up, 5), nullptr);
  EXPECT_EQ(CreateDIBPatternBrushPt(&bad, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateDIBPatternBrush(nullptr, DIB_RGB_COLORS), nullptr);
  LOGBRUSH no_block{BS_DIBPATTERN, DIB_RGB_COLORS, 0};
  EXPECT_EQ(CreateBrushIndirect(&no_block), nullptr);
}

// The global blocks that hold DIB patterns: a fixed block is its own
// address; a moveable one is a handle that GlobalLock turns into one,
// counting locks.
// A 4 x 1 pattern of one bit a pixel (1 0 1 0) whose colour table holds
// palette indices: 0 bits take `zero`, 1 bits `one`.
struct IndexDib {
  BITMAPINFOHEADER header;
  WORD indices[2];
  DWORD row;
};

IndexDib index_dib(WORD zero, WORD one) {
  IndexDib d{};
  d.header = {sizeof d.header, 4, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  d.indices[0] = zero;
  d.indices[1] = one;
  d.row = 0xA0;
  return d;
}

// A palette of `count` entries, entry i RGB(10 + i, 20 * i, 200 - i).
HPALETTE test_palette(int count) {
  std::vector<char> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i)
    log->palPalEntry[i] = {static_cast<BYTE>(10 + i), static_cast<BYTE>(20 * i),
                           static_cast<BYTE>(200 - i), 0};
  return CreatePalette(log);
}

COLORREF entry(int i) {
  return RGB(10 + i, 20 * i, 200 - i);
}

// The indices of a DIB_PAL_COLORS pattern name entries of the palette of
// the context the brush fills in, read each time it is realised there:
// with the default palette, with another selected (realised or not, the
// brush selected before or after it), on a bitmap and on a 32-bit
// section, and for each way of making the brush.
TEST(GdiBrush, PaletteIndexPatternsTakeTheContextsPalette) {
  const IndexDib d = index_dib(2, 5);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof d);
  std::memcpy(GlobalLock(block), &d, sizeof d);
  GlobalUnlock(block);
  LOGBRUSH pointed_record{BS_DIBPATTERNPT, DIB_PAL_COLORS, reinterpret_cast<ULONG_PTR>(&d)};
  LOGBRUSH global_record{BS_DIBPATTERN, DIB_PAL_COLORS, reinterpret_cast<ULONG_PTR>(block)};
  struct Maker {
    const char* name;
    HBRUSH brush;
  };
  const Maker makers[] = {{"pointed", CreateDIBPatternBrushPt(&d, DIB_PAL_COLORS)},
                          {"global", CreateDIBPatternBrush(block, DIB_PAL_COLORS)},
                          {"pointed record", CreateBrushIndirect(&pointed_record)},
                          {"global record", CreateBrushIndirect(&global_record)}};
  HPALETTE palette = test_palette(8);
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  PALETTEENTRY defaults[6];
  ASSERT_EQ(GetPaletteEntries(stock, 0, 6, defaults), 6u);
  const COLORREF default2 = RGB(defaults[2].peRed, defaults[2].peGreen, defaults[2].peBlue);
  const COLORREF default5 = RGB(defaults[5].peRed, defaults[5].peGreen, defaults[5].peBlue);
  ASSERT_NE(default2, entry(2));

  for (bool section : {false, true}) {
    for (const Maker& m : makers) {
      SCOPED_TRACE(std::string(m.name) + (section ? " on a section" : " on a bitmap"));
      ASSERT_NE(m.brush, nullptr);
      HDC dc = CreateCompatibleDC(nullptr);
      BITMAPINFO info{};
      info.bmiHeader = {sizeof info.bmiHeader, 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      void* bits = nullptr;
      HBITMAP bitmap = section ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                               : CreateBitmap(4, 4, 1, 32, nullptr);
      SelectObject(dc, bitmap);
      RECT row0{0, 0, 4, 1};
      FillRect(dc, &row0, m.brush);
      HGDIOBJ old_brush = SelectObject(dc, m.brush);  // before the palette
      HPALETTE old_palette = SelectPalette(dc, palette, FALSE);
      PatBlt(dc, 0, 1, 4, 1, PATCOPY);
      RealizePalette(dc);
      PatBlt(dc, 0, 2, 4, 1, PATCOPY);
      SelectPalette(dc, old_palette, FALSE);  // back to the default palette
      PatBlt(dc, 0, 3, 4, 1, PATCOPY);
      const COLORREF expected[4][2] = {
          {default5, default2}, {entry(5), entry(2)}, {entry(5), entry(2)}, {default5, default2}};
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          EXPECT_EQ(GetPixel(dc, x, y), expected[y][x % 2]) << "pixel " << x << "," << y;
      SelectObject(dc, old_brush);
      DeleteDC(dc);
      DeleteObject(bitmap);
    }
  }
  for (const Maker& m : makers) DeleteObject(m.brush);
  GlobalFree(block);

  // An index past the palette's end takes entry 0; an 8-bit pattern's
  // indices the entries they name.
  const IndexDib past = index_dib(9, 3);
  HBRUSH past_brush = CreateDIBPatternBrushPt(&past, DIB_PAL_COLORS);
  struct {
    BITMAPINFOHEADER header;
    WORD indices[256];
    BYTE row[4];
  } eight{};
  eight.header = {sizeof eight.header, 4, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  for (int i = 0; i < 256; ++i) eight.indices[i] = static_cast<WORD>(7 - i % 8);
  const BYTE row[4] = {0, 1, 6, 7};
  std::memcpy(eight.row, row, 4);
  HBRUSH eight_brush = CreateDIBPatternBrushPt(&eight, DIB_PAL_COLORS);
  ASSERT_NE(eight_brush, nullptr);
  Canvas c(4, 2);
  SelectPalette(c.dc, palette, FALSE);
  RECT first{0, 0, 4, 1}, second{0, 1, 4, 2};
  FillRect(c.dc, &first, past_brush);
  FillRect(c.dc, &second, eight_brush);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), entry(3));
  EXPECT_EQ(GetPixel(c.dc, 1, 0), entry(0)) << "index 9 of 8 entries";
  const int named[4] = {7, 6, 1, 0};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(c.dc, x, 1), entry(named[x])) << x;
  SelectPalette(c.dc, stock, FALSE);
  DeleteObject(past_brush);
  DeleteObject(eight_brush);
  DeleteObject(palette);
}

TEST(GdiBrush, GlobalBlocksLockAndFreeAsWin32) {
  HGLOBAL fixed = GlobalAlloc(GPTR, 12);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(GlobalLock(fixed), fixed);
  EXPECT_EQ(GlobalSize(fixed), 12u);
  const std::vector<BYTE> zeros(12, 0);
  EXPECT_EQ(std::memcmp(fixed, zeros.data(), 12), 0);
  EXPECT_TRUE(GlobalUnlock(fixed));  // never locked, still TRUE
  EXPECT_EQ(GlobalFree(fixed), nullptr);

  HGLOBAL moveable = GlobalAlloc(GHND, 5);
  ASSERT_NE(moveable, nullptr);
  void* first = GlobalLock(moveable);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, moveable);
  EXPECT_EQ(GlobalLock(moveable), first);
  EXPECT_EQ(GlobalSize(moveable), 5u);
  struct Step {
    BOOL result;
    DWORD error;
  };
  // Two locks: the first unlock leaves one, the second none, the third
  // finds none to undo.
  const Step steps[] = {{TRUE, 0xBEEF}, {FALSE, ERROR_SUCCESS}, {FALSE, ERROR_NOT_LOCKED}};
  for (const Step& step : steps) {
    SetLastError(0xBEEF);
    EXPECT_EQ(GlobalUnlock(moveable), step.result);
    EXPECT_EQ(GetLastError(), step.error);
  }
  EXPECT_EQ(GlobalFree(moveable), nullptr);
  HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);  // a block of its own
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_EQ(GlobalFree(empty), nullptr);

  // What names no block is refused, never freed.
  int local = 0;
  SetLastError(0);
  EXPECT_EQ(GlobalFree(&local), &local);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_EQ(GlobalLock(&local), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalSize(nullptr), 0u);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(GdiBrush, BrushesFromRecords) {
  const BYTE bits[8] = {0x80, 0, 0x40, 0, 0x20, 0, 0xF0, 0};
  HBITMAP mono = CreateBitmap(4, 4, 1, 1, bits);
  struct Case {
    const char* name;
    LOGBRUSH record;
    bool made;
    const char* red;  // the 4 x 4 fill's red pixels, text colour red
  };
  const Case cases[] = {
      {"solid", {BS_SOLID, kRed, 0}, true, "####\n####\n####\n####\n"},
      {"hatched", {BS_HATCHED, kRed, HS_VERTICAL}, true, "....\n....\n....\n....\n"},
      {"hatch 6 is solid", {BS_HATCHED, kRed, 6}, true, "####\n####\n####\n####\n"},
      {"hatch 12", {BS_HATCHED, kRed, 12}, false, nullptr},
      {"pattern",
       {BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(mono)},
       true,
       ".###\n#.##\n##.#\n....\n"},
      {"pattern 8x8",
       {BS_PATTERN8X8, 0, reinterpret_cast<ULONG_PTR>(mono)},
       true,
       ".###\n#.##\n##.#\n....\n"},
      {"pattern without a bitmap", {BS_PATTERN, 0, 0}, false, nullptr},
      {"indexed", {BS_INDEXED, 0, 0}, false, nullptr},
      {"unknown style", {9, 0, 0}, false, nullptr},
  };
  for (const Case& k : cases) {
    HBRUSH b = CreateBrushIndirect(&k.record);
    EXPECT_EQ(b != nullptr, k.made) << k.name;
    if (!b) continue;
    Canvas c(4, 4);
    SetTextColor(c.dc, kRed);
    RECT r{0, 0, 4, 4};
    FillRect(c.dc, &r, b);
    EXPECT_EQ(c.map(kRed), k.red) << k.name;
    DeleteObject(b);
  }
  // The vertical hatch's line is at column 4: past this fill, seen in a wider one.
  LOGBRUSH hatch{BS_HATCHED, kRed, HS_VERTICAL};
  HBRUSH b = CreateBrushIndirect(&hatch);
  Canvas c(8, 1);
  RECT r{0, 0, 8, 1};
  FillRect(c.dc, &r, b);
  EXPECT_EQ(c.map(kRed), "....#...\n");
  DeleteObject(b);
  LOGBRUSH null_record{BS_NULL, kRed, 0};
  EXPECT_EQ(CreateBrushIndirect(&null_record), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(CreateBrushIndirect(nullptr), nullptr);
  DeleteObject(mono);
}

// DC_BRUSH and DC_PEN paint in the context's own colours, seen at once by
// a selected one; other contexts keep theirs.
TEST(GdiBrush, DcBrushAndPenTakeTheContextsColours) {
  Canvas c(8, 4), other(2, 2);
  EXPECT_EQ(GetDCBrushColor(c.dc), RGB(255, 255, 255));
  EXPECT_EQ(GetDCPenColor(c.dc), RGB(0, 0, 0));
  SelectObject(c.dc, GetStockObject(DC_BRUSH));
  SelectObject(c.dc, GetStockObject(DC_PEN));
  PatBlt(c.dc, 0, 0, 2, 2, PATCOPY);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(SetDCBrushColor(c.dc, kRed), RGB(255, 255, 255));
  EXPECT_EQ(SetDCPenColor(c.dc, RGB(0, 255, 0)), RGB(0, 0, 0));
  PatBlt(c.dc, 0, 0, 2, 2, PATCOPY);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), kRed);
  MoveToEx(c.dc, 2, 0, nullptr);
  LineTo(c.dc, 6, 0);
  EXPECT_EQ(GetPixel(c.dc, 4, 0), RGB(0, 255, 0));
  Rectangle(c.dc, 2, 1, 6, 4);
  EXPECT_EQ(GetPixel(c.dc, 2, 1), RGB(0, 255, 0));  // the outline in the pen
  EXPECT_EQ(GetPixel(c.dc, 3, 2), kRed);            // the inside in the brush
  // FillRect with DC_BRUSH when another brush is selected.
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  SetDCBrushColor(c.dc, RGB(0, 0, 255));
  RECT r{6, 0, 8, 1};
  FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  EXPECT_EQ(GetPixel(c.dc, 7, 0), RGB(0, 0, 255));
  // The colour stands as given, a palette index too.
  SetDCBrushColor(c.dc, PALETTEINDEX(3));
  EXPECT_EQ(GetDCBrushColor(c.dc), PALETTEINDEX(3));
  EXPECT_EQ(GetDCBrushColor(other.dc), RGB(255, 255, 255));
  EXPECT_EQ(SetDCBrushColor(nullptr, kRed), CLR_INVALID);
  EXPECT_EQ(GetDCPenColor(nullptr), CLR_INVALID);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
}

TEST(GdiBrush, StockObjectsByIndex) {
  const DWORD types[20] = {OBJ_BRUSH, OBJ_BRUSH, OBJ_BRUSH, OBJ_BRUSH, OBJ_BRUSH,
                           OBJ_BRUSH, OBJ_PEN,   OBJ_PEN,   OBJ_PEN,   0,
                           OBJ_FONT,  OBJ_FONT,  OBJ_FONT,  OBJ_FONT,  OBJ_FONT,
                           OBJ_PAL,   OBJ_FONT,  OBJ_FONT,  OBJ_BRUSH, OBJ_PEN};
  for (int i = 0; i < 20; ++i) {
    HGDIOBJ o = GetStockObject(i);
    EXPECT_EQ(o != nullptr, types[i] != 0) << i;
    EXPECT_EQ(GetObjectType(o), types[i]) << i;
  }
  EXPECT_EQ(GetStockObject(-1), nullptr);
}

}  // namespace
