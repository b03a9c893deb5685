// StretchBlt: which source cells each destination cell reads (enlarging,
// shrinking, mirrored extents on either side), how shrinking combines them
// in each stretch mode, clipping to the destination and the source, raster
// operations and conversions on the way, checked by reading pixels back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "windows.h"

namespace {

// A 32-bit memory context of w x h, every cell black.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  Canvas(int w, int h, UINT bits = 32) : bitmap(CreateBitmap(w, h, 1, bits, nullptr)) {
    SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, w, h, nullptr, 0, 0, BLACKNESS);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// Source cell i holds bit i alone, so that a destination cell read back
// says which source cells reached it, and how (one, all ANDed, all ORed).
COLORREF bit_cell(int i) {
  const DWORD v = 1u << i;
  return RGB(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
DWORD bits_of(COLORREF c) {
  return GetRValue(c) | (GetGValue(c) << 8) | (GetBValue(c) << 16);
}
// The cell, or the cells, of bits `v` as "3" or "2+3+4".
std::string cells_of(DWORD v) {
  std::string s;
  for (int k = 0; k < 24; ++k)
    if (v >> k & 1) s += (s.empty() ? "" : "+") + std::to_string(k);
  return s.empty() ? "-" : s;
}

// A row (or column) of `n` bit cells, stretched onto `d` cells.
std::vector<std::string> stretch_line(int n, int d, int mode, bool vertical, bool and_cells) {
  Canvas src(vertical ? 1 : n, vertical ? n : 1);
  for (int i = 0; i < n; ++i) {
    COLORREF c = bit_cell(i);
    if (and_cells) c = ~c & 0x00FFFFFF;
    SetPixel(src.dc, vertical ? 0 : i, vertical ? i : 0, c);
  }
  Canvas dst(d + 1, d + 1);
  SetStretchBltMode(dst.dc, mode);
  if (vertical)
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 1, d, src.dc, 0, 0, 1, n, SRCCOPY));
  else
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, d, 1, src.dc, 0, 0, n, 1, SRCCOPY));
  std::vector<std::string> out;
  for (int i = 0; i < d; ++i) {
    DWORD v = bits_of(GetPixel(dst.dc, vertical ? 0 : i, vertical ? i : 0));
    if (and_cells) v = ~v & 0x00FFFFFF;
    out.push_back(cells_of(v));
  }
  return out;
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  size_t a = 0;
  while (a <= s.size()) {
    size_t b = s.find(' ', a);
    if (b == std::string::npos) b = s.size();
    out.push_back(s.substr(a, b - a));
    a = b + 1;
  }
  return out;
}

