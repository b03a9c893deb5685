// Coordinate spaces of a context: the conversions each mapping mode makes
// (the reference program `mapping` checks the same calls against Win32 on
// a wider table), MM_ISOTROPIC's viewport adjustment, the world transform
// before the page transform, saved states and a new context's identity;
// then drawing under a mapping (the reference program `coordinates` draws
// the same against Win32): fills, shapes and transfers on the device boxes
// their logical corners give, pens' widths through the scale, clipping and
// the current position in logical units, GM_ADVANCED's boxes and turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "windows.h"

namespace {

struct MemoryDc {
  HDC dc = CreateCompatibleDC(nullptr);
  ~MemoryDc() { DeleteDC(dc); }
};

POINT to_device(HDC dc, int x, int y) {
  POINT p{x, y};
  EXPECT_TRUE(LPtoDP(dc, &p, 1));
  return p;
}

POINT to_logical(HDC dc, int x, int y) {
  POINT p{x, y};
  EXPECT_TRUE(DPtoLP(dc, &p, 1));
  return p;
}

TEST(GdiMapping, ANewContextMapsOneToOneAndSaysSo) {
  MemoryDc m;
  EXPECT_EQ(GetMapMode(m.dc), MM_TEXT);
  EXPECT_EQ(GetGraphicsMode(m.dc), GM_COMPATIBLE);
  EXPECT_TRUE(zorvic::gdi::get_dc(m.dc)->mapping.identity);
  const POINT p = to_device(m.dc, -12345, 678);
  EXPECT_EQ(p.x, -12345);
  EXPECT_EQ(p.y, 678);
  SetViewportOrgEx(m.dc, 3, 0, nullptr);
  EXPECT_FALSE(zorvic::gdi::get_dc(m.dc)->mapping.identity);
  SetViewportOrgEx(m.dc, 0, 0, nullptr);
  EXPECT_TRUE(zorvic::gdi::get_dc(m.dc)->mapping.identity);
}

// Origins and extents in MM_ANISOTROPIC, halves rounding upward both ways.
TEST(GdiMapping, PageTransformRoundsHalvesUpward) {
  MemoryDc m;
  EXPECT_EQ(SetMapMode(m.dc, MM_ANISOTROPIC), MM_TEXT);
  SetWindowOrgEx(m.dc, 10, 20, nullptr);
  SetWindowExtEx(m.dc, 2, 4, nullptr);
  SetViewportOrgEx(m.dc, 100, 200, nullptr);
  SetViewportExtEx(m.dc, 1, -2, nullptr);
  struct Case {
    int x, y, dx, dy;
  };
  // x: (x - 10) / 2 + 100; y: (y - 20) * -1/2 + 200.
  for (const Case& c : {Case{10, 20, 100, 200}, Case{11, 21, 101, 200}, Case{9, 19, 100, 201},
                        Case{13, 23, 102, 199}, Case{-10, -20, 90, 220}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const POINT d = to_device(m.dc, c.x, c.y);
    EXPECT_EQ(d.x, c.dx);
    EXPECT_EQ(d.y, c.dy);
  }
  const POINT l = to_logical(m.dc, 101, 199);  // (1 * 2 + 10, -1 * -2 + 20)
  EXPECT_EQ(l.x, 12);
  EXPECT_EQ(l.y, 22);
}

TEST(GdiMapping, IsotropicShrinksTheLargerUnit) {
  MemoryDc m;
  SetMapMode(m.dc, MM_ISOTROPIC);
  SetWindowExtEx(m.dc, 100, 100, nullptr);
  SetViewportExtEx(m.dc, 400, -100, nullptr);
  SIZE v{};
  GetViewportExtEx(m.dc, &v);
  EXPECT_EQ(v.cx, 100);  // the device's pixels are square
  EXPECT_EQ(v.cy, -100);
  // Fixed modes ignore extents; MM_TEXT puts them back to one to one.
  SetMapMode(m.dc, MM_LOMETRIC);
  SIZE w{};
  EXPECT_TRUE(SetWindowExtEx(m.dc, 5, 5, nullptr));
  GetWindowExtEx(m.dc, &w);
  EXPECT_NE(w.cx, 5);
  SetMapMode(m.dc, MM_TEXT);
  GetWindowExtEx(m.dc, &w);
  EXPECT_EQ(w.cx, 1);
  EXPECT_EQ(w.cy, 1);
}

TEST(GdiMapping, WorldTransformComesBeforeThePage) {
  MemoryDc m;
  const XFORM quarter = {0, 1, -1, 0, 0, 0};  // (x, y) -> (-y, x)
  EXPECT_FALSE(SetWorldTransform(m.dc, &quarter));  // only in GM_ADVANCED
  EXPECT_EQ(SetGraphicsMode(m.dc, GM_ADVANCED), GM_COMPATIBLE);
  EXPECT_TRUE(SetWorldTransform(m.dc, &quarter));
  SetViewportOrgEx(m.dc, 50, 60, nullptr);
  POINT d = to_device(m.dc, 3, 4);
  EXPECT_EQ(d.x, 46);
  EXPECT_EQ(d.y, 63);
  const XFORM flat = {1, 2, 2, 4, 0, 0};
  EXPECT_FALSE(SetWorldTransform(m.dc, &flat));
  EXPECT_EQ(SetGraphicsMode(m.dc, GM_COMPATIBLE), 0);  // not until the world is the identity
  EXPECT_TRUE(ModifyWorldTransform(m.dc, nullptr, MWT_IDENTITY));
  EXPECT_EQ(SetGraphicsMode(m.dc, GM_COMPATIBLE), GM_ADVANCED);
}

TEST(GdiMapping, SavedStatesKeepTheMapping) {
  MemoryDc m;
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExtEx(m.dc, 10, 10, nullptr);
  SetViewportExtEx(m.dc, 30, 30, nullptr);
  const int level = SaveDC(m.dc);
  SetMapMode(m.dc, MM_TEXT);
  EXPECT_EQ(to_device(m.dc, 2, 2).x, 2);
  ASSERT_TRUE(RestoreDC(m.dc, level));
  EXPECT_EQ(GetMapMode(m.dc), MM_ANISOTROPIC);
  EXPECT_EQ(to_device(m.dc, 2, 2).x, 6);
}

// A memory context on a w x h colour bitmap cleared to white.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  int w, h;
  Canvas(int width, int height) : w(width), h(height) {
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // The device pixels of `colour`: their bounding box (right and bottom
  // exclusive; all zero for none), read with the mapping and clip set
  // aside.
  RECT bounds(COLORREF colour) const {
    const int level = SaveDC(dc);
    SelectClipRgn(dc, nullptr);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetGraphicsMode(dc, GM_COMPATIBLE);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (GetPixel(dc, x, y) == colour) {
          r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    RestoreDC(dc, level);
    return r.left == INT_MAX ? RECT{0, 0, 0, 0} : r;
  }
  COLORREF device_pixel(int x, int y) const {
    const int level = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    const COLORREF c = GetPixel(dc, x, y);
    RestoreDC(dc, level);
    return c;
  }
};

std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0);

// MM_ANISOTROPIC with a logical unit 2 pixels across and 3 down, either
// axis flipped about the surface's far side.
void anisotropic(HDC dc, bool flip_x, bool flip_y) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, flip_x ? -20 : 20, flip_y ? -30 : 30, nullptr);
  SetViewportOrgEx(dc, flip_x ? 36 : 4, flip_y ? 34 : 2, nullptr);
}

