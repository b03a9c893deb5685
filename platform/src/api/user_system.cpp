// Entry points of the window manager's shared services: the rectangle
// helpers, the system colours and their brushes, the shared icons and
// message boxes.  The rectangle helpers set no last-error code, as Win32's
// do not: a missing record is a FALSE result.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/driver.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

namespace {

bool empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

void clear(RECT* r) {
  *r = RECT{0, 0, 0, 0};
}

// LoadIcon's work for a resource number or name: the shared icons come
// from no module; the program's own module holds no resources.
HICON load_icon(HINSTANCE instance, uintptr_t name, bool numbered) {
  if (instance) {
    set_last_error(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  HICON icon = numbered ? user::standard_icon(name) : nullptr;
  if (!icon) set_last_error(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return icon;
}

bool is_number(const void* name) {
  return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

// wsprintf's output fits 1024 characters: at most 1023 and the NUL.
constexpr size_t kFormattedLimit = 1023;

// A wsprintf format in the C library's terms: the string and character
// conversions name their form by the function's (s, c), the other form (S,
// C) or explicitly (hs, ls); the C library's plain s and c are ANSI, its
// ls and lc wide.
template <typename C>
std::basic_string<C> library_format(const C* format, bool wide) {
  std::basic_string<C> out;
  for (const C* p = format; *p; ++p) {
    out += *p;
    if (*p != '%') continue;
    if (p[1] == '%') {
      out += *++p;
      continue;
    }
    // Flags, width and precision pass as they are.
    while (p[1] > 0 && p[1] < 0x80 && std::strchr("-+ #0123456789.*", static_cast<char>(p[1])))
      out += *++p;
    // Windows' sized integers: I64 is the C library's ll, I32 its plain int.
    if (p[1] == 'I' && ((p[2] == '6' && p[3] == '4') || (p[2] == '3' && p[3] == '2'))) {
      if (p[2] == '6') {
        out += 'l';
        out += 'l';
      }
      p += 3;
    }
    bool ansi = false;
    if (p[1] == 'h' && (p[2] == 's' || p[2] == 'c' || p[2] == 'S' || p[2] == 'C')) {
      ansi = true;
      ++p;
    } else if (p[1] == 'l' && (p[2] == 's' || p[2] == 'c' || p[2] == 'S' || p[2] == 'C')) {
      out += 'l';
      ++p;
      out += static_cast<C>(p[1] == 'S' || p[1] == 's' ? 's' : 'c');
      ++p;
      continue;
    }
    const C conversion = p[1];
    if (conversion == 's' || conversion == 'c' || conversion == 'S' || conversion == 'C') {
      const bool other = conversion == 'S' || conversion == 'C';
      const bool as_wide = !ansi && (wide != other);
      if (as_wide) out += 'l';
      out += static_cast<C>(conversion == 's' || conversion == 'S' ? 's' : 'c');
      ++p;
    }
  }
  return out;
}

int format_ansi(LPSTR buffer, LPCSTR format, va_list arguments) {
  if (!buffer || !format) return 0;
  const std::string f = library_format(format, false);
  char out[kFormattedLimit + 1];
  const int n = std::vsnprintf(out, sizeof out, f.c_str(), arguments);
  if (n < 0) return 0;
  const size_t kept = std::min(static_cast<size_t>(n), kFormattedLimit);
  std::memcpy(buffer, out, kept);
  buffer[kept] = '\0';
  return static_cast<int>(kept);
}

int format_wide(LPWSTR buffer, LPCWSTR format, va_list arguments) {
  if (!buffer || !format) return 0;
  const std::wstring f = library_format(format, true);
  // The C library refuses to cut wide output short: give it room, then cut.
  std::vector<wchar_t> out(4 * kFormattedLimit);
  for (;;) {
    va_list copy;
    va_copy(copy, arguments);
    const int n = std::vswprintf(out.data(), out.size(), f.c_str(), copy);
    va_end(copy);
    if (n >= 0) {
      const size_t kept = std::min(static_cast<size_t>(n), kFormattedLimit);
      std::wmemcpy(buffer, out.data(), kept);
      buffer[kept] = L'\0';
      return static_cast<int>(kept);
    }
    if (out.size() >= (size_t{1} << 20)) return 0;
    out.resize(out.size() * 4);
  }
}

}  // namespace

extern "C" {

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  return relay::entry(
      "SetRect",
      [&]() -> BOOL {
        if (!rect) return FALSE;
        *rect = RECT{left, top, right, bottom};
        return TRUE;
      },
      relay::Out<RECT>{rect}, left, top, right, bottom);
}

BOOL WINAPI SetRectEmpty(LPRECT rect) {
  return relay::entry(
      "SetRectEmpty",
      [&]() -> BOOL {
        if (!rect) return FALSE;
        clear(rect);
        return TRUE;
      },
      relay::Out<RECT>{rect});
}

BOOL WINAPI CopyRect(LPRECT dest, const RECT* source) {
  return relay::entry(
      "CopyRect",
      [&]() -> BOOL {
        if (!dest || !source) return FALSE;
        *dest = *source;
        return TRUE;
      },
      relay::Out<RECT>{dest}, source);
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  return relay::entry(
      "OffsetRect",
      [&]() -> BOOL {
        if (!rect) return FALSE;
        rect->left += dx;
        rect->right += dx;
        rect->top += dy;
        rect->bottom += dy;
        return TRUE;
      },
      relay::Out<RECT>{rect}, dx, dy);
}

// Negative amounts shrink it; it may turn inside out, which is kept.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  return relay::entry(
      "InflateRect",
      [&]() -> BOOL {
        if (!rect) return FALSE;
        rect->left -= dx;
        rect->right += dx;
        rect->top -= dy;
        rect->bottom += dy;
        return TRUE;
      },
      relay::Out<RECT>{rect}, dx, dy);
}

// FALSE, with `dest` emptied to (0, 0, 0, 0), when the two have no pixel
// in common (either empty, or apart, or only touching); a missing source
// leaves `dest` as it was.
BOOL WINAPI IntersectRect(LPRECT dest, const RECT* source1, const RECT* source2) {
  return relay::entry(
      "IntersectRect",
      [&]() -> BOOL {
        if (!dest || !source1 || !source2) return FALSE;
        const RECT a = *source1, b = *source2;
        RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
        if (empty(a) || empty(b) || empty(r)) {
          clear(dest);
          return FALSE;
        }
        *dest = r;
        return TRUE;
      },
      relay::Out<RECT>{dest}, source1, source2);
}

// An empty source (or a missing one) adds nothing; FALSE, with `dest`
// emptied, when both are empty.
BOOL WINAPI UnionRect(LPRECT dest, const RECT* source1, const RECT* source2) {
  return relay::entry(
      "UnionRect",
      [&]() -> BOOL {
        if (!dest) return FALSE;
        const bool has1 = source1 && !empty(*source1);
        const bool has2 = source2 && !empty(*source2);
        if (!has1 && !has2) {
          clear(dest);
          return FALSE;
        }
        if (!has1) {
          *dest = *source2;
        } else if (!has2) {
          *dest = *source1;
        } else {
          const RECT a = *source1, b = *source2;
          *dest = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                       std::max(a.bottom, b.bottom)};
        }
        return TRUE;
      },
      relay::Out<RECT>{dest}, source1, source2);
}

// The first rectangle less the second where that leaves a rectangle: the
// second must cover a whole side (its full width or height, from one
// edge); otherwise the first stays whole.  FALSE, with `dest` emptied,
// when nothing is left (the first empty or missing, or covered).
BOOL WINAPI SubtractRect(LPRECT dest, const RECT* source1, const RECT* source2) {
  return relay::entry(
      "SubtractRect",
      [&]() -> BOOL {
        if (!dest) return FALSE;
        if (!source1 || empty(*source1)) {
          clear(dest);
          return FALSE;
        }
        RECT r = *source1;
        if (source2 && !empty(*source2)) {
          const RECT b = *source2;
          const RECT in{std::max(r.left, b.left), std::max(r.top, b.top),
                        std::min(r.right, b.right), std::min(r.bottom, b.bottom)};
          if (!empty(in)) {
            if (in.left == r.left && in.top == r.top && in.right == r.right &&
                in.bottom == r.bottom) {
              clear(dest);
              return FALSE;
            }
            if (in.left == r.left && in.right == r.right) {
              if (in.top == r.top)
                r.top = in.bottom;
              else if (in.bottom == r.bottom)
                r.bottom = in.top;
            } else if (in.top == r.top && in.bottom == r.bottom) {
              if (in.left == r.left)
                r.left = in.right;
              else if (in.right == r.right)
                r.right = in.left;
            }
          }
        }
        *dest = r;
        return TRUE;
      },
      relay::Out<RECT>{dest}, source1, source2);
}

// Field by field: two empty rectangles at different places differ.
BOOL WINAPI EqualRect(const RECT* rect1, const RECT* rect2) {
  return relay::entry(
      "EqualRect",
      [&]() -> BOOL {
        if (!rect1 || !rect2) return FALSE;
        return rect1->left == rect2->left && rect1->top == rect2->top &&
               rect1->right == rect2->right && rect1->bottom == rect2->bottom;
      },
      rect1, rect2);
}

// The left and top edges are inside, the right and bottom ones outside.
BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  return relay::entry(
      "PtInRect",
      [&]() -> BOOL {
        if (!rect) return FALSE;
        return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
               point.y < rect->bottom;
      },
      rect, &point);
}

