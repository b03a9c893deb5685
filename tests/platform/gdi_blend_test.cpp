// AlphaBlend, TransparentBlt and MaskBlt: the blend's rounding for every
// channel value, per-pixel alpha, stretching, the arguments refused, the
// key colour and the mask's choice between two operations, checked by
// reading pixels back (and, for the per-pixel alpha the public surfaces do
// not keep, on raster rows).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/blend.h"
#include "windows.h"

namespace {

struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  Canvas(int w, int h) : bitmap(CreateBitmap(w, h, 1, 32, nullptr)) {
    SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, w, h, nullptr, 0, 0, BLACKNESS);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// Nearest integer of x / 255, halves up.
uint32_t rounded(double x) {
  return static_cast<uint32_t>(std::floor(x / 255.0 + 0.5));
}

// A constant alpha mixes every channel in proportion, rounded to nearest:
// a gradient of every source value against every destination value.
TEST(GdiBlend, ConstantAlphaRoundsEveryValueToNearest) {
  Canvas src(256, 1), dst(256, 1);
  const int alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
  for (int a : alphas) {
    SCOPED_TRACE(a);
    for (int i = 0; i < 256; ++i) {
      SetPixel(src.dc, i, 0, RGB(i, 200, 77));
      SetPixel(dst.dc, i, 0, RGB(255 - i, 37, i));
    }
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(a), 0};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 256, 1, src.dc, 0, 0, 256, 1, blend));
    int wrong = 0;
    for (int i = 0; i < 256; ++i) {
      const COLORREF want = RGB(rounded(i * a + (255 - i) * (255 - a)),
                                rounded(200 * a + 37 * (255 - a)), rounded(77 * a + i * (255 - a)));
      if (GetPixel(dst.dc, i, 0) != want) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Values the Win32 reference gives (source, destination, alpha -> result),
// where the two roundings of a mix differ.
TEST(GdiBlend, RowsMatchReferenceValues) {
  struct Case {
    uint32_t src, dst;
    uint8_t alpha;
    bool per_pixel;
    uint32_t want;
  };
  const Case cases[] = {
      {0x804dc800, 0x100025ff, 64, false, 0x2c134ebf},
      {0x804dc87f, 0x107f2580, 127, false, 0x48667680},
      {0x804dc801, 0x100125fe, 200, false, 0x683da538},
      {0x804dc801, 0x100125fe, 254, false, 0x804dc702},
      {0x804dc8ff, 0x10ff2500, 128, false, 0x48a67780},
      {0x00000000, 0x550dc8ff, 255, true, 0x550dc8ff},
      {0x01010000, 0x550dc8fe, 255, true, 0x560ec7fd},
      {0xc8c86496, 0x550dc837, 255, true, 0xdacb8fa2},
      {0x02020101, 0x550dc8fd, 128, true, 0x560ec8fd},
      {0xffff7fbf, 0x550dc800, 77, true, 0x8856b23a},
      {0x83834162, 0x550dc87c, 128, true, 0x814cb58d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.alpha));
    uint32_t d = c.dst;
    zorvic::raster::blend_row(&d, &c.src, 1, c.alpha, c.per_pixel);
    EXPECT_EQ(d, c.want) << std::hex << d;
  }
}

// Per-pixel alpha over every alpha value: the source scaled by the
// constant alpha, then added to the destination's share, never above 255.
TEST(GdiBlend, PerPixelAlphaScalesThenAdds) {
  const int alphas[] = {255, 128, 77, 0};
  for (int a : alphas) {
    std::vector<uint32_t> src(256), dst(256);
    for (uint32_t i = 0; i < 256; ++i) {
      src[i] = (i << 24) | (i << 16) | ((i / 2) << 8) | (i * 3 / 4);
      dst[i] = 0x55000000u | (13u << 16) | (200u << 8) | (255 - i);
    }
    src[7] = 0x10FFFFFF;  // not premultiplied: the sum is kept at 255
    std::vector<uint32_t> out = dst;
    zorvic::raster::blend_row(out.data(), src.data(), 256, static_cast<uint8_t>(a), true);
    for (int i = 0; i < 256; ++i) {
      const uint32_t sa = rounded((src[i] >> 24) * a);
      for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = rounded(((src[i] >> shift) & 0xFF) * a);
        uint32_t v = s + rounded(((dst[i] >> shift) & 0xFF) * (255 - sa));
        if (v > 255) v = 255;
        ASSERT_EQ((out[i] >> shift) & 0xFF, v) << "alpha " << a << " cell " << i;
      }
    }
  }
}

// Stretching: a destination run reads one source cell, the last across and
// the first down, and a single destination cell reads the run's last cell.
TEST(GdiBlend, StretchesAsDeletingStretch) {
  struct Case {
    int n, d;
    const char* across;
    const char* down;
  };
  const Case cases[] = {{7, 3, "1 4 6", "0 2 5"},
                        {8, 5, "1 2 4 5 7", "0 2 3 5 6"},
                        {5, 1, "4", "0"},
                        {3, 7, "0 0 1 1 1 2 2", "0 0 1 1 1 2 2"}};
  for (const Case& c : cases) {
    for (int vertical = 0; vertical < 2; ++vertical) {
      Canvas src(vertical ? 1 : c.n, vertical ? c.n : 1), dst(8, 8);
      for (int i = 0; i < c.n; ++i)
        SetPixel(src.dc, vertical ? 0 : i, vertical ? i : 0, RGB(i * 10 + 5, 0, 0));
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
      if (vertical)
        ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, c.d, src.dc, 0, 0, 1, c.n, blend));
      else
        ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, c.d, 1, src.dc, 0, 0, c.n, 1, blend));
      std::string got;
      for (int i = 0; i < c.d; ++i) {
        const int r = GetRValue(GetPixel(dst.dc, vertical ? 0 : i, vertical ? i : 0));
        got += (i ? " " : "") + std::to_string((r - 5) / 10);
      }
      EXPECT_EQ(got, vertical ? c.down : c.across) << c.n << " -> " << c.d;
    }
  }
}