// Each operation's pixels on the device box of its logical corners, with
// the reference's boxes: a flipped axis gives an inverted device rectangle,
// which FillRect and InvertRect cover as they cover one given inverted (one
// column or row over), while the shapes put their box in order.
TEST(GdiMappingDrawing, OperationsLandOnTheDeviceBoxTheReferenceGives) {
  enum Op { fill, invert, rectangle, ellipse, round_rect, pat };
  struct Case {
    const char* name;
    Op op;
    bool flip_x, flip_y;
    COLORREF colour;
    RECT expected;
  } cases[] = {
      {"FillRect", fill, false, false, kRed, {6, 5, 16, 14}},
      {"FillRect flipped x", fill, true, false, kRed, {25, 5, 35, 14}},
      {"FillRect flipped y", fill, false, true, kRed, {6, 23, 16, 32}},
      {"FillRect flipped", fill, true, true, kRed, {25, 23, 35, 32}},
      {"InvertRect", invert, false, false, kBlack, {8, 20, 14, 29}},
      {"InvertRect flipped x", invert, true, false, kBlack, {27, 20, 33, 29}},
      {"InvertRect flipped y", invert, false, true, kBlack, {8, 8, 14, 17}},
      {"PatBlt", pat, false, false, kRed, {20, 20, 28, 29}},
      {"Rectangle", rectangle, false, false, kBlue, {6, 5, 34, 32}},
      {"Rectangle flipped", rectangle, true, true, kBlue, {6, 4, 34, 31}},
      {"Ellipse flipped", ellipse, true, true, kBlue, {6, 4, 34, 31}},
      {"RoundRect", round_rect, false, false, kBlue, {6, 5, 34, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(40, 36);
    anisotropic(canvas.dc, c.flip_x, c.flip_y);
    HBRUSH red = CreateSolidBrush(kRed);
    HPEN blue = CreatePen(PS_SOLID, 0, kBlue);
    SelectObject(canvas.dc, red);
    SelectObject(canvas.dc, blue);
    const RECT r{1, 1, 6, 4}, inverted{2, 6, 5, 9};
    switch (c.op) {
      case fill:
        FillRect(canvas.dc, &r, red);
        break;
      case invert:
        InvertRect(canvas.dc, &inverted);
        break;
      case pat:
        PatBlt(canvas.dc, 8, 6, 4, 3, PATCOPY);
        break;
      case rectangle:
        Rectangle(canvas.dc, 1, 1, 15, 10);
        break;
      case ellipse:
        Ellipse(canvas.dc, 1, 1, 15, 10);
        break;
      case round_rect:
        RoundRect(canvas.dc, 1, 1, 15, 10, 6, 4);
        break;
    }
    EXPECT_EQ(text(canvas.bounds(c.colour)), text(c.expected));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
    DeleteObject(blue);
  }
}

// The painted pixels of each row of `canvas` that has any, top to bottom.
std::vector<int> row_widths(const Canvas& canvas) {
  std::vector<int> rows;
  for (int y = 0; y < canvas.h; ++y) {
    int n = 0;
    for (int x = 0; x < canvas.w; ++x) n += canvas.device_pixel(x, y) != RGB(255, 255, 255);
    if (n) rows.push_back(n);
  }
  return rows;
}

// An ellipse whose box the mapping puts between pixels keeps the box's
// size before rounding: where rounding its corners outward spans a pixel
// more, the reference draws a round rectangle of that size's corners in
// the rounded box, its sides straight for the extra pixel (the rows the
// reference fills are given); where rounding keeps or shrinks the box, the
// ellipse is MM_TEXT's on the rounded box.  The size's halves round upward
// along the device axis, from the box's first corner to its second.
TEST(GdiMappingDrawing, AnEllipseKeepsTheSizeOfItsBoxBeforeRounding) {
  struct Case {
    const char* name;
    struct {
      int wx, wy, vx, vy, ox, oy;  // window and viewport extents, viewport origin
    } map;
    RECT box;               // logical
    std::vector<int> rows;  // empty: as MM_TEXT's ellipse in `device`
    RECT device;
  } cases[] = {
      {"grown both ways",
       {3, 3, 1, 1, 0, 0},
       {37, 19, 65, 44},
       {4, 8, 10, 10, 10, 10, 10, 8, 4},
       {}},
      {"grown across", {3, 3, 1, 1, 0, 0}, {37, 20, 65, 43}, {6, 8, 10, 10, 10, 8, 6}, {}},
      {"grown, unequal scales",
       {3, 3, 2, 1, 0, 0},
       {11, 37, 49, 65},
       {12, 20, 24, 26, 26, 26, 26, 24, 20, 12},
       {}},
      {"grown, flipped",
       {3, 3, -1, -1, 36, 34},
       {37, 19, 65, 44},
       {4, 8, 10, 10, 10, 10, 10, 8, 4},
       {}},
      {"grown, box given inverted",
       {3, 3, 1, 1, 0, 0},
       {65, 44, 37, 19},
       {4, 8, 10, 10, 10, 10, 10, 8, 4},
       {}},
      // A size of 14.5 pixels from 2 to 16.5 comes to 15, the rounded box's
      // width; from 16.5 to 2 (the box given right to left, or its axis
      // flipped) to 14.
      {"half a pixel", {2, 1, 1, 1, 0, 0}, {4, 10, 33, 30}, {}, {2, 10, 17, 30}},
      {"half a pixel, box given inverted",
       {2, 1, 1, 1, 0, 0},
       {33, 10, 4, 30},
       {5, 7, 9, 11, 13, 13, 15, 15, 15, 15, 15, 15, 15, 15, 13, 13, 11, 9, 7, 5},
       {}},
      {"half a pixel, flipped",
       {2, 1, -1, 1, 36, 0},
       {3, 10, 32, 30},
       {5, 7, 9, 11, 13, 13, 15, 15, 15, 15, 15, 15, 15, 15, 13, 13, 11, 9, 7, 5},
       {}},
      {"shrunk", {3, 3, 1, 1, 0, 0}, {38, 20, 64, 43}, {}, {13, 7, 21, 14}},
      {"halves", {2, 2, 1, 1, 0, 0}, {11, 11, 40, 31}, {}, {6, 6, 20, 16}},
      {"whole pixels", {1, 1, 2, 2, 0, 0}, {3, 3, 16, 14}, {}, {6, 6, 32, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(40, 36);
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, c.map.wx, c.map.wy, nullptr);
    SetViewportExtEx(canvas.dc, c.map.vx, c.map.vy, nullptr);
    SetViewportOrgEx(canvas.dc, c.map.ox, c.map.oy, nullptr);
    ASSERT_TRUE(Ellipse(canvas.dc, c.box.left, c.box.top, c.box.right, c.box.bottom));
    std::vector<int> expected = c.rows;
    if (expected.empty()) {
      Canvas plain(40, 36);
      SelectObject(plain.dc, GetStockObject(BLACK_BRUSH));
      Ellipse(plain.dc, c.device.left, c.device.top, c.device.right, c.device.bottom);
      expected = row_widths(plain);
    }
    EXPECT_EQ(row_widths(canvas), expected);
  }
}

// FrameRect's border is one logical unit thick: 2 pixels at the sides and
// 3 at the top and bottom here.
TEST(GdiMappingDrawing, FrameRectBorderIsALogicalUnitThick) {
  Canvas canvas(40, 36);
  anisotropic(canvas.dc, false, false);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT r{7, 1, 13, 5};
  EXPECT_EQ(FrameRect(canvas.dc, &r, red), 1);
  DeleteObject(red);
  EXPECT_EQ(text(canvas.bounds(kRed)), "18,5,30,17");
  EXPECT_EQ(canvas.device_pixel(19, 10), kRed);
  EXPECT_EQ(canvas.device_pixel(20, 10), RGB(255, 255, 255));
  EXPECT_EQ(canvas.device_pixel(24, 7), kRed);
  EXPECT_EQ(canvas.device_pixel(24, 8), RGB(255, 255, 255));
}

// A pen's width is in logical units along x (CreatePen's 1 as well); a
// width of 0 and an ExtCreatePen cosmetic pen stay one pixel.
TEST(GdiMappingDrawing, PenWidthsScaleAlongX) {
  struct Case {
    const char* name;
    int vx, vy;  // viewport extents over window extents of 10
    int width;
    bool extended_cosmetic;
    int thickness;
  } cases[] = {
      {"width 2 under x3", 30, 10, 2, false, 6}, {"width 2 under y3", 10, 30, 2, false, 2},
      {"width 1 under x3", 30, 30, 1, false, 3}, {"width 0", 30, 30, 0, false, 1},
      {"cosmetic", 30, 30, 1, true, 1},          {"width 2 flipped x", -20, 10, 2, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool across : {true, false}) {
      Canvas canvas(60, 60);
      SetMapMode(canvas.dc, MM_ANISOTROPIC);
      SetWindowExtEx(canvas.dc, 10, 10, nullptr);
      SetViewportExtEx(canvas.dc, c.vx, c.vy, nullptr);
      SetViewportOrgEx(canvas.dc, c.vx < 0 ? 50 : 10, 10, nullptr);
      LOGBRUSH lb{BS_SOLID, kBlue, 0};
      HPEN pen = c.extended_cosmetic ? ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &lb, 0, nullptr)
                                     : CreatePen(PS_SOLID, c.width, kBlue);
      HGDIOBJ old = SelectObject(canvas.dc, pen);
      const POINT line[2] = {{2, 4}, across ? POINT{8, 4} : POINT{2, 10}};
      Polyline(canvas.dc, line, 2);
      SelectObject(canvas.dc, old);
      DeleteObject(pen);
      const RECT b = canvas.bounds(kBlue);
      EXPECT_EQ(across ? b.bottom - b.top : b.right - b.left, c.thickness) << text(b);
    }
  }
}

// BitBlt under a scale stretches the source to the device box (mirrored
// along a flipped axis); StretchBlt and the DIB transfers take their
// destinations in logical units, SetDIBitsToDevice its origin only.
TEST(GdiMappingDrawing, TransfersTakeTheirDestinationThroughTheMapping) {
  Canvas source(8, 8);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT quarter{0, 0, 4, 4};
  FillRect(source.dc, &quarter, red);
  DeleteObject(red);
  const DWORD bits[4] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};  // one row of red
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  enum Op { bit_blt, stretch_blt, set_dib, stretch_dib };
  struct Case {
    const char* name;
    Op op;
    bool flip_x;
    RECT expected;
  } cases[] = {
      {"BitBlt", bit_blt, false, {8, 8, 14, 17}},
      {"BitBlt flipped x", bit_blt, true, {27, 8, 33, 17}},
      {"StretchBlt", stretch_blt, false, {8, 8, 16, 17}},
      {"SetDIBitsToDevice", set_dib, false, {10, 11, 14, 12}},
      {"StretchDIBits", stretch_dib, false, {8, 8, 24, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(40, 36);
    anisotropic(canvas.dc, c.flip_x, false);
    switch (c.op) {
      case bit_blt:
        EXPECT_TRUE(BitBlt(canvas.dc, 2, 2, 6, 6, source.dc, 1, 1, SRCCOPY));
        break;
      case stretch_blt:
        EXPECT_TRUE(StretchBlt(canvas.dc, 2, 2, 8, 6, source.dc, 0, 0, 8, 8, SRCCOPY));
        break;
      case set_dib:
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 3, 3, 4, 1, 0, 0, 0, 1, bits, &info, DIB_RGB_COLORS),
                  1);
        break;
      case stretch_dib:
        EXPECT_EQ(
            StretchDIBits(canvas.dc, 2, 2, 8, 8, 0, 0, 4, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY),
            1);
        break;
    }
    EXPECT_EQ(text(canvas.bounds(kRed)), text(c.expected));
  }
}

// The clip calls take logical units; GetClipBox answers in them, its
// corners as the flip leaves them.
TEST(GdiMappingDrawing, ClippingIsAskedAndAnsweredInLogicalUnits) {
  for (bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flipped" : "plain");
    Canvas canvas(40, 36);
    anisotropic(canvas.dc, flip, flip);
    EXPECT_EQ(IntersectClipRect(canvas.dc, 2, 2, 14, 10), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(canvas.dc, 5, 4, 8, 7), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    EXPECT_EQ(text(box), flip ? "14,10,2,2" : "2,2,14,10");
    EXPECT_TRUE(PtVisible(canvas.dc, 3, 3));
    EXPECT_FALSE(PtVisible(canvas.dc, 6, 5));
    EXPECT_FALSE(PtVisible(canvas.dc, 15, 3));
    const RECT touching{13, 9, 20, 20}, away{15, 11, 20, 20};
    EXPECT_TRUE(RectVisible(canvas.dc, &touching));
    EXPECT_FALSE(RectVisible(canvas.dc, &away));
    EXPECT_EQ(OffsetClipRgn(canvas.dc, 1, 1), COMPLEXREGION);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT all{-100, -100, 100, 100};
    FillRect(canvas.dc, &all, red);
    DeleteObject(red);
    EXPECT_EQ(text(canvas.bounds(kRed)), flip ? "6,1,30,25" : "10,11,34,35");
  }
}

// FillRgn's region is in logical units; a clip region is in device pixels.
TEST(GdiMappingDrawing, PaintedRegionsAreLogicalClipRegionsDevice) {
  Canvas canvas(40, 36);
  anisotropic(canvas.dc, false, false);
  HBRUSH red = CreateSolidBrush(kRed);
  HRGN logical = CreateRectRgn(1, 1, 5, 4);
  EXPECT_TRUE(FillRgn(canvas.dc, logical, red));
  EXPECT_EQ(text(canvas.bounds(kRed)), "6,5,14,14");
  PatBlt(canvas.dc, -10, -10, 100, 100, WHITENESS);
  HRGN device = CreateRectRgn(30, 20, 38, 30);
  EXPECT_EQ(SelectClipRgn(canvas.dc, device), SIMPLEREGION);
  const RECT all{-100, -100, 100, 100};
  FillRect(canvas.dc, &all, red);
  EXPECT_EQ(text(canvas.bounds(kRed)), "30,20,38,30");
  DeleteObject(device);
  DeleteObject(logical);
  DeleteObject(red);
}

// The current position stays in logical units: the ...To forms leave it at
// their last logical point, and a figure that does not move it leaves it
// exactly as it was even where the transform cannot give it back.
TEST(GdiMappingDrawing, TheCurrentPositionStaysLogical) {
  Canvas canvas(40, 40);
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc, 3, 3, nullptr);
  SetViewportExtEx(canvas.dc, 1, 1, nullptr);
  POINT at{};
  MoveToEx(canvas.dc, 5, 7, nullptr);
  Arc(canvas.dc, 0, 0, 30, 30, 30, 0, 0, 30);
  Rectangle(canvas.dc, 0, 0, 30, 30);
  GetCurrentPositionEx(canvas.dc, &at);
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 7);
  const POINT to[] = {{40, 41}, {61, 62}};
  PolylineTo(canvas.dc, to, 2);
  GetCurrentPositionEx(canvas.dc, &at);
  EXPECT_EQ(at.x, 61);
  EXPECT_EQ(at.y, 62);
  const POINT bezier[] = {{70, 70}, {80, 80}, {91, 92}};
  PolyBezierTo(canvas.dc, bezier, 3);
  GetCurrentPositionEx(canvas.dc, &at);
  EXPECT_EQ(at.x, 91);
  EXPECT_EQ(at.y, 92);
  // AngleArc ends at the circle's point at start + sweep, in logical units.
  AngleArc(canvas.dc, 50, 50, 20, 0, 180);
  GetCurrentPositionEx(canvas.dc, &at);
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 50);
}

