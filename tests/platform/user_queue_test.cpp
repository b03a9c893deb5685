// The thread's message queue on the headless display: posted and thread
// messages, the quit message and its place after posted ones, filters,
// dispatch, the 10,000-message bound, timers, window handles with their
// upper bits set, and key translation.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "user/user.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

std::vector<MSG> g_seen;  // what the window procedure received, in order

LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= WM_USER || message == WM_CHAR || message == WM_TIMER || message == WM_CLOSE)
    g_seen.push_back(MSG{hwnd, message, wparam, lparam, 0, {0, 0}});
  if (message == WM_USER + 7) return 1234;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class QueueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "QueueClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void SetUp() override {
    hwnd_ = CreateWindowExA(0, "QueueClass", "q", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    g_seen.clear();
  }
  void TearDown() override {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND hwnd_ = nullptr;
};

TEST_F(QueueTest, EmptyPeekReturnsAtOnce) {
  MSG m;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  PostMessageA(hwnd_, WM_USER, 1, 0);
  PostQuitMessage(5);
  PostMessageA(nullptr, WM_USER, 2, 0);  // a thread message
  MSG m;
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.hwnd, hwnd_);
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 5u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "the quit message is taken";
}

TEST_F(QueueTest, PeekTakesTheQuitMessageLikeAnyOther) {
  PostQuitMessage(0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "PM_NOREMOVE left it";
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 0u);
  EXPECT_FALSE(TranslateMessage(&m));
  EXPECT_EQ(DispatchMessageA(&m), 0) << "no window: nothing to call";
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, FiltersSelectByWindowAndRange) {
  PostMessageA(nullptr, WM_USER + 1, 0, 0);
  PostMessageA(hwnd_, WM_USER + 2, 0, 0);
  PostMessageA(hwnd_, WM_USER + 3, 0, 0);
  struct Case {
    HWND filter;
    UINT min, max;
    UINT expected;  // 0: none
  };
  const Case cases[] = {
      {hwnd_, 0, 0, WM_USER + 2},
      {hwnd_, WM_USER + 3, WM_USER + 3, WM_USER + 3},
      {reinterpret_cast<HWND>(-1), 0, 0, WM_USER + 1},  // thread messages only
      {nullptr, WM_USER + 4, WM_USER + 9, 0},
      {nullptr, WM_USER, WM_USER + 2, WM_USER + 1},
  };
  for (const Case& c : cases) {
    MSG m{};
    BOOL got = PeekMessageA(&m, c.filter, c.min, c.max, PM_NOREMOVE);
    EXPECT_EQ(got != 0, c.expected != 0) << c.min;
    if (got) {
      EXPECT_EQ(m.message, c.expected);
    }
  }
  MSG m;
  SetLastError(0);
  EXPECT_EQ(GetMessageA(&m, reinterpret_cast<HWND>(0x12345), 0, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(QueueTest, DispatchAndSendReturnTheProcedureResult) {
  PostMessageA(hwnd_, WM_USER + 7, 3, 4);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(&m), 1234);
  EXPECT_EQ(SendMessageA(hwnd_, WM_USER + 7, 0, 0), 1234);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].wParam, 3u);
  EXPECT_EQ(g_seen[0].lParam, 4);
  EXPECT_EQ(DispatchMessageA(nullptr), 0);
}

TEST_F(QueueTest, CloseMessageDestroysThroughDefaultHandling) {
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&m);
  EXPECT_FALSE(IsWindow(hwnd_));
}

TEST_F(QueueTest, QueueHoldsTenThousandPostedMessages) {
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(PostMessageA(hwnd_, WM_USER, i, 0)) << i;
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(nullptr, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  PostQuitMessage(1);  // the quit flag needs no room
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 0u) << "oldest first";
  EXPECT_TRUE(PostMessageA(hwnd_, WM_USER, 10000, 0)) << "room again after one was taken";
  int count = 1;
  WPARAM last = 0;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    last = m.wParam;
    ++count;
  }
  EXPECT_EQ(count, 10001);
  EXPECT_EQ(last, 10000u);
}

