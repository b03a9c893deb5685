// Text output read back from a 32-bit memory bitmap: colours, cells,
// placement, turned text, clipping, lengths, failures, the call trace, the
// stock fonts and the caches; alignment and the current position, character
// extra and justification, ExtTextOut's options and advances, tabbed text,
// underline and strike-out, and smoothed glyphs.  Faces come from fonts-liberation and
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

// Snapshots are dense, so pixel (x, y) sits at y * kW + x: (30, 15) is element 15 * 160 + 30 =
// 2430.
constexpr int kW = 160, kH = 120;
constexpr uint32_t kSentinel = 0x123456;  // never a text or background colour here
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// Asks the matcher for the plain face and compares the family it settles on with the one wanted. A
// request answered by a substitute family therefore counts as not installed.
bool installed(const char* family) {
  return text::match_face(family, false, false, 0).family == family;
}

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body, before the work that needs the face. The caller supplies the closing semicolon.
#define REQUIRE_FAMILY(family, package) \
  if (!installed(family))               \
  GTEST_SKIP() << family << " (Debian package " << package << ") is not installed"

struct Box {
  // The edges start inside out, so the first pixel folded in with min and max sets all four. Until
  // then right lies below left and empty() holds; width() and height() mean something only once a
  // pixel has gone in.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right/bottom exclusive
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left; }
};

// Text is white on black over a sentinel-filled surface, so a pixel's value tells what touched it:
// white is ink, black is cell background, the sentinel is untouched. Tests that change colours,
// modes or alignment change them on this shared context, and later steps of the same test see
// them.
class TextOutput : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves SetUp early; googletest then skips the test body but still runs
  // TearDown. The bitmap has to be selected before the surface is read from the context, since the
  // size check expects the bitmap's width.
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kW, kH, 1, 32, nullptr);
    ASSERT_NE(dc_, nullptr);
    ASSERT_NE(bitmap_, nullptr);
    SelectObject(dc_, bitmap_);
    // Borrowed from the context, not owned. Tests read and write pixels through it directly, which
    // bypasses clipping, alignment and transforms.
    surface_ = gdi::get_dc(dc_)->surface;
    ASSERT_NE(surface_, nullptr);
    ASSERT_EQ(surface_->width, kW);
    clear();
    SetTextColor(dc_, RGB(255, 255, 255));
    SetBkColor(dc_, RGB(0, 0, 0));
  }
  // The context goes first, so that neither the bitmap nor a font is still selected when it is
  // deleted; Win32 refuses to delete a bitmap that is selected into a context.
  void TearDown() override {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    for (HFONT f : fonts_) DeleteObject(f);
  }

  // Writes the rows directly instead of calling a drawing function, so it works the same whatever
  // clip region, transform or background mode the test has set. It resets pixels only, not the
  // context's state.
  void clear() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) surface_->row(y)[x] = kSentinel;
  }
  uint32_t px(int x, int y) const { return surface_->row(y)[x]; }
  // Copies row by row through row(), so the result has no padding between rows and stays valid
  // after a later clear().
  std::vector<uint32_t> snapshot() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < kH; ++y) out.insert(out.end(), surface_->row(y), surface_->row(y) + kW);
    return out;
  }
  // Matches one exact colour, so with smoothed glyphs the blended edge pixels are left out. The +
  // 1 keeps right and bottom exclusive: a single pixel at (10, 20) gives 10, 20, 11, 21.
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
  // Goes through snapshot(), which allocates; keep it out of stretches where allocations are being
  // counted.
  int count(uint32_t color) const {
    int n = 0;
    for (uint32_t p : snapshot()) n += p == color;
    return n;
  }
  // Takes over the handle: TearDown deletes what is in fonts_, so a test must not delete a font it
  // passed here. Earlier fonts stay alive when a new one is selected, and fonts_.back() is the one
  // now in the context.
  HFONT use(HFONT font) {
    fonts_.push_back(font);
    SelectObject(dc_, font);
    return font;
  }
  // Passes the escapement as the orientation too, so glyphs turn together with the line they stand
  // on. A negative height asks for an em of that many pixels, a positive one for a cell height.
  // Width comes last here, unlike in CreateFontA.
  HFONT use(const char* face, int height, int escapement = 0, int weight = FW_NORMAL,
            int pitch = VARIABLE_PITCH, int width = 0) {
    return use(CreateFontA(height, width, escapement, escapement, weight, 0, 0, 0, DEFAULT_CHARSET,
                           0, 0, 0, pitch, face));
  }
  // Uses EXPECT because ASSERT needs a function returning void. The size starts at -1, so a call
  // that fails without writing gives the caller an extent no text can have.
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
    // The height is negative in every row, which makes -height the em in pixels; the checks below
    // rely on that sign.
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
    // The switch is on only while the font is made and selected, and is off again before drawing.
    // The output below therefore also relies on the font keeping the glyph source it was realised
    // with, and the next case starts with the switch off.
    text::set_builtin_only(c.builtin);
    use(c.face, c.height, 0, c.weight, c.pitch);
    text::set_builtin_only(false);
    ASSERT_TRUE(TextOutA(dc_, 10, 20, "Hg", 2));
    SIZE cell = extent("Hg");
    ASSERT_GT(cell.cx, 0);
    // The cell holds ascent plus descent and must not be shorter than the em: for -20 the cell is
    // at least 20 pixels high.
    ASSERT_GE(cell.cy, -c.height);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // The cell is half-open: with a width of 12 it covers columns 10 to 21, and column 22 must
        // still hold the sentinel.
        bool inside = x >= 10 && x < 10 + cell.cx && y >= 20 && y < 20 + cell.cy;
        uint32_t p = px(x, y);
        if (inside) {
          // A sentinel left inside the cell fails here too, so this also proves that the opaque
          // background has no holes.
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

// The opaque picture serves as the mask for the transparent one: the two must agree on white, and
// where opaque output laid down black the second must leave the sentinel.
TEST_F(TextOutput, TransparentModePaintsOnlyTheGlyphPixels) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16);
  ASSERT_TRUE(TextOutA(dc_, 5, 5, "Wave", 4));
  std::vector<uint32_t> opaque = snapshot();
  clear();
  // SetBkMode returns the mode it replaces, which confirms that the first picture was made in the
  // default opaque mode.
  EXPECT_EQ(SetBkMode(dc_, TRANSPARENT), OPAQUE);
  ASSERT_TRUE(TextOutA(dc_, 5, 5, "Wave", 4));
  std::vector<uint32_t> transparent = snapshot();
  int ink = 0;
  for (size_t i = 0; i < opaque.size(); ++i) {
    // The same glyph pixels, and the sentinel wherever the cell was black.
    ASSERT_EQ(transparent[i], opaque[i] == kWhite ? kWhite : kSentinel) << i;
    ink += opaque[i] == kWhite;
  }
  // Without a minimum of ink, two blank pictures would satisfy the comparison above.
  EXPECT_GT(ink, 40);
}

// Escapement counts tenths of a degree anticlockwise, so 900 is a quarter turn and the text climbs
// from its starting point.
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
  // Five letters in a row are much longer than they are tall, so ink clearly taller than wide
  // shows that the line itself turned and not just the glyphs.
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
  // The four edges alone would allow gaps. Equal counts mean the turned cell is filled completely
  // and exactly once in area, width times height of the level cell.
  EXPECT_EQ(count(kBlack) + count(kWhite), level.cx * level.cy);
  // "H" comes first, so the lowest ink belongs to the start of the text.
  EXPECT_GE(ink.bottom, y - 3);
}

TEST_F(TextOutput, OddAnglesStayInsideTheTurnedCell) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  // 450 is 45 degrees up. 3150 and -450 name the same direction, 45 degrees down, since they
  // differ by a full turn of 3600; the pair covers a negative angle.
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

