// Window classes, windows and painting on the headless display: the
// messages a window procedure receives, in order, inside CreateWindowExA,
// ShowWindow, UpdateWindow and DestroyWindow; client and frame sizes; the
// update area; and the Win32 error codes of failing calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/handles.h"
#include "gdi/dc.h"
#include "user/user.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

// Records each message that logging_proc receives and compares the log with the sequence expected
// from a window call. A test typically makes its window through the fixture, clears the log, makes
// the call and reads messages() for the order or find() for one message's parameters. A test can
// also install g_hook to answer, refuse or destroy in the middle of a call. The log and the hook
// are globals shared by the tests, so the fixture resets them before each one. Further tests cover
// class errors, paint contexts, traces and the update rectangle.
[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

struct Logged {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

std::vector<Logged> g_log;
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> g_hook;  // sets *handled

// Logs before calling the hook, so messages sent from inside the hook come later in the log. The
// hook's return value counts only when it sets *handled; otherwise default processing still
// follows, even if the hook has just destroyed the window.
LRESULT CALLBACK logging_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  g_log.push_back({message, wparam, lparam});
  bool handled = false;
  if (g_hook) {
    LRESULT r = g_hook(hwnd, message, wparam, lparam, &handled);
    if (handled) return r;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

std::vector<UINT> messages() {
  std::vector<UINT> out;
  for (const Logged& l : g_log) out.push_back(l.message);
  return out;
}

// Returns the first match or null. The pointer leads into g_log, so it must not be used once
// another message is logged or the log is cleared.
const Logged* find(UINT message) {
  for (const Logged& l : g_log)
    if (l.message == message) return &l;
  return nullptr;
}

template <typename T>
T* record(LPARAM lparam) {
  return reinterpret_cast<T*>(lparam);
}

class WindowTest : public ::testing::Test {
 protected:
  // One record serves for both classes, which differ in name and background brush: the platform
  // copies it on registration. The class without a brush lets a test see an erase that nobody
  // performs.
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = logging_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "LoggingClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = "BrushlessClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void SetUp() override {
    g_log.clear();
    g_hook = nullptr;
  }
  // The hook goes first: it may capture locals of the finished test by reference, and the
  // DestroyWindow calls below would run it.
  void TearDown() override {
    g_hook = nullptr;
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    MSG m;
    // Empties the queue for the next test. The windows must be gone by now, as a pending WM_PAINT
    // stays after PM_REMOVE and would keep this loop running.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // The default size gives a 640 by 480 client area: 648 less two 4 pixel borders, and 507 less
  // the same borders and a 19 pixel caption. A failed creation returns null and is not noted for
  // TearDown.
  HWND make(const char* cls = "LoggingClass", DWORD style = WS_OVERLAPPEDWINDOW, int w = 648,
            int h = 507) {
    HWND hwnd = CreateWindowExA(0, cls, "Test window", style, 0, 0, w, h, nullptr, nullptr, nullptr,
                                nullptr);
    if (hwnd) made_.push_back(hwnd);
    return hwnd;
  }
  std::vector<HWND> made_;
};

TEST_F(WindowTest, CreationSendsItsFourMessagesWithTheirRecordsAndNoSize) {
  HWND hwnd = make();
  ASSERT_NE(hwnd, nullptr);
  // WM_GETMINMAXINFO arrives even before WM_NCCREATE. WM_SIZE and WM_MOVE are absent here and come
  // when the window is shown.
  EXPECT_EQ(messages(),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
  for (const Logged& l : g_log) {
    EXPECT_NE(l.lparam, 0) << "message " << l.message << " must carry its record";
  }
  const CREATESTRUCTA* cs = record<CREATESTRUCTA>(find(WM_CREATE)->lparam);
  EXPECT_EQ(cs->cx, 648);
  EXPECT_EQ(cs->cy, 507);
  EXPECT_STREQ(cs->lpszName, "Test window");
  RECT client, frame;
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  ASSERT_TRUE(GetWindowRect(hwnd, &frame));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_EQ(frame.right, 648);
  EXPECT_EQ(frame.bottom, 507);
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "a hidden window gets no paint";
}

TEST_F(WindowTest, FrameSizesFollowTheStyle) {
  struct Case {
    DWORD style;
    int client_w, client_h;
  };
  // Each size is 648 by 507 less the frame. The dialog frame takes 3 pixels a side, 6 across, and
  // with the 19 pixel caption 25 down; the sizing frame takes 4 a side, so 8 each way without a
  // caption.
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 640, 480},
      {WS_OVERLAPPED, 648 - 6, 507 - 25},    // caption and dialog frame, always on overlapped
      {WS_POPUP, 648, 507},                  // no frame at all
      {WS_POPUP | WS_BORDER, 646, 505},      // thin border
      {WS_POPUP | WS_THICKFRAME, 640, 499},  // sizing frame, no caption
  };
  for (const Case& c : cases) {
    HWND hwnd = make("LoggingClass", c.style);
    ASSERT_NE(hwnd, nullptr);
    RECT r;
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.right, c.client_w) << std::hex << c.style;
    EXPECT_EQ(r.bottom, c.client_h) << std::hex << c.style;
    EXPECT_EQ(zorvic::user::get_window(hwnd)->client.width, c.client_w);
  }
}

TEST_F(WindowTest, ShowNormalSendsWin32SequenceThenSizeAndMove) {
  HWND hwnd = make();
  g_log.clear();
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNORMAL)) << "it was hidden before";
  // Activation comes before the non-client paint and the erase; size and position are reported
  // last, after WM_WINDOWPOSCHANGED.
  EXPECT_EQ(messages(), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP,
                                           WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT,
                                           WM_ERASEBKGND, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(find(WM_SIZE)->wparam, static_cast<WPARAM>(SIZE_RESTORED));
  // Width is in the low word and height in the high word. WM_MOVE gives the client origin the same
  // way: 4 for the border, and 4 + 19 = 23 below the top.
  EXPECT_EQ(find(WM_SIZE)->lparam, MAKELONG(640, 480));
  EXPECT_EQ(find(WM_MOVE)->lparam, MAKELONG(4, 23));
  EXPECT_EQ(find(WM_ERASEBKGND)->wparam,
            static_cast<WPARAM>(reinterpret_cast<uintptr_t>(GetDC(hwnd))));
  g_log.clear();
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWNORMAL));
  EXPECT_TRUE(g_log.empty()) << "showing a shown window again changes nothing";
}

