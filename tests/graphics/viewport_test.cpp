// The viewport and the clears: origin and clip in both contexts (and the
// order they are set in), coordinates relative to the viewport, what the
// clears paint and where they leave the current position, the window's
// repaint under a viewport, argument ranges and the closed layer.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using namespace layer_test;

// Pixels are compared as full RGB values: the drawing or background colours 2, 4, 14 and 15 used
// below read back as green, red, yellow and white, and black is what an untouched page holds.
constexpr COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), red = RGB(255, 0, 0),
                   green = RGB(0, 255, 0), yellow = RGB(255, 255, 0);

// A pixel of a context by its device position, whatever the viewport's
// origin and clip (both are put back).
COLORREF device_pixel(HDC dc, int x, int y) {
  // GetPixel takes logical coordinates and fails outside the clip region, so the origin is moved
  // to 0, 0 and the clip removed before the read. The old origin comes from the call that replaces
  // it.
  POINT origin;
  SetViewportOrgEx(dc, 0, 0, &origin);
  SelectClipRgn(dc, nullptr);
  const COLORREF c = GetPixel(dc, x, y);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  // The clip is put back from the layer's record, not from the context, so the helper suits
  // contexts whose clip is the layer's own region, or none when that is null.
  SelectClipRgn(dc, graphics_state.clip_region);
  return c;
}

POINT origin_of(HDC dc) {
  // If the call fails, the -1 values stay and match no origin the tests expect.
  POINT p = {-1, -1};
  GetViewportOrgEx(dc, &p);
  return p;
}

// The position is in logical units, so 0, 0 means the viewport's origin and not the corner of the
// window.
POINT position_of(HDC dc) {
  POINT p = {-1, -1};
  GetCurrentPositionEx(dc, &p);
  return p;
}

// The clip box in device pixels, or an empty box without a clip region.
RECT device_clip_of(HDC dc) {
  RECT r = {0, 0, 0, 0};
  // GetClipRgn copies into a region that must already exist, and returns 1 only if the context has
  // a clip. The copy is in device units, unaffected by the viewport's origin. The temporary region
  // belongs to this helper and has to be deleted here.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(dc, region) == 1) GetRgnBox(region, &r);
  DeleteObject(region);
  return r;
}

// This tells a context without any clip from one whose clip region is empty, which device_clip_of
// cannot do.
bool has_clip(HDC dc) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool clipped = GetClipRgn(dc, region) == 1;
  DeleteObject(region);
  return clipped;
}

bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Viewport : public OpenWindow {
 protected:
  void TearDown() override {
    graphics_record& g = graphics_state;
    // The full, unclipped viewport is set through the layer and not in the fields, so that the
    // record, both contexts and the region stay in step. A closed layer would only record an
    // error, hence the check.
    if (layer_is_open()) set_viewport(0, 0, g.width - 1, g.height - 1, false);
    g.background_color = 0;
    g.active_page = 0;
    g.visual_page = 0;
    graphics_result();
    OpenWindow::TearDown();
  }
};

