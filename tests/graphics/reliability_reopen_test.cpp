// Opening and closing the layer again and again, with drawing and the
// window's messages in between, leaves nothing behind: every kind of
// platform object is back at its count after each close, so a program that
// reopens its window for ever never runs out of handles.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles.h"
#include "graphics/layer_fixture.h"

namespace {

using zorvic::Kind;

std::vector<int> live_counts() {
  std::vector<int> v;
  for (Kind k : {Kind::dc, Kind::pen, Kind::brush, Kind::bitmap, Kind::palette, Kind::font,
                 Kind::region, Kind::window})
    v.push_back(zorvic::handles::live_count(k));
  return v;
}

TEST(ReliabilityReopen, EveryCloseReleasesWhatItsOpenMade) {
  struct Case {
    const char* name;
    void (*between)();  // what the program does while the window is open
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"drawing",
       [] {
         put_pixel(10, 10, 14);
         set_draw_color(3);
         draw_line(0, 0, 639, 479);
         draw_text_at(5, 5, "text");
       }},
      {"palette change and focus",
       [] {
         graphics_window_proc(graphics_state.window, WM_PALETTECHANGED, 0, 0);
         graphics_window_proc(graphics_state.window, WM_SETFOCUS, 0, 0);
       }},
      {"paints and sizes",
       [] {
         graphics_window_proc(graphics_state.window, WM_SIZE, 0, MAKELONG(0, 0));
         graphics_window_proc(graphics_state.window, WM_PAINT, 0, 0);
         graphics_window_proc(graphics_state.window, WM_SIZE, 0, MAKELONG(65535, 65535));
         graphics_window_proc(graphics_state.window, WM_PAINT, 0, 0);
       }},
      {"a page surface", [] { create_page_surface(3); }},
  };
  // The first cycle makes what lives for the process (class, brushes,
  // palette block, stock objects, the pens and fonts the caches keep).
  for (const Case& c : cases) {
    int driver = 0, mode = 0;
    open_graphics(driver, mode, " ");
    c.between();
    close_graphics();
  }
  for (const Case& c : cases) {
    const std::vector<int> before = live_counts();
    for (int round = 0; round < 50; ++round) {
      int driver = 0, mode = 0;
      open_graphics(driver, mode, " ");
      ASSERT_NE(graphics_state.window, nullptr) << c.name << ", round " << round;
      c.between();
      close_graphics();
    }
    EXPECT_EQ(live_counts(), before)
        << c.name << ": dc, pen, brush, bitmap, palette, font, region, window";
  }
}

}  // namespace
