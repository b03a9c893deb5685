// FillRect: the covered edges, inverted and huge rectangles, solid, null and
// pattern brushes (the layer's eleven monochrome fill patterns) and the
// clip; FrameRect, InvertRect and PatBlt: their edges, a hatch in
// transparent mode and a clip of several rectangles.  All checked by
// reading the pixels back.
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

// The frame's rows as FrameRect paints them: empty and inverted rectangles
// draw nothing and fail; one pixel wide or high gives a line.
TEST(GdiFill, FrameRectEdges) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  struct Case {
    RECT rect;
    int result;
    const char* map;  // the top-left 8 x 6 pixels
  };
  const Case cases[] = {
      {{1, 1, 6, 5}, 1, "........\n.#####..\n.#...#..\n.#...#..\n.#####..\n........\n"},
      {{1, 1, 2, 5}, 1, "........\n.#......\n.#......\n.#......\n.#......\n........\n"},
      {{1, 1, 3, 3}, 1, "........\n.##.....\n.##.....\n........\n........\n........\n"},
      {{2, 3, 7, 4}, 1, "........\n........\n........\n..#####.\n........\n........\n"},
      {{6, 5, 1, 1}, 0, "........\n........\n........\n........\n........\n........\n"},
      {{1, 1, 1, 5}, 0, "........\n........\n........\n........\n........\n........\n"},
      {{2, 2, 2, 2}, 0, "........\n........\n........\n........\n........\n........\n"},
      {{-3, -3, 4, 3}, 1, "...#....\n...#....\n####....\n........\n........\n........\n"},
  };
  for (const Case& k : cases) {
    c.clear();
    EXPECT_EQ(FrameRect(c.dc, &k.rect, red), k.result) << k.rect.left << "," << k.rect.right;
    EXPECT_EQ(c.map(RGB(255, 0, 0), 8, 6), k.map) << k.rect.left << "," << k.rect.right;
  }
  // Huge edges stay inside the surface: the frame runs outside it.
  c.clear();
  RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_EQ(FrameRect(c.dc, &huge, red), 1);
  EXPECT_EQ(c.box(RGB(255, 0, 0)).count, 0);
  // Not through the mix.
  SetROP2(c.dc, R2_NOT);
  RECT r{0, 0, 3, 3};
  FrameRect(c.dc, &r, red);
  EXPECT_EQ(c.box(RGB(255, 0, 0)).count, 8);
  // Failures: no context, no brush, no rectangle.
  EXPECT_EQ(FrameRect(nullptr, &r, red), 0);
  EXPECT_EQ(FrameRect(c.dc, &r, nullptr), 0);
  EXPECT_EQ(FrameRect(c.dc, nullptr, red), 0);
  DeleteObject(red);
}

TEST(GdiFill, InvertRectTakesEdgesAsFillRect) {
  Canvas c;
  const COLORREF inverted = RGB(254, 253, 252);  // kMark inverted
  struct Case {
    RECT rect;
    int left, top, right, bottom;  // inverted pixels, inclusive; right < left for none
  };
  const Case cases[] = {
      {{1, 1, 6, 5}, 1, 1, 5, 4},
      {{6, 5, 1, 1}, 2, 2, 6, 5},  // inverted: as FillRect, x = 2..6
      {{1, 1, 1, 5}, 0, 0, -1, -1},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, Canvas::W - 1, Canvas::H - 1},
  };
  for (const Case& k : cases) {
    c.clear();
    EXPECT_TRUE(InvertRect(c.dc, &k.rect));
    Canvas::Box b = c.box(inverted);
    if (k.right < k.left) {
      EXPECT_EQ(b.count, 0);
      continue;
    }
    EXPECT_EQ(b.left, k.left);
    EXPECT_EQ(b.top, k.top);
    EXPECT_EQ(b.right, k.right);
    EXPECT_EQ(b.bottom, k.bottom);
    EXPECT_EQ(b.count, (k.right - k.left + 1) * (k.bottom - k.top + 1));
  }
  // Twice is the original again.
  RECT r{0, 0, 5, 5};
  c.clear();
  InvertRect(c.dc, &r);
  InvertRect(c.dc, &r);
  EXPECT_EQ(c.box(kMark).count, Canvas::W * Canvas::H);
  EXPECT_FALSE(InvertRect(nullptr, &r));
  EXPECT_FALSE(InvertRect(c.dc, nullptr));
}