TEST_F(Viewport, OriginAndClipGoToBothContextsThenTheOldRegionIsReleased) {
  NEEDS_OUR_PLATFORM();
  const graphics_record& g = graphics_state;
  const std::string wdc = H(g.window_dc), mdc = H(g.memory_dc);
  std::string first_region;
  {
    zorvic::trace::Recorder trace;
    set_viewport(100, 50, 299, 149, true);
    const auto& l = trace.lines();
    ASSERT_EQ(names(l),
              (std::vector<std::string>{"CreateRectRgn", "SetViewportOrgEx", "SetViewportOrgEx",
                                        "SelectClipRgn", "SelectClipRgn", "MoveToEx", "MoveToEx"}));
    // A viewport's right and bottom are its last pixels, while a region's edges lie one past them:
    // 299 and 149 become 300 and 150.
    EXPECT_EQ(args(l[0]), (std::vector<std::string>{"100", "50", "300", "150"}));
    first_region = result(l[0]);
    EXPECT_EQ(H(g.clip_region), first_region);
    EXPECT_EQ(arg(l[1], 0), wdc);
    EXPECT_EQ(arg(l[2], 0), mdc);
    EXPECT_EQ(args(l[3]), (std::vector<std::string>{wdc, first_region}));
    EXPECT_EQ(args(l[4]), (std::vector<std::string>{mdc, first_region}));
    // The moves come after the new origin is set, so logical 0, 0 is already device 100, 50.
    EXPECT_EQ(args(l[5]), (std::vector<std::string>{wdc, "0", "0", "null"}));
    EXPECT_EQ(args(l[6]), (std::vector<std::string>{mdc, "0", "0", "null"}));
  }
  const HRGN first = g.clip_region;
  // Beyond the recorded calls, the contexts themselves are asked for the origin and clip they now
  // have.
  for (HDC dc : {g.window_dc, g.memory_dc}) {
    EXPECT_EQ(origin_of(dc).x, 100);
    EXPECT_EQ(origin_of(dc).y, 50);
    EXPECT_TRUE(same_rect(device_clip_of(dc), RECT{100, 50, 300, 150}));
  }
  {
    // A second clipped viewport replaces the region after both contexts
    // hold the new one.
    zorvic::trace::Recorder trace;
    set_viewport(10, 20, 30, 40, true);
    const auto& l = trace.lines();
    ASSERT_EQ(names(l),
              (std::vector<std::string>{"CreateRectRgn", "SetViewportOrgEx", "SetViewportOrgEx",
                                        "SelectClipRgn", "SelectClipRgn", "DeleteObject",
                                        "MoveToEx", "MoveToEx"}));
    // The old region is the sixth call, after both SelectClipRgn calls and before the position is
    // moved; its handle must then be dead.
    EXPECT_EQ(arg(l[5], 0), first_region);
    EXPECT_EQ(zorvic::handles::kind_of(first), zorvic::Kind::none);
  }
  const HRGN second = g.clip_region;
  {
    zorvic::trace::Recorder trace;
    // Without clipping no region is created. Both contexts get a null region, which removes their
    // clip, and the previous region is still released.
    set_viewport(5, 6, 7, 8, false);
    const auto& l = trace.lines();
    ASSERT_EQ(names(l),
              (std::vector<std::string>{"SetViewportOrgEx", "SetViewportOrgEx", "SelectClipRgn",
                                        "SelectClipRgn", "DeleteObject", "MoveToEx", "MoveToEx"}));
    EXPECT_EQ(args(l[2]), (std::vector<std::string>{wdc, "null"}));
    EXPECT_EQ(args(l[3]), (std::vector<std::string>{mdc, "null"}));
    EXPECT_EQ(zorvic::handles::kind_of(second), zorvic::Kind::none);
  }
  EXPECT_EQ(g.clip_region, nullptr);
  for (HDC dc : {g.window_dc, g.memory_dc}) {
    EXPECT_EQ(origin_of(dc).x, 5);
    EXPECT_FALSE(has_clip(dc));
  }
}

TEST_F(Viewport, GetViewportGivesTheFieldsAndWhetherItClips) {
  struct Case {
    int left, top, right, bottom;
    bool clip;
  };
  // One case is a single pixel, with equal corners. The last reaches beyond the 640 by 480 window
  // and is accepted, since the limit is the screen; it needs a screen wider than 1000 and higher
  // than 700.
  const Case cases[] = {{0, 0, 639, 479, false},
                        {10, 20, 30, 40, true},
                        {7, 7, 7, 7, true},
                        {600, 400, 1000, 700, false}};
  for (const Case& c : cases) {
    set_viewport(c.left, c.top, c.right, c.bottom, c.clip);
    EXPECT_EQ(graphics_result(), 0);
    int l = -1, t = -1, r = -1, b = -1;
    // The outputs start at -1 and at the opposite of the expected flag, so a value that
    // get_viewport fails to write shows up.
    bool clip = !c.clip;
    get_viewport(l, t, r, b, clip);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{c.left, c.top, c.right, c.bottom}));
    EXPECT_EQ(clip, c.clip) << c.left;
  }
}

