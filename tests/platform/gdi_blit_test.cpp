// BitBlt: clipping to both surfaces and the destination clip, negative
// extents, overlapping copies within one surface, the raster operations
// and monochrome/colour conversion, checked by reading the pixels back.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "windows.h"

namespace {

constexpr int N = 12;

// A distinct colour for every pixel of a test surface.
COLORREF seed(int x, int y, int salt) {
  return RGB(x * 10 + 1, y * 10 + 1, salt);
}

struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  int salt;
  Canvas(int salt_value, int w = N, int h = N, UINT bits = 32)
      : bitmap(CreateBitmap(w, h, 1, bits, nullptr)), salt(salt_value) {
    SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(dc, x, y, seed(x, y, salt));
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }
};

// What SRCCOPY of (x, y, w, h) from (sx, sy) must leave, computed pixel by
// pixel from the rule: destination pixels inside both surfaces and the
// normalised rectangle take their source pixel; all others stay.
std::vector<COLORREF> expected_copy(const std::vector<COLORREF>& dst,
                                    const std::vector<COLORREF>& src, long long x, long long y,
                                    long long w, long long h, long long sx, long long sy) {
  // A negative extent covers x + w + 1 .. x, its source as far back.
  if (w < 0) x += w + 1, sx += w + 1, w = -w;
  if (h < 0) y += h + 1, sy += h + 1, h = -h;
  std::vector<COLORREF> out = dst;
  for (int dy = 0; dy < N; ++dy)
    for (int dx = 0; dx < N; ++dx) {
      if (dx < x || dx >= x + w || dy < y || dy >= y + h) continue;
      long long px = dx - x + sx, py = dy - y + sy;
      if (px < 0 || py < 0 || px >= N || py >= N) continue;
      out[dy * N + dx] = src[py * N + px];
    }
  return out;
}

TEST(GdiBlit, CopiesClipToBothSurfacesAndTakeNegativeExtents) {
  struct Case {
    int x, y, w, h, sx, sy;
  };
  const Case cases[] = {
      {0, 0, N, N, 0, 0},
      {2, 3, 4, 5, 6, 1},
      {-3, -2, 8, 8, 0, 0},
      {5, 5, 20, 20, -4, -1},
      {8, 2, -5, 4, 9, 0},
      {3, 9, 2, -6, 0, 11},
      {0, 0, 0, 5, 0, 0},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
      {10, 10, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
      {2, 2, INT_MIN, 3, INT_MAX, 0},
  };
  for (const Case& k : cases) {
    Canvas dst(100), src(200);
    auto want = expected_copy(dst.pixels(), src.pixels(), k.x, k.y, k.w, k.h, k.sx, k.sy);
    EXPECT_TRUE(BitBlt(dst.dc, k.x, k.y, k.w, k.h, src.dc, k.sx, k.sy, SRCCOPY));
    EXPECT_EQ(dst.pixels(), want) << k.x << "," << k.y << " " << k.w << "x" << k.h << " from "
                                  << k.sx << "," << k.sy;
  }
}

// A transfer of the pattern alone covers what PatBlt covers for the same
// extents, negative ones included.
TEST(GdiBlit, PatternOnlyTransferCoversWhatPatBltCovers) {
  struct Case {
    int x, y, w, h;
  };
  const Case cases[] = {{4, 2, 3, 2}, {4, 2, -3, 2}, {4, 2, 3, -2}, {4, 2, -3, -2}, {0, 0, -1, -1}};
  for (const Case& k : cases) {
    Canvas by_blt(1), by_pat(1);
    for (HDC dc : {by_blt.dc, by_pat.dc}) SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(BitBlt(by_blt.dc, k.x, k.y, k.w, k.h, nullptr, 0, 0, PATCOPY));
    EXPECT_TRUE(PatBlt(by_pat.dc, k.x, k.y, k.w, k.h, PATCOPY));
    EXPECT_EQ(by_blt.pixels(), by_pat.pixels()) << k.x << "," << k.y << " " << k.w << "x" << k.h;
    EXPECT_NE(by_blt.pixels(), Canvas(1).pixels()) << "nothing drawn";
  }
}

TEST(GdiBlit, OverlappingCopyWithinOneSurfaceReadsTheOriginal) {
  struct Case {
    int x, y, w, h, sx, sy;
  };
  const Case cases[] = {{2, 2, 8, 8, 0, 0},  {0, 0, 8, 8, 2, 2},  {3, 0, 8, 12, 0, 0},
                        {0, 0, 9, 12, 3, 0}, {0, 4, 12, 8, 0, 0}, {1, 0, 10, 10, 0, 1}};
  for (const Case& k : cases) {
    for (DWORD rop : {SRCCOPY, SRCINVERT}) {
      Canvas c(50);
      auto before = c.pixels();
      std::vector<COLORREF> want = before;
      if (rop == SRCCOPY) {
        want = expected_copy(before, before, k.x, k.y, k.w, k.h, k.sx, k.sy);
      } else {
        for (int y = k.y; y < k.y + k.h; ++y)
          for (int x = k.x; x < k.x + k.w; ++x)
            want[y * N + x] = before[y * N + x] ^ before[(y - k.y + k.sy) * N + (x - k.x + k.sx)];
      }
      EXPECT_TRUE(BitBlt(c.dc, k.x, k.y, k.w, k.h, c.dc, k.sx, k.sy, rop));
      EXPECT_EQ(c.pixels(), want) << k.x << "," << k.y << " from " << k.sx << "," << k.sy << " rop "
                                  << std::hex << rop;
    }
  }
}

TEST(GdiBlit, RasterOperationsCombinePatternSourceAndDestination) {
  const COLORREF brush_colour = RGB(0x0F, 0xF0, 0x3C);
  struct Case {
    DWORD rop;
    bool needs_source;
    COLORREF (*f)(COLORREF p, COLORREF s, COLORREF d);
  };
  const Case cases[] = {
      {SRCCOPY, true, [](COLORREF, COLORREF s, COLORREF) { return s; }},
      {BLACKNESS, false, [](COLORREF, COLORREF, COLORREF) { return COLORREF(0); }},
      {WHITENESS, false, [](COLORREF, COLORREF, COLORREF) { return COLORREF(0xFFFFFF); }},
      {PATCOPY, false, [](COLORREF p, COLORREF, COLORREF) { return p; }},
      {DSTINVERT, false, [](COLORREF, COLORREF, COLORREF d) { return ~d & 0xFFFFFF; }},
      {SRCPAINT, true, [](COLORREF, COLORREF s, COLORREF d) { return s | d; }},
      {SRCAND, true, [](COLORREF, COLORREF s, COLORREF d) { return s & d; }},
      {SRCINVERT, true, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; }},
      {PATINVERT, false, [](COLORREF p, COLORREF, COLORREF d) { return p ^ d; }},
      {0x00BB0226 /* MERGEPAINT: ~s | d */, true,
       [](COLORREF, COLORREF s, COLORREF d) { return (~s | d) & 0xFFFFFF; }},
      {0x00B8074A /* (p & ~s) | (s & d) */, true,
       [](COLORREF p, COLORREF s, COLORREF d) { return ((p & ~s) | (s & d)) & 0xFFFFFF; }},
  };
  for (const Case& k : cases) {
    Canvas dst(7), src(99);
    HBRUSH brush = CreateSolidBrush(brush_colour);
    HGDIOBJ old = SelectObject(dst.dc, brush);
    auto d0 = dst.pixels();
    auto s0 = src.pixels();
    EXPECT_TRUE(BitBlt(dst.dc, 1, 2, 6, 5, src.dc, 3, 4, k.rop)) << std::hex << k.rop;
    auto d1 = dst.pixels();
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        bool inside = x >= 1 && x < 7 && y >= 2 && y < 7;
        COLORREF want = inside ? k.f(brush_colour, s0[(y - 2 + 4) * N + (x - 1 + 3)], d0[y * N + x])
                               : d0[y * N + x];
        ASSERT_EQ(d1[y * N + x], want) << std::hex << k.rop << " at " << std::dec << x << "," << y;
      }
    // Without a source context only the operations that need none work.
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, k.rop), k.needs_source ? FALSE : TRUE);
    SelectObject(dst.dc, old);
    DeleteObject(brush);
  }
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
}

