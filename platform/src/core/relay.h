// The relay: the one mechanism through which every Win32 entry point (and
// every call the platform makes into a program's window or timer procedure)
// reports itself to the call trace.  An entry point hands the relay its name,
// its work as a callable and its arguments; the relay formats each argument
// by its type, writes the call's line when it is entered, indents the calls
// made inside it, and writes the result when it returns.  With no trace sink
// the whole cost is one predictable branch: the formatting lives in a cold,
// out-of-line instantiation.
//
//   COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
//     return relay::entry<relay::Color>("SetPixel", [&] { return ...; },
//                                       hdc, x, y, relay::Color{color});
//   }
//
// Arguments print by their C++ type: integers in decimal, handles by their
// stable trace names, strings quoted, RECT/POINT/MSG/... records by their
// fields.  Where the C++ type does not say how a value reads (a COLORREF is a
// DWORD, a message number a UINT), the entry point wraps it in one of the
// views below.  No address is ever printed, so identical runs give
// byte-identical traces.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "windows.h"
#include "zorvic/trace.h"

namespace zorvic::relay {

// ---- Views: how a value reads, where its type alone does not say -----------

struct Color {  // a colour reference, in hex
  COLORREF value;
};
struct Hex {  // flags, styles, raster operations
  unsigned long long value;
};
struct Msg {  // a message number, by its WM_ name
  UINT value;
};
// A message's number and values, each read as that message defines it
// (a window handle in wParam of WM_SETFOCUS, a record in lParam of
// WM_CREATE...).  Records behind lParam are named, not followed, since a
// program may pass any number there.
struct Params {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// The same, for the messages the platform itself sends to a window
// procedure: records behind lParam are the platform's own and print their
// fields.
struct SentParams {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  bool wide = false;  // to a wide procedure: the creation record's names are wide
};
struct Text {  // `length` bytes, not NUL-terminated
  const char* text;
  int length;
};
// A wide string (the W entry points), quoted as UTF-8: `length` units, or
// NUL-terminated when negative; a resource number or null as for ANSI text.
// A plain const wchar_t* argument reads the same way, NUL-terminated.
struct Wide {
  const wchar_t* text;
  int length = -1;
};
struct Points {  // `count` points
  const POINT* points;
  int count;
};
struct Entries {  // `count` DWORDs (pen style lengths)
  const DWORD* values;
  DWORD count;
};
struct Degrees {  // an angle (AngleArc), as the shortest decimal that reads back the same
  float value;
};
struct Real {  // a real number (a miter limit), as the shortest decimal that reads back the same
  float value;
};
struct Data {  // caller memory the call reads as bytes: "null" or "&data"
  const void* data;
};
// A pointer-sized value that may be an address (window user data, a
// procedure, extra bytes): "0" or "&value", never the number itself.
struct Opaque {
  template <typename T>
  Opaque(T v) : value(static_cast<long long>(v)) {}  // NOLINT: any integer
  long long value;
};
struct InsertAfter {  // SetWindowPos's place in the z-order: HWND_TOP... or a window
  HWND window;
};
struct Block {  // a local memory block: "null" or its stable name
  const void* block;
};
struct NewBlock {  // a block just allocated: names it ("hlocal1", ...)
  const void* block;
};
// SelectObject's result: the object selected before, or for a region the
// region's kind (NULLREGION, SIMPLEREGION), a number below any handle.
struct Selected {
  HGDIOBJ value;
};
// GetMessageA's result, as its work returns it: 1 for a message (the
// record's fields follow the result), 0 for the quit message, -1 for a
// failure, which fills no record.
struct Retrieved {
  BOOL value;
  operator BOOL() const { return value; }
};
// A record the call fills in: "&NAME" on entry; after a call that returned
// non-zero, its fields follow the result ("= 1 -> {...}").
template <typename T>
struct Out {
  const T* record;
};

// ---- Formatting (trace_format.cpp) --------------------------------------------

namespace format {
void put(std::string& s, long long v);
void put(std::string& s, unsigned long long v);
// Every other integer as one of the two above.
template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
inline void put(std::string& s, T v) {
  put(s, static_cast<long long>(v));
}
template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T>, int> = 0>
inline void put(std::string& s, T v) {
  put(s, static_cast<unsigned long long>(v));
}
// Handles by their stable names (hdc2, hpen1, a stock object's name).
void put_handle(std::string& s, const void* h);
template <typename T>
inline constexpr bool is_named_handle =
    std::is_same_v<T, HWND> || std::is_same_v<T, HDC> || std::is_same_v<T, HBITMAP> ||
    std::is_same_v<T, HBRUSH> || std::is_same_v<T, HPEN> || std::is_same_v<T, HFONT> ||
    std::is_same_v<T, HPALETTE> || std::is_same_v<T, HRGN> || std::is_same_v<T, HMENU> ||
    std::is_same_v<T, HINSTANCE> || std::is_same_v<T, HGDIOBJ>;
template <typename T, std::enable_if_t<is_named_handle<T>, int> = 0>
inline void put(std::string& s, T h) {
  put_handle(s, h);
}
void put(std::string& s, HICON h);  // cursors and icons: their resource number
// Brushes by their names, and a system colour as a program writes it for a
// brush: (HBRUSH)(COLOR_x + 1) reads "(HBRUSH)6".
void put(std::string& s, HBRUSH h);
inline void put(std::string& s, Retrieved v) {
  put(s, static_cast<long long>(v.value));
}
void put(std::string& s, const char* text);  // NUL-terminated, a resource number, or null
void put(std::string& s, Wide v);
inline void put(std::string& s, const wchar_t* text) {
  put(s, Wide{text, -1});
}
void put(std::string& s, const WNDCLASSW* wc);
void put(std::string& s, const WNDCLASSEXA* wc);
void put(std::string& s, const WNDCLASSEXW* wc);
void put(std::string& s, const RECT* r);
void put(std::string& s, const POINT* p);
void put(std::string& s, const SIZE* p);
void put(std::string& s, const MSG* m);
void put(std::string& s, const WNDCLASSA* wc);
void put(std::string& s, const PAINTSTRUCT* ps);
void put(std::string& s, const LOGBRUSH* b);
void put(std::string& s, const LOGFONTA* f);
void put(std::string& s, const LOGPALETTE* p);
void put(std::string& s, WNDPROC proc);  // "WindowProc" or null: never an address
void put(std::string& s, TIMERPROC proc);
void put(std::string& s, Color v);
void put(std::string& s, Hex v);
void put(std::string& s, Msg v);
void put(std::string& s, Params v);
void put(std::string& s, SentParams v);
void put(std::string& s, Text v);
void put(std::string& s, Points v);
void put(std::string& s, Entries v);
void put(std::string& s, Degrees v);
void put(std::string& s, Real v);
void put(std::string& s, Data v);
void put(std::string& s, Opaque v);
void put(std::string& s, InsertAfter v);
void put(std::string& s, Block v);
void put(std::string& s, NewBlock v);
void put(std::string& s, Selected v);
const char* record_name(const MSG*);
const char* record_name(const POINT*);
const char* record_name(const SIZE*);
const char* record_name(const RECT*);
const char* record_name(const PAINTSTRUCT*);
template <typename T>
void put(std::string& s, Out<T> v) {
  if (!v.record) {
    s += "null";
    return;
  }
  s += '&';
  s += record_name(static_cast<const T*>(nullptr));
}

// A record filled by the call, after it: its fields.
template <typename T>
void put_after(std::string& s, Out<T> v) {
  if (!v.record) return;
  s += " -> ";
  put(s, v.record);
}
template <typename T>
void put_after(std::string&, const T&) {}

// How a result reads: by its type unless the entry point names a view.
template <typename View, typename R>
void put_result(std::string& s, const R& r) {
  if constexpr (std::is_same_v<View, void>)
    put(s, r);
  else
    put(s, View{r});
}

template <typename R>
bool succeeded(const R& r) {
  if constexpr (std::is_pointer_v<R>)
    return r != nullptr;
  else
    return r != 0;
}
inline bool succeeded(const Retrieved& r) {
  return r.value > 0;
}
}  // namespace format

// ---- Nesting (trace.cpp) ------------------------------------------------------

namespace detail {
enum class Role { entry, callback };
// Opens a call whose line so far is `call` ("Name(args)").
void enter(std::string&& call, Role role);
// Closes the innermost open call; `result` empty for a call with no result.
void leave(std::string&& result);

template <typename... Args>
std::string open_line(const char* name, const Args&... args) {
  std::string s(name);
  s += '(';
  bool first = true;
  auto one = [&](const auto& a) {
    if (!first) s += ", ";
    first = false;
    format::put(s, a);
  };
  (one(args), ...);
  (void)one;
  s += ')';
  return s;
}

template <typename View, typename Work, typename... Args>
[[gnu::noinline, gnu::cold]] auto traced(Role role, const char* name, Work& work,
                                         const Args&... args) -> decltype(work()) {
  enter(open_line(name, args...), role);
  using R = decltype(work());
  if constexpr (std::is_void_v<R>) {
    work();
    std::string after;
    (format::put_after(after, args), ...);
    leave(std::move(after));
  } else {
    R r = work();
    std::string result = "= ";
    format::put_result<View>(result, r);
    if (format::succeeded(r)) (format::put_after(result, args), ...);
    leave(std::move(result));
    return r;
  }
}
}  // namespace detail

// An entry point's call: runs `work` and reports it.  `View` says how the
// result reads (void: by its type).
template <typename View = void, typename Work, typename... Args>
inline auto entry(const char* name, Work&& work, const Args&... args) -> decltype(work()) {
  if (__builtin_expect(trace::detail::active, false))
    return detail::traced<View>(detail::Role::entry, name, work, args...);
  return work();
}

// A call the platform makes into the program (a window or timer procedure),
// reported like an entry point and nested the same way.
template <typename View = void, typename Work, typename... Args>
inline auto callback(const char* name, Work&& work, const Args&... args) -> decltype(work()) {
  if (__builtin_expect(trace::detail::active, false))
    return detail::traced<View>(detail::Role::callback, name, work, args...);
  return work();
}

}  // namespace zorvic::relay