// What the Win32 reference gives for these sizes: shrinking puts runs of
// source cells under one destination cell; COLORONCOLOR keeps a run's last
// cell across and its first down; a single destination cell takes all the
// source cells but the last.
TEST(GdiStretch, ChoosesSourceCellsAsWin32) {
  struct Case {
    int n, d;
    const char* runs;    // BLACKONWHITE / WHITEONBLACK
    const char* across;  // COLORONCOLOR, horizontally
    const char* down;    // COLORONCOLOR, vertically
  };
  const Case cases[] = {
      {8, 4, "0+1 2+3 4+5 6+7", "1 3 5 7", "0 2 4 6"},
      {7, 3, "0+1 2+3+4 5+6", "1 4 6", "0 2 5"},
      {10, 3, "0+1+2 3+4+5+6 7+8+9", "2 6 9", "0 3 7"},
      {5, 1, "0+1+2+3", "3", "0"},
      {8, 5, "0+1 2 3+4 5 6+7", "1 2 4 5 7", "0 2 3 5 6"},
      {20, 9, "0+1 2+3 4+5+6 7+8 9+10 11+12 13+14+15 16+17 18+19", "1 3 6 8 10 12 15 17 19",
       "0 2 4 7 9 11 13 16 18"},
      {4, 8, "0 0 1 1 2 2 3 3", "0 0 1 1 2 2 3 3", "0 0 1 1 2 2 3 3"},
      {3, 7, "0 0 1 1 1 2 2", "0 0 1 1 1 2 2", "0 0 1 1 1 2 2"},
      {4, 6, "0 0 1 2 2 3", "0 0 1 2 2 3", "0 0 1 2 2 3"},
      {2, 7, "0 0 0 0 1 1 1", "0 0 0 0 1 1 1", "0 0 0 0 1 1 1"},
      {1, 5, "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0"},
      {6, 6, "0 1 2 3 4 5", "0 1 2 3 4 5", "0 1 2 3 4 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " -> " + std::to_string(c.d));
    EXPECT_EQ(stretch_line(c.n, c.d, WHITEONBLACK, false, false), split(c.runs));
    EXPECT_EQ(stretch_line(c.n, c.d, WHITEONBLACK, true, false), split(c.runs));
    EXPECT_EQ(stretch_line(c.n, c.d, BLACKONWHITE, false, true), split(c.runs));
    EXPECT_EQ(stretch_line(c.n, c.d, BLACKONWHITE, true, true), split(c.runs));
    EXPECT_EQ(stretch_line(c.n, c.d, COLORONCOLOR, false, false), split(c.across));
    EXPECT_EQ(stretch_line(c.n, c.d, COLORONCOLOR, true, false), split(c.down));
  }
}

// The nearest-cell rule, one destination cell at a time, found by search
// rather than by formula: enlarging, destination cell k (counted from its
// origin) reads the first source cell v with 2d(v + 1) >= (2k + 1)n;
// shrinking, source cell j belongs to the first destination cell k with
// 2n(k + 1) >= (2j + 1)d; a single destination cell of an unmirrored
// stretch (`plain`) leaves out the last source cell.
int model_cell(int k, int n, int d, bool last, bool plain) {
  if (d >= n) {
    int v = 0;
    while (2LL * d * (v + 1) < (2LL * k + 1) * n) ++v;
    return v;
  }
  int lo = -1, hi = -1;
  for (int j = 0; j < n; ++j) {
    int owner = 0;
    while (2LL * n * (owner + 1) < (2LL * j + 1) * d) ++owner;
    if (owner != k) continue;
    if (lo < 0) lo = j;
    hi = j;
  }
  if (d == 1 && n > 1 && plain) hi = n - 2;
  return last ? hi : lo;
}

// COLORONCOLOR over a table of sizes, mirrored on either side or both,
// against the model: the k-th destination cell from its origin reads the
// model's cell from the source's origin, each origin's rectangle running
// left (up) for a negative extent.
TEST(GdiStretch, DeletingStretchMatchesNearestCellModel) {
  constexpr int S = 14;
  Canvas src(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) SetPixel(src.dc, x, y, RGB(x * 15 + 5, y * 15 + 5, 77));
  const int sizes[][4] = {{14, 14, 28, 28}, {14, 14, 7, 7}, {7, 3, 3, 7},  {1, 1, 9, 4},
                          {5, 9, 13, 2},    {14, 1, 1, 14}, {3, 14, 11, 5}};
  const int signs[][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (const auto& z : sizes) {
    for (const auto& sg : signs) {
      const int n = z[0], m = z[1], d = z[2], e = z[3];
      const int dw = d * sg[0], sw = n * sg[1], dh = e * sg[0], sh = m * sg[1];
      const int dx = dw > 0 ? 1 : d, dy = dh > 0 ? 1 : e;  // origins
      const int sx = sw > 0 ? 0 : n - 1, sy = sh > 0 ? 0 : m - 1;
      SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh) + " -> " + std::to_string(dw) +
                   "x" + std::to_string(dh));
      Canvas dst(30, 30);
      SetStretchBltMode(dst.dc, COLORONCOLOR);
      ASSERT_TRUE(StretchBlt(dst.dc, dx, dy, dw, dh, src.dc, sx, sy, sw, sh, SRCCOPY));
      int wrong = 0;
      for (int ky = 0; ky < e; ++ky)
        for (int kx = 0; kx < d; ++kx) {
          const int px = dw > 0 ? dx + kx : dx - kx, py = dh > 0 ? dy + ky : dy - ky;
          const bool plain = dw > 0 && sw > 0;
          const int vx = model_cell(kx, n, d, true, plain), vy = model_cell(ky, m, e, false, plain);
          const int cx = sw > 0 ? sx + vx : sx - vx, cy = sh > 0 ? sy + vy : sy - vy;
          if (GetPixel(dst.dc, px, py) != GetPixel(src.dc, cx, cy)) ++wrong;
        }
      EXPECT_EQ(wrong, 0);
      // Nothing outside the rectangle changed.
      EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0));
      EXPECT_EQ(GetPixel(dst.dc, d + 1, e + 1), RGB(0, 0, 0));
    }
  }
}

