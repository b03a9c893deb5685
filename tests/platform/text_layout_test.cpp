// Text laid out in a rectangle (DrawTextA/W, DrawTextExA/W) and the font
// metrics it is laid out with (GetTextMetricsA/W), read back from a 32-bit
// memory bitmap: where each line's ink lies, the height returned, the
// rectangle DT_CALCRECT gives, clipping, prefixes, tabs and the call trace.
// The face is Liberation Sans (Debian package fonts-liberation); tests that
// need it skip, naming the package.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "text/font_match.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace zorvic {
namespace {

constexpr int kW = 240, kH = 160;
constexpr uint32_t kPaper = 0xFFFFFF, kInk = 0x000000, kRed = 0xFF0000;

bool installed(const char* family) {
  return text::match_face(family, false, false, 0).family == family;
}

#define REQUIRE_FAMILY(family, package) \
  if (!installed(family))               \
  GTEST_SKIP() << family << " (Debian package " << package << ") is not installed"

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right/bottom exclusive
  bool empty() const { return right <= left; }
};

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kW, kH, 1, 32, nullptr);
    ASSERT_NE(dc_, nullptr);
    ASSERT_NE(bitmap_, nullptr);
    SelectObject(dc_, bitmap_);
    surface_ = gdi::get_dc(dc_)->surface;
    ASSERT_NE(surface_, nullptr);
    font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                        NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "Liberation Sans");
    ASSERT_NE(font_, nullptr);
    SelectObject(dc_, font_);
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkMode(dc_, TRANSPARENT);
    ASSERT_TRUE(GetTextMetricsA(dc_, &tm_));
    clear();
  }
  void TearDown() override {
    if (dc_) DeleteDC(dc_);
    if (bitmap_) DeleteObject(bitmap_);
    if (font_) DeleteObject(font_);
  }

  void clear() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) surface_->row(y)[x] = kPaper;
  }
  uint32_t px(int x, int y) const { return surface_->row(y)[x]; }
  // The box of every pixel of `color` in rows [top, bottom).
  Box ink(int top = 0, int bottom = kH, uint32_t color = kInk) const {
    Box b;
    for (int y = std::max(0, top); y < std::min(kH, bottom); ++y)
      for (int x = 0; x < kW; ++x)
        if (px(x, y) == color) {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x + 1);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }
  int width(const std::string& s) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, s.data(), static_cast<int>(s.size()), &size));
    return size.cx;
  }
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < kH; ++y) out.insert(out.end(), surface_->row(y), surface_->row(y) + kW);
    return out;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HFONT font_ = nullptr;
  Surface* surface_ = nullptr;
  TEXTMETRICA tm_{};
};