// Draws the text whole, then again through a clip region, and expects the second picture to be the
// first one cut out by the rectangle.
TEST_F(TextOutput, ClippingKeepsEverythingOutsideTheClipRectangle) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -20);
  ASSERT_TRUE(TextOutA(dc_, 10, 10, "Clip me", 7));
  std::vector<uint32_t> full = snapshot();
  clear();
  // Right and bottom are exclusive, so the region covers 40 by 10 pixels and cuts through the
  // text, which starts at (10, 10).
  HRGN region = CreateRectRgn(30, 15, 70, 25);
  // The context takes a copy of the region, so the handle still belongs to the test and is deleted
  // below. Selecting a null region afterwards removes the clipping.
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
  // The extreme coordinates are ones where adding an advance or a cell height would overflow an
  // int; the last two are ordinary positions too far to the left and below the surface.
  const POINT far[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, 0},
                       {0, INT_MIN},       {-100000, 10},      {10, kH + 500}};
  for (int escapement : {0, 900, 1350}) {
    use("Arial", -16, escapement);
    for (POINT p : far) {
      // Output that falls entirely off the surface still succeeds: being invisible is no error.
      ASSERT_TRUE(TextOutA(dc_, p.x, p.y, "far away", 8)) << p.x << "," << p.y;
      ASSERT_EQ(count(kSentinel), kW * kH) << p.x << "," << p.y << " at " << escapement;
    }
  }
  // Partly off the surface: only the visible part is drawn.
  ASSERT_TRUE(TextOutA(dc_, -5, kH - 6, "Edge", 4));
  // The font is still the last one of the loop, turned 135 degrees, so "Edge" runs up and to the
  // left, off the surface. Its cell depth points up and to the right: 17 pixels deep reaches about
  // 12 across, from x = -5 to 7, and that corner is visible.
  EXPECT_LT(count(kSentinel), kW * kH);
}

TEST_F(TextOutput, ExtremeFontRequestsStillDraw) {
  // INT_MIN has no positive counterpart in an int, so a plain negation to get the em would
  // overflow. Zero asks for a default height, and 1 and -1 are the smallest cell and em.
  const int heights[] = {INT_MIN, INT_MAX, 0, 1, -1};
  const int widths[] = {INT_MIN, INT_MAX, 0, -5};
  for (int h : heights)
    for (int w : widths) {
      SCOPED_TRACE(std::to_string(h) + " x " + std::to_string(w));
      // Escapement, orientation and weight take extreme values as well, with italic on and every
      // pitch and family bit set. No family is required here: whatever face the request ends in
      // has to cope.
      use(CreateFontA(h, w, INT_MIN, INT_MAX, INT_MAX, 1, 0, 0, 0, 0, 0, 0, 0xFF, "Arial"));
      ASSERT_NE(fonts_.back(), nullptr);
      EXPECT_TRUE(TextOutA(dc_, 0, 0, "Ab", 2));
      SIZE size{};
      EXPECT_TRUE(GetTextExtentPoint32A(dc_, "Ab", 2, &size));
      // However absurd the request, the realised font must have a cell with some height. Nothing
      // is asserted about the width or the pixels.
      EXPECT_GT(size.cy, 0);
    }
}

// The picture of a single "A" is the reference; other buffers drawn with length 1 must reproduce
// it exactly.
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
  // The length wins over the terminator. "AV" is a classic kerning pair, so a look at the next
  // character could also show up as a shift or a different advance.
  ASSERT_TRUE(TextOutA(dc_, 4, 4, "AVATAR", 1));
  EXPECT_EQ(snapshot(), one);
  clear();
  // Length zero succeeds and draws nothing, with or without a text pointer; null is refused only
  // when there is something to read, as the bad-argument test checks.
  EXPECT_TRUE(TextOutA(dc_, 4, 4, "AVATAR", 0));
  EXPECT_TRUE(TextOutA(dc_, 4, 4, nullptr, 0));
  EXPECT_EQ(count(kSentinel), kW * kH);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, exact.get(), 1, &size));
  EXPECT_EQ(size.cx, extent("A").cx);
  // The size still holds the extent of "A" from the call above, so reading zeros afterwards proves
  // that they were written and not just left over.
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "AVATAR", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);  // no text has no cell either, as on the reference
}

TEST_F(TextOutput, ExtentIsTheSumOfAdvances) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16);
  SIZE whole = extent("Wide iii");
  int sum = 0;
  // Measures each character alone. The sum matches the whole only if advances are whole pixels per
  // character with no kerning and no rounding across the run.
  for (const char* s : {"W", "i", "d", "e", " ", "i", "i", "i"}) sum += extent(s).cx;
  EXPECT_EQ(whole.cx, sum);
  EXPECT_GT(extent("W").cx, extent("i").cx);  // proportional
  // Em 16 in Liberation Sans (win ascent 1854, descent 434 of 2048 units):
  // ascent round(14.48) + descent round(3.39).
  EXPECT_EQ(whole.cy, 14 + 3);
}

TEST_F(TextOutput, BadArgumentsFailAsWin32Does) {
  use("Arial", -16);
  // Keeps the handle value of a context that no longer exists, to show that a stale handle is told
  // apart from a live one.
  HDC deleted = CreateCompatibleDC(nullptr);
  DeleteDC(deleted);
  struct Case {
    const char* label;
    HDC hdc;
    const char* text;
    int length;
    // Each row has a single thing wrong, so the expected error does not depend on the order in
    // which arguments are checked.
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
    // Clears the error first, so a value left by the previous row cannot pass for this one. It is
    // cleared again before the measuring call for the same reason.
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
  // None of the refused calls may have touched the surface.
  EXPECT_EQ(count(kSentinel), kW * kH);
}

TEST_F(TextOutput, CallsAreTraced) {
  // Has to exist before the calls it is to see, so it comes before the fonts are made.
  trace::Recorder recorder;
  HFONT font = use(CreateFontA(-8, 8, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 1, "Console"));
  // Zeroed first, so the fields not set below appear as 0 in the expected line.
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfPitchAndFamily = 34;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT indirect = CreateFontIndirectA(&lf);
  // Handed to the fixture for deletion without being selected; the text below is drawn with the
  // first font.
  fonts_.push_back(indirect);
  // The length is shorter than the string, and the trace must show "ab": it records the characters
  // the call may read, not those up to the terminator. With the length of -1 below it must show an
  // empty string.
  TextOutA(dc_, 10, 20, "abc", 2);
  TextOutA(dc_, 1, 2, "x", -1);
  SIZE size{};
  // The size comes back through a pointer, so the trace shows it after the arrow. The numbers are
  // taken from the call itself, which keeps the test independent of the installed face.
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
  // The filter drops other recorded calls, such as the selection of the font; the rest is compared
  // in the order of the calls.
  EXPECT_EQ(
      recorder.only({"CreateFontA", "CreateFontIndirectA", "TextOutA", "GetTextExtentPoint32A"}),
      want);
}

TEST_F(TextOutput, StockFontsAreMadeOnceWithTheirLooks) {
  REQUIRE_FAMILY("DejaVu Sans", "fonts-dejavu-core");
  struct Case {
    int index;
    const char* name;
    // The looks are checked on the realised font: fixed pitch by comparing the widths of "i" and
    // "W", boldness on the sized face, and the cell height against the two bounds.
    bool fixed, bold;
    int min_cell, max_cell;
  } cases[] = {
      {SYSTEM_FONT, "SYSTEM_FONT", false, true, 16, 16},
      {DEVICE_DEFAULT_FONT, "DEVICE_DEFAULT_FONT", false, true, 16, 16},
      {ANSI_FIXED_FONT, "ANSI_FIXED_FONT", true, false, 12, 12},
      {OEM_FIXED_FONT, "OEM_FIXED_FONT", true, false, 12, 12},
      {SYSTEM_FIXED_FONT, "SYSTEM_FIXED_FONT", true, false, 16, 16},
      {ANSI_VAR_FONT, "ANSI_VAR_FONT", false, false, 12, 12},
      {DEFAULT_GUI_FONT, "DEFAULT_GUI_FONT", false, false, 12, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HFONT font = text::stock_font(c.index);
    ASSERT_NE(font, nullptr);
    // A second request must give the same handle, so a stock font is made once and shared.
    EXPECT_EQ(text::stock_font(c.index), font);
    EXPECT_EQ(trace::handle_name(font), c.name);
    DeleteObject(font);  // stock objects survive deletion
    EXPECT_EQ(handles::kind_of(font), Kind::font);
    // Selected directly and not through use(), because the fixture does not own stock fonts.
    SelectObject(dc_, font);
    SIZE i = extent("i"), w = extent("W");
    EXPECT_EQ(i.cx == w.cx, c.fixed);
    EXPECT_GE(i.cy, c.min_cell);
    EXPECT_LE(i.cy, c.max_cell);
    auto* object = handles::get_as<text::FontObject>(font, Kind::font);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->sized->bold(), c.bold);
  }
  // In Win32's numbering 0 and 18 are brushes, 15 is the palette and 9 is unassigned, so they fall
  // around the font indices without being fonts. -1 and 1000 lie outside the range.
  for (int index : {0, 9, 15, 18, -1, 1000}) EXPECT_EQ(text::stock_font(index), nullptr) << index;
  // A fresh context draws with SYSTEM_FONT.
  HDC fresh = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(fresh, OBJ_FONT), text::stock_font(SYSTEM_FONT));
  DeleteDC(fresh);
}