// Every stretch mode but HALFTONE, with operations that copy, read the
// destination and read a pattern, through no clip and through a clip of
// two boxes, against the model cell by cell: a destination cell combines
// the run of source cells the model gives it (AND, OR, or COLORONCOLOR's
// last across and first down).  The sizes cover doubling, halving, other
// ratios, one size kept and one changed, and the same size.
TEST(GdiStretch, EveryModeAndOperationMatchesTheModel) {
  constexpr int S = 26, D = 30;
  auto src_cell = [](int x, int y) -> COLORREF {
    const DWORD h = static_cast<DWORD>(x * 7919 + y * 104729 + 12345) * 2654435761u;
    return (h >> 5) & 0x00FFFFFF;
  };
  auto dst_cell = [](int x, int y) -> COLORREF { return RGB(x * 8, y * 8, (x * y) & 0xFF); };
  Canvas src(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) SetPixel(src.dc, x, y, src_cell(x, y));
  Canvas tile(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(tile.dc, x, y, RGB(x * 32 + 31, 255 - y * 16, 0xA5));
  HBRUSH brush = CreatePatternBrush(tile.bitmap);
  struct Rop {
    DWORD code;
    COLORREF (*apply)(COLORREF p, COLORREF s, COLORREF d);
  };
  const Rop rops[] = {
      {SRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return s; }},
      {SRCINVERT, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; }},
      {MERGECOPY, [](COLORREF p, COLORREF s, COLORREF) { return p & s; }},
  };
  const int modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR};
  const int sizes[][4] = {{12, 12, 24, 24}, {24, 24, 12, 12}, {24, 21, 8, 7},  {7, 5, 17, 13},
                          {17, 13, 7, 5},   {20, 20, 20, 20}, {24, 3, 5, 24},  {9, 9, 1, 1},
                          {5, 24, 24, 1},   {13, 13, 26, 13}, {24, 12, 12, 24}};
  const int signs[][2] = {{1, 1}, {-1, 1}, {1, -1}};
  for (int clipped = 0; clipped < 2; ++clipped)
    for (const auto& z : sizes)
      for (const auto& sg : signs)
        for (int mode : modes)
          for (const Rop& rop : rops) {
            const int n = z[0], m = z[1], d = z[2], e = z[3];
            const int dw = d * sg[0], sw = n * sg[1], dh = e * sg[0], sh = m * sg[1];
            const int dx = dw > 0 ? 1 : d, dy = dh > 0 ? 1 : e;
            const int sx = sw > 0 ? 1 : n, sy = sh > 0 ? 2 : m + 1;
            const bool plain = dw > 0 && sw > 0;
            SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh) + " -> " +
                         std::to_string(dw) + "x" + std::to_string(dh) + " mode " +
                         std::to_string(mode) + " rop " + std::to_string(rop.code) +
                         (clipped ? " clipped" : ""));
            Canvas dst(D, D);
            for (int y = 0; y < D; ++y)
              for (int x = 0; x < D; ++x) SetPixel(dst.dc, x, y, dst_cell(x, y));
            if (clipped) {
              HRGN clip = CreateRectRgn(2, 3, 13, 11), other = CreateRectRgn(9, 14, 27, 26);
              CombineRgn(clip, clip, other, RGN_OR);
              SelectClipRgn(dst.dc, clip);
              DeleteObject(clip);
              DeleteObject(other);
            }
            SetStretchBltMode(dst.dc, mode);
            HGDIOBJ old = SelectObject(dst.dc, brush);
            ASSERT_TRUE(StretchBlt(dst.dc, dx, dy, dw, dh, src.dc, sx, sy, sw, sh, rop.code));
            SelectObject(dst.dc, old);
            SelectClipRgn(dst.dc, nullptr);  // GetPixel reads inside the clip only
            int wrong = 0;
            for (int py = 0; py < D; ++py)
              for (int px = 0; px < D; ++px) {
                const int kx = dw > 0 ? px - dx : dx - px, ky = dh > 0 ? py - dy : dy - py;
                const bool inside_clip = !clipped || (px >= 2 && px < 13 && py >= 3 && py < 11) ||
                                         (px >= 9 && px < 27 && py >= 14 && py < 26);
                COLORREF want = dst_cell(px, py);
                if (inside_clip && kx >= 0 && kx < d && ky >= 0 && ky < e) {
                  const int x0 = model_cell(kx, n, d, false, plain),
                            x1 = model_cell(kx, n, d, true, plain);
                  const int y0 = model_cell(ky, m, e, false, plain),
                            y1 = model_cell(ky, m, e, true, plain);
                  auto at = [&](int vx, int vy) {
                    return src_cell(sw > 0 ? sx + vx : sx - vx, sh > 0 ? sy + vy : sy - vy);
                  };
                  COLORREF s = mode == BLACKONWHITE ? 0x00FFFFFF : 0;
                  if (mode == COLORONCOLOR) {
                    s = at(x1, y0);
                  } else {
                    for (int vy = y0; vy <= y1; ++vy)
                      for (int vx = x0; vx <= x1; ++vx)
                        s = mode == BLACKONWHITE ? s & at(vx, vy) : s | at(vx, vy);
                  }
                  const COLORREF p = GetPixel(tile.dc, px % 8, py % 8);
                  want = rop.apply(p, s, want);
                }
                if (GetPixel(dst.dc, px, py) != want) ++wrong;
              }
            EXPECT_EQ(wrong, 0);
          }
  DeleteObject(brush);
}

