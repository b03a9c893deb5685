// What the class and window-data calls give and which errors they leave:
// registering with and without the extended record (its size checked),
// looking classes up by name (in any case) and atom, the class values and
// extra bytes, the window values, extra bytes and user data, subclassing a
// window's procedure, the window text in both forms, and a wide window's
// creation record and text messages from an ANSI sender.
#include <windows.h>

#include <stdint.h>
#include <string.h>

#include "report.h"

namespace {

// The last message text each procedure saw, as the units it got.
std::string seen_text;
// Filled by wide_proc during WM_NCCREATE, so it is set before CreateWindowExW returns; it holds
// the title's units, a slash, then the class name's units.
std::string seen_create;
// The wParam of the last WM_CHAR that ansi_proc or wide_proc received. Callers set it to 0 before
// a group of sends, so an undelivered first message shows as 0 and not as a stale character.
WPARAM seen_char = 0;
int sub_calls = 0;
// The procedure sub_proc forwards to. It must be set before sub_proc is installed, since sub_proc
// hands it every message it gets, without a null check.
WNDPROC previous = nullptr;

// Records the raw wParam or text and still passes the message on, because DefWindowProcA is what
// stores the title. A null WM_SETTEXT text leaves seen_text as it was, since a std::string cannot
// be built from a null pointer.
LRESULT CALLBACK ansi_proc(HWND window, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CHAR) seen_char = w;
  if (m == WM_SETTEXT && l) seen_text = reinterpret_cast<const char*>(l);
  return DefWindowProcA(window, m, w, l);
}

// The units of a wide string, in hex, so the report says what arrived.
std::string units(const WCHAR* text) {
  // A null pointer and an empty string both give an empty result, so a creation record without a
  // title can be printed too.
  std::string out;
  for (; text && *text; ++text) out += (out.empty() ? "" : " ") + report::hex(*text, 4);
  return out;
}

// Dumps exactly length bytes and does not stop at a terminator, so callers can show the terminator
// and the untouched filler after it. The buffer must hold at least that many bytes. The cast to
// unsigned char keeps values from 0x80 up from turning negative.
std::string bytes(const char* text, int length) {
  std::string out;
  for (int i = 0; i < length; ++i)
    out += (out.empty() ? "" : " ") + report::hex(static_cast<unsigned char>(text[i]), 2);
  return out;
}

// The wide counterpart of ansi_proc: it keeps text as hex units, so any conversion made on the way
// from an ANSI sender is visible. The creation record's class is read as a string, so a window
// with this procedure has to be created by class name, not by atom.
LRESULT CALLBACK wide_proc(HWND window, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) {
    const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(l);
    seen_create = units(cs->lpszName) + " / " + units(cs->lpszClass);
  }
  if (m == WM_CHAR) seen_char = w;
  if (m == WM_SETTEXT && l) seen_text = units(reinterpret_cast<const WCHAR*>(l));
  return DefWindowProcW(window, m, w, l);
}

// Takes WM_NCCREATE without passing it on: the window keeps no title.
LRESULT CALLBACK silent_proc(HWND window, UINT m, WPARAM w, LPARAM l) {
  // TRUE lets the creation go on; FALSE would make CreateWindowExA fail and return null.
  if (m == WM_NCCREATE) return TRUE;
  return DefWindowProcA(window, m, w, l);
}

// Adds 100 to the answer of the procedure behind it, so the result shows which path a message
// took. CallWindowProcA is used because the value SetWindowLongPtrA returns may be a handle that
// only this call can resolve, not a plain address.
LRESULT CALLBACK sub_proc(HWND window, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    ++sub_calls;
    return 100 + CallWindowProcA(previous, window, m, w, l);
  }
  return CallWindowProcA(previous, window, m, w, l);
}

// Gives WM_USER + 1 a fixed answer of 7: a result of 7 means the call came here directly, 107 that
// it went through sub_proc first.
LRESULT CALLBACK counting_proc(HWND window, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) return 7;
  return DefWindowProcA(window, m, w, l);
}

// The API call is written as the argument, so it has finished before the body runs. The error is
// read before the value is formatted, so that building strings cannot disturb it.
std::string outcome_of(long long value) {
  const std::string code = report::error();
  return report::num(value) + " error " + code;
}