TEST_F(TextOutput, RepeatedOutputDoesNoFontWorkAndNoAllocation) {
  REQUIRE_FAMILY("Liberation Mono", "fonts-liberation");
  use("Courier New", -16);
  // The first output pays for the match, the face and the glyphs. The counters are read after it,
  // so that everything below should be served from the caches.
  ASSERT_TRUE(TextOutA(dc_, 3, 3, "cached text", 11));
  text::Counters before = text::counters();
  size_t allocations = test::allocation_count();
  // The position changes each time, so reuse must not depend on where the text is drawn.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(TextOutA(dc_, 3 + i, 3 + i, "cached text", 11));
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "cached text", 11, &size));
  // Compared right after the last measured call, before other test code can allocate and spoil the
  // count.
  EXPECT_EQ(test::allocation_count(), allocations);
  text::Counters after = text::counters();
  EXPECT_EQ(after.fontconfig_queries, before.fontconfig_queries);
  EXPECT_EQ(after.face_opens, before.face_opens);
  EXPECT_EQ(after.glyph_loads, before.glyph_loads);
  // A second font object of the same request shares the first one's work.
  use("Courier New", -16);
  ASSERT_TRUE(TextOutA(dc_, 3, 3, "cached text", 11));
  // Face opens are not compared for the second font object, only glyph loads and fontconfig
  // queries.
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
  // Makes 20 more distinct requests than the cache holds, which is enough to push out the request
  // for "Courier New" while its font stays selected.
  for (long i = 0; i < bound + 20; ++i) {
    const std::string face = "Zorvic Text Face " + std::to_string(i);
    HFONT passing = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                VARIABLE_PITCH, face.c_str());
    ASSERT_NE(passing, nullptr);
    DeleteObject(passing);
  }
  // Each passing font was deleted at once, yet its request may stay cached; the number kept must
  // stay within the bound.
  EXPECT_LE(text::counters().face_requests, bound);
  // Read after the passing fonts are done, so that their lookups are not charged to the repeated
  // text.
  const text::Counters before = text::counters();
  for (int i = 0; i < 5; ++i) {
    // Clearing before each output means the final comparison sees freshly drawn pixels and not
    // those of an earlier pass.
    clear();
    ASSERT_TRUE(TextOutA(dc_, 3, 3, "kept text", 9));
  }
  EXPECT_EQ(snapshot(), first);
  const text::Counters after = text::counters();
  EXPECT_EQ(after.fontconfig_queries, before.fontconfig_queries);
  EXPECT_EQ(after.realisations, before.realisations);
  EXPECT_EQ(after.face_opens, before.face_opens);
}

// The box of every pixel text output changed (the cells in opaque mode).
Box changed_box(const std::vector<uint32_t>& pixels) {
  Box b;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (pixels[y * kW + x] != kSentinel) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x + 1);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y + 1);
      }
  return b;
}

TEST_F(TextOutput, AlignmentPlacesTheCellsAndUpdateCpMovesThePosition) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  const SIZE run = extent("Hxg");
  // An odd width shows which way halving rounds. With a width of 27, x - 27 / 2 puts the left edge
  // at 80 - 13 = 67.
  ASSERT_EQ(run.cx % 2, 1) << "the centred cases need an odd width";
  const int x = 80, y = 60;
  struct Case {
    UINT align;
    int left;   // the cells' left edge
    int top;    // their top edge
    // Left-aligned text leaves the position at its end, right-aligned text at its beginning, and
    // centred text does not move it. Without TA_UPDATECP the position stays put in every row.
    int moved;  // with TA_UPDATECP, the position after: x + moved
  } cases[] = {
      {TA_LEFT | TA_TOP, x, y, run.cx},
      {TA_LEFT | TA_BASELINE, x, y - tm.tmAscent, run.cx},
      {TA_LEFT | TA_BOTTOM, x, y - tm.tmHeight, run.cx},
      {TA_CENTER | TA_TOP, x - run.cx / 2, y, 0},
      {TA_CENTER | TA_BASELINE, x - run.cx / 2, y - tm.tmAscent, 0},
      {TA_RIGHT | TA_TOP, x - run.cx, y, -run.cx},
      {TA_RIGHT | TA_BOTTOM, x - run.cx, y - tm.tmHeight, -run.cx},
  };
  for (const Case& c : cases) {
    for (bool update : {false, true}) {
      SCOPED_TRACE("align " + std::to_string(c.align) + (update ? " updating" : ""));
      clear();
      SetTextAlign(dc_, c.align | (update ? TA_UPDATECP : TA_NOUPDATECP));
      // Set in both modes: with TA_UPDATECP it is where the text goes, and without it the check
      // below shows that output left it alone.
      MoveToEx(dc_, x, y, nullptr);
      // With TA_UPDATECP the coordinates given are ignored.
      ASSERT_TRUE(update ? TextOutA(dc_, 3, 3, "Hxg", 3) : TextOutA(dc_, x, y, "Hxg", 3));
      const Box cells = changed_box(snapshot());
      EXPECT_EQ(cells.left, c.left);
      EXPECT_EQ(cells.top, c.top);
      EXPECT_EQ(cells.width(), run.cx);
      EXPECT_EQ(cells.height(), tm.tmHeight);
      POINT p{};
      GetCurrentPositionEx(dc_, &p);
      EXPECT_EQ(p.x, update ? x + c.moved : x);
      EXPECT_EQ(p.y, y);
    }
  }
  // Two runs with TA_UPDATECP | TA_LEFT follow on from each other.
  clear();
  // TA_LEFT and TA_TOP are both zero, so this flag alone means left, top and updating.
  SetTextAlign(dc_, TA_UPDATECP);
  MoveToEx(dc_, 10, 10, nullptr);
  TextOutA(dc_, 0, 0, "Hx", 2);
  TextOutA(dc_, 0, 0, "g", 1);
  const std::vector<uint32_t> pieces = snapshot();
  clear();
  SetTextAlign(dc_, TA_NOUPDATECP);
  TextOutA(dc_, 10, 10, "Hxg", 3);
  // Equal pictures mean that the second run started exactly where the first one's advance ended,
  // with no gap and no overlap.
  EXPECT_EQ(snapshot(), pieces);
}

TEST_F(TextOutput, TurnedTextAlignsAlongItsBaseline) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16, 900);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  const SIZE run = extent("Hxg");
  const int x = 60, y = 80;
  // Going up the surface: "right" of the run lies above the reference
  // point's y, "below" the baseline lies to its right.
  struct Case {
    UINT align;
    // In the second row the run must end at the reference point, so it starts run.cx lower and
    // climbs back to y. The ascent points left after the turn, which puts the left edge at x -
    // tmAscent and the right edge one cell height further on.
    Box cells;
    POINT after;
  } cases[] = {
      {TA_LEFT | TA_TOP, {x, y - run.cx, x + tm.tmHeight, y}, {x, y - run.cx}},
      {TA_RIGHT | TA_BASELINE,
       {x - tm.tmAscent, y, x - tm.tmAscent + tm.tmHeight, y + run.cx},
       {x, y + run.cx}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("align " + std::to_string(c.align));
    clear();
    SetTextAlign(dc_, c.align | TA_UPDATECP);
    MoveToEx(dc_, x, y, nullptr);
    ASSERT_TRUE(TextOutA(dc_, 0, 0, "Hxg", 3));
    const Box cells = changed_box(snapshot());
    EXPECT_EQ(cells.left, c.cells.left);
    EXPECT_EQ(cells.top, c.cells.top);
    EXPECT_EQ(cells.right, c.cells.right);
    EXPECT_EQ(cells.bottom, c.cells.bottom);
    POINT p{};
    // The position moves along the turned baseline, so only y changes: up by the advance for left
    // alignment, down by it for right alignment.
    GetCurrentPositionEx(dc_, &p);
    EXPECT_EQ(p.x, c.after.x);
    EXPECT_EQ(p.y, c.after.y);
  }
}

