// Lines through the context: the selected pen realised for the rasteriser
// (colour through the palette, the mix, background gaps), MoveToEx/LineTo,
// the clip, and the demo's hot path allocating nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/alloc_counter.h"
#include "windows.h"

namespace {

constexpr int W = 32, H = 16;
constexpr COLORREF kGround = RGB(10, 20, 30);

struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(W, H, 1, 32, nullptr);
  Canvas() {
    SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(kGround);
    RECT all{0, 0, W, H};
    FillRect(dc, &all, b);
    DeleteObject(b);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  int count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) n += GetPixel(dc, x, y) == c;
    return n;
  }
};

TEST(GdiLines, SolidPenPaintsThroughThePaletteAndLeavesTheFinalPoint) {
  Canvas c;
  HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(13));  // red in the default palette
  SelectObject(c.dc, pen);
  POINT pts[3] = {{10, 10}, {20, 10}, {20, 14}};
  EXPECT_TRUE(Polyline(c.dc, pts, 3));
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(GetPixel(c.dc, x, 10), RGB(255, 0, 0)) << x;
  for (int y = 11; y < 14; ++y) EXPECT_EQ(GetPixel(c.dc, 20, y), RGB(255, 0, 0)) << y;
  EXPECT_EQ(GetPixel(c.dc, 20, 14), kGround);
  EXPECT_EQ(c.count(RGB(255, 0, 0)), 14);
  // Fewer than two points, or none, draw nothing and fail.
  EXPECT_FALSE(Polyline(c.dc, pts, 1));
  EXPECT_FALSE(Polyline(c.dc, nullptr, 2));
  EXPECT_FALSE(Polyline(nullptr, pts, 2));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(GdiLines, MixNullPenAndClip) {
  Canvas c;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0x00, 0xFF));
  SelectObject(c.dc, pen);
  POINT row[2] = {{0, 3}, {8, 3}};
  SetROP2(c.dc, R2_XORPEN);
  Polyline(c.dc, row, 2);
  EXPECT_EQ(GetPixel(c.dc, 4, 3), kGround ^ RGB(0xFF, 0x00, 0xFF));
  Polyline(c.dc, row, 2);
  EXPECT_EQ(GetPixel(c.dc, 4, 3), kGround);
  SetROP2(c.dc, R2_COPYPEN);  // the realised pen follows the mix change
  Polyline(c.dc, row, 2);
  EXPECT_EQ(GetPixel(c.dc, 4, 3), RGB(0xFF, 0x00, 0xFF));

  SelectObject(c.dc, GetStockObject(NULL_PEN));
  POINT other[2] = {{0, 6}, {8, 6}};
  EXPECT_TRUE(Polyline(c.dc, other, 2));
  EXPECT_EQ(GetPixel(c.dc, 4, 6), kGround);

  SelectObject(c.dc, pen);
  HRGN clip = CreateRectRgn(2, 0, 5, H);
  SelectClipRgn(c.dc, clip);
  DeleteObject(clip);
  POINT far[2] = {{-1000000, 9}, {1000000, 9}};
  EXPECT_TRUE(Polyline(c.dc, far, 2));
  SelectClipRgn(c.dc, nullptr);
  for (int x = 0; x < W; ++x)
    EXPECT_EQ(GetPixel(c.dc, x, 9), x >= 2 && x < 5 ? RGB(0xFF, 0x00, 0xFF) : kGround) << x;
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(GdiLines, StyledGapsTakeTheBackgroundOnlyWhenOpaque) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Canvas c;
    HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 255, 0));
    SelectObject(c.dc, pen);
    SetBkColor(c.dc, RGB(0, 0, 200));
    SetBkMode(c.dc, mode);
    POINT pts[2] = {{0, 5}, {W, 5}};
    Polyline(c.dc, pts, 2);
    int dash = 0, gap = 0, untouched = 0;
    for (int x = 0; x < W; ++x) {
      COLORREF p = GetPixel(c.dc, x, 5);
      dash += p == RGB(255, 255, 0);
      gap += p == RGB(0, 0, 200);
      untouched += p == kGround;
    }
    EXPECT_GT(dash, 0) << mode;
    EXPECT_LT(dash, W) << mode;
    EXPECT_EQ(gap, mode == OPAQUE ? W - dash : 0) << mode;
    EXPECT_EQ(untouched, mode == OPAQUE ? 0 : W - dash) << mode;
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiLines, WidePensCoverMoreThanOneRow) {
  Canvas c;
  LOGBRUSH brush{BS_SOLID, RGB(0, 255, 0), 0};
  HPEN wide = CreatePen(PS_DOT, 5, RGB(0, 255, 0));  // wider than one pixel: drawn solid
  DWORD lengths[2] = {16, 0};
  HPEN user = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &brush, 2, lengths);
  for (HPEN pen : {wide, user}) {
    Canvas fresh;
    SelectObject(fresh.dc, pen);
    POINT pts[2] = {{6, 8}, {26, 8}};
    Polyline(fresh.dc, pts, 2);
    EXPECT_EQ(GetPixel(fresh.dc, 16, 7), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(fresh.dc, 16, 9), RGB(0, 255, 0));
    for (int x = 10; x < 22; ++x) EXPECT_EQ(GetPixel(fresh.dc, x, 8), RGB(0, 255, 0)) << x;
    EXPECT_EQ(GetPixel(fresh.dc, 16, 13), kGround);
    SelectObject(fresh.dc, GetStockObject(BLACK_PEN));
  }
  DeleteObject(wide);
  DeleteObject(user);
  (void)c;
}

