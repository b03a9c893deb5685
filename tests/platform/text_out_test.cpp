// Text output read back from a 32-bit memory bitmap: colours, cells,
// placement, turned text, clipping, lengths, failures, the call trace, the
// stock fonts and the caches.  Faces come from fonts-liberation and
// fonts-dejavu-core; tests that need them skip, naming the package.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "support/alloc_counter.h"
#include "text/font_face.h"
#include "text/font_match.h"
#include "text/font_object.h"
#include "text/stock.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace zorvic {
namespace {

constexpr int kW = 160, kH = 120;
constexpr uint32_t kSentinel = 0x123456;  // never a text or background colour here
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

bool installed(const char* family) {
  return text::match_face(family, false, false, 0).family == family;
}

#define REQUIRE_FAMILY(family, package) \
  if (!installed(family))               \
  GTEST_SKIP() << family << " (Debian package " << package << ") is not installed"

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right/bottom exclusive
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left; }
};

class TextOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kW, kH, 1, 32, nullptr);
    ASSERT_NE(dc_, nullptr);
    ASSERT_NE(bitmap_, nullptr);
    SelectObject(dc_, bitmap_);
    surface_ = gdi::get_dc(dc_)->surface;
    ASSERT_NE(surface_, nullptr);
    ASSERT_EQ(surface_->width, kW);
    clear();
    SetTextColor(dc_, RGB(255, 255, 255));
    SetBkColor(dc_, RGB(0, 0, 0));
  }
  void TearDown() override {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    for (HFONT f : fonts_) DeleteObject(f);
  }

  void clear() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) surface_->row(y)[x] = kSentinel;
  }
  uint32_t px(int x, int y) const { return surface_->row(y)[x]; }
  std::vector<uint32_t> snapshot() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < kH; ++y) out.insert(out.end(), surface_->row(y), surface_->row(y) + kW);
    return out;
  }
  Box bounds_of(uint32_t color) const {
    Box b;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (px(x, y) == color) {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x + 1);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }
  int count(uint32_t color) const {
    int n = 0;
    for (uint32_t p : snapshot()) n += p == color;
    return n;
  }
  HFONT use(HFONT font) {
    fonts_.push_back(font);
    SelectObject(dc_, font);
    return font;
  }
  HFONT use(const char* face, int height, int escapement = 0, int weight = FW_NORMAL,
            int pitch = VARIABLE_PITCH, int width = 0) {
    return use(CreateFontA(height, width, escapement, escapement, weight, 0, 0, 0, DEFAULT_CHARSET,
                           0, 0, 0, pitch, face));
  }
  SIZE extent(const char* s) {
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, s, static_cast<int>(std::strlen(s)), &size));
    return size;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  Surface* surface_ = nullptr;
  std::vector<HFONT> fonts_;
};

