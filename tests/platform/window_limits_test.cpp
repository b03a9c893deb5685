// The limits of windows on a 1024 x 768 headless screen: the largest size a
// window takes (its largest tracking size, 1036 x 780, unless its procedure
// answers otherwise), edges that saturate at the end of the int range,
// resizes from the desktop, and window creations nested inside WM_CREATE.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

#include "user/user.h"
#include "windows.h"

namespace {

[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  unsetenv("ZORVIC_TRACE");
  return true;
}();

std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> g_hook;  // sets *handled

LRESULT CALLBACK hooked_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  bool handled = false;
  if (g_hook) {
    LRESULT r = g_hook(hwnd, message, wparam, lparam, &handled);
    if (handled) return r;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

template <typename T>
T* record(LPARAM lparam) {
  return reinterpret_cast<T*>(lparam);
}

class WindowLimits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = hooked_proc;
    wc.lpszClassName = "LimitsClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override {
    g_hook = nullptr;
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND make(DWORD style, int x, int y, int w, int h) {
    SetLastError(0);
    HWND hwnd = CreateWindowExA(0, "LimitsClass", "limits", style, x, y, w, h, nullptr, nullptr,
                                nullptr, nullptr);
    if (hwnd) made_.push_back(hwnd);
    return hwnd;
  }
  std::vector<HWND> made_;
};

// The frames as the Win32 reference gives them for the same requests on a
// screen of this size.
TEST_F(WindowLimits, OverlappedAndSizingFrameWindowsStopAtTheLargestTrackingSize) {
  struct Case {
    DWORD style;
    int x, y, w, h;
    RECT frame;
  };
  const DWORD kSizingPopup = WS_POPUP | WS_THICKFRAME;
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, 0, 4000, 3000, {0, 0, 1036, 780}},
      {WS_OVERLAPPEDWINDOW, 0, 0, 100000, 100000, {0, 0, 1036, 780}},
      {WS_OVERLAPPEDWINDOW, 0, 0, INT_MAX, 40, {0, 0, 1036, 40}},
      {WS_OVERLAPPEDWINDOW, 0, 0, INT_MAX, INT_MAX, {0, 0, 1036, 780}},
      {WS_OVERLAPPEDWINDOW, 30, 40, 1036, 780, {30, 40, 1066, 820}},  // exactly the largest
      {WS_OVERLAPPED, 0, 0, 20000, 20000, {0, 0, 1036, 780}},
      {kSizingPopup, 0, 0, 4000, 3000, {0, 0, 1036, 780}},
      {kSizingPopup, 0, 0, INT_MAX, 40, {0, 0, 1036, 40}},
      // Edges past the int range stay at its end.
      {WS_OVERLAPPEDWINDOW, INT_MAX - 10, 5, 300, 200, {INT_MAX - 10, 5, INT_MAX, 205}},
      {WS_OVERLAPPEDWINDOW, INT_MAX, INT_MAX, 300, 200, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {WS_POPUP,
       INT_MAX - 10,
       INT_MAX - 1,
       300,
       200,
       {INT_MAX - 10, INT_MAX - 1, INT_MAX, INT_MAX}},
      {WS_OVERLAPPEDWINDOW, INT_MIN + 1, 0, 300, 200, {INT_MIN + 1, 0, INT_MIN + 301, 200}},
      // Pop-ups without a sizing frame are as large as asked.
      {WS_POPUP, 0, 0, 4000, 3000, {0, 0, 4000, 3000}},
      {WS_POPUP | WS_CAPTION, 0, 0, 1500, 1200, {0, 0, 1500, 1200}},
  };
  for (const Case& c : cases) {
    HWND hwnd = make(c.style, c.x, c.y, c.w, c.h);
    ASSERT_NE(hwnd, nullptr) << c.w << "x" << c.h << " error " << GetLastError();
    RECT frame{}, client{};
    ASSERT_TRUE(GetWindowRect(hwnd, &frame));
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(frame.left, c.frame.left) << c.w << "x" << c.h;
    EXPECT_EQ(frame.top, c.frame.top) << c.w << "x" << c.h;
    EXPECT_EQ(frame.right, c.frame.right) << c.w << "x" << c.h;
    EXPECT_EQ(frame.bottom, c.frame.bottom) << c.w << "x" << c.h;
    EXPECT_GE(client.right, 0);
    EXPECT_GE(client.bottom, 0);
    EXPECT_LE(client.right, frame.right - frame.left);
    EXPECT_LE(client.bottom, frame.bottom - frame.top);
    const zorvic::user::Window* w = zorvic::user::get_window(hwnd);
    EXPECT_EQ(w->client.width, client.right);
    EXPECT_EQ(w->client.height, client.bottom);
    DestroyWindow(hwnd);
  }
}

