// DIB sections kept in step with every drawing call: at each depth a
// program writes bits straight into the section, then a drawing call runs
// without GdiFlush in between.  The call must see the program's pixels
// (those it reads, and those it leaves alone must survive its GdiFlush),
// and after GdiFlush its own pixels must be in the bits.  The other way,
// bits written by the program are seen by every call that reads the
// section as a source, again with no GdiFlush.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 4;
const int kDepths[] = {1, 4, 8, 16, 24, 32};

// A top-down kWidth x kHeight section whose colour table (1..8 bits) starts
// black, white; every bit zero, so all black.
struct Section {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t* bits = nullptr;
  int depth;
  size_t stride;
  explicit Section(int bits_per_pixel)
      : depth(bits_per_pixel), stride((kWidth * bits_per_pixel + 31) / 32 * 4) {
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colors[256];
    } info{};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = kWidth;
    info.h.biHeight = -kHeight;
    info.h.biPlanes = 1;
    info.h.biBitCount = static_cast<WORD>(depth);
    info.h.biCompression = BI_RGB;
    info.colors[1] = RGBQUAD{255, 255, 255, 0};
    void* p = nullptr;
    bitmap =
        CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint8_t*>(p);
    if (bitmap) old = SelectObject(dc, bitmap);
  }
  ~Section() {
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
  // The program's own write of a white pixel, in the depth's encoding.
  void write_white(int x, int y) {
    uint8_t* row = bits + stride * static_cast<size_t>(y);
    switch (depth) {
      case 1:
        row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        break;
      case 4:
        row[x / 2] |= static_cast<uint8_t>(x % 2 ? 0x01 : 0x10);
        break;
      case 8:
        row[x] = 1;
        break;
      case 16:
        row[2 * x] = 0xFF, row[2 * x + 1] = 0x7F;
        break;
      default:
        std::memset(row + x * (depth / 8), 0xFF, 3);
        break;
    }
  }
  // '#' white, '.' black, '?' anything else, read straight from the bits.
  char read(int x, int y) const {
    const uint8_t* row = bits + stride * static_cast<size_t>(y);
    uint32_t v = 0;
    switch (depth) {
      case 1:
        v = (row[x / 8] >> (7 - x % 8)) & 1;
        break;
      case 4:
        v = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
        break;
      case 8:
        v = row[x];
        break;
      case 16:
        // 5-5-5: the unused top bit takes part in raster operations (a
        // WHITENESS sets it), so only the colour bits tell white.
        v = (row[2 * x] | row[2 * x + 1] << 8) & 0x7FFF;
        return v == 0x7FFF ? '#' : v ? '?' : '.';
      default: {
        const uint8_t* p = row + x * (depth / 8);
        v = p[0] | p[1] << 8 | p[2] << 16;
        return v == 0xFFFFFF ? '#' : v ? '?' : '.';
      }
    }
    return v == 1 ? '#' : v ? '?' : '.';
  }
  std::string picture() const {
    std::string s;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) s += read(x, y);
      s += '/';
    }
    return s;
  }
};

// A 32-bit device bitmap in its own context, all of one colour.
struct Plain {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HGDIOBJ old;
  Plain(int width, int height, COLORREF fill)
      : bitmap(CreateBitmap(width, height, 1, 32, nullptr)) {
    old = SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(fill);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, b);
    DeleteObject(b);
  }
  ~Plain() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

const RECT kAll{0, 0, kWidth, kHeight};
const COLORREF kWhite = RGB(255, 255, 255);

struct Call {
  const char* name;
  std::function<void(HDC)> draw;
};

