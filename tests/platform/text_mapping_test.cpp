// Text under a mapping: fonts realised at their height through the y scale,
// metrics and extents reported back in logical units, DrawText's rectangle
// and the current position in logical units, the realisation dropped when
// the mapping changes, and text upright with y going up.  Expected values
// are the Win32 reference's for Liberation Sans (tests/reference/programs/
// text_mapping.cpp reports the same cases).  Pixels are read back from a
// 32-bit memory bitmap as boxes: the cells in the background colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "text/font_match.h"
#include "windows.h"

namespace zorvic {
namespace {

constexpr int kW = 240, kH = 160;
constexpr uint32_t kPaper = 0xFFFFFF, kInk = 0x0000FF, kBack = 0xFF0000;

bool installed(const char* family) {
  return text::match_face(family, false, false, 0).family == family;
}

// The empty branch keeps a caller's own if-else from binding to this one.
#define REQUIRE_SANS()                \
  if (installed("Liberation Sans")) { \
  } else                              \
    GTEST_SKIP() << "Liberation Sans (Debian package fonts-liberation) is not installed"

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right/bottom exclusive
  bool operator==(const Box& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << b.left << "," << b.top << "," << b.right << "," << b.bottom;
}

// An MM_ANISOTROPIC mapping (or another mode that takes extents) by its
// window and viewport extents; map() puts the viewport's origin at (40, 60).
struct Scale {
  const char* name;
  int window_x, window_y, viewport_x, viewport_y;
  int mode = MM_ANISOTROPIC;
};

class TextMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kW, kH, 1, 32, nullptr);
    ASSERT_NE(dc_, nullptr);
    ASSERT_NE(bitmap_, nullptr);
    SelectObject(dc_, bitmap_);
    surface_ = gdi::get_dc(dc_)->surface;
    ASSERT_NE(surface_, nullptr);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) surface_->row(y)[x] = kPaper;
    SetTextColor(dc_, RGB(0, 0, 255));
    SetBkColor(dc_, RGB(255, 0, 0));
  }
  void TearDown() override {
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    if (font_) DeleteObject(font_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  void font(int height) {
    HFONT f = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                          NONANTIALIASED_QUALITY, 0, "Liberation Sans");
    SelectObject(dc_, f);
    if (font_) DeleteObject(font_);
    font_ = f;
  }
  void map(const Scale& s) {
    SetMapMode(dc_, s.mode);
    SetWindowExtEx(dc_, s.window_x, s.window_y, nullptr);
    SetViewportExtEx(dc_, s.viewport_x, s.viewport_y, nullptr);
    SetViewportOrgEx(dc_, 40, 60, nullptr);
  }
  Box bounds_of(uint32_t color) const {
    Box b;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (surface_->row(y)[x] == color) {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x + 1);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }
  SIZE extent(const char* s) {
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, s, static_cast<int>(std::strlen(s)), &size));
    return size;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HFONT font_ = nullptr;
  Surface* surface_ = nullptr;
};

// Each font asks for 20 device pixels of character height: the metrics
// are those of the MM_TEXT font (height 22, ascent 18, "Hello, world" 103
// wide, 'W' 19 and 'X' 13) through the inverse scale, rounded to the
// nearest unit; with y going up they stay positive.
TEST_F(TextMapping, MetricsAndExtentsAreLogicalUnits) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height;
    int height, ascent, extent_x, width_w, width_x;
  };
  const Case cases[] = {
      {{"x2", 1, 1, 2, 2}, -10, 11, 9, 52, 10, 7},
      {{"half", 2, 2, 1, 1}, -40, 44, 36, 206, 38, 26},
      {{"tall", 1, 1, 1, 2}, -10, 11, 9, 103, 19, 13},  // only the height scales
      {{"odd", 3, 3, 4, 4}, -15, 16, 13, 77, 14, 10},
      {{"y_up", 2, 2, 3, -3}, -14, 15, 13, 75, 13, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    SetMapMode(dc_, MM_TEXT);
    map(c.scale);
    font(c.font_height);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
    EXPECT_EQ(tm.tmHeight, c.height);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    const SIZE size = extent("Hello, world");
    EXPECT_EQ(size.cx, c.extent_x);
    EXPECT_EQ(size.cy, c.height);
    INT widths[2] = {};
    ASSERT_TRUE(GetCharWidth32A(dc_, 'W', 'X', widths));
    EXPECT_EQ(widths[0], c.width_w);
    EXPECT_EQ(widths[1], c.width_x);
    ABC abc{};
    ASSERT_TRUE(GetCharABCWidthsA(dc_, 'W', 'W', &abc));
    EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, c.width_w);
  }
}