TEST_F(TextOutput, WorldTransformsTurnAndMirrorTheWholeRun) {
  // In GM_ADVANCED a transform that turns or mirrors takes the run with
  // it: its glyphs, the way it runs and its cells, pixel for pixel the
  // level run's pixels moved (the characters have no diagonal strokes,
  // whose ties the rasteriser settles by scan direction).  Extents stay
  // logical, and the current position moves along the logical baseline.
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Liberation Sans", -16);
  // With baseline alignment the origin given to TextOut lies on the baseline, and it is also the
  // fixed point of each transform, so offsets from it can be mapped directly.
  SetTextAlign(dc_, TA_BASELINE);
  // Placed near the middle, so the run still fits on the surface after being mirrored or turned
  // about this point.
  const int ox = 80, oy = 60;
  ASSERT_TRUE(TextOutA(dc_, ox, oy, "Hebe", 4));
  const std::vector<uint32_t> level = snapshot();
  const SIZE run = extent("Hebe");
  struct Case {
    const char* name;
    float m11, m12, m21, m22;
    // Where the level pixel (dx, dy) from the origin goes.
    POINT (*move)(int dx, int dy);
  } cases[] = {
      {"mirror left to right", -1, 0, 0, 1,
       [](int dx, int dy) {
         // A pixel covers the span from dx to dx + 1, so its mirror image covers -dx - 1 to -dx
         // and is named by -dx - 1. Pixel 0 goes to -1 and not to itself. The other rows subtract
         // 1 for the same reason.
         return POINT{-dx - 1, dy};
       }},
      {"upside down", 1, 0, 0, -1,
       [](int dx, int dy) {
         return POINT{dx, -dy - 1};
       }},
      {"half turn", -1, 0, 0, -1,
       [](int dx, int dy) {
         return POINT{-dx - 1, -dy - 1};
       }},
      {"quarter turn", 0, -1, 1, 0,
       [](int dx, int dy) {
         // The matrix gives x' = y and y' = -x, so the pixel at (5, 0) on the baseline goes to (0,
         // -6), straight above the origin.
         return POINT{dy, -dx - 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    // The world transform can be set only in advanced mode. The returned mode confirms that the
    // previous case put the context back.
    ASSERT_EQ(SetGraphicsMode(dc_, GM_ADVANCED), GM_COMPATIBLE);
    // The last two members move the logical origin to (ox, oy), which is why the text below is
    // drawn at (0, 0).
    const XFORM x{c.m11, c.m12, c.m21, c.m22, static_cast<float>(ox), static_cast<float>(oy)};
    ASSERT_TRUE(SetWorldTransform(dc_, &x));
    const SIZE turned = extent("Hebe");
    EXPECT_EQ(turned.cx, run.cx);
    EXPECT_EQ(turned.cy, run.cy);
    ASSERT_TRUE(TextOutA(dc_, 0, 0, "Hebe", 4));
    // Taken before the second output, which serves only to move the current position and paints
    // over the same area.
    const std::vector<uint32_t> drawn = snapshot();
    SetTextAlign(dc_, TA_BASELINE | TA_UPDATECP);
    MoveToEx(dc_, 3, 4, nullptr);
    ASSERT_TRUE(TextOutA(dc_, 0, 0, "Hebe", 4));
    POINT after{};
    GetCurrentPositionEx(dc_, &after);
    EXPECT_EQ(after.x, 3 + run.cx);
    EXPECT_EQ(after.y, 4);
    SetTextAlign(dc_, TA_BASELINE);
    // The order matters: Win32 does not go back to compatible mode while the world transform is
    // anything but the identity.
    ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
    SetGraphicsMode(dc_, GM_COMPATIBLE);
    int moved = 0, wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int xx = 0; xx < kW; ++xx) {
        const uint32_t was = level[static_cast<size_t>(y) * kW + xx];
        // Only pixels the level run touched are mapped, background cells included, so both ink and
        // cell edges are compared.
        if (was == kSentinel) continue;
        const POINT to = c.move(xx - ox, y - oy);
        const int tx = ox + to.x, ty = oy + to.y;
        ASSERT_TRUE(tx >= 0 && tx < kW && ty >= 0 && ty < kH);
        ++moved;
        wrong += drawn[static_cast<size_t>(ty) * kW + tx] != was;
      }
    // Guards against passing on a nearly empty picture; an opaque run should touch about the whole
    // cell area.
    EXPECT_GT(moved, run.cx * run.cy / 2);
    EXPECT_EQ(wrong, 0);
    int untouched = 0;  // nothing else is drawn
    for (uint32_t p : drawn) untouched += p == kSentinel;
    // The mapping sends different pixels to different places, so once every moved pixel matches,
    // equal counts leave no room for a stray pixel elsewhere.
    EXPECT_EQ(untouched, kW * kH - moved);
  }
}

TEST_F(TextOutput, WorldTransformsTurnTheOpaqueRectangleAndTheBars) {
  // ExtTextOut's rectangle is logical: under a quarter turn its corners
  // give a device rectangle exactly, under 30 degrees a turned one of the
  // same area.  An underline runs along the turned baseline.
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Liberation Sans", -16);
  SetBkMode(dc_, TRANSPARENT);
  SetGraphicsMode(dc_, GM_ADVANCED);
  // 60 by 30 logical units, 1800 in area, lying around the origin so that a mistake in sign
  // changes the result.
  const RECT r{-10, -5, 50, 25};
  const float c30 = 0.8660254f, s30 = 0.5f;
  // With these matrices x' = m11 * u + m21 * v + dx and y' = m12 * u + m22 * v + dy, and y grows
  // downward, so a negative m12 turns anticlockwise.
  const XFORM quarter{0, -1, 1, 0, 80, 80}, thirty{c30, -s30, s30, c30, 60, 70};
  ASSERT_TRUE(SetWorldTransform(dc_, &quarter));
  // An empty text leaves the rectangle as the only thing drawn, and it takes the background colour
  // even though the mode is transparent.
  ASSERT_TRUE(ExtTextOutA(dc_, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));
  // (u, v) goes to (80 + v, 80 - u).
  const Box box = bounds_of(kBlack);
  // In numbers: left 80 - 5 = 75, right 80 + 25 = 105, top 80 - 50 = 30 and bottom 80 + 10 = 90, a
  // box of 30 by 60.
  EXPECT_EQ(box.left, 80 + r.top);
  EXPECT_EQ(box.right, 80 + r.bottom);
  EXPECT_EQ(box.top, 80 - r.right);
  EXPECT_EQ(box.bottom, 80 - r.left);
  EXPECT_EQ(count(kBlack), (r.right - r.left) * (r.bottom - r.top));

  clear();
  ASSERT_TRUE(SetWorldTransform(dc_, &thirty));
  ASSERT_TRUE(ExtTextOutA(dc_, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));
  const int area = (r.right - r.left) * (r.bottom - r.top);
  // The turned edges cut through pixels, so the count may differ from 1800 by up to (60 + 30) / 2
  // = 45.
  EXPECT_NEAR(count(kBlack), area, (r.right - r.left + r.bottom - r.top) / 2);
  const Box turned = bounds_of(kBlack);
  // The corner (right, top) lies highest: y = 70 - right sin + top cos.
  EXPECT_NEAR(turned.top, 70 - r.right * s30 + r.top * c30, 1.0);
  // The corner (left, top) lies furthest left: 60 - 10 * 0.866 - 5 * 0.5 is about 48.8. The top
  // edge above works out at 70 - 25 - 4.33, about 40.7.
  EXPECT_NEAR(turned.left, 60 + r.left * c30 + r.top * s30, 1.0);

  // Spaces draw no ink: the text colour is the underline alone, a thin
  // bar as long as the run, turned a quarter upward.
  clear();
  LOGFONTA lf{};
  // Reads the description of an ordinary font back, so that the second font differs from it in the
  // underline alone.
  GetObjectA(use("Liberation Sans", -16), sizeof lf, &lf);
  lf.lfUnderline = TRUE;
  use(CreateFontIndirectA(&lf));
  // Replaces the 30 degree transform and does not combine with it.
  ASSERT_TRUE(SetWorldTransform(dc_, &quarter));
  ASSERT_TRUE(TextOutA(dc_, 0, 0, "    ", 4));
  ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
  const SIZE run = extent("    ");
  const Box bar = bounds_of(kWhite);
  ASSERT_FALSE(bar.empty());
  // The bar runs upward from y = 80, so its length shows as height: logical x from 0 to run.cx
  // becomes device y from 80 down to 80 - run.cx.
  EXPECT_EQ(bar.height(), run.cx);
  EXPECT_EQ(bar.bottom, 80);
  EXPECT_LE(bar.width(), 2);
  EXPECT_GT(bar.left, 80);  // below the baseline, which is to the right
}

TEST_F(TextOutput, AlignmentValuesAreKeptSavedAndRefusedForNoContext) {
  EXPECT_EQ(GetTextAlign(dc_), 0u);
  EXPECT_EQ(SetTextAlign(dc_, TA_RIGHT | TA_BASELINE), 0u);
  // The setter returns the value it replaces, so each call also checks what the one before stored.
  EXPECT_EQ(SetTextAlign(dc_, TA_CENTER | TA_UPDATECP), UINT(TA_RIGHT | TA_BASELINE));
  // Everything set between here and RestoreDC must be undone, while the centred, updating
  // alignment set just before must come back.
  const int saved = SaveDC(dc_);
  SetTextAlign(dc_, TA_BOTTOM);
  SetTextCharacterExtra(dc_, 4);
  SetTextJustification(dc_, 9, 2);
  ASSERT_TRUE(RestoreDC(dc_, saved));
  EXPECT_EQ(GetTextAlign(dc_), UINT(TA_CENTER | TA_UPDATECP));
  EXPECT_EQ(GetTextCharacterExtra(dc_), 0);
  SIZE plain{}, now{};
  HDC fresh = CreateCompatibleDC(nullptr);
  // There is no getter for justification, so it has to show in a width. Had 9 over 2 breaks
  // survived, the one space of "a b" would be 5 pixels wider. No font was selected in this test,
  // so both contexts measure with the default one.
  GetTextExtentPoint32A(fresh, "a b", 3, &plain);
  GetTextExtentPoint32A(dc_, "a b", 3, &now);
  EXPECT_EQ(now.cx, plain.cx);  // no justification came back
  DeleteDC(fresh);

  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  for (HDC bad : {static_cast<HDC>(nullptr), gone}) {
    SetLastError(0);
    EXPECT_EQ(SetTextAlign(bad, TA_RIGHT), GDI_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetTextAlign(bad), GDI_ERROR);
    // Zero and negative extras are legitimate values, so failure is reported as INT_MIN.
    EXPECT_EQ(SetTextCharacterExtra(bad, 1), INT_MIN);
    EXPECT_EQ(GetTextCharacterExtra(bad), INT_MIN);
    EXPECT_FALSE(SetTextJustification(bad, 4, 2));
  }
}

TEST_F(TextOutput, CharacterExtraAndJustificationWidenExtentsAndOutputAlike) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16);
  // Measured while no extra or justification is set; the cases below add their pixels to these
  // widths.
  const int plain = extent("a b c d").cx, two = extent("a b").cx, none = extent("ab").cx;
  struct Case {
    const char* label;
    // break_extra is shared over breaks spaces, and the remainder goes out one pixel at a time to
    // the first ones. 11 over 3 is 3 each with 2 left, so the single space of "a b" gets 3 + 1.
    int extra, break_extra, breaks;
    const char* text;
    // The extra follows every character, the last included: 7 * 3 for "a b c d". Spaces beyond the
    // count still get the share: -7 over 2 is -3 with -1 left, and the three spaces give -3 * 3 -
    // 1 = -10.
    int added;  // pixels beyond the plain extent
  } cases[] = {
      {"extra", 3, 0, 0, "a b c d", 7 * 3},
      {"negative extra", -1, 0, 0, "a b c d", -7},
      {"even justification", 0, 9, 3, "a b c d", 9},
      {"remainder to the first breaks", 0, 11, 3, "a b", 3 + 1},
      {"no break to justify", 0, 11, 3, "ab", 0},
      {"negative justification", 0, -7, 2, "a b c d", -3 * 3 - 1},
      {"no count is no justification", 0, 6, 0, "a b c d", 0},
      {"extra and justification", 2, 4, 2, "a b", 3 * 2 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetTextCharacterExtra(dc_, c.extra);
    SetTextJustification(dc_, c.break_extra, c.breaks);
    const int base = std::strcmp(c.text, "a b c d") == 0 ? plain
                     : std::strcmp(c.text, "a b") == 0   ? two
                                                         : none;
    const SIZE measured = extent(c.text);
    EXPECT_EQ(measured.cx, base + c.added);
    // TextOut's cells are as wide as the extent said.
    clear();
    ASSERT_TRUE(TextOutA(dc_, 5, 5, c.text, static_cast<int>(std::strlen(c.text))));
    EXPECT_EQ(changed_box(snapshot()).width(), base + c.added);
    // Both settings persist in the context, so they are cleared before the next case sets its own.
    SetTextCharacterExtra(dc_, 0);
    SetTextJustification(dc_, 0, 0);
  }
  // The remainder is spent by output: 11 over 3 breaks gives the first two
  // spaces 4 and the third 3, whether in one run or three.
  SetTextJustification(dc_, 11, 3);
  // Measuring does not use up the remainder; only output does. That is why the extent taken before
  // the first output and the one after it both show 4.
  EXPECT_EQ(extent("a b").cx, two + 4);
  TextOutA(dc_, 0, 0, "a b", 3);
  EXPECT_EQ(extent("a b").cx, two + 4);
  TextOutA(dc_, 0, 0, "a b", 3);
  // Two outputs have spent the remainder of 2, so later spaces get the bare share of 3.
  EXPECT_EQ(extent("a b").cx, two + 3);
  TextOutA(dc_, 0, 0, "a b", 3);
  EXPECT_EQ(extent("a b").cx, two + 3);
  // A call with no extra ends it, remainder and all.
  SetTextJustification(dc_, 0, 3);
  EXPECT_EQ(extent("a b").cx, two);
  // Given advances take the extra but no justification.
  SetTextCharacterExtra(dc_, 5);
  SetTextJustification(dc_, 30, 1);
  clear();
  const INT dx[] = {12, 12, 12};
  ASSERT_TRUE(ExtTextOutA(dc_, 5, 5, 0, nullptr, "a b", 3, dx));
  // Each advance of 12 grows by the extra of 5, giving 3 * 17 = 51 in all; the justification of 30
  // would have shown as 81.
  EXPECT_EQ(changed_box(snapshot()).width(), 3 * (12 + 5));
}

TEST_F(TextOutput, ExtTextOutOptionsFillAndClipToTheRectangle) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Arial", -16);
  const SIZE run = extent("Hxgbd");
  // The text starts at (20, 10), above and to the left of this rectangle, so clipping has to cut
  // it on those sides as well.
  const RECT small{25, 12, 45, 22};  // the text reaches well past it
  const RECT wide{20, 8, 120, 40};
  struct Case {
    const char* label;
    UINT options;
    const RECT* rect;
    bool reversed;  // the rectangle given right to left and bottom to top
    int mode;
    const char* text;
    Box changed;      // every pixel output changed lies in here...
    bool fills_rect;  // ...and all of the rectangle took the background
  } cases[] = {
      {"opaque, no text", ETO_OPAQUE, &wide, false, TRANSPARENT, "", {20, 8, 120, 40}, true},
      {"opaque, reversed", ETO_OPAQUE, &wide, true, TRANSPARENT, "", {20, 8, 120, 40}, true},
      {"opaque in transparent mode",
       ETO_OPAQUE,
       &wide,
       false,
       TRANSPARENT,
       "Hxgbd",
       {20, 8, 120, 40},
       true},
      {"clipped", ETO_CLIPPED, &small, false, OPAQUE, "Hxgbd", {25, 12, 45, 22}, false},
      {"opaque and clipped",
       ETO_OPAQUE | ETO_CLIPPED,
       &small,
       false,
       OPAQUE,
       "Hxgbd",
       {25, 12, 45, 22},
       true},
      {"opaque past the rectangle",
       ETO_OPAQUE,
       &small,
       false,
       OPAQUE,
       "Hxgbd",
       {20, 10, 20 + static_cast<int>(run.cx), 10 + static_cast<int>(run.cy)},
       true},
      {"null rectangle",
       ETO_OPAQUE | ETO_CLIPPED,
       nullptr,
       false,
       OPAQUE,
       "Hxgbd",
       {20, 10, 20 + static_cast<int>(run.cx), 10 + static_cast<int>(run.cy)},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    clear();
    SetBkMode(dc_, c.mode);
    RECT r{};
    // A row without a rectangle passes a null pointer; with no rectangle, the opaque and clipped
    // options have nothing to fill or cut to.
    if (c.rect)
      r = c.reversed ? RECT{c.rect->right, c.rect->bottom, c.rect->left, c.rect->top} : *c.rect;
    ASSERT_TRUE(ExtTextOutA(dc_, 20, 10, c.options, c.rect ? &r : nullptr, c.text,
                            static_cast<UINT>(std::strlen(c.text)), nullptr));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool in_changed = x >= c.changed.left && x < c.changed.right && y >= c.changed.top &&
                                y < c.changed.bottom;
        // Uses the rectangle in its normal order even when the call was given the reversed one,
        // since both must cover the same pixels.
        const bool in_rect = c.rect && x >= c.rect->left && x < c.rect->right && y >= c.rect->top &&
                             y < c.rect->bottom;
        if (!in_changed) {
          ASSERT_EQ(px(x, y), kSentinel) << x << "," << y;
        }
        if (c.fills_rect && in_rect) {
          ASSERT_NE(px(x, y), kSentinel) << x << "," << y;
        }
      }
    if (*c.text) {
      EXPECT_GT(count(kWhite), 0);
    }
  }
  SetBkMode(dc_, OPAQUE);
  // Given advances place each character: the cells span their sum, and a
  // character moved along draws its glyph there.
  clear();
  // The cells start at 10, 40 and 60 and end at 100, so together they span 90 pixels.
  const INT dx[] = {30, 20, 40};
  ASSERT_TRUE(ExtTextOutA(dc_, 10, 10, 0, nullptr, "Hxg", 3, dx));
  EXPECT_EQ(changed_box(snapshot()).width(), 90);
  const std::vector<uint32_t> spread = snapshot();
  clear();
  // "g" follows advances of 30 and 20, so it belongs at x = 10 + 50 = 60. The comparison starts at
  // column 56 to take in ink left of the origin, and looks at white only because the background
  // cells differ.
  TextOutA(dc_, 10 + 50, 10, "g", 1);
  for (int y = 10; y < 10 + run.cy; ++y)
    for (int x = 56; x < 80; ++x)
      ASSERT_EQ(spread[y * kW + x] == kWhite, px(x, y) == kWhite) << x << "," << y;
  // The wide form: a surrogate pair is one cell, advancing by both its units.
  clear();
  const wchar_t pair[] = {L'H', 0xD83D, 0xDE00, L'g'};
  // There is one advance for each 16-bit unit. The pair in the middle takes 10 + 10, so the total
  // is 20 + 20 + 20 = 60.
  const INT wide_dx[] = {20, 10, 10, 20};
  ASSERT_TRUE(ExtTextOutW(dc_, 10, 10, 0, nullptr, pair, 4, wide_dx));
  EXPECT_EQ(changed_box(snapshot()).width(), 60);
}