TEST_F(TextOutput, OpaqueTextFillsItsCellInTwoColoursFromTheTopLeft) {
  struct Case {
    const char* label;
    const char* face;
    int height, weight, pitch;
    bool builtin;
    bool overhang;  // the face's "g" reaches past its advance, as serif faces' do
  } cases[] = {
      {"Arial -8", "Arial", -8, FW_NORMAL, 34, false, false},
      {"layer font 0, size 1", "Console", -8, FW_BOLD, FIXED_PITCH, false, false},
      {"Times New Roman -20", "Times New Roman", -20, FW_NORMAL, 18, false, true},
      {"built-in boxes", "Arial", -8, FW_NORMAL, 34, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (!c.builtin && !installed("Liberation Sans"))
      GTEST_SKIP() << "Liberation faces (Debian package fonts-liberation) are not installed";
    clear();
    text::set_builtin_only(c.builtin);
    use(c.face, c.height, 0, c.weight, c.pitch);
    text::set_builtin_only(false);
    ASSERT_TRUE(TextOutA(dc_, 10, 20, "Hg", 2));
    SIZE cell = extent("Hg");
    ASSERT_GT(cell.cx, 0);
    ASSERT_GE(cell.cy, -c.height);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        bool inside = x >= 10 && x < 10 + cell.cx && y >= 20 && y < 20 + cell.cy;
        uint32_t p = px(x, y);
        if (inside) {
          ASSERT_TRUE(p == kWhite || p == kBlack) << x << "," << y << " holds " << std::hex << p;
        } else if (c.overhang && p == kWhite) {
          // Glyph pixels may overhang the cell; the background never does.
        } else {
          ASSERT_EQ(p, kSentinel) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(px(10, 20), kBlack);  // the cell starts at (x, y) with background
    Box ink = bounds_of(kWhite);
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.left - 10, 2);  // "H" starts at the cell's left edge, give or take its bearing
    if (!c.builtin && c.height == -8) {
      // From the top of "H" to the bottom of "g": about the em of 8 pixels.
      EXPECT_GE(ink.height(), 7);
      EXPECT_LE(ink.height(), 10);
    }
  }
}

TEST_F(TextOutput, TransparentModePaintsOnlyTheGlyphPixels) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16);
  ASSERT_TRUE(TextOutA(dc_, 5, 5, "Wave", 4));
  std::vector<uint32_t> opaque = snapshot();
  clear();
  EXPECT_EQ(SetBkMode(dc_, TRANSPARENT), OPAQUE);
  ASSERT_TRUE(TextOutA(dc_, 5, 5, "Wave", 4));
  std::vector<uint32_t> transparent = snapshot();
  int ink = 0;
  for (size_t i = 0; i < opaque.size(); ++i) {
    // The same glyph pixels, and the sentinel wherever the cell was black.
    ASSERT_EQ(transparent[i], opaque[i] == kWhite ? kWhite : kSentinel) << i;
    ink += opaque[i] == kWhite;
  }
  EXPECT_GT(ink, 40);
}

TEST_F(TextOutput, Escapement900RunsTheTextUpward) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -12);
  SIZE level = extent("Hello");
  clear();
  use("Arial", -12, 900);
  SIZE turned = extent("Hello");
  EXPECT_EQ(turned.cx, level.cx);  // extents are measured along the baseline
  EXPECT_EQ(turned.cy, level.cy);
  const int x = 40, y = 100;
  ASSERT_TRUE(TextOutA(dc_, x, y, "Hello", 5));
  Box ink = bounds_of(kWhite);
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(ink.height(), 2 * ink.width());
  // The cell turns about (x, y): it spans x .. x + cell height across and
  // y - advance .. y upwards.
  Box cell;
  for (int yy = 0; yy < kH; ++yy)
    for (int xx = 0; xx < kW; ++xx)
      if (px(xx, yy) != kSentinel) {
        cell.left = std::min(cell.left, xx), cell.right = std::max(cell.right, xx + 1);
        cell.top = std::min(cell.top, yy), cell.bottom = std::max(cell.bottom, yy + 1);
      }
  EXPECT_EQ(cell.left, x);
  EXPECT_EQ(cell.right, x + level.cy);
  EXPECT_EQ(cell.top, y - level.cx);
  EXPECT_EQ(cell.bottom, y);
  EXPECT_EQ(count(kBlack) + count(kWhite), level.cx * level.cy);
  // "H" comes first, so the lowest ink belongs to the start of the text.
  EXPECT_GE(ink.bottom, y - 3);
}

TEST_F(TextOutput, OddAnglesStayInsideTheTurnedCell) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  for (int escapement : {450, 1800, 2700, 3150, -450}) {
    SCOPED_TRACE("escapement " + std::to_string(escapement));
    clear();
    use("Arial", -14, escapement);
    ASSERT_TRUE(TextOutA(dc_, 80, 60, "Hi!", 3));
    SIZE size = extent("Hi!");
    int painted = count(kBlack) + count(kWhite);
    // The turned rectangle keeps its area, up to its rasterised rim.
    EXPECT_NEAR(painted, size.cx * size.cy, (size.cx + size.cy) * 2);
    EXPECT_GT(count(kWhite), 10);
  }
}

