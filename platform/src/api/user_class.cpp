// Entry points of the window services for window classes: registration in
// both forms (the extended record's size checked), unregistration, the
// class record, the class values and extra bytes, and the class name.
// Names compare without regard to case; an atom names a class as well.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/code_page.h"
#include "core/handles.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

namespace {

// The most extra bytes a class or its windows may have.
constexpr int kMaxExtraBytes = 32767;

template <typename C>
bool is_text(const C* name) {
  return name && reinterpret_cast<uintptr_t>(name) >= 0x10000;
}

user::Form form_of(bool wide) {
  return wide ? user::Form::wide : user::Form::ansi;
}

// RegisterClass(Ex)A/W's work once the record is in the ANSI layout (its
// name aside): the checks, then the class.
template <typename C>
ATOM register_class(const WNDCLASSA& record, const C* name, HICON small_icon) {
  if (!record.lpfnWndProc || !is_text(name) || !*name || record.cbClsExtra < 0 ||
      record.cbWndExtra < 0 || record.cbClsExtra > kMaxExtraBytes ||
      record.cbWndExtra > kMaxExtraBytes) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (user::find_class(name)) {
    set_last_error(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  constexpr bool wide = std::is_same_v<C, wchar_t>;
  if constexpr (wide)
    return user::add_class(record, name, small_icon, user::Form::wide);
  else
    return user::add_class(record, nullptr, small_icon, user::Form::ansi);
}

// The ANSI layout of a class record of either form, without its names.
template <typename R>
WNDCLASSA plain_record(const R& r, const char* ansi_name) {
  return WNDCLASSA{r.style, r.lpfnWndProc, r.cbClsExtra,    r.cbWndExtra, r.hInstance,
                   r.hIcon, r.hCursor,     r.hbrBackground, nullptr,      ansi_name};
}

template <typename C>
BOOL unregister_class(const C* class_name) {
  user::WindowClass* c = user::find_class(class_name);
  if (!c) {
    set_last_error(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (c->windows > 0) {
    set_last_error(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  user::remove_class(c);
  return TRUE;
}

// The small form of an icon, made once for each icon and kept: an icon of
// its own, named after the icon in trace lines ("IDI_APPLICATION.small").
// A value that names no icon has no small form but itself.
HICON small_form(HICON icon) {
  struct SmallIcon : Object {};
  struct Made {
    std::string name;
    HICON small = nullptr;
  };
  static auto* mutex = new std::mutex;
  static auto* made = new std::map<HICON, Made>;  // the process's icons are few
  if (handles::kind_of(icon) != Kind::icon) return icon;
  std::lock_guard<std::mutex> lock(*mutex);
  Made& m = (*made)[icon];
  if (!m.small) {
    m.name = handles::name(icon) + ".small";
    auto object = std::make_unique<SmallIcon>();
    object->stock = true;  // the class's, never destroyed by the program
    m.small = static_cast<HICON>(handles::add(Kind::icon, std::move(object), m.name.c_str()));
  }
  return m.small ? m.small : icon;
}

// The small icon the class shows: its own, or one made from its icon when
// it was given none, as Win32 makes one.
HICON small_icon_of(const user::WindowClass& c) {
  if (c.small_icon || !c.record.hIcon) return c.small_icon;
  return small_form(c.record.hIcon);
}

// GetClassInfo(Ex)A/W's work: the class record of a name, with the
// caller's name pointer, as Win32 fills it.  The extended record's size is
// neither checked nor written.
template <typename C, typename R>
BOOL class_info(const C* class_name, R* out, HICON* small_icon) {
  user::WindowClass* c = user::find_class(class_name);
  if (!c) {
    set_last_error(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (!out) return FALSE;
  const WNDCLASSA& r = c->record;
  out->style = r.style;
  out->lpfnWndProc = r.lpfnWndProc;
  out->cbClsExtra = r.cbClsExtra;
  out->cbWndExtra = r.cbWndExtra;
  out->hInstance = r.hInstance;
  out->hIcon = r.hIcon;
  out->hCursor = r.hCursor;
  out->hbrBackground = r.hbrBackground;
  out->lpszMenuName = nullptr;  // the subset has no menus
  out->lpszClassName = class_name;
  if (small_icon) *small_icon = small_icon_of(*c);
  return c->atom;
}

// A value at a byte offset into extra bytes: `size` bytes, little-endian,
// wholly inside, else ERROR_INVALID_INDEX.
bool read_extra(const std::vector<unsigned char>& extra, int offset, size_t size, ULONG_PTR* out) {
  if (offset < 0 || static_cast<size_t>(offset) + size > extra.size()) return false;
  ULONG_PTR v = 0;
  std::memcpy(&v, extra.data() + offset, size);
  *out = v;
  return true;
}

bool write_extra(std::vector<unsigned char>& extra, int offset, size_t size, ULONG_PTR value,
                 ULONG_PTR* old) {
  if (!read_extra(extra, offset, size, old)) return false;
  std::memcpy(extra.data() + offset, &value, size);
  return true;
}

// GetClassLong(Ptr)A/W's work: `size` is 4 for the LONG forms, which get
// the low 32 bits of a pointer-sized value.
ULONG_PTR get_class_value(HWND hwnd, int index, size_t size) {
  user::Window* w = user::checked_window(hwnd);
  if (!w || !w->window_class) return 0;
  user::WindowClass& c = *w->window_class;
  ULONG_PTR v = 0;
  switch (index) {
    case GCL_STYLE:
      v = c.record.style;
      break;
    case GCL_CBWNDEXTRA:
      v = static_cast<ULONG_PTR>(c.record.cbWndExtra);
      break;
    case GCL_CBCLSEXTRA:
      v = static_cast<ULONG_PTR>(c.record.cbClsExtra);
      break;
    case GCW_ATOM:
      v = c.atom;
      break;
    case GCLP_HBRBACKGROUND:
      v = reinterpret_cast<ULONG_PTR>(c.record.hbrBackground);
      break;
    case GCLP_HCURSOR:
      v = reinterpret_cast<ULONG_PTR>(c.record.hCursor);
      break;
    case GCLP_HICON:
      v = reinterpret_cast<ULONG_PTR>(c.record.hIcon);
      break;
    case GCLP_HICONSM:
      v = reinterpret_cast<ULONG_PTR>(small_icon_of(c));
      break;
    case GCLP_HMODULE:
      v = reinterpret_cast<ULONG_PTR>(c.record.hInstance);
      break;
    case GCLP_WNDPROC:
      v = reinterpret_cast<ULONG_PTR>(c.record.lpfnWndProc);
      break;
    case GCLP_MENUNAME:
      v = 0;
      break;
    default:
      if (!read_extra(c.extra, index, size, &v)) {
        set_last_error(ERROR_INVALID_INDEX);
        return 0;
      }
      return v;
  }
  return size == 4 ? static_cast<DWORD>(v) : v;
}

// SetClassLong(Ptr)A/W's work: the value before.  The number of the class's
// own extra bytes cannot change (ERROR_INVALID_PARAMETER), nor can its atom.
ULONG_PTR set_class_value(HWND hwnd, int index, LONG_PTR value, size_t size, bool wide) {
  user::Window* w = user::checked_window(hwnd);
  if (!w || !w->window_class) return 0;
  user::WindowClass& c = *w->window_class;
  ULONG_PTR old = 0;
  auto swap_handle = [&](auto& field) {
    old = reinterpret_cast<ULONG_PTR>(field);
    field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(value);
  };
  switch (index) {
    case GCL_STYLE:
      old = c.record.style;
      c.record.style = static_cast<UINT>(value);
      break;
    case GCL_CBWNDEXTRA:
      if (value < 0 || value > kMaxExtraBytes) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = static_cast<ULONG_PTR>(c.record.cbWndExtra);
      c.record.cbWndExtra = static_cast<int>(value);
      break;
    case GCL_CBCLSEXTRA:
    case GCW_ATOM:
      set_last_error(ERROR_INVALID_PARAMETER);
      return 0;
    case GCLP_HBRBACKGROUND:
      swap_handle(c.record.hbrBackground);
      break;
    case GCLP_HCURSOR:
      swap_handle(c.record.hCursor);
      break;
    case GCLP_HICON:
      swap_handle(c.record.hIcon);
      break;
    case GCLP_HICONSM:
      old = reinterpret_cast<ULONG_PTR>(small_icon_of(c));
      c.small_icon = reinterpret_cast<HICON>(value);
      break;
    case GCLP_HMODULE:
      swap_handle(c.record.hInstance);
      break;
    case GCLP_WNDPROC:
      // New windows of the class get the procedure, in the form it was set in.
      swap_handle(c.record.lpfnWndProc);
      c.unicode = wide;
      user::note_procedure(c.record.lpfnWndProc, form_of(wide));
      break;
    case GCLP_MENUNAME:
      break;
    default:
      if (!write_extra(c.extra, index, size, static_cast<ULONG_PTR>(value), &old)) {
        set_last_error(ERROR_INVALID_INDEX);
        return 0;
      }
      return old;
  }
  return size == 4 ? static_cast<DWORD>(old) : old;
}

template <typename C>
int class_name_of(HWND hwnd, C* buffer, int size) {
  user::Window* w = user::checked_window(hwnd);
  if (!w || !w->window_class || size <= 0) return 0;
  if (!buffer) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const user::WindowClass& c = *w->window_class;
  const C* name;
  size_t length;
  if constexpr (std::is_same_v<C, wchar_t>) {
    name = c.wide_name.c_str();
    length = c.wide_name.size();
  } else {
    name = c.name.c_str();
    length = c.name.size();
  }
  size_t n = std::min(length, static_cast<size_t>(size) - 1);
  std::memcpy(buffer, name, n * sizeof(C));
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  return relay::entry(
      "RegisterClassA",
      [&]() -> ATOM {
        if (!wc) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        return register_class(plain_record(*wc, wc->lpszClassName), wc->lpszClassName, nullptr);
      },
      wc);
}

ATOM WINAPI RegisterClassW(const WNDCLASSW* wc) {
  return relay::entry(
      "RegisterClassW",
      [&]() -> ATOM {
        if (!wc) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        return register_class(plain_record(*wc, nullptr), wc->lpszClassName, nullptr);
      },
      wc);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  return relay::entry(
      "RegisterClassExA",
      [&]() -> ATOM {
        if (!wc || wc->cbSize != sizeof *wc) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        return register_class(plain_record(*wc, wc->lpszClassName), wc->lpszClassName, wc->hIconSm);
      },
      wc);
}

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* wc) {
  return relay::entry(
      "RegisterClassExW",
      [&]() -> ATOM {
        if (!wc || wc->cbSize != sizeof *wc) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        return register_class(plain_record(*wc, nullptr), wc->lpszClassName, wc->hIconSm);
      },
      wc);
}

BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE instance) {
  return relay::entry(
      "UnregisterClassA", [&] { return unregister_class(class_name); }, class_name, instance);
}

BOOL WINAPI UnregisterClassW(LPCWSTR class_name, HINSTANCE instance) {
  return relay::entry(
      "UnregisterClassW", [&] { return unregister_class(class_name); }, class_name, instance);
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR class_name, LPWNDCLASSA out) {
  return relay::entry(
      "GetClassInfoA", [&] { return class_info(class_name, out, nullptr); }, instance, class_name,
      relay::Data{out});
}

BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR class_name, LPWNDCLASSW out) {
  return relay::entry(
      "GetClassInfoW", [&] { return class_info(class_name, out, nullptr); }, instance, class_name,
      relay::Data{out});
}

BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR class_name, LPWNDCLASSEXA out) {
  return relay::entry(
      "GetClassInfoExA", [&] { return class_info(class_name, out, out ? &out->hIconSm : nullptr); },
      instance, class_name, relay::Data{out});
}

BOOL WINAPI GetClassInfoExW(HINSTANCE instance, LPCWSTR class_name, LPWNDCLASSEXW out) {
  return relay::entry(
      "GetClassInfoExW", [&] { return class_info(class_name, out, out ? &out->hIconSm : nullptr); },
      instance, class_name, relay::Data{out});
}

DWORD WINAPI GetClassLongA(HWND hwnd, int index) {
  return relay::entry(
      "GetClassLongA", [&] { return static_cast<DWORD>(get_class_value(hwnd, index, 4)); }, hwnd,
      index);
}

DWORD WINAPI GetClassLongW(HWND hwnd, int index) {
  return relay::entry(
      "GetClassLongW", [&] { return static_cast<DWORD>(get_class_value(hwnd, index, 4)); }, hwnd,
      index);
}

DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) {
  return relay::entry(
      "SetClassLongA",
      [&] { return static_cast<DWORD>(set_class_value(hwnd, index, value, 4, false)); }, hwnd,
      index, value);
}

DWORD WINAPI SetClassLongW(HWND hwnd, int index, LONG value) {
  return relay::entry(
      "SetClassLongW",
      [&] { return static_cast<DWORD>(set_class_value(hwnd, index, value, 4, true)); }, hwnd, index,
      value);
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) {
  return relay::entry<relay::Opaque>(
      "GetClassLongPtrA", [&] { return get_class_value(hwnd, index, sizeof(ULONG_PTR)); }, hwnd,
      index);
}

ULONG_PTR WINAPI GetClassLongPtrW(HWND hwnd, int index) {
  return relay::entry<relay::Opaque>(
      "GetClassLongPtrW", [&] { return get_class_value(hwnd, index, sizeof(ULONG_PTR)); }, hwnd,
      index);
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  return relay::entry<relay::Opaque>(
      "SetClassLongPtrA",
      [&] { return set_class_value(hwnd, index, value, sizeof(ULONG_PTR), false); }, hwnd, index,
      relay::Opaque{value});
}

ULONG_PTR WINAPI SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  return relay::entry<relay::Opaque>(
      "SetClassLongPtrW",
      [&] { return set_class_value(hwnd, index, value, sizeof(ULONG_PTR), true); }, hwnd, index,
      relay::Opaque{value});
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  return relay::entry(
      "GetClassNameA", [&] { return class_name_of(hwnd, buffer, size); }, hwnd, relay::Data{buffer},
      size);
}

int WINAPI GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
  return relay::entry(
      "GetClassNameW", [&] { return class_name_of(hwnd, buffer, size); }, hwnd, relay::Data{buffer},
      size);
}

}  // extern "C"