TEST_F(TextOutput, ExtTextOutRefusesWhatWin32Refuses) {
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  const RECT r{0, 0, 10, 10};
  struct Case {
    const char* label;
    HDC hdc;
    const char* text;
    // The length is unsigned, so a count such as 0x80000000 arrives as a positive number too large
    // for an int and has to be refused as such.
    UINT length;
    BOOL result;
    DWORD error;  // 0: left alone
  } cases[] = {
      {"no context", gone, "ab", 2, FALSE, ERROR_INVALID_HANDLE},
      {"null text with a length", dc_, nullptr, 3, FALSE, ERROR_INVALID_PARAMETER},
      {"a length past INT_MAX", dc_, "ab", 0x80000000u, FALSE, ERROR_INVALID_PARAMETER},
      {"null text, no length", dc_, nullptr, 0, TRUE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetLastError(0);
    EXPECT_EQ(ExtTextOutA(c.hdc, 0, 0, ETO_OPAQUE, &r, c.text, c.length, nullptr), c.result);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // Only the call that succeeded filled its rectangle.
  EXPECT_EQ(count(kBlack), 100);
}

TEST_F(TextOutput, TabbedTextGoesToItsStops) {
  REQUIRE_FAMILY("Liberation Mono", "fonts-liberation");
  use("Courier New", -15, 0, FW_NORMAL, FIXED_PITCH);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  // The face is fixed pitch, so w is the advance of any single letter in the cases. Default stops
  // lie 8 average character widths apart.
  const int w = extent("a").cx, tab = 8 * tm.tmAveCharWidth, h = tm.tmHeight;
  const INT one[] = {40}, zero[] = {0}, two[] = {30, 70};
  struct Case {
    const char* label;
    const char* text;
    int count;
    const INT* stops;
    // Where the last piece ends, measured from the origin. With w = 9, tab is 72: in "standard
    // stops past the last" c ends at 70 + 9 = 79, so d goes to the next multiple of 72, which is
    // 144.
    int width;
  } cases[] = {
      {"default stops", "a\tb", 0, nullptr, tab + w},
      {"two default stops", "a\t\tb", 0, nullptr, 2 * tab + w},
      {"null stops count as none", "a\tb", 3, nullptr, tab + w},
      {"one stop repeats", "a\tb\tc", 1, one, 80 + w},
      {"a stop at the origin", "a\tb", 1, zero, w},
      {"listed stops", "a\tb\tc", 2, two, 70 + w},
      {"standard stops past the last", "a\tb\tc\td", 2, two, 2 * tab + w},
      {"a piece past a stop", "abcdefg\tb", 2, two, 70 + w},
      {"a trailing tab", "a\t", 1, one, 40},
      {"no tabs", "ab", 1, one, 2 * w},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DWORD got =
        GetTabbedTextExtentA(dc_, c.text, static_cast<int>(std::strlen(c.text)), c.count, c.stops);
    // The result packs the width into the low word and the height into the high word.
    EXPECT_EQ(LOWORD(got), c.width);
    EXPECT_EQ(HIWORD(got), h);
  }
  EXPECT_EQ(GetTabbedTextExtentA(dc_, "", 0, 1, one), 0u);
  // Drawn: the stops count from the origin given, and in opaque mode the
  // gap a tab leaves takes the background.
  const int gap_x = 20 + w + 3;
  for (int origin : {20, 0}) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
      SCOPED_TRACE("origin " + std::to_string(origin) + " mode " + std::to_string(mode));
      clear();
      SetBkMode(dc_, mode);
      const LONG got = TabbedTextOutA(dc_, 20, 10, "a\tb", 3, 1, one, origin);
      // The width counts from the text's x and not from the tab origin: "b" ends at origin + 40 +
      // w, which gives 40 + w for origin 20 and 20 + w for origin 0.
      EXPECT_EQ(LOWORD(got), origin + 40 + w - 20);
      EXPECT_EQ(HIWORD(got), h);
      EXPECT_EQ(px(gap_x, 11), mode == OPAQUE ? kBlack : kSentinel);
      // "b" starts at the stop.
      clear();
      TextOutA(dc_, origin + 40, 10, "b", 1);
      const std::vector<uint32_t> b_alone = snapshot();
      clear();
      TabbedTextOutA(dc_, 20, 10, "a\tb", 3, 1, one, origin);
      for (int y = 10; y < 10 + h; ++y)
        for (int x = origin + 40; x < origin + 40 + w; ++x)
          ASSERT_EQ(px(x, y), b_alone[y * kW + x]) << x << "," << y;
    }
  }
  // Each piece is output with the context's alignment, the background
  // behind its span and gap filled from y down a cell: with TA_UPDATECP the
  // pieces follow on from the current position, which the tabs do not move.
  SetBkMode(dc_, OPAQUE);
  struct Aligned {
    const char* label;
    UINT align;
    // For "right", "a" ends at 20 and so begins at 20 - w. For "update cp" both pieces start from
    // the position, 5 and then 5 + w, yet the background still reaches the end of the tabbed span
    // at 60 + w.
    Box cells;
    int after_x;
  } aligned[] = {
      {"baseline", TA_BASELINE, {20, 40 - tm.tmAscent, 60 + w, 40 + h}, 5},
      {"right", TA_RIGHT, {20 - w, 40, 60 + w, 40 + h}, 5},
      {"update cp", TA_UPDATECP, {5, 40, 60 + w, 40 + h}, 5 + 2 * w},
  };
  for (const Aligned& a : aligned) {
    SCOPED_TRACE(a.label);
    clear();
    SetTextAlign(dc_, a.align);
    MoveToEx(dc_, 5, 40, nullptr);
    const LONG got = TabbedTextOutA(dc_, 20, 40, "a\tb", 3, 1, one, 20);
    // The returned width is the same for each alignment, since it comes from the stops and not
    // from where the pieces landed.
    EXPECT_EQ(LOWORD(got), 40 + w);
    const Box cells = changed_box(snapshot());
    EXPECT_EQ(cells.left, a.cells.left);
    EXPECT_EQ(cells.top, a.cells.top);
    EXPECT_EQ(cells.right, a.cells.right);
    EXPECT_EQ(cells.bottom, a.cells.bottom);
    POINT p{};
    GetCurrentPositionEx(dc_, &p);
    EXPECT_EQ(p.x, a.after_x);
  }
  SetTextAlign(dc_, TA_LEFT);
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  // Failure is reported as 0, which is also what an empty text measures.
  EXPECT_EQ(TabbedTextOutA(gone, 0, 0, "a", 1, 0, nullptr, 0), 0);
  EXPECT_EQ(GetTabbedTextExtentA(gone, "a", 1, 0, nullptr), 0u);
  EXPECT_EQ(TabbedTextOutA(dc_, 0, 0, nullptr, 2, 0, nullptr, 0), 0);
  EXPECT_EQ(GetTabbedTextExtentA(dc_, "a", -1, 0, nullptr), 0u);
}