// GetTextExtentExPoint's limit is logical too: under x2, "Wiggle" fits its
// first five characters in 30 units (60 pixels), each extent in units.
TEST_F(TextMapping, ExtentExFitsLogicalLimit) {
  REQUIRE_SANS();
  map({"x2", 1, 1, 2, 2});
  font(-10);
  INT fit = -1, dx[6] = {};
  SIZE size{};
  ASSERT_TRUE(GetTextExtentExPointA(dc_, "Wiggle", 5, 30, &fit, dx, &size));
  EXPECT_EQ(fit, 5);
  EXPECT_EQ(dx[0], 10);
  EXPECT_EQ(dx[1], 12);
  EXPECT_EQ(dx[4], 25);
  EXPECT_EQ(size.cx, 25);
  EXPECT_EQ(size.cy, 11);
  ASSERT_TRUE(GetTextExtentExPointA(dc_, "Wiggle", 5, 11, &fit, dx, &size));
  EXPECT_EQ(fit, 1);  // 22 pixels take 'W' (19) but not "Wi" (23)
}

// Each extent takes the character extra of every character up to it, in
// logical units as the extra is, on top of the font's advances so far
// through the inverse scale; the fit compares those extents with the
// limit, and the entries past the fit are left alone.
TEST_F(TextMapping, ExtentExCountsTheExtraOfEachCharacter) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height, extra;
    INT dx[6];
    int limit, fit;
  };
  const Case cases[] = {
      {{"text", 1, 1, 1, 1, MM_TEXT}, -20, 1, {20, 25, 37, 49, 54, 66}, 40, 3},
      {{"text_3", 1, 1, 1, 1, MM_TEXT}, -20, 3, {22, 29, 43, 57, 64, 78}, 43, 3},
      {{"text_3_short", 1, 1, 1, 1, MM_TEXT}, -20, 3, {22, 29, 43, 57, 64, 78}, 40, 2},
      {{"text_negative", 1, 1, 1, 1, MM_TEXT}, -20, -1, {18, 21, 31, 41, 44, 54}, 30, 2},
      {{"x2", 1, 1, 2, 2}, -10, 1, {11, 14, 20, 27, 30, 36}, 20, 3},
      {{"x2_3", 1, 1, 2, 2}, -10, 3, {13, 18, 26, 35, 40, 48}, 20, 2},
      {{"x2_negative", 1, 1, 2, 2}, -10, -1, {9, 10, 14, 19, 20, 24}, 20, 5},
      {{"odd", 3, 3, 4, 4}, -15, 3, {17, 23, 34, 46, 52, 63}, 33, 2},
      {{"lometric", 1, 1, 1, 1, MM_LOMETRIC}, -50, -1, {44, 54, 79, 105, 114, 140}, 100, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    SetMapMode(dc_, MM_TEXT);
    map(c.scale);
    font(c.font_height);
    SetTextCharacterExtra(dc_, c.extra);
    INT dx[6] = {};
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointA(dc_, "Wiggle", 6, -1, nullptr, dx, &size));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dx[i], c.dx[i]) << "at " << i;
    EXPECT_EQ(size.cx, c.dx[5]);
    INT fit = -1;
    std::fill(dx, dx + 6, -7);
    ASSERT_TRUE(GetTextExtentExPointW(dc_, L"Wiggle", 6, c.limit, &fit, dx, &size));
    EXPECT_EQ(fit, c.fit);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dx[i], i < c.fit ? c.dx[i] : -7) << "at " << i;
    EXPECT_EQ(size.cx, c.dx[5]);
  }
}