// A copy onto the same size moves whole pixels as BitBlt does: the fourth
// byte of 32-bit sections included, whatever the stretch mode, and whether
// or not the rectangles start at the surfaces' edge.
TEST(GdiStretch, SameSizeKeepsTheFourthByteAsBitBlt) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC src_dc = CreateCompatibleDC(nullptr), dst_dc = CreateCompatibleDC(nullptr);
  void* src_bits = nullptr;
  void* dst_bits = nullptr;
  HBITMAP src = CreateDIBSection(src_dc, &info, DIB_RGB_COLORS, &src_bits, nullptr, 0);
  HBITMAP dst = CreateDIBSection(dst_dc, &info, DIB_RGB_COLORS, &dst_bits, nullptr, 0);
  ASSERT_TRUE(src_bits && dst_bits);
  HGDIOBJ old_src = SelectObject(src_dc, src), old_dst = SelectObject(dst_dc, dst);
  const DWORD source[8] = {0x5A302010, 0xA5605040, 0xFF908070, 0x00030201,
                           0x7F0A0B0C, 0x80FFFFFF, 0x01000000, 0xC0123456};
  const DWORD under[8] = {0x44332211, 0x88776655, 0xCCBBAA99, 0x0FFFEEDD,
                          0x11111111, 0x22222222, 0x33333333, 0x44444444};
  memcpy(src_bits, source, sizeof source);
  // SRCCOPY hands the source's bytes over unchanged.
  memcpy(dst_bits, under, sizeof under);
  ASSERT_TRUE(StretchBlt(dst_dc, 0, 0, 4, 2, src_dc, 0, 0, 4, 2, SRCCOPY));
  GdiFlush();
  EXPECT_EQ(memcmp(dst_bits, source, sizeof source), 0);
  const int modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR};
  struct Box {
    int x, y, w, h, sx, sy;
  };
  const Box boxes[] = {{0, 0, 4, 2, 0, 0}, {0, 1, 3, 1, 1, 0}, {1, 0, 2, 2, 2, 0}};
  for (int mode : modes)
    for (const Box& b : boxes) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " box " + std::to_string(&b - boxes));
      SetStretchBltMode(dst_dc, mode);
      memcpy(dst_bits, under, sizeof under);
      BitBlt(dst_dc, b.x, b.y, b.w, b.h, src_dc, b.sx, b.sy, SRCCOPY);
      GdiFlush();
      DWORD by_bitblt[8];
      memcpy(by_bitblt, dst_bits, sizeof by_bitblt);
      memcpy(dst_bits, under, sizeof under);
      ASSERT_TRUE(StretchBlt(dst_dc, b.x, b.y, b.w, b.h, src_dc, b.sx, b.sy, b.w, b.h, SRCCOPY));
      GdiFlush();
      for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<const DWORD*>(dst_bits)[i], by_bitblt[i]) << "pixel " << i;
    }
  SelectObject(src_dc, old_src);
  SelectObject(dst_dc, old_dst);
  DeleteObject(src);
  DeleteObject(dst);
  DeleteDC(src_dc);
  DeleteDC(dst_dc);
}

