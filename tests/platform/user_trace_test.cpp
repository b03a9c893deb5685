// The window services in the call trace: a window's life (create, show,
// update, destroy) nested with the window procedure's calls and message
// names, identical in two runs; messages a program makes printed without
// following their lParam; timer procedures traced; and the platform's own
// work (default handling) never appearing as calls of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/xvfb.h"
#include "user/user.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

using zorvic::trace::handle_name;

// Drives the window services while a trace recorder is in scope and compares what it recorded with
// exact expected text. One window class and this procedure serve all the tests. The procedure
// answers WM_PAINT itself and hands everything else to DefWindowProcA, so most messages show up as
// a WindowProc entry with a default call nested in it. one_life() produces a complete window
// trace, used directly by the first test and through child processes by the second. The remaining
// tests share a fixture whose window exists before their recorder starts, so its creation stays
// out of their expected text.
LRESULT CALLBACK painting_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    // The pair draws nothing, but it validates the update area, so WM_PAINT does not keep coming
    // back, and it puts two nested calls in the trace.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void register_class() {
  // The static initialiser registers the class once per process, however many tests call this;
  // registering the same name again would fail. Each later call only checks the stored result
  // again.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = painting_proc;
    // The erase checks depend on this brush: they expect white, 0x00FFFFFF, in client pixels.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "TraceClass";
    return RegisterClassA(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
}

// Copies of what one recorded life produced, so that a test can examine them after the recorder
// and the window are gone.
struct Life {
  std::vector<std::string> text;   // the recorder's text()
  std::vector<std::string> lines;  // its lines()
  std::string window, dc;          // the handles' trace names
  COLORREF erased = 0;             // a client pixel after the show
};

// Creates, shows, updates and destroys one window under a recorder.
Life one_life() {
  register_class();
  Life life;
  // Starts after the class is registered, so the trace opens with CreateWindowExA, as kLife
  // expects.
  zorvic::trace::Recorder rec;
  // The frame takes 4 pixels left, right and below and 23 above, so 208x127 at (10,20) gives the
  // 200x100 client at (14,43) that kLife shows in WM_SIZE and WM_MOVE.
  HWND hwnd = CreateWindowExA(0, "TraceClass", "Traced", WS_OVERLAPPEDWINDOW, 10, 20, 208, 127,
                              nullptr, nullptr, nullptr, nullptr);
  // If no window is found, the names stay empty, and the caller detects the failure by that.
  if (zorvic::user::Window* w = zorvic::user::get_window(hwnd)) {
    life.window = handle_name(hwnd);
    life.dc = handle_name(w->dc);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // Pixel (5,5), with pitch counted in pixels and not bytes. It is read before UpdateWindow, so
    // its colour comes from the erase during the show. Missing pixels give 0, which fails the
    // white check.
    life.erased = w->client.pixels ? w->client.pixels[5 * w->client.pitch + 5] : 0;
    UpdateWindow(hwnd);
    DestroyWindow(hwnd);
  }
  // Taken after DestroyWindow has returned, so the destruction messages are included.
  life.text = rec.text();
  life.lines = rec.lines();
  return life;
}

// Child mode: this binary run again by a test, printing one life's trace.
[[maybe_unused]] const bool child = [] {
  // This initialiser runs before main, so the settings are in place before any test creates a
  // window, and in child mode before one_life() below.
  setenv("ZORVIC_DISPLAY", "headless", 1);
  // kLife depends on this size: the maximised window there is 1032x776 at (-4,-4), the screen plus
  // 4 pixels on each side.
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  unsetenv("ZORVIC_TRACE");
  const char* mode = std::getenv("ZORVIC_TEST_CHILD");
  // In an ordinary run the variable is absent, and start-up goes on to the tests.
  if (!mode || std::string(mode) != "life") return false;
  for (const std::string& line : one_life().text) std::printf("%s\n", line.c_str());
  // _Exit does not flush stdio buffers, so without this the end of the trace could be lost.
  std::fflush(stdout);
  // Ends the process inside static initialisation, so main and the tests never run in the child.
  std::_Exit(0);
}();