TEST_F(TextOutput, NegativeTabStopsEndTheTextAtTheirDistance) {
  REQUIRE_FAMILY("Liberation Mono", "fonts-liberation");
  use("Courier New", -15, 0, FW_NORMAL, FIXED_PITCH);
  const int w = extent("a").cx;
  const INT first[] = {-60, 100}, second[] = {30, -100}, every[] = {-40};
  struct Case {
    const char* label;
    const char* text;
    int count;
    const INT* stops;
    // A negative stop is where the next piece ends. With w = 9, "bcd" ends at 60 and starts at 33,
    // while the ten letters of the second row do not fit between 9 and 60 and so start at the
    // following stop, 100.
    int width;
    // For a repeating -40 the stops are 40, 80 and so on. "abcde" is 45 wide and already past 40,
    // so "bc" is set to end at 80.
    int last_start;  // where the last piece is drawn
  } cases[] = {
      {"ends at the stop", "a\tbcd", 2, first, 60, 60 - 3 * w},
      {"too wide for the room: the next stop", "a\tbcdefghijk", 2, first, 100 + 10 * w, 100},
      {"after a stop it starts at", "a\tb\tcd", 2, second, 100, 100 - 2 * w},
      {"a repeating stop", "a\tbc\tde", 1, every, 80, 80 - 2 * w},
      {"a repeating stop with no room", "abcde\tbc", 1, every, 80, 80 - 2 * w},
      {"a trailing tab", "a\t", 2, first, 60, 60},
  };
  // Without a background, the comparison sees the ink of the pieces and not the filled gaps
  // between them.
  SetBkMode(dc_, TRANSPARENT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int n = static_cast<int>(std::strlen(c.text));
    // Measuring and drawing must give the same width for the same stops.
    const DWORD got = GetTabbedTextExtentA(dc_, c.text, n, c.count, c.stops);
    EXPECT_EQ(LOWORD(got), c.width);
    clear();
    EXPECT_EQ(LOWORD(TabbedTextOutA(dc_, 0, 10, c.text, n, c.count, c.stops, 0)), c.width);
    const std::vector<uint32_t> tabbed = snapshot();
    // The last piece's pixels are TextOut's at its place.
    const char* last = std::strrchr(c.text, '\t') + 1;
    clear();
    // For the trailing tab the last piece is empty, so nothing is drawn here and the tabbed
    // picture must be blank from that column on as well.
    TextOutA(dc_, c.last_start, 10, last, static_cast<int>(std::strlen(last)));
    const std::vector<uint32_t> alone = snapshot();
    for (int y = 0; y < kH; ++y)
      for (int x = c.last_start; x < kW; ++x)
        ASSERT_EQ(tabbed[y * kW + x], alone[y * kW + x]) << x << "," << y;
  }
}

