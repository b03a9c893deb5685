// The window manager's shared services: the rectangle helpers on empty,
// inside-out, touching and missing rectangles; the classic scheme's system
// colours, their stock brushes and (HBRUSH)(COLOR_x + 1) in FillRect and as
// a class background; the shared icons; and headless message boxes (the
// default button at once, one line on standard error).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/handles.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

// The lambda runs while this constant is initialised, so the variables are set before a test body
// makes its first call. The third argument of setenv, 1, replaces a value inherited from the
// shell, and a ZORVIC_SNAPSHOT from there is dropped. ScreenContext.GetDcOfNoWindow relies on the
// size given here: it expects HORZRES 1024 and VERTRES 768.
[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

// Tells a destination that was never written from one that was emptied: the first stays at -7 in
// every field, the second becomes 0,0,0,0.
constexpr RECT kSentinel{-7, -7, -7, -7};

// Compares the fields directly instead of through EqualRect, which is itself under test below, so
// the checks on the other helpers do not depend on it.
bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives left, top, right, bottom for failure messages, so {5, 5, 10, 10} prints as 5,5,10,10.
std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// ---- Rectangles ----------------------------------------------------------------

enum class Op { intersect, unite, subtract };

struct RectCase {
  const char* name;
  Op op;
  // When a has_ flag is false the test passes a null pointer for that source, and the RECT beside
  // it is ignored.
  bool has_first;
  RECT first;
  bool has_second;
  RECT second;
  // Compared with EXPECT_EQ, so success has to be exactly 1 and not just some nonzero value.
  BOOL result;
  RECT dest;  // the destination after the call (it starts as kSentinel)
};

// What the Win32 reference gives (tests/reference/programs/system.cpp).
const RectCase kRectCases[] = {
    {"overlap", Op::intersect, true, {0, 0, 10, 10}, true, {5, 5, 15, 15}, 1, {5, 5, 10, 10}},
    {"disjoint emptied",
     Op::intersect,
     true,
     {0, 0, 10, 10},
     true,
     {20, 20, 30, 30},
     0,
     {0, 0, 0, 0}},
    {"touching edges share no pixel",
     Op::intersect,
     true,
     {0, 0, 10, 10},
     true,
     {10, 0, 20, 10},
     0,
     {0, 0, 0, 0}},
    {"a flat one is empty",
     Op::intersect,
     true,
     {0, 0, 10, 10},
     true,
     {5, 5, 5, 20},
     0,
     {0, 0, 0, 0}},
    {"inside out is empty",
     Op::intersect,
     true,
     {10, 10, 0, 0},
     true,
     {0, 0, 20, 20},
     0,
     {0, 0, 0, 0}},
    {"missing source leaves dest", Op::intersect, false, {}, true, {0, 0, 10, 10}, 0, kSentinel},
    {"union adds the empty one nothing",
     Op::unite,
     true,
     {0, 0, 0, 0},
     true,
     {5, 5, 15, 15},
     1,
     {5, 5, 15, 15}},
    {"union of two empties", Op::unite, true, {0, 0, 0, 0}, true, {5, 5, 5, 15}, 0, {0, 0, 0, 0}},
    {"union with inside out",
     Op::unite,
     true,
     {10, 10, 0, 0},
     true,
     {5, 5, 15, 15},
     1,
     {5, 5, 15, 15}},
    {"union spans the gap",
     Op::unite,
     true,
     {0, 0, 10, 10},
     true,
     {20, 20, 30, 30},
     1,
     {0, 0, 30, 30}},
    {"union with a missing source", Op::unite, false, {}, true, {0, 0, 10, 10}, 1, {0, 0, 10, 10}},
    {"subtract the left half",
     Op::subtract,
     true,
     {0, 0, 10, 10},
     true,
     {0, 0, 5, 10},
     1,
     {5, 0, 10, 10}},
    {"subtract the top half",
     Op::subtract,
     true,
     {0, 0, 10, 10},
     true,
     {0, 0, 10, 5},
     1,
     {0, 5, 10, 10}},
    {"subtract past the bottom",
     Op::subtract,
     true,
     {0, 0, 10, 10},
     true,
     {-5, 5, 15, 20},
     1,
     {0, 0, 10, 5}},
    {"subtract a right strip",
     Op::subtract,
     true,
     {0, 0, 10, 10},
     true,
     {8, -1, 12, 11},
     1,
     {0, 0, 8, 10}},
    {"subtract a hole keeps it whole",
     Op::subtract,
     true,
     {0, 0, 10, 10},
     true,
     {2, 2, 5, 5},
     1,
     {0, 0, 10, 10}},
    {"subtract everything",
     Op::subtract,
     true,
     {0, 0, 10, 10},
     true,
     {0, 0, 10, 10},
     0,
     {0, 0, 0, 0}},
    {"subtract from empty",
     Op::subtract,
     true,
     {0, 0, 0, 10},
     true,
     {20, 20, 30, 30},
     0,
     {0, 0, 0, 0}},
    {"subtract nothing", Op::subtract, true, {0, 0, 10, 10}, false, {}, 1, {0, 0, 10, 10}},
    {"subtract from missing", Op::subtract, false, {}, true, {0, 0, 10, 10}, 0, {0, 0, 0, 0}},
};

// Runs each row through the function its op names. For subtraction the table shows that a side
// moves only when the second rectangle spans the first in the other direction: {0,0,5,10} covers
// the full height of {0,0,10,10}, so left becomes 5, while the hole {2,2,5,5} spans neither way
// and the result stays whole.
TEST(Rectangles, CombineAsWin32Does) {
  for (const RectCase& c : kRectCases) {
    SCOPED_TRACE(c.name);
    // Set afresh for each row, so the result of an earlier row cannot pass for this one's.
    RECT dest = kSentinel;
    const RECT* a = c.has_first ? &c.first : nullptr;
    const RECT* b = c.has_second ? &c.second : nullptr;
    SetLastError(0xBEEF);
    BOOL r = c.op == Op::intersect ? IntersectRect(&dest, a, b)
             : c.op == Op::unite   ? UnionRect(&dest, a, b)
                                   : SubtractRect(&dest, a, b);
    EXPECT_EQ(r, c.result);
    EXPECT_TRUE(same(dest, c.dest)) << text(dest);
    EXPECT_EQ(GetLastError(), 0xBEEFu);  // the helpers set no error
  }
  // A null destination has to give FALSE even though both sources are valid.
  const RECT a{0, 0, 10, 10};
  EXPECT_FALSE(IntersectRect(nullptr, &a, &a));
  EXPECT_FALSE(UnionRect(nullptr, &a, &a));
  EXPECT_FALSE(SubtractRect(nullptr, &a, &a));
}

// Covers the helpers that change one rectangle. None of them puts the edges in order, so right may
// end up left of left, and a later step has to work on such a rectangle too.
TEST(Rectangles, SetCopyMoveAndGrow) {
  RECT r = kSentinel;
  EXPECT_TRUE(SetRect(&r, 1, 2, -3, 4));  // kept as given, not normalised
  EXPECT_TRUE(same(r, RECT{1, 2, -3, 4}));
  EXPECT_TRUE(SetRectEmpty(&r));
  EXPECT_TRUE(same(r, RECT{0, 0, 0, 0}));
  RECT copy = kSentinel;
  const RECT from{10, 10, 0, 0};
  EXPECT_TRUE(CopyRect(&copy, &from));
  EXPECT_TRUE(same(copy, from));
  // A missing source fails and leaves the destination alone: copy still holds the inside-out
  // values of the call before.
  EXPECT_FALSE(CopyRect(&copy, nullptr));
  EXPECT_TRUE(same(copy, from));
  r = RECT{0, 0, 10, 10};
  // Both edges of an axis move by the same amount: 0 and 10 become -3 and 7 across, 4 and 14 down,
  // so the size stays 10 x 10.
  EXPECT_TRUE(OffsetRect(&r, -3, 4));
  EXPECT_TRUE(same(r, RECT{-3, 4, 7, 14}));
  r = RECT{0, 0, 10, 10};
  // Left and top become 0 + 6 = 6, right and bottom 10 - 6 = 4. Growing that by 6 and 7 gives left
  // 6 - 6 = 0, top 6 - 7 = -1, right 4 + 6 = 10 and bottom 4 + 7 = 11.
  EXPECT_TRUE(InflateRect(&r, -6, -6));  // turns inside out, and stays so
  EXPECT_TRUE(same(r, RECT{6, 6, 4, 4}));
  EXPECT_TRUE(InflateRect(&r, 6, 7));
  EXPECT_TRUE(same(r, RECT{0, -1, 10, 11}));
  EXPECT_FALSE(SetRect(nullptr, 1, 2, 3, 4));
  EXPECT_FALSE(SetRectEmpty(nullptr));
  EXPECT_FALSE(CopyRect(nullptr, &from));
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
}

TEST(Rectangles, PointsEmptinessAndEquality) {
  const RECT r{0, 0, 10, 10};
  // The left and top edges belong to the rectangle, the right and bottom ones do not: (0,0) and
  // (9,9) are inside, x = 10 or y = 10 is already outside.
  struct {
    POINT p;
    BOOL inside;
  } const points[] = {{{0, 0}, 1},  {{9, 9}, 1},  {{10, 5}, 0},
                      {{5, 10}, 0}, {{-1, 5}, 0}, {{5, -1}, 0}};
  for (const auto& c : points) EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
  const RECT inside_out{10, 10, 0, 0};
  // The point lies between the edges as numbers, but 5 is not at or beyond a left edge of 10, so
  // an inside-out rectangle contains nothing here.
  EXPECT_FALSE(PtInRect(&inside_out, POINT{5, 5}));
  EXPECT_FALSE(PtInRect(nullptr, POINT{5, 5}));

  // One side without extent is enough to be empty: flat is 1 high but 0 wide. A missing rectangle
  // counts as empty as well.
  const RECT flat{0, 0, 0, 1}, one{0, 0, 1, 1};
  EXPECT_FALSE(IsRectEmpty(&one));
  EXPECT_TRUE(IsRectEmpty(&flat));
  EXPECT_TRUE(IsRectEmpty(&inside_out));
  EXPECT_TRUE(IsRectEmpty(nullptr));

  const RECT zero{0, 0, 0, 0}, other_empty{5, 5, 5, 5};
  EXPECT_TRUE(EqualRect(&r, &r));
  EXPECT_FALSE(EqualRect(&zero, &other_empty));  // compared field by field
  EXPECT_FALSE(EqualRect(nullptr, &r));
  // Two missing rectangles are not equal either; a null argument gives FALSE whatever the other
  // one is.
  EXPECT_FALSE(EqualRect(nullptr, nullptr));
}

// ---- System colours and brushes ----------------------------------------------

struct Canvas {
  // The initialiser runs before the constructor's body, which needs the context to select the
  // bitmap into.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HGDIOBJ old;
  explicit Canvas(int size = 8) {
    // The bitmap is made compatible with the screen and not with dc: a new memory context holds a
    // 1 x 1 monochrome bitmap, and one compatible with that would be monochrome too and lose the
    // colours the tests read back.
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
  }
  // The order matters: the old bitmap goes back in first, since a bitmap should not be deleted
  // while it is selected into a context.
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Fills with a marker, then with `brush`; the pixel after.
  COLORREF fill(HBRUSH brush, int* result = nullptr) {
    const RECT all{0, 0, 8, 8};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The marker shows whether the second fill drew at all. RGB(1, 2, 3) is not a colour in the
    // scheme tested below, so reading it back means the brush painted nothing.
    SetPixel(dc, 3, 3, RGB(1, 2, 3));
    const int r = FillRect(dc, &all, brush);
    if (result) *result = r;
    return GetPixel(dc, 3, 3);
  }
};

TEST(SystemColors, ClassicScheme) {
  struct {
    int index;
    COLORREF color;
  } const scheme[] = {
      {COLOR_SCROLLBAR, RGB(192, 192, 192)},
      {COLOR_BACKGROUND, RGB(0, 128, 128)},
      {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
      {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
      {COLOR_MENU, RGB(192, 192, 192)},
      {COLOR_WINDOW, RGB(255, 255, 255)},
      {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
      {COLOR_MENUTEXT, RGB(0, 0, 0)},
      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
      {COLOR_ACTIVEBORDER, RGB(192, 192, 192)},
      {COLOR_INACTIVEBORDER, RGB(192, 192, 192)},
      {COLOR_APPWORKSPACE, RGB(128, 128, 128)},
      {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_BTNFACE, RGB(192, 192, 192)},
      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},
      {COLOR_BTNTEXT, RGB(0, 0, 0)},
      {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
      {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
      {COLOR_3DLIGHT, RGB(192, 192, 192)},
      {COLOR_INFOTEXT, RGB(0, 0, 0)},
      {COLOR_INFOBK, RGB(255, 255, 225)},
      {COLOR_HOTLIGHT, RGB(0, 0, 255)},
      {COLOR_GRADIENTACTIVECAPTION, RGB(16, 132, 208)},
      {COLOR_GRADIENTINACTIVECAPTION, RGB(181, 181, 181)},
      {COLOR_MENUHILIGHT, RGB(0, 0, 128)},
      {COLOR_MENUBAR, RGB(192, 192, 192)},
  };
  // Index 25 has no row in the table. The brush test below still reaches it, comparing its brush
  // with whatever GetSysColor gives.
  for (const auto& c : scheme) EXPECT_EQ(GetSysColor(c.index), c.color) << "index " << c.index;
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0x800000u);  // blue in the high byte: BGR
  EXPECT_EQ(GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_BTNFACE));
  SetLastError(0xBEEF);
  // 0 is also the value of black, such as COLOR_WINDOWTEXT, and the last error is left as it was,
  // so a caller cannot tell a bad index from the result.
  EXPECT_EQ(GetSysColor(31), 0u);
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetLastError(), 0xBEEFu);
}

// Checks each colour index from 0 to 30 in two forms, the handle from GetSysColorBrush and the
// small number index + 1 cast to HBRUSH; both have to paint what GetSysColor reports.
TEST(SystemColors, BrushesAreStockAndFillInTheirColour) {
  Canvas canvas;
  for (int i = 0; i <= 30; ++i) {
    SCOPED_TRACE(i);
    HBRUSH brush = GetSysColorBrush(i);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush, GetSysColorBrush(i));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    LOGBRUSH info{};
    ASSERT_EQ(GetObjectA(brush, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(info.lbColor, GetSysColor(i));
    EXPECT_EQ(canvas.fill(brush), GetSysColor(i));
    // The same colour as a brush value, as Win32 takes it wherever a brush goes.
    int result = 0;
    // The added 1 keeps index 0, COLOR_SCROLLBAR, apart from a null brush. For i = 15 the value
    // passed is 16, and the fill has to come out in colour 15.
    EXPECT_EQ(canvas.fill(reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(i + 1)), &result),
              GetSysColor(i));
    EXPECT_EQ(result, 1);
  }
  EXPECT_EQ(GetSysColorBrush(31), nullptr);
  EXPECT_EQ(GetSysColorBrush(-1), nullptr);
  // Both brushes are white, but the handles have to differ.
  EXPECT_NE(GetSysColorBrush(COLOR_WINDOW), GetStockObject(WHITE_BRUSH));

  // Deleting one does nothing harmful: it says yes and stays usable.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  EXPECT_TRUE(DeleteObject(face));
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  EXPECT_EQ(GetObjectType(face), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(canvas.fill(face), RGB(192, 192, 192));
  // Selected and deleted, it stays too.
  HGDIOBJ old = SelectObject(canvas.dc, face);
  // The brush is in use by the context at this moment. DeleteObject still reports success, and the
  // handle has to remain a brush after the old one is selected again.
  EXPECT_TRUE(DeleteObject(face));
  SelectObject(canvas.dc, old);
  EXPECT_EQ(GetObjectType(face), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(SystemColors, BrushValuesOutsideTheColoursFillNothing) {
  Canvas canvas;
  // 0 is a null brush, 32 would stand for index 31, one past the last colour, and 100 lies far
  // outside.
  for (INT_PTR value : {INT_PTR{0}, INT_PTR{32}, INT_PTR{100}}) {
    // Starts at -1 so that the 0 expected below can only have come from FillRect.
    int result = -1;
    EXPECT_EQ(canvas.fill(reinterpret_cast<HBRUSH>(value), &result), RGB(1, 2, 3)) << value;
    EXPECT_EQ(result, 0) << value;
  }
}

TEST(SystemColors, TraceShowsTheValueAsWritten) {
  Canvas canvas;
  const RECT r{0, 0, 2, 2};
  zorvic::trace::Recorder rec;
  FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  GetSysColorBrush(COLOR_BTNFACE);
  const auto lines = rec.only({"FillRect", "GetSysColorBrush"});
  ASSERT_EQ(lines.size(), 2u);
  // Only the end of the line is compared, because the handle of the context before it can differ.
  // COLOR_WINDOW is 5, so the brush value appears as 6, with no brush name in its place.
  EXPECT_NE(lines[0].find("(HBRUSH)6) = 1"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "GetSysColorBrush(15) = COLOR_BTNFACE_BRUSH");
}

// Passes everything on, so the erasing that ClassBackgroundAsColourValue looks for is done by
// DefWindowProcA.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// A class background given as a colour value is erased in that colour by
// default handling.
TEST(SystemColors, ClassBackgroundAsColourValue) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = plain_proc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "SystemColourBackground";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "SystemColourBackground", "bg", WS_OVERLAPPEDWINDOW, 0, 0, 120, 90,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // Showing and updating the window gets its background erased before the pixels are read; no
  // message loop runs in this test.
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(192, 192, 192));
  EXPECT_EQ(GetPixel(dc, 40, 30), RGB(192, 192, 192));
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);  // a context is found by its handle alone
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(hwnd);
  UnregisterClassA("SystemColourBackground", nullptr);
}

// ---- Icons ---------------------------------------------------------------------

TEST(Icons, SharedIconsAreStable) {
  const LPCSTR shared[] = {IDI_APPLICATION, IDI_HAND,    IDI_QUESTION, IDI_EXCLAMATION,
                           IDI_ASTERISK,    IDI_WINLOGO, IDI_SHIELD};
  // Collects the handles so far, so each new icon is compared with all earlier ones: seven names
  // have to give seven different handles, and each name the same handle on a second load.
  std::vector<HICON> seen;
  for (LPCSTR id : shared) {
    HICON icon = LoadIconA(nullptr, id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, id), icon);
    for (HICON other : seen) EXPECT_NE(other, icon);
    seen.push_back(icon);
  }
  // ERROR, WARNING and INFORMATION are second names for icons already in the list and have to give
  // the same handles. The wide function shares them too: 32512 is the number behind
  // IDI_APPLICATION.
  EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), LoadIconA(nullptr, IDI_HAND));
  EXPECT_EQ(LoadIconA(nullptr, IDI_WARNING), LoadIconA(nullptr, IDI_EXCLAMATION));
  EXPECT_EQ(LoadIconA(nullptr, IDI_INFORMATION), LoadIconA(nullptr, IDI_ASTERISK));
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(32512)), LoadIconA(nullptr, IDI_APPLICATION));
  EXPECT_EQ(zorvic::trace::handle_name(LoadIconA(nullptr, IDI_QUESTION)), "IDI_QUESTION");
}

