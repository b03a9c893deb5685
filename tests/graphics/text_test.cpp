// Fonts and text output: the fourteen CreateFontA values of the font tables,
// the font cache's sharing, the text colour set only when it changed, and
// the two targets of TextOutA.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

// The text settings, page numbers and user factors live in the global graphics_state, so a test
// that writes them there would change the font or the targets of the next one. TearDown puts them
// back to font 0, size 1, direction 0, page 0 and factors of 0 before the base class does its own
// work.
class Text : public OpenWindow {
 protected:
  void TearDown() override {
    graphics_record& g = graphics_state;
    g.text_font = 0;
    g.text_char_size = 1;
    g.text_direction = 0;
    g.active_page = g.visual_page = 0;
    g.user_mult_x = g.user_div_x = g.user_mult_y = g.user_div_y = 0;
    OpenWindow::TearDown();
  }
};

TEST_F(Text, FirstTextCreatesFontZeroAndDrawsMemoryFirst) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  zorvic::trace::Recorder trace;
  draw_text_at(10, 20, "Hi");
  const auto& l = trace.lines();
  // The font goes into the window context first and then into the memory context, while the text
  // itself is written to the memory context first. Both orders are fixed by the index checks
  // below.
  ASSERT_EQ(names(l), (std::vector<std::string>{"CreateFontA", "SelectObject", "SelectObject",
                                                "TextOutA", "TextOutA"}));
  // CreateFontA takes a negative height as the character height without the internal leading, so
  // -8 asks for characters 8 units high; the 700 is the bold weight.
  EXPECT_EQ(args(l[0]), (std::vector<std::string>{"-8", "8", "0", "0", "700", "0", "0", "0", "1",
                                                  "0", "0", "0", "1", "\"Console\""}));
  const std::string font = result(l[0]);
  EXPECT_EQ(args(l[1]), (std::vector<std::string>{wdc, font}));
  EXPECT_EQ(args(l[2]), (std::vector<std::string>{mdc, font}));
  EXPECT_EQ(args(l[3]), (std::vector<std::string>{mdc, "10", "20", "\"Hi\"", "2"}));
  EXPECT_EQ(args(l[4]), (std::vector<std::string>{wdc, "10", "20", "\"Hi\"", "2"}));
  // The entry holds the handle CreateFontA returned. Its keys are 0, 0, 8, 8 and none of them is
  // the size number 1 in force here, so a font is looked up by its dimensions.
  const cache_entry& e = font_cache.entries[0];
  EXPECT_EQ(H(e.object), font);
  EXPECT_EQ((std::vector<int>{e.key1, e.key2, e.key3, e.key4}), (std::vector<int>{0, 0, 8, 8}));
  trace.clear();
  // With the same settings again the font is neither created nor selected, as both contexts still
  // hold it.
  draw_text_at(10, 40, "Hi");
  EXPECT_EQ(names(trace.lines()), (std::vector<std::string>{"TextOutA", "TextOutA"}));
}

// The args are texts in the parameter order of CreateFontA, because that is how the recorder gives
// them back.
struct FontCase {
  int font, size, direction;
  std::vector<std::string> args;
};

// The settings are written straight into the record and select_text_font is called without any
// drawing. Direction 1 shows as 900 in both angle arguments, which CreateFontA counts in tenths of
// a degree: 90 degrees.
TEST_F(Text, FontTablesGiveTheFourteenValues) {
  NEEDS_OUR_PLATFORM();
  const FontCase cases[] = {
      {10,
       10,
       1,
       {"-128", "76", "900", "900", "700", "0", "0", "0", "1", "0", "0", "0", "2",
        "\"Courier New Bold\""}},
      {1,
       4,
       0,
       {"-31", "22", "0", "0", "400", "0", "0", "0", "1", "0", "0", "0", "18",
        "\"Times New Roman\""}},
      {4,
       9,
       1,
       {"-96", "66", "900", "900", "400", "0", "0", "0", "1", "0", "0", "0", "34", "\"Arial\""}},
      {2,
       1,
       0,
       {"-5", "3", "0", "0", "400", "0", "0", "0", "1", "0", "0", "0", "50", "\"Small Fonts\""}},
      {7,
       10,
       0,
       {"-124", "88", "0", "0", "400", "0", "0", "0", "1", "0", "0", "0", "66", "\"Script\""}},
      // Size 0 with the user factors at 0: the default size, unscaled.
      {5,
       0,
       0,
       {"-32", "19", "0", "0", "400", "0", "0", "0", "1", "0", "0", "0", "66", "\"Script\""}},
      {0,
       0,
       1,
       {"-8", "8", "900", "900", "700", "0", "0", "0", "1", "0", "0", "0", "1", "\"Console\""}},
  };
  for (const FontCase& c : cases) {
    graphics_state.text_font = c.font;
    graphics_state.text_char_size = c.size;
    graphics_state.text_direction = c.direction;
    // Each case gets its own recorder and must create exactly one font. A new case therefore needs
    // a combination that the cache does not hold yet; repeating an earlier one would give no
    // CreateFontA and stop at the ASSERT.
    zorvic::trace::Recorder trace;
    select_text_font();
    const auto fonts = trace.only({"CreateFontA"});
    ASSERT_EQ(fonts.size(), 1u) << "font " << c.font << " size " << c.size;
    EXPECT_EQ(args(fonts[0]), c.args) << "font " << c.font << " size " << c.size;
  }
}

