// Pens: the dash lengths of a user pattern, and select_pen's cache walk,
// creation, selection into both contexts and eviction, from the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using namespace layer_test;

// The tests cover how a line pattern becomes dash lengths, and how select_pen turns a palette slot
// and the line settings into a selected pen. The Pens tests write line_style, line_thickness and
// line_pattern straight into graphics_state, run select, and compare the recorded calls with
// pen_cache. The cache lives on between selects of one test, so their order matters: a repeated
// setting must cause no calls, and a changed one a new pen or a reselection.
struct DashCase {
  uint32_t pattern;
  std::vector<DWORD> lengths;
};

// Lengths alternate dash and gap, counted from bit 0 upwards and always starting with a dash.
// 0x00FF gives 8 set bits, then 8 clear: {8, 8}. 0xFF00 starts with clear bits, so it opens with a
// dash of 0 and closes with a gap of 0: {0, 8, 8, 0}.
TEST(DashLengths, FromPattern) {
  // For 0xAAAA bit 0 is clear and bit 15 set: an empty dash, sixteen runs of 1 and an empty gap,
  // 18 lengths in all.
  std::vector<DWORD> alternating = {0};
  for (int i = 0; i < 16; ++i) alternating.push_back(1);
  alternating.push_back(0);
  const DashCase cases[] = {
      {0xFFFF, {16, 0}},       {0x00FF, {8, 8}},
      {0x0F0F, {4, 4, 4, 4}},  {0x3333, {2, 2, 2, 2, 2, 2, 2, 2}},
      {0xFF00, {0, 8, 8, 0}},  {0x0001, {1, 15}},
      {0x0000, {0, 16}},       {0xAAAA, alternating},
      {0x8000, {0, 15, 1, 0}}, {0xFFFFFFFF, {16, 0}},  // the bits above 15 play no part
      {0x12340000, {0, 16}},
  };
  for (const DashCase& c : cases) {
    DWORD lengths[dash_lengths_capacity];
    // A marker no real length can equal, since the runs of a 16-bit pattern are at most 16 long.
    for (DWORD& l : lengths) l = 0xDEAD;
    const int count = dash_lengths_from_pattern(lengths, c.pattern);
    EXPECT_EQ(std::vector<DWORD>(lengths, lengths + count), c.lengths) << std::hex << c.pattern;
    EXPECT_EQ(lengths[count], 0xDEADu);  // nothing written past the count
  }
}

class Pens : public OpenWindow {
 protected:
  // The platform calls of one select_pen, less the platform's own error
  // bookkeeping.
  std::vector<std::string> select(int slot) {
    zorvic::trace::Recorder trace;
    select_pen(pen_cache, slot);
    return trace.only({"CreatePen", "ExtCreatePen", "SelectObject", "DeleteObject"});
  }
  // The line settings are global and would carry over into the next test, so they go back to a
  // solid line of thickness 1 with a full pattern.
  void TearDown() override {
    graphics_state.line_style = 0;
    graphics_state.line_thickness = 1;
    graphics_state.line_pattern = 0xFFFFFFFF;
    OpenWindow::TearDown();
  }
};

TEST_F(Pens, FirstLineCreatesTheDemosPenLaterOnesFindIt) {
  NEEDS_OUR_PLATFORM();
  const auto lines = select(30);
  ASSERT_EQ(names(lines), (std::vector<std::string>{"CreatePen", "SelectObject", "SelectObject"}));
  // Style 0 is PS_SOLID and the width is 1. The colour is a palette index, 0x01000000 plus the
  // slot: 30 is 0x1E.
  EXPECT_EQ(args(lines[0]), (std::vector<std::string>{"0", "1", color(0x0100001E)}));
  const std::string pen = result(lines[0]);
  EXPECT_EQ(pen, H(graphics_state.current_pen));
  EXPECT_EQ(args(lines[1]), (std::vector<std::string>{H(graphics_state.window_dc), pen}));
  EXPECT_EQ(args(lines[2]), (std::vector<std::string>{H(graphics_state.memory_dc), pen}));
  const cache_entry& e = pen_cache.entries[0];
  // next points at the entry used last, here the first one filled. Its keys are slot, thickness,
  // style and pattern.
  EXPECT_EQ(pen_cache.next, &e);
  EXPECT_EQ(H(e.object), pen);
  EXPECT_EQ(e.key1, 30);
  EXPECT_EQ(e.key2, 1);
  EXPECT_EQ(e.key3, 0);
  EXPECT_EQ(static_cast<uint32_t>(e.key4), 0xFFFFFFFFu);
  // The pen is already current, so not even a SelectObject is made.
  EXPECT_TRUE(select(30).empty());
}

TEST_F(Pens, AnotherSlotMakesASecondPenAndSwitchingBackSelectsTheFirst) {
  NEEDS_OUR_PLATFORM();
  select(30);
  const HPEN first = graphics_state.current_pen;
  const auto second = select(20);
  ASSERT_EQ(names(second), (std::vector<std::string>{"CreatePen", "SelectObject", "SelectObject"}));
  EXPECT_EQ(arg(second[0], 2), color(0x01000014));
  const auto back = select(30);
  // The first pen is found in the cache: it is selected again into both contexts, but not created
  // again.
  ASSERT_EQ(names(back), (std::vector<std::string>{"SelectObject", "SelectObject"}));
  EXPECT_EQ(arg(back[0], 1), H(first));
  EXPECT_EQ(graphics_state.current_pen, first);
  EXPECT_EQ(pen_cache.next, &pen_cache.entries[0]);
}