TEST_F(QueueTest, WindowTimerFiresCoalescesAndStops) {
  EXPECT_EQ(SetTimer(hwnd_, 7, 20, nullptr), 7u);
  MSG m;
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1) << "GetMessageA waits for the timer";
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.hwnd, hwnd_);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_GE(waited, std::chrono::milliseconds(15));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));
  DispatchMessageA(&m);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_TIMER));

  std::this_thread::sleep_for(std::chrono::milliseconds(80));  // four periods
  PostMessageA(hwnd_, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER)) << "posted messages come before timers";
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "late ticks were coalesced";

  EXPECT_TRUE(KillTimer(hwnd_, 7));
  EXPECT_FALSE(KillTimer(hwnd_, 7)) << "no such timer any more";
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// A window handle with its upper 32 bits set, as one sign-extended from a
// 32-bit value is, names the same window on every path: posting and the
// window filter of PeekMessage in either form meet, timers set, found and
// killed in either form are one timer, and messages and WM_TIMER carry the
// handle as the window was made; SendMessage and DispatchMessage call the
// procedure with the handle as given, as the reference does.
HWND wide_form(HWND h) {
  return reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(h) | (uintptr_t{0xFFFFFFFFu} << 32));
}

TEST_F(QueueTest, HandlesWithUpperBitsNameTheSameWindow) {
  static_assert(sizeof(HWND) == 8, "the upper bits exist on 64-bit builds");
  const HWND wide = wide_form(hwnd_);
  ASSERT_NE(wide, hwnd_);
  MSG m;
  struct Path {
    const char* name;
    HWND post, filter;
  };
  const Path paths[] = {{"post wide, filter plain", wide, hwnd_},
                        {"post plain, filter wide", hwnd_, wide},
                        {"post wide, filter wide", wide, wide},
                        {"post wide, any window", wide, nullptr}};
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(PostMessageA(p.post, WM_USER + 20, 1, 2));
    m = MSG{};
    ASSERT_TRUE(PeekMessageA(&m, p.filter, WM_USER + 20, WM_USER + 20, PM_REMOVE));
    EXPECT_EQ(m.hwnd, hwnd_);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "one message, taken";
  }

  struct Timer {
    const char* name;
    HWND set, filter, kill;
  };
  const Timer timers[] = {{"set wide", wide, hwnd_, hwnd_},
                          {"kill wide", hwnd_, hwnd_, wide},
                          {"filter wide", hwnd_, wide, hwnd_},
                          {"all wide", wide, wide, wide}};
  for (const Timer& t : timers) {
    SCOPED_TRACE(t.name);
    ASSERT_EQ(SetTimer(t.set, 77, 10, nullptr), 77u);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    m = MSG{};
    ASSERT_TRUE(PeekMessageA(&m, t.filter, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.hwnd, hwnd_);
    EXPECT_EQ(m.wParam, 77u);
    EXPECT_TRUE(KillTimer(t.kill, 77));
    EXPECT_FALSE(KillTimer(hwnd_, 77)) << "one timer, gone";
  }
  // Setting through the other form replaces the timer.
  SetTimer(hwnd_, 78, 10, nullptr);
  SetTimer(wide, 78, 10, nullptr);
  EXPECT_TRUE(KillTimer(hwnd_, 78));
  EXPECT_FALSE(KillTimer(wide, 78));

  EXPECT_EQ(SendMessageA(wide, WM_USER + 7, 0, 0), 1234);
  MSG dispatched{wide, WM_USER + 8, 0, 0, 0, {0, 0}};
  DispatchMessageA(&dispatched);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].hwnd, wide);
  EXPECT_EQ(g_seen[1].hwnd, wide);

  // Destroying the window takes the timers and messages given either form.
  SetTimer(wide, 79, 10, nullptr);
  PostMessageA(wide, WM_USER + 21, 0, 0);
  DestroyWindow(hwnd_);
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(KillTimer(hwnd_, 79));
}