// A pop-up that tracks no size gets a surface no larger than a bitmap may
// be (32767 a side, 512 MiB): beyond that the call fails, and the process
// goes on.
TEST_F(WindowLimits, APopUpBeyondTheLargestSurfaceFailsTheCall) {
  const int sizes[][2] = {{INT_MAX, 40},  {INT_MAX, INT_MAX}, {100000, 100000}, {20000, 20000},
                          {12000, 12000}, {32768, 10},        {10, 32768}};
  for (const auto& size : sizes) {
    EXPECT_EQ(make(WS_POPUP, 0, 0, size[0], size[1]), nullptr) << size[0] << "x" << size[1];
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  }
  EXPECT_NE(make(WS_POPUP, 0, 0, 32767, 10), nullptr) << "the longest side there may be";
  EXPECT_NE(make(WS_POPUP, 0, 0, 10, 32767), nullptr);
}

TEST_F(WindowLimits, CreationCarriesTheAskedSizeAndTheProcedureMayChangeTheLargest) {
  int created_cx = 0, created_cy = 0;
  POINT offered{};
  LONG answer_x = 0, answer_y = 0;  // 0: leave the record alone
  g_hook = [&](HWND, UINT message, WPARAM, LPARAM lparam, bool*) -> LRESULT {
    if (message == WM_GETMINMAXINFO) {
      auto* mmi = record<MINMAXINFO>(lparam);
      offered = mmi->ptMaxTrackSize;
      if (answer_x) mmi->ptMaxTrackSize = POINT{answer_x, answer_y};
    }
    if (message == WM_CREATE) {
      created_cx = record<CREATESTRUCTA>(lparam)->cx;
      created_cy = record<CREATESTRUCTA>(lparam)->cy;
    }
    return 0;
  };
  struct Case {
    LONG answer_x, answer_y;
    int frame_w, frame_h;
  };
  const Case cases[] = {{0, 0, 1036, 780}, {300, 200, 300, 200}, {2000, 1500, 2000, 1500}};
  for (const Case& c : cases) {
    answer_x = c.answer_x;
    answer_y = c.answer_y;
    HWND hwnd = make(WS_OVERLAPPEDWINDOW, 10, 20, 4000, 3000);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(offered.x, 1036);
    EXPECT_EQ(offered.y, 780);
    EXPECT_EQ(created_cx, 4000) << "WM_CREATE carries the size asked for";
    EXPECT_EQ(created_cy, 3000);
    RECT frame{}, client{};
    GetWindowRect(hwnd, &frame);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(frame.right - frame.left, c.frame_w);
    EXPECT_EQ(frame.bottom - frame.top, c.frame_h);
    EXPECT_EQ(client.right, c.frame_w - 8);
    EXPECT_EQ(client.bottom, c.frame_h - 27);
    EXPECT_EQ(zorvic::user::get_window(hwnd)->client.width, client.right);
    DestroyWindow(hwnd);
  }
}