// A missing rectangle is empty.
BOOL WINAPI IsRectEmpty(const RECT* rect) {
  return relay::entry(
      "IsRectEmpty", [&]() -> BOOL { return !rect || empty(*rect); }, rect);
}

// 0 (black) for an index that names no colour; no error is set.
DWORD WINAPI GetSysColor(int index) {
  return relay::entry<relay::Color>(
      "GetSysColor", [&] { return gdi::system_color(index); }, index);
}

// A stock brush: the same handle every time; DeleteObject leaves it be.
HBRUSH WINAPI GetSysColorBrush(int index) {
  return relay::entry(
      "GetSysColorBrush", [&] { return gdi::system_color_brush(index); }, index);
}

// Only the shared icons, with a null instance: any other name fails with
// ERROR_RESOURCE_TYPE_NOT_FOUND, any instance with
// ERROR_RESOURCE_DATA_NOT_FOUND (no program has resources here).
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR icon_name) {
  return relay::entry(
      "LoadIconA",
      [&] {
        return load_icon(instance, reinterpret_cast<uintptr_t>(icon_name), is_number(icon_name));
      },
      instance, icon_name);
}

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR icon_name) {
  return relay::entry(
      "LoadIconW",
      [&] {
        return load_icon(instance, reinterpret_cast<uintptr_t>(icon_name), is_number(icon_name));
      },
      instance, icon_name);
}

