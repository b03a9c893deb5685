// Window geometry on a 1024 x 768 headless screen: the frame a style gives
// (AdjustWindowRect and AdjustWindowRectEx, and the windows made with it),
// client and screen coordinates, moving and sizing with their messages,
// flags and limits, what a resize erases, and the system metrics of the
// frame and the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "user/user.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

// Checks window frames, coordinates, size limits, repainting and system metrics by making real
// windows on a screen of fixed size and comparing exact numbers. Windows come from the fixture's
// make(), which remembers them for TearDown, and their messages go through hooked_proc to a
// replaceable global hook before the default handling. A test installs a hook either to list the
// messages a step causes or to answer one in the window's place. Expected rectangles rest on a
// 4-pixel sizing frame and a 19-pixel caption, so a change to either moves most of the numbers
// here.
[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  unsetenv("ZORVIC_TRACE");
  return true;
}();

std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> g_hook;  // sets *handled

// The hook's result counts only if it sets its flag; otherwise the message still gets the default
// handling. A hook can therefore watch without changing what the window does.
LRESULT CALLBACK hooked_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  bool handled = false;
  if (g_hook) {
    LRESULT r = g_hook(hwnd, message, wparam, lparam, &handled);
    if (handled) return r;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// One string for all four edges lets a single check compare a whole rectangle and print both sides
// when it fails.
std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

class Geometry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = hooked_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "GeometryClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override {
    // Dropped before the windows are destroyed, because destroying sends messages and a hook may
    // refer to variables of a test that has ended.
    g_hook = nullptr;
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    MSG m;
    // Messages still in the queue would otherwise turn up in the next test.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // The default 208 x 127 at (10,20) leaves a client area of 200 x 100 at (14,43): 4 pixels of
  // frame on each side, plus 19 of caption at the top. A window that could not be made is returned
  // as null and not remembered.
  HWND make(DWORD style = WS_OVERLAPPEDWINDOW, int x = 10, int y = 20, int w = 208, int h = 127,
            DWORD ex_style = 0) {
    HWND hwnd = CreateWindowExA(ex_style, "GeometryClass", "geometry", style, x, y, w, h, nullptr,
                                nullptr, nullptr, nullptr);
    if (hwnd) made_.push_back(hwnd);
    return hwnd;
  }
  static RECT frame_of(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  }
  static RECT client_of(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
  }
  // The messages (and their WINDOWPOS flags) the procedure sees in `step`.
  template <typename Step>
  std::vector<std::string> messages_of(Step step) {
    std::vector<std::string> seen;
    // The flag is left alone, so the default handling still runs and sends the messages that
    // depend on it, such as WM_MOVE and WM_SIZE. The hook refers to the local list and must be
    // removed before this method returns.
    g_hook = [&seen](HWND, UINT m, WPARAM, LPARAM l, bool*) -> LRESULT {
      // A message without a name below stays in the list as its number, so an unexpected one makes
      // the comparison fail instead of going unnoticed.
      std::string name = std::to_string(m);
      switch (m) {
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED: {
          char flags[16];
          // The flags are read as the message arrives, before the default handling can change the
          // structure.
          snprintf(flags, sizeof flags, "%04X", reinterpret_cast<WINDOWPOS*>(l)->flags);
          name = std::string(m == WM_WINDOWPOSCHANGING ? "changing " : "changed ") + flags;
          break;
        }
        case WM_GETMINMAXINFO:
          name = "getminmaxinfo";
          break;
        case WM_NCCALCSIZE:
          name = "nccalcsize";
          break;
        case WM_NCPAINT:
          name = "ncpaint";
          break;
        case WM_ERASEBKGND:
          name = "erase";
          break;
        case WM_MOVE:
          name = "move";
          break;
        case WM_SIZE:
          name = "size";
          break;
        case WM_ACTIVATEAPP:
          name = "activateapp";
          break;
        case WM_NCACTIVATE:
          name = "ncactivate";
          break;
        case WM_ACTIVATE:
          name = "activate";
          break;
        case WM_SETFOCUS:
          name = "setfocus";
          break;
        default:
          break;
      }
      seen.push_back(name);
      return 0;
    };
    step();
    g_hook = nullptr;
    return seen;
  }
  std::vector<HWND> made_;
};