int g_timer_calls = 0;
UINT_PTR g_timer_id = 0;
void CALLBACK timer_proc(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) ++g_timer_calls;
  g_timer_id = id;
}

TEST_F(QueueTest, ThreadTimerWithProcedureIsCalledByDispatch) {
  UINT_PTR id = SetTimer(nullptr, 0, 10, timer_proc);
  ASSERT_NE(id, 0u);
  MSG m;
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.hwnd, nullptr);
  g_timer_calls = 0;
  DispatchMessageA(&m);
  EXPECT_EQ(g_timer_calls, 1);
  EXPECT_EQ(g_timer_id, id);
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_NE(SetTimer(nullptr, 0, 10, timer_proc), id) << "a new thread timer gets a new number";
  KillTimer(nullptr, id + 1);
}

TEST_F(QueueTest, DestroyKillsTheWindowsTimers) {
  SetTimer(hwnd_, 1, 10, nullptr);
  DestroyWindow(hwnd_);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// Presses keys through the queue (so that Shift and Caps Lock take effect
// as the messages are retrieved) and returns what TranslateMessage made of
// the last one: the WM_CHAR character, or -1 when it posted none.
int translate(HWND hwnd, std::vector<std::pair<UINT, int>> keys) {
  MSG m{};
  int result = -1;
  for (auto [message, vk] : keys) {
    PostMessageA(hwnd, message, static_cast<WPARAM>(vk), 1);
    EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    BOOL posted = TranslateMessage(&m);
    MSG c;
    if (PeekMessageA(&c, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE)) {
      EXPECT_TRUE(posted);
      EXPECT_EQ(c.hwnd, hwnd);
      result = static_cast<int>(c.wParam);
    } else {
      EXPECT_FALSE(posted);
      result = -1;
    }
  }
  return result;
}

TEST_F(QueueTest, TranslateMessageGivesUsLayoutCharacters) {
  const UINT D = WM_KEYDOWN, U = WM_KEYUP;
  struct Case {
    const char* what;
    std::vector<std::pair<UINT, int>> keys;
    int expected;
  };
  const Case cases[] = {
      {"a", {{D, 'A'}}, 'a'},
      {"Shift+a", {{D, VK_SHIFT}, {D, 'A'}, {U, VK_SHIFT}}, -1},  // last is the release
      {"Shift+a char", {{D, VK_SHIFT}, {D, 'A'}}, 'A'},
      {"after Shift released", {{U, VK_SHIFT}, {D, 'B'}}, 'b'},
      {"Caps Lock", {{D, VK_CAPITAL}, {U, VK_CAPITAL}, {D, 'C'}}, 'C'},
      {"Caps Lock and Shift", {{D, VK_SHIFT}, {D, 'C'}}, 'c'},
      {"Caps Lock off", {{U, VK_SHIFT}, {D, VK_CAPITAL}, {U, VK_CAPITAL}, {D, 'C'}}, 'c'},
      {"digit", {{D, '1'}}, '1'},
      {"Shift+digit", {{D, VK_SHIFT}, {D, '1'}}, '!'},
      {"Shift+slash", {{D, VK_OEM_2}}, '?'},
      {"Shift released: slash", {{U, VK_SHIFT}, {D, VK_OEM_2}}, '/'},
      {"Return", {{D, VK_RETURN}}, 13},
      {"Backspace", {{D, VK_BACK}}, 8},
      {"Tab", {{D, VK_TAB}}, 9},
      {"Escape", {{D, VK_ESCAPE}}, 27},
      {"Space", {{D, VK_SPACE}}, 32},
      {"F1", {{D, VK_F1}}, -1},
      {"Left", {{D, VK_LEFT}}, -1},
      {"Ctrl+c", {{D, VK_CONTROL}, {D, 'C'}, {U, VK_CONTROL}, {D, 'X'}}, 'x'},
  };
  for (const Case& c : cases) EXPECT_EQ(translate(hwnd_, c.keys), c.expected) << c.what;
  MSG up{hwnd_, WM_KEYUP, 'A', 1, 0, {0, 0}};
  EXPECT_FALSE(TranslateMessage(&up));
  EXPECT_FALSE(TranslateMessage(nullptr));
}

TEST(Keyboard, Utf8TextBecomesWindows1252) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"a", 'a'},
      {"\xC3\xA9", 0xE9},      // é
      {"\xE2\x82\xAC", 0x80},  // €
      {"\xC5\xB8", 0x9F},      // Ÿ
      {"\xC2\xA0", 0xA0},
      {"\xE4\xB8\xAD", -1},  // a CJK character has no byte
      {"\xC2\x81", -1},      // a C1 control, undefined in 1252
      {"\xC3", -1},
      {"\xC0\xAF", -1},  // cut short, overlong
      {"ab", -1},
      {"", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zorvic::user::windows1252_from_utf8(c.text), c.expected) << c.text;
}