// A negative extent covers x + width + 1 .. x: x itself is in.
TEST(GdiFill, PatBltExtentsAndOperations) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(c.dc, red);
  struct Case {
    int x, y, w, h;
    int left, top, right, bottom;  // painted, inclusive; right < left for none
  };
  const Case cases[] = {
      {2, 3, 4, 2, 2, 3, 5, 4},
      {5, 4, -3, -2, 3, 3, 5, 4},
      {5, 4, -3, 2, 3, 4, 5, 5},
      {5, 4, 0, 2, 0, 0, -1, -1},
      {-5, -5, 7, 6, 0, 0, 1, 0},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, -1, -1},  // ends at -2
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0, Canvas::W - 1,
       Canvas::H - 1},  // from 0 to INT_MAX
      {0, 0, INT_MAX, INT_MAX, 0, 0, Canvas::W - 1, Canvas::H - 1},
  };
  for (const Case& k : cases) {
    c.clear();
    EXPECT_TRUE(PatBlt(c.dc, k.x, k.y, k.w, k.h, PATCOPY));
    Canvas::Box b = c.box(RGB(255, 0, 0));
    const std::string where = std::to_string(k.x) + "," + std::to_string(k.w);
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
  // Operations without a source: each result against kMark and red.
  struct Op {
    DWORD rop;
    COLORREF result;
  };
  const Op ops[] = {
      {PATCOPY, RGB(255, 0, 0)},       {PATINVERT, RGB(254, 2, 3)},
      {DSTINVERT, RGB(254, 253, 252)}, {BLACKNESS, RGB(0, 0, 0)},
      {WHITENESS, RGB(255, 255, 255)}, {0x000A0329, RGB(0, 2, 3)},  // PDna: dest and not pattern
      {0x00FA0089, RGB(255, 2, 3)},                                 // DPo
  };
  for (const Op& op : ops) {
    c.clear();
    EXPECT_TRUE(PatBlt(c.dc, 0, 0, 2, 2, op.rop)) << std::hex << op.rop;
    EXPECT_EQ(GetPixel(c.dc, 1, 1), op.result) << std::hex << op.rop;
    EXPECT_EQ(GetPixel(c.dc, 2, 2), kMark) << std::hex << op.rop;
  }
  // Operations that read a source fail, painting nothing.
  c.clear();
  EXPECT_FALSE(PatBlt(c.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(PatBlt(c.dc, 0, 0, 4, 4, SRCINVERT));
  EXPECT_EQ(c.box(kMark).count, Canvas::W * Canvas::H);
  EXPECT_FALSE(PatBlt(nullptr, 0, 0, 4, 4, PATCOPY));
  // A null brush paints nothing and succeeds; DSTINVERT needs no brush.
  SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(c.dc, 0, 0, 4, 4, PATCOPY));
  EXPECT_EQ(c.box(kMark).count, Canvas::W * Canvas::H);
  EXPECT_TRUE(PatBlt(c.dc, 0, 0, 4, 4, DSTINVERT));
  EXPECT_EQ(c.box(RGB(254, 253, 252)).count, 16);
  SelectObject(c.dc, old);
  DeleteObject(red);
}

// In transparent mode a hatch paints its lines only, in every fill: the
// pattern operations of PatBlt and BitBlt included, where the operation
// applies on the lines and leaves the gaps.
TEST(GdiFill, HatchInTransparentModeLeavesTheGaps) {
  Canvas c;
  HBRUSH cross = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(c.dc, cross);
  SetBkColor(c.dc, RGB(0, 0, 255));
  const char* lines =
      "....#...\n"
      "....#...\n"
      "....#...\n"
      "########\n"
      "....#...\n"
      "....#...\n"
      "....#...\n"
      "....#...\n";
  RECT r{0, 0, 8, 8};
  struct Fill {
    const char* name;
    void (*draw)(HDC, const RECT&, HBRUSH);
  };
  const Fill fills[] = {
      {"FillRect", [](HDC dc, const RECT& r, HBRUSH b) { FillRect(dc, &r, b); }},
      {"PatBlt", [](HDC dc, const RECT& r, HBRUSH) { PatBlt(dc, r.left, r.top, 8, 8, PATCOPY); }},
      {"BitBlt", [](HDC dc, const RECT& r,
                    HBRUSH) { BitBlt(dc, r.left, r.top, 8, 8, nullptr, 0, 0, PATCOPY); }},
  };
  for (const Fill& f : fills) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
      c.clear();
      SetBkMode(c.dc, mode);
      f.draw(c.dc, r, cross);
      EXPECT_EQ(c.map(RGB(255, 0, 0), 8, 8), lines) << f.name << " mode " << mode;
      EXPECT_EQ(c.box(RGB(0, 0, 255)).count, mode == OPAQUE ? 64 - 15 : 0) << f.name;
      EXPECT_EQ(c.box(kMark).count, Canvas::W * Canvas::H - (mode == OPAQUE ? 64 : 15)) << f.name;
    }
  }
  // PATINVERT on the lines only.
  c.clear();
  SetBkMode(c.dc, TRANSPARENT);
  PatBlt(c.dc, 0, 0, 8, 8, PATINVERT);
  EXPECT_EQ(c.map(RGB(254, 2, 3), 8, 8), lines);
  // FrameRect: the frame's cells that are on the lines.
  c.clear();
  FrameRect(c.dc, &r, cross);
  EXPECT_EQ(c.map(RGB(255, 0, 0), 8, 8),
            "....#...\n"
            "........\n"
            "........\n"
            "#......#\n"
            "........\n"
            "........\n"
            "........\n"
            "....#...\n");
  SelectObject(c.dc, old);
  DeleteObject(cross);
}