// A shared icon stays (TRUE); anything else is no icon: FALSE, and for a
// handle that is not null ERROR_INVALID_CURSOR_HANDLE.
BOOL WINAPI DestroyIcon(HICON icon) {
  return relay::entry(
      "DestroyIcon",
      [&]() -> BOOL {
        if (user::is_standard_icon(icon)) return TRUE;
        if (icon) set_last_error(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
      },
      icon);
}

// The number of characters written, the NUL not counted.
int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int n = relay::entry(
      "wsprintfA", [&] { return format_ansi(buffer, format, arguments); }, relay::Data{buffer},
      format);
  va_end(arguments);
  return n;
}

int WINAPIV wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int n = relay::entry(
      "wsprintfW", [&] { return format_wide(buffer, format, arguments); }, relay::Data{buffer},
      format);
  va_end(arguments);
  return n;
}

int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments) {
  return relay::entry(
      "wvsprintfA", [&] { return format_ansi(buffer, format, arguments); }, relay::Data{buffer},
      format);
}

int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments) {
  return relay::entry(
      "wvsprintfW", [&] { return format_wide(buffer, format, arguments); }, relay::Data{buffer},
      format);
}

BOOL WINAPI MessageBeep(UINT type) {
  return relay::entry(
      "MessageBeep", [] { return TRUE; }, relay::Hex{type});
}

// Modal: returns once a button is chosen (at once without a desktop, with
// the default button).  An owner must be a live window.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return relay::entry(
      "MessageBoxA",
      [&] {
        if (owner && !user::checked_window(owner)) return 0;
        const std::string body = code_page::utf8_from_ansi(text, code_page::ansi_length(text, -1));
        std::string title;
        if (caption)
          title = code_page::utf8_from_ansi(caption, code_page::ansi_length(caption, -1));
        return user::message_box(body, caption ? &title : nullptr, type);
      },
      owner, text, caption, relay::Hex{type});
}

int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return relay::entry(
      "MessageBoxW",
      [&] {
        if (owner && !user::checked_window(owner)) return 0;
        const std::string body = code_page::utf8_from_wide(text, code_page::wide_length(text, -1));
        std::string title;
        if (caption)
          title = code_page::utf8_from_wide(caption, code_page::wide_length(caption, -1));
        return user::message_box(body, caption ? &title : nullptr, type);
      },
      owner, text, caption, relay::Hex{type});
}

}  // extern "C"
