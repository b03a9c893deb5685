// The messages ShowWindow and DestroyWindow send, read from the call trace
// with their nesting: the first show's WM_SIZE and WM_MOVE, the position
// flags of showing and hiding, the focus that comes from the default
// handling of WM_ACTIVATE, maximising, minimising and restoring, and a
// WM_QUIT a program posts itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "user/user.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  unsetenv("ZORVIC_TRACE");
  return true;
}();

// What the window procedure does beyond passing messages on.
enum class Mode { plain, handles_position_changed, swallows_activate };
Mode g_mode = Mode::plain;

LRESULT CALLBACK order_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (g_mode == Mode::handles_position_changed && message == WM_WINDOWPOSCHANGED) return 0;
  if (g_mode == Mode::swallows_activate && message == WM_ACTIVATE) return 0;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The calls into the window procedure a recorder saw, one a line: the
// message and its values as the trace prints them, indented by two spaces
// for each procedure call it is nested in (through DefWindowProcA).
std::vector<std::string> procedure_calls(const zorvic::trace::Recorder& rec,
                                         const std::string& window) {
  const std::string prefix = "WindowProc(" + window + ", ";
  std::vector<std::pair<size_t, std::string>> calls;  // indentation, call
  size_t outer = std::string::npos;
  for (const std::string& line : rec.text()) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string call = line.substr(start + prefix.size());
    size_t end = call.rfind(") {");
    if (end == std::string::npos) end = call.rfind(") = ");
    calls.emplace_back(start, call.substr(0, end));
    outer = std::min(outer, start);
  }
  // Each WindowProc and DefWindowProcA pair nests four spaces deeper.
  std::vector<std::string> out;
  for (const auto& [start, call] : calls)
    out.push_back(std::string((start - outer) / 2, ' ') + call);
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

class ShowOrder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = order_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ShowOrderClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override {
    g_mode = Mode::plain;
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // A 200 x 100 client area at (14,43) on the screen.
  HWND make() {
    HWND hwnd = CreateWindowExA(0, "ShowOrderClass", "order", WS_OVERLAPPEDWINDOW, 10, 20, 208, 127,
                                nullptr, nullptr, nullptr, nullptr);
    if (hwnd) made_.push_back(hwnd);
    return hwnd;
  }
  // The procedure calls `step` causes, as procedure_calls gives them.
  template <typename Step>
  std::string calls_of(HWND hwnd, Step step) {
    const std::string name = zorvic::trace::handle_name(hwnd);  // stale once destroyed
    zorvic::trace::Recorder rec;
    step();
    return joined(procedure_calls(rec, name));
  }
  std::vector<HWND> made_;
};

const char* const kFirstShow =
    "WM_SHOWWINDOW, 1, 0\n"
    "WM_WINDOWPOSCHANGING, 0, {(0,0) 0x0, flags 0x00000043}\n"
    "WM_ACTIVATEAPP, 1, 0\n"
    "WM_NCACTIVATE, 1, 0\n"
    "WM_ACTIVATE, 1, null\n"
    "  WM_SETFOCUS, null, 0\n"
    "WM_NCPAINT, 0x00000001, 0\n"
    "WM_ERASEBKGND, $D, 0\n"
    "WM_WINDOWPOSCHANGED, 0, {(10,20) 208x127, flags 0x00001847}\n"
    "WM_SIZE, 0, 200x100\n"
    "WM_MOVE, 0, (14,43)\n";

std::string with_dc(std::string text, HWND hwnd) {
  const std::string dc = zorvic::trace::handle_name(GetDC(hwnd));
  for (size_t at; (at = text.find("$D")) != std::string::npos;) text.replace(at, 2, dc);
  return text;
}

