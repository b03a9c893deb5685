// The text settings and what text does with them: the settings' ranges, the
// extents of text in the layer's fonts, the text's box under every
// justification in both directions (read back from the pixels drawn), the
// current position text moves, and the user factors of character size 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

// Drives the layer through its public calls and checks the outcome in three places: the values
// read back from graphics_state, the platform calls caught by a trace recorder, and the pixels or
// current position left in the two device contexts. Setting calls only store values; a font is
// created when text is first measured, selected into the window and memory contexts, and kept for
// later calls. Order therefore matters: a test that counts calls measures once before recording if
// the font's creation is not wanted in the trace. The user factors live in the global record, so
// the fixture clears them after each test.
class TextSettings : public OpenWindow {
 protected:
  void TearDown() override {
    graphics_record& g = graphics_state;
    g.user_mult_x = g.user_div_x = g.user_mult_y = g.user_div_y = 0;
    OpenWindow::TearDown();
  }
};

struct Settings {
  int font, direction, size, horizontal, vertical;
  bool operator==(const Settings& o) const {
    return font == o.font && direction == o.direction && size == o.size &&
           horizontal == o.horizontal && vertical == o.vertical;
  }
};

Settings read_settings() {
  // Minus one lies outside the range of every setting, so a field that the getter fails to write
  // cannot pass for a real value.
  Settings s = {-1, -1, -1, -1, -1};
  get_text_settings(s.font, s.direction, s.size, s.horizontal, s.vertical);
  return s;
}

std::vector<int> user_factors() {
  const graphics_record& g = graphics_state;
  return {g.user_mult_x, g.user_div_x, g.user_mult_y, g.user_div_y};
}

