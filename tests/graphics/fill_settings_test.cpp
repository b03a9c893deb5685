// Fill settings: each style's brush selected into both contexts, the
// patterns a fill paints in the fill and background colours, the user
// pattern's bits and the replacement of its brush, failed creation, bad
// arguments and the closed layer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using namespace layer_test;

// Drives the fill setters and getters against the one global graphics_state and checks the outcome
// as pixels in memory_dc, as recorded platform calls or as bytes of that record. Painting tests
// set a style and colour, paint through fill_memory and read the page back with expect_pattern.
// Tests that compare handles or traces start with NEEDS_OUR_PLATFORM. The record outlives a test,
// so the Fills fixture puts the solid pattern back before its window closes. Errors are read
// through graphics_result, which also clears them.
const unsigned char solid_rows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// A fill as the layer's fill operations make it: the fill colour into the
// contexts' text colour, then the style's brush over the rectangle.
void fill_memory(const RECT& r) {
  // The pattern brushes are one bit deep and take their colours when drawn: 0 bits become the text
  // colour and 1 bits the background colour. The text colour must therefore be set before
  // FillRect, or the pattern appears in whatever colour was there last.
  use_fill_color();
  FillRect(graphics_state.memory_dc, &r, graphics_state.fill_brushes[graphics_state.fill_style]);
}