// Leaves "reference_data" registered on return; main then creates its window from that class. The
// 16 class and 16 window extra bytes set here are the limits that the offset cases in class_values
// and window_values probe.
void classes(HINSTANCE instance) {
  WNDCLASSEXA ex = {};
  ex.hInstance = instance;
  ex.cbSize = sizeof ex;
  ex.lpfnWndProc = ansi_proc;
  ex.cbClsExtra = 16;
  ex.cbWndExtra = 16;
  ex.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ex.style = CS_HREDRAW | CS_VREDRAW;
  ex.lpszClassName = "reference_data";
  // Sizes that are not the record's own: zero, one byte short, four too many, and the size of the
  // older record without cbSize and small icon. On a 64-bit build the record has 80 bytes, so
  // these are 0, 79, 84 and 72.
  const UINT sizes[] = {0, sizeof ex - 1, sizeof ex + 4, sizeof(WNDCLASSA)};
  for (UINT size : sizes) {
    ex.cbSize = size;
    report::arm();
    const ATOM atom = RegisterClassExA(&ex);
    report::line("register_ex.size_" + report::num(size),
                 std::string(atom ? "nonzero" : "0") + " error " + report::error());
    // If a size is accepted, the class has to go again, or the next registration would fail as a
    // duplicate and say nothing about its size.
    if (atom) UnregisterClassA("reference_data", instance);
  }
  // The loop leaves its last trial size in the record, so the real size is put back before the
  // registration that must last.
  ex.cbSize = sizeof ex;
  report::arm();
  const ATOM atom = RegisterClassExA(&ex);
  report::line("register_ex.good",
               std::string(atom ? "nonzero" : "0") + " error " + report::error());

  WNDCLASSA info = {};
  report::arm();
  BOOL got = GetClassInfoA(instance, "REFERENCE_DATA", &info);
  report::line("info.other_case",
               std::string(got ? "found" : "not found") + " error " + report::error());
  // This compares text, not addresses, and with case: the upper-case spelling counts as the
  // caller's, the registered lower-case one as another. The null test comes first because a failed
  // lookup leaves the zeroed record without a name.
  report::line("info.same_name_pointer",
               info.lpszClassName && info.lpszClassName == std::string("REFERENCE_DATA")
                   ? "the caller's"
                   : "another");
  report::line("info.extra", report::num(info.cbClsExtra) + " " + report::num(info.cbWndExtra));
  report::line("info.style", report::hex(info.style));
  report::line("info.proc", info.lpfnWndProc == ansi_proc ? "same" : "other");
  report::arm();
  // MAKEINTRESOURCEA carries the atom in the pointer's low word, so no string is read here.
  got = GetClassInfoA(instance, MAKEINTRESOURCEA(atom), &info);
  report::line("info.by_atom",
               std::string(got ? "found" : "not found") + " error " + report::error());
  report::arm();
  got = GetClassInfoA(instance, "reference_no_such", &info);
  report::line("info.unknown",
               std::string(got ? "found" : "not found") + " error " + report::error());
  // cbSize is deliberately left at 0, to show whether the call checks it and whether it writes the
  // field back.
  WNDCLASSEXA exinfo = {};
  report::arm();
  got = GetClassInfoExA(instance, "reference_data", &exinfo);
  report::line("info_ex.size_0",
               std::string(got ? "found" : "not found") + " error " + report::error());
  report::line("info_ex.size_after", report::num(exinfo.cbSize));
  report::line("info_ex.small_icon", exinfo.hIconSm ? "handle" : "null");

  // No small icon given: one is made from the icon.
  WNDCLASSEXA with_icon = ex;
  // The copy keeps the procedure, the instance and the valid size, and its hIconSm is still null,
  // which is the condition for a small icon to be derived.
  with_icon.lpszClassName = "reference_icon";
  with_icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  RegisterClassExA(&with_icon);
  WNDCLASSEXA icon_info = {};
  GetClassInfoExA(instance, "reference_icon", &icon_info);
  report::line("info_ex.derived_small_icon", !icon_info.hIconSm ? "null"
                                             : icon_info.hIconSm == with_icon.hIcon
                                                 ? "the icon"
                                                 : "another icon");
  // Class values can only be read through a window, so one is created just to compare its small
  // icon with the one GetClassInfoExA gave. It is destroyed before the class is unregistered,
  // because a class with a live window cannot be removed.
  HWND icon_window = CreateWindowExA(0, "reference_icon", "i", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                                     nullptr, nullptr, instance, nullptr);
  report::line(
      "class_ptr.derived_small_icon",
      GetClassLongPtrA(icon_window, GCLP_HICONSM) == reinterpret_cast<ULONG_PTR>(icon_info.hIconSm)
          ? "the same"
          : "other");
  DestroyWindow(icon_window);
  UnregisterClassA("reference_icon", instance);

  WNDCLASSW wide_info = {};
  report::arm();
  got = GetClassInfoW(instance, L"Reference_Data", &wide_info);
  report::line("info_w.other_case",
               std::string(got ? "found" : "not found") + " error " + report::error());

  report::arm();
  // The lambda runs at once, as the argument: it registers a name that differs from the existing
  // class only in case, so the call meets a duplicate.
  report::line("register.again_other_case", [&] {
    WNDCLASSA again = {};
    again.lpfnWndProc = ansi_proc;
    again.hInstance = instance;
    again.lpszClassName = "Reference_DATA";
    const ATOM a = RegisterClassA(&again);
    return std::string(a ? "nonzero" : "0") + " error " + report::error();
  }());
  report::arm();
  report::line("register_w.again", [&] {
    WNDCLASSW again = {};
    again.lpfnWndProc = wide_proc;
    again.hInstance = instance;
    again.lpszClassName = L"reference_data";
    const ATOM a = RegisterClassW(&again);
    return std::string(a ? "nonzero" : "0") + " error " + report::error();
  }());
  report::arm();
  report::line("unregister.unknown", outcome_of(UnregisterClassA("reference_no_such", instance)));
  report::arm();
  report::line("unregister_w.unknown",
               outcome_of(UnregisterClassW(L"reference_no_such", instance)));
}