TEST_F(TextLayout, MetricsDescribeTheSelectedFont) {
  EXPECT_EQ(tm_.tmHeight, tm_.tmAscent + tm_.tmDescent);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "x", 1, &size));
  EXPECT_EQ(tm_.tmHeight, size.cy);
  EXPECT_EQ(tm_.tmHeight - tm_.tmInternalLeading, 16);  // the em asked for
  EXPECT_GE(tm_.tmExternalLeading, 0);
  EXPECT_GT(tm_.tmAveCharWidth, 0);
  EXPECT_GE(tm_.tmMaxCharWidth, width("W"));
  EXPECT_EQ(tm_.tmWeight, FW_NORMAL);
  EXPECT_EQ(tm_.tmItalic, 0);
  EXPECT_EQ(tm_.tmPitchAndFamily, FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH);
  EXPECT_EQ(tm_.tmCharSet, ANSI_CHARSET);
  EXPECT_EQ(tm_.tmBreakChar, ' ');

  // A cell height asked for is the height; the flags read 255 when set;
  // a fixed-pitch face clears TMPF_FIXED_PITCH (which means variable).
  HFONT cell = CreateFontA(20, 0, 0, 0, FW_BOLD, 1, 1, 1, ANSI_CHARSET, 0, 0, 0,
                           FIXED_PITCH | FF_MODERN, "Liberation Mono");
  HGDIOBJ old = SelectObject(dc_, cell);
  TEXTMETRICA a{};
  TEXTMETRICW w{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &a));
  ASSERT_TRUE(GetTextMetricsW(dc_, &w));
  EXPECT_EQ(a.tmHeight, 20);
  EXPECT_EQ(a.tmWeight, FW_BOLD);
  EXPECT_EQ(a.tmItalic, 255);
  EXPECT_EQ(a.tmUnderlined, 255);
  EXPECT_EQ(a.tmStruckOut, 255);
  EXPECT_EQ(a.tmPitchAndFamily & (TMPF_FIXED_PITCH | 0xF0), FF_MODERN);
  EXPECT_LE(a.tmAveCharWidth, a.tmMaxCharWidth);  // the widest is the face's box
  EXPECT_EQ(w.tmHeight, a.tmHeight);
  EXPECT_EQ(w.tmAveCharWidth, a.tmAveCharWidth);
  EXPECT_EQ(w.tmPitchAndFamily, a.tmPitchAndFamily);
  EXPECT_EQ(w.tmBreakChar, L' ');
  SelectObject(dc_, old);
  DeleteObject(cell);

  SetLastError(0);
  EXPECT_FALSE(GetTextMetricsA(dc_, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  EXPECT_FALSE(GetTextMetricsW(reinterpret_cast<HDC>(0x1234), &w));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Each case: the text, the rectangle, the flags and the lines it is laid
// out as, each as Win32 measures it (a line broken at a space keeps it).
struct Case {
  const char* name;
  const char* text;
  RECT rect;
  UINT format;
  std::vector<std::string> lines;
};

const RECT kBox{10, 10, 150, 140};
const RECT kNarrow{10, 10, 70, 140};

const Case kCases[] = {
    {"left", "Hello", kBox, DT_LEFT, {"Hello"}},
    {"center", "Hello", kBox, DT_CENTER, {"Hello"}},
    {"right", "Hello", kBox, DT_RIGHT, {"Hello"}},
    {"vcenter_single", "Hello", kBox, DT_VCENTER | DT_SINGLELINE, {"Hello"}},
    {"bottom_single", "Hello", kBox, DT_BOTTOM | DT_SINGLELINE | DT_RIGHT, {"Hello"}},
    {"vcenter_needs_single_line", "Hello", kBox, DT_VCENTER, {"Hello"}},
    {"breaks", "Ab\nCd\r\nEf\rGh\n\rIj", kBox, 0, {"Ab", "Cd", "Ef", "Gh", "Ij"}},
    {"empty_lines", "Ab\n\nCd", kBox, DT_CENTER, {"Ab", "", "Cd"}},
    {"final_break_adds_no_line", "Ab\n", kBox, 0, {"Ab"}},
    {"breaks_ignored_single_line", "Ab\nCd", kBox, DT_SINGLELINE | DT_VCENTER, {"Ab\nCd"}},
    {"word_break",
     "The quick brown fox",
     kNarrow,
     DT_WORDBREAK,
     {"The ", "quick ", "brown ", "fox"}},
    // Centred and right-aligned lines leave the space out of their width,
    // as does a line the space would not fit on.
    {"word_break_right",
     "The quick brown fox",
     kNarrow,
     DT_WORDBREAK | DT_RIGHT,
     {"The", "quick", "brown", "fox"}},
    {"word_break_and_line_break",
     "ab cd\nef",
     RECT{10, 10, 40, 140},
     DT_WORDBREAK | DT_CENTER,
     {"ab", "cd", "ef"}},
    {"space_past_the_edge", "ab cd", RECT{10, 10, 10 + 19, 140}, DT_WORDBREAK, {"ab", "cd"}},
    {"word_longer_than_line",
     "Supercalifragilistic ab",
     kNarrow,
     DT_WORDBREAK,
     {"Supercalifragilistic", "ab"}},
    {"word_break_single_line",
     "The quick brown fox",
     kNarrow,
     DT_WORDBREAK | DT_SINGLELINE,
     {"The quick brown fox"}},
    {"no_word_break", "The quick brown fox", kNarrow, 0, {"The quick brown fox"}},
};

// Where the line's first cell goes: the horizontal flags.
int line_x(const RECT& r, UINT format, int w) {
  if (format & DT_CENTER) return r.left + (r.right - r.left - w) / 2;
  if (format & DT_RIGHT) return r.right - w;
  return r.left;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST_F(TextLayout, LinesOccupyTheirPlacesAndCalcRectMeasuresThem) {
  const int h = tm_.tmHeight;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    clear();
    const int n = static_cast<int>(c.lines.size());
    int top = c.rect.top;
    if ((c.format & DT_SINGLELINE) && (c.format & DT_BOTTOM)) top = c.rect.bottom - h;
    if ((c.format & DT_SINGLELINE) && (c.format & DT_VCENTER))
      top = c.rect.top + (c.rect.bottom - c.rect.top - h + 1) / 2;
    RECT r = c.rect;
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &r, c.format), top - c.rect.top + n * h);
    EXPECT_EQ(r.left, c.rect.left);  // drawing leaves the rectangle alone
    EXPECT_EQ(r.right, c.rect.right);
    int widest = 0;
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(c.lines[i]);
      const int w = width(c.lines[i]);
      widest = std::max(widest, w);
      const int x = line_x(c.rect, c.format, w);
      const int y = top + i * h;
      const Box b = ink(y, y + h);
      const std::string shown = trimmed(c.lines[i]);
      if (shown.empty()) {
        EXPECT_TRUE(b.empty());
        continue;
      }
      ASSERT_FALSE(b.empty());
      // Within the line's cells (a pixel of glyph overhang allowed), and
      // not short of them by more than the side bearings.
      const int left = std::max<int>(x, c.rect.left);
      const int right = std::min<int>(x + width(shown), c.rect.right);
      EXPECT_GE(b.left, left - 1);
      EXPECT_LE(b.left, left + 2);
      EXPECT_LE(b.right, right + 1);
      EXPECT_GE(b.right, right - 3);
      EXPECT_GE(b.top, y);
      EXPECT_LE(b.bottom, y + h);
    }
    // Nothing outside the lines.
    EXPECT_TRUE(ink(0, top).empty());
    EXPECT_TRUE(ink(top + n * h, kH).empty());

    RECT calc = c.rect;
    clear();
    const int height = DrawTextA(dc_, c.text, -1, &calc, c.format | DT_CALCRECT);
    EXPECT_EQ(height, top - c.rect.top + n * h);
    EXPECT_EQ(calc.left, c.rect.left);
    EXPECT_EQ(calc.top, c.rect.top);
    EXPECT_EQ(calc.right, c.rect.left + widest);
    EXPECT_EQ(calc.bottom, c.rect.top + height);
    EXPECT_TRUE(ink().empty());  // DT_CALCRECT draws nothing
  }
}

