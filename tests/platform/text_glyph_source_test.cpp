// When fonts are realised into a context's glyph source: a program that
// draws no text does no font work at all (checked in a fresh process, where
// nothing is cached yet), the stock font is realised when text first needs
// it, and a context always draws with the font selected now.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "text/font_face.h"
#include "windows.h"

namespace zorvic {
namespace {

constexpr int kW = 120, kH = 60;

// Ends the fresh process: 0 when every check held, 1 with the first one that
// did not on standard error.
[[noreturn]] void finish(const char* failed) {
  if (failed) std::fprintf(stderr, "%s\n", failed);
  std::fflush(stderr);
  std::_Exit(failed ? 1 : 0);
}

// Everything but text: memory contexts, bitmaps, pens, lines, fills, pixels,
// block transfers, the stock font handed out and selected.
[[noreturn]] void draw_everything_but_text() {
  text::Counters before = text::counters();
  if (before.fontconfig_queries || before.face_opens || before.realisations)
    finish("the process did font work before its first call");
  HDC screen = CreateCompatibleDC(nullptr);
  HDC page = CreateCompatibleDC(screen);
  HBITMAP colour = CreateCompatibleBitmap(screen, kW, kH);
  HBITMAP mono = CreateBitmap(kW, kH, 1, 1, nullptr);
  HBITMAP big = CreateBitmap(1024, 768, 1, 32, nullptr);
  SelectObject(screen, colour);
  SelectObject(page, big);
  HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 255, 0));
  SelectObject(page, pen);
  POINT spoke[2] = {{200, 250}, {300, 250}};
  for (int i = 0; i < 7; ++i) {
    spoke[1].y = 250 + i * 10;
    Polyline(page, spoke, 2);
    SetPixel(page, 200 + i, 250, RGB(255, 255, 0));
    SetTextColor(page, RGB(i * 30, 0, 0));
  }
  MoveToEx(screen, 0, 0, nullptr);
  LineTo(screen, kW - 1, kH - 1);
  RECT all{0, 0, kW, kH};
  FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  BitBlt(screen, 0, 0, kW, kH, page, 0, 0, SRCCOPY);
  HDC mono_dc = CreateCompatibleDC(nullptr);
  SelectObject(mono_dc, mono);
  BitBlt(mono_dc, 0, 0, kW, kH, screen, 0, 0, SRCCOPY);
  HGDIOBJ system = GetStockObject(SYSTEM_FONT);
  if (!system || GetCurrentObject(page, OBJ_FONT) != system)
    finish("a fresh context does not hold the stock SYSTEM_FONT");
  SelectObject(screen, GetStockObject(ANSI_FIXED_FONT));
  SelectObject(screen, system);
  DeleteDC(mono_dc);
  DeleteDC(page);
  DeleteDC(screen);
  DeleteObject(pen);
  DeleteObject(colour);
  DeleteObject(mono);
  DeleteObject(big);

  text::Counters after = text::counters();
  if (after.fontconfig_queries) finish("drawing without text made fontconfig lookups");
  if (after.face_opens) finish("drawing without text loaded a font face");
  if (after.realisations) finish("drawing without text realised a font");
  // The first text realises the stock font, once.
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE size{};
  if (!GetTextExtentPoint32A(dc, "first text", 10, &size) || size.cy <= 0)
    finish("the stock font does not measure text");
  TextOutA(dc, 0, 0, "first text", 10);
  if (text::counters().realisations != 1) finish("the stock font was not realised exactly once");
  DeleteDC(dc);
  finish(nullptr);
}

TEST(GlyphSource, DrawingWithoutTextDoesNoFontWork) {
  // A fresh run of this test binary, so that nothing is cached yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(draw_everything_but_text(), ::testing::ExitedWithCode(0), "");
}

// A memory context on a 32-bit bitmap, white text on black, opaque cells.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
  Canvas() {
    SelectObject(dc, bitmap);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }
  // What the text looks like drawn with `font` (null: the context's
  // default) on a context that never held another font.
  static std::vector<COLORREF> fresh(HFONT font, const char* text) {
    Canvas c;
    if (font) SelectObject(c.dc, font);
    TextOutA(c.dc, 4, 4, text, static_cast<int>(std::strlen(text)));
    return c.pixels();
  }
};

HFONT arial(int height) {
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                     VARIABLE_PITCH | FF_SWISS, "Arial");
}

TEST(GlyphSource, TextTakesTheFontSelectedNow) {
  HFONT large = arial(-24), small = arial(-9);
  const std::vector<COLORREF> large_look = Canvas::fresh(large, "Ag");
  const std::vector<COLORREF> small_look = Canvas::fresh(small, "Ag");
  const std::vector<COLORREF> stock_look = Canvas::fresh(nullptr, "Ag");
  ASSERT_NE(large_look, small_look);
  ASSERT_NE(large_look, stock_look);

  struct Step {
    const char* label;
    HGDIOBJ font;
    const std::vector<COLORREF>* look;
  } steps[] = {
      {"a created font", large, &large_look},
      {"another one", small, &small_look},
      {"the stock font selected back", GetStockObject(SYSTEM_FONT), &stock_look},
      {"the first font again", large, &large_look},
  };
  Canvas c;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    SelectObject(c.dc, s.font);
    RECT all{0, 0, kW, kH};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    ASSERT_TRUE(TextOutA(c.dc, 4, 4, "Ag", 2));
    EXPECT_EQ(c.pixels(), *s.look);
    SIZE want{}, got{};
    Canvas measure;
    SelectObject(measure.dc, s.font);
    ASSERT_TRUE(GetTextExtentPoint32A(measure.dc, "Ag", 2, &want));
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "Ag", 2, &got));
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
  }
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(large);
  DeleteObject(small);
}

TEST(GlyphSource, ANewFontOnAReusedHandleIsNotTakenForTheOldOne) {
  Canvas c;
  HFONT old_font = arial(-24);
  SelectObject(c.dc, old_font);
  ASSERT_TRUE(TextOutA(c.dc, 4, 4, "Ag", 2));  // the context now holds its glyph source
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  ASSERT_TRUE(DeleteObject(old_font));
  // Handles of freed objects come back once their slot's generation wraps:
  // make fonts of another size until one has the old handle.
  HFONT reuse = nullptr;
  for (int i = 0; i < 10000 && !reuse; ++i) {
    HFONT f = arial(-9);
    ASSERT_NE(f, nullptr);
    if (f == old_font)
      reuse = f;
    else
      DeleteObject(f);
  }
  if (!reuse) GTEST_SKIP() << "no font handle came back in 10000 fonts: no reuse to check";
  const std::vector<COLORREF> want = Canvas::fresh(reuse, "Ag");
  SelectObject(c.dc, reuse);
  RECT all{0, 0, kW, kH};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  ASSERT_TRUE(TextOutA(c.dc, 4, 4, "Ag", 2));
  EXPECT_EQ(c.pixels(), want);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(reuse);
}

}  // namespace
}  // namespace zorvic