TEST_F(WindowTest, ShowMaximizedCoversTheScreenAndKeepsDrawnPixels) {
  HWND hwnd = make();
  HDC dc = GetDC(hwnd);
  ASSERT_NE(dc, nullptr);
  SetPixel(dc, 639, 479, RGB(255, 0, 0));
  g_hook = [](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
    *handled = m == WM_ERASEBKGND;  // keep the pixels: no erase
    return 1;
  };
  g_log.clear();
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  const Logged* size = find(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wparam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  // The maximized frame hangs 4 pixels over each screen edge, 1032 by 776. Taking off the borders
  // and the caption leaves 1024 by 776 - 8 - 19 = 749, with the client origin at -4 + 23 = 19.
  EXPECT_EQ(size->lparam, MAKELONG(1024, 749));
  EXPECT_EQ(find(WM_MOVE)->lparam, MAKELONG(0, 19));
  RECT frame, client;
  GetWindowRect(hwnd, &frame);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(frame.left, -4);
  EXPECT_EQ(frame.top, -4);
  EXPECT_EQ(frame.right, 1028);
  EXPECT_EQ(frame.bottom, 772);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 749);
  const zorvic::Surface& s = zorvic::user::get_window(hwnd)->client;
  EXPECT_EQ(s.width, 1024);
  EXPECT_EQ(s.height, 749);
  EXPECT_EQ(GetDC(hwnd), dc) << "the context survives the resize";
  EXPECT_EQ(GetPixel(dc, 639, 479), RGB(255, 0, 0)) << "old content kept where it overlaps";
  EXPECT_EQ(GetPixel(dc, 1000, 700), RGB(0, 0, 0)) << "new area black";
}

