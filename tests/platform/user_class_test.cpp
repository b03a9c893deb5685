// Window classes and a window's own data: registration (the extended
// record's size, names in any case, atoms), the class record and values,
// extra bytes of classes and windows, user data, styles, subclassing, and
// the window text kept by default handling.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "user/user.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

// Exercises window-class registration, class and window values, style changes, subclassing and
// window text on a headless display, judging each call by its return value, its last error and the
// messages a procedure saw. The ClassTest fixture registers "DataClass" once for its suite and
// makes a new window before each test. Class values outlive those windows, so a test that changes
// one has to put it back for the tests after it. Procedures report through globals, which a test
// resets right before the step it measures. Tests outside the fixture register classes under other
// names.
[[maybe_unused]] const bool headless = [] {
  // This runs during static initialisation, so the variables are already set when gtest starts the
  // first test.
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

std::vector<UINT> g_messages;
STYLESTRUCT g_style_changing{};
STYLESTRUCT g_style_changed{};
DWORD g_forced_style = 0;  // WM_STYLECHANGING's answer when non-zero

// Each message is recorded before it is handled, so a message sent from inside the handling of
// another is listed after the outer one. The answer 7 to WM_USER + 1 lets a test recognise that
// this procedure was reached.
LRESULT CALLBACK class_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  g_messages.push_back(message);
  if (message == WM_STYLECHANGING) {
    auto* s = reinterpret_cast<STYLESTRUCT*>(lparam);
    // The copy is taken before the override below, so it keeps the style the caller asked for. The
    // override then goes into the sender's own structure, which is how a window changes the
    // outcome.
    g_style_changing = *s;
    if (g_forced_style) s->styleNew = g_forced_style;
  }
  if (message == WM_STYLECHANGED) g_style_changed = *reinterpret_cast<STYLESTRUCT*>(lparam);
  if (message == WM_USER + 1) return 7;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK other_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Takes WM_NCCREATE itself, so the default handling never keeps a title.
LRESULT CALLBACK silent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // TRUE lets the creation go on; returning 0 here would make CreateWindowExA fail.
  if (message == WM_NCCREATE) return TRUE;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Answers WM_GETTEXT with a text of its own.
LRESULT CALLBACK own_text_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // "own" and its terminator take four bytes, so a buffer of three or fewer falls through to the
  // default handling instead of being overrun.
  if (message == WM_GETTEXT && wparam > 3) {
    std::memcpy(reinterpret_cast<char*>(lparam), "own", 4);
    return 3;
  }
  if (message == WM_GETTEXTLENGTH) return 3;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Filled from the result of the call that installs sub_proc, so the chain is complete only after
// that call returns.
WNDPROC g_previous = nullptr;
int g_sub_calls = 0;
LRESULT CALLBACK sub_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER + 1) {
    ++g_sub_calls;
    // Adding 100 makes both layers visible in one number: 7 from the old procedure comes out as
    // 107.
    return 100 + CallWindowProcA(g_previous, hwnd, message, wparam, lparam);
  }
  return CallWindowProcA(g_previous, hwnd, message, wparam, lparam);
}

// Sixteen bytes hold two 8-byte values, at offsets 0 and 8. The last offset that fits is 8 for a
// pointer-sized access and 12 for a LONG; the bounds checks below are written relative to this.
constexpr int kExtra = 16;

// Class and window get the same number of extra bytes, so the offset checks can be alike for both.
// The result is the class atom, or 0 when registration fails, which is what callers compare
// against.
ATOM register_data_class(const char* name, WNDPROC proc = class_proc) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.cbClsExtra = kExtra;
  wc.cbWndExtra = kExtra;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  return RegisterClassA(&wc);
}

// The 77 and 0x400000 are marker numbers, read back later through GWLP_ID and GWLP_HINSTANCE. They
// stand for no real menu or module.
HWND make_window(const char* class_name, const char* title = "Data") {
  return CreateWindowExA(0, class_name, title, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(77)),
                         reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr);
}