// A clip of several rectangles: the surface less a hole in its middle.
// Each operation runs under the clip; the pixels are read without it.
TEST(GdiFill, FramesInversionsAndPatternsKeepOutOfAHoleInTheClip) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(c.dc, red);
  auto under_clip = [&](auto draw) {
    c.clear();
    ExcludeClipRect(c.dc, 2, 2, 6, 6);
    draw();
    SelectClipRgn(c.dc, nullptr);
  };
  RECT all{0, 0, 8, 8};
  const char* outside_hole =
      "########\n"
      "########\n"
      "##....##\n"
      "##....##\n"
      "##....##\n"
      "##....##\n"
      "########\n"
      "########\n";
  under_clip([&] { PatBlt(c.dc, 0, 0, 8, 8, PATCOPY); });
  EXPECT_EQ(c.map(RGB(255, 0, 0), 8, 8), outside_hole);
  under_clip([&] { InvertRect(c.dc, &all); });
  EXPECT_EQ(c.map(RGB(254, 253, 252), 8, 8), outside_hole);
  RECT ring{1, 1, 7, 7};
  under_clip([&] { FrameRect(c.dc, &ring, red); });
  EXPECT_EQ(c.map(RGB(255, 0, 0), 8, 8),
            "........\n"
            ".######.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            "........\n");
  RECT in_hole{3, 3, 5, 5};
  under_clip([&] {
    FrameRect(c.dc, &in_hole, red);
    InvertRect(c.dc, &in_hole);
    PatBlt(c.dc, 2, 2, 4, 4, BLACKNESS);
  });
  EXPECT_EQ(c.box(kMark).count, Canvas::W * Canvas::H);
  SelectObject(c.dc, old);
  DeleteObject(red);
}

}  // namespace