// GetOutlineTextMetrics' record is logical units: the TEXTMETRIC part as
// GetTextMetrics gives it, each length through its own axis' scale, a
// place half a unit under the baseline rounded up to it (x2's underscore),
// the unsigned lengths positive where y goes up (MM_LOMETRIC); the em
// square is the face's.  Each font is 20 pixels of character height, the
// narrowed one 4 pixels wide.
TEST_F(TextMapping, OutlineRecordIsLogicalUnits) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height, font_width;
    int tm[7];  // height, ascent, descent, internal and external leading, average, widest
    int ascent, descent, line_gap, cap, x_height;
    RECT box;
    int mac[3];
    POINT subscript, subscript_offset, superscript_offset;
    int underscore[2], strikeout[2];
  };
  const Case cases[] = {
      {{"x2", 1, 1, 2, 2},
       -10,
       0,
       {11, 9, 2, 1, 1, 6, 13},
       8,
       -2,
       2,
       7,
       6,
       {-2, 9, 11, -3},
       {9, -2, 1},
       {7, 7},
       {0, 2},
       {0, 5},
       {1, 0},
       {1, 3}},
      {{"x2_narrow", 1, 1, 2, 2},
       -10,
       2,
       {11, 9, 2, 1, 1, 2, 4},
       8,
       -2,
       2,
       7,
       6,
       {0, 9, 4, -3},
       {9, -2, 1},
       {3, 7},
       {0, 2},
       {0, 5},
       {1, 0},
       {1, 3}},
      {{"odd", 3, 3, 4, 4},
       -15,
       0,
       {16, 13, 3, 1, 1, 9, 19},
       11,
       -3,
       2,
       10,
       8,
       {-3, 13, 16, -4},
       {13, -3, 1},
       {10, 10},
       {0, 2},
       {0, 7},
       {1, -1},
       {1, 4}},
      {{"lometric", 1, 1, 1, 1, MM_LOMETRIC},
       -50,
       0,
       {53, 42, 11, 5, 3, 29, 61},
       34,
       -11,
       8,
       32,
       26,
       {-11, 42, 50, -13},
       {42, -11, 3},
       {34, 32},
       {0, 5},
       {0, 24},
       {3, -3},
       {3, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    SetMapMode(dc_, MM_TEXT);
    map(c.scale);
    HFONT f = CreateFontA(c.font_height, c.font_width, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                          NONANTIALIASED_QUALITY, 0, "Liberation Sans");
    SelectObject(dc_, f);
    if (font_) DeleteObject(font_);
    font_ = f;
    const UINT need = GetOutlineTextMetricsA(dc_, 0, nullptr);
    ASSERT_GT(need, sizeof(OUTLINETEXTMETRICA));
    std::vector<char> buffer(need);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
    ASSERT_EQ(GetOutlineTextMetricsA(dc_, need, otm), need);
    const TEXTMETRICA& tm = otm->otmTextMetrics;
    const int got_tm[7] = {tm.tmHeight,          tm.tmAscent,          tm.tmDescent,
                           tm.tmInternalLeading, tm.tmExternalLeading, tm.tmAveCharWidth,
                           tm.tmMaxCharWidth};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got_tm[i], c.tm[i]) << "field " << i;
    TEXTMETRICA plain{};
    ASSERT_TRUE(GetTextMetricsA(dc_, &plain));
    EXPECT_EQ(std::memcmp(&plain, &tm, sizeof tm), 0);
    EXPECT_EQ(otm->otmEMSquare, 2048u);
    EXPECT_EQ(otm->otmAscent, c.ascent);
    EXPECT_EQ(otm->otmDescent, c.descent);
    EXPECT_EQ(otm->otmLineGap, static_cast<UINT>(c.line_gap));
    EXPECT_EQ(otm->otmsCapEmHeight, static_cast<UINT>(c.cap));
    EXPECT_EQ(otm->otmsXHeight, static_cast<UINT>(c.x_height));
    EXPECT_EQ(otm->otmrcFontBox.left, c.box.left);
    EXPECT_EQ(otm->otmrcFontBox.top, c.box.top);
    EXPECT_EQ(otm->otmrcFontBox.right, c.box.right);
    EXPECT_EQ(otm->otmrcFontBox.bottom, c.box.bottom);
    EXPECT_EQ(otm->otmMacAscent, c.mac[0]);
    EXPECT_EQ(otm->otmMacDescent, c.mac[1]);
    EXPECT_EQ(otm->otmMacLineGap, static_cast<UINT>(c.mac[2]));
    EXPECT_EQ(otm->otmptSubscriptSize.x, c.subscript.x);
    EXPECT_EQ(otm->otmptSubscriptSize.y, c.subscript.y);
    EXPECT_EQ(otm->otmptSubscriptOffset.y, c.subscript_offset.y);
    EXPECT_EQ(otm->otmptSuperscriptOffset.y, c.superscript_offset.y);
    EXPECT_EQ(otm->otmsUnderscoreSize, c.underscore[0]);
    EXPECT_EQ(otm->otmsUnderscorePosition, c.underscore[1]);
    EXPECT_EQ(otm->otmsStrikeoutSize, static_cast<UINT>(c.strikeout[0]));
    EXPECT_EQ(otm->otmsStrikeoutPosition, c.strikeout[1]);
  }
}