TEST_F(TextLayout, CountsAndEmptyText) {
  const int h = tm_.tmHeight;
  RECT r = kBox;
  EXPECT_EQ(DrawTextA(dc_, "abc", 0, &r, DT_CALCRECT), 0);  // nothing at all
  EXPECT_EQ(r.right, kBox.right);
  EXPECT_EQ(r.bottom, kBox.bottom);
  // An empty string is one empty line, and measures nothing.
  EXPECT_EQ(DrawTextA(dc_, "", -1, &r, DT_CALCRECT), h);
  EXPECT_EQ(r.right, kBox.left);
  EXPECT_EQ(r.bottom, kBox.top);
  r = kBox;
  EXPECT_EQ(DrawTextA(dc_, "abcdef", 2, &r, DT_CALCRECT), h);
  EXPECT_EQ(r.right, kBox.left + width("ab"));
  r = kBox;
  EXPECT_EQ(DrawTextW(dc_, L"Hello", -1, &r, DT_CALCRECT), h);
  EXPECT_EQ(r.right, kBox.left + width("Hello"));
  r = kBox;
  EXPECT_EQ(DrawTextExA(dc_, const_cast<char*>("Hello"), -1, &r, DT_CALCRECT, nullptr), h);
  EXPECT_EQ(r.right, kBox.left + width("Hello"));
  // Two lines with the external leading between them.
  r = kBox;
  EXPECT_EQ(DrawTextA(dc_, "a\nb", -1, &r, DT_CALCRECT | DT_EXTERNALLEADING),
            2 * (h + tm_.tmExternalLeading));
  // A rectangle of no width breaks at every space; a reversed one at none.
  r = RECT{10, 10, 10, 10};
  EXPECT_EQ(DrawTextA(dc_, "ab cd", -1, &r, DT_CALCRECT | DT_WORDBREAK), 2 * h);
  r = RECT{100, 100, 50, 50};
  EXPECT_EQ(DrawTextA(dc_, "ab cd", -1, &r, DT_CALCRECT | DT_WORDBREAK), h);
  EXPECT_EQ(r.right, 100 + width("ab cd"));
  EXPECT_TRUE(ink().empty());

  SetLastError(0);
  r = kBox;
  EXPECT_EQ(DrawTextA(reinterpret_cast<HDC>(0x1234), "a", -1, &r, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(DrawTextA(dc_, "a", -1, nullptr, 0), 0);
  DRAWTEXTPARAMS wrong{};
  EXPECT_EQ(DrawTextExA(dc_, const_cast<char*>("a"), -1, &r, 0, &wrong), 0);
  EXPECT_TRUE(ink().empty());
}

TEST_F(TextLayout, DrawTextExTakesMarginsTabLengthsAndSaysHowMuchItLaidOut) {
  const int h = tm_.tmHeight;
  char hello[] = "Hello";
  DRAWTEXTPARAMS p{sizeof(DRAWTEXTPARAMS), 0, 5, 7, 99};
  RECT r = kBox;
  EXPECT_EQ(DrawTextExA(dc_, hello, -1, &r, DT_CALCRECT, &p), h);
  EXPECT_EQ(r.right, kBox.left + 5 + width("Hello") + 7);
  EXPECT_EQ(p.uiLengthDrawn, 5u);
  // Right-aligned inside the right margin.
  r = kBox;
  EXPECT_EQ(DrawTextExA(dc_, hello, -1, &r, DT_RIGHT, &p), h);
  const Box b = ink();
  EXPECT_LE(b.right, kBox.right - 7 + 1);
  EXPECT_GE(b.right, kBox.right - 7 - 3);
  // A tab length in average characters.
  char tab[] = "a\tb";
  DRAWTEXTPARAMS t{sizeof(DRAWTEXTPARAMS), 3, 0, 0, 0};
  r = RECT{0, 0, 200, 100};
  DrawTextExA(dc_, tab, -1, &r, DT_CALCRECT | DT_EXPANDTABS, &t);
  EXPECT_EQ(r.right, 3 * tm_.tmAveCharWidth + width("b"));
  // Lines below the rectangle are not processed: the count stops at the
  // first of them, in the string's own units (a prefix counted, a
  // surrogate pair two).
  char lines[] = "&A\nB\nC\nD";
  r = RECT{10, 10, 150, 10 + h};
  EXPECT_EQ(DrawTextExA(dc_, lines, -1, &r, 0, &p), 2 * h);
  EXPECT_EQ(p.uiLengthDrawn, 5u);
  wchar_t wide[] = L"\xD83D\xDE00\nB\nC";
  r = RECT{10, 10, 150, 10 + h};
  EXPECT_EQ(DrawTextExW(dc_, wide, -1, &r, 0, &p), 2 * h);
  EXPECT_EQ(p.uiLengthDrawn, 5u);
  // A record of another size is refused.
  DRAWTEXTPARAMS wrong{sizeof(DRAWTEXTPARAMS) + 1, 0, 0, 0, 0};
  SetLastError(0);
  r = kBox;
  EXPECT_EQ(DrawTextExA(dc_, hello, -1, &r, DT_CALCRECT, &wrong), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(r.right, kBox.right);
}

TEST_F(TextLayout, OutputIsClippedToTheRectangleUnlessNoClip) {
  const RECT r{20, 20, 60, 30};  // narrower and shorter than the text
  RECT copy = r;
  DrawTextA(dc_, "WWWWWWWW", -1, &copy, 0);
  Box b = ink();
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.left, r.left);
  EXPECT_LE(b.right, r.right);
  EXPECT_LE(b.bottom, r.bottom);
  EXPECT_EQ(b.right, r.right);  // cut at the edge, not short of it

  clear();
  copy = r;
  DrawTextA(dc_, "WWWWWWWW", -1, &copy, DT_NOCLIP);
  b = ink();
  EXPECT_GT(b.right, r.right);
  EXPECT_GT(b.bottom, r.bottom);
}

TEST_F(TextLayout, LinesBelowTheRectangleAreNotLaidOut) {
  const int h = tm_.tmHeight;
  // The second line starts on the bottom edge: it counts, the third not.
  RECT r{10, 10, 150, 10 + h};
  EXPECT_EQ(DrawTextA(dc_, "A\nB\nC\nD", -1, &r, 0), 2 * h);
  r = RECT{10, 10, 150, 10 + h};
  EXPECT_EQ(DrawTextA(dc_, "A\nB\nC\nD", -1, &r, DT_NOCLIP), 4 * h);
  EXPECT_FALSE(ink(10 + 3 * h, 10 + 4 * h).empty());
  r = RECT{10, 10, 150, 10 + h};
  EXPECT_EQ(DrawTextA(dc_, "A\nB\nC\nD", -1, &r, DT_CALCRECT), 4 * h);
  EXPECT_EQ(r.bottom, 10 + 4 * h);
}

TEST_F(TextLayout, PrefixesUnderlineTheNextCharacter) {
  const int underline_row = 10 + tm_.tmAscent + 1;
  RECT r = kBox;
  DrawTextA(dc_, "&File", -1, &r, 0);
  const Box bar = ink(underline_row, underline_row + 1);
  EXPECT_EQ(bar.left, 10);
  EXPECT_EQ(bar.right, 10 + width("F"));

  // Without the underline the same glyphs as TextOut's, at the same place.
  const struct {
    const char* drawn;
    UINT format;
    const char* as;
  } same[] = {
      {"a&&b", 0, "a&b"},
      {"a&b", DT_NOPREFIX, "a&b"},
      {"ab&", 0, "ab&"},  // a final & stands for itself
      {"&File", DT_HIDEPREFIX, "File"},
  };
  for (const auto& s : same) {
    SCOPED_TRACE(s.drawn);
    clear();
    r = kBox;
    DrawTextA(dc_, s.drawn, -1, &r, s.format);
    const std::vector<uint32_t> drawn = pixels();
    clear();
    TextOutA(dc_, 10, 10, s.as, static_cast<int>(std::strlen(s.as)));
    EXPECT_EQ(drawn, pixels());
    r = kBox;
    DrawTextA(dc_, s.drawn, -1, &r, s.format | DT_CALCRECT);
    EXPECT_EQ(r.right, 10 + width(s.as));
  }

  // DT_PREFIXONLY draws the underline alone; an opaque background does not
  // cover it.
  clear();
  r = kBox;
  DrawTextA(dc_, "&File", -1, &r, DT_PREFIXONLY);
  EXPECT_EQ(ink().top, underline_row);
  EXPECT_EQ(ink().bottom, underline_row + 1);
  clear();
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(255, 0, 0));
  r = kBox;
  DrawTextA(dc_, "&File", -1, &r, 0);
  SetBkMode(dc_, TRANSPARENT);
  EXPECT_EQ(ink(underline_row, underline_row + 1).left, 10);
}

TEST_F(TextLayout, APrefixUnderlineTakesTheRowJustBelowTheRectangle) {
  // The underline lies a row below the baseline.  A rectangle ending just
  // above that row still shows it, as Win32 draws it; one ending a row
  // higher cuts it off, and the glyphs are cut at the rectangle either way.
  const int underline_row = 10 + tm_.tmAscent + 1;
  const struct {
    int bottom;
    UINT format;
    bool underlined;
  } cases[] = {
      {underline_row + 1, 0, true},
      {underline_row, 0, true},
      {underline_row - 1, 0, false},
      {underline_row - 1, DT_NOCLIP, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bottom);
    clear();
    RECT r{10, 10, 200, c.bottom};
    DrawTextA(dc_, "&ama", -1, &r, c.format);
    const Box bar = ink(underline_row, underline_row + 1);
    EXPECT_EQ(!bar.empty(), c.underlined);
    if (c.underlined) {
      EXPECT_EQ(bar.left, 10);
      EXPECT_EQ(bar.right, 10 + width("a"));
    }
    if (!(c.format & DT_NOCLIP)) {
      // Nothing else passes the bottom: the glyphs are cut at it.
      EXPECT_TRUE(ink(c.bottom + 1, kH).empty());
      if (c.bottom != underline_row) {
        EXPECT_TRUE(ink(c.bottom, kH).empty());
      }
    }
  }
}

TEST_F(TextLayout, TabsExpandToStopsOfAverageCharacters) {
  const int avg = tm_.tmAveCharWidth;
  const struct {
    UINT format;
    int stop;
  } cases[] = {
      {DT_EXPANDTABS, 8 * avg},
      {DT_EXPANDTABS | DT_TABSTOP | (4 << 8), 4 * avg},
      {DT_EXPANDTABS | DT_TABSTOP, 8 * avg},  // a count of 0 is eight
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    clear();
    RECT r{0, 10, 200, 140};
    DrawTextA(dc_, "a\tH", -1, &r, c.format);
    // 'H' starts at the stop, its stem a pixel or two in.
    const Box h = ink(10, 40);
    EXPECT_GE(h.right, c.stop + width("H") - 3);
    EXPECT_LT(h.left, width("a"));
    Box after = Box{};
    for (int y = 10; y < 40; ++y)
      for (int x = width("a") + 1; x < kW; ++x)
        if (px(x, y) == kInk) after.left = std::min(after.left, x);
    EXPECT_GE(after.left, c.stop);
    EXPECT_LE(after.left, c.stop + 2);
  }
  // Two tabs: the second stop; without DT_EXPANDTABS a tab is a character.
  RECT r{0, 10, 400, 140};
  DrawTextA(dc_, "a\t\tb", -1, &r, DT_EXPANDTABS | DT_CALCRECT);
  EXPECT_EQ(r.right, 16 * avg + width("b"));
  r = RECT{0, 10, 400, 140};
  DrawTextA(dc_, "a\tb", -1, &r, DT_CALCRECT);
  EXPECT_EQ(r.right, width("a\tb"));
}

TEST_F(TextLayout, OpaqueBackgroundFillsOnlyTheTextCells) {
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(255, 0, 0));
  // The space a line breaks at is drawn only where the line keeps it: left
  // aligned, and where it fits.
  const struct {
    int right;
    UINT format;
    const char* first_line;
  } cases[] = {
      {10 + width("ab"), DT_WORDBREAK, "ab"},
      {10 + width("ab "), DT_WORDBREAK, "ab "},
      {10 + width("ab "), DT_WORDBREAK | DT_CENTER, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_line);
    clear();
    RECT r{10, 10, c.right, 140};
    EXPECT_EQ(DrawTextA(dc_, "ab cd", -1, &r, c.format), 2 * tm_.tmHeight);
    const Box first = ink(10, 10 + tm_.tmHeight, kRed);
    const Box second = ink(10 + tm_.tmHeight, 10 + 2 * tm_.tmHeight, kRed);
    EXPECT_EQ(first.top, 10);
    EXPECT_EQ(second.bottom, 10 + 2 * tm_.tmHeight);
    EXPECT_EQ(first.right - first.left, width(c.first_line));
    EXPECT_EQ(second.right - second.left, width("cd"));
    EXPECT_TRUE(ink(10 + 2 * tm_.tmHeight, kH, kRed).empty());
  }
}