// Expects a window of "reference_data" whose class values are still as registered, with ansi_proc
// as the class procedure. It changes the class style and extra bytes, so the read cases come
// before the writes.
void class_values(HWND window, ATOM atom) {
  // Negative indexes name a class field; indexes from 0 up are byte offsets into the extra bytes.
  struct Case {
    const char* key;
    int index;
  };
  // With 16 extra bytes and 8-byte pointers, offset 8 is the last that fits (bytes 8 to 15).
  // Offset 9 would need byte 16, one past the end, and offset 16 starts outside.
  const Case ptr_cases[] = {
      {"style", GCL_STYLE},
      {"cbwndextra", GCL_CBWNDEXTRA},
      {"cbclsextra", GCL_CBCLSEXTRA},
      {"offset_0", 0},
      {"offset_8", 8},
      {"offset_9", 9},
      {"offset_16", 16},
      {"index_minus_1", -1},
      {"index_minus_2", -2},
      {"index_minus_40", -40},
  };
  for (const Case& c : ptr_cases) {
    // Armed anew for each case, so the error belongs to this call alone. The value is not enough
    // by itself, because a stored zero and a failure both come back as 0.
    report::arm();
    const ULONG_PTR v = GetClassLongPtrA(window, c.index);
    report::line(std::string("class_ptr.") + c.key, outcome_of(static_cast<long long>(v)));
  }
  report::arm();
  // Atoms, handles and addresses can differ from run to run, so the report gives a comparison and
  // not the number.
  report::line("class_ptr.atom_matches", GetClassLongPtrA(window, GCW_ATOM) == atom ? "yes" : "no");
  report::arm();
  report::line("class_ptr.background",
               GetClassLongPtrA(window, GCLP_HBRBACKGROUND) ==
                       reinterpret_cast<ULONG_PTR>(GetStockObject(WHITE_BRUSH))
                   ? "same"
                   : "other");
  report::line("class_ptr.proc",
               GetClassLongPtrA(window, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(ansi_proc)
                   ? "same"
                   : "other");
  report::arm();
  report::line("class_ptr.small_icon",
               outcome_of(static_cast<long long>(GetClassLongPtrA(window, GCLP_HICONSM))));
  // A DWORD takes 4 bytes, so here offset 12 is the last that fits (12 to 15) and 13 runs over by
  // one.
  const Case long_cases[] = {
      {"style", GCL_STYLE}, {"cbwndextra", GCL_CBWNDEXTRA}, {"offset_12", 12},
      {"offset_13", 13},    {"atom_nonzero", GCW_ATOM},
  };
  for (const Case& c : long_cases) {
    report::arm();
    const DWORD v = GetClassLongA(window, c.index);
    if (c.index == GCW_ATOM)
      report::line(std::string("class_long.") + c.key,
                   std::string(v ? "nonzero" : "0") + " error " + report::error());
    else
      report::line(std::string("class_long.") + c.key, outcome_of(static_cast<long long>(v)));
  }

  report::arm();
  report::line(
      "set_class_ptr.offset_8",
      outcome_of(static_cast<long long>(SetClassLongPtrA(window, 8, 0x1122334455667788ll))));
  report::arm();
  // The setter returns the old value, so this call reads back all 64 bits written just before and
  // also returns the slot to 0.
  report::line("set_class_ptr.offset_8_again",
               report::hex(SetClassLongPtrA(window, 8, 0), 16) + " error " + report::error());
  report::arm();
  report::line("set_class_ptr.offset_9",
               outcome_of(static_cast<long long>(SetClassLongPtrA(window, 9, 1))));
  report::arm();
  report::line("set_class_long.offset_4",
               outcome_of(static_cast<long long>(SetClassLongA(window, 4, 0x12345678))));
  // The 4 bytes written at offset 4 are the upper half of the pointer-sized slot at 0. Nothing has
  // written the lower half, so on a little-endian machine the slot reads 1234567800000000.
  report::line("class_ptr.offset_0_after", report::hex(GetClassLongPtrA(window, 0), 16));
  report::arm();
  // The whole style is replaced, not added to: CS_HREDRAW and CS_VREDRAW, 3 together, give way to
  // CS_DBLCLKS, which is 8.
  report::line("set_class_ptr.style",
               outcome_of(static_cast<long long>(SetClassLongPtrA(window, GCL_STYLE, CS_DBLCLKS))));
  report::line("class_ptr.style_after", report::hex(GetClassLongPtrA(window, GCL_STYLE)));
  report::arm();
  report::line("set_class_ptr.cbclsextra",
               outcome_of(static_cast<long long>(SetClassLongPtrA(window, GCL_CBCLSEXTRA, 4))));
  report::arm();
  // 16 is the size already registered, so even a successful call leaves the class as it was.
  report::line("set_class_ptr.cbwndextra",
               outcome_of(static_cast<long long>(SetClassLongPtrA(window, GCL_CBWNDEXTRA, 16))));
  report::arm();
  report::line("class_ptr.bad_window",
               outcome_of(static_cast<long long>(GetClassLongPtrA(
                   reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321)), GCL_STYLE))));

  char name[32];
  report::arm();
  int n = GetClassNameA(window, name, sizeof name);
  report::line("class_name.full", report::num(n) + " " + name);
  // The filler shows how far the next call writes. With a size of 5 there is room for "refe" and
  // the terminator; the sixth byte printed should still be an x, 78 in hex.
  memset(name, 'x', sizeof name);
  report::arm();
  n = GetClassNameA(window, name, 5);
  report::line("class_name.size_5", report::num(n) + " " + bytes(name, 6));
  report::arm();
  n = GetClassNameA(window, name, 0);
  report::line("class_name.size_0", report::num(n) + " error " + report::error());
  WCHAR wide_name[32];
  report::arm();
  // The wide form counts characters, not bytes, so the size is 32 and not sizeof wide_name.
  n = GetClassNameW(window, wide_name, 32);
  report::line("class_name_w.full", report::num(n) + " " + units(wide_name));
}

