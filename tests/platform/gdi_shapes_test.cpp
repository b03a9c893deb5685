// Rectangle, Ellipse, RoundRect and the hatched brushes, checked by reading
// the pixels back: outlines and fills as Win32 draws them (the pictures in
// the table are Win32's own), null pens and brushes, wide and inside-frame
// pens, reversed corners, the mix, the current position, clipping, and the
// six hatches in both background modes, anchored at the surface's origin.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "raster/ellipse.h"
#include "windows.h"

namespace {

constexpr COLORREF kGround = RGB(255, 255, 255);
constexpr COLORREF kPen = RGB(0, 0, 255);
constexpr COLORREF kBrush = RGB(255, 0, 0);

// A memory context holding a w x h colour bitmap cleared to `ground`.
struct Canvas {
  int w, h;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  Canvas(int width, int height, COLORREF ground = kGround) : w(width), h(height) {
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(ground);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, b);
    DeleteObject(b);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // The pixels as rows of characters: chars[i] where the pixel is
  // colours[i], '?' where it is none of them.
  std::string map(const std::string& chars, const std::vector<COLORREF>& colours) const {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        char ch = '?';
        for (size_t i = 0; i < colours.size(); ++i)
          if (colours[i] == c) {
            ch = chars[i];
            break;
          }
        out += ch;
      }
      out += '\n';
    }
    return out;
  }
  std::string map() const { return map(".PB", {kGround, kPen, kBrush}); }
};

enum class Shape { rectangle, ellipse, round_rect };

BOOL draw(HDC dc, Shape shape, int l, int t, int r, int b, int cw, int ch) {
  switch (shape) {
    case Shape::rectangle:
      return Rectangle(dc, l, t, r, b);
    case Shape::ellipse:
      return Ellipse(dc, l, t, r, b);
    case Shape::round_rect:
      return RoundRect(dc, l, t, r, b, cw, ch);
  }
  return FALSE;
}

struct Case {
  const char* name;
  Shape shape;
  int left, top, right, bottom, corner_w, corner_h;
  int pen_style, pen_width;
  bool null_brush;
  const char* expected;  // the box `pen_width` pixels in from the canvas's edges
};

const Case kCases[] = {
    {"rect.basic", Shape::rectangle, 0, 0, 7, 5, 0, 0, PS_SOLID, 1, false,
     ".........\n"
     ".PPPPPPP.\n"
     ".PBBBBBP.\n"
     ".PBBBBBP.\n"
     ".PBBBBBP.\n"
     ".PPPPPPP.\n"
     ".........\n"},
    {"rect.null_pen", Shape::rectangle, 0, 0, 7, 5, 0, 0, PS_NULL, 1, false,
     ".........\n"
     ".BBBBBB..\n"
     ".BBBBBB..\n"
     ".BBBBBB..\n"
     ".BBBBBB..\n"
     ".........\n"
     ".........\n"},
    {"rect.flat", Shape::rectangle, 0, 0, 6, 1, 0, 0, PS_SOLID, 1, false,
     "........\n"
     ".PPPPPP.\n"
     "........\n"},
    {"rect.two", Shape::rectangle, 0, 0, 2, 2, 0, 0, PS_SOLID, 1, false,
     "....\n"
     ".PP.\n"
     ".PP.\n"
     "....\n"},
    {"rect.wide3", Shape::rectangle, 0, 0, 9, 7, 0, 0, PS_SOLID, 3, false,
     "...............\n"
     "...............\n"
     "...PPPPPPPPP...\n"
     "..PPPPPPPPPPP..\n"
     "..PPPPPPPPPPP..\n"
     "..PPPBBBBBPPP..\n"
     "..PPPBBBBBPPP..\n"
     "..PPPBBBBBPPP..\n"
     "..PPPPPPPPPPP..\n"
     "..PPPPPPPPPPP..\n"
     "...PPPPPPPPP...\n"
     "...............\n"
     "...............\n"},
    {"rect.inside3", Shape::rectangle, 0, 0, 9, 7, 0, 0, PS_INSIDEFRAME, 3, false,
     "...............\n"
     "...............\n"
     "...............\n"
     "....PPPPPPP....\n"
     "...PPPPPPPPP...\n"
     "...PPPPPPPPP...\n"
     "...PPPBBBPPP...\n"
     "...PPPPPPPPP...\n"
     "...PPPPPPPPP...\n"
     "....PPPPPPP....\n"
     "...............\n"
     "...............\n"
     "...............\n"},
    {"ellipse.9x9", Shape::ellipse, 0, 0, 9, 9, 0, 0, PS_SOLID, 1, false,
     "...........\n"
     "....PPP....\n"
     "..PPBBBPP..\n"
     "..PBBBBBP..\n"
     ".PBBBBBBBP.\n"
     ".PBBBBBBBP.\n"
     ".PBBBBBBBP.\n"
     "..PBBBBBP..\n"
     "..PPBBBPP..\n"
     "....PPP....\n"
     "...........\n"},
    {"ellipse.12x7", Shape::ellipse, 12, 7, 0, 0, 0, 0, PS_SOLID, 1, false,
     "..............\n"
     "....PPPPPP....\n"
     "..PPBBBBBBPP..\n"
     ".PBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBP.\n"
     "..PPBBBBBBPP..\n"
     "....PPPPPP....\n"
     "..............\n"},
    {"round.4x4", Shape::round_rect, 0, 0, 12, 8, 4, 4, PS_SOLID, 1, false,
     "..............\n"
     "..PPPPPPPPPP..\n"
     ".PBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBP.\n"
     "..PPPPPPPPPP..\n"
     "..............\n"},
    {"round.6x4", Shape::round_rect, 16, 0, 0, 10, 6, 4, PS_SOLID, 1, false,
     "..................\n"
     "..PPPPPPPPPPPPPP..\n"
     ".PBBBBBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBBBBBP.\n"
     ".PBBBBBBBBBBBBBBP.\n"
     "..PPPPPPPPPPPPPP..\n"
     "..................\n"},
};