class ClassTest : public ::testing::Test {
 protected:
  // Once per suite, because registering the same name a second time is refused.
  static void SetUpTestSuite() { ASSERT_NE(register_data_class("DataClass"), 0); }
  void SetUp() override {
    // Cleared before the window is made, so the list then starts with the creation messages. A
    // test that looks at a later step must clear it again.
    g_messages.clear();
    g_forced_style = 0;
    hwnd_ = make_window("DataClass");
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override { DestroyWindow(hwnd_); }
  HWND hwnd_ = nullptr;
};

TEST(ClassRegistration, ExtendedRecordMustGiveItsOwnSize) {
  WNDCLASSEXA ex{};
  ex.lpfnWndProc = other_proc;
  ex.lpszClassName = "SizedClass";
  for (UINT size : {0u, UINT{sizeof ex} - 1, UINT{sizeof ex} + 4, UINT{sizeof(WNDCLASSA)}}) {
    ex.cbSize = size;
    // Each refusal leaves ERROR_INVALID_PARAMETER behind, so the error is overwritten with an
    // unrelated number every round; otherwise a stale code could pass for a new one.
    SetLastError(0xBEEF);
    EXPECT_EQ(RegisterClassExA(&ex), 0) << size;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << size;
  }
  WNDCLASSEXW wide{};
  wide.lpfnWndProc = other_proc;
  wide.lpszClassName = L"SizedClass";
  wide.cbSize = sizeof(WNDCLASSEXA) - 1;
  EXPECT_EQ(RegisterClassExW(&wide), 0);
  ex.cbSize = sizeof ex;
  // Only cbSize differs from the refused attempts, which shows that the size alone was the cause.
  EXPECT_NE(RegisterClassExA(&ex), 0);
  EXPECT_TRUE(UnregisterClassA("SizedClass", nullptr));
}

TEST(ClassRegistration, SmallIconIsMadeFromTheIconWhenNoneIsGiven) {
  const HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  const HICON small = LoadIconA(nullptr, IDI_WINLOGO);
  ASSERT_NE(icon, nullptr);
  std::vector<HICON> derived;
  struct Case {
    const char* name;
    HICON icon, small;
  };
  // The three cases give no icon, only the large icon, and both, so the small icon read back
  // should be null, derived, or the one given.
  for (const Case& c : {Case{"IconNone", nullptr, nullptr}, Case{"IconDerived", icon, nullptr},
                        Case{"IconGiven", icon, small}}) {
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    ex.lpfnWndProc = other_proc;
    ex.lpszClassName = c.name;
    ex.hIcon = c.icon;
    ex.hIconSm = c.small;
    ASSERT_NE(RegisterClassExA(&ex), 0) << c.name;
    WNDCLASSEXA got{};  // its size is neither checked nor written
    ASSERT_TRUE(GetClassInfoExA(nullptr, c.name, &got)) << c.name;
    EXPECT_EQ(got.cbSize, 0u);
    EXPECT_EQ(got.hIcon, c.icon);
    // A derived icon has to be a handle of its own: not null, and equal to neither of the two
    // loaded icons.
    if (c.small)
      EXPECT_EQ(got.hIconSm, c.small);
    else if (c.icon)
      EXPECT_TRUE(got.hIconSm && got.hIconSm != c.icon && got.hIconSm != small) << c.name;
    else
      EXPECT_EQ(got.hIconSm, nullptr);
    HWND hwnd = make_window(c.name);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetClassLongPtrA(hwnd, GCLP_HICONSM), reinterpret_cast<ULONG_PTR>(got.hIconSm));
    DestroyWindow(hwnd);
    // The window has to be destroyed first, since a class that still has windows cannot be
    // unregistered.
    EXPECT_TRUE(UnregisterClassA(c.name, nullptr));
    // Only "IconDerived" meets this condition, so the list ends with exactly one handle.
    if (c.icon && !c.small) derived.push_back(got.hIconSm);
  }
  // Asked again, the same icon's small form is the same one.
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  ex.lpfnWndProc = other_proc;
  ex.lpszClassName = "IconAgain";
  ex.hIcon = icon;
  ASSERT_NE(RegisterClassExA(&ex), 0);
  WNDCLASSEXA got{};
  ASSERT_TRUE(GetClassInfoExA(nullptr, "IconAgain", &got));
  // Comparing with a one-element list checks both that one handle was collected and that it is the
  // same one now, although the class it was first made for is already unregistered.
  EXPECT_EQ(derived, std::vector<HICON>{got.hIconSm});
  EXPECT_EQ(zorvic::trace::handle_name(got.hIconSm), "IDI_APPLICATION.small");
  EXPECT_TRUE(UnregisterClassA("IconAgain", nullptr));
}

