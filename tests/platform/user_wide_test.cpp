// The wide (W) entry points: wide classes and windows, the creation record
// in the procedure's form, text messages converted between an ANSI sender
// and a wide window (and the reverse), posted characters converted as they
// are retrieved and dispatched, the form a procedure is set in, the trace
// of wide strings, and TextOutW drawing what TextOutA draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "windows.h"
#include "zorvic/trace.h"

namespace {

// Puts one wide and one ANSI window through the opposite entry points and compares what each
// procedure received with hand-written units. The procedures store names, text and characters in
// globals, which a test reads straight after the call that filled them; the fixture makes both
// windows anew for each test. A second fixture draws the same characters through TextOutA and
// TextOutW into a memory bitmap and compares the pixels. The display settings go into the
// environment during static initialization, before main and so before a test can create a window.
[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

// What the procedures saw: creation names, text and characters, as units.
std::wstring g_wide_name, g_wide_class, g_wide_text;
std::string g_ansi_name, g_ansi_text;
WPARAM g_char = 0;

// Notes what arrives, then hands the message on to DefWindowProcW, which accepts the creation and
// stores the title. A null creation name is noted as an empty string. WM_NCCREATE and WM_CREATE
// both overwrite the same two globals, so they hold the record of the window created last.
LRESULT CALLBACK wide_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE || message == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    g_wide_name = cs->lpszName ? cs->lpszName : L"";
    g_wide_class = cs->lpszClass;
  }
  if (message == WM_SETTEXT && lparam) g_wide_text = reinterpret_cast<const wchar_t*>(lparam);
  if (message == WM_CHAR) g_char = wparam;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The ANSI counterpart of wide_proc, which takes the name from WM_NCCREATE alone. lpszName goes
// straight into a string, so a window of this class has to be created with a name.
LRESULT CALLBACK ansi_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE)
    g_ansi_name = reinterpret_cast<const CREATESTRUCTA*>(lparam)->lpszName;
  if (message == WM_SETTEXT && lparam) g_ansi_text = reinterpret_cast<const char*>(lparam);
  if (message == WM_CHAR) g_char = wparam;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// "Café 中" and a character beyond the basic plane, as UTF-16 units.
const wchar_t kMixed[] = L"Caf\xE9 \x4E2D";
const wchar_t kBeyond[] = {0xD83D, 0xDE00, 0};