TEST(GdiShapes, ShapesDrawWin32sPixels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int m = c.pen_width;
    const int l = std::min(c.left, c.right), r = std::max(c.left, c.right);
    const int t = std::min(c.top, c.bottom), b = std::max(c.top, c.bottom);
    Canvas canvas(r - l + 2 * m, b - t + 2 * m);
    HPEN pen = CreatePen(c.pen_style, c.pen_width, kPen);
    HBRUSH brush = CreateSolidBrush(kBrush);
    SelectObject(canvas.dc, pen);
    SelectObject(canvas.dc, c.null_brush ? GetStockObject(NULL_BRUSH) : brush);
    EXPECT_TRUE(draw(canvas.dc, c.shape, c.left + m - l, c.top + m - t, c.right + m - l,
                     c.bottom + m - t, c.corner_w, c.corner_h));
    EXPECT_EQ(canvas.map(), c.expected);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
  }
}

// Boxes with nothing inside: no width or height draws nothing, and so does
// a single pixel; a null brush leaves the inside as it was.
TEST(GdiShapes, EmptyBoxesAndNullBrushes) {
  for (Shape shape : {Shape::rectangle, Shape::ellipse, Shape::round_rect}) {
    Canvas c(8, 8);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(draw(c.dc, shape, 2, 2, 2, 6, 2, 2));
    EXPECT_TRUE(draw(c.dc, shape, 2, 2, 6, 2, 2, 2));
    EXPECT_TRUE(draw(c.dc, shape, 4, 4, 5, 5, 2, 2));
    std::string blank;
    for (int y = 0; y < 8; ++y) blank += "........\n";
    EXPECT_EQ(c.map(".", {kGround}), blank);

    Canvas hollow(12, 12, RGB(9, 9, 9));
    SelectObject(hollow.dc, GetStockObject(NULL_BRUSH));
    draw(hollow.dc, shape, 0, 0, 12, 12, 4, 4);
    EXPECT_EQ(GetPixel(hollow.dc, 6, 6), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(hollow.dc, 6, 0), RGB(0, 0, 0));  // the black pen's outline
  }
}

// RoundRect with corners of no size is Rectangle; with corners as large as
// the box or larger, Ellipse.
TEST(GdiShapes, RoundRectCornersAtTheirLimits) {
  const struct { int w, h; } boxes[] = {{12, 8}, {9, 9}, {16, 5}, {5, 14}};
  for (const auto& box : boxes) {
    SCOPED_TRACE(std::to_string(box.w) + "x" + std::to_string(box.h));
    Canvas a(box.w + 2, box.h + 2), b(box.w + 2, box.h + 2);
    for (HDC dc : {a.dc, b.dc}) SelectObject(dc, GetStockObject(GRAY_BRUSH));
    const std::vector<COLORREF> legend{kGround, RGB(0, 0, 0), RGB(128, 128, 128)};
    RoundRect(a.dc, 1, 1, box.w + 1, box.h + 1, 0, 0);
    Rectangle(b.dc, 1, 1, box.w + 1, box.h + 1);
    EXPECT_EQ(a.map(".PB", legend), b.map(".PB", legend));
    RoundRect(a.dc, 1, 1, box.w + 1, box.h + 1, 1000, box.h * 3);
    Ellipse(b.dc, 1, 1, box.w + 1, box.h + 1);
    EXPECT_EQ(a.map(".PB", legend), b.map(".PB", legend));
  }
}