TEST_F(TextSettings, SettingsAreRecordedWithoutAPlatformCall) {
  NEEDS_OUR_PLATFORM();
  EXPECT_EQ(read_settings(), (Settings{0, 0, 1, 0, 2}));  // the reset's
  zorvic::trace::Recorder trace;
  // This call and the one with font 0 and size 10 between them touch both ends of the font,
  // direction and size ranges, so a bound that is one too tight fails here.
  set_text_settings(10, 1, 0);
  set_text_justify(1, 0);
  EXPECT_EQ(read_settings(), (Settings{10, 1, 0, 1, 0}));
  set_text_settings(0, 0, 10);
  set_text_justify(2, 1);
  EXPECT_EQ(read_settings(), (Settings{0, 0, 10, 2, 1}));
  set_user_char_size(1, 2, 3, 4);
  EXPECT_EQ(read_settings(), (Settings{0, 0, 0, 2, 1}));  // size 0 selected
  EXPECT_EQ(user_factors(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_EQ(graphics_result(), 0);
}

// A call with the label printed when its check fails. The lambdas capture nothing, which is what
// lets them convert to a plain function pointer.
struct BadCall {
  const char* what;
  void (*call)();
};

TEST_F(TextSettings, ArgumentsOutsideTheirRangesChangeNothing) {
  NEEDS_OUR_PLATFORM();
  // Each setter row breaks one argument and keeps the others valid, so a missing range check shows
  // up under its own label.
  const BadCall cases[] = {
      {"font -1", [] { set_text_settings(-1, 0, 1); }},
      {"font 11", [] { set_text_settings(11, 0, 1); }},
      {"direction -1", [] { set_text_settings(1, -1, 1); }},
      {"direction 2", [] { set_text_settings(1, 2, 1); }},
      {"size -1", [] { set_text_settings(1, 0, -1); }},
      {"size 11", [] { set_text_settings(1, 0, 11); }},
      {"size INT_MIN", [] { set_text_settings(1, 0, INT_MIN); }},
      {"horizontal -1", [] { set_text_justify(-1, 1); }},
      {"horizontal 3", [] { set_text_justify(3, 1); }},
      {"vertical -1", [] { set_text_justify(1, -1); }},
      {"vertical 3", [] { set_text_justify(1, 3); }},
      {"mult_x 0", [] { set_user_char_size(0, 1, 1, 1); }},
      {"div_x 0", [] { set_user_char_size(1, 0, 1, 1); }},
      {"mult_y 0", [] { set_user_char_size(1, 1, 0, 1); }},
      {"div_y -1", [] { set_user_char_size(1, 1, 1, -1); }},
      {"mult_x INT_MIN", [] { set_user_char_size(INT_MIN, 1, 1, 1); }},
      {"text_width null", [] { EXPECT_EQ(text_width(nullptr), 0); }},
      {"text_height null", [] { EXPECT_EQ(text_height(nullptr), 0); }},
      {"draw_text null", [] { draw_text(nullptr); }},
  };
  set_text_settings(3, 1, 5);
  set_text_justify(1, 1);
  // Besides storing the factors this selects size 0, so the settings are given again afterwards to
  // bring size 5 back. All values then differ from the defaults, and a rejected call that reset
  // something would be noticed.
  set_user_char_size(2, 3, 4, 5);
  set_text_settings(3, 1, 5);
  const Settings before = read_settings();
  for (const BadCall& c : cases) {
    zorvic::trace::Recorder trace;
    c.call();
    EXPECT_EQ(graphics_result(), 87) << c.what;
    EXPECT_EQ(read_settings(), before) << c.what;
    EXPECT_EQ(user_factors(), (std::vector<int>{2, 3, 4, 5})) << c.what;
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty trace.
    EXPECT_TRUE(trace.lines().empty()) << c.what << ": " << trace.lines().front();
  }
}

TEST_F(TextSettings, NothingWhileTheLayerIsClosed) {
  NEEDS_OUR_PLATFORM();
  // Font 4 and size 3 differ from the defaults, so the final check can tell values that were kept
  // from values that were reset.
  set_text_settings(4, 0, 3);
  close_graphics();
  // Recording starts after the close, which keeps the closing's own platform calls out of the
  // trace.
  zorvic::trace::Recorder trace;
  const BadCall cases[] = {
      {"set_text_settings", [] { set_text_settings(1, 1, 1); }},
      {"set_text_justify", [] { set_text_justify(1, 1); }},
      {"set_user_char_size", [] { set_user_char_size(1, 1, 1, 1); }},
      {"text_width", [] { EXPECT_EQ(text_width("abc"), 0); }},
      {"text_height", [] { EXPECT_EQ(text_height("abc"), 0); }},
      {"draw_text", [] { draw_text("abc"); }},
      {"draw_text null", [] { draw_text(nullptr); }},
      {"get_text_settings",
       [] {
         // The sevens show that the getter leaves its outputs untouched when the layer is closed,
         // rather than writing zeros.
         int a = 7, b = 7, c = 7, d = 7, e = 7;
         get_text_settings(a, b, c, d, e);
         EXPECT_EQ((std::vector<int>{a, b, c, d, e}), (std::vector<int>{7, 7, 7, 7, 7}));
       }},
  };
  for (const BadCall& c : cases) {
    c.call();
    EXPECT_EQ(graphics_result(), 1400) << c.what;
  }
  EXPECT_TRUE(trace.lines().empty());
  // The record is read directly because get_text_settings delivers nothing while the layer is
  // closed.
  const graphics_record& g = graphics_state;
  EXPECT_EQ((std::vector<int>{g.text_font, g.text_direction, g.text_char_size, g.text_horiz,
                              g.text_vert}),
            (std::vector<int>{4, 0, 3, 0, 2}));
}

// The extent of text in the font the tables give for (font, size,
// direction), measured in a context of the test's own.
SIZE direct_extent(int font, int size, int direction, const char* text) {
  const font_size_pair& pair = font_sizes[font][size];
  // A negative height asks for the character height instead of the cell height. The angles are in
  // tenths of a degree, so direction 1 gives 900, a quarter turn with the text running upward.
  HFONT f =
      CreateFontA(-pair.height, pair.width, direction * 900, direction * 900, font_weights[font], 0,
                  0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  static_cast<DWORD>(font_pitch_family[font]), font_faces[font]);
  HDC dc = CreateCompatibleDC(nullptr);
  // The earlier font is kept so that it can be selected back: a font must not be deleted while a
  // context still holds it.
  HGDIOBJ old = SelectObject(dc, f);
  SIZE extent = {-1, -1};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(f);
  return extent;
}

struct ExtentCase {
  int font, size;
  const char* text;
};

TEST_F(TextSettings, ExtentsAreThoseOfTheSelectedFontInEitherDirection) {
  // The rows reach every font from 0 to 10 and every size from 1 to 10, though not every pairing.
  const ExtentCase cases[] = {
      {0, 1, "Hello"},       {0, 3, "Hello"},  {1, 4, "Zorvic text"},
      {2, 1, "small"},       {2, 7, "small"},  {3, 2, "Sans serif"},
      {4, 6, "Arial Wg"},    {5, 4, "Script"}, {7, 9, "ab"},
      {8, 5, "mono spaced"}, {9, 10, "W"},     {10, 8, "Bold mono"},
      {6, 1, "iiiiii"},      {1, 1, ""},
  };
  for (const ExtentCase& c : cases) {
    // Measured unturned and compared in both directions: width means the length along the run and
    // height the cell across it, whichever way the text is turned.
    const SIZE expected = direct_extent(c.font, c.size, 0, c.text);
    for (int direction : {0, 1}) {
      set_text_settings(c.font, direction, c.size);
      EXPECT_EQ(text_width(c.text), expected.cx)
          << "font " << c.font << " size " << c.size << " direction " << direction;
      EXPECT_EQ(text_height(c.text), expected.cy)
          << "font " << c.font << " size " << c.size << " direction " << direction;
    }
    // Nothing to measure for the empty text; something for every other.
    EXPECT_EQ(expected.cx > 0 && expected.cy > 0, *c.text != 0) << "font " << c.font;
  }
  // Larger sizes of one font measure larger.
  set_text_settings(1, 0, 2);
  const int narrow = text_width("Zorvic");
  set_text_settings(1, 0, 8);
  EXPECT_GT(text_width("Zorvic"), narrow);
}

TEST_F(TextSettings, MeasuringSelectsTheFontInBothContextsThenAsksTheMemoryContext) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  set_text_settings(4, 0, 5);
  zorvic::trace::Recorder trace;
  // The first measurement after a change of settings pays for the font: one creation, then a
  // selection into the window context and one into the memory context, before the memory context
  // is asked.
  text_height("Hi");
  const auto& l = trace.lines();
  ASSERT_EQ(names(l), (std::vector<std::string>{"CreateFontA", "SelectObject", "SelectObject",
                                                "GetTextExtentPoint32A"}));
  EXPECT_EQ(arg(l[1], 0), wdc);
  EXPECT_EQ(arg(l[2], 0), mdc);
  EXPECT_EQ(arg(l[3], 0), mdc);
  trace.clear();
  // The settings have not changed, so the font already selected serves again and only the
  // measuring call remains.
  text_width("Hi");
  EXPECT_EQ(names(trace.lines()), (std::vector<std::string>{"GetTextExtentPoint32A"}));
}

TEST_F(TextSettings, UserFactorsScaleTheDefaultSize) {
  NEEDS_OUR_PLATFORM();
  // Factors of one give the default size, and whole factors the size that
  // many times as large: font 0's default (8, 8) doubled is its size 2.
  struct Case {
    // same_size is the ordinary size whose extents the factors must reproduce.
    int font, mult_x, div_x, mult_y, div_y, same_size;
  };
  // In the third row 6/2 and 9/3 both come to 3, so font 0's 8 by 8 becomes 24 by 24, checked
  // against size 3. The last two rows reduce to one and are checked against size 4.
  const Case cases[] = {{0, 1, 1, 1, 1, 1},
                        {0, 2, 1, 2, 1, 2},
                        {0, 6, 2, 9, 3, 3},
                        {3, 1, 1, 1, 1, 4},
                        {1, 7, 7, 5, 5, 4}};
  const char text[] = "Scaled Wg";
  for (const Case& c : cases) {
    // The reference extents are taken first, since set_user_char_size then replaces the size with
    // 0 while the font and direction stay.
    set_text_settings(c.font, 0, c.same_size);
    const int width = text_width(text), height = text_height(text);
    set_user_char_size(c.mult_x, c.div_x, c.mult_y, c.div_y);
    EXPECT_EQ(text_width(text), width) << "font " << c.font << " x" << c.mult_x << "/" << c.div_x;
    EXPECT_EQ(text_height(text), height) << "font " << c.font << " y" << c.mult_y << "/" << c.div_y;
  }
  // Unequal factors: font 1's default (22, 31) becomes (44, 93).
  set_text_settings(1, 0, 1);
  zorvic::trace::Recorder trace;
  set_user_char_size(2, 1, 3, 1);
  const int tall = text_height(text);
  const auto fonts = trace.only({"CreateFontA"});
  ASSERT_EQ(fonts.size(), 1u);
  // The height 31 * 3 / 1 = 93 is passed negated, and the width 22 * 2 / 1 = 44 as it is.
  EXPECT_EQ(num_arg(fonts[0], 0), -93);
  EXPECT_EQ(num_arg(fonts[0], 1), 44);
  set_text_settings(1, 0, 4);
  // Size 4 matches factors of one for this font, so the tripled height should be about three times
  // as large; asking for more than twice leaves room for rounding.
  EXPECT_GT(tall, 2 * text_height(text));
}

// The box of the pixels of memory_dc that are not black, as left, top,
// right, bottom, the right and bottom excluded; all zero when none.
std::vector<int> drawn_box() {
  // The extremes start inverted, so the first pixel found sets all four. A single pixel at (10,
  // 20) gives 10, 20, 11, 21.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (GetPixel(graphics_state.memory_dc, x, y) == RGB(0, 0, 0)) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  if (left == INT_MAX) return {0, 0, 0, 0};
  return {left, top, right, bottom};
}

void clear_page() {
  // Black is the colour drawn_box ignores, and the memory context is the one it reads, so earlier
  // text must be wiped here before each new box is measured.
  PatBlt(graphics_state.memory_dc, 0, 0, 640, 480, BLACKNESS);
}

TEST_F(TextSettings, EveryJustificationPlacesTheTextsBoxAgainstThePoint) {
  // A red background shows each text's whole cells, the box the platform
  // measures.
  set_in_both([](HDC dc) { SetBkColor(dc, PALETTEINDEX(16 + 4)); });
  const int x = 300, y = 240;
  // Texts of even and odd extents: centre rounds half a pixel toward the
  // start of the run and the top of the cell.
  for (const char* text : {"Box Wg", "i", "Centred"}) {
    for (int direction : {0, 1}) {
      if (direction == 1) {
        SKIP_UNDER_WINE("No opaque box behind rotated text");
      }
      set_text_settings(4, direction, 4);
      const int cx = text_width(text), cy = text_height(text);
      for (int horizontal = 0; horizontal < 3; ++horizontal) {
        for (int vertical = 0; vertical < 3; ++vertical) {
          set_text_justify(horizontal, vertical);
          clear_page();
          draw_text_at(x, y, text);
          // Along the run: 0 the start on the point, 1 the middle, 2 the
          // end; across it: 2 the cell's top, 1 its middle, 0 its bottom.
          const int along = horizontal == 0 ? 0 : horizontal == 1 ? cx / 2 : cx;
          const int across = vertical == 2 ? 0 : vertical == 1 ? cy / 2 : cy;
          std::vector<int> expected;
          if (direction == 0) {
            // With cx 75 and cy 20, both centred, along is 37 and across 10, giving 263, 230, 338,
            // 250.
            expected = {x - along, y - across, x - along + cx, y - across + cy};
          } else {  // running up the screen, the cell's top on the left
            // The same extents turned give 290, 202, 310, 277: the run now takes up the height,
            // and starts at the bottom.
            expected = {x - across, y + along - cx, x - across + cy, y + along};
          }
          EXPECT_EQ(drawn_box(), expected)
              << text << " direction " << direction << " justify " << horizontal << "," << vertical;
        }
      }
    }
  }
}

TEST_F(TextSettings, JustifiedTextMeasuresOnceAndMovesBothTargetsPoint) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  set_text_settings(0, 0, 2);
  // Measuring before the recorder exists also gets the font created and selected, so the trace
  // below holds only what the drawing itself does.
  const int cx = text_width("Hi"), cy = text_height("Hi");
  set_text_justify(2, 0);
  zorvic::trace::Recorder trace;
  draw_text_at(100, 50, "Hi");
  const auto& l = trace.lines();
  // One measurement serves both outputs, the memory context first and the window second.
  ASSERT_EQ(names(l), (std::vector<std::string>{"GetTextExtentPoint32A", "TextOutA", "TextOutA"}));
  EXPECT_EQ(arg(l[0], 0), mdc);
  const std::string to_x = std::to_string(100 - cx), to_y = std::to_string(50 - cy);
  EXPECT_EQ(args(l[1]), (std::vector<std::string>{mdc, to_x, to_y, "\"Hi\"", "2"}));
  EXPECT_EQ(args(l[2]), (std::vector<std::string>{wdc, to_x, to_y, "\"Hi\"", "2"}));

  // The moved point stays inside the coordinate range.
  trace.clear();
  // Right and bottom justification subtract the extents, which would pass below INT_MIN; the
  // coordinates must stop there instead of wrapping round.
  draw_text_at(INT_MIN, INT_MIN, "Hi");
  const auto outs = trace.only({"TextOutA"});
  ASSERT_EQ(outs.size(), 2u);
  EXPECT_EQ(num_arg(outs[0], 1), INT_MIN);
  EXPECT_EQ(num_arg(outs[0], 2), INT_MIN);
  set_text_settings(0, 1, 2);
  set_text_justify(2, 2);  // turned: the point moves up the run's length, down the screen
  trace.clear();
  draw_text_at(INT_MAX - 1, INT_MAX - 1, "Hi");
  // Argument 2 is the y coordinate. Adding the run's length to INT_MAX - 1 would overflow, so it
  // is held at INT_MAX.
  EXPECT_EQ(num_arg(trace.only({"TextOutA"})[0], 2), INT_MAX);

  // A null or empty text draws nothing whatever the justification.
  set_text_justify(1, 1);
  clear_page();
  draw_text_at(300, 300, nullptr);
  draw_text_at(300, 300, "");
  EXPECT_EQ(drawn_box(), (std::vector<int>{0, 0, 0, 0}));
}