// The same device font is drawn through either scale: a font of 10 units
// at x2 and one of 40 at x0.5 draw as one of 20 pixels, with the cells of
// the run's logical advance: "Hxg" (35 pixels) measures 18 units at x2,
// 36 pixels again, and 70 units at x0.5, 35 pixels.
TEST_F(TextMapping, FontHeightScalesWithTheMapping) {
  REQUIRE_SANS();
  SetBkMode(dc_, OPAQUE);
  SetViewportOrgEx(dc_, 40, 60, nullptr);
  font(-20);
  TextOutA(dc_, 10, 10, "Hxg", 3);
  ASSERT_EQ(bounds_of(kBack), (Box{50, 70, 85, 92}));
  struct Case {
    Scale scale;
    int font_height;
    Box cells;
  };
  const Case cases[] = {
      {{"x2", 1, 1, 2, 2}, -10, {50, 70, 86, 92}},
      {{"half", 2, 2, 1, 1}, -40, {50, 70, 85, 92}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    SetUp();
    map(c.scale);
    font(c.font_height);
    SetBkMode(dc_, OPAQUE);
    const int unit = c.scale.window_x * 10 / c.scale.viewport_x;
    TextOutA(dc_, unit, unit, "Hxg", 3);
    EXPECT_EQ(bounds_of(kBack), c.cells);
  }
}

// A run under a scale that does not divide evenly is laid out in logical
// units, each length then going to pixels on its own from the reference
// point's pixel: the run's advance (GetTextExtentPoint32's, "H" 14 pixels
// is 10 units at x 4/3, 13 pixels again), the cell's ascent and descent
// (GetTextMetrics', 6 and 1 units at x3 are 18 and 3 pixels where the font
// has 19 and 4), halves rounded upward along the device axis (13 units
// of ascent where y goes up at x1.5 are 19 pixels).  The current position
// comes back from the pixel the run ends at.  The Win32 reference's cells.
TEST_F(TextMapping, RunCellsComeFromLogicalLengths) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height, unit_x, unit_y;
    const char* text;
    Box left_top, right_baseline, center_bottom;
    int cp_x;  // after TA_UPDATECP output from (unit_x, unit_y)
  };
  const Case cases[] = {
      {{"x2", 1, 1, 2, 2},
       -10,
       5,
       5,
       "g",
       {50, 70, 62, 92},
       {128, 82, 140, 104},
       {134, 78, 146, 100},
       11},
      {{"x4/3", 3, 3, 4, 4},
       -15,
       7,
       7,
       "H",
       {49, 69, 62, 90},
       {120, 80, 133, 101},
       {127, 76, 140, 97},
       16},
      {{"x4/3_long", 3, 3, 4, 4},
       -15,
       7,
       7,
       "Hello, world",
       {49, 69, 152, 90},
       {30, 80, 133, 101},
       {82, 76, 185, 97},
       84},
      {{"x3", 1, 1, 3, 3},
       -7,
       3,
       3,
       "Hx",
       {49, 69, 76, 90},
       {103, 78, 130, 99},
       {117, 75, 144, 96},
       12},
      {{"x1.5_y_up", 100, 100, 150, -150, MM_ISOTROPIC},
       -14,
       7,
       -7,
       "iiiiiiii",
       {51, 71, 92, 94},
       {104, 83, 145, 106},
       {125, 79, 166, 102},
       35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    const int n = static_cast<int>(std::strlen(c.text));
    const struct {
      UINT align;
      int x, y;
      Box expected;
    } outputs[] = {
        {TA_LEFT | TA_TOP, c.unit_x, c.unit_y, c.left_top},
        {TA_RIGHT | TA_BASELINE, 10 * c.unit_x, 4 * c.unit_y, c.right_baseline},
        {TA_CENTER | TA_BOTTOM, 10 * c.unit_x, 4 * c.unit_y, c.center_bottom},
    };
    for (const auto& o : outputs) {
      SetUp();
      map(c.scale);
      font(c.font_height);
      SetBkMode(dc_, OPAQUE);
      SetTextAlign(dc_, o.align);
      TextOutA(dc_, o.x, o.y, c.text, n);
      EXPECT_EQ(bounds_of(kBack), o.expected) << "align " << o.align;
    }
    SetUp();
    map(c.scale);
    font(c.font_height);
    SetTextAlign(dc_, TA_UPDATECP);
    MoveToEx(dc_, c.unit_x, c.unit_y, nullptr);
    TextOutA(dc_, 0, 0, c.text, n);
    POINT p{};
    GetCurrentPositionEx(dc_, &p);
    EXPECT_EQ(p.x, c.cp_x);
    SetTextAlign(dc_, 0);
  }
}

