// Opens that fail: the class name is taken before the layer registers it.
// The open ends with the platform's code, leaves the caller's driver and
// mode, and drawing and closing afterwards do no harm; a later open retries
// the registration and the first-open steps.
#include <gtest/gtest.h>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

LRESULT CALLBACK other_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);
}

class FailedOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool taken = false;
    if (taken) return;
    WNDCLASSA c = {};
    c.lpfnWndProc = other_proc;
    c.lpszClassName = "Zorviclibrary";
    ASSERT_NE(RegisterClassA(&c), 0);
    taken = true;
  }
};

TEST_F(FailedOpen, EndsWithTheRegistrationError) {
  NEEDS_OUR_PLATFORM();
  int driver = 4, mode = 1;
  zorvic::trace::Recorder trace;
  open_graphics(driver, mode, " ");
  EXPECT_EQ(graphics_state.last_error, static_cast<uint32_t>(ERROR_CLASS_ALREADY_EXISTS));
  EXPECT_EQ(driver, 4);
  EXPECT_EQ(mode, 1);
  // Nothing after the registration but the platform's error bookkeeping.
  std::vector<std::string> calls;
  for (const auto& line : trace.lines())
    if (call_name(line) != "SetLastError" && call_name(line) != "GetLastError")
      calls.push_back(call_name(line));
  EXPECT_EQ(calls, (std::vector<std::string>{"LoadCursorA", "GetStockObject", "RegisterClassA"}));
  EXPECT_EQ(graphics_state.window, nullptr);
  EXPECT_EQ(graphics_state.logical_palette, nullptr);
}

TEST_F(FailedOpen, DrawingAndClosingAfterwardsDoNoHarm) {
  NEEDS_OUR_PLATFORM();
  int driver = 0, mode = 0;
  open_graphics(driver, mode, " ");
  ASSERT_EQ(graphics_state.window, nullptr);
  zorvic::trace::Recorder trace;
  put_pixel(300, 250, 14);
  set_draw_color(14);
  draw_line(200, 250, 300, 250);
  POINT points[3] = {{1, 1}, {5, 5}, {9, 1}};
  draw_polyline(3, points);
  draw_text_at(10, 10, "text");
  EXPECT_FALSE(close_graphics());  // at once: no destroy, no wait
  EXPECT_TRUE(trace.only({"DestroyWindow", "GetMessageA"}).empty());
  EXPECT_FALSE(trace.only({"SetPixel", "Polyline"}).empty());  // still called, refused
}

TEST_F(FailedOpen, LaterOpenRetriesTheFirstOpenSteps) {
  NEEDS_OUR_PLATFORM();
  int driver = 0, mode = 0;
  {
    zorvic::trace::Recorder trace;
    open_graphics(driver, mode, " ");
    EXPECT_EQ(trace.only({"RegisterClassA"}).size(), 1u);  // retried
    EXPECT_EQ(graphics_state.last_error, static_cast<uint32_t>(ERROR_CLASS_ALREADY_EXISTS));
  }
  ASSERT_TRUE(UnregisterClassA("Zorviclibrary", nullptr));
  zorvic::trace::Recorder trace;
  open_graphics(driver, mode, " ");
  EXPECT_EQ(graphics_state.last_error, 0u);
  EXPECT_EQ(trace.only({"RegisterClassA"}).size(), 1u);
  EXPECT_EQ(trace.only({"LocalAlloc"}).size(), 1u);
  EXPECT_EQ(trace.only({"CreatePatternBrush"}).size(), 12u);
  EXPECT_NE(graphics_state.window, nullptr);
  EXPECT_NE(graphics_state.memory_dc, nullptr);
  EXPECT_NE(graphics_state.logical_palette, nullptr);
  EXPECT_FALSE(close_graphics());
}

}  // namespace