TEST(Icons, OtherNamesFail) {
  struct {
    const char* what;
    HINSTANCE instance;
    LPCSTR name;
    DWORD error;
  } const cases[] = {
      {"unknown number", nullptr, MAKEINTRESOURCEA(1), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"next after the shared ones", nullptr, MAKEINTRESOURCEA(32519),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"a name", nullptr, "no_such_icon", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"the program's resources", GetModuleHandleA(nullptr), IDI_APPLICATION,
       ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  // The shared icons are found only with a null instance: IDI_APPLICATION asked of the program's
  // own module fails, and with a different error from the names unknown to the system. The error
  // is cleared before each call so that it belongs to that call.
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadIconA(c.instance, c.name), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  SetLastError(0);
  EXPECT_EQ(LoadIconW(nullptr, L"no_such_icon"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

TEST(Icons, DestroyingASharedIconLeavesIt) {
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), icon);
  EXPECT_EQ(zorvic::trace::handle_name(icon), "IDI_APPLICATION");
  SetLastError(0xBEEF);
  // A null icon fails without touching the last error, while a handle of another kind, here a
  // brush, fails with ERROR_INVALID_CURSOR_HANDLE.
  EXPECT_FALSE(DestroyIcon(nullptr));
  EXPECT_EQ(GetLastError(), 0xBEEFu);
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(GetStockObject(WHITE_BRUSH))));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
}

// ---- Formatted text --------------------------------------------------------------

TEST(FormattedText, ConversionsAndForms) {
  // Larger than the 1024 characters wsprintf may write, so the long text below fits with room to
  // spare.
  char text[1100];
  // The result counts the characters without the NUL. %S means the other width: wide text in
  // wsprintfA, narrow text in wsprintfW. %hs and %ls name the width outright and mean the same in
  // both.
  EXPECT_EQ(wsprintfA(text, "%d|%5s|%-3c|%x|%X|%u|%ld|%08lX|%%|%S|%hs|%ls", -42, "ab", 'q', 255,
                      255, 7u, -9L, 0xBEEFUL, L"wide", "narrow", L"long"),
            52);
  EXPECT_STREQ(text, "-42|   ab|q  |ff|FF|7|-9|0000BEEF|%|wide|narrow|long");
  EXPECT_EQ(wsprintfA(text, "%I64d %I64X %I32u", -5000000000LL, 0x123456789ULL, 42u), 24);
  EXPECT_STREQ(text, "-5000000000 123456789 42");
  WCHAR wide[64];
  EXPECT_EQ(wsprintfW(wide, L"%s-%S-%c-%C-%d-%hs-%ls", L"w", "a", L'x', 'y', 3, "h", L"l"), 13);
  EXPECT_EQ(std::wstring(wide), L"w-a-x-y-3-h-l");
  // Cut to fit 1024 characters with the NUL.
  const std::string long_text(1500, 'x');
  EXPECT_EQ(wsprintfA(text, "%s", long_text.c_str()), 1023);
  EXPECT_EQ(std::string(text), long_text.substr(0, 1023));
  std::vector<WCHAR> wide_long(1100);
  // The 1500 letters already use up the 1023 places, so the exclamation mark after them is lost,
  // and the count is that of the cut text.
  EXPECT_EQ(wsprintfW(wide_long.data(), L"%s!", std::wstring(1500, L'y').c_str()), 1023);
  EXPECT_EQ(std::wstring(wide_long.data()), std::wstring(1023, L'y'));
}

// ---- Message boxes ----------------------------------------------------------------

struct BoxCase {
  UINT type;
  int result;  // the default button's
};

TEST(MessageBoxes, HeadlessGivesTheDefaultButtonAtOnce) {
  const BoxCase cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // past the buttons: the first
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON4, IDYES},
      {MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2 | MB_ICONERROR, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, IDTRYAGAIN},
      {MB_OK | MB_ICONINFORMATION | MB_TOPMOST, IDOK},
  };
  // Each box is captured by itself, so its output must be exactly one line of caption, colon and
  // text. Icon and topmost flags change neither that line nor the button. A default button beyond
  // the last falls back to the first: MB_DEFBUTTON4 on the three buttons of MB_YESNOCANCEL gives
  // IDYES.
  for (const BoxCase& c : cases) {
    testing::internal::CaptureStderr();
    const int result = MessageBoxA(nullptr, "Something happened", "Zorvic", c.type);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result) << std::hex << c.type;
    EXPECT_EQ(err, "Zorvic: Something happened\n") << std::hex << c.type;
  }
}