// A second run with TA_UPDATECP starts at the pixel of the logical position
// the first left: at x 4/3 "Hi" from unit 7 (pixel 49) is 13 units, 17
// pixels, to pixel 66, which is unit 19 (19.5 through the inverse scale);
// "gh" then starts at pixel 65 and its 16 units end at pixel 86, unit 34.
TEST_F(TextMapping, SuccessiveRunsMeetThroughTheLogicalPosition) {
  REQUIRE_SANS();
  map({"x4/3", 3, 3, 4, 4});
  font(-15);
  SetBkMode(dc_, OPAQUE);
  SetTextAlign(dc_, TA_UPDATECP);
  MoveToEx(dc_, 7, 7, nullptr);
  TextOutA(dc_, 0, 0, "Hi", 2);
  POINT p{};
  GetCurrentPositionEx(dc_, &p);
  EXPECT_EQ(p.x, 19);
  TextOutA(dc_, 0, 0, "gh", 2);
  GetCurrentPositionEx(dc_, &p);
  EXPECT_EQ(p.x, 34);
  EXPECT_EQ(p.y, 7);
  EXPECT_EQ(bounds_of(kBack), (Box{49, 69, 86, 90}));
}

// The character extra, ExtTextOut's advances and the justification are
// logical units: added to the run's logical places before they go to
// pixels.  GetTextCharacterExtra gives the extra back as it was set.  The
// extents, positions and cells with an extra or advances are the Win32
// reference's; the reference adds no justification, so its cases follow
// Windows' documented units: 3 units over 2 breaks at x2 widen "a b c"
// (22 units) by 3 units, 6 pixels, the first break taking the odd unit.
TEST_F(TextMapping, ExtraAdvancesAndJustificationAreLogical) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height, unit_x, unit_y;
    int extra;
    const INT* dx;  // null: the font's advances
    int justify_extra, justify_count;
    const char* text;
    int extent;  // GetTextExtentPoint32's width; -1 with advances
    int cp_x;
    Box cells;
  };
  static const INT kDx[3] = {5, 7, 9};
  const Case cases[] = {
      {{"x4/3_extra", 3, 3, 4, 4}, -15, 7, 7, 1, nullptr, 0, 0, "Hxg", 29, 36, {49, 69, 88, 90}},
      {{"x3_negative_extra", 1, 1, 3, 3},
       -7,
       3,
       3,
       -1,
       nullptr,
       0,
       0,
       "iiiiiiii",
       5,
       8,
       {49, 69, 64, 90}},
      {{"x1.5_y_up_extra", 100, 100, 150, -150, MM_ISOTROPIC},
       -14,
       7,
       -7,
       2,
       nullptr,
       0,
       0,
       "iiiiiiii",
       43,
       51,
       {51, 71, 116, 94}},
      {{"x4/3_dx", 3, 3, 4, 4}, -15, 7, 7, 0, kDx, 0, 0, "Hxg", -1, 28, {49, 69, 77, 90}},
      {{"x2_dx_extra", 1, 1, 2, 2}, -10, 5, 5, 2, kDx, 0, 0, "Hxg", -1, 32, {50, 70, 104, 92}},
      {{"x2_justified", 1, 1, 2, 2},
       -10,
       5,
       5,
       0,
       nullptr,
       3,
       2,
       "a b c",
       25,
       30,
       {50, 70, 100, 92}},
      {{"x2_plain", 1, 1, 2, 2}, -10, 5, 5, 0, nullptr, 0, 0, "a b c", 22, 27, {50, 70, 94, 92}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    SetUp();
    map(c.scale);
    font(c.font_height);
    SetBkMode(dc_, OPAQUE);
    SetTextCharacterExtra(dc_, c.extra);
    EXPECT_EQ(GetTextCharacterExtra(dc_), c.extra);
    if (c.justify_count) SetTextJustification(dc_, c.justify_extra, c.justify_count);
    const UINT n = static_cast<UINT>(std::strlen(c.text));
    if (c.extent >= 0) {
      EXPECT_EQ(extent(c.text).cx, c.extent);
    }
    SetTextAlign(dc_, TA_UPDATECP);
    MoveToEx(dc_, c.unit_x, c.unit_y, nullptr);
    ExtTextOutA(dc_, 0, 0, 0, nullptr, c.text, n, c.dx);
    POINT p{};
    GetCurrentPositionEx(dc_, &p);
    EXPECT_EQ(p.x, c.cp_x);
    EXPECT_EQ(bounds_of(kBack), c.cells);
    SetTextAlign(dc_, 0);
    SetTextJustification(dc_, 0, 0);
  }
}