// The character extra counts in DrawText's layout as in its output: lines
// are measured, broken, placed and shortened with each character's extra,
// and DT_CALCRECT measures them so.  The boxes are the reference's for a
// 16-pixel cell font: each line's cells, and the measured rectangle.
TEST_F(TextLayout, CharacterExtraCountsInTheLayout) {
  HFONT cell = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                           NONANTIALIASED_QUALITY, 0, "Liberation Sans");
  SelectObject(dc_, cell);
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(255, 0, 0));
  struct Case {
    const char* name;
    int extra;
    const char* text;
    RECT rect;
    UINT format;
    std::vector<Box> lines;  // each line's cells, 16 rows from the top
    int calc_right;
  };
  const Case cases[] = {
      {"single", 3, "Hello", {8, 8, 200, 100}, DT_SINGLELINE, {{8, 8, 55, 24}}, 55},
      {"center", 3, "Hello", {8, 8, 200, 100}, DT_SINGLELINE | DT_CENTER, {{80, 8, 127, 24}}, 55},
      {"right_negative",
       -1,
       "Hello",
       {8, 8, 200, 100},
       DT_SINGLELINE | DT_RIGHT,
       {{173, 8, 200, 24}},
       35},
      {"wrap",
       3,
       "The quick brown fox jumps",
       {8, 8, 100, 200},
       DT_WORDBREAK,
       {{8, 8, 49, 24}, {8, 24, 63, 40}, {8, 40, 69, 56}, {8, 56, 96, 72}},
       96},
      {"wrap_negative",
       -1,
       "The quick brown fox jumps",
       {8, 8, 100, 200},
       DT_WORDBREAK,
       {{8, 8, 64, 24}, {8, 24, 97, 40}},
       97},
      {"split_words",
       -1,
       "Antidisestablishment is",
       {8, 8, 60, 200},
       DT_WORDBREAK | DT_EDITCONTROL,
       {{8, 8, 59, 24}, {8, 24, 57, 40}, {8, 40, 29, 56}},
       59},
      {"end_ellipsis",
       3,
       "The quick brown fox",
       {8, 8, 80, 100},
       DT_END_ELLIPSIS,
       {{8, 8, 70, 24}},
       70},
      {"tabs", 3, "a\tb\tc", {8, 8, 200, 100}, DT_EXPANDTABS, {{8, 8, 146, 24}}, 146},
      {"prefix", 3, "&File", {8, 8, 200, 100}, 0, {{8, 8, 43, 24}}, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTextCharacterExtra(dc_, c.extra);
    clear();
    RECT r = c.rect;
    const int lines = static_cast<int>(c.lines.size());
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &r, c.format), 16 * lines);
    for (int i = 0; i < lines; ++i) {
      const Box got = ink(8 + 16 * i, 24 + 16 * i, kRed);
      EXPECT_EQ(got.left, c.lines[i].left) << "line " << i;
      EXPECT_EQ(got.top, c.lines[i].top) << "line " << i;
      EXPECT_EQ(got.right, c.lines[i].right) << "line " << i;
      EXPECT_EQ(got.bottom, c.lines[i].bottom) << "line " << i;
    }
    EXPECT_TRUE(ink(8 + 16 * lines, kH, kRed).empty());
    r = c.rect;
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &r, c.format | DT_CALCRECT), 16 * lines);
    EXPECT_EQ(r.right, c.calc_right);
    EXPECT_EQ(r.bottom, 8 + 16 * lines);
  }
  SetTextCharacterExtra(dc_, 0);
  SelectObject(dc_, font_);
  DeleteObject(cell);
}