// Each dimension has its own factor pair, and the product is taken before the division: 3 / 2
// first would give 1 and a width of 19 instead of 28, and -1 / 3 first would give a height of 0.
TEST_F(Text, SizeZeroScalesByTheUserFactors) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  g.text_font = 3;  // default size 4: (19, 32)
  g.text_char_size = 0;
  g.user_mult_x = 3;
  g.user_div_x = 2;
  g.user_mult_y = -1;
  g.user_div_y = 3;
  zorvic::trace::Recorder trace;
  select_text_font();
  const auto fonts = trace.only({"CreateFontA"});
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(num_arg(fonts[0], 0), 10);  // height -10 (32 * -1 / 3 toward zero), negated
  EXPECT_EQ(num_arg(fonts[0], 1), 28);  // 19 * 3 / 2
}

// Sizes 2 and 3 of font 2 have the same width and height, so the second draw finds the first one's
// font. The two SelectObject calls are the first draw's, one for each context.
TEST_F(Text, EqualSizePairsShareOneFont) {
  NEEDS_OUR_PLATFORM();
  graphics_state.text_font = 2;
  zorvic::trace::Recorder trace;
  graphics_state.text_char_size = 2;
  draw_text_at(0, 0, "a");
  graphics_state.text_char_size = 3;
  draw_text_at(0, 0, "a");
  EXPECT_EQ(trace.only({"CreateFontA"}).size(), 1u);
  EXPECT_EQ(trace.only({"SelectObject"}).size(), 2u);
}

TEST_F(Text, TextColourIsSetOnlyWhenItChanged) {
  NEEDS_OUR_PLATFORM();
  set_draw_color(4);
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  zorvic::trace::Recorder trace;
  draw_text_at(1, 1, "x");
  const auto colours = trace.only({"SetTextColor"});
  ASSERT_EQ(colours.size(), 2u);
  // The high byte 1 marks a palette index, as PALETTEINDEX builds it: drawing colour 4 is sent as
  // entry 0x14, which is 20.
  EXPECT_EQ(args(colours[0]), (std::vector<std::string>{wdc, color(0x01000014)}));
  EXPECT_EQ(args(colours[1]), (std::vector<std::string>{mdc, color(0x01000014)}));
  // The record keeps the drawing colour number, not the palette value sent to the contexts. The
  // second draw finds 4 there and sets nothing.
  EXPECT_EQ(graphics_state.text_color_in_dc, 4);
  trace.clear();
  draw_text_at(1, 1, "x");
  EXPECT_TRUE(trace.only({"SetTextColor"}).empty());
}

struct TextTargetCase {
  int active, visual;
  bool window_too;
};

TEST_F(Text, EmptyTextAndTheTwoTargets) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  // The window gets the text only while the active page is the visual one. The case 0, 1 shows
  // that page 0 has no special standing: it is hidden too while page 1 is shown.
  const TextTargetCase cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
  for (const TextTargetCase& c : cases) {
    graphics_state.active_page = c.active;
    graphics_state.visual_page = c.visual;
    zorvic::trace::Recorder trace;
    draw_text_at(5, 6, "");
    std::vector<std::vector<std::string>> outs;
    for (const auto& l : trace.only({"TextOutA"})) outs.push_back(args(l));
    // An empty text is still passed on, with length 0. Comparing the whole list checks the number
    // of calls and their order, memory before window, at once.
    std::vector<std::vector<std::string>> expected = {{mdc, "5", "6", "\"\"", "0"}};
    if (c.window_too) expected.push_back({wdc, "5", "6", "\"\"", "0"});
    EXPECT_EQ(outs, expected) << "active " << c.active << " visual " << c.visual;
  }
}

}  // namespace