TEST_F(WindowTest, EraseFillsWithTheClassBrushAndReportsWhetherItDid) {
  HWND black = make();
  HDC dc = GetDC(black);
  SetPixel(dc, 10, 10, RGB(255, 255, 255));
  ShowWindow(black, SW_SHOWNORMAL);
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0)) << "the default erase fills with the brush";
  EXPECT_EQ(
      DefWindowProcA(black, WM_ERASEBKGND, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(dc)), 0),
      1);

  HWND bare = make("BrushlessClass");
  HDC bare_dc = GetDC(bare);
  SetPixel(bare_dc, 10, 10, RGB(255, 255, 255));
  ShowWindow(bare, SW_SHOWNORMAL);
  EXPECT_EQ(GetPixel(bare_dc, 10, 10), RGB(255, 255, 255)) << "no brush: nothing erased";
  PAINTSTRUCT ps;
  BeginPaint(bare, &ps);
  EXPECT_FALSE(ps.fErase) << "WM_ERASEBKGND was already sent by ShowWindow";
  EndPaint(bare, &ps);
  // TRUE makes a new erase due. BeginPaint sends it, the default handling finds no brush and
  // reports nothing erased, and so fErase stays set for the painter.
  InvalidateRect(bare, nullptr, TRUE);
  g_log.clear();
  BeginPaint(bare, &ps);
  EXPECT_EQ(messages(), std::vector<UINT>{WM_ERASEBKGND});
  EXPECT_TRUE(ps.fErase) << "the erase was owed and nobody did it";
  EndPaint(bare, &ps);
}