TEST(ClassRegistration, NamesMatchInAnyCaseAndFormAndByAtom) {
  ASSERT_NE(register_data_class("Mixed\xC9t\xE9"), 0);  // "MixedÉté"
  WNDCLASSA a{};
  // The accented letters change case here too, not just the ASCII ones. A hex escape runs on as
  // long as hex digits follow, so a letter from a to f placed right after one would be swallowed
  // into it.
  const char* upper = "MIXED\xC9T\xC9";
  // The non-zero result of GetClassInfoA is the class atom, which is used further down in place of
  // a name.
  const ATOM atom = static_cast<ATOM>(GetClassInfoA(nullptr, upper, &a));
  EXPECT_NE(atom, 0);
  EXPECT_EQ(a.lpszClassName, upper);  // the caller's pointer, as Win32 fills it
  EXPECT_EQ(a.cbClsExtra, kExtra);
  EXPECT_EQ(a.lpfnWndProc, class_proc);
  WNDCLASSW w{};
  EXPECT_TRUE(GetClassInfoW(nullptr, L"mixed\xE9t\xE9", &w));
  EXPECT_TRUE(GetClassInfoA(nullptr, MAKEINTRESOURCEA(atom), &a));

  WNDCLASSW again{};
  again.lpfnWndProc = other_proc;
  again.lpszClassName = L"MIXED\xC9T\xE9";
  SetLastError(0);
  // The wide name differs in form and case yet means the class registered above, so it counts as a
  // duplicate.
  EXPECT_EQ(RegisterClassW(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  SetLastError(0);
  EXPECT_FALSE(GetClassInfoA(nullptr, "NoSuchClass", &a));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_FALSE(UnregisterClassW(L"NoSuchClass", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_TRUE(UnregisterClassW(L"mixed\xC9t\xC9", nullptr));
  EXPECT_FALSE(GetClassInfoA(nullptr, upper, &a));
}

TEST(ClassRegistration, RefusesExtraBytesOutOfRange) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = other_proc;
  wc.lpszClassName = "BadExtra";
  // One value lies just below the range and one far above it.
  for (int extra : {-1, 40000}) {
    wc.cbClsExtra = extra;
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&wc), 0) << extra;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Put back to zero so that the next refusal can only come from the window's extra bytes.
    wc.cbClsExtra = 0;
    wc.cbWndExtra = extra;
    EXPECT_EQ(RegisterClassA(&wc), 0) << extra;
    wc.cbWndExtra = 0;
  }
}

TEST_F(ClassTest, ClassValuesByIndex) {
  struct Case {
    int index;
    ULONG_PTR value;
  };
  WNDCLASSA info{};
  const ATOM atom = static_cast<ATOM>(GetClassInfoA(nullptr, "DataClass", &info));
  // The expected values are those register_data_class fills in. The cursor is 0 because none was
  // given, and offsets 0 and 8 read the class's still zeroed extra bytes.
  const Case cases[] = {
      {GCL_STYLE, CS_HREDRAW | CS_VREDRAW},
      {GCL_CBWNDEXTRA, kExtra},
      {GCL_CBCLSEXTRA, kExtra},
      {GCW_ATOM, atom},
      {GCLP_HBRBACKGROUND, reinterpret_cast<ULONG_PTR>(GetStockObject(WHITE_BRUSH))},
      {GCLP_WNDPROC, reinterpret_cast<ULONG_PTR>(class_proc)},
      {GCLP_HCURSOR, 0},
      {0, 0},
      {kExtra - 8, 0},
  };
  for (const Case& c : cases) {
    // A successful read must leave the last error alone. That is how a stored 0 can be told from a
    // failure.
    SetLastError(0xBEEF);
    EXPECT_EQ(GetClassLongPtrA(hwnd_, c.index), c.value) << c.index;
    EXPECT_EQ(GetClassLongPtrW(hwnd_, c.index), c.value) << c.index;
    EXPECT_EQ(GetClassLongA(hwnd_, c.index), static_cast<DWORD>(c.value)) << c.index;
    EXPECT_EQ(GetLastError(), 0xBEEFu) << c.index;
  }
  // Offsets past the extra bytes and unknown indexes.
  for (int index : {kExtra - 7, kExtra, -1, -2, -40}) {
    // An 8-byte read at offset 9 would need byte 16, but the last extra byte is number 15.
    SetLastError(0);
    EXPECT_EQ(GetClassLongPtrA(hwnd_, index), 0u) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
  }
  SetLastError(0);
  // Four bytes at offset 12 end exactly at byte 15 and succeed; at 13 they would run one byte past
  // the end.
  EXPECT_EQ(GetClassLongA(hwnd_, kExtra - 4), 0u);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(GetClassLongA(hwnd_, kExtra - 3), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST_F(ClassTest, SettingClassValuesReturnsTheOldOnes) {
  EXPECT_EQ(SetClassLongPtrA(hwnd_, 8, 0x1122334455667788ll), 0u);
  // The second call returns what the first one stored and also leaves the shared bytes at zero
  // again.
  EXPECT_EQ(SetClassLongPtrA(hwnd_, 8, 0), 0x1122334455667788ull);
  // The LONG form writes four bytes: the upper half of the value at 0.
  EXPECT_EQ(SetClassLongA(hwnd_, 4, 0x12345678), 0u);
  EXPECT_EQ(GetClassLongPtrA(hwnd_, 0), 0x1234567800000000ull);
  SetClassLongPtrA(hwnd_, 0, 0);
  SetLastError(0);
  EXPECT_EQ(SetClassLongPtrA(hwnd_, 9, 1), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  // This index can be read but not set, so the error is ERROR_INVALID_PARAMETER and not the
  // ERROR_INVALID_INDEX of an unknown index.
  EXPECT_EQ(SetClassLongPtrA(hwnd_, GCL_CBCLSEXTRA, 4), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetClassLongPtrA(hwnd_, GCL_CBCLSEXTRA), static_cast<ULONG_PTR>(kExtra));

  EXPECT_EQ(SetClassLongPtrA(hwnd_, GCL_STYLE, CS_DBLCLKS), ULONG_PTR{CS_HREDRAW | CS_VREDRAW});
  EXPECT_EQ(GetClassLongPtrA(hwnd_, GCL_STYLE), ULONG_PTR{CS_DBLCLKS});
  // Other tests of the suite expect the style the class was registered with, so it is restored.
  SetClassLongPtrA(hwnd_, GCL_STYLE, CS_HREDRAW | CS_VREDRAW);
  // A brush given as a colour number (COLOR_WINDOW + 1) through the LONG form.
  const auto white = reinterpret_cast<ULONG_PTR>(GetStockObject(WHITE_BRUSH));
  // The LONG form returns only the low 32 bits of the old brush, so the restore below uses the
  // whole value saved in `white`.
  EXPECT_EQ(SetClassLongA(hwnd_, GCLP_HBRBACKGROUND, 6), static_cast<DWORD>(white));
  EXPECT_EQ(GetClassLongPtrA(hwnd_, GCLP_HBRBACKGROUND), 6u);
  SetClassLongPtrA(hwnd_, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(white));
}

TEST_F(ClassTest, ClassNameIsCopiedAsFarAsItFits) {
  char name[16];
  EXPECT_EQ(GetClassNameA(hwnd_, name, sizeof name), 9);
  EXPECT_STREQ(name, "DataClass");
  std::memset(name, 'x', sizeof name);
  // A size of 5 leaves room for four characters and the terminator, and the result does not count
  // the terminator. The 'x' found at index 5 afterwards shows that nothing was written past the
  // given size.
  EXPECT_EQ(GetClassNameA(hwnd_, name, 5), 4);
  EXPECT_EQ(std::string(name, 6), std::string("Data\0x", 6));
  EXPECT_EQ(GetClassNameA(hwnd_, name, 0), 0);
  wchar_t wide[16];
  EXPECT_EQ(GetClassNameW(hwnd_, wide, 16), 9);
  EXPECT_STREQ(wide, L"DataClass");
}

TEST_F(ClassTest, ClassWithWindowsStaysRegistered) {
  SetLastError(0);
  // The fixture's window keeps the class in use, and the lower-case name still finds it.
  EXPECT_FALSE(UnregisterClassA("dataclass", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
}

TEST_F(ClassTest, WindowValuesByIndex) {
  struct Case {
    int index;
    LONG_PTR value;
  };
  const Case cases[] = {
      {GWLP_USERDATA, 0},
      {GWLP_ID, 77},
      {GWLP_HINSTANCE, 0x400000},
      {GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(class_proc)},
      {0, 0},
      {kExtra - 8, 0},
  };
  for (const Case& c : cases) {
    SetLastError(0xBEEF);
    EXPECT_EQ(GetWindowLongPtrA(hwnd_, c.index), c.value) << c.index;
    EXPECT_EQ(GetWindowLongPtrW(hwnd_, c.index), c.value) << c.index;
    EXPECT_EQ(GetLastError(), 0xBEEFu) << c.index;
  }
  // Masking allows the window to carry style bits beyond the ones it was made with.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
            static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  // Past the extra bytes; unknown indexes; pointers through the LONG forms.
  for (int index : {kExtra - 7, kExtra, -1, -30}) {
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(hwnd_, index), 0) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
    EXPECT_EQ(SetWindowLongPtrA(hwnd_, index, 1), 0) << index;
  }
  // A pointer does not fit in a LONG, so these indexes are refused, whereas GetClassLongA returns
  // the low half of one. Offset 13 fails for its length: four bytes from there need byte 16.
  for (int index : {GWLP_WNDPROC, GWLP_HINSTANCE, GWLP_HWNDPARENT, kExtra - 3}) {
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(hwnd_, index), 0) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(hwnd_, index, 0), 0) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
  }
  // The loop tried to set the procedure to 0, so this confirms that a refused call changed
  // nothing.
  EXPECT_EQ(GetWindowLongPtrA(hwnd_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(class_proc));
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrA(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321)), 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ClassTest, ExtraBytesAreZeroedLittleEndianAndBounded) {
  HWND second = make_window("DataClass");
  // Filling one window's bytes with 0xFF must not show in the other, which proves that the storage
  // belongs to the window and not to the class.
  SetWindowLongPtrA(hwnd_, 0, -1);
  SetWindowLongPtrA(hwnd_, 8, -1);
  for (int offset : {0, 4, 8, 12}) EXPECT_EQ(GetWindowLongA(second, offset), 0) << offset;
  DestroyWindow(second);

  EXPECT_EQ(SetWindowLongPtrA(hwnd_, 8, 0x0102030405060708ll), -1);
  // Offset 12 is the upper half of the value at 8, so the old 0x01020304 comes back and -5, or
  // 0xFFFFFFFB, takes its place.
  EXPECT_EQ(SetWindowLongA(hwnd_, 12, -5), 0x01020304);
  EXPECT_EQ(GetWindowLongPtrA(hwnd_, 8), static_cast<LONG_PTR>(0xFFFFFFFB05060708ull));
  // From offset 8 the bytes are now 08 07 06 05 FB FF FF FF, so the four starting at 9 read as
  // 0xFB050607.
  EXPECT_EQ(GetWindowLongA(hwnd_, 9), static_cast<LONG>(0xFB050607u));  // any offset that fits
}

TEST_F(ClassTest, UserDataHoldsAWholePointerAndLeavesTheErrorAlone) {
  int object = 0;
  const auto pointer = reinterpret_cast<LONG_PTR>(&object);
  // The two halves differ and the upper one is not zero, so a value cut to 32 bits would be
  // noticed.
  const LONG_PTR high = static_cast<LONG_PTR>(0x7EDCBA9876543210ll);
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrA(hwnd_, GWLP_USERDATA, pointer), 0);
  EXPECT_EQ(GetLastError(), 0u);  // an old 0 is told from a failure this way
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrW(hwnd_, GWLP_USERDATA)), &object);
  EXPECT_EQ(SetWindowLongPtrW(hwnd_, GWLP_USERDATA, high), pointer);
  EXPECT_EQ(GetWindowLongPtrA(hwnd_, GWLP_USERDATA), high);
  EXPECT_EQ(GetWindowLongA(hwnd_, GWLP_USERDATA), 0x76543210);  // its low half
  EXPECT_EQ(SetWindowLongPtrA(hwnd_, GWLP_ID, 5), 77);
  EXPECT_EQ(GetWindowLongPtrA(hwnd_, GWLP_ID), 5);
}

