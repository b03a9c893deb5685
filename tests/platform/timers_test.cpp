// Timers in bulk and in order on the headless display: the process's limit
// on timers and the error past it, the cost of making and killing many, and
// the order in which due timers come out as WM_TIMER.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "user/user.h"
#include "support/sanitizers.h"
#include "windows.h"

namespace {

[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

// Sanitized builds run these loops several times slower: about five times
// under AddressSanitizer, about twenty under ThreadSanitizer.
constexpr int kSlowdown = zorvic::test::kThreadSanitizer    ? 20
                          : zorvic::test::kAddressSanitizer ? 5
                                                            : 1;

constexpr DWORD kErrorNoMoreUserHandles = 1158;
constexpr UINT kLong = 100000;  // a period no test waits for

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int g_proc_calls = 0;
void CALLBACK counting_proc(HWND, UINT, UINT_PTR, DWORD) {
  ++g_proc_calls;
}

class Timers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "TimersClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void SetUp() override {
    for (HWND& w : hwnd_) {
      w = CreateWindowExA(0, "TimersClass", "t", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                          nullptr, nullptr, nullptr);
      ASSERT_NE(w, nullptr);
    }
  }
  void TearDown() override {
    for (UINT_PTR id : thread_timers_) KillTimer(nullptr, id);
    for (HWND w : hwnd_)
      if (IsWindow(w)) DestroyWindow(w);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // The WM_TIMER messages waiting now, taken one by one through `filter`.
  static std::vector<MSG> take_due(HWND filter = nullptr) {
    std::vector<MSG> due;
    MSG m;
    while (due.size() < 16 && PeekMessageA(&m, filter, WM_TIMER, WM_TIMER, PM_REMOVE))
      due.push_back(m);
    return due;
  }
  static void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  HWND hwnd_[2] = {};
  std::vector<UINT_PTR> thread_timers_;
};

// A program that makes timers without end is stopped at the limit: the
// calls stay cheap, each refused one says why, a replaced timer is not a new
// one, and killing timers (one by one, or all of a window's by destroying
// it) makes room again.
TEST_F(Timers, ManyTimersStopAtTheLimitQuickly) {
  auto start = Clock::now();
  int made = 0, refused = 0, wrong_error = 0;
  for (int i = 0; i < 100000; ++i) {
    SetLastError(0);
    if (UINT_PTR id = SetTimer(nullptr, 0, kLong, nullptr)) {
      thread_timers_.push_back(id);
      ++made;
    } else {
      ++refused;
      if (GetLastError() != kErrorNoMoreUserHandles) ++wrong_error;
    }
  }
  double elapsed = ms_since(start);
  EXPECT_EQ(made, static_cast<int>(zorvic::user::kTimerLimit));
  EXPECT_EQ(refused, 100000 - made);
  EXPECT_EQ(wrong_error, 0) << "every refusal sets ERROR_NO_MORE_USER_HANDLES";
  EXPECT_LT(elapsed, 500.0 * kSlowdown) << "10^5 SetTimer calls took " << elapsed << " ms";
  RecordProperty("set_timer_1e5_ms", std::to_string(elapsed));
  ASSERT_FALSE(thread_timers_.empty());

  // At the limit: a new window timer is refused, a replaced one is not new.
  SetLastError(0);
  EXPECT_EQ(SetTimer(hwnd_[0], 1, kLong, nullptr), 0u);
  EXPECT_EQ(GetLastError(), kErrorNoMoreUserHandles);
  EXPECT_EQ(SetTimer(nullptr, thread_timers_.back(), kLong, nullptr), thread_timers_.back());

  // A killed timer makes room for one more, and only one.
  ASSERT_TRUE(KillTimer(nullptr, thread_timers_.back()));
  thread_timers_.pop_back();
  EXPECT_EQ(SetTimer(hwnd_[0], 1, kLong, nullptr), 1u);
  EXPECT_EQ(SetTimer(hwnd_[0], 2, kLong, nullptr), 0u);

  // Destroying a window frees its timers' room.
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(KillTimer(nullptr, thread_timers_.back()));
    thread_timers_.pop_back();
  }
  for (UINT_PTR id = 2; id <= 51; ++id) ASSERT_EQ(SetTimer(hwnd_[0], id, kLong, nullptr), id);
  EXPECT_EQ(SetTimer(nullptr, 0, kLong, nullptr), 0u);
  DestroyWindow(hwnd_[0]);
  for (int i = 0; i < 51; ++i) {
    UINT_PTR id = SetTimer(nullptr, 0, kLong, nullptr);
    ASSERT_NE(id, 0u) << "room of the destroyed window's timer " << i;
    thread_timers_.push_back(id);
  }
  EXPECT_EQ(SetTimer(nullptr, 0, kLong, nullptr), 0u);
}

