// Device-dependent bitmaps: the depths CreateBitmap makes and how GetObject
// reports them, their bits through Get/SetBitmapBits at each depth, which
// depths a memory context takes, CreateBitmapIndirect, CreateDIBitmap and
// CreateCompatibleBitmap over a DIB section.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "windows.h"

namespace {

TEST(Bitmap, DepthsRoundUpToTheNextOneWin32Keeps) {
  struct Case {
    UINT asked;
    WORD kept;
    LONG width_bytes;  // a row of 3 pixels, padded to a WORD
  };
  const Case cases[] = {
      {0, 4, 2},  {1, 1, 2},   {2, 4, 2},    {4, 4, 2},    {5, 8, 4},    {8, 8, 4},
      {9, 16, 6}, {16, 16, 6}, {17, 24, 10}, {24, 24, 10}, {25, 32, 12}, {32, 32, 12},
  };
  for (const Case& k : cases) {
    HBITMAP b = CreateBitmap(3, 2, 1, k.asked, nullptr);
    ASSERT_NE(b, nullptr) << k.asked;
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(b, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmBitsPixel, k.kept) << k.asked;
    EXPECT_EQ(bm.bmWidthBytes, k.width_bytes) << k.asked;
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(GetBitmapBits(b, 0, nullptr), k.width_bytes * 2) << k.asked;
    DeleteObject(b);
  }
  struct Refused {
    UINT planes, bits;
  };
  for (const Refused& k : {Refused{1, 33}, Refused{1, 64}, Refused{0, 8}, Refused{2, 8}}) {
    SetLastError(0);
    EXPECT_EQ(CreateBitmap(3, 2, k.planes, k.bits, nullptr), nullptr) << k.planes << " " << k.bits;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  }
  BITMAP indirect = {0, 5, 2, 0, 1, 16, nullptr};
  HBITMAP b = CreateBitmapIndirect(&indirect);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(b, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmWidthBytes, 10);
  DeleteObject(b);
  EXPECT_EQ(CreateBitmapIndirect(nullptr), nullptr);
}

TEST(Bitmap, BitsKeepEachDepthsLayout) {
  struct Case {
    UINT bits;
    int width;
    std::vector<uint8_t> in;   // rows of the depth's layout
    std::vector<uint8_t> out;  // GetBitmapBits after SetBitmapBits
  };
  const Case cases[] = {
      // 4 bits: two pixels a byte, high nibble first; the padding not kept.
      {4, 3, {0x9C, 0xF3}, {0x9C, 0xF0}},
      // 8 bits: indices of the default table.
      {8, 3, {1, 7, 255, 0}, {1, 7, 255, 0}},
      // 16 bits: 5-5-5 words.
      {16, 2, {0x1F, 0x00, 0x00, 0x7C}, {0x1F, 0x00, 0x00, 0x7C}},
      // 24 bits: blue, green, red; three pixels of 9 bytes padded to 10.
      {24, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
      // 32 bits: the fourth byte is kept, as on Win32.
      {32, 1, {1, 2, 3, 4}, {1, 2, 3, 4}},
      // 1 bit: rows of WORDs, the leftmost pixel the high bit.
      {1, 9, {0x81, 0x80}, {0x81, 0x80}},
  };
  for (const Case& k : cases) {
    HBITMAP b = CreateBitmap(k.width, 1, 1, k.bits, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SetBitmapBits(b, (DWORD)k.in.size() + 8, k.in.data()), (LONG)k.in.size()) << k.bits;
    std::vector<uint8_t> got(k.out.size() + 4, 0xAB);
    EXPECT_EQ(GetBitmapBits(b, (LONG)got.size(), got.data()), (LONG)k.out.size()) << k.bits;
    got.resize(k.out.size());
    EXPECT_EQ(got, k.out) << k.bits;
    // Part of a row is as good as the rest.
    uint8_t first = 0;
    EXPECT_EQ(GetBitmapBits(b, 1, &first), 1);
    EXPECT_EQ(first, k.out[0]);
    DeleteObject(b);
  }
  EXPECT_EQ(GetBitmapBits(nullptr, 4, nullptr), 0);
  uint8_t byte = 0;
  EXPECT_EQ(SetBitmapBits(reinterpret_cast<HBITMAP>(GetStockObject(WHITE_BRUSH)), 1, &byte), 0);
}

// An 8-bit bitmap holds indices: an index whose colour an earlier entry of
// the default table holds too (the twenty static colours repeat entries of
// the cube: 248 is 164's grey) reads back as itself, from GetBitmapBits and
// from GetDIBits at 8 bits; a colour set through SetDIBits takes the first
// entry that holds it.
TEST(Bitmap, EightBitBitmapsKeepTheIndicesSet) {
  uint8_t all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  HBITMAP b = CreateBitmap(256, 1, 1, 8, all);
  ASSERT_NE(b, nullptr);
  uint8_t got[256] = {};
  ASSERT_EQ(GetBitmapBits(b, sizeof got, got), 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(got[i], i) << "GetBitmapBits";
  HDC dc = CreateCompatibleDC(nullptr);
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
  } info{};
  info.h = {sizeof(BITMAPINFOHEADER), 256, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  uint8_t dib[256] = {};
  ASSERT_EQ(GetDIBits(dc, b, 0, 1, dib, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(dib[i], i) << "GetDIBits";
  EXPECT_EQ(std::memcmp(&info.colors[248], &info.colors[164], 3), 0);
  // The grey set as a colour: the first entry that holds it.
  BITMAPINFO grey{};
  grey.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const uint32_t pixel = 0x808080;
  ASSERT_EQ(SetDIBits(dc, b, 0, 1, &pixel, &grey, DIB_RGB_COLORS), 1);
  GetBitmapBits(b, 2, got);
  EXPECT_EQ(got[0], 164);
  EXPECT_EQ(got[1], 1);
  DeleteDC(dc);
  DeleteObject(b);
}

// A 32-bit bitmap's fourth bytes: kept by SetBitmapBits, inverted by an
// inversion, set by WHITENESS and cleared by a fill, carried by a copy into
// a 32-bit section; a window-like compatible bitmap's cells never take one.
TEST(Bitmap, ThirtyTwoBitBitmapsWorkOnTheWholePixel) {
  const uint32_t in[2] = {0x5A102030, 0x00405060};
  HBITMAP b = CreateBitmap(2, 1, 1, 32, in);
  ASSERT_NE(b, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  struct Case {
    DWORD rop;
    uint32_t out[2];
  };
  const Case cases[] = {
      {DSTINVERT, {0xA5EFDFCF, 0xFFBFAF9F}},
      {WHITENESS, {0xFFFFFFFF, 0xFFFFFFFF}},
      {BLACKNESS, {0, 0}},
      {PATCOPY, {0x00FFFFFF, 0x00FFFFFF}},  // the white stock brush
      {PATINVERT, {0x5AEFDFCF, 0x00BFAF9F}},
  };
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  for (const Case& k : cases) {
    SetBitmapBits(b, sizeof in, in);
    PatBlt(dc, 0, 0, 2, 1, k.rop);
    uint32_t got[2] = {};
    ASSERT_EQ(GetBitmapBits(b, sizeof got, got), 8);
    EXPECT_EQ(got[0], k.out[0]) << std::hex << k.rop;
    EXPECT_EQ(got[1], k.out[1]) << std::hex << k.rop;
  }
  SetBitmapBits(b, sizeof in, in);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ old_to = SelectObject(to, section);
  BitBlt(to, 0, 0, 2, 1, dc, 0, 0, NOTSRCCOPY);
  GdiFlush();
  EXPECT_EQ(static_cast<uint32_t*>(bits)[0], 0xA5EFDFCFu);
  EXPECT_EQ(static_cast<uint32_t*>(bits)[1], 0xFFBFAF9Fu);
  // A bitmap compatible with the screen holds red, green and blue only.
  HDC screen = GetDC(nullptr);
  HBITMAP plain = CreateCompatibleBitmap(screen, 2, 1);
  ReleaseDC(nullptr, screen);
  SelectObject(to, plain);
  BitBlt(to, 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
  PatBlt(to, 1, 0, 1, 1, DSTINVERT);
  uint32_t got[2] = {};
  GetBitmapBits(plain, sizeof got, got);
  EXPECT_EQ(got[0], 0x00102030u);
  EXPECT_EQ(got[1], 0x00BFAF9Fu);
  SelectObject(to, old_to);
  DeleteDC(to);
  DeleteObject(plain);
  DeleteObject(section);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(b);
}

TEST(Bitmap, OnlyMonochromeAndTheDisplaysDepthAreSelected) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (UINT bits : {4u, 8u, 16u, 24u}) {
    HBITMAP b = CreateBitmap(4, 4, 1, bits, nullptr);
    EXPECT_EQ(SelectObject(dc, b), nullptr) << bits;
    DeleteObject(b);
  }
  for (UINT bits : {1u, 32u}) {
    HBITMAP b = CreateBitmap(4, 4, 1, bits, nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_NE(old, nullptr) << bits;
    SelectObject(dc, old);
    DeleteObject(b);
  }
  DeleteDC(dc);
}

TEST(Bitmap, DibBitmapsTakeTheContextsFormat) {
  struct Info {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } info{};
  info.h = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  info.colors[0] = {0, 0, 0, 0};
  info.colors[1] = {0, 200, 0, 0};
  const uint8_t bits[4] = {0x40, 0, 0, 0};  // pixel 1 is entry 1
  HDC mem = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  struct Case {
    HDC dc;
    WORD depth;
    COLORREF pixel1;
  };
  // A fresh memory context holds a monochrome bitmap, so it gets one.
  for (const Case& k : {Case{mem, 1, RGB(0, 0, 0)}, Case{screen, 32, RGB(0, 200, 0)}}) {
    HBITMAP b = CreateDIBitmap(k.dc, &info.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info),
                               DIB_RGB_COLORS);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    GetObjectA(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, k.depth);
    EXPECT_EQ(bm.bmHeight, 1);
    HDC reader = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(reader, b);
    EXPECT_EQ(GetPixel(reader, 1, 0), k.pixel1) << k.depth;
    EXPECT_EQ(GetPixel(reader, 0, 0), RGB(0, 0, 0));
    SelectObject(reader, old);
    DeleteDC(reader);
    DeleteObject(b);
  }
  // Without CBM_INIT the bits are not read.
  HBITMAP blank = CreateDIBitmap(screen, &info.h, 0, nullptr, nullptr, DIB_RGB_COLORS);
  EXPECT_NE(blank, nullptr);
  DeleteObject(blank);
  EXPECT_EQ(CreateDIBitmap(screen, nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
  ReleaseDC(nullptr, screen);

  // A context holding a DIB section makes sections of its format.
  BITMAPINFOHEADER h16 = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  void* section_bits = nullptr;
  HBITMAP section = CreateDIBSection(mem, reinterpret_cast<BITMAPINFO*>(&h16), DIB_RGB_COLORS,
                                     &section_bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, section);
  HBITMAP made = CreateCompatibleBitmap(mem, 3, 5);
  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(made, sizeof ds, &ds), (int)sizeof ds);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 16);
  EXPECT_EQ(ds.dsBm.bmWidth, 3);
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  SelectObject(mem, old);
  DeleteObject(made);
  DeleteObject(section);
  DeleteDC(mem);
}

}  // namespace