TEST_F(Viewport, DrawingIsRelativeToTheOriginAndStopsAtTheClip) {
  const graphics_record& g = graphics_state;
  set_viewport(100, 50, 199, 99, true);
  // With the origin at 100, 50 the x values -20 and 150 become 80 and 250, and y 10 becomes 60.
  // The end point is not drawn, and the clip leaves 100 to 199 of the rest.
  draw_line(-20, 10, 150, 10);  // device x 80..249, row 60
  put_pixel(0, 0, 14);          // device (100, 50)
  put_pixel(-1, -1, 14);        // outside: stays black
  for (HDC dc : {g.memory_dc, g.window_dc}) {
    EXPECT_EQ(device_pixel(dc, 99, 60), black);
    EXPECT_EQ(device_pixel(dc, 100, 60), white);
    EXPECT_EQ(device_pixel(dc, 199, 60), white);
    EXPECT_EQ(device_pixel(dc, 200, 60), black);
    EXPECT_EQ(device_pixel(dc, 100, 50), yellow);
    EXPECT_EQ(device_pixel(dc, 99, 49), black);
  }
  // Without the clip the same viewport draws beyond its edges.
  set_viewport(100, 50, 199, 99, false);
  put_pixel(-1, -1, 14);
  // Row 12 lands on device row 62, apart from the first line's row 60, so pixels left from the
  // clipped part cannot satisfy these checks.
  draw_line(-20, 12, 150, 12);
  EXPECT_EQ(device_pixel(g.memory_dc, 99, 49), yellow);
  EXPECT_EQ(device_pixel(g.memory_dc, 80, 62), white);
  EXPECT_EQ(device_pixel(g.memory_dc, 249, 62), white);
}

TEST_F(Viewport, SettingTheViewportMovesThePositionToItsOrigin) {
  const graphics_record& g = graphics_state;
  // A position away from 0, 0 is set first, or the checks below would hold even if set_viewport
  // moved nothing.
  for (HDC dc : {g.window_dc, g.memory_dc}) MoveToEx(dc, 33, 44, nullptr);
  set_viewport(20, 30, 80, 90, false);
  for (HDC dc : {g.window_dc, g.memory_dc}) {
    EXPECT_EQ(position_of(dc).x, 0);
    EXPECT_EQ(position_of(dc).y, 0);
  }
}

TEST_F(Viewport, BadCornersAreRefusedAndChangeNothing) {
  NEEDS_OUR_PLATFORM();
  const graphics_record& g = graphics_state;
  // A clipped viewport is in force beforehand, so that a refused call has a region and four fields
  // it could wrongly change.
  set_viewport(10, 10, 20, 20, true);
  const HRGN region = g.clip_region;
  const int w = g.screen_width, h = g.screen_height;
  struct Case {
    int left, top, right, bottom;
  };
  // Each side has its own case: a negative left or top, a left or top one past its opposite
  // corner, and a right or bottom equal to the screen size, one past the last pixel. The INT_MAX
  // cases are refused before any region is made, whose edge would be right + 1 and overflow.
  const Case cases[] = {{-1, 0, 10, 10},    {0, -1, 10, 10},     {11, 0, 10, 10},
                        {0, 11, 10, 10},    {0, 0, w, 10},       {0, 0, 10, h},
                        {INT_MIN, 0, 0, 0}, {0, 0, INT_MAX, 10}, {0, 0, 10, INT_MAX}};
  for (const Case& c : cases) {
    for (bool clip : {false, true}) {
      zorvic::trace::Recorder trace;
      set_viewport(c.left, c.top, c.right, c.bottom, clip);
      EXPECT_EQ(graphics_result(), 87)
          << c.left << " " << c.top << " " << c.right << " " << c.bottom;
      // The streamed first line is evaluated only when the check fails, and then the trace has at
      // least one line.
      EXPECT_TRUE(trace.lines().empty()) << trace.lines()[0];
      EXPECT_EQ(g.clip_region, region);
      EXPECT_EQ(
          (std::vector<int>{g.viewport_left, g.viewport_top, g.viewport_right, g.viewport_bottom}),
          (std::vector<int>{10, 10, 20, 20}));
    }
  }
  // The screen's last pixel is a corner a viewport may have.
  set_viewport(0, 0, w - 1, h - 1, true);
  EXPECT_EQ(graphics_result(), 0);
  EXPECT_EQ(g.viewport_right, w - 1);
}