// GM_ADVANCED's Rectangle takes in its right and bottom edges; a turn
// draws the turned outline, and an ellipse under a turn is turned too.
TEST(GdiMappingDrawing, AdvancedModeBoxesAndTurns) {
  struct Case {
    const char* name;
    double degrees;
    bool advanced;
    bool ellipse;
    const char* expected;
  } cases[] = {
      {"compatible", 0, false, false, "10,14,30,26"},
      {"advanced", 0, true, false, "10,14,31,27"},
      {"quarter turn", 90, true, false, "14,8,27,33"},
      {"turned ellipse", 90, true, true, "14,8,27,33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(40, 40);
    SetViewportOrgEx(canvas.dc, 20, 20, nullptr);
    if (c.advanced) {
      ASSERT_EQ(SetGraphicsMode(canvas.dc, GM_ADVANCED), GM_COMPATIBLE);
      const double r = c.degrees * 3.14159265358979 / 180;
      const XFORM x{static_cast<FLOAT>(std::cos(r)),
                    static_cast<FLOAT>(std::sin(r)),
                    static_cast<FLOAT>(-std::sin(r)),
                    static_cast<FLOAT>(std::cos(r)),
                    0,
                    0};
      ASSERT_TRUE(SetWorldTransform(canvas.dc, &x));
    }
    HPEN blue = CreatePen(PS_SOLID, 0, kBlue);
    HGDIOBJ old = SelectObject(canvas.dc, blue);
    if (c.ellipse)
      Ellipse(canvas.dc, -12, -6, 12, 6);
    else
      Rectangle(canvas.dc, c.degrees ? -12 : -10, -6, c.degrees ? 12 : 10, 6);
    SelectObject(canvas.dc, old);
    DeleteObject(blue);
    const RECT b = canvas.bounds(kBlue);
    if (c.ellipse) {
      // Taller than wide, as the turned ellipse is (within a pixel of the
      // rectangle's box).
      EXPECT_GT(b.bottom - b.top, 2 * (b.right - b.left) - 4) << text(b);
      EXPECT_NEAR(b.top, 8, 1);
      EXPECT_NEAR(b.left, 14, 1);
    } else {
      EXPECT_EQ(text(b), c.expected);
    }
  }
}

// A pie under a quarter turn is the turned half: its upper half (toward
// negative y) lies to the right of the centre on the device.
TEST(GdiMappingDrawing, APieTurnsWithTheWorld) {
  Canvas canvas(40, 40);
  SetViewportOrgEx(canvas.dc, 20, 20, nullptr);
  ASSERT_EQ(SetGraphicsMode(canvas.dc, GM_ADVANCED), GM_COMPATIBLE);
  const XFORM quarter{0, 1, -1, 0, 0, 0};
  ASSERT_TRUE(SetWorldTransform(canvas.dc, &quarter));
  HPEN blue = CreatePen(PS_SOLID, 0, kBlue);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(canvas.dc, blue);
  SelectObject(canvas.dc, red);
  Pie(canvas.dc, -16, -8, 16, 8, 16, 0, -16, 0);
  const RECT outline = canvas.bounds(kBlue), inside = canvas.bounds(kRed);
  EXPECT_GE(outline.left, 19) << text(outline);
  EXPECT_NEAR(outline.right, 29, 1) << text(outline);
  EXPECT_NEAR(outline.top, 4, 1) << text(outline);
  EXPECT_NEAR(outline.bottom, 37, 1) << text(outline);
  EXPECT_GE(inside.left, 20) << text(inside);
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(blue);
  DeleteObject(red);
}

}  // namespace