// The arguments AlphaBlend refuses, and the error each sets; empty extents
// and a destination off the surface succeed.
TEST(GdiBlend, RefusesBadRectangles) {
  Canvas src(20, 4), dst(20, 4);
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
  struct Case {
    int x, w, sx, sw;
    BOOL ok;
    DWORD error;
  };
  const Case cases[] = {
      {0, 4, 0, 4, TRUE, 0xBEEF},
      {4, -4, 0, 4, FALSE, ERROR_INVALID_PARAMETER},
      {0, 4, 4, -4, FALSE, ERROR_INVALID_PARAMETER},
      {0, 4, 18, 4, FALSE, ERROR_INVALID_PARAMETER},
      {0, 4, -1, 4, FALSE, ERROR_INVALID_PARAMETER},
      {0, 0, 0, 4, TRUE, 0xBEEF},
      {0, 4, 0, 0, TRUE, 0xBEEF},
      {18, 4, 0, 4, TRUE, 0xBEEF},
  };
  for (const Case& c : cases) {
    SetLastError(0xBEEF);
    EXPECT_EQ(AlphaBlend(dst.dc, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, blend), c.ok)
        << c.x << " " << c.w << " " << c.sx << " " << c.sw;
    EXPECT_EQ(GetLastError(), c.error);
  }
  // One surface: overlapping rectangles fail, apart ones blend.
  SetLastError(0xBEEF);
  EXPECT_FALSE(AlphaBlend(src.dc, 0, 0, 4, 1, src.dc, 2, 0, 4, 1, blend));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(AlphaBlend(src.dc, 0, 0, 4, 1, src.dc, 8, 0, 4, 1, blend));
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 4, 1, nullptr, 0, 0, 4, 1, blend));
}

// TransparentBlt leaves the key colour's cells alone; shrinking ANDs each
// run first, so a run of the key and another colour paints.
TEST(GdiBlend, TransparentBltSkipsTheKey) {
  const COLORREF key = RGB(0, 0, 1);
  Canvas src(4, 1), dst(4, 1);
  BitBlt(dst.dc, 0, 0, 4, 1, nullptr, 0, 0, WHITENESS);
  SetPixel(src.dc, 0, 0, key);
  SetPixel(src.dc, 1, 0, RGB(0, 2, 0));
  SetPixel(src.dc, 2, 0, key);
  SetPixel(src.dc, 3, 0, RGB(9, 8, 7));
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 4, 1, key));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 2, 0));
  EXPECT_EQ(GetPixel(dst.dc, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dst.dc, 3, 0), RGB(9, 8, 7));

  SetPixel(src.dc, 3, 0, key);
  BitBlt(dst.dc, 0, 0, 4, 1, nullptr, 0, 0, WHITENESS);
  SetStretchBltMode(dst.dc, WHITEONBLACK);  // not consulted
  ASSERT_TRUE(GdiTransparentBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, key));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0));  // key & green
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(255, 255, 255));

  EXPECT_FALSE(TransparentBlt(dst.dc, 2, 0, -2, 1, src.dc, 0, 0, 2, 1, key));
  EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 4, 1, src.dc, 2, 0, 4, 1, key));  // source cut
}

// MaskBlt: white mask bits take the foreground operation, black ones the
// background operation; the mask repeats past its edge; no mask is a
// block transfer of the foreground operation; a colour mask is refused.
TEST(GdiBlend, MaskChoosesBetweenOperations) {
  Canvas src(8, 1);
  for (int i = 0; i < 8; ++i) SetPixel(src.dc, i, 0, RGB(i + 1, 0, 0));
  const BYTE bits[2] = {0xA5, 0};  // 1 0 1 0 0 1 0 1
  HBITMAP mask = CreateBitmap(8, 1, 1, 1, bits);
  const DWORD rop = MAKEROP4(SRCCOPY, WHITENESS);
  struct Case {
    int mask_x;
    HBITMAP mask;
    const char* row;  // s: the source cell, w: white
  };
  const Case cases[] = {
      {0, mask, "s w s w w s w s"},
      {4, mask, "w s w s s w s w"},
      {0, nullptr, "s s s s s s s s"},
  };
  for (const Case& c : cases) {
    Canvas dst(8, 1);
    ASSERT_TRUE(MaskBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, c.mask, c.mask_x, 0, rop));
    std::string row;
    for (int i = 0; i < 8; ++i) {
      const COLORREF p = GetPixel(dst.dc, i, 0);
      row += i ? " " : "";
      row += p == RGB(255, 255, 255) ? "w" : p == RGB(i + 1, 0, 0) ? "s" : "?";
    }
    EXPECT_EQ(row, c.row) << c.mask_x;
  }
  Canvas colour(8, 1), dst(8, 1);
  SetLastError(0xBEEF);
  EXPECT_FALSE(MaskBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, colour.bitmap, 0, 0, rop));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DeleteObject(mask);
}

}  // namespace