TEST_F(Viewport, ClearViewportPaintsItInTheBackgroundColour) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  for (bool clip : {false, true}) {
    // The whole page is made white under an unclipped full viewport, so the second round does not
    // start from the red area and the clip of the first.
    set_viewport(0, 0, g.width - 1, g.height - 1, false);
    g.background_color = 15;
    clear_device();
    set_viewport(10, 20, 29, 39, clip);
    g.background_color = 4;
    for (HDC dc : {g.window_dc, g.memory_dc}) MoveToEx(dc, 5, 5, nullptr);
    // The counts are taken after the viewport is set, so its region is in both of them and only
    // what clear_viewport itself leaves behind would differ.
    const auto before = live_counts();
    zorvic::trace::Recorder trace;
    clear_viewport();
    EXPECT_EQ(live_counts(), before) << "the brush is released";
    const auto fills = trace.only({"FillRect"});
    ASSERT_EQ(fills.size(), 2u);
    // The rectangle is relative to the viewport and excludes its right and bottom edge: 29 - 10 +
    // 1 and 39 - 20 + 1 are both 20. The brush is compared with itself, so its colour is checked
    // only through the pixels below.
    EXPECT_EQ(args(fills[0]),
              (std::vector<std::string>{H(g.memory_dc), "{0,0,20,20}", arg(fills[0], 2)}));
    EXPECT_EQ(arg(fills[1], 0), H(g.window_dc));
    for (HDC dc : {g.memory_dc, g.window_dc}) {
      // The first and last pixels inside must be red, and the nearest ones beyond each side, x 9
      // and 30, y 19 and 40, must stay white, with or without a clip.
      EXPECT_EQ(device_pixel(dc, 10, 20), red) << "clip " << clip;
      EXPECT_EQ(device_pixel(dc, 29, 39), red);
      EXPECT_EQ(device_pixel(dc, 9, 20), white);
      EXPECT_EQ(device_pixel(dc, 30, 20), white);
      EXPECT_EQ(device_pixel(dc, 10, 19), white);
      EXPECT_EQ(device_pixel(dc, 10, 40), white);
      EXPECT_EQ(position_of(dc).x, 0);
      EXPECT_EQ(position_of(dc).y, 0);
    }
  }
}

TEST_F(Viewport, ClearsOfAHiddenPageLeaveTheWindowAlone) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  // Page 1 becomes active while page 0 stays the visual one, so both clears may fill only the
  // memory context.
  set_active_page(1);
  g.background_color = 2;
  for (const auto& clear : {clear_viewport, clear_device}) {
    zorvic::trace::Recorder trace;
    clear();
    const auto fills = trace.only({"FillRect"});
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(arg(fills[0], 0), H(g.memory_dc));
    EXPECT_EQ(device_pixel(g.memory_dc, 5, 5), green);
    EXPECT_EQ(device_pixel(g.window_dc, 5, 5), black);
  }
}

TEST_F(Viewport, ClearDevicePaintsTheWholePageAndKeepsTheViewport) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  // The small clipped viewport would hold the fill to 20 by 20 pixels if clear_device did not lift
  // the clip.
  set_viewport(10, 20, 29, 39, true);
  g.background_color = 2;
  for (HDC dc : {g.window_dc, g.memory_dc}) MoveToEx(dc, 5, 5, nullptr);
  std::vector<std::string> around;  // the clip and fill calls, in order
  {
    zorvic::trace::Recorder trace;
    clear_device();
    for (const auto& line : trace.lines())
      if (call_name(line) == "SelectClipRgn" || call_name(line) == "FillRect")
        around.push_back(call_name(line) + " " + arg(line, 0) + " " + arg(line, 1));
  }
  const int w = g.screen_width, h = g.screen_height;
  // The page's surface is as large as the screen, not the window, so its far corner is w - 1, h -
  // 1; the window is checked at its own client corner. The last point lies inside the viewport.
  const POINT corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {15, 25}};
  for (const POINT& p : corners)
    EXPECT_EQ(device_pixel(g.memory_dc, p.x, p.y), green) << p.x << "," << p.y;
  EXPECT_EQ(device_pixel(g.window_dc, 0, 0), green);
  EXPECT_EQ(device_pixel(g.window_dc, g.width - 1, g.height - 1), green);
  // The clip is back in both contexts, the viewport unchanged.
  for (HDC dc : {g.window_dc, g.memory_dc}) {
    EXPECT_TRUE(same_rect(device_clip_of(dc), RECT{10, 20, 30, 40}));
    EXPECT_EQ(origin_of(dc).x, 10);
    // The position ends at the viewport's origin, not at the corner of the page that was cleared.
    EXPECT_EQ(position_of(dc).x, 0);
    EXPECT_EQ(position_of(dc).y, 0);
  }
  EXPECT_EQ(g.viewport_right, 29);
  // Each target loses its clip only around its own fill.
  const std::string mdc = H(g.memory_dc), wdc = H(g.window_dc), region = H(g.clip_region);
  // The viewport's origin stays in force during the fill, so the rectangle starts at -10, -20 and
  // ends at w - 10, h - 20, which is device 0, 0 to w, h.
  const std::string fill_rect =
      "{-10,-20," + std::to_string(w - 10) + "," + std::to_string(h - 20) + "}";
  // The memory context has its clip back before the window context loses its own, so the two are
  // never without a clip together.
  EXPECT_EQ(around,
            (std::vector<std::string>{
                "SelectClipRgn " + mdc + " null", "FillRect " + mdc + " " + fill_rect,
                "SelectClipRgn " + mdc + " " + region, "SelectClipRgn " + wdc + " null",
                "FillRect " + wdc + " " + fill_rect, "SelectClipRgn " + wdc + " " + region}));
}