TEST_F(ClassTest, NewStyleIsAnnouncedAndMayBeChangedByTheWindow) {
  const DWORD old = static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE));
  const DWORD asked = old & ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  g_messages.clear();
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(asked))), old);
  EXPECT_EQ(g_messages, (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_EQ(g_style_changing.styleOld, old);
  EXPECT_EQ(g_style_changing.styleNew, asked);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)), asked);

  g_forced_style = old;  // the window answers with a style of its own
  // Two bits are asked away, but class_proc answers with the old style. Both the stored style and
  // the later WM_STYLECHANGED must follow that answer, not the request.
  SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(asked & ~static_cast<DWORD>(WS_SYSMENU)));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)), old);
  EXPECT_EQ(g_style_changed.styleNew, old);

  // A captioned window keeps its raised edge, whatever extended style is set.
  g_forced_style = 0;
  // The forced answer has to be off by now, because class_proc does not check which of the two
  // styles is changing and would apply it to the extended one as well.
  SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, 0);
  EXPECT_EQ(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE), WS_EX_WINDOWEDGE);
}

TEST_F(ClassTest, SubclassingChainsThroughTheOldProcedure) {
  g_sub_calls = 0;
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub_proc)));
  EXPECT_EQ(g_previous, class_proc);
  // Subclassing replaces the procedure of this window alone; the class record still names the
  // original.
  EXPECT_EQ(GetClassLongPtrA(hwnd_, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(class_proc));
  // Created after the subclassing, so the exact comparison below sees nothing but the one message.
  zorvic::trace::Recorder rec;
  EXPECT_EQ(SendMessageA(hwnd_, WM_USER + 1, 0, 0), 107);
  EXPECT_EQ(g_sub_calls, 1);
  // The trace shows the old procedure called from inside the new one.
  const std::string w = zorvic::trace::handle_name(hwnd_);
  EXPECT_EQ(rec.text(), (std::vector<std::string>{
                            "SendMessageA(" + w + ", WM_USER+1, 0, 0) {",
                            "  WindowProc(" + w + ", WM_USER+1, 0, 0) {",
                            "    CallWindowProcA(WindowProc, " + w + ", WM_USER+1, 0, 0) {",
                            "      WindowProc(" + w + ", WM_USER+1, 0, 0) = 7",
                            "    } = 7",
                            "  } = 107",
                            "} = 107",
                        }));
  // Calling through a null procedure yields 0 and reaches neither procedure, which would have
  // answered 7 or 107.
  EXPECT_EQ(CallWindowProcA(nullptr, hwnd_, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(class_proc)),
            reinterpret_cast<LONG_PTR>(sub_proc));
  EXPECT_EQ(SendMessageA(hwnd_, WM_USER + 1, 0, 0), 7);
}