// Has to run before subclassing(), since it checks that the window still has its class procedure.
// It leaves the extra bytes, the id and the extended style changed, but sets the user data back to
// 0.
void window_values(HWND window) {
  struct Case {
    const char* key;
    int index;
  };
  const Case ptr_cases[] = {
      {"userdata", GWLP_USERDATA},
      {"id", GWLP_ID},
      {"offset_0", 0},
      {"offset_8", 8},
      {"offset_9", 9},
      {"offset_16", 16},
      {"index_minus_1", -1},
      {"index_minus_30", -30},
  };
  for (const Case& c : ptr_cases) {
    report::arm();
    const LONG_PTR v = GetWindowLongPtrA(window, c.index);
    report::line(std::string("window_ptr.") + c.key, outcome_of(v));
  }
  // The styles asked for are kept (the system may add frame styles of its own).
  report::arm();
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  report::line(
      "window_ptr.style_asked",
      report::hex(static_cast<DWORD>(style) & WS_OVERLAPPEDWINDOW) + " error " + report::error());
  report::line("window_ptr.instance", GetWindowLongPtrA(window, GWLP_HINSTANCE) ==
                                              reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr))
                                          ? "module"
                                          : "other");
  report::line("window_ptr.proc",
               GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(ansi_proc)
                   ? "class procedure"
                   : "other");
  // The last three are pointer-sized values asked for through the 32-bit call, which 64-bit
  // Windows does not serve. Only zero or nonzero is printed.
  const Case long_cases[] = {
      {"offset_12", 12},
      {"offset_13", 13},
      {"proc", GWLP_WNDPROC},
      {"userdata", GWLP_USERDATA},
      {"instance", GWLP_HINSTANCE},
  };
  for (const Case& c : long_cases) {
    report::arm();
    const LONG v = GetWindowLongA(window, c.index);
    report::line(std::string("window_long.") + c.key,
                 std::string(v ? "nonzero" : "0") + " error " + report::error());
  }

  // User data: a whole pointer, and the old value back (0 the first time,
  // with the error left alone).
  SetLastError(0);
  // SetWindowLongPtrA returns 0 both on failure and when the old value was 0. Only an error
  // cleared beforehand tells the two apart.
  const LONG_PTR first =
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen_text));
  report::line("set_userdata.first", report::num(first) + " error " + report::num(GetLastError()));
  report::line("set_userdata.round_trip",
               GetWindowLongPtrA(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(&seen_text)
                   ? "same pointer"
                   : "other");
  // One call does two jobs: its result is the old pointer, and the user data is 0 again
  // afterwards.
  report::line("set_userdata.old",
               SetWindowLongPtrA(window, GWLP_USERDATA, 0) == reinterpret_cast<LONG_PTR>(&seen_text)
                   ? "the pointer"
                   : "other");
  report::arm();
  report::line("set_window_ptr.offset_8",
               outcome_of(SetWindowLongPtrA(window, 8, 0x0102030405060708ll)));
  report::line("window_ptr.offset_8_after", report::hex(GetWindowLongPtrA(window, 8), 16));
  report::arm();
  // Offset 12 is the upper half of the slot just written at 8. The old value returned is
  // 0x01020304, or 16909060, and since -5 is FFFFFFFB the whole slot then reads FFFFFFFB05060708.
  report::line("set_window_long.offset_12", outcome_of(SetWindowLongA(window, 12, -5)));
  report::line("window_ptr.offset_8_after_long", report::hex(GetWindowLongPtrA(window, 8), 16));
  report::arm();
  report::line("set_window_ptr.offset_9", outcome_of(SetWindowLongPtrA(window, 9, 1)));
  report::arm();
  report::line("set_window_ptr.index_minus_1", outcome_of(SetWindowLongPtrA(window, -1, 1)));
  report::arm();
  // On 64-bit Windows a LONG cannot hold a procedure address and this index is refused, so
  // ansi_proc stays in place for the steps that follow.
  report::line("set_window_long.proc", outcome_of(SetWindowLongA(window, GWLP_WNDPROC, 0)));
  report::arm();
  report::line("set_window_ptr.id", outcome_of(SetWindowLongPtrA(window, GWLP_ID, 42)));
  report::line("window_ptr.id_after", report::num(GetWindowLongPtrA(window, GWLP_ID)));
  report::arm();
  SetWindowLongPtrA(window, GWL_EXSTYLE, 0);
  report::line("window_ptr.exstyle_after_set", report::num(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  report::arm();
  report::line("window_ptr.bad_window",
               outcome_of(GetWindowLongPtrA(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321)),
                                            GWLP_USERDATA)));
}