// The realisation follows the mapping while the font stays selected: x3
// makes the text three times as tall, and MM_TEXT again measures as before.
TEST_F(TextMapping, MappingChangeDropsTheRealisation) {
  REQUIRE_SANS();
  font(-20);
  const SIZE before = extent("Hello");
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetViewportExtEx(dc_, 3, 3, nullptr);
  const SIZE scaled = extent("Hello");
  // 60 pixels of character height: a cell of 67 or 68, a third of it.
  EXPECT_GE(scaled.cy, 22);
  EXPECT_LE(scaled.cy, 23);
  SetBkMode(dc_, OPAQUE);
  TextOutA(dc_, 10, 10, "Hxg", 3);
  const Box cells = bounds_of(kBack);
  EXPECT_EQ(cells.top, 30);
  EXPECT_GE(cells.bottom - cells.top, 66);
  SetMapMode(dc_, MM_TEXT);
  const SIZE back = extent("Hello");
  EXPECT_EQ(back.cx, before.cx);
  EXPECT_EQ(back.cy, before.cy);
}

// With y going up the text still reads upright: the cells hang down the
// page from the reference point, and the bar of a "T" is its top row.
TEST_F(TextMapping, TextIsUprightWithYUp) {
  REQUIRE_SANS();
  map({"y_up", 2, 2, 3, -3});
  font(-14);
  SetBkMode(dc_, OPAQUE);
  TextOutA(dc_, 8, -8, "T", 1);
  const Box cells = bounds_of(kBack);
  EXPECT_EQ(cells.left, 52);
  EXPECT_EQ(cells.top, 72);
  EXPECT_GT(cells.bottom, cells.top + 20);
  const Box ink = bounds_of(kInk);
  ASSERT_LT(ink.top, ink.bottom);
  int top_row = 0, bottom_row = 0;
  for (int x = 0; x < kW; ++x) {
    top_row += surface_->row(ink.top)[x] == kInk;
    bottom_row += surface_->row(ink.bottom - 1)[x] == kInk;
  }
  EXPECT_GT(top_row, 2 * bottom_row);
}