TEST_F(TextOutput, ClippingKeepsEverythingOutsideTheClipRectangle) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -20);
  ASSERT_TRUE(TextOutA(dc_, 10, 10, "Clip me", 7));
  std::vector<uint32_t> full = snapshot();
  clear();
  HRGN region = CreateRectRgn(30, 15, 70, 25);
  SelectClipRgn(dc_, region);
  ASSERT_TRUE(TextOutA(dc_, 10, 10, "Clip me", 7));
  SelectClipRgn(dc_, nullptr);
  DeleteObject(region);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool inside = x >= 30 && x < 70 && y >= 15 && y < 25;
      ASSERT_EQ(px(x, y), inside ? full[y * kW + x] : kSentinel) << x << "," << y;
    }
}

TEST_F(TextOutput, PositionsFarOffTheSurfaceDrawNothingAndDoNotCrash) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  const POINT far[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, 0},
                       {0, INT_MIN},       {-100000, 10},      {10, kH + 500}};
  for (int escapement : {0, 900, 1350}) {
    use("Arial", -16, escapement);
    for (POINT p : far) {
      ASSERT_TRUE(TextOutA(dc_, p.x, p.y, "far away", 8)) << p.x << "," << p.y;
      ASSERT_EQ(count(kSentinel), kW * kH) << p.x << "," << p.y << " at " << escapement;
    }
  }
  // Partly off the surface: only the visible part is drawn.
  ASSERT_TRUE(TextOutA(dc_, -5, kH - 6, "Edge", 4));
  EXPECT_LT(count(kSentinel), kW * kH);
}

TEST_F(TextOutput, ExtremeFontRequestsStillDraw) {
  const int heights[] = {INT_MIN, INT_MAX, 0, 1, -1};
  const int widths[] = {INT_MIN, INT_MAX, 0, -5};
  for (int h : heights)
    for (int w : widths) {
      SCOPED_TRACE(std::to_string(h) + " x " + std::to_string(w));
      use(CreateFontA(h, w, INT_MIN, INT_MAX, INT_MAX, 1, 0, 0, 0, 0, 0, 0, 0xFF, "Arial"));
      ASSERT_NE(fonts_.back(), nullptr);
      EXPECT_TRUE(TextOutA(dc_, 0, 0, "Ab", 2));
      SIZE size{};
      EXPECT_TRUE(GetTextExtentPoint32A(dc_, "Ab", 2, &size));
      EXPECT_GT(size.cy, 0);
    }
}

TEST_F(TextOutput, LengthBoundsWhatIsRead) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16);
  ASSERT_TRUE(TextOutA(dc_, 4, 4, "A", 1));
  std::vector<uint32_t> one = snapshot();
  clear();
  // A buffer holding exactly one byte: reading past it trips the sanitizer.
  std::unique_ptr<char[]> exact(new char[1]{'A'});
  ASSERT_TRUE(TextOutA(dc_, 4, 4, exact.get(), 1));
  EXPECT_EQ(snapshot(), one);
  clear();
  ASSERT_TRUE(TextOutA(dc_, 4, 4, "AVATAR", 1));
  EXPECT_EQ(snapshot(), one);
  clear();
  EXPECT_TRUE(TextOutA(dc_, 4, 4, "AVATAR", 0));
  EXPECT_TRUE(TextOutA(dc_, 4, 4, nullptr, 0));
  EXPECT_EQ(count(kSentinel), kW * kH);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, exact.get(), 1, &size));
  EXPECT_EQ(size.cx, extent("A").cx);
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "AVATAR", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, extent("A").cy);
}