// Replaces every occurrence, resuming after the inserted text so that a replacement containing the
// pattern is not matched again. The pattern must not be empty, or the search would match forever.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Puts a newline after the last line too, because kLife ends with one.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// $W: the window, $D: its context.
constexpr const char* kLife =
    R"(CreateWindowExA(0x00000000, "TraceClass", "Traced", 0x00CF0000, 10, 20, 208, 127, null, null, null, null) {
  WindowProc($W, WM_GETMINMAXINFO, 0, {max (1032,776), at (-4,-4), min track (112,27), max track (1036,780)}) {
    DefWindowProcA($W, WM_GETMINMAXINFO, 0, &MINMAXINFO) = 0
  } = 0
  WindowProc($W, WM_NCCREATE, 0, {class "TraceClass", name "Traced", style 0x00CF0000, ex 0x00000000, (10,20) 208x127, parent null}) {
    DefWindowProcA($W, WM_NCCREATE, 0, &CREATESTRUCTA) = 1
  } = 1
  WindowProc($W, WM_NCCALCSIZE, 0, {10,20,218,147}) {
    DefWindowProcA($W, WM_NCCALCSIZE, 0, &RECT) = 0
  } = 0
  WindowProc($W, WM_CREATE, 0, {class "TraceClass", name "Traced", style 0x00CF0000, ex 0x00000000, (10,20) 208x127, parent null}) {
    DefWindowProcA($W, WM_CREATE, 0, &CREATESTRUCTA) = 0
  } = 0
} = $W
ShowWindow($W, 1) {
  WindowProc($W, WM_SHOWWINDOW, 1, 0) {
    DefWindowProcA($W, WM_SHOWWINDOW, 1, 0) = 0
  } = 0
  WindowProc($W, WM_WINDOWPOSCHANGING, 0, {(0,0) 0x0, flags 0x00000043}) {
    DefWindowProcA($W, WM_WINDOWPOSCHANGING, 0, &WINDOWPOS) = 0
  } = 0
  WindowProc($W, WM_ACTIVATEAPP, 1, 0) {
    DefWindowProcA($W, WM_ACTIVATEAPP, 1, 0) = 0
  } = 0
  WindowProc($W, WM_NCACTIVATE, 1, 0) {
    DefWindowProcA($W, WM_NCACTIVATE, 1, 0) = 1
  } = 1
  WindowProc($W, WM_ACTIVATE, 1, null) {
    DefWindowProcA($W, WM_ACTIVATE, 1, null) {
      WindowProc($W, WM_SETFOCUS, null, 0) {
        DefWindowProcA($W, WM_SETFOCUS, null, 0) = 0
      } = 0
    } = 0
  } = 0
  WindowProc($W, WM_NCPAINT, 0x00000001, 0) {
    DefWindowProcA($W, WM_NCPAINT, 0x00000001, 0) = 0
  } = 0
  WindowProc($W, WM_ERASEBKGND, $D, 0) {
    DefWindowProcA($W, WM_ERASEBKGND, $D, 0) = 1
  } = 1
  WindowProc($W, WM_WINDOWPOSCHANGED, 0, {(10,20) 208x127, flags 0x00001847}) {
    DefWindowProcA($W, WM_WINDOWPOSCHANGED, 0, &WINDOWPOS) = 0
  } = 0
  WindowProc($W, WM_SIZE, 0, 200x100) {
    DefWindowProcA($W, WM_SIZE, 0, 200x100) = 0
  } = 0
  WindowProc($W, WM_MOVE, 0, (14,43)) {
    DefWindowProcA($W, WM_MOVE, 0, (14,43)) = 0
  } = 0
} = 0
UpdateWindow($W) {
  WindowProc($W, WM_PAINT, 0, 0) {
    BeginPaint($W, &PAINTSTRUCT) = $D -> {$D, erase 0, {0,0,200,100}}
    EndPaint($W, {$D, erase 0, {0,0,200,100}}) = 1
  } = 0
} = 1
DestroyWindow($W) {
  WindowProc($W, WM_WINDOWPOSCHANGING, 0, {(0,0) 0x0, flags 0x00000097}) {
    DefWindowProcA($W, WM_WINDOWPOSCHANGING, 0, &WINDOWPOS) = 0
  } = 0
  WindowProc($W, WM_WINDOWPOSCHANGED, 0, {(10,20) 208x127, flags 0x00001897}) {
    DefWindowProcA($W, WM_WINDOWPOSCHANGED, 0, &WINDOWPOS) = 0
  } = 0
  WindowProc($W, WM_NCACTIVATE, 0, 0) {
    DefWindowProcA($W, WM_NCACTIVATE, 0, 0) = 1
  } = 1
  WindowProc($W, WM_ACTIVATE, 0, null) {
    DefWindowProcA($W, WM_ACTIVATE, 0, null) = 0
  } = 0
  WindowProc($W, WM_ACTIVATEAPP, 0, 0) {
    DefWindowProcA($W, WM_ACTIVATEAPP, 0, 0) = 0
  } = 0
  WindowProc($W, WM_KILLFOCUS, null, 0) {
    DefWindowProcA($W, WM_KILLFOCUS, null, 0) = 0
  } = 0
  WindowProc($W, WM_DESTROY, 0, 0) {
    DefWindowProcA($W, WM_DESTROY, 0, 0) = 0
  } = 0
  WindowProc($W, WM_NCDESTROY, 0, 0) {
    DefWindowProcA($W, WM_NCDESTROY, 0, 0) = 0
  } = 0
} = 1
)";

