// The window manager's shared services and the process: the rectangle
// helpers on ordinary, empty, inside-out and missing rectangles; the system
// colours' brushes, as handles and as (HBRUSH)(COLOR_x + 1); the shared
// icons; the program's module; the clocks; and the contexts of the whole
// screen (GetDC(NULL), CreateDC("DISPLAY")).  The colours themselves are
// the desktop's scheme and are not compared: only how the brushes and
// values agree with them.
#include <windows.h>

#include "report.h"
#include "surface.h"

namespace {

// The four edges are joined as stored, left, top, right, bottom, with no swapping, so an
// inside-out rectangle stays visible as such: {10, 10, 0, 0} becomes "10,10,0,0".
std::string rect(const RECT& r) {
  return report::num(r.left) + "," + report::num(r.top) + "," + report::num(r.right) + "," +
         report::num(r.bottom);
}

// No rectangle or expected result below uses -7, so a destination that still reads "-7,-7,-7,-7"
// shows that the call did not write to it.
const RECT kSentinel = {-7, -7, -7, -7};

// One call on a destination that starts as the sentinel: its result, and
// the destination after it.
template <class Call>
void dest_case(const std::string& key, Call call) {
  // Each case gets its own copy, so nothing written by one call can show up in the next case's
  // report.
  RECT dest = kSentinel;
  const BOOL result = call(&dest);
  report::line(key + ".result", report::num(result));
  report::line(key + ".dest", rect(dest));
}

void rectangles() {
  // The base rectangle for most pairs. Right and bottom edges are exclusive, so it covers pixels 0
  // to 9 each way.
  const RECT a = {0, 0, 10, 10};
  const RECT apart = {20, 20, 30, 30};
  const RECT beside = {10, 0, 20, 10};  // touches a's right edge
  const RECT inner = {2, 2, 5, 5};
  const RECT flat = {5, 5, 5, 20};  // no width
  const RECT inside_out = {10, 10, 0, 0};
  const RECT zero = {0, 0, 0, 0};
  // Shares {5, 5, 10, 10} with a, and their union is {0, 0, 15, 15}. It covers only a corner of a,
  // so subtracting it cannot leave a smaller rectangle and a comes back whole.
  const RECT overlap = {5, 5, 15, 15};
  // This and the next three cut a along a full side, the case where SubtractRect can trim. What
  // remains of a is {5, 0, 10, 10} here, {0, 5, 10, 10} for top_half, {0, 0, 10, 5} for below and
  // {0, 0, 8, 10} for right_strip.
  const RECT left_half = {0, 0, 5, 10};
  const RECT top_half = {0, 0, 10, 5};
  const RECT below = {-5, 5, 15, 20};  // covers a's lower half and more
  const RECT right_strip = {8, -1, 12, 11};

  // The rectangles are held by pointer so that a row can also pass null as either source.
  struct Pair {
    const char* name;
    const RECT* first;
    const RECT* second;
  };
  const Pair pairs[] = {
      {"overlap", &a, &overlap},
      {"apart", &a, &apart},
      {"beside", &a, &beside},
      {"inner", &a, &inner},
      {"flat", &a, &flat},
      {"inside_out", &inside_out, &overlap},
      {"zero_first", &zero, &overlap},
      {"both_empty", &zero, &flat},
      {"same", &a, &a},
      {"left_half", &a, &left_half},
      {"top_half", &a, &top_half},
      {"below", &a, &below},
      {"right_strip", &a, &right_strip},
      {"null_first", nullptr, &a},
      {"null_second", &a, nullptr},
  };
  for (const Pair& p : pairs) {
    const std::string name = p.name;
    dest_case("intersect." + name, [&](RECT* d) { return IntersectRect(d, p.first, p.second); });
    dest_case("union." + name, [&](RECT* d) { return UnionRect(d, p.first, p.second); });
    dest_case("subtract." + name, [&](RECT* d) { return SubtractRect(d, p.first, p.second); });
    // EqualRect has no destination, so it is reported directly and not through dest_case().
    report::line("equal." + name + ".result", report::num(EqualRect(p.first, p.second)));
  }
  // dest_case() passes the address of its own rectangle, so calls with a null destination have to
  // be made outside it.
  report::line("intersect.null_dest.result", report::num(IntersectRect(nullptr, &a, &a)));
  report::line("union.null_dest.result", report::num(UnionRect(nullptr, &a, &a)));
  report::line("subtract.null_dest.result", report::num(SubtractRect(nullptr, &a, &inner)));
  // Both are empty but their coordinates differ, and EqualRect compares coordinates, not
  // emptiness.
  report::line("equal.empties_apart.result", report::num(EqualRect(&zero, &flat)));

  // The right edge, -3, is left of the left edge, 1, which shows whether the values are stored as
  // given or put in order.
  dest_case("set", [](RECT* d) { return SetRect(d, 1, 2, -3, 4); });
  dest_case("set_empty", [](RECT* d) { return SetRectEmpty(d); });
  dest_case("copy", [&](RECT* d) { return CopyRect(d, &inside_out); });
  dest_case("copy.null_source", [](RECT* d) { return CopyRect(d, nullptr); });
  // OffsetRect changes its rectangle in place, so the sentinel is first replaced by a. Moving it
  // by -3, 4 gives {-3, 4, 7, 14}.
  dest_case("offset", [&](RECT* d) {
    *d = a;
    return OffsetRect(d, -3, 4);
  });
  // The amounts are added on both sides of each axis, so a grows to {-2, -3, 12, 13}.
  dest_case("inflate", [&](RECT* d) {
    *d = a;
    return InflateRect(d, 2, 3);
  });
  // Taking 6 from each side of a 10 wide rectangle moves the edges past each other: {6, 6, 4, 4}.
  dest_case("inflate.inside_out", [&](RECT* d) {
    *d = a;
    return InflateRect(d, -6, -6);
  });
  report::line("set.null.result", report::num(SetRect(nullptr, 1, 2, 3, 4)));
  report::line("set_empty.null.result", report::num(SetRectEmpty(nullptr)));
  report::line("copy.null_dest.result", report::num(CopyRect(nullptr, &a)));
  report::line("offset.null.result", report::num(OffsetRect(nullptr, 1, 1)));
  report::line("inflate.null.result", report::num(InflateRect(nullptr, 1, 1)));

  struct Point {
    const char* name;
    POINT p;
  };
  // The left and top edges count as inside, the right and bottom ones as outside: {0, 0} and {9,
  // 9} are in a, {10, 5} and {5, 10} are not.
  const Point points[] = {
      {"top_left", {0, 0}},     {"inside", {9, 9}},   {"right_edge", {10, 5}},
      {"bottom_edge", {5, 10}}, {"left_of", {-1, 5}}, {"above", {5, -1}},
  };
  for (const Point& p : points)
    report::line("pt_in." + std::string(p.name), report::num(PtInRect(&a, p.p)));
  // 5 lies between the edge values 0 and 10, but a hit needs left <= x < right, and no x is both
  // at least 10 and below 0.
  report::line("pt_in.inside_out", report::num(PtInRect(&inside_out, POINT{5, 5})));
  report::line("pt_in.null", report::num(PtInRect(nullptr, POINT{5, 5})));

  report::line("is_empty.ordinary", report::num(IsRectEmpty(&a)));
  report::line("is_empty.flat", report::num(IsRectEmpty(&flat)));
  report::line("is_empty.inside_out", report::num(IsRectEmpty(&inside_out)));
  report::line("is_empty.one_pixel", report::num(IsRectEmpty(&inner)));
  report::line("is_empty.null", report::num(IsRectEmpty(nullptr)));
}

// Whether a fill of `brush` paints the colour.
bool fills_with(HBRUSH brush, COLORREF color) {
  Surface s(4, 4);
  // A new surface is white, so a white system colour would match even if the brush painted
  // nothing. This odd colour makes such a brush fail.
  s.clear(RGB(1, 2, 3));
  const RECT r = {0, 0, 4, 4};
  const int result = FillRect(s.dc, &r, brush);
  // {3, 3} is the last pixel of the 4 by 4 square, so a fill that stops short is noticed as well.
  return result && GetPixel(s.dc, 1, 1) == color && GetPixel(s.dc, 3, 3) == color;
}

void colors() {
  // 25 is skipped because the Windows headers define no COLOR_ constant for it; 30 is
  // COLOR_MENUBAR, the highest.
  const int named[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                       15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30};
  // Each string gets one letter per entry of named, in that order. After the gap at 25 the
  // position is one behind the index: the letter at position 25, counted from zero, belongs to
  // colour 26.
  std::string brush_handles, brush_fills, value_fills;
  for (int i : named) {
    const COLORREF c = GetSysColor(i);
    HBRUSH brush = GetSysColorBrush(i);
    // A null brush counts as 'n' even if the second call returns null too.
    brush_handles += brush && brush == GetSysColorBrush(i) ? 'y' : 'n';
    brush_fills += fills_with(brush, c) ? 'y' : 'n';
    // The index travels as a fake handle. The added one keeps colour 0 from becoming a null brush.
    value_fills += fills_with(reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(i + 1)), c) ? 'y' : 'n';
  }
  report::line("syscolor.brush_stable", brush_handles);
  report::line("syscolor.brush_fills", brush_fills);
  report::line("syscolor.value_fills", value_fills);