// WM_SIZE and WM_MOVE come from ShowWindow itself the first time, after
// WM_WINDOWPOSCHANGED, whether or not the procedure passes that on; a
// later show of a window that has not moved sends neither.
TEST_F(ShowOrder, FirstShowSendsSizeAndMoveWhateverTheProcedureDoes) {
  for (Mode mode : {Mode::plain, Mode::handles_position_changed}) {
    g_mode = mode;
    HWND hwnd = make();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(calls_of(hwnd, [&] { ShowWindow(hwnd, SW_SHOWNORMAL); }), with_dc(kFirstShow, hwnd))
        << "mode " << static_cast<int>(mode);
    EXPECT_EQ(calls_of(hwnd, [&] { ShowWindow(hwnd, SW_SHOWNORMAL); }), "")
        << "a shown window shown again";
    ShowWindow(hwnd, SW_HIDE);
    std::string again = calls_of(hwnd, [&] { ShowWindow(hwnd, SW_SHOW); });
    EXPECT_EQ(again.find("WM_SIZE"), std::string::npos) << again;
    EXPECT_EQ(again.find("WM_MOVE"), std::string::npos) << again;
    DestroyWindow(hwnd);
  }
}

// Showing and hiding keep size and place (SWP_NOSIZE | SWP_NOMOVE), and
// WM_WINDOWPOSCHANGED says the client area kept both (SWP_NOCLIENTSIZE |
// SWP_NOCLIENTMOVE) and that the window was on top already (SWP_NOZORDER).
TEST_F(ShowOrder, ShowHideAndDestroyCarryWin32PositionFlags) {
  HWND hwnd = make();
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_EQ(calls_of(hwnd, [&] { ShowWindow(hwnd, SW_HIDE); }),
            "WM_SHOWWINDOW, 0, 0\n"
            "WM_WINDOWPOSCHANGING, 0, {(0,0) 0x0, flags 0x00000083}\n"
            "WM_WINDOWPOSCHANGED, 0, {(10,20) 208x127, flags 0x00001887}\n"
            "WM_NCACTIVATE, 0, 0\n"
            "WM_ACTIVATE, 0, null\n"
            "WM_ACTIVATEAPP, 0, 0\n"
            "WM_KILLFOCUS, null, 0\n");
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(calls_of(hwnd, [&] { ShowWindow(hwnd, SW_SHOW); }),
            with_dc("WM_SHOWWINDOW, 1, 0\n"
                    "WM_WINDOWPOSCHANGING, 0, {(0,0) 0x0, flags 0x00000043}\n"
                    "WM_ACTIVATEAPP, 1, 0\n"
                    "WM_NCACTIVATE, 1, 0\n"
                    "WM_ACTIVATE, 1, null\n"
                    "  WM_SETFOCUS, null, 0\n"
                    "WM_NCPAINT, 0x00000001, 0\n"
                    "WM_ERASEBKGND, $D, 0\n"
                    "WM_WINDOWPOSCHANGED, 0, {(10,20) 208x127, flags 0x00001847}\n",
                    hwnd));
  EXPECT_EQ(calls_of(hwnd, [&] { DestroyWindow(hwnd); }),
            "WM_WINDOWPOSCHANGING, 0, {(0,0) 0x0, flags 0x00000097}\n"
            "WM_WINDOWPOSCHANGED, 0, {(10,20) 208x127, flags 0x00001897}\n"
            "WM_NCACTIVATE, 0, 0\n"
            "WM_ACTIVATE, 0, null\n"
            "WM_ACTIVATEAPP, 0, 0\n"
            "WM_KILLFOCUS, null, 0\n"
            "WM_DESTROY, 0, 0\n"
            "WM_NCDESTROY, 0, 0\n");
}

// A procedure that does not pass WM_ACTIVATE on is active but gets no
// focus; SetFocus then gives it.
TEST_F(ShowOrder, FocusComesFromTheDefaultHandlingOfActivation) {
  g_mode = Mode::swallows_activate;
  HWND hwnd = make();
  std::string calls = calls_of(hwnd, [&] { ShowWindow(hwnd, SW_SHOWNORMAL); });
  EXPECT_NE(calls.find("WM_ACTIVATE, 1, null\n"), std::string::npos) << calls;
  EXPECT_EQ(calls.find("WM_SETFOCUS"), std::string::npos) << calls;
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(calls_of(hwnd, [&] { EXPECT_EQ(SetFocus(hwnd), nullptr); }), "WM_SETFOCUS, null, 0\n");
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_EQ(calls_of(hwnd, [&] { EXPECT_EQ(SetFocus(nullptr), hwnd); }), "WM_KILLFOCUS, null, 0\n");
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), hwnd) << "the window stays active without the focus";
}