class WideTest : public ::testing::Test {
 protected:
  // Runs once for the suite, because registering a name that is already taken fails, whereas the
  // windows are made again for each test. The wide name ends in a character outside the ANSI code
  // page, so an ANSI string cannot name this class.
  static void SetUpTestSuite() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = wide_proc;
    wc.lpszClassName = L"WideClass\x4E2D";
    ASSERT_NE(RegisterClassW(&wc), 0);
    WNDCLASSA ac{};
    ac.lpfnWndProc = ansi_proc;
    ac.lpszClassName = "AnsiClass";
    ASSERT_NE(RegisterClassA(&ac), 0);
  }
  void SetUp() override {
    g_char = 0;
    wide_ = CreateWindowExW(0, L"WideClass\x4E2D", kMixed, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                            nullptr, nullptr, nullptr, nullptr);
    ansi_ = CreateWindowExA(0, "AnsiClass", "Ansi", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(wide_, nullptr);
    ASSERT_NE(ansi_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(wide_);
    DestroyWindow(ansi_);
  }
  HWND wide_ = nullptr, ansi_ = nullptr;
};

TEST_F(WideTest, CreationRecordComesInTheProcedureForm) {
  EXPECT_EQ(g_wide_name, kMixed);
  EXPECT_EQ(g_wide_class, L"WideClass\x4E2D");
  // A wide window made through the ANSI entry point gets its names widened.
  HWND from_ansi =
      CreateWindowExA(0, "WIDECLASS?", "x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(from_ansi, nullptr);  // the class name has no ANSI form to match
  WNDCLASSW plain{};
  plain.lpfnWndProc = wide_proc;
  plain.lpszClassName = L"PlainWide";
  ASSERT_NE(RegisterClassW(&plain), 0);
  // Class lookup ignores letter case, and the record carries the caller's spelling, plainwide.
  // Byte 0x80 is the euro sign in Windows code page 1252, hence 0x20AC in the widened name, while
  // 0xE9 keeps its value.
  from_ansi = CreateWindowExA(0, "plainwide", "Caf\xE9 \x80", WS_OVERLAPPEDWINDOW, 0, 0, 100, 50,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(from_ansi, nullptr);
  EXPECT_EQ(g_wide_name, L"Caf\xE9 \x20AC");
  EXPECT_EQ(g_wide_class, L"plainwide");
  DestroyWindow(from_ansi);
  // An ANSI window made through the wide entry point gets ANSI names.
  HWND from_wide = CreateWindowExW(0, L"ansiclass", L"\x20AC\x4E2D", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                   50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(from_wide, nullptr);
  EXPECT_EQ(g_ansi_name, "\x80?");
  DestroyWindow(from_wide);
}

TEST_F(WideTest, TitleRoundTripsInBothForms) {
  wchar_t wide[16];
  EXPECT_EQ(GetWindowTextLengthW(wide_), 6);
  EXPECT_EQ(GetWindowTextW(wide_, wide, 16), 6);
  EXPECT_STREQ(wide, kMixed);
  char ansi[16];
  EXPECT_EQ(GetWindowTextLengthA(wide_), 6);
  EXPECT_EQ(GetWindowTextA(wide_, ansi, sizeof ansi), 6);
  EXPECT_STREQ(ansi, "Caf\xE9 ?");

  EXPECT_TRUE(SetWindowTextW(ansi_, kBeyond));
  EXPECT_EQ(g_ansi_text, "?");  // the ANSI procedure hears one unknown character
  EXPECT_TRUE(SetWindowTextW(wide_, kBeyond));
  EXPECT_EQ(GetWindowTextLengthW(wide_), 2);
  EXPECT_EQ(GetWindowTextW(wide_, wide, 16), 2);
  EXPECT_EQ(std::wstring(wide), kBeyond);
}

TEST_F(WideTest, TextMessagesAreConvertedBetweenForms) {
  SendMessageA(wide_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\xE9t\xE9 \x80"));
  EXPECT_EQ(g_wide_text, L"\xE9t\xE9 \x20AC");
  char ansi[8];
  // The filler shows where writing stops. A size of 3 includes the terminator, so two characters
  // and a zero are written and the fourth byte stays x; the comparison gives a length of 4 to get
  // past the embedded zero.
  std::memset(ansi, 'x', sizeof ansi);
  EXPECT_EQ(SendMessageA(wide_, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(ansi)), 2);
  EXPECT_EQ(std::string(ansi, 4), std::string("\xE9t\0x", 4));

  SendMessageW(ansi_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\x20AC\x4E2D"));
  EXPECT_EQ(g_ansi_text, "\x80?");
  wchar_t wide[8];
  EXPECT_EQ(SendMessageW(ansi_, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(wide)), 2);
  EXPECT_STREQ(wide, L"\x20AC?");
}

TEST_F(WideTest, CharactersAreConvertedBetweenForms) {
  struct Case {
    bool to_wide;
    WPARAM sent, received;
  };
  // 0x80 and 0x9F are bytes whose Unicode value differs from the byte, 0xE9 is one where they
  // agree. 0xD83D is half a surrogate pair and no character by itself, so it narrows to a question
  // mark like 0x4E2D.
  const Case cases[] = {
      {true, 0x41, 0x41},   {true, 0x80, 0x20AC},  {true, 0xE9, 0xE9},
      {true, 0x9F, 0x178},  {false, 0x20AC, 0x80}, {false, 0xE9, 0xE9},
      {false, 0x4E2D, '?'}, {false, 0xD83D, '?'},  {false, 0x41, 0x41},
  };
  for (const Case& c : cases) {
    // Without the reset the second of the two question mark cases would pass on the value left by
    // the first.
    g_char = 0;
    if (c.to_wide)
      SendMessageA(wide_, WM_CHAR, c.sent, 1);
    else
      SendMessageW(ansi_, WM_CHAR, c.sent, 1);
    EXPECT_EQ(g_char, c.received) << std::hex << c.sent;
  }
  g_char = 0;
  SendMessageW(wide_, WM_CHAR, 0x4E2D, 1);  // the same form: unchanged
  EXPECT_EQ(g_char, 0x4E2Du);
}

TEST_F(WideTest, PostedCharactersComeOutInTheRetrieverForm) {
  MSG m{};
  PostMessageA(wide_, WM_CHAR, 0x80, 1);
  // The message stays queued, so the same one can be fetched again below in the other form.
  ASSERT_TRUE(PeekMessageW(&m, wide_, WM_CHAR, WM_CHAR, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 0x20ACu);
  ASSERT_TRUE(PeekMessageA(&m, wide_, WM_CHAR, WM_CHAR, PM_REMOVE));
  EXPECT_EQ(m.wParam, 0x80u);
  DispatchMessageA(&m);  // the ANSI message reaches the wide window widened
  EXPECT_EQ(g_char, 0x20ACu);

  PostMessageW(ansi_, WM_CHAR, 0x20AC, 1);
  ASSERT_TRUE(PeekMessageW(&m, ansi_, WM_CHAR, WM_CHAR, PM_REMOVE));
  EXPECT_EQ(m.wParam, 0x20ACu);
  DispatchMessageW(&m);
  EXPECT_EQ(g_char, 0x80u);
}

TEST_F(WideTest, ProcedureSetThroughAFormTakesThatForm) {
  // The form follows the function used to set the procedure, not the procedure itself: ansi_proc
  // installed through the W call is still sent wide characters.
  EXPECT_EQ(SetWindowLongPtrW(wide_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ansi_proc)),
            reinterpret_cast<LONG_PTR>(wide_proc));
  SendMessageA(wide_, WM_CHAR, 0x80, 1);
  EXPECT_EQ(g_char, 0x20ACu);  // still a wide window
  SetWindowLongPtrA(wide_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ansi_proc));
  SendMessageW(wide_, WM_CHAR, 0x20AC, 1);
  EXPECT_EQ(g_char, 0x80u);  // now an ANSI one
  // CallWindowProcA on the wide procedure converts for it.
  g_wide_text.clear();
  // The window is ANSI by this point, so the widening follows the procedure passed in and not the
  // form of the window.
  CallWindowProcA(wide_proc, wide_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\x80"));
  EXPECT_EQ(g_wide_text, L"\x20AC");
}

TEST_F(WideTest, TraceShowsWideStringsAsUtf8) {
  zorvic::trace::Recorder rec;
  SetWindowTextW(wide_, kMixed);
  HWND w = CreateWindowExW(0, L"WideClass\x4E2D", L"T\xE9", WS_OVERLAPPEDWINDOW, 0, 0, 100, 50,
                           nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(w);
  std::string all;
  for (const std::string& line : rec.text()) all += line + "\n";
  EXPECT_NE(all.find("SetWindowTextW(hwnd"), std::string::npos) << all;
  // In UTF-8 0xE9 is C3 A9 and 0x4E2D is E4 B8 AD.
  EXPECT_NE(all.find(", \"Caf\xC3\xA9 \xE4\xB8\xAD\")"), std::string::npos) << all;
  EXPECT_NE(all.find("CreateWindowExW(0x00000000, \"WideClass\xE4\xB8\xAD\", \"T\xC3\xA9\""),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("WM_NCCREATE, 0, {class \"WideClass\xE4\xB8\xAD\", name \"T\xC3\xA9\""),
            std::string::npos)
      << all;
}

// TextOutW draws the glyphs TextOutA draws for the same characters.
class WideText : public ::testing::Test {
 protected:
  static constexpr int kW = 160, kH = 24;
  // A new memory context holds a 1 by 1 monochrome bitmap, so a 32-bit one is selected to give
  // room and colour. White on black makes a pixel that is not black proof of drawing.
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kW, kH, 1, 32, nullptr);
    SelectObject(dc_, bitmap_);
    SetTextColor(dc_, RGB(255, 255, 255));
    SetBkColor(dc_, RGB(0, 0, 0));
  }
  void TearDown() override {
    // The context goes first, because a bitmap cannot be deleted while it is selected into one.
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  std::vector<COLORREF> pixels() {
    std::vector<COLORREF> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out.push_back(GetPixel(dc_, x, y));
    return out;
  }
  void clear() {
    RECT r{0, 0, kW, kH};
    FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  std::vector<COLORREF> drawn_a(const char* text) {
    clear();
    EXPECT_TRUE(TextOutA(dc_, 2, 2, text, static_cast<int>(std::strlen(text))));
    return pixels();
  }
  // The length is in units: a surrogate pair counts as two here although one shape is drawn for
  // it.
  std::vector<COLORREF> drawn_w(const wchar_t* text) {
    clear();
    EXPECT_TRUE(TextOutW(dc_, 2, 2, text, static_cast<int>(std::wcslen(text))));
    return pixels();
  }
  SIZE extent_a(const char* text) {
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &s));
    return s;
  }
  SIZE extent_w(const wchar_t* text) {
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc_, text, static_cast<int>(std::wcslen(text)), &s));
    return s;
  }
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
};

TEST_F(WideText, SameCharactersGiveTheSamePixelsAndExtent) {
  struct Case {
    const char* ansi;
    const wchar_t* wide;
  };
  // Literals are split before b because a hex escape takes in the hex digits that follow, and b is
  // one of them: \x81b would be read as a single escape.
  const Case cases[] = {
      {"Hello", L"Hello"},
      {"Caf\xE9 \x80 \x9F", L"Caf\xE9 \x20AC \x178"},
      // Characters the glyphs do not have: the face's missing-glyph shape,
      // one for a surrogate pair.
      {"a\x81"
       "b",
       L"a\x4E2D"
       L"b"},
      {"a\x81"
       "b",
       L"a\xD83D\xDE00"
       L"b"},
  };
  for (const Case& c : cases) {
    const std::vector<COLORREF> a = drawn_a(c.ansi);
    EXPECT_NE(a, std::vector<COLORREF>(a.size(), RGB(0, 0, 0))) << c.ansi;  // drew something
    EXPECT_EQ(drawn_w(c.wide), a) << c.ansi;
    const SIZE sa = extent_a(c.ansi), sw = extent_w(c.wide);
    EXPECT_EQ(sw.cx, sa.cx) << c.ansi;
    EXPECT_EQ(sw.cy, sa.cy) << c.ansi;
  }
  // Cleared so that the code read below must come from the failing call.
  SetLastError(0);
  EXPECT_FALSE(TextOutW(dc_, 0, 0, nullptr, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(TextOutW(dc_, 0, 0, L"x", -1));
  SIZE s{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc_, L"", 0, &s));
  EXPECT_EQ(s.cx, 0);
}

}  // namespace