  // Here and below, arm() comes before the tested call, which runs while the arguments of
  // outcome() are worked out, and so between the two.
  report::arm();
  report::outcome("syscolor.past_end", report::color(GetSysColor(31)));
  report::arm();
  report::outcome("syscolor.negative", report::color(GetSysColor(-1)));
  report::line("syscolor.brush_past_end", report::handle(GetSysColorBrush(31)));
  report::line("syscolor.brush_negative", report::handle(GetSysColorBrush(-1)));

  HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
  report::line("syscolor.brush_type", report::num(GetObjectType(window)));
  LOGBRUSH info = {};
  report::line("syscolor.brush_object_size", report::num(GetObjectA(window, sizeof info, &info)));
  report::line("syscolor.brush_style", report::num(info.lbStyle));
  report::line("syscolor.brush_is_stock_white",
               report::num(window == static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
  // The brush belongs to the system, not to this program. The handle is kept, and the next lines
  // ask whether it is still the one handed out, still a brush and still able to paint.
  report::line("syscolor.delete_brush", report::num(DeleteObject(window)));
  report::line("syscolor.after_delete.same", report::num(window == GetSysColorBrush(COLOR_WINDOW)));
  report::line("syscolor.after_delete.type", report::num(GetObjectType(window)));
  report::line("syscolor.after_delete.fills",
               fills_with(window, GetSysColor(COLOR_WINDOW)) ? "yes" : "no");
}

void icons() {
  struct Icon {
    const char* name;
    LPCSTR id;
  };
  // The ids are small integers cast to string pointers, so they must not be read as text; name
  // supplies the report key.
  const Icon shared[] = {
      {"application", IDI_APPLICATION}, {"hand", IDI_HAND},         {"question", IDI_QUESTION},
      {"exclamation", IDI_EXCLAMATION}, {"asterisk", IDI_ASTERISK}, {"winlogo", IDI_WINLOGO},
      {"shield", IDI_SHIELD},
  };
  for (const Icon& i : shared) {
    // A null module selects the system's predefined icons. They are shared, so nothing here has to
    // free them.
    HICON first = LoadIconA(nullptr, i.id);
    report::line("icon." + std::string(i.name), report::handle(first));
    // The check on first keeps two failed loads, null and null, from passing as a stable handle.
    report::line("icon." + std::string(i.name) + ".stable",
                 report::num(first && first == LoadIconA(nullptr, i.id)));
  }
  report::line("icon.error_is_hand",
               report::num(LoadIconA(nullptr, IDI_ERROR) == LoadIconA(nullptr, IDI_HAND)));
  // 32512 is the value behind IDI_APPLICATION. It is spelled out because that macro yields a
  // narrow or a wide pointer depending on UNICODE, while LoadIconW needs the wide one.
  report::line("icon.wide_is_ansi", report::num(LoadIconW(nullptr, MAKEINTRESOURCEW(32512)) ==
                                                LoadIconA(nullptr, IDI_APPLICATION)));
  report::arm();
  report::outcome("icon.unknown_number", report::handle(LoadIconA(nullptr, MAKEINTRESOURCEA(1))));
  report::arm();
  report::outcome("icon.unknown_name", report::handle(LoadIconA(nullptr, "no_such_icon")));
  report::arm();
  // With the program's own module the id is looked up in the executable's resources, not among the
  // system's icons.
  report::outcome("icon.from_program",
                  report::handle(LoadIconA(GetModuleHandleA(nullptr), IDI_APPLICATION)));

  HICON application = LoadIconA(nullptr, IDI_APPLICATION);
  report::line("icon.destroy_shared", report::num(DestroyIcon(application)));
  report::line("icon.after_destroy.same",
               report::num(application == LoadIconA(nullptr, IDI_APPLICATION)));
  report::arm();
  report::outcome("icon.destroy_null", report::num(DestroyIcon(nullptr)));
}

// Clock readings and ids change from run to run, so they are reduced to yes or no tests whose
// answers can be compared between runs.
void process() {
  HMODULE self = GetModuleHandleA(nullptr);
  report::line("module.null", report::handle(self));
  report::line("module.wide_null", report::num(GetModuleHandleW(nullptr) == self));
  // This and the next two lines depend on the executable being called system.exe; under another
  // file name the lookups would not find this module.
  report::line("module.own_name", report::num(GetModuleHandleA("system.exe") == self));
  report::line("module.own_name_upper", report::num(GetModuleHandleA("SYSTEM.EXE") == self));
  report::line("module.own_name_wide", report::num(GetModuleHandleW(L"system.exe") == self));
  report::arm();
  report::outcome("module.unknown", report::handle(GetModuleHandleA("no_such_module.dll")));
  report::arm();
  report::outcome("module.unknown_wide", report::handle(GetModuleHandleW(L"no_such_module")));

  LARGE_INTEGER frequency = {}, first = {}, second = {};
  report::line("performance.frequency_result", report::num(QueryPerformanceFrequency(&frequency)));
  report::line("performance.frequency_positive", report::num(frequency.QuadPart > 0));
  QueryPerformanceCounter(&first);
  Sleep(20);
  report::line("performance.counter_result", report::num(QueryPerformanceCounter(&second)));
  // The arithmetic is in double, so fractions of a millisecond survive. At 10,000,000 counts a
  // second, a difference of 200,000 gives 20 ms.
  const double elapsed_ms =
      static_cast<double>(second.QuadPart - first.QuadPart) * 1000.0 / frequency.QuadPart;
  // The lower bound is under 20 because Sleep works in timer ticks and may end slightly early; the
  // upper one leaves room for a busy machine.
  report::line("performance.counts_sleep", report::num(elapsed_ms >= 15 && elapsed_ms < 2000));

  const DWORD ticks = GetTickCount();
  const ULONGLONG ticks64 = GetTickCount64();
  // Only the low 32 bits are compared, and the unsigned subtraction survives the wrap after about
  // 49.7 days: 0xFFFFFFFF followed by 0 gives 1. The 32-bit clock has to be read first, or the
  // difference could wrap to a huge number.
  report::line("ticks.agree", report::num(static_cast<DWORD>(ticks64) - ticks < 1000));

  SYSTEMTIME local = {}, utc = {};
  GetLocalTime(&local);
  GetSystemTime(&utc);
  // The fields are unsigned, so those that start at zero need only an upper limit. Days of the
  // week run from 0, Sunday, to 6.
  auto sane = [](const SYSTEMTIME& t) {
    return t.wYear >= 2020 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= 31 &&
           t.wDayOfWeek <= 6 && t.wHour <= 23 && t.wMinute <= 59 && t.wSecond <= 59 &&
           t.wMilliseconds <= 999;
  };
  report::line("time.local_sane", report::num(sane(local)));
  report::line("time.system_sane", report::num(sane(utc)));

  report::line("process.id_nonzero", report::num(GetCurrentProcessId() != 0));
  report::line("thread.id_nonzero", report::num(GetCurrentThreadId() != 0));
  report::line("command_line.nonempty", report::num(GetCommandLineA()[0] != '\0'));
  report::line("command_line.wide_nonempty", report::num(GetCommandLineW()[0] != L'\0'));
}

void screen_contexts() {
  HDC screen = GetDC(nullptr);
  report::line("screen.dc", report::handle(screen));
  report::line("screen.type", report::num(GetObjectType(screen)));
  report::line("screen.bits_per_pixel", report::num(GetDeviceCaps(screen, BITSPIXEL)));
  report::line("screen.planes", report::num(GetDeviceCaps(screen, PLANES)));
  report::line("screen.technology", report::num(GetDeviceCaps(screen, TECHNOLOGY)));
  report::line("screen.size_positive", report::num(GetDeviceCaps(screen, HORZRES) > 0 &&
                                                   GetDeviceCaps(screen, VERTRES) > 0));
  report::line("screen.size_as_window_dc",
               report::num(GetDeviceCaps(screen, HORZRES) == GetDeviceCaps(window_dc(), HORZRES)));

  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  report::line("screen.compatible_bitmap.bits_per_pixel", report::num(info.bmBitsPixel));
  report::line("screen.compatible_bitmap.planes", report::num(info.bmPlanes));
  // Bitmaps can be selected only into memory contexts, so this attempt leaves the bitmap free for
  // the memory context below.
  report::line("screen.select_bitmap", report::handle(SelectObject(screen, bitmap)));
  const RECT r = {0, 0, 4, 4};
  report::line("screen.fill_value", report::num(FillRect(screen, &r, (HBRUSH)(COLOR_WINDOW + 1))));

  HDC memory = CreateCompatibleDC(nullptr);
  report::line("memory.type", report::num(GetObjectType(memory)));
  // A new memory context holds a 1 by 1 monochrome bitmap, and that is the handle a successful
  // selection returns.
  report::line("memory.select_bitmap", report::handle(SelectObject(memory, bitmap)));
  SetPixel(memory, 2, 3, RGB(10, 20, 30));
  report::line("memory.pixel", report::color(GetPixel(memory, 2, 3)));
  // The context goes first: a bitmap cannot be deleted while it is selected into one. This also
  // makes restoring the earlier bitmap unnecessary.
  DeleteDC(memory);
  DeleteObject(bitmap);

  report::line("screen.release", report::num(ReleaseDC(nullptr, screen)));
  report::line("screen.release_again", report::num(ReleaseDC(nullptr, screen)));
  // window_dc() goes on returning this same handle whatever the call does to it. Surface relies on
  // it, and nothing that runs after this builds a Surface.
  report::line("screen.release_window_dc", report::num(ReleaseDC(nullptr, window_dc())));

  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  report::line("create_dc.dc", report::handle(display));
  report::line("create_dc.type", report::num(GetObjectType(display)));
  report::line("create_dc.bits_per_pixel", report::num(GetDeviceCaps(display, BITSPIXEL)));
  HBITMAP other = CreateCompatibleBitmap(display, 4, 4);
  report::line("create_dc.select_bitmap", report::handle(SelectObject(display, other)));
  DeleteObject(other);
  // A context from CreateDC is freed with DeleteDC, not ReleaseDC. The release is tried first,
  // while the handle is still valid.
  report::line("create_dc.release", report::num(ReleaseDC(nullptr, display)));
  report::line("create_dc.delete", report::num(DeleteDC(display)));
  report::arm();
  report::outcome("create_dc.delete_again", report::num(DeleteDC(display)));

  struct Name {
    const char* key;
    LPCSTR driver;
    LPCSTR device;
  };
  const Name names[] = {
      {"lower_case", "display", nullptr},
      {"device_only", nullptr, "DISPLAY"},
      {"device_name", "\\\\.\\DISPLAY1", nullptr},
  };
  for (const Name& n : names) {
    HDC dc = CreateDCA(n.driver, n.device, nullptr, nullptr);
    report::line("create_dc." + std::string(n.key), report::handle(dc));
    if (dc) DeleteDC(dc);
  }
  HDC wide = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  report::line("create_dc.wide", report::handle(wide));
  if (wide) DeleteDC(wide);
  report::arm();
  report::outcome("create_dc.unknown_driver",
                  report::handle(CreateDCA("NO_SUCH_DRIVER", nullptr, nullptr, nullptr)));
  report::line("create_dc.no_names", report::handle(CreateDCA(nullptr, nullptr, nullptr, nullptr)));
}

void strings() {
  struct Pair {
    const char* key;
    const char* a;
    const char* b;
  };
  // lstrcmp follows the locale's word order, not character codes. By code "a" (97) comes after "B"
  // (66) and "Zebra" before "apple"; word order reverses both.
  const Pair pairs[] = {
      {"lower_upper", "a", "B"},        {"same_letter", "a", "A"},
      {"upper_lower", "A", "a"},        {"last_letter", "abc", "abd"},
      {"prefix", "ab", "abc"},          {"empty", "", "a"},
      {"word_order", "Zebra", "apple"}, {"equal", "same", "same"},
      {"case_later", "aB", "Ab"},       {"digits", "10", "9"},
  };
  // Only the sign of a comparison is meaningful, so its size is kept out of the report.
  auto sign = [](int v) { return report::num(v < 0 ? -1 : v > 0 ? 1 : 0); };
  for (const Pair& p : pairs) {
    report::line("lstrcmp." + std::string(p.key), sign(lstrcmpA(p.a, p.b)));
    report::line("lstrcmpi." + std::string(p.key), sign(lstrcmpiA(p.a, p.b)));
  }
  report::line("lstrcmpW.lower_upper", sign(lstrcmpW(L"a", L"B")));
  report::line("lstrcmpiW.same_letter", sign(lstrcmpiW(L"a", L"A")));
  report::line("lstrlen.text", report::num(lstrlenA("hello")));
  report::line("lstrlen.null", report::num(lstrlenA(nullptr)));
  report::line("lstrlenW.text", report::num(lstrlenW(L"wide")));
  char buffer[64] = "zzzzzzzz";
  // The count includes the terminating null, so 3 keeps "he". The z's filled in beforehand would
  // show if the terminator were missing.
  lstrcpynA(buffer, "hello", 3);
  report::line("lstrcpyn.cut", buffer);
  lstrcpyA(buffer, "abc");
  lstrcatA(buffer, "def");
  report::line("lstrcat", buffer);

  // MulDiv rounds to nearest, halves away from zero: 10*1/4 gives 3 and -7*3/-2 gives 11. The
  // product is 64 bits wide, so (1 << 30)*4/8 is 536870912, while dividing by 2 overflows the
  // result and gives -1, as does dividing by 0. The last row spells the lowest int as a
  // subtraction because 2147483648 does not fit an int.
  const int muldiv[][3] = {{12, 96, 72}, {10, 1, 4},      {-10, 1, 4},
                           {7, 1, 2},    {1 << 30, 4, 2}, {5, 5, 0},
                           {-7, 3, -2},  {1 << 30, 4, 8}, {-2147483647 - 1, 1, 1}};
  for (const auto& m : muldiv)
    report::line("muldiv." + report::num(m[0]) + "*" + report::num(m[1]) + "/" + report::num(m[2]),
                 report::num(MulDiv(m[0], m[1], m[2])));
  report::line("message_beep", report::num(MessageBeep(MB_OK) != 0));

  // wsprintf stores at most 1024 characters, null included, so the buffer must not be made smaller
  // than that; the 1500 character case below relies on this limit.
  char text[1100];
  // In the narrow function %S takes a wide string and %hs a narrow one. The text should be "-42|
  // ab|q  |ff|FF|7|-9|0000BEEF|%|wide|narrow".
  int n = wsprintfA(text, "%d|%5s|%-3c|%x|%X|%u|%ld|%08lX|%%|%S|%hs", -42, "ab", 'q', 255, 255, 7u,
                    -9L, 0xBEEFUL, L"wide", "narrow");
  report::line("wsprintfA.text", text);
  report::line("wsprintfA.length", report::num(n));
  // The first two values need more than 32 bits, so a wrong argument size would also spoil those
  // after it. The expected text is 24 characters: "-5000000000 123456789 42".
  n = wsprintfA(text, "%I64d %I64X %I32u", -5000000000LL, 0x123456789ULL, 42u);
  report::line("wsprintfA.sized", text);
  report::line("wsprintfA.sized_length", report::num(n));
  WCHAR wide[64];
  // In the wide function the capitals switch meaning: %S and %C take narrow arguments. The result
  // is "w-a-x-y-3", 9 characters.
  n = wsprintfW(wide, L"%s-%S-%c-%C-%d", L"w", "a", L'x', 'y', 3);
  std::string back;
  // Cutting each character down to a char loses nothing here because the expected text is plain
  // ASCII.
  for (int i = 0; i < n; ++i) back += static_cast<char>(wide[i]);
  report::line("wsprintfW.text", back);
  report::line("wsprintfW.length", report::num(n));
  std::string long_text(1500, 'x');
  wsprintfA(text, "%s", long_text.c_str());
  report::line("wsprintfA.long_stored", report::num(static_cast<long long>(strlen(text))));
}

}  // namespace

// The call order fixes the order of the report. The exit code is 0 whatever the calls returned, so
// differences show only in the reported lines.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  rectangles();
  colors();
  icons();
  process();
  screen_contexts();
  strings();
  return 0;
}