TEST_F(WindowTest, UpdateWindowPaintsOnceAndPaintStateFollowsValidation) {
  HWND hwnd = make();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  PAINTSTRUCT ps{};
  HDC painted = nullptr;
  // Captures ps and painted by reference so the test can inspect the last paint after each call.
  // BeginPaint is what validates the area; without it WM_PAINT would keep coming.
  g_hook = [&](HWND h, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
    if (m != WM_PAINT) return 0;
    *handled = true;
    painted = BeginPaint(h, &ps);
    EXPECT_TRUE(EndPaint(h, &ps));
    return 0;
  };
  g_log.clear();
  EXPECT_TRUE(UpdateWindow(hwnd));
  // WM_PAINT is the sole message: ShowWindow already sent the erase, so BeginPaint inside the hook
  // has none to send.
  EXPECT_EQ(messages(), std::vector<UINT>{WM_PAINT});
  EXPECT_EQ(painted, GetDC(hwnd));
  EXPECT_EQ(ps.hdc, painted);
  EXPECT_FALSE(ps.fErase);
  EXPECT_EQ(ps.rcPaint.right, 640);
  EXPECT_EQ(ps.rcPaint.bottom, 480);
  EXPECT_EQ(ReleaseDC(hwnd, painted), 1);

  g_log.clear();
  UpdateWindow(hwnd);
  EXPECT_TRUE(g_log.empty()) << "nothing left to paint";

  RECT part{10, 20, 30, 40};
  InvalidateRect(hwnd, &part, FALSE);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(m.hwnd, hwnd);
  DispatchMessageA(&m);
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.bottom, 40);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));

  InvalidateRect(hwnd, nullptr, FALSE);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "WM_PAINT stays until validated";
  EXPECT_TRUE(ValidateRect(hwnd, nullptr));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, DestroySequenceDependsOnVisibility) {
  HWND shown = make();
  ShowWindow(shown, SW_SHOWNORMAL);
  g_log.clear();
  EXPECT_TRUE(DestroyWindow(shown));
  // A visible window is hidden and deactivated before WM_DESTROY; the hidden one below has neither
  // to undo and gets just the last two messages.
  EXPECT_EQ(messages(), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
                                           WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY,
                                           WM_NCDESTROY}));

  HWND hidden = make();
  g_log.clear();
  EXPECT_TRUE(DestroyWindow(hidden));
  EXPECT_EQ(messages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTest, WindowStaysUsableDuringDestroyAndIsDeadAfter) {
  HWND hwnd = make();
  HDC dc = GetDC(hwnd);
  // The timer and the posted message are both pending when the window is destroyed: the hook
  // proves the timer alive by killing it, and the posted message has to vanish with the window.
  SetTimer(hwnd, 1, 10, nullptr);
  PostMessageA(hwnd, WM_USER, 1, 2);
  bool alive_in_destroy = false;
  g_hook = [&](HWND h, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
    if (m == WM_DESTROY) alive_in_destroy = IsWindow(h) && GetDC(h) == dc && KillTimer(h, 1);
    return 0;
  };
  int windows_before = zorvic::handles::live_count(zorvic::Kind::window);
  ASSERT_TRUE(DestroyWindow(hwnd));
  EXPECT_TRUE(alive_in_destroy);
  EXPECT_EQ(zorvic::handles::live_count(zorvic::Kind::window), windows_before - 1);
  EXPECT_EQ(zorvic::gdi::get_dc(dc), nullptr) << "its context went with it";
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "its posted message went too";

  g_log.clear();
  struct Call {
    const char* name;
    std::function<bool()> fails;
  };
  RECT r;
  PAINTSTRUCT ps;
  // Each entry returns true when its call fails in its own way: a zero, a null or -1. For
  // ShowWindow and SendMessageA zero can also be an ordinary result, so the error code checked
  // below is what tells a failure apart.
  const Call calls[] = {
      {"IsWindow", [&] { return !IsWindow(hwnd); }},
      {"DestroyWindow", [&] { return !DestroyWindow(hwnd); }},
      {"DestroyWindow(null)", [&] { return !DestroyWindow(nullptr); }},
      {"ShowWindow", [&] { return !ShowWindow(hwnd, SW_SHOWNORMAL); }},
      {"UpdateWindow", [&] { return !UpdateWindow(hwnd); }},
      {"GetClientRect", [&] { return !GetClientRect(hwnd, &r); }},
      {"GetWindowRect", [&] { return !GetWindowRect(hwnd, &r); }},
      {"BeginPaint", [&] { return BeginPaint(hwnd, &ps) == nullptr; }},
      {"InvalidateRect", [&] { return !InvalidateRect(hwnd, nullptr, TRUE); }},
      {"ValidateRect", [&] { return !ValidateRect(hwnd, nullptr); }},
      {"GetDC", [&] { return GetDC(hwnd) == nullptr; }},
      {"PostMessageA", [&] { return !PostMessageA(hwnd, WM_USER, 0, 0); }},
      {"SendMessageA", [&] { return SendMessageA(hwnd, WM_USER, 0, 0) == 0; }},
      {"SetTimer", [&] { return SetTimer(hwnd, 1, 10, nullptr) == 0; }},
      {"KillTimer", [&] { return !KillTimer(hwnd, 1); }},
      {"GetMessageA", [&] { return GetMessageA(&m, hwnd, 0, 0) == -1; }},
  };
  for (const Call& c : calls) {
    SetLastError(0);
    const std::string name = c.name;
    if (name != "IsWindow") {
      EXPECT_TRUE(c.fails()) << c.name;
      // The timer calls report the handle as an invalid handle.
      const DWORD expected = name == "SetTimer" || name == "KillTimer"
                                 ? static_cast<DWORD>(ERROR_INVALID_HANDLE)
                                 : static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE);
      EXPECT_EQ(GetLastError(), expected) << c.name;
    } else {
      EXPECT_TRUE(c.fails());
    }
  }
  EXPECT_TRUE(g_log.empty()) << "no call with a dead window reaches a procedure";
}

TEST_F(WindowTest, ProcedureCanRefuseCreation) {
  struct Case {
    UINT message;
    LRESULT refusal;
    std::vector<UINT> expected;
  };
  // WM_NCCREATE refuses with FALSE and WM_CREATE with -1. After a refused WM_NCCREATE the window
  // gets WM_NCDESTROY without WM_DESTROY, while a refused WM_CREATE brings the full pair.
  const Case cases[] = {
      {WM_NCCREATE, FALSE, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCDESTROY}},
      {WM_CREATE,
       -1,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    g_log.clear();
    g_hook = [&](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
      *handled = m == c.message;
      return c.refusal;
    };
    int windows_before = zorvic::handles::live_count(zorvic::Kind::window);
    int dcs_before = zorvic::handles::live_count(zorvic::Kind::dc);
    EXPECT_EQ(make(), nullptr);
    EXPECT_EQ(messages(), c.expected);
    EXPECT_EQ(zorvic::handles::live_count(zorvic::Kind::window), windows_before);
    EXPECT_EQ(zorvic::handles::live_count(zorvic::Kind::dc), dcs_before);
  }
}