TEST(MessageBoxes, OneLineOfText) {
  testing::internal::CaptureStderr();
  // A carriage return with its line feed becomes one space, as a lone line feed does, and a null
  // caption is replaced by Error.
  EXPECT_EQ(MessageBoxA(nullptr, "first\r\nsecond\nthird", nullptr, MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: first second third\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxW(nullptr, L"caf\u00e9 \u2713", L"W\u00f6rd", MB_YESNO | MB_DEFBUTTON2),
            IDNO);
  // Standard error gets UTF-8 from either function. U+00E9 comes out as C3 A9, and so does the
  // single byte E9 that MessageBoxA reads as Windows-1252 below.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "W\xc3\xb6rd: caf\xc3\xa9 \xe2\x9c\x93\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "caf\xe9", "", MB_OK), IDOK);  // Windows-1252 text
  EXPECT_EQ(testing::internal::GetCapturedStderr(), ": caf\xc3\xa9\n");
}

TEST(MessageBoxes, Failures) {
  testing::internal::CaptureStderr();
  SetLastError(0);
  // 7 is one past MB_CANCELTRYCONTINUE, the last set of buttons. The next call has a valid style
  // but a brush for its owner window, and fails with an error of its own.
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 7), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
  SetLastError(0);
  EXPECT_EQ(
      MessageBoxA(reinterpret_cast<HWND>(GetStockObject(WHITE_BRUSH)), "text", "caption", MB_OK),
      0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no box was shown
}

// ---- The screen's contexts -----------------------------------------------------------

TEST(ScreenContext, GetDcOfNoWindow) {
  // Follows the shared screen context through its life: its properties, what may be selected into
  // it, and how GetDC and ReleaseDC are counted.
  SetLastError(0xBEEF);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetLastError(), 0xBEEFu);
  EXPECT_EQ(GetObjectType(screen), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 768);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);

  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(SelectObject(screen, bitmap), nullptr);  // the screen draws into the screen only
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
  // The bitmap the screen context refused is still free, so a memory context accepts it.
  EXPECT_NE(SelectObject(memory, bitmap), nullptr);
  SetPixel(memory, 1, 1, RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(memory, 1, 1), RGB(10, 20, 30));
  // Deleting the context first releases the bitmap that is still selected into it; only then is
  // the bitmap deleted.
  DeleteDC(memory);
  DeleteObject(bitmap);

  const RECT r{0, 0, 4, 4};
  EXPECT_EQ(FillRect(screen, &r, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)), 1);
  EXPECT_EQ(GetPixel(screen, 2, 2), RGB(0, 0, 128));
  EXPECT_FALSE(DeleteDC(screen));  // GetDC's, given back with ReleaseDC

  // Each GetDC(NULL) is given back once; the last one resets the context.
  HDC again = GetDC(nullptr);
  // Both calls return one handle, but each counts. The text colour marks the state: it survives
  // the first release, as one is still outstanding, and is back to black after the second. A third
  // release finds nothing taken and gives 0. A GetDC(nullptr) left unreleased by an earlier test
  // in the same process would keep the count above zero and upset these checks.
  EXPECT_EQ(again, screen);
  SetTextColor(screen, RGB(1, 2, 3));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(GetTextColor(screen), RGB(1, 2, 3));  // one still taken
  EXPECT_EQ(ReleaseDC(nullptr, again), 1);
  EXPECT_EQ(GetTextColor(screen), RGB(0, 0, 0));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
  EXPECT_EQ(ReleaseDC(nullptr, nullptr), 0);
}