POINT position(HDC dc) {
  POINT p = {-1, -1};
  GetCurrentPositionEx(dc, &p);
  return p;
}

// moves is true just for horizontal 0 with direction 0; the vertical setting has no say, as the
// first three rows show.
struct PositionCase {
  int horizontal, vertical, direction;
  bool moves;
};

TEST_F(TextSettings, DrawTextAtThePositionMovesPastLeftJustifiedHorizontalText) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  const PositionCase cases[] = {
      {0, 2, 0, true},  {0, 0, 0, true},  {0, 1, 0, true},  {1, 2, 0, false},
      {2, 0, 0, false}, {0, 2, 1, false}, {1, 1, 1, false},
  };
  for (const PositionCase& c : cases) {
    set_text_settings(1, c.direction, 3);
    set_text_justify(c.horizontal, c.vertical);
    // Taken before recording starts, as is the positioning below, so that neither the font's
    // creation nor the test's own MoveToEx calls are counted.
    const int cx = text_width("Moves");
    set_in_both([](HDC dc) { MoveToEx(dc, 40, 70, nullptr); });
    zorvic::trace::Recorder trace;
    draw_text("Moves");
    const std::string what = "justify " + std::to_string(c.horizontal) + "," +
                             std::to_string(c.vertical) + " direction " +
                             std::to_string(c.direction);
    // Copied out before position() makes the same platform call for the test's own reading.
    const auto asked = trace.only({"GetCurrentPositionEx"});
    ASSERT_EQ(asked.size(), 1u) << what;
    EXPECT_EQ(arg(asked[0], 0), mdc) << what;
    // A text 60 wide moves x from 40 to 100; y stays at 70 in every case.
    const POINT expected = {c.moves ? 40 + cx : 40, 70};
    for (HDC dc : {graphics_state.window_dc, graphics_state.memory_dc}) {
      EXPECT_EQ(position(dc).x, expected.x) << what;
      EXPECT_EQ(position(dc).y, expected.y) << what;
    }
    const auto moves = trace.only({"MoveToEx"});
    if (c.moves) {
      ASSERT_EQ(moves.size(), 2u) << what;
      // The position is moved in the window context first, the reverse of the order in which the
      // text is drawn.
      EXPECT_EQ(arg(moves[0], 0), wdc);
      EXPECT_EQ(arg(moves[1], 0), mdc);
    } else {
      EXPECT_TRUE(moves.empty()) << what;
    }
    // The text went where draw_text_at would put it for the old position.
    trace.clear();
    draw_text_at(40, 70, "Moves");
    const auto direct = trace.only({"TextOutA"});
    // The earlier draw_text may have advanced the position, so it is put back to make the two
    // outputs comparable; the trace is then cleared to leave draw_text's output alone.
    set_in_both([](HDC dc) { MoveToEx(dc, 40, 70, nullptr); });
    trace.clear();
    draw_text("Moves");
    EXPECT_EQ(trace.only({"TextOutA"}), direct) << what;
  }
}

TEST_F(TextSettings, ConsecutiveTextRunsOnFromWhereTheLastEnded) {
  set_in_both([](HDC dc) { SetBkColor(dc, PALETTEINDEX(16 + 1)); });
  // Justification is left at the reset's 0 and 2, left and top. The position advances only for
  // left-justified horizontal text, so this test depends on those defaults.
  set_text_settings(2, 0, 6);
  const int first = text_width("run"), second = text_width(" on");
  clear_page();
  set_in_both([](HDC dc) { MoveToEx(dc, 10, 20, nullptr); });
  draw_text("run");
  draw_text(" on");
  draw_text("");  // measures nothing and stays
  // Widths of 30 and 25 would leave x at 65. The coloured background also fills the blank cell
  // that opens the second text, so the box below covers both pieces in full.
  EXPECT_EQ(position(graphics_state.memory_dc).x, 10 + first + second);
  EXPECT_EQ(drawn_box(),
            (std::vector<int>{10, 20, 10 + first + second, 20 + text_height("run on")}));
}

}  // namespace