// The mix applies to outline and fill.  A rectangle's outline and fill do
// not overlap; an ellipse's fill lies under its outline too, so R2_NOT
// inverts its edge twice, leaving it as it was.
TEST(GdiShapes, TheMixAppliesToOutlineAndFill) {
  const COLORREF ground = RGB(0x33, 0x66, 0x99);
  Canvas c(20, 10, ground);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x55, 0x0F, 0xF0));
  HBRUSH brush = CreateSolidBrush(RGB(0xAA, 0xF0, 0x0F));
  SelectObject(c.dc, pen);
  SelectObject(c.dc, brush);
  SetROP2(c.dc, R2_XORPEN);
  Rectangle(c.dc, 1, 1, 7, 7);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), ground ^ RGB(0x55, 0x0F, 0xF0));
  EXPECT_EQ(GetPixel(c.dc, 6, 4), ground ^ RGB(0x55, 0x0F, 0xF0));
  EXPECT_EQ(GetPixel(c.dc, 3, 3), ground ^ RGB(0xAA, 0xF0, 0x0F));
  EXPECT_EQ(GetPixel(c.dc, 7, 7), ground);
  SetROP2(c.dc, R2_NOT);
  Ellipse(c.dc, 10, 1, 18, 9);  // 8 x 8: edge row 1 at x = 12..15
  EXPECT_EQ(GetPixel(c.dc, 13, 1), ground);
  EXPECT_EQ(GetPixel(c.dc, 10, 5), ground);
  EXPECT_EQ(GetPixel(c.dc, 13, 5), ground ^ RGB(255, 255, 255));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiShapes, CurrentPositionStays) {
  Canvas c(10, 10);
  MoveToEx(c.dc, 3, 4, nullptr);
  Rectangle(c.dc, 1, 1, 8, 8);
  Ellipse(c.dc, 1, 1, 8, 8);
  RoundRect(c.dc, 1, 1, 8, 8, 3, 3);
  POINT p{};
  MoveToEx(c.dc, 0, 0, &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
}

// Shapes past the surface and the clip are cut, and boxes out to the ends
// of the coordinate range draw what falls inside (or nothing) and succeed.
TEST(GdiShapes, ClippedAndHugeBoxes) {
  Canvas c(10, 10);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(Ellipse(c.dc, -20, -20, 20, 20));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 9, 9), RGB(0, 0, 0));
  EXPECT_TRUE(Rectangle(c.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_TRUE(Ellipse(c.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_TRUE(RoundRect(c.dc, INT_MIN, 0, INT_MAX, 5, INT_MAX, INT_MIN));

  Canvas clipped(10, 10);
  SelectObject(clipped.dc, GetStockObject(BLACK_BRUSH));
  HRGN clip = CreateRectRgn(2, 2, 6, 6);
  SelectClipRgn(clipped.dc, clip);
  Rectangle(clipped.dc, 0, 0, 10, 10);
  SelectClipRgn(clipped.dc, nullptr);
  EXPECT_EQ(GetPixel(clipped.dc, 2, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(clipped.dc, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(clipped.dc, 1, 1), kGround);
  EXPECT_EQ(GetPixel(clipped.dc, 6, 6), kGround);
  DeleteObject(clip);
}

TEST(GdiShapes, ABadContextFails) {
  SetLastError(0);
  EXPECT_FALSE(Rectangle(nullptr, 0, 0, 4, 4));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(Ellipse(nullptr, 0, 0, 4, 4));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(RoundRect(nullptr, 0, 0, 4, 4, 2, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Where each hatch's lines run, in surface coordinates.
struct Hatch {
  int style;
  std::function<bool(int, int)> line;
};
const Hatch kHatches[] = {
    {HS_HORIZONTAL, [](int, int y) { return y % 8 == 3; }},
    {HS_VERTICAL, [](int x, int) { return x % 8 == 4; }},
    {HS_FDIAGONAL, [](int x, int y) { return (x - y) % 8 == 0; }},
    {HS_BDIAGONAL, [](int x, int y) { return (x + y) % 8 == 7; }},
    {HS_CROSS, [](int x, int y) { return y % 8 == 3 || x % 8 == 4; }},
    {HS_DIAGCROSS, [](int x, int y) { return (x - y) % 8 == 0 || (x + y) % 8 == 7; }},
};

// FillRect with a hatch: lines in the brush's colour; the gaps in the
// background colour in OPAQUE mode, left alone in TRANSPARENT mode; the
// hatch anchored at the surface's origin whatever the rectangle.
TEST(GdiShapes, HatchedFillRect) {
  const COLORREF ground = RGB(7, 7, 7), line = RGB(0, 128, 0), gap = RGB(255, 255, 0);
  for (const Hatch& h : kHatches) {
    SCOPED_TRACE(h.style);
    HBRUSH brush = CreateHatchBrush(h.style, line);
    ASSERT_NE(brush, nullptr);
    LOGBRUSH info{};
    ASSERT_EQ(GetObjectA(brush, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(info.lbColor, line);
    EXPECT_EQ(info.lbHatch, static_cast<ULONG_PTR>(h.style));
    for (int mode : {OPAQUE, TRANSPARENT}) {
      Canvas c(24, 20, ground);
      SetBkColor(c.dc, gap);
      SetBkMode(c.dc, mode);
      RECT r{3, 5, 21, 18};
      FillRect(c.dc, &r, brush);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          const bool inside = x >= 3 && x < 21 && y >= 5 && y < 18;
          const COLORREF want = !inside          ? ground
                                : h.line(x, y)   ? line
                                : mode == OPAQUE ? gap
                                                 : ground;
          ASSERT_EQ(GetPixel(c.dc, x, y), want) << "mode " << mode << " at " << x << "," << y;
        }
    }
    DeleteObject(brush);
  }
}

// A selected hatch follows the background colour and mode of each call,
// inside the shapes too.
TEST(GdiShapes, HatchedShapesFollowTheBackground) {
  Canvas c(20, 12, RGB(7, 7, 7));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
  SelectObject(c.dc, brush);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  SetBkColor(c.dc, RGB(255, 255, 0));
  Rectangle(c.dc, 0, 0, 9, 9);  // fills 0..7 x 0..7
  EXPECT_EQ(GetPixel(c.dc, 4, 0), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(255, 255, 0));
  SetBkColor(c.dc, RGB(0, 255, 255));
  Rectangle(c.dc, 8, 0, 17, 9);
  EXPECT_EQ(GetPixel(c.dc, 9, 1), RGB(0, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 12, 1), RGB(0, 128, 0));
  SetBkMode(c.dc, TRANSPARENT);
  Ellipse(c.dc, 0, 0, 20, 12);  // gaps untouched, lines drawn
  EXPECT_EQ(GetPixel(c.dc, 10, 6), RGB(0, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 1, 6), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(c.dc, 16, 6), RGB(7, 7, 7));
  EXPECT_EQ(GetPixel(c.dc, 10, 11), RGB(0, 128, 0));
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

// Styles past HS_DIAGCROSS up to 11 make a solid brush of the colour; the
// rest fail with no error set.
TEST(GdiShapes, HatchStylesOutsideTheSix) {
  for (int style : {6, 7, 11}) {
    HBRUSH brush = CreateHatchBrush(style, RGB(1, 2, 3));
    ASSERT_NE(brush, nullptr) << style;
    LOGBRUSH info{};
    GetObjectA(brush, sizeof info, &info);
    EXPECT_EQ(info.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(info.lbColor, RGB(1, 2, 3));
    DeleteObject(brush);
  }
  for (int style : {-1, 12, 100}) {
    SetLastError(0xBEEF);
    EXPECT_EQ(CreateHatchBrush(style, 0), nullptr) << style;
    EXPECT_EQ(GetLastError(), 0xBEEFu);
  }
}

// Into a monochrome bitmap the colours become black or white.
TEST(GdiShapes, MonochromeTarget) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  RECT all{0, 0, 8, 8};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
  SelectObject(dc, mono);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HBRUSH light = CreateSolidBrush(RGB(200, 200, 200));
  SelectObject(dc, light);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, 1, 1, 7, 7);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0, 0, 0));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteDC(dc);
  DeleteObject(mono);
  DeleteObject(light);
}

// A shape's region holds the whole shape (outline and fill) that Ellipse
// and RoundRect draw in the box one pixel smaller, for boxes of 3 to 24
// and the corners in either order; a two-pixel box holds one pixel.
TEST(GdiShapes, ShapeRegionsHoldTheShapeOfTheSmallerBox) {
  auto held = [](HRGN region, int w, int h) {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out += PtInRegion(region, x, y) ? 'S' : '.';
      out += '\n';
    }
    return out;
  };
  for (int w = 3; w <= 24; w += 3) {
    for (int h : {w, w / 2 + 2}) {
      for (int corner : {0, 4, 30}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " corner " +
                     std::to_string(corner));
        Canvas drawn(w + 2, h + 2);
        HBRUSH brush = CreateSolidBrush(kPen);
        HGDIOBJ old_brush = SelectObject(drawn.dc, brush);
        HPEN pen = CreatePen(PS_SOLID, 1, kPen);
        HGDIOBJ old_pen = SelectObject(drawn.dc, pen);
        if (corner == 0)
          Ellipse(drawn.dc, 1, 1, w, h);
        else
          RoundRect(drawn.dc, 1, 1, w, h, corner, corner);
        std::string expected = drawn.map(".S", {kGround, kPen});
        SelectObject(drawn.dc, old_brush);
        SelectObject(drawn.dc, old_pen);
        DeleteObject(brush);
        DeleteObject(pen);
        HRGN region = corner == 0 ? CreateEllipticRgn(w + 1, h + 1, 1, 1)
                                  : CreateRoundRectRgn(1, 1, w + 1, h + 1, corner, corner);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(held(region, w + 2, h + 2), expected);
        DeleteObject(region);
      }
    }
  }
  HRGN two = CreateEllipticRgn(3, 3, 5, 5);
  RECT box{};
  EXPECT_EQ(GetRgnBox(two, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 4);
  DeleteObject(two);
  const RECT r{1, 1, 9, 6};
  HRGN direct = CreateEllipticRgn(1, 1, 9, 6), indirect = CreateEllipticRgnIndirect(&r);
  EXPECT_TRUE(EqualRgn(direct, indirect));
  EXPECT_EQ(CreateEllipticRgnIndirect(nullptr), nullptr);
  DeleteObject(direct);
  DeleteObject(indirect);
}

}  // namespace

// An ellipse's rows are laid out in the caller's cells alone, symmetric,
// and their edge pixels (a neighbour above, below, left or right outside)
// are exactly the walk's pixels, which is what lets the pen draw the edge
// of the brush's shape: every size to 64 each way, strips and large boxes.
// The narrow boxes lose their tips where the walk's columns meet.
TEST(GdiShapes, EllipseRowsAreTheWalksShape) {
  std::vector<std::pair<int, int>> sizes = {
      {3, 4000}, {4000, 3}, {1500, 1400}, {601, 37}, {37, 601}};
  for (int w = 3; w <= 64; ++w)
    for (int h = 3; h <= 64; ++h) sizes.push_back({w, h});
  for (const auto& size : sizes) {
    const int w = size.first, h = size.second;  // captured below
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    std::vector<int> rows(static_cast<size_t>(h) + 1, -7);
    zorvic::raster::ellipse_rows(w, h, rows.data());
    ASSERT_EQ(rows[static_cast<size_t>(h)], -7) << "a cell past the box";
    EXPECT_EQ(rows[0], rows[static_cast<size_t>(h - 1)]);
    EXPECT_EQ(rows[static_cast<size_t>((h - 1) / 2)], 0);
    auto inside = [&](long long x, long long y) {
      if (y < 0 || y >= h) return false;
      const int l = rows[static_cast<size_t>(y)];
      return x >= l && x <= w - 1 - l;
    };
    std::vector<char> walked(static_cast<size_t>(w) * h, 0);
    zorvic::raster::walk_ellipse(
        w, h, [&](long long x, long long y) { walked[static_cast<size_t>(y * w + x)] = 1; });
    int differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool edge = inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) ||
                                           !inside(x, y - 1) || !inside(x, y + 1));
        differ += edge != (walked[static_cast<size_t>(y * w + x)] != 0);
      }
    EXPECT_EQ(differ, 0);
  }
  struct Tip {
    int w, h, top, left;  // the first row reached and its left end
  };
  for (const Tip& t :
       {Tip{3, 10, 1, 1}, Tip{3, 24, 3, 1}, Tip{4, 24, 1, 1}, Tip{6, 20, 1, 2}, Tip{10, 3, 0, 2}}) {
    SCOPED_TRACE(std::to_string(t.w) + "x" + std::to_string(t.h));
    std::vector<int> rows(static_cast<size_t>(t.h));
    zorvic::raster::ellipse_rows(t.w, t.h, rows.data());
    int top = 0;
    while (rows[static_cast<size_t>(top)] > t.w - 1 - rows[static_cast<size_t>(top)]) ++top;
    EXPECT_EQ(top, t.top);
    EXPECT_EQ(rows[static_cast<size_t>(top)], t.left);
  }
}

namespace {

// Ellipse and RoundRect outlined by wide or patterned pens, against Win32's
// own pictures.  A wide pen strokes the one-pixel outline's points as a
// polyline (lopsided: a pen of even width reaches further up and left),
// PS_INSIDEFRAME first moves the box in by the pen's reach (a pen too wide
// for the box, whose moved corners cross, strokes that box's rectangle
// whatever the shape, the ends of a narrow ellipse included); the brush
// fills the one-pixel shape, and a four-pixel corner that misses its top
// row fills the row outside each straight edge as well.  A patterned pen
// counts its pattern a pixel at a time round the outline, counterclockwise
// from the right edge's upper middle row.
TEST(GdiShapes, WideAndPatternedPensFollowTheOutline) {
  constexpr COLORREF kGap = RGB(0, 255, 0);
  struct Outlined {
    const char* name;
    Shape shape;
    int w, h, corner_w, corner_h;
    int style;  // PS_SOLID, PS_INSIDEFRAME, a dashed style or PS_ALTERNATE
    int width;
    bool null_brush;
    int x, y;  // the box's top-left corner in the picture
    const char* expected;
  };
  const Outlined cases[] = {
      {"ellipse wide 3", Shape::ellipse, 15, 11, 0, 0, PS_SOLID, 3, false, 2, 2,
       "...................\n"
       ".......PPPPPPP.....\n"
       ".....PPPPPPPPPPP...\n"
       "...PPPPPPPPPPPPP...\n"
       "..PPPPPPPBBBPPPPPP.\n"
       ".PPPPPPBBBBBBBPPP..\n"
       ".PPPBBBBBBBBBBPPPP.\n"
       ".PPPPBBBBBBBBBBPPP.\n"
       ".PPPBBBBBBBBBBPPPP.\n"
       ".PPPPPPBBBBBBBPPP..\n"
       "..PPPPPPPBBBPPPPPP.\n"
       "...PPPPPPPPPPPPP...\n"
       ".....PPPPPPPPPPP...\n"
       ".......PPPPPPP.....\n"
       "...................\n"},
      {"ellipse inside frame 4", Shape::ellipse, 9, 7, 0, 0, PS_INSIDEFRAME, 4, false, 1, 1,
       "...........\n"
       "...PPPPP...\n"
       "..PPPPPPPP.\n"
       ".PPPPPPPPP.\n"
       ".PPPPPPPPP.\n"
       ".PPPPPPPPP.\n"
       "..PPPPPPP..\n"
       "...PPPPPPP.\n"
       "...........\n"},
      {"ellipse wide 5 over a small box", Shape::ellipse, 6, 4, 0, 0, PS_SOLID, 5, false, 3, 3,
       "............\n"
       "...PPPPPP...\n"
       ".PPPPPPPPP..\n"
       ".PPPPPPPPPP.\n"
       ".PPPPPPPPPP.\n"
       ".PPPPPPPPPP.\n"
       ".PPPPPPPPPP.\n"
       ".PPPPPPPPP..\n"
       "...PPPPPP...\n"
       "............\n"},
      {"round rect wide 2, four-pixel corner", Shape::round_rect, 12, 12, 4, 9, PS_SOLID, 2, false,
       2, 1,
       "...............\n"
       "..PPPPPPPPPPP..\n"
       ".PPPPPPPPPPPPP.\n"
       ".PPPBBBBBBBPPP.\n"
       ".PPBBBBBBBBBPP.\n"
       ".PPBBBBBBBBBPP.\n"
       ".PPBBBBBBBBBPP.\n"
       ".PPBBBBBBBBBPP.\n"
       ".PPBBBBBBBBBPP.\n"
       ".PPBBBBBBBBBPP.\n"
       ".PPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPP.\n"
       "....BBBBBBBB...\n"
       "...............\n"},
      {"round rect inside frame 5", Shape::round_rect, 15, 11, 7, 5, PS_INSIDEFRAME, 5, false, 1, 1,
       ".................\n"
       "....PPPPPPPPP....\n"
       "..PPPPPPPPPPPPP..\n"
       ".PPPPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPPPP.\n"
       ".PPPPPBBBBBPPPPP.\n"
       ".PPPPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPPPP.\n"
       "..PPPPPPPPPPPPP..\n"
       "....PPPPPPPPP....\n"
       ".................\n"},
      {"ellipse inside frame 5 across a box 3 wide", Shape::ellipse, 3, 12, 0, 0, PS_INSIDEFRAME, 5,
       true, 3, 1,
       ".........\n"
       "..PPPPP..\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       "..PPPPP..\n"
       ".........\n"},
      {"ellipse inside frame 5 across a box 3 high", Shape::ellipse, 12, 3, 0, 0, PS_INSIDEFRAME, 5,
       false, 1, 3,
       "..............\n"
       "..PPPPPPPPPP..\n"
       ".PPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPP.\n"
       "..PPPPPPPPPP..\n"
       "..............\n"},
      {"ellipse inside frame 5 over a 3 x 3 box", Shape::ellipse, 3, 3, 0, 0, PS_INSIDEFRAME, 5,
       false, 3, 3,
       ".........\n"
       "..PPPPP..\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       ".PPPPPPP.\n"
       "..PPPPP..\n"
       ".........\n"},
      {"ellipse inside frame 7 across a box 5 wide", Shape::ellipse, 5, 9, 0, 0, PS_INSIDEFRAME, 7,
       true, 3, 1,
       "...........\n"
       "...PPPPP...\n"
       "..PPPPPPP..\n"
       ".PPPPPPPPP.\n"
       ".PPPPPPPPP.\n"
       ".PPPPPPPPP.\n"
       ".PPPPPPPPP.\n"
       ".PPPPPPPPP.\n"
       "..PPPPPPP..\n"
       "...PPPPP...\n"
       "...........\n"},
      {"round rect inside frame 6 across a box 4 wide", Shape::round_rect, 4, 14, 4, 6,
       PS_INSIDEFRAME, 6, true, 3, 1,
       "..........\n"
       "...PPPP...\n"
       "..PPPPPP..\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       ".PPPPPPPP.\n"
       "..PPPPPP..\n"
       "...PPPP...\n"
       "..........\n"},
      {"round rect inside frame 5 across a box 3 high", Shape::round_rect, 14, 3, 6, 3,
       PS_INSIDEFRAME, 5, false, 1, 3,
       "................\n"
       "..PPPPPPPPPPPP..\n"
       ".PPPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPPP.\n"
       ".PPPPPPPPPPPPPP.\n"
       "..PPPPPPPPPPPP..\n"
       "................\n"},
      {"ellipse dashed", Shape::ellipse, 15, 11, 0, 0, PS_DASH, 1, true, 1, 1,
       ".................\n"
       "......PPPPP......\n"
       "....PP.....PP....\n"
       "..PP.........PP..\n"
       "..P...........P..\n"
       ".P.............P.\n"
       ".G.............P.\n"
       ".G.............P.\n"
       "..G...........P..\n"
       "..GG.........PP..\n"
       "....GP.....PP....\n"
       "......PPPPP......\n"
       ".................\n"},
      {"round rect dash-dotted", Shape::round_rect, 15, 11, 8, 7, PS_DASHDOT, 1, true, 1, 1,
       ".................\n"
       "...GGGGGPPPPPP...\n"
       "..G...........P..\n"
       ".P.............P.\n"
       ".P.............P.\n"
       ".P.............P.\n"
       ".G.............G.\n"
       ".G.............G.\n"
       ".G.............G.\n"
       ".G.............G.\n"
       "..G...........G..\n"
       "...GPPPPPPPPPG...\n"
       ".................\n"},
      {"ellipse alternate", Shape::ellipse, 9, 24, 0, 0, PS_ALTERNATE, 1, true, 1, 1,
       "...........\n"
       ".....P.....\n"
       "...P...P...\n"
       "...........\n"
       "..P.....P..\n"
       "...........\n"
       "..P.....P..\n"
       "...........\n"
       ".P.......P.\n"
       "...........\n"
       ".P.......P.\n"
       "...........\n"
       ".P.......P.\n"
       "...........\n"
       ".P.......P.\n"
       "...........\n"
       ".P.......P.\n"
       "...........\n"
       "..P.....P..\n"
       "...........\n"
       "..P.....P..\n"
       "...........\n"
       "...P...P...\n"
       "...........\n"
       "....P.P....\n"
       "...........\n"},
  };
  for (const Outlined& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string picture = c.expected;
    const int w = static_cast<int>(picture.find('\n'));
    const int h = static_cast<int>(picture.size()) / (w + 1);
    Canvas canvas(w, h);
    const LOGBRUSH solid = {BS_SOLID, kPen, 0};
    HPEN pen = c.style == PS_ALTERNATE
                   ? ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &solid, 0, nullptr)
                   : CreatePen(c.style, c.width, kPen);
    HBRUSH brush = CreateSolidBrush(kBrush);
    SelectObject(canvas.dc, pen);
    SelectObject(canvas.dc, c.null_brush ? GetStockObject(NULL_BRUSH) : brush);
    SetBkColor(canvas.dc, kGap);
    EXPECT_TRUE(draw(canvas.dc, c.shape, c.x, c.y, c.x + c.w, c.y + c.h, c.corner_w, c.corner_h));
    EXPECT_EQ(canvas.map(".PBG", {kGround, kPen, kBrush, kGap}), picture);
    // Transparent, the gaps are left alone.
    Canvas clear(w, h);
    SelectObject(clear.dc, pen);
    SelectObject(clear.dc, c.null_brush ? GetStockObject(NULL_BRUSH) : brush);
    SetBkColor(clear.dc, kGap);
    SetBkMode(clear.dc, TRANSPARENT);
    draw(clear.dc, c.shape, c.x, c.y, c.x + c.w, c.y + c.h, c.corner_w, c.corner_h);
    std::string gapless = picture;
    for (char& ch : gapless)
      if (ch == 'G') ch = '.';
    EXPECT_EQ(clear.map(".PBG", {kGround, kPen, kBrush, kGap}), gapless);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(clear.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(clear.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
  }
}

// A wide pen's outline goes through the clip like any line: clipped to the
// left half, the left half is as drawn unclipped and the right is blank.
TEST(GdiShapes, WideOutlinesKeepToTheClip) {
  for (Shape shape : {Shape::ellipse, Shape::round_rect}) {
    Canvas whole(30, 24), half(30, 24);
    HPEN pen = CreatePen(PS_SOLID, 5, kPen);
    for (Canvas* c : {&whole, &half}) SelectObject(c->dc, pen);
    HRGN left = CreateRectRgn(0, 0, 15, 24);
    SelectClipRgn(half.dc, left);
    DeleteObject(left);
    draw(whole.dc, shape, 4, 4, 26, 20, 9, 7);
    draw(half.dc, shape, 4, 4, 26, 20, 9, 7);
    SelectClipRgn(half.dc, nullptr);  // GetPixel reads only inside the clip
    const std::string a = whole.map(), b = half.map();
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 30; ++x) {
        const char want = x < 15 ? a[static_cast<size_t>(y * 31 + x)] : '.';
        ASSERT_EQ(b[static_cast<size_t>(y * 31 + x)], want) << x << "," << y;
      }
    EXPECT_NE(a.find('P', 0), std::string::npos);
    for (Canvas* c : {&whole, &half}) SelectObject(c->dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

// Regions of boxes with no width or height, of boxes two pixels across
// after the shrink (only the walk's middle rows), and of rounded corners at
// their edges, against Win32's: the box is one pixel smaller to the right
// and below, and an empty side becomes the pixel before the box.
TEST(GdiShapes, ShapeRegionsOfThinBoxesAndCorners) {
  struct Held {
    const char* name;
    bool round;
    int w, h, corner_w, corner_h;
    const char* expected;  // from (6, 6), the box at (8, 8)
  };
  const Held cases[] = {
      {"no width", false, 0, 5, 0, 0,
       "....\n"
       "....\n"
       ".S..\n"
       ".S..\n"
       ".S..\n"
       ".S..\n"
       "....\n"},
      {"no height", false, 5, 0, 0, 0,
       ".........\n"
       "..SSSS...\n"
       ".........\n"},
      {"nothing either way", false, 0, 0, 0, 0,
       "....\n"
       ".S..\n"
       "....\n"},
      {"two wide", false, 3, 7, 0, 0,
       ".......\n"
       ".......\n"
       ".......\n"
       ".......\n"
       "..SS...\n"
       "..SS...\n"
       ".......\n"
       ".......\n"
       ".......\n"},
      {"four-pixel corner", true, 12, 10, 4, 9,
       "................\n"
       "................\n"
       "....SSSSSSS.....\n"
       "...SSSSSSSSS....\n"
       "..SSSSSSSSSSS...\n"
       "..SSSSSSSSSSS...\n"
       "..SSSSSSSSSSS...\n"
       "..SSSSSSSSSSS...\n"
       "..SSSSSSSSSSS...\n"
       "...SSSSSSSSS....\n"
       "....SSSSSSS.....\n"
       "................\n"},
      {"one-pixel corner", true, 7, 4, 1, 1,
       "..........\n"
       "..........\n"
       "..SSSSSS..\n"
       "..SSSSSS..\n"
       "..SSSSSS..\n"
       "..........\n"},
  };
  for (const Held& c : cases) {
    SCOPED_TRACE(c.name);
    HRGN r = c.round ? CreateRoundRectRgn(8, 8, 8 + c.w, 8 + c.h, c.corner_w, c.corner_h)
                     : CreateEllipticRgn(8, 8, 8 + c.w, 8 + c.h);
    ASSERT_NE(r, nullptr);
    const std::string picture = c.expected;
    const int w = static_cast<int>(picture.find('\n'));
    const int h = static_cast<int>(picture.size()) / (w + 1);
    std::string held;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) held += PtInRegion(r, 6 + x, 6 + y) ? 'S' : '.';
      held += '\n';
    }
    EXPECT_EQ(held, picture);
    DeleteObject(r);
  }
}

}  // namespace

namespace {

// A wide outline mixes each of its pixels once, though the brush's pixels
// under it are mixed again: with no brush, R2_XORPEN onto black gives
// exactly the pixels R2_COPYPEN does (a pixel mixed twice would come back
// black), for small boxes and for long outlines of many points.
TEST(GdiShapes, WideOutlinesMixEachPixelOnce) {
  struct Size {
    int w, h;
  };
  for (int width : {2, 3, 5, 8}) {
    for (int style : {PS_SOLID, PS_INSIDEFRAME}) {
      for (const Size& s : {Size{3, 3}, Size{15, 11}, Size{9, 40}, Size{61, 47}, Size{70, 12}}) {
        for (Shape shape : {Shape::ellipse, Shape::round_rect}) {
          SCOPED_TRACE(std::to_string(width) + " " + std::to_string(style) + " " +
                       std::to_string(s.w) + "x" + std::to_string(s.h));
          std::string maps[2];
          for (int rop : {R2_COPYPEN, R2_XORPEN}) {
            Canvas c(s.w + 20, s.h + 20, RGB(0, 0, 0));
            HPEN pen = CreatePen(style, width, RGB(255, 255, 255));
            SelectObject(c.dc, pen);
            SelectObject(c.dc, GetStockObject(NULL_BRUSH));
            SetROP2(c.dc, rop);
            draw(c.dc, shape, 10, 10, 10 + s.w, 10 + s.h, s.w / 2, s.h / 3 + 2);
            maps[rop == R2_XORPEN] = c.map(".#", {RGB(0, 0, 0), RGB(255, 255, 255)});
            SelectObject(c.dc, GetStockObject(BLACK_PEN));
            DeleteObject(pen);
          }
          EXPECT_EQ(maps[1], maps[0]);
          EXPECT_NE(maps[0].find('#'), std::string::npos);
        }
      }
    }
  }
}

}  // namespace
