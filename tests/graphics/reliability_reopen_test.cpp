// Opening and closing the layer again and again, with drawing and the
// window's messages in between, leaves nothing behind: every kind of
// platform object is back at its count after each close, so a program that
// reopens its window for ever never runs out of handles.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

TEST(ReliabilityReopen, EveryCloseReleasesWhatItsOpenMade) {
  NEEDS_OUR_PLATFORM();
  struct Case {
    const char* name;
    void (*between)();  // what the program does while the window is open
    void (*after)();    // and what reaches the layer once it is closed
  };
  auto none = [] {};
  const Case cases[] = {
      {"nothing", none, none},
      {"drawing",
       [] {
         put_pixel(10, 10, 14);
         set_draw_color(3);
         draw_line(0, 0, 639, 479);
         draw_text_at(5, 5, "text");
       },
       none},
      {"palette change and focus",
       [] {
         graphics_window_proc(graphics_state.window, WM_PALETTECHANGED, 0, 0);
         graphics_window_proc(graphics_state.window, WM_SETFOCUS, 0, 0);
       },
       none},
      {"paints and sizes",
       [] {
         graphics_window_proc(graphics_state.window, WM_SIZE, 0, MAKELONG(0, 0));
         graphics_window_proc(graphics_state.window, WM_PAINT, 0, 0);
         graphics_window_proc(graphics_state.window, WM_SIZE, 0, MAKELONG(65535, 65535));
         graphics_window_proc(graphics_state.window, WM_PAINT, 0, 0);
       },
       none},
      {"a page surface", [] { create_page_surface(3); }, none},
      // A destroy message for no window: the surfaces go, the window stays
      // and paints again.
      {"a stray destroy message",
       [] {
         graphics_window_proc(nullptr, WM_DESTROY, 0, 0);
         graphics_window_proc(graphics_state.window, WM_PAINT, 0, 0);
         graphics_window_proc(nullptr, WM_DESTROY, 0, 0);
       },
       none},
      // Messages for the window that is gone: a palette change acted on by
      // the next focus message, and a paint.
      {"focus and paint after the close", none,
       [] {
         palette_changed = 1;
         graphics_window_proc(graphics_state.window, WM_SETFOCUS, 0, 0);
         graphics_window_proc(graphics_state.window, WM_PAINT, 0, 0);
       }},
  };
  auto cycle = [](const Case& c) {
    int driver = 0, mode = 0;
    open_graphics(driver, mode, " ");
    ASSERT_NE(graphics_state.window, nullptr) << c.name;
    c.between();
    close_graphics();
    c.after();
  };
  // The first cycles make what lives for the process (class, brushes,
  // palette block, stock objects, the pens and fonts the caches keep).
  for (const Case& c : cases) cycle(c);
  for (const Case& c : cases) {
    cycle(c);  // the state this case leaves between windows
    const std::vector<int> before = layer_test::live_counts();
    for (int round = 0; round < 50; ++round) cycle(c);
    EXPECT_EQ(layer_test::live_counts(), before)
        << c.name << ": dc, pen, brush, bitmap, palette, font, region, window";
  }
}

}  // namespace
