// Pages: a page's bitmap made on first use, which bitmap memory_dc holds,
// drawing into a hidden page reaching only it, showing a page repainting the
// window with its pixels, the memory context's viewport kept across pages,
// argument ranges and the closed layer.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

// The tests switch pages through set_active_page and set_visual_page, then check the record's
// page_bitmaps, the pixels in memory_dc and window_dc, and the recorded platform calls. Drawing
// goes to the bitmap selected in memory_dc, and reaches the window as well while the active and
// the visual page are the same. All tests share the global graphics_state, so the fixture puts the
// viewport and both pages back after each of its tests. The closed-layer test opens and closes the
// layer itself and restores the fields it writes.
constexpr COLORREF black = RGB(0, 0, 0), yellow = RGB(255, 255, 0), red = RGB(255, 0, 0);

HGDIOBJ memory_bitmap() {
  return GetCurrentObject(graphics_state.memory_dc, OBJ_BITMAP);
}

// The pixel a page holds, read by selecting it into memory_dc for the read.
COLORREF page_pixel(int page, int x, int y) {
  // The page must already have a bitmap. Coordinates are logical, so a viewport origin left on
  // memory_dc shifts the read; callers with an offset viewport reset it first.
  const graphics_record& g = graphics_state;
  const HGDIOBJ held = SelectObject(g.memory_dc, g.page_bitmaps[page]);
  const COLORREF c = GetPixel(g.memory_dc, x, y);
  // Puts the active page's bitmap back; without this, later drawing would land in the page that
  // was only being read.
  SelectObject(g.memory_dc, held);
  return c;
}

class Pages : public OpenWindow {
 protected:
  // Restores the shared page state while the layer is still open, since on a closed layer these
  // calls would only record an error. Reading graphics_result drops an error the test left behind.
  void TearDown() override {
    graphics_record& g = graphics_state;
    if (layer_is_open()) {
      set_viewport(0, 0, g.width - 1, g.height - 1, false);
      set_active_page(0);
      set_visual_page(0);
    }
    graphics_result();
    OpenWindow::TearDown();
  }
};

