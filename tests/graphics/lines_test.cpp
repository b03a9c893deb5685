// Colour, pixels and lines: the platform calls of a spoke, the write modes'
// raster operations and colour slots, the two-target rule, and the pixels a
// line paints, read back from the memory surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

// Tests here set the write mode and pages straight in graphics_state. TearDown runs even after a
// failed ASSERT has ended a test early, so the next test does not inherit them.
class Lines : public OpenWindow {
 protected:
  void TearDown() override {
    graphics_state.write_mode = 0;
    graphics_state.active_page = 0;
    graphics_state.visual_page = 0;
    OpenWindow::TearDown();
  }
};

TEST_F(Lines, OneSpokeMakesItsCallsInOrder) {
  NEEDS_OUR_PLATFORM();
  const graphics_record& g = graphics_state;
  // Colour 14 is drawn through palette slot 14 + 16 = 30, which is 0x1E in the reference.
  const std::string wdc = H(g.window_dc), mdc = H(g.memory_dc), yellow = color(0x0100001E);
  // The first spoke finds an empty pen cache, so it makes the pen and selects it into both
  // contexts. The second finds that pen already in use and goes straight to the lines.
  for (int spoke = 0; spoke < 2; ++spoke) {
    zorvic::trace::Recorder trace;
    put_pixel(250, 336, 14);
    set_draw_color(14);
    draw_line(200, 250, 250, 336);
    const auto& l = trace.lines();
    std::vector<std::string> expected = {"SetPixel", "SetPixel", "SetTextColor", "SetTextColor"};
    if (spoke == 0) expected.insert(expected.end(), {"CreatePen", "SelectObject", "SelectObject"});
    expected.insert(expected.end(), {"Polyline", "Polyline"});
    // This has to be an ASSERT: the checks below index into the trace and would run past its end
    // if calls were missing.
    ASSERT_EQ(names(l), expected) << "spoke " << spoke;
    EXPECT_EQ(args(l[0]), (std::vector<std::string>{mdc, "250", "336", yellow}));
    EXPECT_EQ(args(l[1]), (std::vector<std::string>{wdc, "250", "336", yellow}));
    EXPECT_EQ(args(l[2]), (std::vector<std::string>{wdc, yellow}));
    EXPECT_EQ(args(l[3]), (std::vector<std::string>{mdc, yellow}));
    // Index of the first Polyline: 4 after two pixels and two text colours, or 7 when the three
    // pen calls come in between.
    size_t i = 4;
    if (spoke == 0) {
      EXPECT_EQ(args(l[4]), (std::vector<std::string>{"0", "1", yellow}));
      EXPECT_EQ(arg(l[5], 0), wdc);
      EXPECT_EQ(arg(l[6], 0), mdc);
      i = 7;
    }
    EXPECT_EQ(args(l[i]), (std::vector<std::string>{mdc, "[(200,250),(250,336)]", "2"}));
    EXPECT_EQ(args(l[i + 1]), (std::vector<std::string>{wdc, "[(200,250),(250,336)]", "2"}));
  }
  // The line leaves out its last point, (250,336), so the yellow there comes from put_pixel; at
  // (200,250) it comes from the line.
  EXPECT_EQ(GetPixel(g.memory_dc, 250, 336), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(g.memory_dc, 200, 250), RGB(255, 255, 0));
}

// The slot is the palette index expected for draw colour 14: either 14 itself or 14 + 16 = 30,
// depending on the mode.
struct WriteModeCase {
  int mode, rop, slot;
};

