// The layer's own bounds: settings in the record that lie outside their
// ranges (a program writing the record itself) read as the reset's values,
// so no table is read outside its entries and no arithmetic overflows; a
// page outside 0..15 gets no surface; the user factors' scaling saturates.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using namespace layer_test;

class LayerBounds : public OpenWindow {
 protected:
  void TearDown() override {
    reset_graphics_state();
    graphics_state.user_mult_x = graphics_state.user_div_x = 0;
    graphics_state.user_mult_y = graphics_state.user_div_y = 0;
    OpenWindow::TearDown();
  }
};

std::vector<unsigned char> record_bytes() {
  std::vector<unsigned char> bytes(sizeof graphics_state);
  std::memcpy(bytes.data(), &graphics_state, sizeof graphics_state);
  return bytes;
}

TEST_F(LayerBounds, PageOutsideTheSixteenGetsNoSurface) {
  NEEDS_OUR_PLATFORM();
  // 16 and -1 are the neighbours of page_bitmaps in the record: the image
  // bitmap and the palette.
  for (int page : {16, -1, 17, 100, INT_MAX, INT_MIN}) {
    const std::vector<unsigned char> before = record_bytes();
    const int bitmaps = zorvic::handles::live_count(zorvic::Kind::bitmap);
    zorvic::trace::Recorder trace;
    create_page_surface(page);
    EXPECT_EQ(trace.lines(), std::vector<std::string>{}) << "page " << page;
    EXPECT_TRUE(record_bytes() == before) << "page " << page << " changed the record";
    EXPECT_EQ(zorvic::handles::live_count(zorvic::Kind::bitmap), bitmaps) << "page " << page;
  }
  EXPECT_EQ(graphics_state.image_bitmap, nullptr);
  // The last page still gets one.
  zorvic::trace::Recorder trace;
  create_page_surface(15);
  EXPECT_NE(graphics_state.page_bitmaps[15], nullptr);
  EXPECT_EQ(trace.only({"CreateCompatibleBitmap"}).size(), 1u);
}

struct SettingCase {
  const char* name;
  int32_t graphics_record::*field;
  std::vector<int32_t> outside;  // values outside the setting's range
  std::function<void()> draw;
};

// Drawn with a setting out of range, a line or text makes exactly the calls
// of the same drawing with the reset's value, repeated: the cached pen or
// font of the reset's value is found, and nothing else is called.
TEST_F(LayerBounds, SettingsOutOfRangeDrawAsTheResetsValues) {
  NEEDS_OUR_PLATFORM();
  const auto line = [] { draw_line(10, 10, 100, 40); };
  const auto text = [] { draw_text_at(10, 60, "Hi"); };
  const SettingCase cases[] = {
      {"write_mode", &graphics_record::write_mode, {5, -1, 1000, INT_MAX, INT_MIN}, line},
      {"line_style", &graphics_record::line_style, {5, -1, 99, INT_MAX, INT_MIN}, line},
      {"text_font", &graphics_record::text_font, {11, -1, 64, INT_MAX, INT_MIN}, text},
      {"text_char_size", &graphics_record::text_char_size, {11, -1, 300, INT_MAX, INT_MIN}, text},
      {"text_direction",
       &graphics_record::text_direction,
       {2, 3, -1, 2386093, INT_MAX, INT_MIN},
       text},
  };
  for (const SettingCase& c : cases) {
    const int32_t reset_value = graphics_state.*c.field;
    c.draw();  // creates and caches the pen or font of the reset's value
    std::vector<std::string> repeat;
    {
      zorvic::trace::Recorder trace;
      c.draw();
      repeat = trace.lines();
    }
    for (int32_t value : c.outside) {
      graphics_state.*c.field = value;
      zorvic::trace::Recorder trace;
      c.draw();
      graphics_state.*c.field = reset_value;
      EXPECT_EQ(trace.lines(), repeat) << c.name << " = " << value;
    }
  }
}

