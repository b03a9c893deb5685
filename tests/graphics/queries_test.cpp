// The queries: the drawing size per driver and mode (and as the client area
// changes), the driver and mode the open resolved, the screen's size, and
// the closed state.
#include <gtest/gtest.h>

#include <string>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

// The tests open the layer for a driver and mode, or send it a size, and compare the queries with
// the real window, the screen's device capabilities and the page bitmap. max_x and max_y give the
// last coordinate, one less than the size, and follow WM_SIZE, not the viewport. The closed test
// checks that each query records its own error and touches nothing.
struct mode_case {
  int driver, mode;
  int driver_resolved, mode_resolved;
  int width, height;  // the window's drawing size for the mode
};

TEST(Queries, GiveTheResolvedDriverModeAndClientSize) {
  const mode_case cases[] = {
      {9, 2, 9, 2, 640, 480},  {9, 0, 9, 0, 640, 200},     {9, 1, 9, 1, 640, 350},
      {1, 4, 1, 4, 640, 200},  {2, 5, 2, 5, 640, 480},     {3, 0, 3, 0, 640, 200},
      {7, 0, 7, 0, 720, 348},  {10, -3, 10, -3, 720, 350}, {0, 0, 9, 2, 640, 480},
      {11, 5, 9, 2, 640, 480}, {-1, 1, 9, 2, 640, 480},
  };
  for (const mode_case& c : cases) {
    SCOPED_TRACE("driver " + std::to_string(c.driver) + " mode " + std::to_string(c.mode));
    int driver = c.driver, mode = c.mode;
    open_graphics(driver, mode, "");
    ASSERT_NE(graphics_state.window_dc, nullptr);
    RECT client = {};
    GetClientRect(graphics_state.window, &client);
    EXPECT_EQ(graphics_driver(), c.driver_resolved);
    EXPECT_EQ(graphics_mode(), c.mode_resolved);
    // Checked against the live window first and then against the table, so a wrong window size and
    // a wrong query can be told apart.
    EXPECT_EQ(max_x(), client.right - 1);
    EXPECT_EQ(max_y(), client.bottom - 1);
    EXPECT_EQ(max_x(), c.width - 1);
    EXPECT_EQ(max_y(), c.height - 1);
    int w = 0, h = 0;
    screen_size(w, h);
    EXPECT_EQ(w, GetDeviceCaps(graphics_state.window_dc, HORZRES));
    EXPECT_EQ(h, GetDeviceCaps(graphics_state.window_dc, VERTRES));
    BITMAP page = {};
    ASSERT_TRUE(GetObjectA(graphics_state.page_bitmaps[0], sizeof page, &page));
    // The page bitmap is as large as the screen, not the 640 by 480 or smaller window.
    EXPECT_EQ(page.bmWidth, w);
    EXPECT_EQ(page.bmHeight, h);
    EXPECT_EQ(graphics_result(), 0);
    close_graphics();
  }
}

class QueriesOpen : public OpenWindow {};

TEST_F(QueriesOpen, SizeFollowsTheClientArea) {
  struct size_case {
    int width, height;
  };
  // An empty client area gives -1. 65535 is the largest 16-bit size: read as signed it would be -1
  // and max_x would give -2 instead of 65534.
  for (const size_case& c : {size_case{320, 200}, size_case{0, 0}, size_case{65535, 1}}) {
    graphics_window_proc(graphics_state.window, WM_SIZE, SIZE_RESTORED,
                         MAKELONG(c.width, c.height));
    EXPECT_EQ(max_x(), c.width - 1);
    EXPECT_EQ(max_y(), c.height - 1);
  }
  // The messages went straight to the window procedure, so the layer's size must be set back by
  // hand.
  graphics_window_proc(graphics_state.window, WM_SIZE, SIZE_RESTORED, MAKELONG(640, 480));
  EXPECT_EQ(max_x(), 639);
  // The viewport plays no part.
  graphics_state.viewport_left = 100;
  graphics_state.viewport_right = 200;
  EXPECT_EQ(max_x(), 639);
  graphics_state.viewport_left = 0;
  graphics_state.viewport_right = 639;
}

TEST(QueriesClosed, GiveZeroRecord1400AndLeaveTheOutputs) {
  NEEDS_OUR_PLATFORM();
  int driver = 9, mode = 2;
  open_graphics(driver, mode, "");
  close_graphics();
  // Empties the message queue first, so that nothing left over from the closed window adds calls
  // to the trace.
  while (pump_message(false)) {
  }
  graphics_result();
  zorvic::trace::Recorder trace;
  EXPECT_EQ(max_x(), 0);
  // Read after every query, so each one has to record the error itself.
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(max_y(), 0);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(graphics_driver(), 0);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(graphics_mode(), 0);
  EXPECT_EQ(graphics_result(), 1400);
  // Distinct nonzero values show an output that was zeroed or swapped.
  int w = 17, h = 23;
  screen_size(w, h);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 23);
  EXPECT_TRUE(trace.lines().empty());
}

}  // namespace