TEST_F(Pens, LineStylesMapToPenStylesAndIgnoreThePattern) {
  NEEDS_OUR_PLATFORM();
  // Indexed by line_style. The order differs from the numeric order of the PS_ constants, so a
  // style cannot be passed on as it is.
  const int pen_styles[4] = {PS_SOLID, PS_DOT, PS_DASHDOT, PS_DASH};
  for (int style = 0; style < 4; ++style) {
    graphics_state.line_style = style;
    graphics_state.line_pattern = 0xFFFFFFFF;
    const auto lines = select(17);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(num_arg(lines[0], 0), pen_styles[style]) << "line style " << style;
    graphics_state.line_pattern = 0x1234;
    // The pattern has changed but the pen is still found: for styles 0 to 3 it must not count as
    // part of the key.
    EXPECT_TRUE(select(17).empty()) << "line style " << style;
  }
  graphics_state.line_style = 0;
  graphics_state.line_thickness = 3;
  const auto thick = select(17);
  ASSERT_FALSE(thick.empty());
  // Slot 17 with style 0 was cached at thickness 1, so a new pen here shows that thickness is part
  // of the key.
  EXPECT_EQ(num_arg(thick[0], 1), 3);
}

TEST_F(Pens, UserStyleKeysOnTheWholePattern) {
  NEEDS_OUR_PLATFORM();
  graphics_state.line_style = 4;
  graphics_state.line_thickness = 3;
  graphics_state.line_pattern = 0x00FF;
  auto lines = select(30);
  ASSERT_EQ(names(lines),
            (std::vector<std::string>{"ExtCreatePen", "SelectObject", "SelectObject"}));
  EXPECT_EQ(num_arg(lines[0], 0), PS_GEOMETRIC | PS_USERSTYLE);
  EXPECT_EQ(num_arg(lines[0], 1), 3);
  // The number of dash lengths: 0x00FF gives {8, 8}, so 2.
  EXPECT_EQ(num_arg(lines[0], 3), 2);
  EXPECT_NE(result(lines[0]), "null");
  EXPECT_TRUE(select(30).empty());
  // Equal dash arrays, different patterns above bit 15: a separate pen.
  graphics_state.line_pattern = 0x100FF;
  lines = select(30);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(call_name(lines[0]), "ExtCreatePen");
  EXPECT_EQ(static_cast<uint32_t>(pen_cache.entries[1].key4), 0x100FFu);
}

TEST_F(Pens, FailedUserPenFallsBackToDashDotDot) {
  NEEDS_OUR_PLATFORM();
  graphics_state.line_style = 4;
  graphics_state.line_thickness = 2;
  graphics_state.line_pattern = 0xAAAA;  // 18 lengths: more than a user style takes
  const auto lines = select(21);
  ASSERT_EQ(names(lines), (std::vector<std::string>{"ExtCreatePen", "CreatePen", "SelectObject",
                                                    "SelectObject"}));
  EXPECT_EQ(num_arg(lines[0], 3), 18);
  EXPECT_EQ(result(lines[0]), "null");
  // The fallback is PS_DASHDOTDOT, 4, and keeps the thickness of 2 and the slot, 21 or 0x15.
  EXPECT_EQ(args(lines[1]), (std::vector<std::string>{"4", "2", color(0x01000015)}));
  EXPECT_EQ(H(graphics_state.current_pen), result(lines[1]));
}

TEST_F(Pens, NinthPenReleasesTheLeastRecentAfterSelectingTheNew) {
  NEEDS_OUR_PLATFORM();
  std::vector<HPEN> pens;
  // Slots 16 to 23 fill all eight cache entries, leaving slot 16 as the least recently used.
  for (int slot = 16; slot < 24; ++slot) {
    select(slot);
    pens.push_back(graphics_state.current_pen);
  }
  // The name is taken while the pen still exists, because the selection below deletes it.
  const std::string lru_name = H(pens[1]);
  select(16);  // 16 used again: 17 is now the least recent
  const auto lines = select(24);
  // Deletion comes last: GDI pens must not be deleted while a context holds them, so both contexts
  // get the new pen first.
  ASSERT_EQ(names(lines), (std::vector<std::string>{"CreatePen", "SelectObject", "SelectObject",
                                                    "DeleteObject"}));
  const std::string fresh = result(lines[0]);
  EXPECT_EQ(arg(lines[1], 1), fresh);
  EXPECT_EQ(arg(lines[2], 1), fresh);
  EXPECT_EQ(arg(lines[3], 0), lru_name);
  EXPECT_EQ(zorvic::handles::kind_of(pens[1]), zorvic::Kind::none);
  // Only the pen of slot 17 may go; the other seven must still be live objects.
  for (size_t i = 0; i < pens.size(); ++i) {
    if (i != 1) {
      EXPECT_NE(zorvic::handles::kind_of(pens[i]), zorvic::Kind::none) << i;
    }
  }
}

}  // namespace