// Builds the chain in two steps, counting_proc in place of ansi_proc and then sub_proc in front of
// counting_proc, checking the old procedure each time. Until the second step is recorded, previous
// holds ansi_proc, so a message reaching sub_proc early still has somewhere to go.
void subclassing(HWND window) {
  previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counting_proc)));
  report::line("subclass.first_old", previous == ansi_proc ? "class procedure" : "other");
  WNDPROC counting = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub_proc)));
  report::line("subclass.second_old", counting == counting_proc ? "counting" : "other");
  // sub_proc must now forward to counting_proc: WM_USER + 1 then gives 100 + 7 = 107. With
  // ansi_proc still behind it, the default answer of 0 would give 100.
  previous = counting;
  report::line("subclass.result", report::num(SendMessageA(window, WM_USER + 1, 0, 0)));
  report::line("subclass.calls", report::num(sub_calls));
  // Replacing a window's procedure changes that window alone; the class keeps the one it was
  // registered with.
  report::line("subclass.class_proc_kept",
               GetClassLongPtrA(window, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(ansi_proc)
                   ? "yes"
                   : "no");
  report::line("subclass.call_direct",
               report::num(CallWindowProcA(counting_proc, window, WM_USER + 1, 0, 0)));
  // text() reads seen_text and seen_char, which ansi_proc fills and counting_proc does not, so the
  // class procedure has to be back before it runs.
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ansi_proc));
}