// AdjustWindowRectEx reads the style as given: WS_OVERLAPPED alone has no
// caption there, though a window made with it gets one.
TEST_F(Geometry, AdjustWindowRectGivesTheFrameOfEachStyle) {
  struct Case {
    DWORD style, ex_style;
    BOOL menu;
    RECT expected;  // for the client rectangle 10,10,650,490
  };
  // In the first case 4 pixels of frame turn 10,650,490 into 6,654,494, and the top becomes 10 - 4
  // - 19 = -13. A menu takes another 19, giving -32. A caption without a sizing frame uses a
  // 3-pixel border, a client edge adds 2 on each side, and a tool window's caption is 16 high.
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, FALSE, {6, -13, 654, 494}},
      {WS_OVERLAPPEDWINDOW, 0, TRUE, {6, -32, 654, 494}},
      {WS_OVERLAPPED, 0, FALSE, {10, 10, 650, 490}},
      {WS_CAPTION, 0, FALSE, {7, -12, 653, 493}},
      {WS_POPUP, 0, FALSE, {10, 10, 650, 490}},
      {WS_POPUP | WS_BORDER, 0, FALSE, {9, 9, 651, 491}},
      {WS_POPUP | WS_DLGFRAME, 0, FALSE, {7, 7, 653, 493}},
      {WS_POPUP | WS_THICKFRAME, 0, FALSE, {6, 6, 654, 494}},
      {WS_POPUPWINDOW, 0, FALSE, {9, 9, 651, 491}},
      {WS_CHILD | WS_BORDER, 0, FALSE, {9, 9, 651, 491}},
      {WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE, FALSE, {4, -15, 656, 496}},
      {WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, FALSE, {6, -13, 654, 494}},
      {WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, FALSE, {6, -10, 654, 494}},
      {WS_POPUP, WS_EX_CLIENTEDGE, FALSE, {8, 8, 652, 492}},
      {WS_POPUP, WS_EX_STATICEDGE, FALSE, {9, 9, 651, 491}},
      {WS_POPUP, WS_EX_DLGMODALFRAME, FALSE, {7, 7, 653, 493}},
  };
  for (const Case& c : cases) {
    // The call changes the rectangle in place, so each case needs a new one.
    RECT r{10, 10, 650, 490};
    ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, c.menu, c.ex_style));
    EXPECT_EQ(text(r), text(c.expected)) << std::hex << c.style << " ex " << c.ex_style;
    // AdjustWindowRect takes no extended style, so the two calls can agree only where that is
    // zero.
    if (!c.ex_style) {
      RECT plain{10, 10, 650, 490};
      ASSERT_TRUE(AdjustWindowRect(&plain, c.style, c.menu));
      EXPECT_EQ(text(plain), text(r)) << std::hex << c.style;
    }
  }
  EXPECT_FALSE(AdjustWindowRect(nullptr, WS_OVERLAPPEDWINDOW, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// A window made with the frame AdjustWindowRectEx gives for a client size
// has that client size, whatever the (extended) style.
TEST_F(Geometry, WindowsMadeFromAdjustedRectanglesHaveTheClientAsked) {
  struct Case {
    DWORD style, ex_style;
  };
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 0},
      {WS_CAPTION | WS_SYSMENU, 0},
      {WS_POPUP, 0},
      {WS_POPUP | WS_BORDER, 0},
      {WS_POPUP | WS_THICKFRAME, 0},
      {WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE},
      {WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW},
      {WS_POPUP, WS_EX_DLGMODALFRAME},
  };
  for (const Case& c : cases) {
    // The frame grows outwards from zero, so left and top become negative and the size has to be
    // taken as a difference. An overlapped window gives -4,-23,324,204, which is 328 x 227.
    RECT r{0, 0, 320, 200};
    AdjustWindowRectEx(&r, c.style, FALSE, c.ex_style);
    HWND hwnd = make(c.style, 0, 0, r.right - r.left, r.bottom - r.top, c.ex_style);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(text(client_of(hwnd)), "0,0,320,200") << std::hex << c.style << " ex " << c.ex_style;
  }
}