// Making and killing 10^4 timers of one window, each by its own identifier,
// costs a few milliseconds; the killing order is the one that hurts a list
// (the oldest first).  The best of three rounds is judged, so that a busy
// machine does not fail it.
TEST_F(Timers, TenThousandWindowTimersSetAndKilledInFewMilliseconds) {
  const UINT_PTR n = 10000;
  double best_set = 0, best_total = 0;
  for (int round = 0; round < 3; ++round) {
    auto start = Clock::now();
    for (UINT_PTR id = 1; id <= n; ++id) ASSERT_EQ(SetTimer(hwnd_[0], id, kLong, nullptr), id);
    double set_ms = ms_since(start);
    for (UINT_PTR id = 1; id <= n; ++id) ASSERT_TRUE(KillTimer(hwnd_[0], id)) << id;
    double total_ms = ms_since(start);
    EXPECT_FALSE(KillTimer(hwnd_[0], 1));
    if (round == 0 || total_ms < best_total) {
      best_set = set_ms;
      best_total = total_ms;
    }
  }
  EXPECT_LT(best_total, 25.0 * kSlowdown)
      << "set " << best_set << " ms, set and killed " << best_total << " ms";
  RecordProperty("set_timer_1e4_ms", std::to_string(best_set));
  RecordProperty("set_and_kill_1e4_ms", std::to_string(best_total));
}

// Of the timers due, the one that fell due first comes first, whatever the
// order they were made in; timers due at once come in the order they were
// made (not by identifier); a replaced timer counts from its replacement;
// a taken timer starts its next period.
TEST_F(Timers, DueTimersComeInTheOrderTheyFellDue) {
  struct Case {
    const char* name;
    std::vector<std::pair<UINT_PTR, UINT>> made;  // identifier, period, in order of making
    UINT_PTR replaced;                            // set again after 30 ms (0: none)
    std::vector<UINT_PTR> expected;
  };
  const Case cases[] = {
      {"later period made first", {{1, 60}, {2, 10}}, 0, {2, 1}},
      {"earlier period made first", {{1, 10}, {2, 60}}, 0, {1, 2}},
      {"same period: order of making", {{30, 40}, {20, 40}, {10, 40}}, 0, {30, 20, 10}},
      {"replaced counts anew", {{1, 40}, {2, 50}}, 1, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto [id, period] : c.made) ASSERT_EQ(SetTimer(hwnd_[0], id, period, nullptr), id);
    if (c.replaced) {
      wait_ms(30);
      SetTimer(hwnd_[0], c.replaced, 40, nullptr);
    }
    wait_ms(100);  // every timer is due, none twice
    std::vector<UINT_PTR> got;
    for (const MSG& m : take_due()) {
      EXPECT_EQ(m.hwnd, hwnd_[0]);
      got.push_back(m.wParam);
    }
    EXPECT_EQ(got, c.expected);
    for (auto [id, period] : c.made) KillTimer(hwnd_[0], id);
  }
}

// A window filter finds that window's due timer behind another window's
// earlier one, and the thread filter finds the thread's; a timer with a
// procedure reaches it through DispatchMessageA.
TEST_F(Timers, FiltersFindTheirOwnDueTimer) {
  ASSERT_EQ(SetTimer(hwnd_[0], 5, 10, nullptr), 5u);
  UINT_PTR thread_id = SetTimer(nullptr, 0, 20, counting_proc);
  ASSERT_NE(thread_id, 0u);
  thread_timers_.push_back(thread_id);
  ASSERT_EQ(SetTimer(hwnd_[1], 5, 30, nullptr), 5u);
  wait_ms(60);

  std::vector<MSG> second = take_due(hwnd_[1]);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].hwnd, hwnd_[1]);
  EXPECT_EQ(second[0].wParam, 5u);

  std::vector<MSG> thread = take_due(reinterpret_cast<HWND>(-1));
  ASSERT_EQ(thread.size(), 1u);
  EXPECT_EQ(thread[0].hwnd, nullptr);
  EXPECT_EQ(thread[0].wParam, thread_id);
  g_proc_calls = 0;
  DispatchMessageA(&thread[0]);
  EXPECT_EQ(g_proc_calls, 1);

  std::vector<MSG> rest = take_due();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].hwnd, hwnd_[0]);
}

}  // namespace