TEST(GdiLines, LineToStartsAtTheCurrentPositionAndMovesIt) {
  Canvas c;
  SelectObject(c.dc, GetStockObject(WHITE_PEN));
  POINT previous{-1, -1};
  EXPECT_TRUE(MoveToEx(c.dc, 2, 2, &previous));
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  EXPECT_TRUE(LineTo(c.dc, 6, 2));
  EXPECT_TRUE(LineTo(c.dc, 6, 5));
  EXPECT_TRUE(MoveToEx(c.dc, 0, 0, &previous));
  EXPECT_EQ(previous.x, 6);
  EXPECT_EQ(previous.y, 5);
  for (int x = 2; x <= 6; ++x) EXPECT_EQ(GetPixel(c.dc, x, 2), RGB(255, 255, 255)) << x;
  EXPECT_EQ(GetPixel(c.dc, 6, 4), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 6, 5), kGround);
  EXPECT_EQ(c.count(RGB(255, 255, 255)), 7);
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  EXPECT_FALSE(MoveToEx(nullptr, 1, 1, nullptr));
  // Polyline leaves the position alone.
  POINT pts[2] = {{9, 9}, {12, 9}};
  Polyline(c.dc, pts, 2);
  MoveToEx(c.dc, 1, 1, &previous);
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
}

TEST(GdiLines, TheDemosLeafCallsAllocateNothing) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP page = CreateBitmap(1024, 768, 1, 32, nullptr);
  SelectObject(memory, page);
  std::vector<unsigned char> block(4 + 32 * 4, 0);
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 32;
  lp->palPalEntry[30] = {255, 255, 0, PC_NOCOLLAPSE};
  HPALETTE palette = CreatePalette(lp);
  SelectPalette(memory, palette, FALSE);
  std::size_t at_start = zorvic::test::allocation_count();
  HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(30));
  EXPECT_GT(zorvic::test::allocation_count(), at_start) << "the counter sees allocations";
  SelectObject(memory, pen);
  POINT pts[2] = {{200, 250}, {300, 250}};
  Polyline(memory, pts, 2);  // realises the pen
  std::size_t before = zorvic::test::allocation_count();
  for (int i = 0; i < 100; ++i) {
    pts[1] = {200 + (i % 7) * 10, 150 + i};
    SetPixel(memory, pts[1].x, pts[1].y, PALETTEINDEX(30));
    SetTextColor(memory, PALETTEINDEX(30));
    Polyline(memory, pts, 2);
  }
  EXPECT_EQ(zorvic::test::allocation_count(), before);
  EXPECT_EQ(GetPixel(memory, 250, 250), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(memory, 210, 249), RGB(255, 255, 0));  // the last end pixel, set by SetPixel
  SelectObject(memory, GetStockObject(BLACK_PEN));
  SelectPalette(memory, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(pen);
  DeleteObject(palette);
  DeleteDC(memory);
  DeleteObject(page);
}

