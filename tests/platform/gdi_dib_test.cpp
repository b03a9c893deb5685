// Device-independent bitmaps: header checks, row conversions at every
// depth, DIB sections (their bits seen by drawing and drawing seen in their
// bits), GetDIBits' header query and colour tables, SetDIBits and
// SetDIBitsToDevice with start scans and both row orders.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "raster/dib.h"
#include "windows.h"

namespace {

using zorvic::raster::DibLayout;

// A BITMAPINFO with room for a full colour table or masks.
struct Info {
  BITMAPINFOHEADER h{};
  RGBQUAD colors[256]{};
  Info(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB, DWORD used = 0) {
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    h.biClrUsed = used;
  }
  BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
  void masks(DWORD r, DWORD g, DWORD b) {
    DWORD m[3] = {r, g, b};
    std::memcpy(colors, m, sizeof m);
  }
  void color(int i, BYTE r, BYTE g, BYTE b) { colors[i] = RGBQUAD{b, g, r, 0}; }
};

TEST(DibInfo, HeadersAreCheckedFieldByField) {
  struct Case {
    const char* what;
    LONG width, height;
    WORD bits;
    DWORD compression, used;
    bool ok;
  };
  const Case cases[] = {
      {"plain 24", 3, 2, 24, BI_RGB, 0, true},
      {"top-down", 3, -2, 8, BI_RGB, 0, true},
      {"zero width", 0, 2, 24, BI_RGB, 0, false},
      {"negative width", -3, 2, 24, BI_RGB, 0, false},
      {"zero height", 3, 0, 24, BI_RGB, 0, false},
      {"2 bits", 3, 2, 2, BI_RGB, 0, false},
      {"no bits", 3, 2, 0, BI_RGB, 0, false},
      {"64 bits", 3, 2, 64, BI_RGB, 0, false},
      {"bitfields at 16", 3, 2, 16, BI_BITFIELDS, 0, true},
      {"bitfields at 32", 3, 2, 32, BI_BITFIELDS, 0, true},
      {"bitfields at 8", 3, 2, 8, BI_BITFIELDS, 0, false},
      {"bitfields at 24", 3, 2, 24, BI_BITFIELDS, 0, false},
      {"RLE without leave", 3, 2, 8, BI_RLE8, 0, false},
      {"unknown compression", 3, 2, 24, 9, 0, false},
      {"more colours than bits hold", 3, 2, 1, BI_RGB, 5, true},
      {"rows past 2 GiB", 0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB, 0, false},
      {"most negative height", 1, LONG(0x80000000), 8, BI_RGB, 0, false},
  };
  for (const Case& k : cases) {
    Info info(k.width, k.height, k.bits, k.compression, k.used);
    info.masks(0xF800, 0x07E0, 0x001F);
    DibLayout layout;
    EXPECT_EQ(zorvic::raster::read_dib_info(info.get(), DIB_RGB_COLORS, nullptr, 0, layout), k.ok)
        << k.what;
  }
  DibLayout layout;
  Info bad_usage(1, 1, 8);
  EXPECT_FALSE(zorvic::raster::read_dib_info(bad_usage.get(), 2, nullptr, 0, layout));
  BITMAPINFOHEADER small{};
  small.biSize = 16;
  EXPECT_FALSE(zorvic::raster::read_dib_info(reinterpret_cast<BITMAPINFO*>(&small), DIB_RGB_COLORS,
                                             nullptr, 0, layout));
}

TEST(DibInfo, StrideOrderMasksAndTables) {
  struct Case {
    LONG width;
    WORD bits;
    size_t stride;
  };
  // Rows are whole DWORDs at every depth.
  const Case cases[] = {{1, 1, 4},  {33, 1, 8}, {7, 4, 4},  {9, 4, 8},   {3, 8, 4},   {5, 8, 8},
                        {1, 16, 4}, {3, 16, 8}, {1, 24, 4}, {3, 24, 12}, {5, 24, 16}, {3, 32, 12}};
  for (const Case& k : cases) {
    Info info(k.width, -3, k.bits);
    DibLayout l;
    ASSERT_TRUE(zorvic::raster::read_dib_info(info.get(), DIB_RGB_COLORS, nullptr, 0, l));
    EXPECT_EQ(l.stride, k.stride) << k.width << " x " << k.bits;
    EXPECT_EQ(l.image_size, k.stride * 3);
    EXPECT_TRUE(l.top_down);
    EXPECT_EQ(l.height, 3);
  }
  // A table shorter than the depth's leaves the rest black; indices into a
  // palette past its end take entry 0.
  Info partial(2, 1, 4, BI_RGB, 2);
  partial.color(0, 1, 2, 3);
  partial.color(1, 4, 5, 6);
  partial.color(2, 7, 8, 9);
  DibLayout l;
  ASSERT_TRUE(zorvic::raster::read_dib_info(partial.get(), DIB_RGB_COLORS, nullptr, 0, l));
  ASSERT_EQ(l.colors.size(), 16u);
  EXPECT_EQ(l.colors[1], 0x040506u);
  EXPECT_EQ(l.colors[2], 0u);
  Info indices(2, 1, 1);
  const WORD words[2] = {1, 7};
  std::memcpy(indices.colors, words, sizeof words);
  const uint32_t palette[2] = {0x112233, 0x445566};
  ASSERT_TRUE(zorvic::raster::read_dib_info(indices.get(), DIB_PAL_COLORS, palette, 2, l));
  EXPECT_EQ(l.colors[0], 0x445566u);
  EXPECT_EQ(l.colors[1], 0x112233u);
}

TEST(DibInfo, LaterHeadersCarryTheirMasksInside) {
  // A V5 header's masks are its own fields; nothing follows it.
  BITMAPV5HEADER v5{};
  v5.bV5Size = sizeof v5;
  v5.bV5Width = 2;
  v5.bV5Height = 1;
  v5.bV5Planes = 1;
  v5.bV5BitCount = 16;
  v5.bV5Compression = BI_BITFIELDS;
  v5.bV5RedMask = 0xF800;
  v5.bV5GreenMask = 0x07E0;
  v5.bV5BlueMask = 0x001F;
  DibLayout l;
  ASSERT_TRUE(zorvic::raster::read_dib_info(reinterpret_cast<BITMAPINFO*>(&v5), DIB_RGB_COLORS,
                                            nullptr, 0, l));
  EXPECT_EQ(l.masks[0], 0xF800u);
  EXPECT_EQ(l.masks[1], 0x07E0u);
  EXPECT_EQ(l.table_bytes, 0u);
  const uint8_t pixel[4] = {0xE0, 0x07, 0, 0};  // pure green in 5-6-5
  uint32_t cell = 0;
  zorvic::raster::dib_to_cells(l, pixel, 0, 0, 1, &cell);
  EXPECT_EQ(cell, 0x00FF00u);
  // A core header: RGBTRIPLE entries, sizes in WORDs.
  struct {
    BITMAPCOREHEADER h;
    RGBTRIPLE colors[2];
  } core = {{sizeof(BITMAPCOREHEADER), 3, 2, 1, 1}, {{0, 0, 0}, {0x30, 0x20, 0x10}}};
  ASSERT_TRUE(zorvic::raster::read_dib_info(reinterpret_cast<BITMAPINFO*>(&core), DIB_RGB_COLORS,
                                            nullptr, 0, l));
  EXPECT_EQ(l.colors[1], 0x102030u);
  EXPECT_EQ(l.table_bytes, 6u);
  EXPECT_FALSE(l.top_down);
}

TEST(DibRows, EveryDepthReadsAndWritesTheSameCells) {
  const uint32_t cells[4] = {0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000};
  struct Case {
    WORD bits;
    DWORD compression;
    DWORD masks[3];
  };
  const Case cases[] = {
      {1, BI_RGB, {}},
      {4, BI_RGB, {}},
      {8, BI_RGB, {}},
      {16, BI_RGB, {}},
      {24, BI_RGB, {}},
      {32, BI_RGB, {}},
      {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
      {32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}},
  };
  for (const Case& k : cases) {
    Info info(4, 2, k.bits, k.compression);
    info.masks(k.masks[0], k.masks[1], k.masks[2]);
    if (k.bits <= 8) {
      info.color(0, 0, 0, 0);
      info.color(1, 255, 255, 255);
      info.color(2, 0, 0, 255);
      info.color(3, 255, 0, 0);
    }
    DibLayout l;
    ASSERT_TRUE(zorvic::raster::read_dib_info(info.get(), DIB_RGB_COLORS, nullptr, 0, l));
    std::vector<uint8_t> bits(l.image_size, 0xAA);
    // Written into the middle of the top row, read back from an offset.
    const int n = k.bits == 1 ? 2 : 4;
    zorvic::raster::cells_to_dib(l, bits.data(), 0, 0, n, cells);
    uint32_t back[4] = {};
    zorvic::raster::dib_to_cells(l, bits.data(), 0, 1, n - 1, back);
    for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(back[i], cells[i + 1]) << k.bits << " bits, " << i;
    // The top row of a bottom-up DIB is the last row stored.
    EXPECT_EQ(zorvic::raster::dib_row(l, bits.data(), 0), bits.data() + l.stride);
  }
}

TEST(DibRows, ChannelsNarrowByTruncationAndWidenByRepeatingHighBits) {
  // 5-5-5: 0x12 keeps its high five bits (2), which widen back to 0x10.
  EXPECT_EQ(zorvic::raster::channel_to(0x12, 0x7C00), 2u << 10);
  EXPECT_EQ(zorvic::raster::channel_from(2u << 10, 0x7C00), 0x10u);
  EXPECT_EQ(zorvic::raster::channel_from(0x7C00, 0x7C00), 0xFFu);
  EXPECT_EQ(zorvic::raster::channel_from(0x4210, 0x7C00), 0x84u);
  // Six bits of green, and masks wider than 8 bits.
  EXPECT_EQ(zorvic::raster::channel_from(0x07E0, 0x07E0), 0xFFu);
  EXPECT_EQ(zorvic::raster::channel_from(0x0020, 0x07E0), 0x04u);
  EXPECT_EQ(zorvic::raster::channel_from(0x3FF00000, 0x3FF00000), 0xFFu);
  EXPECT_EQ(zorvic::raster::channel_from(0xFFFF, 0), 0u);
  // The nearest entry wins, the first of equals.
  const std::vector<uint32_t> table = {0x000000, 0xFF0000, 0xFF0000, 0xFFFFFF};
  EXPECT_EQ(zorvic::raster::nearest_index(table, 0xC80000), 1u);
  EXPECT_EQ(zorvic::raster::nearest_index(table, 0x00C800), 0u);
  EXPECT_EQ(zorvic::raster::nearest_index(table, 0xC8C8C8), 3u);
}

TEST(DibRows, RunLengthDataIsDecodedAndOverrunsRefused) {
  Info info(4, 2, 8, BI_RLE8, 3);
  info.color(0, 0, 0, 0);
  info.color(1, 255, 0, 0);
  info.color(2, 0, 0, 255);
  DibLayout l;
  ASSERT_TRUE(zorvic::raster::read_dib_info(info.get(), DIB_RGB_COLORS, nullptr, 0, l, true));
  // Bottom row: two of 1, then an absolute run 2 2 1 cut to the width;
  // end of line; top row: a delta of one pixel, then one 2 at x = 1; end.
  const uint8_t data[] = {2, 1, 0, 3, 2, 2, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1};
  std::vector<uint32_t> cells;
  ASSERT_TRUE(zorvic::raster::decode_rle(l, data, sizeof data, 0x123456, cells));
  const std::vector<uint32_t> want = {0x123456, 0x0000FF, 0x123456, 0x123456,
                                      0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
  EXPECT_EQ(cells, want);
  // An absolute run longer than the data, a delta cut short.
  const uint8_t overrun[] = {0, 200, 1, 1};
  EXPECT_FALSE(zorvic::raster::decode_rle(l, overrun, sizeof overrun, 0, cells));
  const uint8_t short_delta[] = {0, 2, 1};
  EXPECT_FALSE(zorvic::raster::decode_rle(l, short_delta, sizeof short_delta, 0, cells));
  const uint8_t odd[] = {1};
  EXPECT_FALSE(zorvic::raster::decode_rle(l, odd, sizeof odd, 0, cells));
}

// A memory context holding a new section of the header.
struct Section {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
  explicit Section(Info& info) {
    bitmap = CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) old = SelectObject(dc, bitmap);
  }
  ~Section() {
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
};

TEST(DibSection, ProgramWritesAreSeenByDrawingAtEveryDepth) {
  struct Case {
    WORD bits;
    // The bytes of a pixel that stands for pure blue, and what GetPixel gives.
    std::vector<uint8_t> blue;
    COLORREF seen;
  };
  const Case cases[] = {
      {8, {2}, RGB(0, 0, 255)},
      {16, {0x1F, 0x00}, RGB(0, 0, 255)},
      {24, {0xFF, 0x00, 0x00}, RGB(0, 0, 255)},
      {32, {0xFF, 0x00, 0x00, 0x7F}, RGB(0, 0, 255)},
  };
  for (const Case& k : cases) {
    Info info(3, 2, k.bits);
    info.color(2, 0, 0, 255);
    Section s(info);
    ASSERT_NE(s.bitmap, nullptr) << k.bits;
    ASSERT_NE(s.bits, nullptr);
    // The last row in memory is the top row of a bottom-up section.
    const size_t stride = (3 * k.bits + 31) / 32 * 4;
    std::memcpy(static_cast<uint8_t*>(s.bits) + stride + k.blue.size(), k.blue.data(),
                k.blue.size());
    GdiFlush();
    EXPECT_EQ(GetPixel(s.dc, 1, 0), k.seen) << k.bits;
    EXPECT_EQ(GetPixel(s.dc, 1, 1), RGB(0, 0, 0)) << k.bits;
    // And copied elsewhere by BitBlt.
    HDC other = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateBitmap(3, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(other, target);
    EXPECT_TRUE(BitBlt(other, 0, 0, 3, 2, s.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(other, 1, 0), k.seen) << k.bits;
    SelectObject(other, old);
    DeleteDC(other);
    DeleteObject(target);
  }
}

TEST(DibSection, DrawingReachesTheBitsAsTheDepthHoldsIt) {
  struct Case {
    WORD bits;
    COLORREF drawn;
    std::vector<uint8_t> stored;  // the pixel's bytes after GdiFlush
    COLORREF read;                // GetPixel after GdiFlush
  };
  const Case cases[] = {
      // 5-5-5 keeps the high bits of each channel and widens them back.
      {16, RGB(0x12, 0x34, 0x56), {0xCA, 0x08}, RGB(0x10, 0x31, 0x52)},
      {16, RGB(7, 7, 7), {0x00, 0x00}, RGB(0, 0, 0)},
      {16, RGB(255, 255, 255), {0xFF, 0x7F}, RGB(255, 255, 255)},
      // The nearest of black, red and white.
      {8, RGB(200, 0, 0), {1}, RGB(255, 0, 0)},
      {8, RGB(0, 200, 0), {0}, RGB(0, 0, 0)},
      {8, RGB(200, 200, 200), {2}, RGB(255, 255, 255)},
      {24, RGB(1, 2, 3), {3, 2, 1}, RGB(1, 2, 3)},
      {32, RGB(1, 2, 3), {3, 2, 1, 0}, RGB(1, 2, 3)},
  };
  for (const Case& k : cases) {
    Info info(2, -1, k.bits, BI_RGB, k.bits == 8 ? 3 : 0);
    info.color(0, 0, 0, 0);
    info.color(1, 255, 0, 0);
    info.color(2, 255, 255, 255);
    Section s(info);
    ASSERT_NE(s.bitmap, nullptr);
    SetPixel(s.dc, 1, 0, k.drawn);
    GdiFlush();
    const uint8_t* p = static_cast<const uint8_t*>(s.bits) + k.stored.size();
    EXPECT_EQ(std::vector<uint8_t>(p, p + k.stored.size()), k.stored)
        << k.bits << " " << std::hex << k.drawn;
    EXPECT_EQ(GetPixel(s.dc, 1, 0), k.read) << k.bits << " " << std::hex << k.drawn;
  }
}

TEST(DibSection, RecordsAndRefusals) {
  Info info(4, -2, 16);
  Section s(info);
  ASSERT_NE(s.bitmap, nullptr);
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectA(s.bitmap, sizeof ds, &ds), (int)sizeof ds);
  EXPECT_EQ(ds.dsBm.bmWidth, 4);
  EXPECT_EQ(ds.dsBm.bmHeight, 2);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 8);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 16);
  EXPECT_EQ(ds.dsBm.bmBits, s.bits);
  EXPECT_EQ(ds.dsBmih.biSize, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(ds.dsBmih.biHeight, 2);
  EXPECT_EQ(ds.dsBmih.biCompression, (DWORD)BI_BITFIELDS);
  EXPECT_EQ(ds.dsBmih.biSizeImage, 16u);
  EXPECT_EQ(ds.dsBitfields[0], 0x7C00u);
  EXPECT_EQ(ds.dsBitfields[2], 0x001Fu);
  // A buffer between the two records gets the BITMAP; a smaller one nothing.
  EXPECT_EQ(GetObjectA(s.bitmap, 0, nullptr), (int)sizeof(BITMAP));
  EXPECT_EQ(GetObjectA(s.bitmap, sizeof ds - 1, &ds), (int)sizeof(BITMAP));
  EXPECT_EQ(GetObjectA(s.bitmap, sizeof(BITMAP) - 1, &ds), 0);

  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = reinterpret_cast<void*>(1);
  Info zero(0, 1, 8);
  EXPECT_EQ(CreateDIBSection(dc, zero.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  EXPECT_EQ(CreateDIBSection(dc, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  Info ok(1, 1, 8);
  EXPECT_EQ(CreateDIBSection(dc, ok.get(), DIB_RGB_COLORS, &bits, reinterpret_cast<HANDLE>(8), 0),
            nullptr);
  Info huge(100000, 100000, 32);
  EXPECT_EQ(CreateDIBSection(dc, huge.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  DeleteDC(dc);
}

TEST(DibSection, ColourTablesAreReadAndReplaced) {
  Info info(2, 1, 1);
  info.color(0, 0, 0, 0);
  info.color(1, 255, 255, 255);
  Section s(info);
  ASSERT_NE(s.bitmap, nullptr);
  static_cast<uint8_t*>(s.bits)[0] = 0x40;  // pixel 1 is entry 1
  GdiFlush();
  EXPECT_EQ(GetPixel(s.dc, 1, 0), RGB(255, 255, 255));
  RGBQUAD table[4] = {};
  EXPECT_EQ(GetDIBColorTable(s.dc, 0, 4, table), 2u);
  EXPECT_EQ(table[1].rgbRed, 255);
  const RGBQUAD green = {0, 255, 0, 0};
  EXPECT_EQ(SetDIBColorTable(s.dc, 1, 5, &green), 1u);
  EXPECT_EQ(GetPixel(s.dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetDIBColorTable(s.dc, 2, 1, table), 0u);
  HDC plain = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBColorTable(plain, 0, 1, table), 0u);
  DeleteDC(plain);
}

TEST(DibBits, TheHeaderQueryFillsTheHeaderThenTheTable) {
  struct Case {
    UINT bits;
    WORD depth;
    DWORD compression;
    DWORD size_image;
  };
  const Case cases[] = {
      {1, 1, BI_RGB, 12},
      {8, 8, BI_RGB, 24},
      {16, 16, BI_BITFIELDS, 36},
      {32, 32, BI_BITFIELDS, 60},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& k : cases) {
    HBITMAP b = CreateBitmap(5, 3, 1, k.bits, nullptr);
    Info info(0, 0, 0);
    EXPECT_EQ(GetDIBits(dc, b, 0, 0, nullptr, info.get(), DIB_RGB_COLORS), 3);
    EXPECT_EQ(info.h.biWidth, 5);
    EXPECT_EQ(info.h.biHeight, 3);
    EXPECT_EQ(info.h.biBitCount, k.depth);
    EXPECT_EQ(info.h.biCompression, k.compression) << k.bits;
    EXPECT_EQ(info.h.biSizeImage, k.size_image) << k.bits;
    EXPECT_EQ(info.h.biClrUsed, 0u);
    // The second call, bit count known, gives the masks or the table.
    EXPECT_EQ(GetDIBits(dc, b, 0, 0, nullptr, info.get(), DIB_RGB_COLORS), 1);
    DWORD first[3];
    std::memcpy(first, info.colors, sizeof first);
    if (k.bits == 16) {
      EXPECT_EQ(first[0], 0x7C00u);
    }
    if (k.bits == 32) {
      EXPECT_EQ(first[0], 0xFF0000u);
    }
    if (k.bits == 1) {
      EXPECT_EQ(first[1], 0xFFFFFFu);
    }
    if (k.bits == 8) {
      EXPECT_EQ(first[1], 0x800000u);
    }
    DeleteObject(b);
  }
  Info info(0, 0, 0);
  EXPECT_EQ(GetDIBits(nullptr, CreateBitmap(1, 1, 1, 1, nullptr), 0, 0, nullptr, info.get(), 0), 0);
  EXPECT_EQ(GetDIBits(dc, nullptr, 0, 0, nullptr, info.get(), 0), 0);
  DeleteDC(dc);
}

TEST(DibBits, RowsGoOutAndBackInBothOrdersFromAStartScan) {
  // A 2 x 3 bitmap: rows red, green, blue from the top.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateBitmap(2, 3, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  const COLORREF rows[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) SetPixel(dc, x, y, rows[y]);
  SelectObject(dc, old);
  struct Case {
    LONG height;
    UINT start, lines;
    int copied;
    std::vector<DWORD> first_pixels;  // the first pixel of each row written
  };
  const Case cases[] = {
      {3, 0, 3, 3, {0x0000FF, 0x00FF00, 0xFF0000}},  // bottom-up: the bottom row first
      {3, 1, 5, 2, {0x00FF00, 0xFF0000}},
      {-3, 0, 3, 3, {0xFF0000, 0x00FF00, 0x0000FF}},
      {-3, 2, 1, 1, {0x0000FF}},
      {3, 3, 1, 0, {}},
  };
  for (const Case& k : cases) {
    Info info(2, k.height, 32);
    std::vector<DWORD> out(6, 0xDEADBEEF);
    EXPECT_EQ(GetDIBits(dc, b, k.start, k.lines, out.data(), info.get(), DIB_RGB_COLORS), k.copied);
    for (size_t i = 0; i < k.first_pixels.size(); ++i) EXPECT_EQ(out[2 * i], k.first_pixels[i]);
  }
  // SetDIBits: one 8-bit row into the middle row of the bitmap.
  Info info(2, 3, 8, BI_RGB, 2);
  info.color(1, 10, 20, 30);
  const uint8_t row[4] = {1, 0, 0, 0};
  EXPECT_EQ(SetDIBits(dc, b, 1, 1, row, info.get(), DIB_RGB_COLORS), 1);
  SelectObject(dc, b);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  SelectObject(dc, old);
  EXPECT_EQ(SetDIBits(dc, b, 0, 1, nullptr, info.get(), DIB_RGB_COLORS), 0);
  DeleteDC(dc);
  DeleteObject(b);
}

TEST(DibBits, DepthsBelowTheDisplaysReadBackInTheirColours) {
  HDC dc = CreateCompatibleDC(nullptr);
  // 8 bits: indices into the default table.
  const uint8_t indices[4] = {1, 9, 246, 255};
  HBITMAP b8 = CreateBitmap(4, 1, 1, 8, indices);
  Info info(4, 1, 32);
  DWORD out[4];
  ASSERT_EQ(GetDIBits(dc, b8, 0, 1, out, info.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(out[0], 0x800000u);
  EXPECT_EQ(out[1], 0xA6CAF0u);
  EXPECT_EQ(out[2], 0xFFFBF0u);
  EXPECT_EQ(out[3], 0xFFFFFFu);
  // 16 bits: 5-5-5 words.
  const WORD words[2] = {0x7FFF, 0x4210};
  HBITMAP b16 = CreateBitmap(2, 1, 1, 16, words);
  Info info16(2, 1, 32);
  ASSERT_EQ(GetDIBits(dc, b16, 0, 1, out, info16.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(out[0], 0xFFFFFFu);
  EXPECT_EQ(out[1], 0x848484u);
  // Colours set into an 8-bit bitmap become its nearest entries.
  Info in(1, 1, 32);
  const DWORD pale = 0x00C8C8C8;
  ASSERT_EQ(SetDIBits(dc, b8, 0, 1, &pale, in.get(), DIB_RGB_COLORS), 1);
  ASSERT_EQ(GetDIBits(dc, b8, 0, 1, out, info.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(out[0], 0xC0C0C0u);
  DeleteObject(b8);
  DeleteObject(b16);
  DeleteDC(dc);
}

TEST(DibBits, SetDIBitsToDeviceTakesItsSourceFromTheLowerLeft) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  // A 2 x 3 bottom-up 8-bit DIB: stored rows 0 (bottom), 1, 2 in colours 1, 2, 3.
  Info info(2, 3, 8, BI_RGB, 4);
  info.color(1, 255, 0, 0);
  info.color(2, 0, 255, 0);
  info.color(3, 0, 0, 255);
  const uint8_t bits[12] = {1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0};
  struct Case {
    const char* what;
    int src_y;
    DWORD height;
    UINT start, lines;
    const uint8_t* given;
    int result;                    // the rows given below the source's top
    std::vector<COLORREF> column;  // x = 1, rows 0..3
  };
  const COLORREF R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), W = RGB(255, 255, 255);
  const Case cases[] = {
      {"whole", 0, 3, 0, 3, bits, 3, {B, G, R, W}},
      {"the lower two from src_y 0", 0, 2, 0, 3, bits, 2, {G, R, W, W}},
      {"from src_y 1", 1, 2, 0, 3, bits, 3, {B, G, W, W}},
      {"only stored row 1 given", 0, 3, 1, 1, bits + 4, 1, {W, G, W, W}},
      {"taller than the DIB", 0, 4, 0, 3, bits, 3, {W, B, G, R}},
  };
  for (const Case& k : cases) {
    RECT all = {0, 0, 4, 4};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(SetDIBitsToDevice(dc, 1, 0, 1, k.height, 0, k.src_y, k.start, k.lines, k.given,
                                info.get(), DIB_RGB_COLORS),
              k.result)
        << k.what;
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(GetPixel(dc, 1, y), k.column[y]) << k.what << " row " << y;
    EXPECT_EQ(GetPixel(dc, 0, 0), W) << k.what;
    EXPECT_EQ(GetPixel(dc, 2, 0), W) << k.what;
  }
  // Past the surface and the DIB: nothing outside is touched, nothing fails.
  RECT all = {0, 0, 4, 4};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(SetDIBitsToDevice(dc, 3, 3, 100, 100, -5, -5, 0, 3, bits, info.get(), DIB_RGB_COLORS),
            3);
  EXPECT_EQ(SetDIBitsToDevice(dc, -1000, -1000, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0, 3, bits,
                              info.get(), DIB_RGB_COLORS),
            3);
  EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 1, 1, 0, 0, 0, 1, nullptr, info.get(), DIB_RGB_COLORS), 0);
  SelectObject(dc, old);
  DeleteObject(b);
  DeleteDC(dc);
}

// The bits of a section's pixels that no colour mask takes (the top bit of
// a 5-5-5 pixel, the top byte of a 32-bit one) take part in raster
// operations as on Win32: an inversion inverts them, WHITENESS sets them,
// a fill clears them, and a pixel the operation leaves alone keeps them.
TEST(DibSection, SpareBitsTakePartInRasterOperations) {
  struct Case {
    const char* name;
    WORD bits;
    DWORD compression;
    DWORD masks[3];
    uint32_t pixel;     // written by the program into pixels 0 and 1
    uint32_t inverted;  // pixel 0 after DSTINVERT
    uint32_t white;     // pixel 0 after WHITENESS
  };
  const Case cases[] = {
      {"5-5-5", 16, BI_RGB, {}, 0x8421, 0x7BDE, 0xFFFF},
      {"5-5-5 clear", 16, BI_RGB, {}, 0x0421, 0xFBDE, 0xFFFF},
      {"5-6-5", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 0x8421, 0x7BDE, 0xFFFF},
      {"32 blue first", 32, BI_RGB, {}, 0x5A102030, 0xA5EFDFCF, 0xFFFFFFFF},
      {"32 red first",
       32,
       BI_BITFIELDS,
       {0x000000FF, 0x0000FF00, 0x00FF0000},
       0x5A102030,
       0xA5EFDFCF,
       0xFFFFFFFF},
  };
  for (const Case& k : cases) {
    struct {
      BITMAPINFOHEADER h;
      DWORD masks[3];
    } info{};
    info.h = {sizeof(BITMAPINFOHEADER), 2, -1, 1, k.bits, k.compression, 0, 0, 0, 0, 0};
    std::memcpy(info.masks, k.masks, sizeof info.masks);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP b = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                 nullptr, 0);
    ASSERT_NE(b, nullptr) << k.name;
    HGDIOBJ old = SelectObject(dc, b);
    auto pixel = [&](int x) -> uint32_t {
      if (k.bits == 16) return static_cast<uint16_t*>(bits)[x];
      return static_cast<uint32_t*>(bits)[x];
    };
    auto write = [&](uint32_t v) {
      GdiFlush();
      for (int x = 0; x < 2; ++x) {
        if (k.bits == 16)
          static_cast<uint16_t*>(bits)[x] = static_cast<uint16_t>(v);
        else
          static_cast<uint32_t*>(bits)[x] = v;
      }
    };
    struct Step {
      DWORD rop;
      uint32_t expected;
    };
    for (const Step& step :
         {Step{DSTINVERT, k.inverted}, Step{WHITENESS, k.white}, Step{BLACKNESS, 0}}) {
      write(k.pixel);
      PatBlt(dc, 0, 0, 1, 1, step.rop);
      GdiFlush();
      EXPECT_EQ(pixel(0), step.expected) << k.name << " rop " << std::hex << step.rop;
      EXPECT_EQ(pixel(1), k.pixel) << k.name << " rop " << std::hex << step.rop;
    }
    SelectObject(dc, old);
    DeleteObject(b);
    DeleteDC(dc);
  }
}

// A 32-bit section's pixels, the program's fourth bytes set, after one
// drawing call that covers pixel 0 of the row only.
struct FourthByteSection {
  HDC dc = CreateCompatibleDC(nullptr);
  uint32_t* pixels = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  static constexpr uint32_t kUnder[4] = {0x44332211, 0x88776655, 0xCCBBAA99, 0x00FFEEDD};
  FourthByteSection() {
    Info info(4, -1, 32);
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint32_t*>(bits);
    old = SelectObject(dc, bitmap);
  }
  ~FourthByteSection() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void reset() {
    GdiFlush();
    std::memcpy(pixels, kUnder, sizeof kUnder);
  }
};

// Win32 works a mix on the whole 32-bit pixel: a shape's interior and a
// painted region through each SetROP2 mix take the brush's fourth byte (0)
// against the pixel's, so R2_NOT inverts it, R2_XORPEN keeps it and
// R2_WHITE sets it.  The values are the reference's, for the brush colour
// 0x3CF00F over the pixel 0x44332211; the other pixels are left alone.
TEST(DibSection, MixesWorkOnTheWholePixelOfA32BitSection) {
  const uint32_t expected[16] = {
      0x00000000, 0xBBC00DE0, 0x44030210, 0xFFC30FF0, 0x000CD00E, 0xBBCCDDEE,
      0x440FD21E, 0xFFCFDFFE, 0x00302001, 0xBBF02DE1, 0x44332211, 0xFFF32FF1,
      0x003CF00F, 0xBBFCFDEF, 0x443FF21F, 0xFFFFFFFF,
  };
  FourthByteSection s;
  HBRUSH brush = CreateSolidBrush(RGB(0x3C, 0xF0, 0x0F));
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  SelectObject(s.dc, brush);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  struct Drawer {
    const char* name;
    void (*draw)(HDC, HRGN);
  };
  const Drawer drawers[] = {
      {"Rectangle", [](HDC dc, HRGN) { Rectangle(dc, 0, 0, 2, 2); }},
      {"Polygon",
       [](HDC dc, HRGN) {
         const POINT square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
         Polygon(dc, square, 4);
       }},
      {"PaintRgn", [](HDC dc, HRGN r) { PaintRgn(dc, r); }},
  };
  for (const Drawer& d : drawers) {
    for (int mix = R2_BLACK; mix <= R2_WHITE; ++mix) {
      s.reset();
      SetROP2(s.dc, mix);
      d.draw(s.dc, region);
      GdiFlush();
      EXPECT_EQ(s.pixels[0], expected[mix - 1]) << d.name << " mix " << mix;
      for (int x = 1; x < 4; ++x)
        EXPECT_EQ(s.pixels[x], FourthByteSection::kUnder[x]) << d.name << " mix " << mix;
    }
  }
  // A 32-bit bitmap of CreateBitmap keeps its fourth bytes the same way.
  HBITMAP b = CreateBitmap(4, 1, 1, 32, FourthByteSection::kUnder);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old_bitmap = SelectObject(dc, b);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetROP2(dc, R2_NOT);
  Rectangle(dc, 0, 0, 5, 2);
  uint32_t out[4] = {};
  ASSERT_EQ(GetBitmapBits(b, sizeof out, out), static_cast<LONG>(sizeof out));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(out[x], ~FourthByteSection::kUnder[x]) << x;
  SelectObject(dc, old_bitmap);
  DeleteObject(b);
  DeleteDC(dc);
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(region);
  DeleteObject(brush);
}

// StretchBlt between 32-bit sections onto the same size, or enlarging,
// works on whole pixels as BitBlt does (the reference's values); into a
// destination that keeps no fourth byte the source's do not travel.
TEST(DibSection, StretchesThroughRasterOperationsKeepTheFourthByte) {
  FourthByteSection dest, src;
  const uint32_t source[4] = {0x5A302010, 0xA5605040, 0xFF908070, 0x00030201};
  GdiFlush();
  std::memcpy(src.pixels, source, sizeof source);
  struct Case {
    const char* name;
    DWORD rop;
    int src_width;
    uint32_t expected[4];
  };
  const Case cases[] = {
      {"SRCINVERT", SRCINVERT, 4, {0x1E030201, 0x2D173615, 0x332B2AE9, 0x00FCECDC}},
      {"NOTSRCCOPY", NOTSRCCOPY, 4, {0xA5CFDFEF, 0x5A9FAFBF, 0x006F7F8F, 0xFFFCFDFE}},
      {"DSTINVERT", DSTINVERT, 4, {0xBBCCDDEE, 0x778899AA, 0x33445566, 0xFF001122}},
      {"SRCINVERT doubled", SRCINVERT, 2, {0x1E030201, 0xD2474645, 0x69DBFAD9, 0xA59FBE9D}},
  };
  for (const Case& k : cases) {
    dest.reset();
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 4, 1, src.dc, 0, 0, k.src_width, 1, k.rop)) << k.name;
    GdiFlush();
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.pixels[x], k.expected[x]) << k.name << " " << x;
  }
  // Through a 24-bit section and back: nothing of the fourth bytes remains.
  Info info(4, -1, 24);
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, b);
  for (DWORD rop : {SRCCOPY, SRCINVERT}) {
    PatBlt(dc, 0, 0, 4, 1, BLACKNESS);
    ASSERT_TRUE(StretchBlt(dc, 0, 0, 4, 1, src.dc, 0, 0, 4, 1, rop));
    dest.reset();
    BitBlt(dest.dc, 0, 0, 4, 1, dc, 0, 0, SRCCOPY);
    GdiFlush();
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(dest.pixels[x], source[x] & 0x00FFFFFF) << std::hex << rop << " " << x;
  }
  SelectObject(dc, old);
  DeleteObject(b);
  DeleteDC(dc);
}

}  // namespace