TEST_F(WindowTest, ProcedureMayDestroyItsWindowInsideAnyCall) {
  // Whatever message the procedure destroys its window in, the call that
  // sent it ends cleanly (the sanitizer builds catch any use of the freed
  // window) and the window is gone.
  struct Case {
    UINT message;
    bool during_create;
  };
  // The flag marks messages sent inside CreateWindowExA, where the creation itself must then
  // return null. The others arrive during ShowWindow or, for WM_PAINT, UpdateWindow.
  const Case cases[] = {{WM_CREATE, true},      {WM_NCCALCSIZE, true},
                        {WM_SHOWWINDOW, false}, {WM_WINDOWPOSCHANGING, false},
                        {WM_ACTIVATE, false},   {WM_ERASEBKGND, false},
                        {WM_SIZE, false},       {WM_PAINT, false}};
  for (const Case& c : cases) {
    int windows_before = zorvic::handles::live_count(zorvic::Kind::window);
    g_hook = [&](HWND h, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
      // *handled stays false, so DefWindowProcA then runs on a handle that is already dead.
      // Destroying a shown window itself sends WM_WINDOWPOSCHANGING and WM_ACTIVATE, so in those
      // cases DestroyWindow can be entered again from within.
      if (m == c.message) DestroyWindow(h);
      return 0;
    };
    HWND hwnd = make();
    if (c.during_create) {
      EXPECT_EQ(hwnd, nullptr) << c.message;
    } else {
      ASSERT_NE(hwnd, nullptr) << c.message;
      ShowWindow(hwnd, SW_SHOWNORMAL);
      UpdateWindow(hwnd);
      EXPECT_FALSE(IsWindow(hwnd)) << c.message;
    }
    g_hook = nullptr;
    EXPECT_EQ(zorvic::handles::live_count(zorvic::Kind::window), windows_before) << c.message;
  }
}

TEST_F(WindowTest, VisibleStyleShowsAtCreation) {
  HWND hwnd = make("LoggingClass", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(hwnd, nullptr);
  std::vector<UINT> m = messages();
  // Guards the fixed positions below: three creation messages come before WM_CREATE at index 3,
  // and the show sequence follows, ending in WM_MOVE as after a separate ShowWindow.
  ASSERT_GE(m.size(), 5u);
  EXPECT_EQ(m[3], static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(m[4], static_cast<UINT>(WM_SHOWWINDOW));
  EXPECT_EQ(m.back(), static_cast<UINT>(WM_MOVE));
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWNORMAL)) << "already visible";
}