void text(HWND window) {
  report::line("text.length_at_creation", report::num(GetWindowTextLengthA(window)));
  char buffer[16];
  memset(buffer, 'x', sizeof buffer);
  // The size includes the terminator: of "Data" only "Dat" fits, the result is 3, and the fifth
  // byte printed is still the filler.
  int got = GetWindowTextA(window, buffer, 4);
  report::line("text.get_4", report::num(got) + " " + bytes(buffer, 5));
  report::arm();
  memset(buffer, 'x', sizeof buffer);
  got = GetWindowTextA(window, buffer, 0);
  report::line("text.get_0",
               report::num(got) + " " + bytes(buffer, 1) + " error " + report::error());
  report::arm();
  // Two bytes beyond ASCII are chosen for the wide read below. In code page 1252, E9 is the same
  // number in Unicode, while 80 is the euro sign, 20AC, so the second shows a real conversion and
  // not mere widening.
  report::line("text.set", outcome_of(SetWindowTextA(window, "Caf\xE9 \x80")));
  report::line("text.proc_saw", bytes(seen_text.c_str(), static_cast<int>(seen_text.size())));
  report::line("text.length_a", report::num(GetWindowTextLengthA(window)));
  report::line("text.length_w", report::num(GetWindowTextLengthW(window)));
  WCHAR wide[16];
  const int n = GetWindowTextW(window, wide, 16);
  report::line("text.get_w", report::num(n) + " " + units(wide));
  report::arm();
  // The first character does not exist in a Western code page, so the ANSI read that follows shows
  // what is put in its place.
  report::line("text.set_w", outcome_of(SetWindowTextW(window, L"\x4E2D ok")));
  memset(buffer, 'x', sizeof buffer);
  got = GetWindowTextA(window, buffer, 16);
  report::line("text.get_a_after_w", report::num(got) + " " + bytes(buffer, 5));
  report::arm();
  // Reaches ansi_proc as WM_SETTEXT with a null text, the case its pointer test is there for; the
  // length read next shows what became of the title.
  report::line("text.set_null", outcome_of(SetWindowTextA(window, nullptr)));
  report::line("text.length_after_null", report::num(GetWindowTextLengthA(window)));
  report::arm();
  report::line(
      "text.bad_window",
      outcome_of(GetWindowTextLengthA(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321)))));

  seen_char = 0;
  // A wide sender to an ANSI window: the system converts the character before ansi_proc sees it,
  // so under code page 1252 the euro sign 20AC arrives as 80. The next character has no such
  // equivalent.
  SendMessageW(window, WM_CHAR, 0x20AC, 1);
  report::line("char.w_to_a_euro", report::hex(seen_char, 4));
  SendMessageW(window, WM_CHAR, 0x4E2D, 1);
  report::line("char.w_to_a_cjk", report::hex(seen_char, 4));
}