TEST(ScreenContext, CreateDcOfTheDisplay) {
  struct {
    const char* driver;
    const char* device;
    bool made;
  } const names[] = {
      {"DISPLAY", nullptr, true},         {"display", nullptr, true},
      {nullptr, "DISPLAY", true},         {"\\\\.\\DISPLAY1", nullptr, true},
      {"DISPLAY", "DISPLAY", true},       {"DISPLAY", "printer", false},
      {"NO_SUCH_DRIVER", nullptr, false}, {nullptr, nullptr, false},
  };
  // The display may be named by driver or by device, in either case of letters. Another device
  // name beside DISPLAY makes the call fail, as does an unknown driver.
  for (const auto& n : names) {
    SCOPED_TRACE(std::string(n.driver ? n.driver : "null") + " / " +
                 (n.device ? n.device : "null"));
    SetLastError(0);
    HDC dc = CreateDCA(n.driver, n.device, nullptr, nullptr);
    EXPECT_EQ(dc != nullptr, n.made);
    // The error is checked only when a driver was named; for two null names the test asks just for
    // a null result.
    if (!dc && n.driver) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    if (dc) {
      EXPECT_TRUE(DeleteDC(dc));
    }
  }

  HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(display, nullptr);
  HDC screen = GetDC(nullptr);
  EXPECT_NE(display, screen);  // a context of its own, on the same screen
  EXPECT_EQ(GetObjectType(display), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(GetDeviceCaps(display, BITSPIXEL), 32);
  // Drawn through one context and read through the other, which shows that both have the same
  // screen behind them.
  EXPECT_EQ(SetPixel(display, 5, 6, RGB(7, 8, 9)), RGB(7, 8, 9));
  EXPECT_EQ(GetPixel(screen, 5, 6), RGB(7, 8, 9));
  HBITMAP bitmap = CreateCompatibleBitmap(display, 4, 4);
  EXPECT_EQ(SelectObject(display, bitmap), nullptr);
  DeleteObject(bitmap);
  // A context from CreateDC is not given back with ReleaseDC, which returns 0 and leaves it alive.
  // DeleteDC ends it, and a second DeleteDC fails with ERROR_INVALID_HANDLE.
  EXPECT_EQ(ReleaseDC(nullptr, display), 0);
  ReleaseDC(nullptr, screen);
  EXPECT_TRUE(DeleteDC(display));
  SetLastError(0);
  EXPECT_FALSE(DeleteDC(display));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