// Destination cells whose source lies outside the source surface stay as
// they were; the destination's clip and edges cut the rest without moving
// the mapping.
TEST(GdiStretch, ClipsToSourceAndDestination) {
  Canvas src(20, 1);
  for (int i = 0; i < 20; ++i) SetPixel(src.dc, i, 0, bit_cell(i));
  struct Case {
    int x, w, sx, sw;
    const char* row;  // destination cells 0..7
  };
  const Case cases[] = {
      {0, 8, 16, 8, "16 17 18 19 - - - -"}, {0, 8, 16, 4, "16 16 17 17 18 18 19 19"},
      {0, 8, -2, 4, "- - - - 0 0 1 1"},     {-4, 8, 0, 4, "2 2 3 3 - - - -"},
      {6, 8, 0, 4, "- - - - - - 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Canvas dst(8, 1);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(dst.dc, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, SRCCOPY));
    std::string row;
    for (int i = 0; i < 8; ++i) row += (i ? " " : "") + cells_of(bits_of(GetPixel(dst.dc, i, 0)));
    EXPECT_EQ(row, c.row);
  }
  // The clip: an enlarged copy cut to a window of the destination reads
  // there exactly what the unclipped copy has.
  Canvas whole(12, 12), clipped(12, 12);
  SetStretchBltMode(whole.dc, COLORONCOLOR);
  SetStretchBltMode(clipped.dc, COLORONCOLOR);
  HRGN clip = CreateRectRgn(3, 2, 9, 7);
  SelectClipRgn(clipped.dc, clip);
  DeleteObject(clip);
  StretchBlt(whole.dc, 0, 0, 12, 12, src.dc, 2, 0, 5, 1, SRCCOPY);
  StretchBlt(clipped.dc, 0, 0, 12, 12, src.dc, 2, 0, 5, 1, SRCCOPY);
  SelectClipRgn(clipped.dc, nullptr);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 3 && x < 9 && y >= 2 && y < 7;
      EXPECT_EQ(GetPixel(clipped.dc, x, y), inside ? GetPixel(whole.dc, x, y) : RGB(0, 0, 0))
          << x << "," << y;
    }
}

// The raster operation meets the stretched source: SRCINVERT with the
// destination, a monochrome source painted in the destination's text and
// background colours, the pattern of MERGECOPY, and an operation with no
// source (the source handle is then not needed).
TEST(GdiStretch, AppliesRasterOperationsAndConversions) {
  Canvas src(2, 1);
  SetPixel(src.dc, 0, 0, RGB(0x10, 0x20, 0x30));
  SetPixel(src.dc, 1, 0, RGB(0xF0, 0x0F, 0x55));
  Canvas dst(4, 1);
  SetPixel(dst.dc, 0, 0, RGB(0xFF, 0, 0));
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCINVERT));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0xEF, 0x20, 0x30));
  EXPECT_EQ(GetPixel(dst.dc, 3, 0), RGB(0xF0, 0x0F, 0x55));

  const BYTE bits[2] = {0x40, 0};  // 0 1 0 ... : white at 1
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(nullptr);
  SelectObject(mdc, mono);
  SetTextColor(dst.dc, RGB(1, 2, 3));
  SetBkColor(dst.dc, RGB(200, 100, 50));
  EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dst.dc, 2, 0), RGB(200, 100, 50));

  HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0xF0, 0xFF));
  HGDIOBJ old = SelectObject(dst.dc, brush);
  // MERGECOPY: pattern AND source.
  EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, 0x00C000CA));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0x00, 0x20, 0x30));
  EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, nullptr, 0, 0, 7, 7, PATCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0x0F, 0xF0, 0xFF));
  SelectObject(dst.dc, old);
  DeleteObject(brush);
  DeleteDC(mdc);
  DeleteObject(mono);
  EXPECT_FALSE(StretchBlt(dst.dc, 0, 0, 2, 1, nullptr, 0, 0, 2, 1, SRCCOPY));
}

