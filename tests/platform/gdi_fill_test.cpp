// FillRect: the covered edges, inverted and huge rectangles, solid, null and
// pattern brushes (the layer's eleven monochrome fill patterns) and the
// clip, checked by reading the pixels back.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "windows.h"

namespace {

constexpr COLORREF kMark = RGB(1, 2, 3);

// A memory context holding a W x H colour bitmap cleared to kMark.
struct Canvas {
  static constexpr int W = 40, H = 24;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(W, H, 1, 32, nullptr);
  HBRUSH mark = CreateSolidBrush(kMark);
  Canvas() {
    SelectObject(dc, bitmap);
    clear();
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(mark);
  }
  void clear() {
    RECT all{0, 0, W, H};
    FillRect(dc, &all, mark);
  }
  // The painted pixels as a string of rows, '#' where colour c is, '.' else.
  std::string map(COLORREF c, int w = W, int h = H) const {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out += GetPixel(dc, x, y) == c ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  // Bounding box and count of pixels of colour c.
  struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
  };
  Box box(COLORREF c) const {
    Box b;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (GetPixel(dc, x, y) == c) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x);
          b.bottom = std::max(b.bottom, y);
          ++b.count;
        }
    return b;
  }
};

TEST(GdiFill, RectangleEdgesAreTakenAsWin32TakesThem) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  struct Case {
    RECT rect;
    int left, top, right, bottom;  // painted pixels, inclusive; right < left for none
  };
  const Case cases[] = {
      {{2, 3, 6, 5}, 2, 3, 5, 4},      // right column and bottom row left out
      {{30, 4, 10, 8}, 11, 4, 30, 7},  // inverted: x = 11..30
      {{5, 9, 8, 2}, 5, 3, 7, 9},      // inverted vertically: y = 3..9
      {{4, 4, 4, 9}, 0, 0, -1, -1},    // empty
      {{4, 4, 9, 4}, 0, 0, -1, -1},
      {{-10, -10, 3, 2}, 0, 0, 2, 1},  // clipped to the surface
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, Canvas::W - 1, Canvas::H - 1},
      {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, 0, 0, Canvas::W - 1, Canvas::H - 1},
      {{INT_MAX - 5, 0, INT_MAX, 5}, 0, 0, -1, -1},
      {{38, 22, 100, 100}, 38, 22, 39, 23},
  };
  for (const Case& k : cases) {
    c.clear();
    EXPECT_NE(FillRect(c.dc, &k.rect, red), 0);
    Canvas::Box b = c.box(RGB(255, 0, 0));
    std::string where = std::to_string(k.rect.left) + "," + std::to_string(k.rect.top) + "," +
                        std::to_string(k.rect.right) + "," + std::to_string(k.rect.bottom);
    if (k.right < k.left) {
      EXPECT_EQ(b.count, 0) << where;
      continue;
    }
    EXPECT_EQ(b.left, k.left) << where;
    EXPECT_EQ(b.top, k.top) << where;
    EXPECT_EQ(b.right, k.right) << where;
    EXPECT_EQ(b.bottom, k.bottom) << where;
    EXPECT_EQ(b.count, (k.right - k.left + 1) * (k.bottom - k.top + 1)) << where;
  }
  DeleteObject(red);
}