// Calls that paint white over the whole section, whatever lies beneath.
std::vector<Call> painting_calls() {
  return {
      {"FillRect", [](HDC dc) { FillRect(dc, &kAll, (HBRUSH)GetStockObject(WHITE_BRUSH)); }},
      {"PatBlt WHITENESS", [](HDC dc) { PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS); }},
      {"PatBlt PATCOPY",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(WHITE_BRUSH));
         PatBlt(dc, 0, 0, kWidth, kHeight, PATCOPY);
       }},
      {"FillRgn",
       [](HDC dc) {
         HRGN r = CreateRectRgnIndirect(&kAll);
         FillRgn(dc, r, (HBRUSH)GetStockObject(WHITE_BRUSH));
         DeleteObject(r);
       }},
      {"PaintRgn",
       [](HDC dc) {
         HRGN r = CreateRectRgnIndirect(&kAll);
         SelectObject(dc, GetStockObject(WHITE_BRUSH));
         PaintRgn(dc, r);
         DeleteObject(r);
       }},
      {"FrameRgn",
       [](HDC dc) {
         HRGN r = CreateRectRgnIndirect(&kAll);
         FrameRgn(dc, r, (HBRUSH)GetStockObject(WHITE_BRUSH), kWidth / 2, kHeight / 2);
         DeleteObject(r);
       }},
      {"ExtFloodFill",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(WHITE_BRUSH));
         ExtFloodFill(dc, 6, 2, RGB(0, 0, 0), FLOODFILLSURFACE);
       }},
      {"TextOutA",
       [](HDC dc) {
         SetBkMode(dc, OPAQUE);
         SetBkColor(dc, kWhite);
         SetTextColor(dc, kWhite);
         TextOutA(dc, 0, 0, "WWWW", 4);
       }},
      {"TextOutW",
       [](HDC dc) {
         SetBkMode(dc, OPAQUE);
         SetBkColor(dc, kWhite);
         SetTextColor(dc, kWhite);
         TextOutW(dc, 0, 0, L"WWWW", 4);
       }},
      {"DrawTextA",
       [](HDC dc) {
         SetBkMode(dc, OPAQUE);
         SetBkColor(dc, kWhite);
         SetTextColor(dc, kWhite);
         RECT r = kAll;
         DrawTextA(dc, "WWWW", 4, &r, DT_LEFT | DT_TOP | DT_NOCLIP);
       }},
      {"LineTo",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(WHITE_PEN));
         for (int y = 0; y < kHeight; ++y) {
           MoveToEx(dc, 0, y, nullptr);
           LineTo(dc, kWidth, y);
         }
       }},
      {"BitBlt SRCCOPY",
       [](HDC dc) {
         Plain white(kWidth, kHeight, kWhite);
         BitBlt(dc, 0, 0, kWidth, kHeight, white.dc, 0, 0, SRCCOPY);
       }},
      {"StretchBlt",
       [](HDC dc) {
         Plain white(1, 1, kWhite);
         StretchBlt(dc, 0, 0, kWidth, kHeight, white.dc, 0, 0, 1, 1, SRCCOPY);
       }},
      {"MaskBlt",
       [](HDC dc) {
         Plain white(kWidth, kHeight, kWhite);
         const WORD ones[kHeight] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
         HBITMAP mask = CreateBitmap(kWidth, kHeight, 1, 1, ones);
         MaskBlt(dc, 0, 0, kWidth, kHeight, white.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, SRCCOPY));
         DeleteObject(mask);
       }},
      {"AlphaBlend",
       [](HDC dc) {
         Plain white(kWidth, kHeight, kWhite);
         BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
         AlphaBlend(dc, 0, 0, kWidth, kHeight, white.dc, 0, 0, kWidth, kHeight, blend);
       }},
      {"TransparentBlt",
       [](HDC dc) {
         Plain white(kWidth, kHeight, kWhite);
         TransparentBlt(dc, 0, 0, kWidth, kHeight, white.dc, 0, 0, kWidth, kHeight, RGB(1, 2, 3));
       }},
      {"StretchDIBits",
       [](HDC dc) {
         BITMAPINFO info{};
         info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         const uint32_t white = 0xFFFFFF;
         StretchDIBits(dc, 0, 0, kWidth, kHeight, 0, 0, 1, 1, &white, &info, DIB_RGB_COLORS,
                       SRCCOPY);
       }},
      {"SetDIBitsToDevice",
       [](HDC dc) {
         BITMAPINFO info{};
         info.bmiHeader = {
             sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         std::vector<uint32_t> white(kWidth * kHeight, 0xFFFFFF);
         SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, white.data(), &info,
                           DIB_RGB_COLORS);
       }},
  };
}