// A source that is the destination is read as it was before the transfer.
TEST(GdiStretch, ReadsOverlappingSourceBeforeWriting) {
  Canvas c(8, 1);
  for (int i = 0; i < 4; ++i) SetPixel(c.dc, i, 0, bit_cell(i));
  SetStretchBltMode(c.dc, COLORONCOLOR);
  EXPECT_TRUE(StretchBlt(c.dc, 0, 0, 8, 1, c.dc, 0, 0, 4, 1, SRCCOPY));
  std::string row;
  for (int i = 0; i < 8; ++i) row += (i ? " " : "") + cells_of(bits_of(GetPixel(c.dc, i, 0)));
  EXPECT_EQ(row, "0 0 1 1 2 2 3 3");
}

// StretchDIBits from a one-column image of five rows (row r red r * 20 +
// 10), stored either way: which image rows land in the destination for a
// source rectangle at y, h.  y counts up from the image's bottom edge for
// both row orders, except that a top-down image's rectangle at y 0 starts
// at its top row; rows beyond the image leave the destination alone.
TEST(GdiStretch, DibSourceRectangleCountsFromTheBottom) {
  struct Case {
    int y, h;
    const char* bottom_up;
    const char* top_down;
  };
  const Case cases[] = {
      {0, 5, "0 1 2 3 4", "0 1 2 3 4"}, {0, 2, "3 4", "0 1"},  {1, 1, "3", "3"},
      {2, 3, "0 1 2", "0 1 2"},         {-1, 2, "4 .", "4 ."}, {3, 4, ". . 0 1", ". . 0 1"},
  };
  for (int top_down = 0; top_down < 2; ++top_down) {
    DWORD image[5];
    for (int r = 0; r < 5; ++r) {
      const int stored = top_down ? r : 4 - r;  // the image's row r, counted from its top
      image[stored] = static_cast<DWORD>(r * 20 + 10) << 16;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = top_down ? -5 : 5;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    for (const Case& c : cases) {
      Canvas dst(1, 5);
      EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 1, c.h, 0, c.y, 1, c.h, image, &info, DIB_RGB_COLORS,
                              SRCCOPY),
                5);
      std::string rows;
      for (int r = 0; r < c.h; ++r) {
        const int v = GetRValue(GetPixel(dst.dc, 0, r));
        rows += (r ? " " : "") + (v ? std::to_string((v - 10) / 20) : std::string("."));
      }
      EXPECT_EQ(rows, top_down ? c.top_down : c.bottom_up) << c.y << " " << c.h;
    }
    // A negative source extent draws nothing and returns 0.
    Canvas dst(1, 5);
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 1, 5, 0, 0, 1, -5, image, &info, DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0));
    // Doubling: each image row twice, top row first.
    Canvas big(2, 10);
    SetStretchBltMode(big.dc, COLORONCOLOR);
    StretchDIBits(big.dc, 0, 0, 2, 10, 0, 0, 1, 5, image, &info, DIB_RGB_COLORS, SRCCOPY);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(GetPixel(big.dc, 1, r), RGB(r / 2 * 20 + 10, 0, 0));
  }
}