TEST_F(QueueTest, DesktopTextOverridesTheUsLayout) {
  // A key press whose text the desktop reported (say 'ö' on a German
  // layout's ';' key) translates to that text, and one reported as
  // producing nothing translates to nothing.
  struct Case {
    int vk;
    int remembered;
    int expected;
  };
  const Case cases[] = {{VK_OEM_1, 0xF6, 0xF6}, {'Q', '@', '@'}, {'A', -1, -1}};
  for (const Case& c : cases) {
    MSG down{hwnd_, WM_KEYDOWN, static_cast<WPARAM>(c.vk), 1, 4242, {0, 0}};
    zorvic::user::remember_key_text(down, c.remembered);
    TranslateMessage(&down);
    MSG m;
    BOOL got = PeekMessageA(&m, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
    EXPECT_EQ(got ? static_cast<int>(m.wParam) : -1, c.expected) << c.vk;
  }
}

TEST_F(QueueTest, QueueCallsAreTraced) {
  zorvic::trace::Recorder rec;
  PostMessageA(hwnd_, WM_USER, 1, 2);
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
  std::string w = zorvic::trace::handle_name(hwnd_);
  auto lines = rec.only({"PostMessageA", "PeekMessageA"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "PostMessageA(" + w + ", WM_USER+0, 1, 2) = 1");
  EXPECT_EQ(lines[1],
            "PeekMessageA(&MSG, null, 0, 0, 0x00000001) = 1 -> {" + w + ", WM_USER+0, 1, 2}");
}

// A message taken from inside the queue (a range filter picks it) leaves
// every other one in place: each arrives once, in the order posted.  The
// rounds are repeated until the queue's storage has wrapped around its end
// several times, so that the messages also straddle the wrap.
TEST_F(QueueTest, TakingOneFromInsideKeepsEveryOtherInOrder) {
  constexpr int kPosted = 5;
  constexpr UINT kFirst = WM_USER + 100;  // message k is kFirst + k, its wParam the round
  const int kRounds = 2600;               // past 10,000 messages taken, whatever the start
  for (int taken = 0; taken < kPosted; ++taken) {
    for (int round = 0; round < kRounds; ++round) {
      for (int k = 0; k < kPosted; ++k)
        ASSERT_TRUE(PostMessageA(hwnd_, kFirst + k, static_cast<WPARAM>(round), 0));
      MSG m{};
      ASSERT_TRUE(PeekMessageA(&m, nullptr, kFirst + taken, kFirst + taken, PM_REMOVE));
      ASSERT_EQ(m.message, kFirst + taken);
      ASSERT_EQ(m.wParam, static_cast<WPARAM>(round));
      std::vector<UINT> rest;
      while (PeekMessageA(&m, nullptr, kFirst, kFirst + kPosted, PM_REMOVE)) {
        ASSERT_EQ(m.wParam, static_cast<WPARAM>(round)) << "taken " << taken << " round " << round;
        rest.push_back(m.message - kFirst);
      }
      std::vector<UINT> expected;
      for (int k = 0; k < kPosted; ++k)
        if (k != taken) expected.push_back(static_cast<UINT>(k));
      ASSERT_EQ(rest, expected) << "taken " << taken << " round " << round;
    }
  }
}

}  // namespace