TEST_F(WindowTest, ClassRegistrationErrors) {
  WNDCLASSA good{};
  good.lpfnWndProc = logging_proc;
  good.lpszClassName = "loggingclass";  // the same name in other letters
  WNDCLASSA no_proc = good;
  no_proc.lpfnWndProc = nullptr;
  no_proc.lpszClassName = "Other";
  WNDCLASSA empty = good;
  empty.lpszClassName = "";
  struct Case {
    const char* what;
    const WNDCLASSA* record;
    DWORD error;
  };
  const Case cases[] = {
      {"null record", nullptr, ERROR_INVALID_PARAMETER},
      {"null procedure", &no_proc, ERROR_INVALID_PARAMETER},
      {"empty name", &empty, ERROR_INVALID_PARAMETER},
      {"name taken", &good, ERROR_CLASS_ALREADY_EXISTS},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(c.record), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }

  SetLastError(0);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                            nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

  // The record is copied: changing or freeing the caller's copy changes nothing.
  std::string name = "Temporary";
  WNDCLASSA temp = good;
  temp.lpszClassName = name.c_str();
  ASSERT_NE(RegisterClassA(&temp), 0);
  name = "Xemporary";
  HWND hwnd = make("TEMPORARY");
  ASSERT_NE(hwnd, nullptr);
  // A class stays registered while a window of it exists. After DestroyWindow the same call
  // succeeds once, and the repeat finds no such class.
  EXPECT_FALSE(UnregisterClassA("temporary", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClassA("temporary", nullptr));
  EXPECT_FALSE(UnregisterClassA("temporary", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowTest, EndPaintReleasesTheSelectionsUnlessTheClassOwnsItsContext) {
  WNDCLASSA own{};
  own.lpfnWndProc = logging_proc;
  own.style = CS_OWNDC;
  own.lpszClassName = "OwnDcClass";
  // Static, so the registration runs once per process even when the test is repeated; a second one
  // would fail because the name is taken.
  static const bool registered = RegisterClassA(&own) != 0;
  ASSERT_TRUE(registered);
  struct Case {
    const char* cls;
    bool kept;
  };
  for (const Case& c : {Case{"LoggingClass", false}, Case{"OwnDcClass", true}}) {
    HWND hwnd = make(c.cls);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    // SelectObject hands back the pen selected before, here the stock pen of a fresh context,
    // which tells the two outcomes apart after EndPaint.
    HGDIOBJ stock_pen = SelectObject(dc, pen);
    SetPixel(dc, 5, 5, RGB(7, 7, 7));
    EndPaint(hwnd, &ps);
    EXPECT_EQ(GetDC(hwnd), dc) << c.cls;
    EXPECT_EQ(zorvic::gdi::get_dc(dc)->pen, c.kept ? pen : stock_pen) << c.cls;
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(7, 7, 7))
        << c.cls << ": the context still draws into the window";
    // The pen must not be deleted while it is selected, which is still the case for the class with
    // its own context.
    SelectObject(dc, stock_pen);
    DeleteObject(pen);
  }
}

TEST_F(WindowTest, DefaultHandlingNeverFollowsAForgedRecord) {
  HWND hwnd = make();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  g_log.clear();
  // Numbers that are no record of the platform's: nothing is read or sent.
  for (LPARAM forged : {LPARAM{0x12345678}, LPARAM{-8}, LPARAM{1}}) {
    // Given a real record, the default handling of WM_WINDOWPOSCHANGED sends WM_SIZE and WM_MOVE,
    // so an empty log shows that the numbers were not taken for one. The direct calls bypass
    // logging_proc and leave no entry themselves.
    EXPECT_EQ(DefWindowProcA(hwnd, WM_WINDOWPOSCHANGED, 0, forged), 0);
    EXPECT_EQ(DefWindowProcA(hwnd, WM_NCCALCSIZE, 0, forged), 0);
  }
  EXPECT_TRUE(g_log.empty());
}

TEST_F(WindowTest, ArrowCursorIsStable) {
  HCURSOR a = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), a);
}

TEST_F(WindowTest, CallsAreTracedWithHandleNames) {
  zorvic::trace::Recorder rec;
  HWND hwnd = make();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  DestroyWindow(hwnd);
  std::string name = zorvic::trace::handle_name(hwnd);  // stale now
  auto lines = rec.only({"CreateWindowExA", "ShowWindow", "DestroyWindow"});
  ASSERT_EQ(lines.size(), 3u);
  // rfind with position 0 tests for a prefix. 0x00CF0000 is WS_OVERLAPPEDWINDOW, and the last
  // argument is left out of the comparison.
  EXPECT_EQ(lines[0].rfind("CreateWindowExA(0x00000000, \"LoggingClass\", \"Test window\", "
                           "0x00CF0000, 0, 0, 648, 507, null, null, null, ",
                           0),
            0u)
      << lines[0];
  // "ShowWindow(" has 11 characters, so the text from there to the comma is the handle name, which
  // must equal the result shown for CreateWindowExA.
  EXPECT_EQ(lines[0].substr(lines[0].find(") = ")),
            ") = " + lines[1].substr(11, lines[1].find(',') - 11));
  EXPECT_EQ(lines[1].substr(lines[1].find(',')), ", 1) = 0");
  EXPECT_EQ(lines[2].substr(lines[2].find(')')), ") = 1");
}

// The update area is kept as its bounding rectangle, which BeginPaint hands
// over in rcPaint (all zero when nothing is left to paint).
RECT paint_rect(HWND hwnd) {
  PAINTSTRUCT ps{};
  // Reading the area uses it up: after this pair a second call would give zeros.
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  return ps.rcPaint;
}

// RECT has no comparison or printed form for the test macros, so rectangles are compared as text
// such as (10,20)-(70,80).
std::string text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