TEST_F(TextOutput, ExtentIsTheSumOfAdvances) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16);
  SIZE whole = extent("Wide iii");
  int sum = 0;
  for (const char* s : {"W", "i", "d", "e", " ", "i", "i", "i"}) sum += extent(s).cx;
  EXPECT_EQ(whole.cx, sum);
  EXPECT_GT(extent("W").cx, extent("i").cx);  // proportional
  // Em 16 in Liberation Sans (win ascent 1854, descent 434 of 2048 units):
  // ascent round(14.48) + descent round(3.39).
  EXPECT_EQ(whole.cy, 14 + 3);
}

TEST_F(TextOutput, BadArgumentsFailAsWin32Does) {
  use("Arial", -16);
  HDC deleted = CreateCompatibleDC(nullptr);
  DeleteDC(deleted);
  struct Case {
    const char* label;
    HDC hdc;
    const char* text;
    int length;
    DWORD error;
  } cases[] = {
      {"null context", nullptr, "ab", 2, ERROR_INVALID_HANDLE},
      {"deleted context", deleted, "ab", 2, ERROR_INVALID_HANDLE},
      {"a font as context", reinterpret_cast<HDC>(fonts_.back()), "ab", 2, ERROR_INVALID_HANDLE},
      {"negative length", dc_, "ab", -1, ERROR_INVALID_PARAMETER},
      {"INT_MIN length", dc_, "ab", INT_MIN, ERROR_INVALID_PARAMETER},
      {"null text", dc_, nullptr, 2, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetLastError(0);
    EXPECT_FALSE(TextOutA(c.hdc, 1, 1, c.text, c.length));
    EXPECT_EQ(GetLastError(), c.error);
    SIZE size{};
    SetLastError(0);
    EXPECT_FALSE(GetTextExtentPoint32A(c.hdc, c.text, c.length, &size));
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_FALSE(GetTextExtentPoint32A(dc_, "ab", 2, nullptr));
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  EXPECT_EQ(count(kSentinel), kW * kH);
}

TEST_F(TextOutput, CallsAreTraced) {
  trace::Recorder recorder;
  HFONT font = use(CreateFontA(-8, 8, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 1, "Console"));
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfPitchAndFamily = 34;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT indirect = CreateFontIndirectA(&lf);
  fonts_.push_back(indirect);
  TextOutA(dc_, 10, 20, "abc", 2);
  TextOutA(dc_, 1, 2, "x", -1);
  SIZE size{};
  GetTextExtentPoint32A(dc_, "ab", 2, &size);
  const std::string hdc = trace::handle_name(dc_);
  std::vector<std::string> want = {
      "CreateFontA(-8, 8, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 1, \"Console\") = " +
          trace::handle_name(font),
      "CreateFontIndirectA({-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 34, \"Arial\"}) = " +
          trace::handle_name(indirect),
      "TextOutA(" + hdc + ", 10, 20, \"ab\", 2) = 1",
      "TextOutA(" + hdc + ", 1, 2, \"\", -1) = 0",
      "GetTextExtentPoint32A(" + hdc + ", \"ab\", 2, &SIZE) = 1 -> {" + std::to_string(size.cx) +
          "," + std::to_string(size.cy) + "}",
  };
  EXPECT_EQ(
      recorder.only({"CreateFontA", "CreateFontIndirectA", "TextOutA", "GetTextExtentPoint32A"}),
      want);
}

TEST_F(TextOutput, StockFontsAreMadeOnceWithTheirLooks) {
  REQUIRE_FAMILY("DejaVu Sans", "fonts-dejavu-core");
  struct Case {
    int index;
    const char* name;
    bool fixed, bold;
    int min_cell, max_cell;
  } cases[] = {
      {SYSTEM_FONT, "SYSTEM_FONT", false, true, 16, 16},
      {DEVICE_DEFAULT_FONT, "DEVICE_DEFAULT_FONT", false, true, 16, 16},
      {ANSI_FIXED_FONT, "ANSI_FIXED_FONT", true, false, 16, 16},
      {OEM_FIXED_FONT, "OEM_FIXED_FONT", true, false, 16, 16},
      {SYSTEM_FIXED_FONT, "SYSTEM_FIXED_FONT", true, false, 16, 16},
      {ANSI_VAR_FONT, "ANSI_VAR_FONT", false, false, 13, 13},
      {DEFAULT_GUI_FONT, "DEFAULT_GUI_FONT", false, false, 12, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HFONT font = text::stock_font(c.index);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(text::stock_font(c.index), font);
    EXPECT_EQ(trace::handle_name(font), c.name);
    DeleteObject(font);  // stock objects survive deletion
    EXPECT_EQ(handles::kind_of(font), Kind::font);
    SelectObject(dc_, font);
    SIZE i = extent("i"), w = extent("W");
    EXPECT_EQ(i.cx == w.cx, c.fixed);
    EXPECT_GE(i.cy, c.min_cell);
    EXPECT_LE(i.cy, c.max_cell);
    auto* object = handles::get_as<text::FontObject>(font, Kind::font);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->sized->bold(), c.bold);
  }
  for (int index : {0, 9, 15, 18, -1, 1000}) EXPECT_EQ(text::stock_font(index), nullptr) << index;
  // A fresh context draws with SYSTEM_FONT.
  HDC fresh = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(fresh, OBJ_FONT), text::stock_font(SYSTEM_FONT));
  DeleteDC(fresh);
}

TEST_F(TextOutput, RepeatedOutputDoesNoFontWorkAndNoAllocation) {
  REQUIRE_FAMILY("Liberation Mono", "fonts-liberation");
  use("Courier New", -16);
  ASSERT_TRUE(TextOutA(dc_, 3, 3, "cached text", 11));
  text::Counters before = text::counters();
  size_t allocations = test::allocation_count();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(TextOutA(dc_, 3 + i, 3 + i, "cached text", 11));
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "cached text", 11, &size));
  EXPECT_EQ(test::allocation_count(), allocations);
  text::Counters after = text::counters();
  EXPECT_EQ(after.fontconfig_queries, before.fontconfig_queries);
  EXPECT_EQ(after.face_opens, before.face_opens);
  EXPECT_EQ(after.glyph_loads, before.glyph_loads);
  // A second font object of the same request shares the first one's work.
  use("Courier New", -16);
  ASSERT_TRUE(TextOutA(dc_, 3, 3, "cached text", 11));
  EXPECT_EQ(text::counters().glyph_loads, before.glyph_loads);
  EXPECT_EQ(text::counters().fontconfig_queries, before.fontconfig_queries);
}