TEST(GdiBlit, MonochromeAndColourConvertAsWin32Does) {
  // Mono source: 0 bits take the destination's text colour, 1 bits its
  // background colour.
  const BYTE bits[2] = {0xA0, 0x00};  // 1 0 1 0
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(nullptr);
  SelectObject(mdc, mono);
  Canvas colour(1);
  SetTextColor(colour.dc, RGB(200, 0, 0));
  SetBkColor(colour.dc, PALETTEINDEX(16));  // blue in the default palette
  EXPECT_TRUE(BitBlt(colour.dc, 2, 3, 4, 1, mdc, 0, 0, SRCCOPY));
  const COLORREF row[4] = {RGB(0, 0, 255), RGB(200, 0, 0), RGB(0, 0, 255), RGB(200, 0, 0)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(colour.dc, 2 + i, 3), row[i]) << i;

  // Colour source into a mono destination: white where the pixel equals the
  // source's background colour, black elsewhere.
  SetPixel(colour.dc, 0, 0, RGB(5, 5, 5));
  SetPixel(colour.dc, 1, 0, RGB(250, 250, 250));
  SetPixel(colour.dc, 2, 0, RGB(0, 0, 255));
  SetPixel(colour.dc, 3, 0, RGB(0, 0, 254));
  EXPECT_TRUE(BitBlt(mdc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY));
  const COLORREF mono_row[4] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(mdc, i, 0), mono_row[i]) << i;
  // Drawing into a mono surface stores black or white only.
  EXPECT_TRUE(BitBlt(mdc, 0, 0, 4, 1, nullptr, 0, 0, DSTINVERT));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(mdc, i, 0), mono_row[i] ^ 0xFFFFFF) << i;
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST(GdiBlit, DestinationClipAndNullBrush) {
  Canvas dst(3), src(4);
  auto d0 = dst.pixels();
  auto s0 = src.pixels();
  HRGN clip = CreateRectRgn(4, 4, 6, 8);
  SelectClipRgn(dst.dc, clip);
  DeleteObject(clip);
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, N, N, src.dc, 0, 0, SRCCOPY));
  SelectClipRgn(dst.dc, nullptr);  // to read every pixel back
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      bool inside = x >= 4 && x < 6 && y >= 4 && y < 8;
      ASSERT_EQ(GetPixel(dst.dc, x, y), inside ? s0[y * N + x] : d0[y * N + x]) << x << "," << y;
    }
  SelectObject(dst.dc, GetStockObject(NULL_BRUSH));
  auto d2 = dst.pixels();
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, N, N, nullptr, 0, 0, PATCOPY));
  EXPECT_EQ(dst.pixels(), d2);
}

}  // namespace