TEST_F(TextLayout, WordBreaksInRunsOfSpacesFollowWin32) {
  // Lines as Win32 lays them out in a rectangle 40 pixels wide (the face's
  // 'a' and 'b' are 9 pixels, its space 4), each with its drawn cells'
  // width, shown by an opaque background.
  if (width("a") != 9 || width(" ") != 4 || width("b") != 9)
    GTEST_SKIP() << "the face's advances differ from the ones these cases are made for";
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(255, 0, 0));
  const struct {
    const char* text;
    UINT format;
    std::vector<int> widths;
  } cases[] = {
      {"aaa bbb", DT_WORDBREAK, {31, 27}},
      {"aaa bbb", DT_WORDBREAK | DT_RIGHT, {27, 27}},
      {"aaa  bbb", DT_WORDBREAK, {35, 27}},
      {"aaa  bbb", DT_WORDBREAK | DT_RIGHT, {31, 27}},
      {"aaa      bbb", DT_WORDBREAK, {39, 35}},  // the space that did not fit is the break
      {"aaa      bbb", DT_WORDBREAK | DT_RIGHT, {39, 35}},
      {"   aaa bbb", DT_WORDBREAK, {12, 31, 27}},  // a word that ends on the edge moves on
      {"   aaa bbb", DT_WORDBREAK | DT_RIGHT, {8, 27, 27}},
      {"a aaaaaaaaa b", DT_WORDBREAK, {13, 40, 9}},  // the long word cut by the edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.format);
    clear();
    RECT r{10, 10, 50, 140};
    const int h = tm_.tmHeight;
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &r, c.format), static_cast<int>(c.widths.size()) * h);
    for (size_t i = 0; i < c.widths.size(); ++i) {
      Box b = ink(10 + static_cast<int>(i) * h, 10 + static_cast<int>(i + 1) * h, kRed);
      EXPECT_EQ(b.right - b.left, c.widths[i]) << "line " << i;
    }
  }
}

TEST_F(TextLayout, EndEllipsisShortensALineThatDoesNotFit) {
  RECT r{10, 10, 90, 140};
  DrawTextA(dc_, "The quick brown fox jumps", -1, &r, DT_END_ELLIPSIS);
  const Box b = ink();
  EXPECT_LE(b.right, 90);
  // The rectangle measures the line as shortened, the dots with it.
  char shown[64] = "The quick brown fox jumps";
  RECT calc{10, 10, 90, 140};
  DrawTextExA(dc_, shown, -1, &calc, DT_END_ELLIPSIS | DT_CALCRECT | DT_MODIFYSTRING, nullptr);
  EXPECT_EQ(std::string(shown).substr(std::strlen(shown) - 3), "...");
  EXPECT_EQ(calc.right, 10 + width(shown));
  EXPECT_LE(calc.right, 90);
  EXPECT_GT(calc.right, 90 - width("W..."));
  // The dots are there: the last ink is the last dot, at the baseline.
  int dots = 0;
  for (int x = b.right - 1; x >= b.left && dots < 3; --x) {
    bool column = false;
    for (int y = 10; y < 10 + tm_.tmAscent - 4; ++y) column |= px(x, y) == kInk;
    if (column) break;
    if (px(x, 10 + tm_.tmAscent - 1) == kInk &&
        (x == b.left || px(x - 1, 10 + tm_.tmAscent - 1) != kInk))
      ++dots;
  }
  EXPECT_EQ(dots, 3);
}

// The same layout in a face of one advance for every character, 8 pixels
// at a cell height of 16, so that lines read as counts of characters.
class MonoLayout : public TextLayout {
 protected:
  void SetUp() override {
    TextLayout::SetUp();
    if (IsSkipped()) return;
    REQUIRE_FAMILY("Liberation Mono", "fonts-liberation");
    mono_ = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY,
                        FIXED_PITCH | FF_MODERN, "Liberation Mono");
    ASSERT_NE(mono_, nullptr);
    SelectObject(dc_, mono_);
    ASSERT_TRUE(GetTextMetricsA(dc_, &tm_));
    if (width("a") != 8 || width(".") != 8 || width("\\") != 8 || tm_.tmHeight != 16)
      GTEST_SKIP() << "the face's advances differ from the ones these cases are made for";
  }
  void TearDown() override {
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    if (mono_) DeleteObject(mono_);
    TextLayout::TearDown();
  }
  // The width of each line's cells, in characters, shown by an opaque
  // background, for `lines` lines from the rectangle's top at y = 0.
  std::vector<int> cells_per_line(int lines) const {
    std::vector<int> out;
    for (int i = 0; i < lines; ++i) {
      const Box b = ink(i * 16, (i + 1) * 16, kRed);
      out.push_back(b.empty() ? 0 : (b.right - b.left) / 8);
    }
    return out;
  }

  HFONT mono_ = nullptr;
};