// DrawText's rectangle is logical: DT_CALCRECT keeps its left and top and
// gives its right and bottom in units, the height signed as y goes (down
// the page is negative with y up).
TEST_F(TextMapping, DrawTextRectangleIsLogical) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height, unit_x, unit_y;
    const char* text;
    RECT calc;
    int height;
  };
  const Case cases[] = {
      {{"x2", 1, 1, 2, 2}, -10, 5, 5, "Hxg", {5, 5, 23, 16}, 11},
      {{"x2_lines", 1, 1, 2, 2}, -10, 5, 5, "one\ntwo", {5, 5, 22, 27}, 22},
      {{"half", 2, 2, 1, 1}, -40, 20, 20, "one\ntwo", {20, 20, 86, 108}, 88},
      {{"y_up", 2, 2, 3, -3}, -14, 7, -7, "Hxg", {7, -7, 32, -22}, -15},
      {{"y_up_lines", 2, 2, 3, -3}, -14, 7, -7, "one\ntwo", {7, -7, 31, -37}, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    SetMapMode(dc_, MM_TEXT);
    map(c.scale);
    font(c.font_height);
    RECT r{c.unit_x, c.unit_y, 11 * c.unit_x, 7 * c.unit_y};
    const int height = DrawTextA(dc_, c.text, -1, &r, DT_LEFT | DT_CALCRECT);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(r.left, c.calc.left);
    EXPECT_EQ(r.top, c.calc.top);
    EXPECT_EQ(r.right, c.calc.right);
    EXPECT_EQ(r.bottom, c.calc.bottom);
    RECT draw{c.unit_x, c.unit_y, 11 * c.unit_x, 7 * c.unit_y};
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &draw, DT_LEFT), c.height);
  }
}

// TA_UPDATECP: the position moves by the runs' advances in logical units,
// and a position no output moved keeps its logical value exactly.
TEST_F(TextMapping, CurrentPositionIsLogical) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height, start_x, start_y;
    POINT end;
  };
  const Case cases[] = {
      {{"x2", 1, 1, 2, 2}, -10, 5, 5, {25, 5}},
      {{"half", 2, 2, 1, 1}, -40, 20, 20, {100, 20}},
      {{"y_up", 2, 2, 3, -3}, -14, 7, -7, {37, -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    SetMapMode(dc_, MM_TEXT);
    map(c.scale);
    font(c.font_height);
    SetTextAlign(dc_, TA_UPDATECP);
    MoveToEx(dc_, c.start_x, c.start_y, nullptr);
    TextOutA(dc_, 0, 0, "Hi", 2);
    TextOutA(dc_, 0, 0, "gh", 2);
    POINT p{};
    GetCurrentPositionEx(dc_, &p);
    EXPECT_EQ(p.x, c.end.x);
    EXPECT_EQ(p.y, c.end.y);
    // Centred output leaves the position, which must not drift through
    // the round trip to pixels (3 units at x0.5 are 1.5 pixels).
    SetTextAlign(dc_, TA_UPDATECP | TA_CENTER);
    MoveToEx(dc_, 3, 3, nullptr);
    TextOutA(dc_, 0, 0, "Hi", 2);
    GetCurrentPositionEx(dc_, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 3);
    SetTextAlign(dc_, 0);
  }
}

// Tab stops are logical: under x2 a stop every 40 units is one every 80
// pixels, "ab" then the tab reach 40 units, and "cd" ends 11 units on.
TEST_F(TextMapping, TabStopsAreLogical) {
  REQUIRE_SANS();
  map({"x2", 1, 1, 2, 2});
  font(-10);
  const INT stop = 40;
  const DWORD e = GetTabbedTextExtentA(dc_, "ab\tcd", 5, 1, &stop);
  EXPECT_EQ(LOWORD(e), 51);
  EXPECT_EQ(HIWORD(e), 11);
  SetBkMode(dc_, OPAQUE);
  const LONG out = TabbedTextOutA(dc_, 5, 5, "ab\tcd", 5, 1, &stop, 5);
  EXPECT_EQ(LOWORD(out), 51);
  EXPECT_EQ(HIWORD(out), 11);
  // The cells and the gap to the stop are filled from x 50 to "cd"'s end:
  // the stop at 5 + 40 units is pixel 40 + 90.
  const Box cells = bounds_of(kBack);
  EXPECT_EQ(cells.left, 50);
  EXPECT_EQ(cells.top, 70);
  EXPECT_GT(cells.right, 130);
  EXPECT_LT(cells.right, 155);
}

// DrawText lays its lines out in logical units and draws each through the
// mapping: a line's corner is its logical place through the mapping, its
// cells a run's.  A single line is placed by DT_VCENTER and DT_BOTTOM by
// the unsigned line height from the rectangle's edges whichever way y
// goes, so where y goes up a centred line lies half its height lower than
// where y goes down, and a bottom-aligned one below the rectangle, cut
// away; DT_CALCRECT's bottom and the height follow.  The Win32 reference's
// rectangles and cells; the rectangle is (1, 1) .. (11, 7) in units.
TEST_F(TextMapping, DrawTextLinesAreLaidOutInLogicalUnits) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height, unit_x, unit_y;
    const char* text;
    UINT format;
    RECT calc;
    int height;
    Box cells;
  };
  const Scale x2{"x2", 1, 1, 2, 2}, odd{"x4/3", 3, 3, 4, 4},
      y_up{"x1.5_y_up", 100, 100, 150, -150, MM_ISOTROPIC};
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  const UINT bottom = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;
  const Case cases[] = {
      {x2, -10, 5, 5, "Hxg", centred, {5, 5, 23, 26}, 21, {82, 90, 118, 112}},
      {x2, -10, 5, 5, "Hxg", bottom, {5, 5, 23, 35}, 30, {114, 108, 150, 130}},
      {x2, -10, 5, 5, "one\ntwo", DT_LEFT, {5, 5, 22, 27}, 22, {50, 70, 84, 114}},
      {odd, -15, 7, 7, "Hxg", centred, {7, 7, 33, 36}, 29, {79, 87, 114, 108}},
      {odd, -15, 7, 7, "Hxg", bottom, {7, 7, 33, 49}, 42, {108, 104, 143, 125}},
      {odd, -15, 7, 7, "one\ntwo", DT_LEFT, {7, 7, 32, 39}, 32, {49, 69, 82, 112}},
      {y_up, -14, 7, -7, "Hxg", centred, {7, -7, 32, -50}, -43, {84, 113, 122, 134}},
      {y_up, -14, 7, -7, "Hxg", bottom, {7, -7, 32, -79}, -72, Box{}},
      {y_up, -14, 7, -7, "one\ntwo", DT_LEFT, {7, -7, 31, -37}, -30, {51, 71, 87, 116}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scale.name) + " " + c.text + " " + std::to_string(c.format));
    SetUp();
    map(c.scale);
    font(c.font_height);
    SetBkMode(dc_, OPAQUE);
    RECT calc{c.unit_x, c.unit_y, 11 * c.unit_x, 7 * c.unit_y};
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &calc, c.format | DT_CALCRECT), c.height);
    EXPECT_EQ(calc.left, c.calc.left);
    EXPECT_EQ(calc.top, c.calc.top);
    EXPECT_EQ(calc.right, c.calc.right);
    EXPECT_EQ(calc.bottom, c.calc.bottom);
    RECT r{c.unit_x, c.unit_y, 11 * c.unit_x, 7 * c.unit_y};
    EXPECT_EQ(DrawTextA(dc_, c.text, -1, &r, c.format), c.height);
    EXPECT_EQ(bounds_of(kBack), c.cells);
  }
}