TEST_F(Geometry, ClientAndScreenCoordinatesFollowTheClientArea) {
  HWND hwnd = make();  // client area at (14,43)
  POINT p{5, 6};
  ASSERT_TRUE(ClientToScreen(hwnd, &p));
  EXPECT_EQ(p.x, 19);
  EXPECT_EQ(p.y, 49);
  ASSERT_TRUE(ScreenToClient(hwnd, &p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  // The client origin moves to (-30 + 4, 100 + 23), or (-26,123); a position left of the screen
  // stays negative.
  MoveWindow(hwnd, -30, 100, 208, 127, TRUE);
  p = POINT{0, 0};
  ClientToScreen(hwnd, &p);
  EXPECT_EQ(p.x, -26);
  EXPECT_EQ(p.y, 123);

  EXPECT_FALSE(ClientToScreen(hwnd, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The fixture still remembers this handle, and the IsWindow check in TearDown skips it.
  HWND gone = make();
  DestroyWindow(gone);
  p = POINT{1, 2};
  EXPECT_FALSE(ScreenToClient(gone, &p));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(p.x, 1) << "a failed call leaves the point";
  for (auto query : {IsWindowVisible, IsZoomed, IsIconic}) {
    // FALSE is also a proper answer for a living window, so only the last error shows that the
    // handle was refused.
    SetLastError(0);
    EXPECT_FALSE(query(gone));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  }
  EXPECT_FALSE(MoveWindow(gone, 0, 0, 10, 10, TRUE));
  EXPECT_FALSE(SetWindowPos(gone, nullptr, 0, 0, 10, 10, 0));
  EXPECT_EQ(SetFocus(gone), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// The messages of each kind of change and the flags WM_WINDOWPOSCHANGED
// reports for it, as Win32 gives them on a shown window.
TEST_F(Geometry, MovesAndSizesSendTheirMessagesAndFlags) {
  HWND hwnd = make();
  // Shown first, because a hidden window gets no painting messages, as the later steps check.
  ShowWindow(hwnd, SW_SHOWNORMAL);
  using V = std::vector<std::string>;
  // 0014 is SWP_NOZORDER with SWP_NOACTIVATE. In the steps that follow, the "changed" flags gain
  // 0800 where the client size stayed and 1000 where its position stayed. Here both changed, so
  // neither is added.
  EXPECT_EQ(messages_of([&] { MoveWindow(hwnd, 30, 40, 300, 200, TRUE); }),
            (V{"changing 0014", "getminmaxinfo", "nccalcsize", "ncpaint", "erase", "changed 0014",
               "move", "size"}));
  // Asking for no repaint adds SWP_NOREDRAW, giving 001C. The size turns out equal, so SWP_NOSIZE
  // and 0800 join it: 001C + 0001 + 0800 = 081D.
  EXPECT_EQ(messages_of([&] { MoveWindow(hwnd, 50, 60, 300, 200, FALSE); }),
            (V{"changing 001C", "getminmaxinfo", "changed 081D", "move"}))
      << "the same size: a move only, nothing painted";
  EXPECT_EQ(
      messages_of([&] { SetWindowPos(hwnd, nullptr, 0, 0, 310, 210, SWP_NOMOVE | SWP_NOZORDER); }),
      (V{"changing 0006", "getminmaxinfo", "nccalcsize", "ncpaint", "erase", "changed 1006",
         "size"}));
  EXPECT_EQ(messages_of([&] { SetWindowPos(hwnd, HWND_TOP, 70, 80, 0, 0, SWP_NOSIZE); }),
            (V{"changing 0001", "changed 0805", "move"}))
      << "on top already: SWP_NOZORDER added";
  // Nothing moves, but SWP_FRAMECHANGED alone forces the frame to be calculated and painted again.
  // The client area is not erased, and 1800 reports that it kept both place and size.
  EXPECT_EQ(messages_of([&] {
              SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
            }),
            (V{"changing 0027", "nccalcsize", "ncpaint", "changed 1827"}));
  EXPECT_EQ(
      messages_of([&] { SetWindowPos(hwnd, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER); }),
      (V{"changing 0006", "getminmaxinfo", "nccalcsize", "ncpaint", "changed 1006", "size"}))
      << "a shrink uncovers nothing to erase";
  // The position comes from the SWP_NOSIZE step and the size from the last one: 70 + 200 and 80 +
  // 100. The client area is 8 narrower and 27 lower than the frame.
  EXPECT_EQ(text(frame_of(hwnd)), "70,80,270,180");
  EXPECT_EQ(text(client_of(hwnd)), "0,0,192,73");

  // Hidden: position and size change without painting.
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_EQ(messages_of([&] { MoveWindow(hwnd, 0, 0, 400, 300, TRUE); }),
            (V{"changing 0014", "getminmaxinfo", "nccalcsize", "changed 0014", "move", "size"}));
  EXPECT_EQ(messages_of([&] {
              SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
            }),
            (V{"changing 0043", "activateapp", "ncactivate", "activate", "setfocus", "ncpaint",
               "erase", "changed 1847"}))
      << "SW_HIDE took the activation: showing without SWP_NOACTIVATE gives it back";
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(messages_of([&] {
              SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW);
            }),
            (V{"changing 0083", "changed 1887"}));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetActiveWindow(), hwnd) << "SetWindowPos hides without deactivating";
}

// The default handling of WM_WINDOWPOSCHANGING holds a window that tracks
// its size within the tracking sizes of WM_GETMINMAXINFO; a pop-up without a
// sizing frame is as large as asked; a procedure may set other limits.
TEST_F(Geometry, SizesStayWithinTheTrackingSizes) {
  struct Case {
    DWORD style;
    int cx, cy;
    int width, height;  // of the frame
  };
  // The largest tracked size is the screen plus 12 each way, 1036 x 780, and the smallest is 112 x
  // 27, which negative requests also end at. The plain pop-up is not held to these, though a
  // negative width still becomes 0.
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 5000, 5000, 1036, 780}, {WS_OVERLAPPEDWINDOW, 10, 5, 112, 27},
      {WS_OVERLAPPEDWINDOW, -10, -20, 112, 27},     {WS_POPUP | WS_THICKFRAME, 3000, 20, 1036, 27},
      {WS_POPUP, 1500, 1200, 1500, 1200},           {WS_POPUP, -5, 3, 0, 3},
  };
  for (const Case& c : cases) {
    HWND hwnd = make(c.style);
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER));
    RECT f = frame_of(hwnd);
    EXPECT_EQ(f.right - f.left, c.width) << std::hex << c.style << std::dec << " " << c.cx;
    EXPECT_EQ(f.bottom - f.top, c.height) << std::hex << c.style << std::dec << " " << c.cy;
    // The platform's own record of the client width has to agree with what GetClientRect reports.
    EXPECT_EQ(zorvic::user::get_window(hwnd)->client.width, client_of(hwnd).right);
  }
  EXPECT_EQ(GetSystemMetrics(SM_CXMAXTRACK), 1036);
  EXPECT_EQ(GetSystemMetrics(SM_CYMAXTRACK), 780);
  EXPECT_EQ(GetSystemMetrics(SM_CXMINTRACK), 112);
  EXPECT_EQ(GetSystemMetrics(SM_CYMINTRACK), 27);

  // Made before the hook is installed, so its creation still uses the default limits.
  HWND limited = make();
  g_hook = [](HWND, UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT {
    if (m != WM_GETMINMAXINFO) return 0;
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    mmi->ptMaxTrackSize = POINT{300, 200};
    mmi->ptMinTrackSize = POINT{150, 100};
    *handled = true;
    return 0;
  };
  // The width 800 is cut to the hook's maximum of 300, and the height 50 is raised to its minimum
  // of 100.
  MoveWindow(limited, 0, 0, 800, 50, TRUE);
  EXPECT_EQ(text(frame_of(limited)), "0,0,300,100");

  // A procedure that answers WM_WINDOWPOSCHANGING itself gets the size it
  // asks for, and may change it.
  g_hook = [](HWND, UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT {
    if (m != WM_WINDOWPOSCHANGING) return 0;
    auto* pos = reinterpret_cast<WINDOWPOS*>(l);
    // Only the width is rewritten, so a request for 2000 x 40 ends as 123 x 40: the move is
    // carried out from the very structure the procedure edited.
    pos->cx = 123;
    *handled = true;
    return 0;
  };
  MoveWindow(limited, 0, 0, 2000, 40, TRUE);
  EXPECT_EQ(text(frame_of(limited)), "0,0,123,40");
}

// Growing marks what it uncovers for painting and erases it with the class
// brush at once, keeping the pixels of a side that did not grow; growing
// without a repaint (SWP_NOREDRAW) leaves the new area to the program;
// shrinking takes the cut-off part out of the update area.
TEST_F(Geometry, ResizingErasesAndMarksOnlyWhatItUncovers) {
  HWND hwnd = make();  // client 200 x 100
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Showing the window marks it for painting; this clears that, so the rectangle BeginPaint
  // reports later comes from the resize alone.
  ValidateRect(hwnd, nullptr);
  // The same device context is used across the resizes, so the pixel checks also show that it
  // keeps following the window.
  HDC dc = GetDC(hwnd);
  SetPixel(dc, 10, 10, RGB(255, 0, 0));
  MoveWindow(hwnd, 10, 20, 208, 227, TRUE);  // client 200 x 200: taller only
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0)) << "above the uncovered strip: kept";
  EXPECT_EQ(GetPixel(dc, 50, 150), RGB(255, 255, 255)) << "uncovered below: erased";
  PAINTSTRUCT ps;
  // BeginPaint reports the update area and also empties it, so the next step starts with nothing
  // marked.
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  EXPECT_EQ(text(ps.rcPaint), "0,100,200,200") << "only the new strip is to be painted";

  MoveWindow(hwnd, 10, 20, 408, 327, FALSE);  // client 400 x 300, no repaint
  EXPECT_EQ(GetPixel(dc, 350, 250), RGB(0, 0, 0)) << "not erased";
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  EXPECT_EQ(text(ps.rcPaint), "0,0,0,0") << "nothing marked: the program redraws if it wants";

  // The whole 400 x 300 client area is marked first, so that shrinking has something to cut down
  // to 120 x 50.
  InvalidateRect(hwnd, nullptr, FALSE);
  MoveWindow(hwnd, 10, 20, 128, 77, TRUE);  // client 120 x 50
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  EXPECT_EQ(text(ps.rcPaint), "0,0,120,50") << "the update area within the client area";
  EXPECT_EQ(zorvic::user::get_window(hwnd)->client.width, 120) << "the surface follows";
}