TEST_F(ClassTest, TitleIsKeptByDefaultHandling) {
  EXPECT_EQ(GetWindowTextLengthA(hwnd_), 4);
  char text[16];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(GetWindowTextA(hwnd_, text, 4), 3);
  EXPECT_EQ(std::string(text, 5), std::string("Dat\0x", 5));
  EXPECT_EQ(GetWindowTextA(hwnd_, text, 0), 0);
  EXPECT_EQ(text[0], 'D');  // a buffer of no size is not written

  g_messages.clear();
  EXPECT_TRUE(SetWindowTextA(hwnd_, "Caf\xE9"));
  EXPECT_EQ(GetWindowTextA(hwnd_, text, sizeof text), 4);
  EXPECT_STREQ(text, "Caf\xE9");
  // GetWindowTextA asks the window's procedure with a single WM_GETTEXT and sends no length query
  // first.
  EXPECT_EQ(g_messages, (std::vector<UINT>{WM_SETTEXT, WM_GETTEXT}));
  // A number below 0x10000 is never an address: the text messages fail.
  for (LPARAM bad : {LPARAM{1}, LPARAM{0xFFFF}}) {
    EXPECT_EQ(SendMessageA(hwnd_, WM_SETTEXT, 0, bad), FALSE) << bad;
    EXPECT_EQ(SendMessageA(hwnd_, WM_GETTEXT, 64, bad), 0) << bad;
  }
  // The title set before the failed messages must still be there.
  EXPECT_EQ(GetWindowTextA(hwnd_, text, sizeof text), 4);
  EXPECT_STREQ(text, "Caf\xE9");
  EXPECT_TRUE(SetWindowTextA(hwnd_, nullptr));
  EXPECT_EQ(GetWindowTextLengthA(hwnd_), 0);
  SetLastError(0);
  EXPECT_EQ(GetWindowTextLengthA(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321))), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(WindowText, TheProcedureAnswersForItsWindow) {
  ASSERT_NE(register_data_class("SilentClass", silent_proc), 0);
  ASSERT_NE(register_data_class("OwnTextClass", own_text_proc), 0);
  HWND silent = make_window("SilentClass", "Never kept");
  EXPECT_EQ(GetWindowTextLengthA(silent), 0);
  // This procedure leaves WM_NCCREATE to the default handling, so the title "Kept" is stored
  // although the window answers "own" when asked.
  HWND own = make_window("OwnTextClass", "Kept");
  char text[16];
  EXPECT_EQ(GetWindowTextA(own, text, sizeof text), 3);
  EXPECT_STREQ(text, "own");
  // Another thread's window is not asked: its title is read.
  int length = -1;
  std::string other;
  std::thread reader([&] {
    length = GetWindowTextLengthA(own);
    char buffer[16] = {};
    GetWindowTextA(own, buffer, sizeof buffer);
    other = buffer;
  });
  // The main thread handles no messages while it waits here, so a reader that had to ask the
  // window's procedure would never finish. Joining also makes `length` and `other` ready to read.
  reader.join();
  EXPECT_EQ(length, 4);
  EXPECT_EQ(other, "Kept");
  DestroyWindow(silent);
  DestroyWindow(own);
}

}  // namespace