TEST_F(Viewport, TheRepaintCopiesTheWholeClientUnderAViewport) {
  graphics_record& g = graphics_state;
  // Pixels only the memory surface has, inside and outside the viewport.
  SetPixel(g.memory_dc, 5, 5, RGB(255, 255, 0));
  // The pixels are set before the viewport is, so these coordinates are still device positions.
  SetPixel(g.memory_dc, 120, 70, RGB(255, 0, 0));
  SetPixel(g.memory_dc, g.width - 1, g.height - 1, RGB(0, 255, 0));
  set_viewport(100, 50, 199, 99, true);
  // The window must not show the pixel yet, or the check after the repaint would prove nothing.
  EXPECT_EQ(device_pixel(g.window_dc, 5, 5), black);
  InvalidateRect(g.window, nullptr, FALSE);
  // UpdateWindow sends WM_PAINT straight to the window procedure, so the repaint is done when it
  // returns. A copy bound to this viewport would miss 5, 5 and the last client pixel, which both
  // lie outside it.
  UpdateWindow(g.window);
  EXPECT_EQ(device_pixel(g.window_dc, 5, 5), yellow);
  EXPECT_EQ(device_pixel(g.window_dc, 120, 70), red);
  EXPECT_EQ(device_pixel(g.window_dc, g.width - 1, g.height - 1), green);
  // The repaint must leave the window context with the viewport's clip and origin, or later
  // drawing would go to the wrong place.
  EXPECT_TRUE(same_rect(device_clip_of(g.window_dc), RECT{100, 50, 200, 100}));
  EXPECT_EQ(origin_of(g.window_dc).x, 100);
}

// A clipping viewport left set when the window closes: the destroy releases
// its region, and the next window draws over its whole client area.
TEST(ViewportReopen, TheNextWindowIsNotClippedByTheLastOnesViewport) {
  NEEDS_OUR_PLATFORM();
  open_default();
  set_viewport(10, 10, 20, 20, true);
  // The count includes the viewport's region, so closing must bring it down by exactly one.
  const int regions = zorvic::handles::live_count(zorvic::Kind::region);
  close_graphics();
  EXPECT_EQ(graphics_state.clip_region, nullptr);
  EXPECT_EQ(zorvic::handles::live_count(zorvic::Kind::region), regions - 1);
  open_default();
  ASSERT_TRUE(layer_is_open());
  EXPECT_FALSE(has_clip(graphics_state.window_dc));
  EXPECT_FALSE(has_clip(graphics_state.memory_dc));
  // The flag starts as true, so it reads false only if get_viewport writes it.
  bool clip = true;
  int l, t, r, b;
  get_viewport(l, t, r, b, clip);
  EXPECT_FALSE(clip);
  // This point is outside the old viewport of 10 to 20 and would be lost if its clip had survived.
  put_pixel(100, 100, 4);
  EXPECT_EQ(GetPixel(graphics_state.memory_dc, 100, 100), red);
  close_graphics();
}

TEST(ViewportClosed, EveryOperationRecordsTheClosedLayer) {
  NEEDS_OUR_PLATFORM();
  open_default();
  close_graphics();
  graphics_result();
  // The viewport's arguments are valid, so the 1400 expected below can come only from the closed
  // layer and not from the range check, which gives 87.
  const std::function<void()> operations[] = {[] { set_viewport(0, 0, 10, 10, true); },
                                              clear_viewport, clear_device};
  for (const auto& op : operations) {
    zorvic::trace::Recorder trace;
    op();
    EXPECT_EQ(graphics_result(), 1400);
    // No platform call may be made at all, since the contexts went with the window.
    EXPECT_TRUE(trace.lines().empty());
  }
  // Four different values make it visible if get_viewport on a closed layer writes or swaps one of
  // its outputs.
  int l = 1, t = 2, r = 3, b = 4;
  bool clip = true;
  get_viewport(l, t, r, b, clip);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(clip);
}

}  // namespace