TEST(UserTrace, WindowLifeIsNestedWithProcedureCallsAndMessageNames) {
  const Life life = one_life();
  ASSERT_FALSE(life.window.empty());
  EXPECT_EQ(joined(life.text), replaced(replaced(kLife, "$W", life.window), "$D", life.dc));
  EXPECT_EQ(life.erased, 0x00FFFFFFu) << "the default erase filled with the class brush";

  // lines(): the program's calls alone, one entry each, in the order they
  // were entered: the call that caused others comes first.
  ASSERT_GE(life.lines.size(), 3u);
  EXPECT_EQ(life.lines[0].rfind("CreateWindowExA(", 0), 0u) << life.lines[0];
  // The 3 is the length of " = ". For a window named hwnd1 this compares the last 8 characters, so
  // the entry must end in the returned handle.
  EXPECT_EQ(life.lines[0].substr(life.lines[0].size() - life.window.size() - 3),
            " = " + life.window);
  // This call was made inside CreateWindowExA, yet it is a separate entry here, without
  // indentation or braces.
  EXPECT_EQ(life.lines[1],
            "DefWindowProcA(" + life.window + ", WM_GETMINMAXINFO, 0, &MINMAXINFO) = 0");
  // Procedure calls appear in text() only.
  for (const std::string& line : life.lines) EXPECT_NE(line.rfind("WindowProc(", 0), 0u) << line;
}