// The realised pen is kept between lines and made again only when something
// it was made from changes.  These change one such thing while the same pen
// stays selected, after a first line has realised it.

// What a row of the canvas holds: pixels of the line colour, of the gap
// colour, and any other.
struct RowColours {
  int line = 0, gap = 0, other = 0;
};
RowColours row_colours(HDC dc, int y, COLORREF line, COLORREF gap) {
  RowColours r;
  for (int x = 0; x < W; ++x) {
    COLORREF p = GetPixel(dc, x, y);
    if (p == line)
      ++r.line;
    else if (p == gap)
      ++r.gap;
    else
      ++r.other;
  }
  return r;
}

TEST(GdiLines, StyledGapsFollowBackgroundChangesWhileThePenStaysSelected) {
  constexpr COLORREF kDash = RGB(255, 255, 0), kFirstGap = RGB(0, 0, 200);
  struct Case {
    const char* what;
    int style;
    int first_mode;
    void (*change)(HDC);
    COLORREF gap_after;  // kGround: the gaps are left alone
  };
  const Case cases[] = {
      {"dash, new background colour", PS_DASH, OPAQUE,
       [](HDC dc) { SetBkColor(dc, RGB(0, 200, 0)); }, RGB(0, 200, 0)},
      {"dot, new background colour", PS_DOT, OPAQUE,
       [](HDC dc) { SetBkColor(dc, RGB(200, 0, 200)); }, RGB(200, 0, 200)},
      {"dash, background index", PS_DASH, OPAQUE, [](HDC dc) { SetBkColor(dc, PALETTEINDEX(13)); },
       RGB(255, 0, 0)},
      {"dash, transparent", PS_DASH, OPAQUE, [](HDC dc) { SetBkMode(dc, TRANSPARENT); }, kGround},
      {"dot, opaque again", PS_DOT, TRANSPARENT, [](HDC dc) { SetBkMode(dc, OPAQUE); }, kFirstGap},
  };
  for (const Case& k : cases) {
    Canvas c;
    HPEN pen = CreatePen(k.style, 1, kDash);
    SelectObject(c.dc, pen);
    SetBkColor(c.dc, kFirstGap);
    SetBkMode(c.dc, k.first_mode);
    POINT first[2] = {{0, 4}, {W, 4}};
    Polyline(c.dc, first, 2);
    RowColours before = row_colours(c.dc, 4, kDash, k.first_mode == OPAQUE ? kFirstGap : kGround);
    EXPECT_GT(before.line, 0) << k.what;
    EXPECT_GT(before.gap, 0) << k.what;
    EXPECT_EQ(before.other, 0) << k.what;

    k.change(c.dc);
    POINT second[2] = {{0, 8}, {W, 8}};
    Polyline(c.dc, second, 2);
    RowColours after = row_colours(c.dc, 8, kDash, k.gap_after);
    EXPECT_GT(after.line, 0) << k.what;
    EXPECT_GT(after.gap, 0) << k.what;
    EXPECT_EQ(after.other, 0) << k.what << ": the gaps kept the background of the first line";
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiLines, PaletteIndexPenFollowsEachPaletteSelectedUnderIt) {
  // Two palettes that differ in entries 3 (the pen) and 4 (the background).
  struct Entries {
    PALETTEENTRY pen, gap;
  };
  const Entries entries[] = {{{200, 0, 0, 0}, {0, 0, 90, 0}}, {{0, 180, 0, 0}, {90, 90, 0, 0}}};
  HPALETTE palettes[2];
  for (int i = 0; i < 2; ++i) {
    std::vector<unsigned char> block(4 + 8 * 4, 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 8;
    lp->palPalEntry[3] = entries[i].pen;
    lp->palPalEntry[4] = entries[i].gap;
    palettes[i] = CreatePalette(lp);
    ASSERT_NE(palettes[i], nullptr);
  }
  Canvas c;
  SelectPalette(c.dc, palettes[0], FALSE);
  HPEN pen = CreatePen(PS_DASH, 1, PALETTEINDEX(3));
  SelectObject(c.dc, pen);
  SetBkColor(c.dc, PALETTEINDEX(4));
  SetBkMode(c.dc, OPAQUE);
  // Palette 0, then 1 under the same pen, then 0 again.
  const int order[] = {0, 1, 0};
  for (int step = 0; step < 3; ++step) {
    const int i = order[step];
    SelectPalette(c.dc, palettes[i], FALSE);
    const int y = 3 + 4 * step;
    POINT pts[2] = {{0, y}, {W, y}};
    Polyline(c.dc, pts, 2);
    const PALETTEENTRY &p = entries[i].pen, &g = entries[i].gap;
    RowColours r =
        row_colours(c.dc, y, RGB(p.peRed, p.peGreen, p.peBlue), RGB(g.peRed, g.peGreen, g.peBlue));
    EXPECT_GT(r.line, 0) << "step " << step;
    EXPECT_GT(r.gap, 0) << "step " << step;
    EXPECT_EQ(r.other, 0) << "step " << step << ": drawn in the previous palette's colours";
  }
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  SelectPalette(c.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(pen);
  for (HPALETTE h : palettes) EXPECT_TRUE(DeleteObject(h));
}

}  // namespace

namespace {

std::string row_of(HDC dc, int y, int from, int to) {
  std::string s;
  for (int x = from; x < to; ++x) {
    const COLORREF c = GetPixel(dc, x, y);
    s += c == kGround ? '.' : c == RGB(0, 0, 0) ? '#' : 'o';
  }
  return s;
}

// A cosmetic pen's own style counts each length as three pixels, an odd
// number of lengths swaps dashes and gaps on its second pass, and its gaps
// stay as they are in the opaque mode, where the stock styles fill theirs.
TEST(GdiLines, CosmeticUserStylesCountThreePixelsAndLeaveTheirGaps) {
  struct Case {
    const char* what;
    DWORD count;
    DWORD lengths[3];
    int bk_mode;
    const char* row;  // x = 0 .. 31 of the line (0, 5) - (32, 5)
  } cases[] = {
      {"3 1", 2, {3, 1}, TRANSPARENT, "#########...#########...########"},
      {"3 1, opaque", 2, {3, 1}, OPAQUE, "#########...#########...########"},
      {"1 1", 2, {1, 1}, OPAQUE, "###...###...###...###...###...##"},
      {"2 1 1, odd", 3, {2, 1, 1}, TRANSPARENT, "######...###......###...######.."},
  };
  LOGBRUSH brush = {BS_SOLID, RGB(0, 0, 0), 0};
  for (const Case& k : cases) {
    Canvas c;
    SetBkColor(c.dc, RGB(255, 255, 0));
    SetBkMode(c.dc, k.bk_mode);
    HPEN pen = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, k.count, k.lengths);
    ASSERT_NE(pen, nullptr) << k.what;
    SelectObject(c.dc, pen);
    MoveToEx(c.dc, 0, 5, nullptr);
    LineTo(c.dc, 32, 5);
    EXPECT_EQ(row_of(c.dc, 5, 0, 32), k.row) << k.what;
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
  // The stock dot fills its gaps when opaque: the contrast the above rests on.
  Canvas c;
  SetBkColor(c.dc, RGB(255, 255, 0));
  SetBkMode(c.dc, OPAQUE);
  HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(c.dc, dot);
  MoveToEx(c.dc, 0, 5, nullptr);
  LineTo(c.dc, 12, 5);
  EXPECT_EQ(row_of(c.dc, 5, 0, 12), "###ooo###ooo");
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dot);
}

// The ends and joins an extended pen asks for, through the context:
// CreatePen's wide pens stay round whatever else its style carries.
TEST(GdiLines, ExtendedPensEndAndJoinAsAsked) {
  struct Case {
    const char* what;
    DWORD style;
    bool extended;
    const char* row7;  // x = 2 .. 17 of a width-3 line (6, 8) - (14, 8), row 7
    const char* row8;
  } cases[] = {
      {"round", PS_ENDCAP_ROUND, true, "....#########...", "...###########.."},
      {"square", PS_ENDCAP_SQUARE, true, "...##########...", "...##########..."},
      {"flat", PS_ENDCAP_FLAT, true, "....########....", "....########...."},
      {"CreatePen", PS_SOLID, false, "....#########...", "...###########.."},
  };
  LOGBRUSH brush = {BS_SOLID, RGB(0, 0, 0), 0};
  for (const Case& k : cases) {
    Canvas c;
    HPEN pen = k.extended ? ExtCreatePen(PS_GEOMETRIC | k.style, 3, &brush, 0, nullptr)
                          : CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(c.dc, pen);
    MoveToEx(c.dc, 6, 8, nullptr);
    LineTo(c.dc, 14, 8);
    EXPECT_EQ(row_of(c.dc, 7, 2, 18), k.row7) << k.what;
    EXPECT_EQ(row_of(c.dc, 8, 2, 18), k.row8) << k.what;
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiLines, MiterLimitIsKeptPerContextAndRedrawsTheJoin) {
  Canvas c;
  FLOAT limit = 0, old = 0;
  EXPECT_TRUE(GetMiterLimit(c.dc, &limit));
  EXPECT_EQ(limit, 10.0f);
  EXPECT_TRUE(GetMiterLimit(c.dc, nullptr));
  LOGBRUSH brush = {BS_SOLID, RGB(0, 0, 0), 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, &brush, 0, nullptr);
  SelectObject(c.dc, pen);
  const POINT corner[] = {{2, 4}, {10, 4}, {10, 14}};
  Polyline(c.dc, corner, 3);
  const int mitered = c.count(RGB(0, 0, 0));
  // A right angle's miter reaches 1.41 half-widths: beyond a limit of 1.25
  // the join is beveled, with fewer pixels, after the pen was realised.
  EXPECT_TRUE(SetMiterLimit(c.dc, 1.25f, &old));
  EXPECT_EQ(old, 10.0f);
  Canvas b;
  SetMiterLimit(b.dc, 1.25f, nullptr);
  SelectObject(b.dc, pen);
  Polyline(b.dc, corner, 3);
  EXPECT_LT(b.count(RGB(0, 0, 0)), mitered);
  GetMiterLimit(c.dc, &limit);
  EXPECT_EQ(limit, 1.25f);
  // A context that is gone fails with ERROR_INVALID_HANDLE.
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  SetLastError(0);
  EXPECT_FALSE(SetMiterLimit(gone, 2.0f, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(GetMiterLimit(gone, &limit));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  SelectObject(b.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

}  // namespace

namespace {

// A one-pixel geometric pen with a user style, over a segment billions of
// pixels long that crosses the canvas: its dashes are walked only near the
// canvas, so it takes no longer than a short one, and the pixels are those
// of the short segment that starts a whole number of periods later on the
// same line (period 3 + 2 + 4 + 7 = 16).
TEST(GdiLines, LongUserStyledThinLinesCostWhatTheyShow) {
  const DWORD dashes[] = {3, 2, 4, 7};
  LOGBRUSH brush = {BS_SOLID, RGB(0, 0, 0), 0};
  struct Case {
    POINT far_from, near_from, to;
  } cases[] = {
      {{-1600000000, 5}, {0, 5}, {W, 5}},              // level, x-major
      {{-1600000000, -800000000}, {0, 0}, {W, H}},     // slanted 1:2
      {{3, -1600000000}, {3, 0}, {3, H}},              // upright
      {{W + 1600000000, 7}, {W, 7}, {-1, 7}},          // right to left
  };
  // Walking every dash of the long segments took seconds a line; the bound
  // leaves room for the slowest build.
  const auto start = std::chrono::steady_clock::now();
  for (const Case& k : cases) {
    Canvas far_canvas, near_canvas;
    for (auto [canvas, from] : {std::pair{&far_canvas, k.far_from}, {&near_canvas, k.near_from}}) {
      HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &brush, 4, dashes);
      SelectObject(canvas->dc, pen);
      MoveToEx(canvas->dc, from.x, from.y, nullptr);
      LineTo(canvas->dc, k.to.x, k.to.y);
      SelectObject(canvas->dc, GetStockObject(BLACK_PEN));
      DeleteObject(pen);
    }
    EXPECT_GT(near_canvas.count(RGB(0, 0, 0)), 0) << k.far_from.x << "," << k.far_from.y;
    for (int y = 0; y < H; ++y)
      EXPECT_EQ(row_of(far_canvas.dc, y, 0, W), row_of(near_canvas.dc, y, 0, W))
          << "row " << y << " of the line from " << k.far_from.x << "," << k.far_from.y;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