// Calls that invert every pixel of the section (white on white gives black).
std::vector<Call> inverting_calls() {
  return {
      {"InvertRect", [](HDC dc) { InvertRect(dc, &kAll); }},
      {"InvertRgn",
       [](HDC dc) {
         HRGN r = CreateRectRgnIndirect(&kAll);
         InvertRgn(dc, r);
         DeleteObject(r);
       }},
      {"PatBlt DSTINVERT", [](HDC dc) { PatBlt(dc, 0, 0, kWidth, kHeight, DSTINVERT); }},
      {"PatBlt PATINVERT",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(WHITE_BRUSH));
         PatBlt(dc, 0, 0, kWidth, kHeight, PATINVERT);
       }},
      {"BitBlt SRCINVERT",
       [](HDC dc) {
         Plain white(kWidth, kHeight, kWhite);
         BitBlt(dc, 0, 0, kWidth, kHeight, white.dc, 0, 0, SRCINVERT);
       }},
      {"StretchBlt DSTINVERT",
       [](HDC dc) { StretchBlt(dc, 0, 0, kWidth, kHeight, nullptr, 0, 0, 1, 1, DSTINVERT); }},
      {"LineTo R2_NOT",
       [](HDC dc) {
         SetROP2(dc, R2_NOT);
         for (int y = 0; y < kHeight; ++y) {
           MoveToEx(dc, 0, y, nullptr);
           LineTo(dc, kWidth, y);
         }
       }},
  };
}

// The program writes white at (0, 0) and (4, 0), unseen by GDI so far; the
// call then draws through a clip of the right half.  The left half keeps
// the program's pixel only if the call did not write stale cells back; the
// right half shows what the call drew over the program's pixel.
TEST(SectionSync, DrawingSeesAndKeepsTheProgramsBitsAtEveryDepth) {
  const std::string painted = "#...####/....####/....####/....####/";
  const std::string inverted = "#....###/....####/....####/....####/";
  struct Group {
    std::vector<Call> calls;
    const std::string& expected;
  };
  const Group groups[] = {{painting_calls(), painted}, {inverting_calls(), inverted}};
  for (const Group& g : groups) {
    for (const Call& call : g.calls) {
      for (int depth : kDepths) {
        Section s(depth);
        ASSERT_NE(s.bitmap, nullptr) << depth;
        // Bring GDI's view of the section up to date, then change the bits.
        GetPixel(s.dc, 0, 0);
        GdiFlush();
        s.write_white(0, 0);
        s.write_white(4, 0);
        IntersectClipRect(s.dc, kWidth / 2, 0, kWidth, kHeight);
        call.draw(s.dc);
        GdiFlush();
        EXPECT_EQ(s.picture(), g.expected) << call.name << " at " << depth << " bits";
      }
    }
  }
}

// Pixels a call leaves alone keep the program's bytes exactly, also values
// no colour tells apart: an index past the colour table, the unused top
// bit of a 5-5-5 pixel, a 32-bit pixel's fourth byte.
TEST(SectionSync, UntouchedPixelsKeepBytesNoColourTellsApart) {
  struct Case {
    int depth;
    std::vector<uint8_t> pixel;  // the bytes of pixel 7 of row 0
  };
  const Case cases[] = {
      {8, {0x96}}, {16, {0x21, 0x84}}, {24, {0x12, 0x34, 0x56}}, {32, {0x12, 0x34, 0x56, 0x5A}}};
  for (const Case& k : cases) {
    Section s(k.depth);
    ASSERT_NE(s.bitmap, nullptr);
    GetPixel(s.dc, 0, 0);
    GdiFlush();
    uint8_t* at = s.bits + 7 * k.pixel.size();
    std::memcpy(at, k.pixel.data(), k.pixel.size());
    RECT left{0, 0, 4, kHeight};
    FillRect(s.dc, &left, (HBRUSH)GetStockObject(WHITE_BRUSH));
    GdiFlush();
    EXPECT_EQ(std::vector<uint8_t>(at, at + k.pixel.size()), k.pixel) << k.depth << " bits";
    EXPECT_EQ(s.read(0, 0), '#') << k.depth << " bits";
  }
}