// Two windows: activating the second takes the focus from the first
// inside the second's WM_ACTIVATE, each message naming the other window.
TEST_F(ShowOrder, ActivationMovesTheFocusBetweenWindows) {
  HWND first = make();
  HWND second = make();
  ShowWindow(first, SW_SHOWNORMAL);
  ASSERT_EQ(GetFocus(), first);
  zorvic::trace::Recorder rec;
  ShowWindow(second, SW_SHOWNORMAL);
  std::vector<std::string> order;
  for (const std::string& line : rec.text())
    if (line.find("WindowProc(") != std::string::npos &&
        (line.find("ACTIVATE") != std::string::npos || line.find("FOCUS") != std::string::npos))
      order.push_back(line.substr(line.find_first_not_of(' ')));
  const std::string a = zorvic::trace::handle_name(first);
  const std::string b = zorvic::trace::handle_name(second);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "WindowProc(" + a + ", WM_NCACTIVATE, 0, 0) {",
                       "WindowProc(" + a + ", WM_ACTIVATE, 0, " + b + ") {",
                       "WindowProc(" + b + ", WM_NCACTIVATE, 1, 0) {",
                       "WindowProc(" + b + ", WM_ACTIVATE, 1, " + a + ") {",
                       "WindowProc(" + a + ", WM_KILLFOCUS, " + b + ", 0) {",
                       "WindowProc(" + b + ", WM_SETFOCUS, " + a + ", 0) {",
                   }));
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(GetActiveWindow(), second);
}

// Maximising a hidden window: ShowWindow asks for the maximised place,
// the default handling of WM_WINDOWPOSCHANGING asks again for the limits;
// no WM_SHOWWINDOW; WM_MOVE and WM_SIZE come once, from the default
// handling of WM_WINDOWPOSCHANGED.
TEST_F(ShowOrder, MaximisingAHiddenWindowAndRestoringIt) {
  HWND hwnd = make();
  const char* minmax =
      "WM_GETMINMAXINFO, 0, {max (1032,776), at (-4,-4), min track (112,27), max track "
      "(1036,780)}";
  EXPECT_EQ(calls_of(hwnd, [&] { ShowWindow(hwnd, SW_SHOWMAXIMIZED); }),
            with_dc(std::string(minmax) +
                        "\n"
                        "WM_WINDOWPOSCHANGING, 0, {(-4,-4) 1032x776, flags 0x00008060}\n"
                        "  " +
                        minmax +
                        "\n"
                        "WM_NCCALCSIZE, 1, {-4,-4,1028,772}\n"
                        "WM_ACTIVATEAPP, 1, 0\n"
                        "WM_NCACTIVATE, 1, 0\n"
                        "WM_ACTIVATE, 1, null\n"
                        "  WM_SETFOCUS, null, 0\n"
                        "WM_NCPAINT, 0x00000001, 0\n"
                        "WM_ERASEBKGND, $D, 0\n"
                        "WM_WINDOWPOSCHANGED, 0, {(-4,-4) 1032x776, flags 0x00008064}\n"
                        "  WM_MOVE, 0, (0,19)\n"
                        "  WM_SIZE, 2, 1024x749\n",
                    hwnd));
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_NE(zorvic::user::get_window(hwnd)->style & WS_MAXIMIZE, 0u);

  // Back to the normal place: the client area shrinks, so nothing is
  // uncovered to erase.
  EXPECT_EQ(calls_of(hwnd, [&] { ShowWindow(hwnd, SW_RESTORE); }),
            std::string("WM_WINDOWPOSCHANGING, 0, {(10,20) 208x127, flags 0x00008020}\n"
                        "  ") +
                minmax +
                "\n"
                "WM_NCCALCSIZE, 1, {10,20,218,147}\n"
                "WM_NCPAINT, 0x00000001, 0\n"
                "WM_WINDOWPOSCHANGED, 0, {(10,20) 208x127, flags 0x00008024}\n"
                "  WM_MOVE, 0, (14,43)\n"
                "  WM_SIZE, 0, 200x100\n");
  EXPECT_FALSE(IsZoomed(hwnd));
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 147);
}