// Every pixel of r against a pattern of eight rows (the most significant
// bit leftmost, a 1 bit drawn), aligned to the surface's 8 x 8 grid.
void expect_pattern(const RECT& r, const unsigned char rows[8], COLORREF drawn, COLORREF gap,
                    const std::string& what) {
  int wrong = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      // Coordinates must not be negative, as y % 8 would then index before the rows. With row
      // 0x80, x = 16 shifts by 7 and gives 1, while x = 17 shifts by 6 and gives 0 after the mask.
      const bool bit = (rows[y % 8] >> (7 - x % 8)) & 1;
      const COLORREF expected = bit ? drawn : gap;
      const COLORREF got = GetPixel(graphics_state.memory_dc, x, y);
      if (got != expected && ++wrong <= 3) {
        ADD_FAILURE() << what << " at " << x << "," << y << ": 0x" << std::hex << got
                      << " expected 0x" << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

class Fills : public OpenWindow {
 protected:
  // The user pattern and brush 12 outlive the window: later tests find
  // them as a process that never set a pattern does.
  void TearDown() override {
    // This needs the window still open: on a closed layer set_fill_pattern records an error and
    // leaves the old pattern in place. Hence the base TearDown comes last.
    set_fill_pattern(solid_rows, 15);
    graphics_result();
    OpenWindow::TearDown();
  }
};

TEST_F(Fills, EachStyleSelectsItsBrushIntoBothContextsWindowFirst) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  for (int style = 0; style <= 12; ++style) {
    const int color = 15 - style;
    zorvic::trace::Recorder trace;
    set_fill_settings(style, color);
    // The colour goes to the contexts only when a fill draws.
    const std::string brush = H(graphics_state.fill_brushes[style]);
    const auto& l = trace.lines();
    ASSERT_EQ(names(l), (std::vector<std::string>{"SelectObject", "SelectObject"}))
        << "style " << style;
    EXPECT_EQ(args(l[0]), (std::vector<std::string>{wdc, brush})) << "style " << style;
    EXPECT_EQ(args(l[1]), (std::vector<std::string>{mdc, brush})) << "style " << style;
    int got_style = -1, got_color = -1;
    get_fill_settings(got_style, got_color);
    EXPECT_EQ(got_style, style);
    EXPECT_EQ(got_color, color);
    EXPECT_EQ(graphics_result(), 0);
  }
  EXPECT_EQ(H(graphics_state.fill_brushes[0]), H(GetStockObject(NULL_BRUSH)));
}

// Pixels of a few patterns, written out: drawn (fill colour) or not.
struct PatternPixel {
  int style;
  int x, y;  // inside the 8 x 8 cell
  bool drawn;
};

// Checks the brushes twice: against the layer's own fill_patterns table, then against pixels
// written out by hand, which would still catch a mistake in the table itself.
TEST_F(Fills, FilledRectanglesShowThePatternInTheFillColourAndGapsInTheBackground) {
  set_background_color(1);
  // Left and top are multiples of 8, so cell offsets can be added directly: spot (7, 0) is page
  // pixel (23, 8), and 23 % 8 is 7 again.
  const RECT r = {16, 8, 40, 32};
  const COLORREF yellow = RGB(255, 255, 0), blue = RGB(0, 0, 255);
  for (int style = 1; style <= 11; ++style) {
    set_fill_settings(style, 14);
    fill_memory(r);
    // The pattern tables hold inverted rows (a 0 bit drawn).
    unsigned char rows[8];
    // Rows of a one-bit bitmap are padded to 16 bits, so the table has two bytes per row and the
    // pattern is the first of them. Inverting gives the sense expect_pattern uses: 0xFE becomes
    // 0x01, the rightmost pixel drawn.
    for (int i = 0; i < 8; ++i)
      rows[i] = static_cast<unsigned char>(~fill_patterns[style - 1][2 * i]);
    expect_pattern(r, rows, yellow, blue, "style " + std::to_string(style));
  }
  const PatternPixel spots[] = {
      {1, 0, 0, true},  {1, 7, 7, true},  {2, 0, 7, true},  {2, 3, 6, false},
      {3, 7, 0, true},  {3, 0, 0, false}, {3, 0, 7, true},  {6, 0, 0, true},
      {6, 7, 0, false}, {7, 7, 0, true},  {7, 6, 0, false}, {9, 1, 0, true},
      {9, 0, 0, false}, {9, 0, 1, true},  {10, 7, 7, true}, {10, 6, 7, false},
  };
  for (const PatternPixel& p : spots) {
    set_fill_settings(p.style, 14);
    fill_memory(r);
    EXPECT_EQ(GetPixel(graphics_state.memory_dc, r.left + p.x, r.top + p.y),
              p.drawn ? yellow : blue)
        << "style " << p.style << " at " << p.x << "," << p.y;
  }
  // Nothing outside the rectangle, and style 0 paints nothing at all.
  const COLORREF black = RGB(0, 0, 0);
  EXPECT_EQ(GetPixel(graphics_state.memory_dc, r.left - 1, r.top), black);
  EXPECT_EQ(GetPixel(graphics_state.memory_dc, r.right, r.bottom - 1), black);
  EXPECT_EQ(GetPixel(graphics_state.memory_dc, r.left, r.bottom), black);
  set_fill_settings(1, 4);
  fill_memory(r);
  set_fill_settings(0, 14);
  fill_memory(r);
  expect_pattern(r, solid_rows, rgb_of(4), blue, "style 0 over red");
}

TEST_F(Fills, StyleTwelveStartsSolidAndPaintsTheUserPatternsExactBits) {
  unsigned char rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  get_fill_pattern(rows);
  EXPECT_EQ(std::vector<unsigned char>(rows, rows + 8), std::vector<unsigned char>(8, 0xFF));
  set_background_color(2);
  const RECT r = {8, 16, 32, 40};
  set_fill_settings(12, 5);
  fill_memory(r);
  expect_pattern(r, solid_rows, rgb_of(5), rgb_of(2), "style 12 before any pattern");

  // The rows are not symmetric, so mirrored or inverted bits would show: 0x80 draws the leftmost
  // pixel of its row, 0x01 the rightmost.
  const unsigned char user[8] = {0x80, 0x01, 0xF0, 0x0F, 0xAA, 0x00, 0xFF, 0x3C};
  set_background_color(4);
  set_fill_pattern(user, 10);
  EXPECT_EQ(graphics_result(), 0);
  // No set_fill_settings is needed in between: setting a pattern also makes style 12 and the given
  // colour current, as the getter confirms below.
  fill_memory(r);
  expect_pattern(r, user, rgb_of(10), rgb_of(4), "user pattern");
  get_fill_pattern(rows);
  EXPECT_EQ(std::vector<unsigned char>(rows, rows + 8), std::vector<unsigned char>(user, user + 8));
  int style = -1, color = -1;
  get_fill_settings(style, color);
  EXPECT_EQ(style, 12);
  EXPECT_EQ(color, 10);
  // Another style and back: style 12 keeps the user's brush.
  set_fill_settings(1, 3);
  set_fill_settings(12, 9);
  fill_memory(r);
  expect_pattern(r, user, rgb_of(9), rgb_of(4), "user pattern selected again");
  // Under a viewport origin off the grid the pattern still keeps to the
  // page's grid.
  set_in_both([](HDC dc) { SetViewportOrgEx(dc, 3, 5, nullptr); });
  // The rectangle is given in logical coordinates and lands on pixels 3 to 18 across and 5 to 20
  // down. Its first pixel takes pattern row 5, column 3, a gap since that row is 0x00, and not row
  // 0.
  fill_memory(RECT{0, 0, 16, 16});
  set_in_both([](HDC dc) { SetViewportOrgEx(dc, 0, 0, nullptr); });
  // Read after the origin is back at zero, because GetPixel maps its coordinates through the
  // origin too.
  expect_pattern(RECT{3, 5, 19, 21}, user, rgb_of(9), rgb_of(4), "under a viewport origin");
}

TEST_F(Fills, NewPatternBrushIsSelectedBeforeTheOldIsReleased) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  const HBRUSH old = graphics_state.fill_brushes[12];
  const std::string old_name = H(old);
  const unsigned char rows[8] = {0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18};
  zorvic::trace::Recorder trace;
  set_fill_pattern(rows, 6);
  const auto& l = trace.lines();
  // The bitmap can go as soon as the brush exists, because the brush keeps its own copy of the
  // bits. The old brush goes last: it may still be selected, and GDI does not delete an object
  // selected into a context, so both contexts must take the new one first.
  ASSERT_EQ(names(l),
            (std::vector<std::string>{"CreateBitmap", "CreatePatternBrush", "DeleteObject",
                                      "SelectObject", "SelectObject", "DeleteObject"}));
  EXPECT_EQ((std::vector<std::string>{arg(l[0], 0), arg(l[0], 1), arg(l[0], 2), arg(l[0], 3)}),
            (std::vector<std::string>{"8", "8", "1", "1"}));
  const std::string bitmap = result(l[0]), brush = result(l[1]);
  EXPECT_EQ(args(l[1]), (std::vector<std::string>{bitmap}));
  EXPECT_EQ(args(l[2]), (std::vector<std::string>{bitmap}));
  EXPECT_EQ(args(l[3]), (std::vector<std::string>{wdc, brush}));
  EXPECT_EQ(args(l[4]), (std::vector<std::string>{mdc, brush}));
  EXPECT_EQ(args(l[5]), (std::vector<std::string>{old_name}));
  EXPECT_EQ(result(l[5]), "1");
  EXPECT_EQ(H(graphics_state.fill_brushes[12]), brush);
  EXPECT_EQ(zorvic::handles::kind_of(old), zorvic::Kind::none);
  EXPECT_EQ(graphics_state.fill_style, 12);
  EXPECT_EQ(graphics_state.fill_color, 6);
}