TEST_F(MonoLayout, WordBreaksFallWhereWin32BreaksLines) {
  // In a rectangle six characters wide: after white space, after a hyphen
  // or slash not before a digit, after '!', '?', '|' and '}', before a
  // backslash, '$', '%' or '+' not after a digit; a word with nowhere to
  // break runs on to the next white space.
  const struct {
    const char* text;
    std::vector<int> lines;  // characters in each line's cells
  } cases[] = {
      {"aaaa bbbb", {5, 4}},
      {"aaaa-bbbb", {5, 4}},
      {"1111-bbbb", {5, 4}},
      {"aaaa-1111", {6}},  // one line, cut at the edge
      {"aaaa/bbbb", {5, 4}},
      {"aaaa/1111", {6}},
      {"aaaa?bbbb", {5, 4}},
      {"aaaa!bbbb", {5, 4}},
      {"aaaa|bbbb", {5, 4}},
      {"aaaa}bbbb", {5, 4}},
      {"aaaa\\bbbb", {4, 5}},
      {"aaaa$1111", {4, 5}},
      {"aaaa%bbbb", {4, 5}},
      {"aaaa+bbbb", {4, 5}},
      {"1111\\2222", {6}},
      {"1111$bbbb", {6}},
      {"aaaa.bbbb", {6}},
      {"aaaa(bbbb", {6}},
      {"aaaa--bbbb", {6, 4}},
      {"aaaa- bbbb", {6, 4}},
      {"aa\\bbbbbbbbbb\\cc", {2, 6}},  // the long part does not break again
      {"a\\\\\\\\\\\\b", {6, 2}},      // before each backslash
  };
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(255, 0, 0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    clear();
    const int n = static_cast<int>(c.lines.size());
    RECT r{0, 0, 50, kH};
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &r, DT_WORDBREAK), 16 * n);
    EXPECT_EQ(cells_per_line(n + 1), [&] {
      std::vector<int> want = c.lines;
      want.push_back(0);
      return want;
    }());
    r = RECT{0, 0, 50, kH};
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &r, DT_WORDBREAK | DT_CALCRECT), 16 * n);
  }
}

TEST_F(MonoLayout, EllipsesShortenLinesAndModifyStringShowsThem) {
  // Each case: the text, the rectangle's right and bottom (left and top
  // 0), the flags; the string DT_MODIFYSTRING leaves (the text itself when
  // no ellipsis was drawn), the height drawn, and the height and width
  // DT_CALCRECT gives (all lines measured, none below the rectangle).
  const struct {
    const char* text;
    int right, bottom;
    UINT format;
    const char* shown;
    int height, calc_height, calc_width;
  } cases[] = {
      // Cut where the line passes the edge, the dots within it.
      {"abc defghijkl", 50, 100, DT_END_ELLIPSIS, "abc...", 16, 16, 48},
      {"ab    cdefghijkl", 80, 100, DT_END_ELLIPSIS, "ab    c...", 16, 16, 80},
      {"abcdefghijkl", 50, 100, DT_END_ELLIPSIS | DT_RIGHT, "abc...", 16, 16, 48},
      {"abcdefgh", 20, 100, DT_END_ELLIPSIS, "...", 16, 16, 24},          // the dots alone
      {"abcdef", 50, 100, DT_END_ELLIPSIS, "abcdef", 16, 16, 48},         // it fits
      {"&abcdefghijkl", 50, 100, DT_END_ELLIPSIS, "abc...", 16, 16, 48},  // the prefix gone
      // Only the end of the text, or the last line above the bottom.
      {"abcdefghij\nklmnopqrstu\nvw", 50, 100, DT_END_ELLIPSIS, nullptr, 48, 48, 88},
      {"abc\nklmnopqrstu\nvw", 50, 20, DT_END_ELLIPSIS, "klm...", 32, 48, 88},
      {"abc\nklm\nvw", 50, 20, DT_END_ELLIPSIS, "klm...", 32, 48, 24},
      {"abcdef\nklm\nvw", 50, 10, DT_END_ELLIPSIS, "abc...", 16, 48, 48},
      {"abc\nklm\nvw", 50, 20, DT_END_ELLIPSIS | DT_NOCLIP, nullptr, 48, 48, 24},
      {"abc\nklm\nvw", 50, 20, DT_WORD_ELLIPSIS, nullptr, 32, 48, 24},
      {"abc\nklm\nvw", 50, 20, DT_PATH_ELLIPSIS, nullptr, 32, 48, 24},
      {"abc klm vwxyz", 50, 20, DT_END_ELLIPSIS | DT_WORDBREAK, "klm...", 32, 48, 40},
      // Any line, and a word too long for its line.
      {"abcd efghijkl mn", 50, 100, DT_WORD_ELLIPSIS, "abc...", 16, 16, 48},
      {"abcd efghijkl mn", 50, 100, DT_WORD_ELLIPSIS | DT_WORDBREAK, "efg...", 48, 48, 48},
      {"abcd efghijkl mn", 50, 100, DT_END_ELLIPSIS | DT_WORDBREAK, nullptr, 48, 48, 64},
      // A path keeps its last part and as much of the rest as fits.
      {"ab\\cdefgh\\ij", 80, 100, DT_PATH_ELLIPSIS, "ab\\c...\\ij", 16, 16, 80},
      {"abc\\def\\ghi", 50, 100, DT_PATH_ELLIPSIS, "...\\ghi", 16, 16, 56},
      {"abc\\def\\ghijklmn", 50, 100, DT_PATH_ELLIPSIS | DT_END_ELLIPSIS, "......", 16, 16, 48},
      {"Program Files", 50, 100, DT_PATH_ELLIPSIS, "...Program Files", 16, 16, 128},
      {"abc\\def", 80, 100, DT_PATH_ELLIPSIS, "abc\\def", 16, 16, 56},  // it fits
      // With tabs expanded only the text after the last tab is shortened,
      // in the room after it, and only it is written back; with no room
      // left after the tab the line stays whole.
      {"ab\tcdefghij", 100, 100, DT_EXPANDTABS | DT_END_ELLIPSIS, "c...", 16, 16, 96},
      {"ab\tcdefghij", 100, 100, DT_EXPANDTABS | DT_WORD_ELLIPSIS, "c...", 16, 16, 96},
      {"abcdefghi\tlm", 100, 100, DT_EXPANDTABS | DT_END_ELLIPSIS, nullptr, 16, 16, 144},
      // Without an ellipsis flag the string stays.
      {"abcdefghijkl", 50, 100, 0, nullptr, 16, 16, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.format);
    const std::string want = c.shown ? c.shown : c.text;
    char buffer[64];
    std::memset(buffer, 'Z', sizeof buffer);
    std::strcpy(buffer, c.text);
    RECT r{0, 0, c.right, c.bottom};
    clear();
    EXPECT_EQ(DrawTextExA(dc_, buffer, -1, &r, c.format | DT_MODIFYSTRING, nullptr), c.height);
    EXPECT_EQ(std::string(buffer), want);
    // Nothing past the terminator is written.
    const size_t end = std::strlen(buffer);
    for (size_t i = std::max(end, std::strlen(c.text)) + 1; i < sizeof buffer; ++i)
      ASSERT_EQ(buffer[i], 'Z') << i;
    // What is drawn is what the string shows (one line of it here).
    if (c.height == 16 && !(c.format & (DT_WORDBREAK | DT_EXPANDTABS)) &&
        !std::strchr(c.text, '&') && !std::strchr(c.text, '\t')) {
      const std::vector<uint32_t> drawn = pixels();
      clear();
      RECT whole{0, 0, c.right, c.bottom};
      DrawTextA(dc_, want.c_str(), -1, &whole, (c.format & DT_RIGHT) | DT_NOPREFIX);
      EXPECT_EQ(drawn, pixels());
    }
    // Without DT_MODIFYSTRING the string stays; the extent is the same.
    std::strcpy(buffer, c.text);
    r = RECT{0, 0, c.right, c.bottom};
    EXPECT_EQ(DrawTextExA(dc_, buffer, -1, &r, c.format | DT_CALCRECT, nullptr), c.calc_height);
    EXPECT_EQ(std::string(buffer), c.text);
    EXPECT_EQ(r.right, c.calc_width);
  }
}