// HALFTONE: destination cell i (from the destination's first cell) sits at
// i * |src| / |dst| in the source, or that far back from the source's last
// cell when the two run opposite ways; each colour byte is interpolated
// between the two source cells either side, rounded to nearest, across and
// then down, the source's ends standing for anything past them.  The
// clipped destination keeps the scale of the whole stretch.
TEST(GdiStretch, HalftoneInterpolatesBetweenTheNearestSourceCells) {
  struct Case {
    const char* name;
    std::vector<COLORREF> src;  // one row
    int x, w;                   // the destination rectangle, in a row of `expected`'s size
    int sx, sw;
    std::vector<COLORREF> expected;
  };
  const std::vector<COLORREF> ramp = {0x000000, 0x0B0025, 0x16004A, 0x21006F, 0x2C0094};
  // Cells 10 and 11 alone: destination cell 5 of 13 onto 6 falls at 10 5/6,
  // one byte exactly half way once the position is worked in full.
  std::vector<COLORREF> thirteen(13, 0);
  thirteen[10] = 0x96B03C;
  thirteen[11] = 0xBD6DF5;
  const Case cases[] = {
      {"halves", ramp, 0, 2, 0, 4, {0x000000, 0x16004A}},  // an even shrink picks cells
      {"five onto two", ramp, 0, 2, 0, 5, {0x000000, 0x1C005D}},
      {"enlarge",
       {0x000000, 0x0B0025, 0x16004A},
       0,
       7,
       0,
       3,
       {0x000000, 0x050010, 0x090020, 0x0E0030, 0x13003F, 0x16004A, 0x16004A}},
      {"mirrored destination",
       {0xF15148, 0x6101FB, 0x413895, 0x953872},
       8,
       -9,
       0,
       4,
       {0x953872, 0x703882, 0x4A3891, 0x4C26B7, 0x5A0DE4, 0x8113D3, 0xC13684, 0xF15148, 0xF15148}},
      {"half way after the division", thirteen, 0, 6, 0, 13, {0, 0, 0, 0, 0, 0xB778D6}},
      {"clipped destination", ramp, -2, 6, 0, 3, {0x0B0025, 0x110038, 0x16004A, 0x16004A}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.src.size()), d = static_cast<int>(c.expected.size());
    Canvas src(n, 1);
    for (int i = 0; i < n; ++i) SetPixel(src.dc, i, 0, c.src[i]);
    Canvas dst(d, 1);
    SetStretchBltMode(dst.dc, HALFTONE);
    EXPECT_TRUE(StretchBlt(dst.dc, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, SRCCOPY)) << c.name;
    for (int i = 0; i < d; ++i)
      EXPECT_EQ(GetPixel(dst.dc, i, 0), c.expected[i]) << c.name << " cell " << i;
  }
  // Both axes: the two rows are each rounded before they are mixed, so
  // 2.5, 2.5 of this picture is 0x65 blue, not the plain mean 0x64.
  const COLORREF picture[4] = {0x506A4A, 0x5B6A6F, 0x6D9F4A, 0x789F6F};  // rows 2, 3; cells 2, 3
  Canvas src(5, 5);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) SetPixel(src.dc, 2 + x, 2 + y, picture[y * 2 + x]);
  Canvas dst(2, 2);
  SetStretchBltMode(dst.dc, HALFTONE);
  StretchBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 5, 5, SRCCOPY);
  EXPECT_EQ(GetPixel(dst.dc, 1, 1), 0x65855Du);
  // A monochrome source takes the destination's colours before mixing.
  const BYTE bits[2] = {0x40, 0};  // cell 1 white
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mdc, mono);
  Canvas coloured(4, 1);
  SetStretchBltMode(coloured.dc, HALFTONE);
  SetTextColor(coloured.dc, RGB(0, 0, 0));
  SetBkColor(coloured.dc, RGB(200, 100, 50));
  StretchBlt(coloured.dc, 0, 0, 4, 1, mdc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(coloured.dc, 1, 0), RGB(100, 50, 25));
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST(GdiStretch, StretchModeTakesOnlyItsFourValues) {
  Canvas c(1, 1);
  EXPECT_EQ(GetStretchBltMode(c.dc), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(c.dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(c.dc, 0), 0);
  EXPECT_EQ(SetStretchBltMode(c.dc, 5), 0);
  EXPECT_EQ(SetStretchBltMode(c.dc, STRETCH_DELETESCANS), HALFTONE);
  EXPECT_EQ(GetStretchBltMode(c.dc), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(nullptr, COLORONCOLOR), 0);
}

}  // namespace
