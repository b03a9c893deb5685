// delay: its wait on the window's timer 1 measured with the clock, the
// messages it dispatches meanwhile (paints, keys), its argument range, the
// window going away during the wait and the closed state.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;
using std::chrono::milliseconds;

milliseconds elapsed_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

class Delay : public OpenWindow {
 protected:
  void SetUp() override {
    OpenWindow::SetUp();
    take_pending_found_quit();
    key_queue.get_index = key_queue.put_index;
    graphics_result();
  }
};

// How long past the request a wait may run on a loaded machine: the
// platform's timers are due on its millisecond clock, and a wait ends at the
// first message taken after that.
constexpr milliseconds late_allowance{150};

TEST_F(Delay, WaitsAtLeastTheRequestAndNoLessThanTheShortestTimer) {
  NEEDS_OUR_PLATFORM();
  struct wait_case {
    int requested;
    int at_least;  // 1 ms waits the platform's shortest timer, 10 ms
  };
  const wait_case cases[] = {{1, 10}, {10, 10}, {25, 25}, {120, 120}};
  for (const wait_case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.requested));
    graphics_state.timer_elapsed = 1;  // raised by an earlier timer message: no wait's end
    zorvic::trace::Recorder trace;
    const auto start = std::chrono::steady_clock::now();
    delay(c.requested);
    const milliseconds took = elapsed_since(start);
    // The clock's milliseconds and the platform's may round apart by one.
    EXPECT_GE(took.count(), c.at_least - 1);
    EXPECT_LE(took, milliseconds(c.at_least) + late_allowance);
    EXPECT_EQ(graphics_result(), 0);
    EXPECT_EQ(graphics_state.timer_elapsed, 0);
    const auto timers = trace.only({"SetTimer", "KillTimer"});
    ASSERT_EQ(names(timers), (std::vector<std::string>{"SetTimer", "KillTimer"}));
    EXPECT_EQ(args(timers[0]), (std::vector<std::string>{H(graphics_state.window), "1",
                                                         std::to_string(c.requested), "null"}));
    EXPECT_EQ(args(timers[1]), (std::vector<std::string>{H(graphics_state.window), "1"}));
  }
  EXPECT_FALSE(KillTimer(graphics_state.window, 1));  // no timer is left behind
}

TEST_F(Delay, RepaintsAndTakesKeysMeanwhile) {
  NEEDS_OUR_PLATFORM();
  InvalidateRect(graphics_state.window, nullptr, FALSE);
  PostMessageA(graphics_state.window, WM_KEYDOWN, VK_UP, 1);
  PostMessageA(graphics_state.window, WM_CHAR, 'd', 1);
  zorvic::trace::Recorder trace;
  delay(30);
  const auto lines = trace.only({"SetTimer", "BitBlt", "KillTimer"});
  EXPECT_EQ(names(lines), (std::vector<std::string>{"SetTimer", "BitBlt", "KillTimer"}));
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), 72);
  EXPECT_EQ(read_key(), 'd');
}

TEST_F(Delay, ZeroOnlyDispatchesWhatIsPending) {
  NEEDS_OUR_PLATFORM();
  PostMessageA(graphics_state.window, WM_CHAR, 'n', 1);
  InvalidateRect(graphics_state.window, nullptr, FALSE);
  zorvic::trace::Recorder trace;
  const auto start = std::chrono::steady_clock::now();
  delay(0);
  EXPECT_LT(elapsed_since(start), milliseconds(100));
  EXPECT_TRUE(trace.only({"SetTimer", "GetMessageA"}).empty());
  EXPECT_EQ(trace.only({"BitBlt"}).size(), 1u);
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Delay, AnyTimerOfTheWindowEndsTheWait) {
  ASSERT_NE(SetTimer(graphics_state.window, 7, 20, nullptr), 0u);
  const auto start = std::chrono::steady_clock::now();
  delay(2000);
  EXPECT_LT(elapsed_since(start), milliseconds(1000));
  EXPECT_TRUE(KillTimer(graphics_state.window, 7));
  EXPECT_FALSE(KillTimer(graphics_state.window, 1));  // killed at the first message
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Delay, NegativeRecords87AndDoesNothing) {
  NEEDS_OUR_PLATFORM();
  PostMessageA(graphics_state.window, WM_CHAR, 'm', 1);
  for (int ms : {-1, -1000, INT_MIN}) {
    SCOPED_TRACE(ms);
    zorvic::trace::Recorder trace;
    delay(ms);
    EXPECT_EQ(graphics_result(), 87);
    EXPECT_TRUE(trace.lines().empty());
  }
  EXPECT_EQ(key_queue.put_index, key_queue.get_index);  // the character still pending
}

TEST_F(Delay, WindowClosedDuringTheWaitStopsItWith1400) {
  PostMessageA(graphics_state.window, WM_CLOSE, 0, 0);
  const auto start = std::chrono::steady_clock::now();
  delay(3000);
  EXPECT_LT(elapsed_since(start), milliseconds(1000));
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(graphics_state.timer_elapsed, 0);
  EXPECT_FALSE(IsWindow(graphics_state.window));
  EXPECT_FALSE(close_graphics());
  EXPECT_FALSE(take_pending_found_quit());  // the close took it

  open_default();
  ASSERT_NE(graphics_state.window_dc, nullptr);
  take_pending_found_quit();
  PostMessageA(graphics_state.window, WM_CLOSE, 0, 0);
  delay(0);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_FALSE(IsWindow(graphics_state.window));
  EXPECT_TRUE(take_pending_found_quit());

  open_default();
  ASSERT_NE(graphics_state.window_dc, nullptr);
  take_pending_found_quit();
  PostQuitMessage(0);
  delay(3000);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_TRUE(IsWindow(graphics_state.window));  // only the quit message came
  EXPECT_TRUE(take_pending_found_quit());
  KillTimer(graphics_state.window, 1);
}

TEST(DelayClosed, Records1400AndMakesNoCall) {
  NEEDS_OUR_PLATFORM();
  close_graphics();
  while (pump_message(false)) {
  }
  for (int ms : {-1, 0, 10}) {
    zorvic::trace::Recorder trace;
    delay(ms);
    EXPECT_EQ(graphics_result(), 1400);
    EXPECT_TRUE(trace.lines().empty());
  }
}

}  // namespace