TEST(UserTrace, TwoRunsGiveTheSameText) {
  // Each run in a fresh process: an address anywhere in the text (a record
  // behind lParam, a procedure) would differ between them.
  std::string texts[2];
  for (std::string& text : texts) {
    // The variable makes the initialiser above print a life and exit.
    zorvic::test::Child c = zorvic::test::spawn_self("none", {{"ZORVIC_TEST_CHILD", "life"}});
    ASSERT_GT(c.pid, 0);
    int status = 0;
    ASSERT_TRUE(zorvic::test::wait_child(c, 20000, &status));
    // Read once the child has ended, so the text is its whole output.
    text = zorvic::test::read_rest(c.out);
    close(c.out);
    close(c.err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Guards the comparison below: two empty outputs would also be equal.
  EXPECT_GT(texts[0].size(), 1000u);
  EXPECT_EQ(texts[0], texts[1]);
  // A fresh process names its first window hwnd1, so the name can be written out here.
  EXPECT_NE(texts[0].find("  WindowProc(hwnd1, WM_CREATE, 0, {class \"TraceClass\""),
            std::string::npos)
      << texts[0];
}

class ProgramMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    register_class();
    hwnd_ = CreateWindowExA(0, "TraceClass", "m", WS_OVERLAPPEDWINDOW, 0, 0, 208, 127, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    w_ = handle_name(hwnd_);
  }
  void TearDown() override {
    // The WM_CLOSE test has already destroyed its window by now.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    MSG m;
    // Empties the queue so that a leftover message cannot be retrieved by the next test. The
    // window goes first, since by the Win32 rules one still needing paint would keep yielding
    // WM_PAINT.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND hwnd_ = nullptr;
  std::string w_;
};

TEST_F(ProgramMessages, RecordsAProgramPassesAreNamedNotFollowed) {
  // A number where a record belongs: reading it would crash; the trace
  // names the record instead, in SendMessageA and in the procedure's call.
  const LPARAM forged = 0x12345678;
  zorvic::trace::Recorder rec;
  SendMessageA(hwnd_, WM_CREATE, 0, forged);
  PostMessageA(hwnd_, WM_WINDOWPOSCHANGED, 0, forged);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&m);
  const std::vector<std::string> expected = {
      "SendMessageA(" + w_ + ", WM_CREATE, 0, &CREATESTRUCTA) {",
      "  WindowProc(" + w_ + ", WM_CREATE, 0, &CREATESTRUCTA) {",
      "    DefWindowProcA(" + w_ + ", WM_CREATE, 0, &CREATESTRUCTA) = 0",
      "  } = 0",
      "} = 0",
      "PostMessageA(" + w_ + ", WM_WINDOWPOSCHANGED, 0, &WINDOWPOS) = 1",
      "PeekMessageA(&MSG, null, 0, 0, 0x00000001) = 1 -> {" + w_ +
          ", WM_WINDOWPOSCHANGED, 0, &WINDOWPOS}",
      "DispatchMessageA({" + w_ + ", WM_WINDOWPOSCHANGED, 0, &WINDOWPOS}) {",
      "  WindowProc(" + w_ + ", WM_WINDOWPOSCHANGED, 0, &WINDOWPOS) {",
      "    DefWindowProcA(" + w_ + ", WM_WINDOWPOSCHANGED, 0, &WINDOWPOS) = 0",
      "  } = 0",
      "} = 0",
  };
  EXPECT_EQ(rec.text(), expected);
}

TEST_F(ProgramMessages, DefaultHandlingMakesNoCallsOfItsOwn) {
  // Erasing fills, painting validates and closing destroys through the
  // platform's own services: the trace holds the DefWindowProcA call and
  // the procedure calls it causes (with the procedure's own DefWindowProcA
  // calls), never FillRect, BeginPaint, EndPaint or DestroyWindow lines.
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  // Showing and painting happen before any recorder exists, so activation and first-paint messages
  // stay out of the cases.
  UpdateWindow(hwnd_);
  zorvic::user::Window* w = zorvic::user::get_window(hwnd_);
  ASSERT_NE(w, nullptr);
  HDC dc = w->dc;
  struct Case {
    const char* what;
    UINT message;
    WPARAM wparam;
    std::string first;  // lines()[0]
  };
  const std::string d = handle_name(dc);
  const Case cases[] = {
      {"erase", WM_ERASEBKGND, zorvic::user::wparam_of_handle(dc),
       "DefWindowProcA(" + w_ + ", WM_ERASEBKGND, " + d + ", 0) = 1"},
      {"paint", WM_PAINT, 0, "DefWindowProcA(" + w_ + ", WM_PAINT, 0, 0) = 0"},
      {"close", WM_CLOSE, 0, "DefWindowProcA(" + w_ + ", WM_CLOSE, 0, 0) = 0"},
  };
  // The close case has to come last, because it destroys the window the others use.
  for (const Case& c : cases) {
    // A dark pixel first, so that white afterwards proves the erase filled it.
    SetPixel(dc, 5, 5, RGB(1, 2, 3));
    // Gives the paint case something to validate. FALSE requests no erase.
    InvalidateRect(hwnd_, nullptr, FALSE);
    // Each case gets a new recorder, started after the preparation so that those calls are not in
    // it.
    zorvic::trace::Recorder rec;
    DefWindowProcA(hwnd_, c.message, c.wparam, 0);
    ASSERT_FALSE(rec.lines().empty()) << c.what;
    EXPECT_EQ(rec.lines()[0], c.first) << c.what;
    for (const std::string& line : rec.text()) {
      // Drops the nesting indentation, so calls at any depth are checked by their first
      // characters. The third form allowed below is the line that closes a nested call.
      std::string call = line.substr(line.find_first_not_of(' '));
      EXPECT_TRUE(call.rfind("DefWindowProcA(", 0) == 0 || call.rfind("WindowProc(", 0) == 0 ||
                  call.rfind("} = ", 0) == 0)
          << c.what << ": " << line;
    }
    if (c.message == WM_ERASEBKGND) {
      EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255)) << "filled with the class brush";
    }
    if (c.message == WM_PAINT) {
      MSG m;
      // Peeking without removal finds no WM_PAINT only if the update area is gone. It comes after
      // the text check, so this call cannot disturb it.
      EXPECT_FALSE(PeekMessageA(&m, hwnd_, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "validated";
    }
    if (c.message == WM_CLOSE) {
      EXPECT_EQ(rec.lines().back(), "DefWindowProcA(" + w_ + ", WM_NCDESTROY, 0, 0) = 0")
          << "the destruction's messages went to the procedure";
    }
  }
  EXPECT_FALSE(IsWindow(hwnd_)) << "WM_CLOSE destroyed it";
}

// A timer procedure receives no pointer of the caller's, so the count is kept in a global.
int g_timer_calls = 0;
void CALLBACK counting_timer(HWND, UINT, UINT_PTR, DWORD) {
  ++g_timer_calls;
}

TEST_F(ProgramMessages, TimerProcedureIsTracedUnderDispatch) {
  UINT_PTR id = SetTimer(hwnd_, 3, 10, counting_timer);
  ASSERT_EQ(id, 3u);
  MSG m;
  // Waits for the timer to fire; the filter leaves other messages queued.
  ASSERT_EQ(GetMessageA(&m, hwnd_, WM_TIMER, WM_TIMER), 1);
  // Cleared after retrieval, so the count covers the dispatch alone.
  g_timer_calls = 0;
  zorvic::trace::Recorder rec;
  DispatchMessageA(&m);
  EXPECT_EQ(g_timer_calls, 1);
  // For a timer with a procedure, lParam carries the procedure's address, which can change between
  // runs, so the expected text takes it from the message.
  const std::string msg = "{" + w_ + ", WM_TIMER, 3, " + std::to_string(m.lParam) + "}";
  const std::vector<std::string> expected = {
      "DispatchMessageA(" + msg + ") {",
      "  TimerProc(" + w_ + ", WM_TIMER, 3, " + std::to_string(m.time) + ")",
      "} = 0",
  };
  EXPECT_EQ(rec.text(), expected);
  // With the nested TimerProc left out, the dispatch shrinks to one line with its result.
  EXPECT_EQ(rec.lines(), std::vector<std::string>{"DispatchMessageA(" + msg + ") = 0"});
  KillTimer(hwnd_, id);
}

TEST_F(ProgramMessages, RetrievalRecordFollowsOnlyARetrievedMessage) {
  // A failed GetMessageA fills nothing: its record is not printed (here it
  // holds a message of earlier, which would read as if just retrieved).
  MSG m{hwnd_, WM_USER, 1, 2, 0, {0, 0}};
  zorvic::trace::Recorder rec;
  // A handle that belongs to no window makes GetMessageA return -1 without waiting.
  HWND stale = reinterpret_cast<HWND>(0x12345);
  EXPECT_EQ(GetMessageA(&m, stale, 0, 0), -1);
  PostQuitMessage(4);
  // Takes the quit out of the queue, so the next call can return the posted message. A result of 0
  // prints no record either.
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  // These values differ from those m started with, so the record printed below must come from this
  // message.
  PostMessageA(hwnd_, WM_USER + 2, 5, 6);
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  const std::vector<std::string> expected = {
      "GetMessageA(&MSG, " + handle_name(stale) + ", 0, 0) = -1",
      "PostQuitMessage(4)",
      "GetMessageA(&MSG, null, 0, 0) = 0",
      "PostMessageA(" + w_ + ", WM_USER+2, 5, 6) = 1",
      "GetMessageA(&MSG, null, 0, 0) = 1 -> {" + w_ + ", WM_USER+2, 5, 6}",
  };
  EXPECT_EQ(rec.lines(), expected);
}

}  // namespace