// A procedure asking for a size whose surface cannot be had makes the
// creation fail, with the procedure told of nothing after WM_GETMINMAXINFO.
TEST_F(WindowLimits, AProcedureAskingForAnImpossibleSizeFailsTheCreation) {
  std::vector<UINT> heard;
  g_hook = [&](HWND, UINT message, WPARAM, LPARAM lparam, bool*) -> LRESULT {
    heard.push_back(message);
    if (message == WM_GETMINMAXINFO)
      record<MINMAXINFO>(lparam)->ptMaxTrackSize = POINT{INT_MAX, INT_MAX};
    return 0;
  };
  EXPECT_EQ(make(WS_OVERLAPPEDWINDOW, 0, 0, INT_MAX, INT_MAX), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(heard, std::vector<UINT>{WM_GETMINMAXINFO});
  g_hook = nullptr;
  EXPECT_NE(make(WS_OVERLAPPEDWINDOW, 0, 0, 400, 300), nullptr);
}

// The desktop reports client sizes up to 65535 a side; the window takes
// no more than its largest tracking size.
TEST_F(WindowLimits, DesktopResizesStopAtTheLargestTrackingSize) {
  struct Case {
    DWORD style;
    int width, height;       // as the desktop reports them
    int client_w, client_h;  // as the window takes them
  };
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 65535, 65535, 1028, 753},
      {WS_OVERLAPPEDWINDOW, 2000, 100, 1028, 100},
      {WS_OVERLAPPEDWINDOW, 700, 500, 700, 500},
      {WS_POPUP, 65535, 65535, 1036, 780},
  };
  for (const Case& c : cases) {
    HWND hwnd = make(c.style, 100, 50, 400, 300);
    ASSERT_NE(hwnd, nullptr);
    zorvic::user::Window* w = zorvic::user::get_window(hwnd);
    zorvic::user::apply_display_size(w, c.width, c.height);
    RECT client{}, frame{};
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &frame);
    EXPECT_EQ(client.right, c.client_w) << c.width;
    EXPECT_EQ(client.bottom, c.client_h) << c.height;
    EXPECT_EQ(w->client.width, c.client_w);
    EXPECT_EQ(w->client.height, c.client_h);
    EXPECT_LE(frame.right - frame.left, 1036);
    EXPECT_LE(frame.bottom - frame.top, 780);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, 50);
    DestroyWindow(hwnd);
  }
}

// Each window makes the next inside its WM_CREATE.  As on Win32, the
// outermost and 64 nested creations succeed and the next one fails before
// its procedure hears of it, with ERROR_INVALID_WINDOW_HANDLE; every window
// made stays usable and can be destroyed.
TEST_F(WindowLimits, CreationsNestedTooDeeplyFailTheInnermostCall) {
  int depth = 0, deepest = 0, failed_at = -1;
  DWORD failure = 0;
  std::vector<HWND> chain;
  g_hook = [&](HWND hwnd, UINT message, WPARAM, LPARAM, bool*) -> LRESULT {
    if (message == WM_NCCREATE) {
      deepest = std::max(deepest, depth);
      chain.push_back(hwnd);
    }
    if (message == WM_CREATE && depth < 2000 && failed_at < 0) {
      ++depth;
      HWND inner = make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
      if (!inner) {
        failed_at = depth;
        failure = GetLastError();
      }
      --depth;
    }
    return 0;
  };
  HWND outer = make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(failed_at, 65);
  EXPECT_EQ(failure, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(deepest, 64) << "the failing creation never reached its procedure";
  ASSERT_EQ(chain.size(), 65u);
  g_hook = nullptr;
  for (HWND h : chain) EXPECT_TRUE(IsWindow(h));
  EXPECT_TRUE(ShowWindow(chain.back(), SW_SHOW) == FALSE);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) EXPECT_TRUE(DestroyWindow(*it));
  for (HWND h : chain) EXPECT_FALSE(IsWindow(h));
  EXPECT_NE(make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100), nullptr) << "creation works again";
}

}  // namespace