TEST_F(TextOutput, GlyphIndicesDrawTheFacesGlyphs) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  use("Liberation Sans", -16);
  // Liberation Sans keeps the printable ASCII characters in code order from
  // glyph 3: "Hxg" is glyphs 43, 91 and 74.
  const WORD glyphs[] = {43, 91, 74};
  SetBkMode(dc_, OPAQUE);
  ASSERT_TRUE(TextOutA(dc_, 10, 10, "Hxg", 3));
  const std::vector<uint32_t> text = snapshot();
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "ansi");
    clear();
    // With ETO_GLYPH_INDEX both forms read 16-bit indices, so the same array goes to each through
    // a cast, and the count of 3 means indices and not bytes, even in the ANSI form.
    ASSERT_TRUE(wide ? ExtTextOutW(dc_, 10, 10, ETO_GLYPH_INDEX, nullptr,
                                   reinterpret_cast<LPCWSTR>(glyphs), 3, nullptr)
                     : ExtTextOutA(dc_, 10, 10, ETO_GLYPH_INDEX, nullptr,
                                   reinterpret_cast<LPCSTR>(glyphs), 3, nullptr));
    EXPECT_EQ(snapshot(), text);
  }
  // With advances given, and for an index past the face's glyphs: no ink,
  // no advance.
  const INT dx[] = {30, 30, 30};
  clear();
  ASSERT_TRUE(
      ExtTextOutW(dc_, 10, 10, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(glyphs), 3, dx));
  // Three advances of 30 from x = 10 end the background at 100.
  EXPECT_EQ(bounds_of(kBlack).right, 100);
  // The index with no glyph comes first, so any advance it took would push "H" away from x = 10
  // and break the comparison with "H" drawn alone.
  const WORD past[] = {65535, 43};
  clear();
  ASSERT_TRUE(ExtTextOutW(dc_, 10, 10, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(past), 2,
                          nullptr));
  const std::vector<uint32_t> drawn = snapshot();
  clear();
  TextOutA(dc_, 10, 10, "H", 1);
  EXPECT_EQ(drawn, snapshot());
}