// The reverse of text(): the window's procedure is wide and most senders are ANSI, so the
// conversions run the other way. The last part swaps the procedure, so the checks that need
// wide_proc come first.
void wide_window(HINSTANCE instance) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = wide_proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"reference_wide";
  report::arm();
  const ATOM atom = RegisterClassW(&wc);
  report::line("wide.register", std::string(atom ? "nonzero" : "0") + " error " + report::error());
  HWND window = CreateWindowExW(0, L"reference_wide", L"Wide \x4E2D", WS_OVERLAPPEDWINDOW, 10, 10,
                                200, 100, nullptr, nullptr, instance, nullptr);
  report::line("wide.create", report::handle(window));
  report::line("wide.create_record", seen_create);
  char buffer[16];
  memset(buffer, 'x', sizeof buffer);
  const int length = GetWindowTextA(window, buffer, 16);
  report::line("wide.get_a", report::num(length) + " " + bytes(buffer, 8));
  report::line("wide.length_a", report::num(GetWindowTextLengthA(window)));
  // The text is converted before wide_proc gets it; under code page 1252 its five bytes become
  // 00E9, 0074, 00E9, 0020 and 20AC.
  SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\xE9t\xE9 \x80"));
  report::line("wide.settext_from_a", seen_text);
  memset(buffer, 'x', sizeof buffer);
  // The limit of 3 counts the terminator, so at most two characters fit; the fourth byte printed
  // shows whether the call kept to it.
  const LRESULT got = SendMessageA(window, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer));
  report::line("wide.gettext_from_a_3", report::num(got) + " " + bytes(buffer, 4));
  seen_char = 0;
  SendMessageA(window, WM_CHAR, 0x80, 1);
  report::line("wide.char_from_a_80", report::hex(seen_char, 4));
  SendMessageA(window, WM_CHAR, 0xE9, 1);
  report::line("wide.char_from_a_e9", report::hex(seen_char, 4));
  PostMessageA(window, WM_CHAR, 0x80, 1);
  MSG msg;
  // Clearing after the post loses nothing, since a posted message reaches the procedure only when
  // it is dispatched. The character is reported twice, as taken from the queue and as delivered;
  // with an empty queue the first line is missing and the second shows 0.
  seen_char = 0;
  if (PeekMessageW(&msg, window, WM_CHAR, WM_CHAR, PM_REMOVE)) {
    report::line("wide.posted_a_peek_w", report::hex(msg.wParam, 4));
    DispatchMessageW(&msg);
  }
  report::line("wide.posted_a_dispatched", report::hex(seen_char, 4));

  // The A form of the procedure handle: setting an ANSI procedure makes
  // the window's messages ANSI.
  WNDPROC old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ansi_proc)));
  report::line("wide.subclass_old", old == wide_proc ? "class procedure" : "other");
  seen_char = 0;
  // The form of the setter decides, not the procedure's own code: set through the W call,
  // ansi_proc is treated as wide and gets 20AC unconverted. Set again through the A call below, it
  // gets the converted character, 80 under code page 1252.
  SendMessageW(window, WM_CHAR, 0x20AC, 1);
  report::line("wide.after_ansi_w_set_char", report::hex(seen_char, 4));
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ansi_proc));
  seen_char = 0;
  SendMessageW(window, WM_CHAR, 0x20AC, 1);
  report::line("wide.after_ansi_a_set_char", report::hex(seen_char, 4));
  DestroyWindow(window);
}

void silent_window(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = silent_proc;
  wc.hInstance = instance;
  wc.lpszClassName = "reference_silent";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "reference_silent", "Title", WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                100, nullptr, nullptr, instance, nullptr);
  report::line("silent.create", report::handle(window));
  // "Title" was passed at creation, so a length other than 5 shows that the text is stored by the
  // default handling of WM_NCCREATE and not by CreateWindowExA itself.
  report::line("silent.length", report::num(GetWindowTextLengthA(window)));
  DestroyWindow(window);
}

}  // namespace

// The steps share one class and one window, so their order matters: classes() registers, the value
// checks need the original procedure, subclassing() restores it, and text() relies on that.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  classes(instance);
  WNDCLASSA info = {};
  // The lookup's nonzero result is itself taken as the atom, cut to 16 bits; class_values compares
  // it with the atom read through the window.
  const ATOM atom = static_cast<ATOM>(GetClassInfoA(instance, "reference_data", &info));
  HWND window = CreateWindowExA(0, "reference_data", "Data", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                nullptr, nullptr, instance, nullptr);
  report::line("window.create", report::handle(window));
  class_values(window, atom);
  window_values(window);
  subclassing(window);
  text(window);
  report::arm();
  // Tried while the window still exists, which Windows refuses, so the class is still there for
  // the second attempt once the window is destroyed.
  report::line("unregister.with_window", outcome_of(UnregisterClassA("reference_data", instance)));
  DestroyWindow(window);
  report::arm();
  report::line("unregister.after", outcome_of(UnregisterClassA("reference_data", instance)));
  wide_window(instance);
  silent_window(instance);
  return 0;
}