TEST_F(LayerBounds, ScaledSizeSaturates) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  struct Case {
    int32_t mult_x, div_x, mult_y, div_y;
    std::string height, width;  // the first two CreateFontA arguments
  };
  // Font 0 has the default size 1, (8, 8).
  const Case cases[] = {
      {INT_MAX, 1, INT_MAX, 1, "-2147483647", "2147483647"},
      {INT_MIN, 1, INT_MIN, 1, "2147483647", "-2147483647"},
      {1, 1, -(1 << 28), 1, "2147483647", "8"},  // exactly INT_MIN before the negation
      {1, 1, INT_MIN, -1, "-2147483647", "8"},
      {3, 2, -1, 3, "2", "12"},  // in range: as before
  };
  g.text_font = 0;
  g.text_char_size = 0;
  for (const Case& c : cases) {
    g.user_mult_x = c.mult_x;
    g.user_div_x = c.div_x;
    g.user_mult_y = c.mult_y;
    g.user_div_y = c.div_y;
    zorvic::trace::Recorder trace;
    select_text_font();
    const auto fonts = trace.only({"CreateFontA"});
    ASSERT_EQ(fonts.size(), 1u) << c.mult_x;
    EXPECT_EQ(arg(fonts[0], 0), c.height) << c.mult_y << " / " << c.div_y;
    EXPECT_EQ(arg(fonts[0], 1), c.width) << c.mult_x << " / " << c.div_x;
  }
}

// A paint with a page number outside 0..15 switches no page: it copies the
// memory surface as it stands.
TEST_F(LayerBounds, PaintWithAPageOutOfRangeSwitchesNoPage) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  const std::pair<int32_t, int32_t> pages[] = {{16, 0},      {-1, 0}, {INT_MIN, 0},
                                               {INT_MAX, 0}, {0, 16}, {0, -1}};
  for (const auto& [visual, active] : pages) {
    g.visual_page = visual;
    g.active_page = active;
    zorvic::trace::Recorder trace;
    graphics_window_proc(g.window, WM_PAINT, 0, 0);
    g.visual_page = g.active_page = 0;
    EXPECT_EQ(names(trace.lines()), (std::vector<std::string>{"BitBlt", "ValidateRect"}))
        << "visual " << visual << ", active " << active;
    EXPECT_EQ(GetCurrentObject(g.memory_dc, OBJ_BITMAP), g.page_bitmaps[0]);
  }
}

// The viewport offsets are negated for the paint's block copy: the most
// negative offset copies from the far edge rather than overflowing.
TEST_F(LayerBounds, PaintWithTheViewportAtItsEdgesSaturates) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  const std::pair<int32_t, std::string> offsets[] = {
      {INT_MIN, "2147483647"}, {INT_MAX, "-2147483647"}, {-5, "5"}};
  for (const auto& [offset, copied_at] : offsets) {
    g.viewport_left = g.viewport_top = offset;
    zorvic::trace::Recorder trace;
    graphics_window_proc(g.window, WM_PAINT, 0, 0);
    create_page_surface(1);
    g.viewport_left = g.viewport_top = 0;
    const auto copies = trace.only({"BitBlt"});
    ASSERT_EQ(copies.size(), 1u) << offset;
    for (size_t i : {1, 2, 6, 7}) EXPECT_EQ(arg(copies[0], i), copied_at) << offset << " arg " << i;
  }
}

// The first paint of a window builds the surfaces from the record: with the
// fill style and the active page out of range it selects the reset's brush
// and gives page 0 the first surface.
TEST(LayerBoundsFirstPaint, FillStyleAndPageOutOfRangeBuildTheResetsSurfaces) {
  NEEDS_OUR_PLATFORM();
  open_default();
  ASSERT_NE(graphics_state.window, nullptr);
  close_graphics();
  graphics_record& g = graphics_state;
  const std::vector<int> live_before = live_counts();
  load_default_palette();
  const HPALETTE palette = g.palette;
  g.fill_style = 13;  // the background brush follows the thirteen fill brushes
  g.active_page = 16;
  g.visual_page = 16;
  g.window = CreateWindowExA(WS_EX_LEFT, "Zorviclibrary", "bounds", WS_OVERLAPPEDWINDOW, 0, 0, 648,
                             507, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(g.window, nullptr);
  graphics_window_proc(g.window, WM_PAINT, 0, 0);
  ASSERT_NE(g.window_dc, nullptr);
  EXPECT_EQ(g.image_bitmap, nullptr);
  EXPECT_EQ(g.palette, palette);
  ASSERT_NE(g.page_bitmaps[0], nullptr);
  EXPECT_EQ(GetCurrentObject(g.memory_dc, OBJ_BITMAP), g.page_bitmaps[0]);
  EXPECT_EQ(GetCurrentObject(g.memory_dc, OBJ_BRUSH), g.fill_brushes[1]);
  EXPECT_EQ(GetCurrentObject(g.window_dc, OBJ_BRUSH), g.fill_brushes[1]);
  close_graphics();
  reset_graphics_state();
  EXPECT_EQ(live_counts(), live_before);
}

}  // namespace