// A font keeps the face it was realised with when its request is forgotten
// by the bounded face-request cache: repeating its text looks nothing up
// and draws the same pixels.
TEST_F(TextOutput, RepeatedTextDoesNoLookupWhileNewFaceNamesComeAndGo) {
  use("Courier New", -16);
  ASSERT_TRUE(TextOutA(dc_, 3, 3, "kept text", 9));
  const std::vector<uint32_t> first = snapshot();
  const long bound = static_cast<long>(text::kFaceRequestCacheSize);
  for (long i = 0; i < bound + 20; ++i) {
    const std::string face = "Zorvic Text Face " + std::to_string(i);
    HFONT passing = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                VARIABLE_PITCH, face.c_str());
    ASSERT_NE(passing, nullptr);
    DeleteObject(passing);
  }
  EXPECT_LE(text::counters().face_requests, bound);
  const text::Counters before = text::counters();
  for (int i = 0; i < 5; ++i) {
    clear();
    ASSERT_TRUE(TextOutA(dc_, 3, 3, "kept text", 9));
  }
  EXPECT_EQ(snapshot(), first);
  const text::Counters after = text::counters();
  EXPECT_EQ(after.fontconfig_queries, before.fontconfig_queries);
  EXPECT_EQ(after.realisations, before.realisations);
  EXPECT_EQ(after.face_opens, before.face_opens);
}

}  // namespace
}  // namespace zorvic