// Minimising takes the focus first, gives the window an empty client area
// at its minimised place, then gives up activation; restoring brings back
// the place, the size, activation and the focus, and erases the client area.
TEST_F(ShowOrder, MinimisingAndRestoring) {
  HWND hwnd = make();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  const char* minmax =
      "WM_GETMINMAXINFO, 0, {max (1032,776), at (-4,-4), min track (112,27), max track "
      "(1036,780)}";
  EXPECT_EQ(calls_of(hwnd, [&] { ShowWindow(hwnd, SW_MINIMIZE); }),
            std::string("WM_KILLFOCUS, null, 0\n"
                        "WM_WINDOWPOSCHANGING, 0, {(-32000,-32000) 160x24, flags 0x00008174}\n"
                        "  ") +
                minmax +
                "\n"
                "WM_NCCALCSIZE, 1, {-32000,-32000,-31840,-31976}\n"
                "WM_WINDOWPOSCHANGED, 0, {(-32000,-32000) 160x24, flags 0x00008134}\n"
                "  WM_MOVE, 0, (-32000,-32000)\n"
                "  WM_SIZE, 1, 0x0\n"
                "WM_NCACTIVATE, 0, 0\n"
                "WM_ACTIVATE, 65536, null\n"
                "WM_ACTIVATEAPP, 0, 0\n");
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 0);
  EXPECT_EQ(client.bottom, 0);

  EXPECT_EQ(calls_of(hwnd, [&] { ShowWindow(hwnd, SW_RESTORE); }),
            with_dc(std::string("WM_WINDOWPOSCHANGING, 0, {(10,20) 208x127, flags 0x00008120}\n"
                                "  ") +
                        minmax +
                        "\n"
                        "WM_NCCALCSIZE, 1, {10,20,218,147}\n"
                        "WM_ACTIVATEAPP, 1, 0\n"
                        "WM_NCACTIVATE, 1, 0\n"
                        "WM_ACTIVATE, 1, null\n"
                        "  WM_SETFOCUS, null, 0\n"
                        "WM_NCPAINT, 0x00000001, 0\n"
                        "WM_ERASEBKGND, $D, 0\n"
                        "WM_WINDOWPOSCHANGED, 0, {(10,20) 208x127, flags 0x00008124}\n"
                        "  WM_MOVE, 0, (14,43)\n"
                        "  WM_SIZE, 0, 200x100\n",
                    hwnd));
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(GetFocus(), hwnd);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(GetPixel(dc, 199, 99), RGB(255, 255, 255)) << "the restored client area is erased";
}

// A window minimised from the maximised state is restored to it; the
// desktop's own minimise and restore take the same paths as ShowWindow.
TEST_F(ShowOrder, RestoringFromMinimisedReturnsToTheMaximisedStateAndTheDesktopMinimises) {
  HWND hwnd = make();
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_FALSE(IsZoomed(hwnd));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(hwnd));
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 749);

  zorvic::user::Window* w = zorvic::user::get_window(hwnd);
  ShowWindow(hwnd, SW_RESTORE);  // normal again
  std::string minimised =
      calls_of(hwnd, [&] { EXPECT_TRUE(zorvic::user::set_minimized(w, true)); });
  ShowWindow(hwnd, SW_RESTORE);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  std::string by_show = calls_of(hwnd, [&] { ShowWindow(hwnd, SW_MINIMIZE); });
  EXPECT_EQ(minimised, by_show);
  EXPECT_FALSE(zorvic::user::set_minimized(w, true)) << "minimised already";
  EXPECT_TRUE(zorvic::user::set_minimized(w, false));
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(GetFocus(), hwnd);
}

// A quit message the program posts itself ends GetMessage's loop as the
// one PostQuitMessage makes does.
TEST_F(ShowOrder, PostedQuitMessageEndsTheMessageLoop) {
  ASSERT_TRUE(PostMessageA(nullptr, WM_QUIT, 3, 0));
  MSG m{};
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  PostMessageA(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 1) << "other messages still give 1";
}

}  // namespace
