// The window services read the platform's one clock: a message's time, the
// thread's message time, WM_TIMER's time and the time a timer procedure
// receives all lie on GetTickCount's scale.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "windows.h"

namespace {

[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

DWORD g_proc_time = 0;
void CALLBACK timer_proc(HWND, UINT, UINT_PTR, DWORD time) {
  g_proc_time = time;
}

class MessageClock : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ClockClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void SetUp() override {
    hwnd_ = CreateWindowExA(0, "ClockClass", "c", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    // Away from the clock's origin, so that a count from elsewhere (or none)
    // cannot pass for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  void TearDown() override { DestroyWindow(hwnd_); }
  HWND hwnd_ = nullptr;
};

TEST_F(MessageClock, PostedMessageTimeIsATickCountAndBecomesTheMessageTime) {
  struct Case {
    const char* how;
    bool peek;
  };
  for (const Case& c : {Case{"GetMessageA", false}, Case{"PeekMessageA", true}}) {
    const DWORD before = GetTickCount();
    ASSERT_TRUE(PostMessageA(hwnd_, WM_USER, 0, 0));
    const DWORD after = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // retrieved later than posted
    MSG m{};
    if (c.peek)
      ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    else
      ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
    ASSERT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_GE(m.time, before) << c.how;
    EXPECT_LE(m.time, after) << c.how << ": the time it was posted, not retrieved";
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), m.time) << c.how;
  }
}

TEST_F(MessageClock, TimerMessagesAndProceduresHaveTickCountTimes) {
  ASSERT_EQ(SetTimer(hwnd_, 1, 10, nullptr), 1u);
  DWORD before = GetTickCount();
  MSG m{};
  ASSERT_EQ(GetMessageA(&m, hwnd_, WM_TIMER, WM_TIMER), 1);
  DWORD after = GetTickCount();
  EXPECT_GE(m.time, before);
  EXPECT_LE(m.time, after);
  EXPECT_GE(m.time - before, 5u) << "the period passed on the same clock";
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), m.time);
  KillTimer(hwnd_, 1);

  ASSERT_EQ(SetTimer(hwnd_, 2, 10, timer_proc), 2u);
  ASSERT_EQ(GetMessageA(&m, hwnd_, WM_TIMER, WM_TIMER), 1);
  g_proc_time = 0;
  DispatchMessageA(&m);
  EXPECT_EQ(g_proc_time, m.time) << "the procedure receives its message's time";
  KillTimer(hwnd_, 2);
}

}  // namespace