TEST(GdiFill, BrushesAndClip) {
  Canvas c;
  RECT r{0, 0, 8, 8};
  EXPECT_NE(FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
  EXPECT_EQ(c.box(kMark).count, Canvas::W * Canvas::H);
  // A palette-relative solid brush resolves in the context it fills.
  HBRUSH background = CreateSolidBrush(PALETTEINDEX(16));
  EXPECT_NE(FillRect(c.dc, &r, background), 0);
  EXPECT_EQ(c.box(RGB(0, 0, 255)).count, 64);
  HRGN clip = CreateRectRgn(2, 2, 4, 20);
  SelectClipRgn(c.dc, clip);
  RECT wide{0, 0, 40, 24};
  FillRect(c.dc, &wide, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  Canvas::Box b = c.box(RGB(128, 128, 128));
  EXPECT_EQ(b.left, 2);
  EXPECT_EQ(b.right, 3);
  EXPECT_EQ(b.top, 2);
  EXPECT_EQ(b.bottom, 19);
  SelectClipRgn(c.dc, nullptr);
  // Failures: bad context, bad brush, no rectangle.
  EXPECT_EQ(FillRect(nullptr, &r, background), 0);
  EXPECT_EQ(FillRect(c.dc, &r, nullptr), 0);
  EXPECT_EQ(FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(clip)), 0);
  EXPECT_EQ(FillRect(c.dc, nullptr, background), 0);
  DeleteObject(clip);
  DeleteObject(background);
}

// The layer's fill patterns: rows of two bytes, the pattern byte then 0xFF.
TEST(GdiFill, MonochromePatternsPaintZeroBitsInTextColourAnchoredAtTheOrigin) {
  const BYTE patterns[11][8] = {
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
  Canvas c;
  const COLORREF text = RGB(255, 255, 255), back = RGB(0, 0, 0);
  SetTextColor(c.dc, text);
  SetBkColor(c.dc, back);
  for (int k = 0; k < 11; ++k) {
    BYTE bits[16];
    for (int row = 0; row < 8; ++row) {
      bits[2 * row] = patterns[k][row];
      bits[2 * row + 1] = 0xFF;
    }
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(bitmap);
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(DeleteObject(bitmap));  // the brush keeps its own copy
    c.clear();
    RECT r{3, 5, 35, 21};  // starts off the 8 x 8 grid: the pattern stays anchored at (0, 0)
    EXPECT_NE(FillRect(c.dc, &r, brush), 0);
    for (int y = 0; y < Canvas::H; ++y) {
      for (int x = 0; x < Canvas::W; ++x) {
        bool inside = x >= 3 && x < 35 && y >= 5 && y < 21;
        bool zero = !((patterns[k][y % 8] >> (7 - x % 8)) & 1);
        COLORREF want = !inside ? kMark : zero ? text : back;
        ASSERT_EQ(GetPixel(c.dc, x, y), want) << "pattern " << k << " at " << x << "," << y;
      }
    }
    EXPECT_TRUE(DeleteObject(brush));
  }
}

TEST(GdiFill, PatternTakesTheContextsColoursAtEachFill) {
  Canvas c;
  // Pattern 9: one 0 bit, the bottom-right pixel of each cell.
  BYTE bits[16];
  for (int i = 0; i < 16; ++i) bits[i] = 0xFF;
  bits[14] = 0xFE;
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  RECT r{0, 0, 16, 8};
  SetTextColor(c.dc, PALETTEINDEX(20));  // past the default palette: entry 0, black
  SetBkColor(c.dc, RGB(0, 255, 0));
  FillRect(c.dc, &r, brush);
  EXPECT_EQ(c.map(RGB(0, 0, 0), 16, 8),
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            ".......#.......#\n");
  EXPECT_EQ(c.box(RGB(0, 255, 0)).count, 16 * 8 - 2);
  SetTextColor(c.dc, RGB(9, 9, 9));
  FillRect(c.dc, &r, brush);
  EXPECT_EQ(c.box(RGB(9, 9, 9)).count, 2);
  DeleteObject(brush);

  // A colour pattern paints its own pixels.
  HBITMAP colour = CreateBitmap(2, 1, 1, 32, nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  SelectObject(other, colour);
  SetPixel(other, 0, 0, RGB(10, 0, 0));
  SetPixel(other, 1, 0, RGB(0, 10, 0));
  DeleteDC(other);
  HBRUSH stripes = CreatePatternBrush(colour);
  DeleteObject(colour);
  RECT line{5, 0, 9, 1};
  FillRect(c.dc, &line, stripes);
  for (int x = 5; x < 9; ++x)
    EXPECT_EQ(GetPixel(c.dc, x, 0), x % 2 ? RGB(0, 10, 0) : RGB(10, 0, 0)) << x;
  DeleteObject(stripes);
}

}  // namespace