TEST_F(MonoLayout, EditControlLayoutShowsWholeLinesAndSplitsLongWords) {
  // DT_EDITCONTROL lays out no line that the rectangle's bottom cuts (the
  // first always), and breaks a word too long for its line where it
  // passes the edge; DT_CALCRECT measures every line.
  const struct {
    const char* text;
    int bottom;
    UINT format;
    int height;
    std::vector<int> lines;  // characters in each line's cells
  } cases[] = {
      {"ab\ncd\nef", 26, DT_EDITCONTROL, 16, {2, 0}},
      {"ab\ncd\nef", 26, 0, 32, {2, 2}},
      {"ab\ncd\nef", 32, DT_EDITCONTROL, 32, {2, 2, 0}},
      {"ab\ncd\nef", 10, DT_EDITCONTROL, 16, {2}},
      {"ab\ncd\nef", 26, DT_EDITCONTROL | DT_NOCLIP, 48, {2, 2, 2}},
      {"abcdefghijklmn", 100, DT_EDITCONTROL | DT_WORDBREAK, 48, {6, 6, 2}},
      {"abcdefghijklmn", 100, DT_WORDBREAK, 16, {6, 0}},  // cut at the edge
      {"ab cdefghijklmn", 100, DT_EDITCONTROL | DT_WORDBREAK, 48, {3, 6, 6}},
  };
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(255, 0, 0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.format);
    clear();
    RECT r{0, 0, 50, c.bottom};
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &r, c.format), c.height);
    EXPECT_EQ(cells_per_line(static_cast<int>(c.lines.size())), c.lines);
  }
  RECT r{0, 0, 50, 26};
  EXPECT_EQ(DrawTextA(dc_, "ab\ncd\nef", -1, &r, DT_EDITCONTROL | DT_CALCRECT), 48);
  r = RECT{0, 0, 50, 100};
  EXPECT_EQ(DrawTextA(dc_, "abcdefghijklmn", -1, &r, DT_EDITCONTROL | DT_WORDBREAK | DT_CALCRECT),
            48);
  EXPECT_EQ(r.right, 48);
}