// TabbedTextOut lays its pieces out in logical units: each piece as
// GetTextExtentPoint32 measures it, the stops and origin in units, and the
// opaque span of each piece from y a cell's logical height along y, which
// is up the page where y goes up.  The Win32 reference's results and cells
// for "ab\tcd" from (1, 1) with a stop every 8 units.
TEST_F(TextMapping, TabbedPiecesAreLaidOutInLogicalUnits) {
  REQUIRE_SANS();
  struct Case {
    Scale scale;
    int font_height, unit_x, unit_y;
    int width, height;
    Box cells;
  };
  const Case cases[] = {
      {{"x2", 1, 1, 2, 2}, -10, 5, 5, 51, 11, {50, 70, 152, 92}},
      {{"x4/3", 3, 3, 4, 4}, -15, 7, 7, 72, 16, {49, 69, 145, 91}},
      {{"x1.5_y_up", 100, 100, 150, -150, MM_ISOTROPIC}, -14, 7, -7, 71, 15, {51, 48, 158, 94}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.name);
    SetUp();
    map(c.scale);
    font(c.font_height);
    SetBkMode(dc_, OPAQUE);
    const INT stop = 8 * c.unit_x;
    const LONG r = TabbedTextOutA(dc_, c.unit_x, c.unit_y, "ab\tcd", 5, 1, &stop, c.unit_x);
    EXPECT_EQ(LOWORD(r), c.width);
    EXPECT_EQ(HIWORD(r), c.height);
    EXPECT_EQ(bounds_of(kBack), c.cells);
  }
}

}  // namespace
}  // namespace zorvic