TEST_F(Lines, WriteModesSetTheirRasterOperationAndSlot) {
  NEEDS_OUR_PLATFORM();
  const WriteModeCase cases[] = {
      {1, R2_XORPEN, 14}, {2, R2_MERGEPEN, 30}, {3, R2_MASKPEN, 30}, {4, R2_NOTCOPYPEN, 14}};
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  set_draw_color(14);
  for (const WriteModeCase& c : cases) {
    // Modes 2 and 3 share slot 30, and modes 1 and 4 share slot 14. Emptying the cache and
    // forgetting the current pen makes each mode create and select its own, so one list of calls
    // fits all four.
    fresh_cache(pen_cache);
    graphics_state.current_pen = nullptr;
    graphics_state.write_mode = c.mode;
    zorvic::trace::Recorder trace;
    draw_line(0, 0, 10, 10);
    const auto& l = trace.lines();
    ASSERT_EQ(names(l), (std::vector<std::string>{"SetROP2", "SetROP2", "CreatePen", "SelectObject",
                                                  "SelectObject", "Polyline", "Polyline", "SetROP2",
                                                  "SetROP2"}))
        << "write mode " << c.mode;
    EXPECT_EQ(args(l[0]), (std::vector<std::string>{wdc, std::to_string(c.rop)}));
    EXPECT_EQ(args(l[1]), (std::vector<std::string>{mdc, std::to_string(c.rop)}));
    EXPECT_EQ(arg(l[2], 2), color(PALETTEINDEX(c.slot)));
    // 13 is R2_COPYPEN: each line puts the copy mode back itself, so that later drawing is not
    // affected by the write mode.
    EXPECT_EQ(args(l[7]), (std::vector<std::string>{wdc, "13"}));
    EXPECT_EQ(args(l[8]), (std::vector<std::string>{mdc, "13"}));
    EXPECT_EQ(GetROP2(graphics_state.memory_dc), R2_COPYPEN);
    EXPECT_EQ(rop_for_write_mode[c.mode], c.rop);
  }
  graphics_state.write_mode = 0;
  zorvic::trace::Recorder trace;
  // Mode 0 is the copy mode the contexts are already in, so no raster operation is set or
  // restored.
  draw_line(0, 0, 10, 10);
  EXPECT_TRUE(trace.only({"SetROP2"}).empty());
}

struct PageCase {
  int active, visual;
  bool window_too;
};

TEST_F(Lines, TwoTargetRule) {
  NEEDS_OUR_PLATFORM();
  // The window is drawn on when the two pages are equal. The pair 3 and 3 shows that equality
  // decides and not page 0, and the two unequal pairs differ in either direction.
  const PageCase cases[] = {{0, 0, true}, {1, 0, false}, {0, 2, false}, {3, 3, true}};
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  // Slot 31 is 15 + 16, the pen for the colour in force after an open. Selecting it before
  // recording keeps pen calls out of the first case's trace.
  select_pen(pen_cache, 31);
  for (const PageCase& c : cases) {
    graphics_state.active_page = c.active;
    graphics_state.visual_page = c.visual;
    zorvic::trace::Recorder trace;
    put_pixel(1, 2, 15);
    draw_line(1, 2, 3, 4);
    set_draw_color(15);  // settings go to both contexts whatever the pages
    std::vector<std::string> targets;
    for (const auto& line : trace.lines()) targets.push_back(call_name(line) + " " + arg(line, 0));
    std::vector<std::string> expected = {"SetPixel " + mdc};
    if (c.window_too) expected.push_back("SetPixel " + wdc);
    expected.push_back("Polyline " + mdc);
    if (c.window_too) expected.push_back("Polyline " + wdc);
    expected.insert(expected.end(), {"SetTextColor " + wdc, "SetTextColor " + mdc});
    EXPECT_EQ(targets, expected) << "active " << c.active << " visual " << c.visual;
  }
}

TEST_F(Lines, LineLeavesItsFinalPointUnpainted) {
  const HDC m = graphics_state.memory_dc;
  // No colour is set first, so this also shows that a fresh window draws in white on black. The
  // loop looks two pixels beyond each end of the line.
  draw_line(10, 10, 20, 10);
  for (int x = 8; x <= 22; ++x) {
    const COLORREF want = (x >= 10 && x <= 19) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    EXPECT_EQ(GetPixel(m, x, 10), want) << "x " << x;
  }
  EXPECT_EQ(GetPixel(m, 15, 9), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(m, 15, 11), RGB(0, 0, 0));
}

TEST_F(Lines, ColourNumbersUseTheirLowFourBits) {
  NEEDS_OUR_PLATFORM();
  set_draw_color(7);
  zorvic::trace::Recorder trace;
  // 17 keeps its low four bits, 1, and is drawn through slot 1 + 16 = 0x11, which is blue. The
  // draw colour set before must stay 7, since put_pixel takes its own colour.
  put_pixel(4, 4, 17);
  EXPECT_EQ(arg(trace.lines()[0], 3), color(0x01000011));
  EXPECT_EQ(graphics_state.draw_color, 7);
  EXPECT_EQ(GetPixel(graphics_state.memory_dc, 4, 4), RGB(0, 0, 255));
  trace.clear();
  // 30 is stored as 14, and the text colour then uses slot 14 + 16 = 0x1E in both contexts.
  set_draw_color(30);
  EXPECT_EQ(graphics_state.draw_color, 14);
  EXPECT_EQ(arg(trace.lines()[0], 1), color(0x0100001E));
  EXPECT_EQ(arg(trace.lines()[1], 1), color(0x0100001E));
  EXPECT_EQ(GetTextColor(graphics_state.memory_dc), 0x0100001Eu);
}

}  // namespace