TEST_F(Fills, ManyPatternsLeaveNoObjectBehind) {
  NEEDS_OUR_PLATFORM();
  const std::vector<int> before = live_counts();
  unsigned char rows[8] = {};
  for (int i = 0; i < 500; ++i) {
    // Wraps to a byte: the last round, i = 499, gives 3493 for row 0, which is stored as 165
    // (0xA5).
    for (int row = 0; row < 8; ++row) rows[row] = static_cast<unsigned char>(i * 7 + row * 31);
    set_fill_pattern(rows, i % 16);
  }
  // Each round creates a bitmap and a brush and releases that bitmap and the previous brush, so
  // the live counts return to the baseline.
  EXPECT_EQ(live_counts(), before);
  EXPECT_EQ(graphics_result(), 0);
  const RECT r = {0, 0, 16, 16};
  fill_memory(r);
  expect_pattern(r, rows, rgb_of(499 % 16), rgb_of(0), "the last pattern");
}

TEST_F(Fills, PatternThatCannotBeMadeChangesNothing) {
  NEEDS_OUR_PLATFORM();
  const unsigned char first[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  set_fill_pattern(first, 3);
  set_fill_settings(2, 7);
  const HBRUSH brush = graphics_state.fill_brushes[12];
  // Spend the platform's object quota, then free one object at a time:
  // none left fails the bitmap, one left fails the brush.
  std::vector<HRGN> regions;
  while (HRGN region = CreateRectRgn(0, 0, 1, 1)) regions.push_back(region);
  const unsigned char rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The first round starts with no free slot, so the bitmap fails. The deletion at the end of the
  // round frees one: in the second the bitmap succeeds, the brush fails, and equal live counts
  // prove the bitmap was released again.
  for (const char* step : {"no bitmap", "no brush"}) {
    const std::vector<int> before = live_counts();
    zorvic::trace::Recorder trace;
    set_fill_pattern(rows, 9);
    EXPECT_EQ(graphics_result(), ERROR_NOT_ENOUGH_MEMORY) << step;
    EXPECT_EQ(live_counts(), before) << step;
    EXPECT_TRUE(trace.only({"SelectObject"}).empty()) << step;
    EXPECT_EQ(graphics_state.fill_brushes[12], brush) << step;
    EXPECT_EQ(graphics_state.fill_style, 2) << step;
    EXPECT_EQ(graphics_state.fill_color, 7) << step;
    EXPECT_EQ(std::memcmp(graphics_state.fill_pattern, first, 8), 0) << step;
    ASSERT_FALSE(regions.empty());
    DeleteObject(regions.back());
    regions.pop_back();
  }
  for (HRGN region : regions) DeleteObject(region);
  set_fill_pattern(rows, 9);
  EXPECT_EQ(graphics_result(), 0);
}

struct BadCall {
  const char* name;
  std::function<void()> call;
};

TEST_F(Fills, ArgumentsOutsideTheirRangesChangeNothing) {
  NEEDS_OUR_PLATFORM();
  unsigned char rows[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  set_fill_pattern(rows, 8);
  set_fill_settings(3, 5);
  const BadCall cases[] = {
      {"style -1", [] { set_fill_settings(-1, 1); }},
      {"style 13", [] { set_fill_settings(13, 1); }},
      {"colour -1", [] { set_fill_settings(1, -1); }},
      {"colour 16", [] { set_fill_settings(1, 16); }},
      {"pattern null", [] { set_fill_pattern(nullptr, 1); }},
      {"pattern colour -1", [&] { set_fill_pattern(rows, -1); }},
      {"pattern colour 16", [&] { set_fill_pattern(rows, 16); }},
      {"get pattern null", [] { get_fill_pattern(nullptr); }},
  };
  for (const BadCall& c : cases) {
    graphics_result();
    std::vector<unsigned char> before(sizeof graphics_state);
    std::memcpy(before.data(), &graphics_state, sizeof graphics_state);
    zorvic::trace::Recorder trace;
    c.call();
    EXPECT_TRUE(trace.lines().empty()) << c.name;
    // Must come before the byte comparison: the recorded error is part of graphics_state, and
    // reading it resets it to the snapshot's value.
    EXPECT_EQ(graphics_result(), ERROR_INVALID_PARAMETER) << c.name;
    EXPECT_EQ(std::memcmp(before.data(), &graphics_state, sizeof graphics_state), 0) << c.name;
  }
}

// A plain TEST rather than the fixture, as the layer has to be opened and closed again before the
// calls, which must then return without touching the platform.
TEST(FillsClosed, RecordNotOpenAndLeaveOutputsAlone) {
  NEEDS_OUR_PLATFORM();
  open_default();
  close_graphics();
  graphics_result();
  const unsigned char rows[8] = {};
  const BadCall cases[] = {
      {"set_fill_settings", [] { set_fill_settings(1, 1); }},
      {"set_fill_pattern", [&] { set_fill_pattern(rows, 1); }},
  };
  for (const BadCall& c : cases) {
    std::vector<unsigned char> before(sizeof graphics_state);
    std::memcpy(before.data(), &graphics_state, sizeof graphics_state);
    zorvic::trace::Recorder trace;
    c.call();
    EXPECT_TRUE(trace.lines().empty()) << c.name;
    EXPECT_EQ(graphics_result(), ERROR_INVALID_WINDOW_HANDLE) << c.name;
    EXPECT_EQ(std::memcmp(before.data(), &graphics_state, sizeof graphics_state), 0) << c.name;
  }
  int style = -7, color = -8;
  get_fill_settings(style, color);
  EXPECT_EQ(graphics_result(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(style, -7);
  EXPECT_EQ(color, -8);
  unsigned char out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  get_fill_pattern(out);
  EXPECT_EQ(graphics_result(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 8), std::vector<unsigned char>(8, 9));
}

}  // namespace