// A pixel drawn into a section reads back at once, without GdiFlush, as
// the depth holds it.
TEST(SectionSync, GetPixelAfterDrawingGivesTheDepthsColour) {
  struct Case {
    int depth;
    COLORREF drawn, read;
  };
  const Case cases[] = {
      {16, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x31, 0x52)}, {16, RGB(7, 7, 7), RGB(0, 0, 0)},
      {8, RGB(200, 200, 200), RGB(255, 255, 255)},        {1, RGB(100, 100, 100), RGB(0, 0, 0)},
      {24, RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
  };
  for (const Case& k : cases) {
    Section s(k.depth);
    ASSERT_NE(s.bitmap, nullptr);
    HBRUSH b = CreateSolidBrush(k.drawn);
    RECT r{1, 1, 3, 2};
    FillRect(s.dc, &r, b);
    DeleteObject(b);
    EXPECT_EQ(GetPixel(s.dc, 2, 1), k.read) << k.depth << " bits, " << std::hex << k.drawn;
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(0, 0, 0)) << k.depth;
  }
}

// Bits the program wrote are what a section gives as a source: GetPixel,
// each transfer from it, and a pattern brush made of it, with no GdiFlush.
TEST(SectionSync, ProgramsBitsAreSeenWhereTheSectionIsASource) {
  struct Source {
    const char* name;
    std::function<void(HDC dest, HDC src, HBITMAP bitmap)> copy;
  };
  const Source sources[] = {
      {"BitBlt", [](HDC d, HDC s, HBITMAP) { BitBlt(d, 0, 0, kWidth, kHeight, s, 0, 0, SRCCOPY); }},
      {"StretchBlt",
       [](HDC d, HDC s, HBITMAP) {
         StretchBlt(d, 0, 0, kWidth, kHeight, s, 0, 0, kWidth, kHeight, SRCCOPY);
       }},
      {"MaskBlt without mask",
       [](HDC d, HDC s, HBITMAP) {
         MaskBlt(d, 0, 0, kWidth, kHeight, s, 0, 0, nullptr, 0, 0, MAKEROP4(SRCCOPY, SRCCOPY));
       }},
      {"AlphaBlend",
       [](HDC d, HDC s, HBITMAP) {
         BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
         AlphaBlend(d, 0, 0, kWidth, kHeight, s, 0, 0, kWidth, kHeight, blend);
       }},
      {"TransparentBlt",
       [](HDC d, HDC s, HBITMAP) {
         TransparentBlt(d, 0, 0, kWidth, kHeight, s, 0, 0, kWidth, kHeight, RGB(1, 2, 3));
       }},
      {"CreatePatternBrush",
       [](HDC d, HDC, HBITMAP bitmap) {
         HBRUSH b = CreatePatternBrush(bitmap);
         FillRect(d, &kAll, b);
         DeleteObject(b);
       }},
  };
  for (const Source& src : sources) {
    for (int depth : kDepths) {
      Section s(depth);
      ASSERT_NE(s.bitmap, nullptr);
      GetPixel(s.dc, 0, 0);
      GdiFlush();
      s.write_white(1, 0);
      s.write_white(6, 3);
      EXPECT_EQ(GetPixel(s.dc, 1, 0), kWhite) << depth;
      Plain dest(kWidth, kHeight, RGB(0, 0, 255));
      src.copy(dest.dc, s.dc, s.bitmap);
      std::string seen;
      for (POINT p : {POINT{1, 0}, POINT{0, 0}, POINT{6, 3}, POINT{5, 3}})
        seen += GetPixel(dest.dc, p.x, p.y) == kWhite ? '#'
                : GetPixel(dest.dc, p.x, p.y)         ? '?'
                                                      : '.';
      EXPECT_EQ(seen, "#.#.") << src.name << " from " << depth << " bits";
    }
  }
}

}  // namespace