TEST_F(WindowTest, TwoInvalidatedRectanglesGiveTheirUnion) {
  HWND hwnd = make();  // a 640 x 480 client area
  struct Case {
    RECT first, second, expected;
  };
  // The union takes the smaller left and top and the larger right and bottom, so it can also cover
  // ground that neither rectangle touched. In the last case it would be (-50,-50)-(700,900) and is
  // cut to (0,0)-(640,480).
  const Case cases[] = {
      {{10, 20, 30, 40}, {50, 60, 70, 80}, {10, 20, 70, 80}},        // apart, second lower right
      {{50, 60, 70, 80}, {10, 20, 30, 40}, {10, 20, 70, 80}},        // apart, second upper left
      {{10, 60, 30, 80}, {50, 20, 70, 40}, {10, 20, 70, 80}},        // second upper right
      {{50, 20, 70, 40}, {10, 60, 30, 80}, {10, 20, 70, 80}},        // second lower left
      {{10, 10, 100, 100}, {20, 20, 30, 30}, {10, 10, 100, 100}},    // second inside
      {{20, 20, 30, 30}, {10, 10, 100, 100}, {10, 10, 100, 100}},    // first inside
      {{5, 5, 6, 6}, {7, 7, 8, 8}, {5, 5, 8, 8}},                    // single pixels
      {{-50, -50, 10, 10}, {630, 470, 700, 900}, {0, 0, 640, 480}},  // cut to the client
  };
  for (const Case& k : cases) {
    ValidateRect(hwnd, nullptr);
    InvalidateRect(hwnd, &k.first, FALSE);
    InvalidateRect(hwnd, &k.second, FALSE);
    EXPECT_EQ(text(paint_rect(hwnd)), text(k.expected))
        << text(k.first) << " and " << text(k.second);
  }
}

TEST_F(WindowTest, ValidatingABandAcrossOneEdgeShrinksTheUpdateArea) {
  HWND hwnd = make();
  const RECT area{100, 50, 300, 250};
  struct Case {
    const char* what;
    RECT band;
    RECT expected;
  };
  // What is left must be a rectangle again, so the area shrinks only if the band spans its full
  // width or height and reaches an edge. {0, 0, 640, 80} covers columns 100 to 299 and moves the
  // top from 50 to 80; {120, 0, 640, 80} misses columns 100 to 119 and changes nothing. Right and
  // bottom are exclusive, so a band ending at 50 does not touch an area starting there.
  const Case cases[] = {
      {"top band", {0, 0, 640, 80}, {100, 80, 300, 250}},
      {"top band, exact sides", {100, 50, 300, 51}, {100, 51, 300, 250}},
      {"bottom band", {90, 200, 310, 480}, {100, 50, 300, 200}},
      {"bottom band, all but one row", {100, 51, 300, 250}, {100, 50, 300, 51}},
      {"left band", {0, 0, 150, 480}, {150, 50, 300, 250}},
      {"left band, exact sides", {100, 50, 101, 250}, {101, 50, 300, 250}},
      {"right band", {299, 40, 640, 260}, {100, 50, 299, 250}},
      {"right band, all but one column", {101, 50, 300, 250}, {100, 50, 101, 250}},
      {"hole in the middle", {150, 100, 250, 200}, {100, 50, 300, 250}},
      {"band across the middle", {0, 100, 640, 150}, {100, 50, 300, 250}},
      {"band down the middle", {150, 0, 200, 480}, {100, 50, 300, 250}},
      {"top band not across the width", {120, 0, 640, 80}, {100, 50, 300, 250}},
      {"left band not down the height", {0, 60, 150, 480}, {100, 50, 300, 250}},
      {"band above the area", {0, 0, 640, 50}, {100, 50, 300, 250}},
      {"band right of the area", {300, 0, 640, 480}, {100, 50, 300, 250}},
      {"everything", {100, 50, 300, 250}, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    ValidateRect(hwnd, nullptr);
    InvalidateRect(hwnd, &area, FALSE);
    EXPECT_TRUE(ValidateRect(hwnd, &k.band)) << k.what;
    EXPECT_EQ(text(paint_rect(hwnd)), text(k.expected)) << k.what;
  }
}

}  // namespace