TEST_F(TextOutput, UnderlineAndStrikeOutFollowTheFaceMetrics) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  struct Case {
    const char* label;
    int height;
    bool underline, strike_out;
  } cases[] = {
      {"underline 16", -16, true, false},
      {"underline 32", -32, true, false},
      {"strike-out 16", -16, false, true},
      {"strike-out 32", -32, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    clear();
    use(CreateFontA(c.height, 0, 0, 0, FW_NORMAL, 0, c.underline, c.strike_out, DEFAULT_CHARSET, 0,
                    0, 0, VARIABLE_PITCH, "Arial"));
    OUTLINETEXTMETRICA otm{};
    ASSERT_GT(GetOutlineTextMetricsA(dc_, sizeof otm, &otm), 0u);
    const int position = c.underline ? otm.otmsUnderscorePosition : otm.otmsStrikeoutPosition;
    // The strike-out size is unsigned in the structure while the underline's is signed; the cast
    // gives both branches the same type.
    const int size = c.underline ? otm.otmsUnderscoreSize : static_cast<int>(otm.otmsStrikeoutSize);
    // Text is aligned to the top here, so the baseline lies one ascent below y = 10.
    const int baseline = 10 + otm.otmTextMetrics.tmAscent;
    SetBkMode(dc_, TRANSPARENT);
    SetTextCharacterExtra(dc_, 2);
    // Spaces have no ink: the bar is all the text colour paints.
    ASSERT_TRUE(TextOutA(dc_, 10, 10, "    ", 4));
    const Box bar = bounds_of(kWhite);
    EXPECT_EQ(bar.left, 10);
    // Measured while the character extra is still set, so the expected width includes it.
    EXPECT_EQ(bar.width(), extent("    ").cx);  // across the advance, extra included
    // Positions are measured upward from the baseline while y grows downward, hence the minus: a
    // strike-out position lies above it, a negative underline position below. The bar is centred
    // on the position, so a size of 3 starts one pixel above it.
    EXPECT_EQ(bar.top, baseline - position - size / 2);
    EXPECT_EQ(bar.height(), size);
    // A solid bar fills its bounding box, so gaps between the characters would show as a smaller
    // count.
    EXPECT_EQ(count(kWhite), bar.width() * bar.height());
    SetTextCharacterExtra(dc_, 0);
  }
}

TEST_F(TextOutput, OutputCallsAreTracedWithTheirArguments) {
  trace::Recorder recorder;
  const RECT r{1, 2, 3, 4};
  SetTextAlign(dc_, TA_RIGHT);
  ExtTextOutA(dc_, 5, 6, ETO_OPAQUE, &r, "ab", 2, nullptr);
  SetTextCharacterExtra(dc_, 2);
  SetTextJustification(dc_, 4, 1);
  const std::string hdc = trace::handle_name(dc_);
  const std::vector<std::string> got = recorder.only(
      {"SetTextAlign", "ExtTextOutA", "SetTextCharacterExtra", "SetTextJustification"});
  // Has to stop the test when the number of lines is wrong, since the entries are indexed next.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], "SetTextAlign(" + hdc + ", 0x00000002) = 0");
  // The options appear in hexadecimal, the rectangle as its four edges and a missing advance array
  // as null. The setters' lines end in the value each call replaced, 0 for a new context.
  EXPECT_EQ(got[1], "ExtTextOutA(" + hdc + ", 5, 6, 0x00000002, {1,2,3,4}, \"ab\", 2, null) = 1");
  EXPECT_EQ(got[2], "SetTextCharacterExtra(" + hdc + ", 2) = 0");
  EXPECT_EQ(got[3], "SetTextJustification(" + hdc + ", 4, 1) = 1");
}

TEST_F(TextOutput, SmoothedQualitiesBlendTheEdgesOnColourSurfacesOnly) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  struct Case {
    const char* label;
    BYTE quality;
    bool blends;
  } cases[] = {
      {"default", DEFAULT_QUALITY, false},
      {"draft", DRAFT_QUALITY, false},
      {"non-antialiased", NONANTIALIASED_QUALITY, false},
      {"antialiased", ANTIALIASED_QUALITY, true},
      {"cleartype", CLEARTYPE_QUALITY, true},
  };
  // The pixels neither the text colour (white) nor the sentinel under it.
  const auto blended = [&] {
    int n = 0;
    for (uint32_t p : snapshot()) n += p != kWhite && p != kSentinel;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    clear();
    // Only the quality differs between the cases. In transparent mode the glyph edges blend with
    // the sentinel beneath them, so any third colour is a smoothed pixel.
    use(CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, c.quality,
                    VARIABLE_PITCH, "Arial"));
    SetBkMode(dc_, TRANSPARENT);
    ASSERT_TRUE(TextOutA(dc_, 10, 10, "Sow", 3));
    EXPECT_EQ(blended() > 0, c.blends);
    EXPECT_GT(count(kWhite), 20);  // the stems stay fully covered
    if (c.blends) {
      // Every blended pixel lies between the sentinel and white, channel by
      // channel.
      for (uint32_t p : snapshot()) {
        if (p == kWhite || p == kSentinel) continue;
        // White is 0xFF in each channel, so nothing can lie above it; checking the lower bound
        // against the sentinel's 0x12, 0x34 and 0x56 is enough.
        for (int shift : {0, 8, 16}) {
          ASSERT_GE((p >> shift) & 0xFF, (kSentinel >> shift) & 0xFF) << std::hex << p;
        }
      }
    }
  }
  // A monochrome bitmap takes the 1-bit glyphs whatever the quality.
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP bits = CreateBitmap(64, 32, 1, 1, nullptr);
  SelectObject(mono, bits);
  // This is the font of the last case, which asked for ClearType, so smoothing would show here if
  // the surface allowed it.
  SelectObject(mono, fonts_.back());
  PatBlt(mono, 0, 0, 64, 32, BLACKNESS);
  SetTextColor(mono, RGB(255, 255, 255));
  SetBkMode(mono, TRANSPARENT);
  ASSERT_TRUE(TextOutA(mono, 2, 2, "Sow", 3));
  Surface* s = gdi::get_dc(mono)->surface;
  int white = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // The surface keeps one 32-bit value per pixel even for this bitmap, so the two colours read
      // back as 0 and 0xFFFFFF.
      const uint32_t p = s->row(y)[x];
      ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y << " " << std::hex << p;
      white += p == 0xFFFFFF;
    }
  EXPECT_GT(white, 20);
  // The context is deleted before the bitmap selected into it.
  DeleteDC(mono);
  DeleteObject(bits);
}

TEST_F(TextOutput, SmoothedGlyphsBlendOnSurfacesOfSixteenBitsAndMore) {
  REQUIRE_FAMILY("Liberation Sans", "fonts-liberation");
  HFONT font = use(CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                               ANTIALIASED_QUALITY, VARIABLE_PITCH, "Liberation Sans"));
  // Sections of each depth, their colour tables grey ramps so that a blend
  // would find entries between black and white.
  const struct {
    int depth;
    bool blends;
  } cases[] = {{1, false}, {4, false}, {8, false}, {16, true}, {24, true}, {32, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    // BITMAPINFO itself has room for a single colour. Placing 256 entries right behind the header
    // gives CreateDIBSection the full table it reads for depths up to 8.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 64;
    // A negative height makes the section top-down, with row 0 first in memory.
    info.header.biHeight = -32;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(c.depth);
    info.header.biCompression = BI_RGB;
    // 2, 16 or 256 entries for depths 1, 4 and 8; the deeper formats carry their colours in the
    // pixels and need no table.
    const int entries = c.depth <= 8 ? 1 << c.depth : 0;
    for (int i = 0; i < entries; ++i) {
      // Spreads the levels evenly from 0 to 255: 16 entries step by 17, and 2 entries give black
      // and white. The loop runs only when there are at least 2 entries, so the divisor is not
      // zero.
      const BYTE level = static_cast<BYTE>(i * 255 / (entries - 1));
      info.colors[i] = RGBQUAD{level, level, level, 0};
    }
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, section);
    SelectObject(dc, font);
    // This context has no fixture colours: text is black by default, so the surface is made white
    // to give the smoothed edges something to blend with.
    PatBlt(dc, 0, 0, 64, 32, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOutA(dc, 2, 2, "Sow", 3));
    int black = 0, between = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        // GetPixel returns a colour whatever the depth, so one check serves all six formats.
        const COLORREF p = GetPixel(dc, x, y);
        black += p == RGB(0, 0, 0);
        between += p != RGB(0, 0, 0) && p != RGB(255, 255, 255);
      }
    EXPECT_GT(black, 20);
    // With grey ramps in the tables, a blend at depth 4 or 8 would have found a matching grey;
    // none appearing shows that the glyphs were drawn unsmoothed there.
    EXPECT_EQ(between > 0, c.blends);
    DeleteDC(dc);
    DeleteObject(section);
  }
}

}  // namespace
}  // namespace zorvic