// The metrics describe the frame the platform gives windows and the
// screen: a maximised window's frame and client area, the sizing frame and
// caption of an overlapped window.
TEST_F(Geometry, SystemMetricsAgreeWithTheWindowsMade) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // The window has to sit at (0,0), because the checks below use the right and bottom edges as
  // width and height. The frame takes 8 and 27, which leaves a client area of 640 x 480.
  HWND hwnd = make(WS_OVERLAPPEDWINDOW, 0, 0, 648, 507);
  RECT client = client_of(hwnd), frame = frame_of(hwnd);
  EXPECT_EQ(frame.right - client.right, 2 * GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(frame.bottom - client.bottom,
            2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(GetSystemMetrics(SM_CXSIZEFRAME), GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(GetSystemMetrics(SM_CXFIXEDFRAME), GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);

  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  frame = frame_of(hwnd);
  client = client_of(hwnd);
  EXPECT_EQ(frame.right - frame.left, GetSystemMetrics(SM_CXMAXIMIZED));
  EXPECT_EQ(frame.bottom - frame.top, GetSystemMetrics(SM_CYMAXIMIZED));
  // A maximised window starts one frame width left of the screen, so its sizing border lies
  // outside the visible area.
  EXPECT_EQ(frame.left, -GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXFULLSCREEN));
  EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYFULLSCREEN));

  ShowWindow(hwnd, SW_MINIMIZE);
  frame = frame_of(hwnd);
  EXPECT_EQ(frame.right - frame.left, GetSystemMetrics(SM_CXMINIMIZED));
  EXPECT_EQ(frame.bottom - frame.top, GetSystemMetrics(SM_CYMINIMIZED));

  struct Fixed {
    int index, value;
  };
  // The border, dialog frame, caption and edge values are the same 1, 3, 19 and 2 pixels the frame
  // table above is built from. The last two indexes are unknown ones, for which the answer is 0.
  const Fixed fixed[] = {
      {SM_CXBORDER, 1},
      {SM_CXDLGFRAME, 3},
      {SM_CYCAPTION, 19},
      {SM_CXICON, 32},
      {SM_CXSMICON, 16},
      {SM_CXCURSOR, 32},
      {SM_CMOUSEBUTTONS, 3},
      {SM_MOUSEWHEELPRESENT, 1},
      {SM_CXDOUBLECLK, 4},
      {SM_CXVSCROLL, 17},
      {SM_CYHSCROLL, 17},
      {SM_CXEDGE, 2},
      {SM_CMONITORS, 1},
      {SM_SWAPBUTTON, 0},
      {9999, 0},
      {-1, 0},
  };
  for (const Fixed& f : fixed) EXPECT_EQ(GetSystemMetrics(f.index), f.value) << f.index;
}

// The calls appear in the trace by name, the flags in hex.
TEST_F(Geometry, CallsAreTraced) {
  HWND hwnd = make();
  // Started after the window is made, so its creation is not recorded.
  zorvic::trace::Recorder rec;
  SetWindowPos(hwnd, HWND_TOP, 1, 2, 300, 200, SWP_NOZORDER);
  GetSystemMetrics(SM_CXSCREEN);
  // Picking lines by call name leaves out whatever messages the move itself puts into the trace.
  auto lines = rec.only({"SetWindowPos", "GetSystemMetrics"});
  ASSERT_EQ(lines.size(), 2u);
  const std::string name = zorvic::trace::handle_name(hwnd);
  // The trace writes HWND_TOP by name but the flags as eight hex digits, so SWP_NOZORDER appears
  // as 0x00000004. The metric in the next line is given as its plain index, 0.
  EXPECT_EQ(lines[0], "SetWindowPos(" + name + ", HWND_TOP, 1, 2, 300, 200, 0x00000004) = 1");
  EXPECT_EQ(lines[1], "GetSystemMetrics(0) = 1024");
}

}  // namespace