TEST_F(MonoLayout, ModifyStringKeepsTheStringsOwnUnits) {
  // Wide: a surrogate pair is one character, written back whole; DrawText's
  // constant string is written all the same.
  const int missing = [&] {
    SIZE size{};
    GetTextExtentPoint32W(dc_, L"\xD83D\xDE00", 2, &size);
    return size.cx;
  }();
  if (missing != 8) GTEST_SKIP() << "the face's missing glyph is not one cell wide";
  wchar_t wide[32] = {0xD83D, 0xDE00, L'a', L'b', L'c', L'd', L'e', L'f', L'g', L'h'};
  RECT r{0, 0, 50, 100};
  EXPECT_EQ(DrawTextExW(dc_, wide, -1, &r, DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr), 16);
  EXPECT_EQ(std::wstring(wide), (std::wstring{0xD83D, 0xDE00, L'a', L'b', L'.', L'.', L'.'}));
  wchar_t path[32] = L"ab\\cdefgh\\ij";
  r = RECT{0, 0, 80, 100};
  DrawTextW(dc_, path, -1, &r, DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_EQ(std::wstring(path), L"ab\\c...\\ij");
  char plain[32] = "abcdefghijkl";
  r = RECT{0, 0, 50, 100};
  DrawTextA(dc_, plain, -1, &r, DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_EQ(std::string(plain), "abc...");
  // A count shorter than the string: the line as far as the count goes.
  char counted[32] = "abcdefghijkl";
  r = RECT{0, 0, 50, 100};
  DrawTextExA(dc_, counted, 8, &r, DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  EXPECT_EQ(std::string(counted), "abc...");
}

// GrayString's output function for the tests: records the memory context
// it was given and draws a block 6 x 3 from (1, 1) in white.
struct GrayDrawing {
  BOOL result = TRUE;
  HDC target = nullptr;
  int calls = 0, count = 0;
  bool own_context = false;
  COLORREF text = CLR_INVALID, background = CLR_INVALID, corner = CLR_INVALID;
  int bits = 0, width = 0, height = 0;
};

BOOL CALLBACK draw_block(HDC dc, LPARAM data, int count) {
  auto* d = reinterpret_cast<GrayDrawing*>(data);
  ++d->calls;
  d->count = count;
  d->own_context = dc != d->target;
  d->text = GetTextColor(dc);
  d->background = GetBkColor(dc);
  d->corner = GetPixel(dc, 0, 0);
  BITMAP bm{};
  GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm);
  d->bits = bm.bmBitsPixel, d->width = bm.bmWidth, d->height = bm.bmHeight;
  PatBlt(dc, 1, 1, 6, 3, WHITENESS);
  return d->result;
}

TEST_F(TextLayout, GrayStringFillsEveryOtherPixelOfWhatIsDrawn) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  const struct {
    const char* name;
    HBRUSH brush;  // null: the context's, green here
    int count, width, height;
    BOOL returns;
    BOOL result;
    bool greyed;  // every other pixel, or all of them
    uint32_t color;
  } cases[] = {
      {"drawn", red, 7, 8, 5, TRUE, TRUE, true, 0xFF0000},
      {"box_confines", red, 7, 4, 3, TRUE, TRUE, true, 0xFF0000},
      {"context_brush", nullptr, 7, 8, 5, TRUE, TRUE, true, 0x00FF00},
      {"failed", red, 7, 8, 5, FALSE, FALSE, true, 0xFF0000},
      {"whole_string_failed", red, -1, 8, 5, FALSE, FALSE, false, 0xFF0000},
  };
  HGDIOBJ old_brush = SelectObject(dc_, green);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    GrayDrawing d;
    d.result = c.returns;
    d.target = dc_;
    const int x = 21, y = 30;  // odd and even: the checkerboard starts at the box
    EXPECT_EQ(GrayStringA(dc_, c.brush, draw_block, reinterpret_cast<LPARAM>(&d), c.count, x, y,
                          c.width, c.height),
              c.result);
    EXPECT_EQ(d.calls, 1);
    EXPECT_EQ(d.count, c.count);
    // A monochrome bitmap of the box's size, black, drawn on in white.
    EXPECT_TRUE(d.own_context);
    EXPECT_EQ(d.bits, 1);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.corner, RGB(0, 0, 0));
    EXPECT_EQ(d.text, RGB(255, 255, 255));
    EXPECT_EQ(d.background, RGB(0, 0, 0));
    for (int row = y - 2; row < y + 8; ++row)
      for (int col = x - 2; col < x + 10; ++col) {
        const int bx = col - x, by = row - y;
        const bool block = bx >= 1 && bx < 7 && by >= 1 && by < 4 && bx < c.width && by < c.height;
        const bool filled = block && (!c.greyed || (bx + by) % 2 == 0);
        ASSERT_EQ(px(col, row), filled ? c.color : kPaper) << col << "," << row;
      }
  }
  SelectObject(dc_, old_brush);

  // No output function: the string in the context's font, its length and
  // extent for a count and size of 0; what is filled is TextOut's ink, on
  // every other pixel.
  clear();
  TextOutA(dc_, 21, 30, "Hello", 5);
  const std::vector<uint32_t> text = pixels();
  clear();
  EXPECT_TRUE(GrayStringA(dc_, red, nullptr, reinterpret_cast<LPARAM>("Hello"), 0, 21, 30, 0, 0));
  int greyed = 0, inked_pixels = 0;
  for (int row = 0; row < kH; ++row)
    for (int col = 0; col < kW; ++col) {
      const bool inked = text[static_cast<size_t>(row) * kW + col] == kInk;
      inked_pixels += inked;
      const bool expected = inked && (col - 21 + row - 30) % 2 == 0;
      greyed += px(col, row) == 0xFF0000;
      ASSERT_EQ(px(col, row), expected ? 0xFF0000u : kPaper) << col << "," << row;
    }
  EXPECT_GT(greyed, inked_pixels / 3);
  clear();
  EXPECT_TRUE(GrayStringW(dc_, red, nullptr, reinterpret_cast<LPARAM>(L"Hello"), 0, 21, 30, 0, 0));
  for (int row = 0; row < kH; ++row)
    for (int col = 0; col < kW; ++col)
      ASSERT_EQ(px(col, row) == 0xFF0000, text[static_cast<size_t>(row) * kW + col] == kInk &&
                                              (col - 21 + row - 30) % 2 == 0);
  // A count of 2: "He" only, within its extent.
  clear();
  EXPECT_TRUE(GrayStringA(dc_, red, nullptr, reinterpret_cast<LPARAM>("Hello"), 2, 0, 0, 0, 0));
  EXPECT_LE(ink(0, kH, 0xFF0000).right, width("He"));
  EXPECT_GT(ink(0, kH, 0xFF0000).right, width("H"));
  // Nothing to measure: fails.
  EXPECT_FALSE(GrayStringA(dc_, red, draw_block, 0, 3, 0, 0, 0, 0));

  // Traced: the entry point, with the output function's call inside it.
  trace::Recorder recorder;
  GrayDrawing d;
  d.target = dc_;
  GrayStringA(dc_, red, draw_block, reinterpret_cast<LPARAM>(&d), 7, 0, 0, 8, 5);
  const std::vector<std::string>& text_trace = recorder.text();
  ASSERT_GE(text_trace.size(), 4u);
  EXPECT_EQ(text_trace.front(), "GrayStringA(" + trace::handle_name(dc_) + ", " +
                                    trace::handle_name(red) + ", &value, &value, 7, 0, 0, 8, 5) {");
  EXPECT_EQ(text_trace[1].rfind("  OutputProc(", 0), 0u) << text_trace[1];
  EXPECT_EQ(text_trace[1].substr(text_trace[1].size() - 6), ", 7) {");
  EXPECT_EQ(text_trace[text_trace.size() - 3].rfind("    PatBlt(", 0), 0u);
  EXPECT_EQ(text_trace[text_trace.size() - 2], "  } = 1");
  EXPECT_EQ(text_trace.back(), "} = 1");
  DeleteObject(red);
  DeleteObject(green);
}

TEST_F(TextLayout, CurrentPositionIsNeitherUsedNorMovedAndCallsAreTraced) {
  MoveToEx(dc_, 77, 88, nullptr);
  trace::Recorder recorder;
  RECT r{10, 10, 150, 140};
  EXPECT_EQ(DrawTextA(dc_, "Hi", -1, &r, DT_LEFT), tm_.tmHeight);
  EXPECT_LE(ink().bottom, 10 + tm_.tmHeight);
  POINT before{};
  MoveToEx(dc_, 0, 0, &before);
  EXPECT_EQ(before.x, 77);
  EXPECT_EQ(before.y, 88);
  const std::string hdc = trace::handle_name(dc_);
  const std::vector<std::string> want = {
      "DrawTextA(" + hdc +
      ", \"Hi\", -1, {10,10,150,140}, 0x00000000) = " + std::to_string(tm_.tmHeight)};
  EXPECT_EQ(recorder.only({"DrawTextA", "TextOutA"}), want);
}

}  // namespace
}  // namespace zorvic