TEST_F(Pages, AnActivePageGetsItsBitmapOnceAndMemoryHoldsIt) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  // Page 3 must start without a bitmap, or the single creation counted below would prove nothing.
  ASSERT_EQ(g.page_bitmaps[3], nullptr);
  {
    zorvic::trace::Recorder trace;
    set_active_page(3);
    EXPECT_EQ(trace.only({"CreateCompatibleBitmap"}).size(), 1u);
  }
  ASSERT_NE(g.page_bitmaps[3], nullptr);
  EXPECT_EQ(memory_bitmap(), g.page_bitmaps[3]);
  EXPECT_EQ(active_page(), 3);
  EXPECT_EQ(visual_page(), 0);
  EXPECT_EQ(GetPixel(g.memory_dc, 10, 10), black) << "made cleared";
  const HBITMAP made = g.page_bitmaps[3];
  {
    // Pages that have bitmaps are only selected.
    zorvic::trace::Recorder trace;
    // Both pages have bitmaps by now, so two switches may cost exactly two selections, with no
    // creation and no clearing that would wipe a page's drawing.
    set_active_page(0);
    set_active_page(3);
    const auto& l = trace.lines();
    ASSERT_EQ(names(l), (std::vector<std::string>{"SelectObject", "SelectObject"}));
    EXPECT_EQ(args(l[0]), (std::vector<std::string>{H(g.memory_dc), H(g.page_bitmaps[0])}));
    EXPECT_EQ(args(l[1]), (std::vector<std::string>{H(g.memory_dc), H(made)}));
  }
  EXPECT_EQ(g.page_bitmaps[3], made);
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Pages, DrawingIntoAHiddenPageReachesOnlyItUntilItIsShown) {
  NEEDS_OUR_PLATFORM();
  const graphics_record& g = graphics_state;
  put_pixel(8, 8, 4);  // page 0, shown
  set_active_page(1);
  {
    zorvic::trace::Recorder trace;
    put_pixel(3, 3, 14);
    draw_line(20, 5, 30, 5);
    std::vector<std::string> targets;
    // Argument 0 is the target context. A call that also drew into the window would add window_dc
    // to the list and fail the comparison.
    for (const auto& line : trace.only({"SetPixel", "Polyline"})) targets.push_back(arg(line, 0));
    EXPECT_EQ(targets, (std::vector<std::string>{H(g.memory_dc), H(g.memory_dc)}));
  }
  EXPECT_EQ(page_pixel(1, 3, 3), yellow);
  EXPECT_EQ(page_pixel(1, 8, 8), black);
  EXPECT_EQ(page_pixel(0, 3, 3), black);
  EXPECT_EQ(GetPixel(g.window_dc, 3, 3), black);
  EXPECT_EQ(GetPixel(g.window_dc, 8, 8), red);

  {
    zorvic::trace::Recorder trace;
    set_visual_page(1);
    const auto calls = trace.only({"InvalidateRect", "UpdateWindow", "BitBlt"});
    // The order matters: the window is marked for repainting, then UpdateWindow forces the paint
    // at once, so the copy is done before set_visual_page returns and the pixels can be read
    // straight away.
    EXPECT_EQ(names(calls), (std::vector<std::string>{"InvalidateRect", "UpdateWindow", "BitBlt"}));
    EXPECT_EQ(args(calls[0]), (std::vector<std::string>{H(g.window), "null", "0"}));
  }
  EXPECT_EQ(visual_page(), 1);
  EXPECT_EQ(GetPixel(g.window_dc, 3, 3), yellow);
  EXPECT_EQ(GetPixel(g.window_dc, 25, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(g.window_dc, 8, 8), black);
  // Showing the active page draws into both again.
  put_pixel(4, 4, 4);
  EXPECT_EQ(GetPixel(g.window_dc, 4, 4), red);

  // Page 0, drawn while hidden, appears as it stands.
  set_active_page(0);
  put_pixel(9, 9, 14);
  // Page 1 is still shown, so the pixel drawn into page 0 must not be in the window yet.
  EXPECT_EQ(GetPixel(g.window_dc, 9, 9), black);
  set_visual_page(0);
  EXPECT_EQ(GetPixel(g.window_dc, 9, 9), yellow);
  EXPECT_EQ(GetPixel(g.window_dc, 8, 8), red);
  EXPECT_EQ(GetPixel(g.window_dc, 3, 3), black);
}

TEST_F(Pages, AVisualPageWithoutABitmapGetsOneAndMemoryStaysOnTheActivePage) {
  graphics_record& g = graphics_state;
  put_pixel(6, 6, 14);
  set_visual_page(5);
  ASSERT_NE(g.page_bitmaps[5], nullptr);
  // Preparing page 5 must not leave its bitmap selected: memory_dc has to hold page 0 again, or
  // drawing for the active page would go into the shown one.
  EXPECT_EQ(memory_bitmap(), g.page_bitmaps[0]);
  EXPECT_EQ(active_page(), 0);
  EXPECT_EQ(GetPixel(g.window_dc, 6, 6), black) << "the new page, cleared, is shown";
  EXPECT_EQ(GetPixel(g.memory_dc, 6, 6), yellow);
  EXPECT_EQ(page_pixel(5, 6, 6), black);
}

TEST_F(Pages, TheMemoryContextKeepsTheViewportAcrossPages) {
  const graphics_record& g = graphics_state;
  // Both edges are included, so 10 to 49 gives 49 - 10 + 1 = 40 pixels, which the clip box shows
  // as 0 to 40 in logical coordinates.
  set_viewport(10, 10, 49, 49, true);
  MoveToEx(g.memory_dc, 7, 8, nullptr);
  for (int page : {1, 0, 1}) {  // a new page, then pages with bitmaps
    set_active_page(page);
    // Starts from values that differ from the expected ones, so a query that fills in nothing
    // cannot pass.
    POINT origin = {-1, -1}, position = {-1, -1};
    GetViewportOrgEx(g.memory_dc, &origin);
    GetCurrentPositionEx(g.memory_dc, &position);
    EXPECT_EQ(origin.x, 10) << "page " << page;
    EXPECT_EQ(origin.y, 10);
    EXPECT_EQ(position.x, 7);
    EXPECT_EQ(position.y, 8);
    RECT box;
    EXPECT_EQ(GetClipBox(g.memory_dc, &box), SIMPLEREGION);
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
              (std::vector<LONG>{0, 0, 40, 40}));
  }
  // Clipped and offset on the page now held: device (50, 10) stays.
  put_pixel(39, 0, 14);
  // With the origin at 10, x = 39 is device column 49, the last one inside, and x = 40 is column
  // 50, which is clipped away.
  put_pixel(40, 0, 14);
  set_viewport(0, 0, g.width - 1, g.height - 1, false);
  EXPECT_EQ(page_pixel(1, 49, 10), yellow);
  EXPECT_EQ(page_pixel(1, 50, 10), black);
}

TEST_F(Pages, PageNumbersOutsideTheRangeAreRefused) {
  NEEDS_OUR_PLATFORM();
  const graphics_record& g = graphics_state;
  // -1 and 16 lie just outside the valid 0 to 15; the two extremes catch a check that does
  // arithmetic on the number first.
  for (int page : {-1, 16, INT_MIN, INT_MAX}) {
    for (const auto& set : {set_active_page, set_visual_page}) {
      zorvic::trace::Recorder trace;
      set(page);
      EXPECT_EQ(graphics_result(), 87) << page;
      // The number is refused before any platform call, and both pages stay as they were.
      EXPECT_TRUE(trace.lines().empty());
      EXPECT_EQ(g.active_page, 0);
      EXPECT_EQ(g.visual_page, 0);
    }
  }
  set_active_page(15);
  set_visual_page(15);
  EXPECT_EQ(graphics_result(), 0);
  EXPECT_EQ(active_page(), 15);
  EXPECT_EQ(visual_page(), 15);
}

TEST(PagesClosed, EveryOperationRecordsTheClosedLayer) {
  NEEDS_OUR_PLATFORM();
  open_default();
  close_graphics();
  graphics_result();
  const std::function<void()> operations[] = {
      [] { set_active_page(1); }, [] { set_visual_page(1); }, [] { EXPECT_EQ(active_page(), 0); },
      [] { EXPECT_EQ(visual_page(), 0); }};
  // A query that read the record despite the closed layer would give 2 instead of the expected 0.
  graphics_state.active_page = 2;  // what the queries must not give
  graphics_state.visual_page = 2;
  for (const auto& op : operations) {
    zorvic::trace::Recorder trace;
    op();
    EXPECT_EQ(graphics_result(), 1400);
    EXPECT_TRUE(trace.lines().empty());
  }
  // Still 2, so the refused set_active_page(1) did not write the record.
  EXPECT_EQ(graphics_state.active_page, 2);
  graphics_state.active_page = 0;
  graphics_state.visual_page = 0;
}

}  // namespace
