// Entry points of the window services for a window's own data and text:
// GetWindowLong(Ptr)A/W and SetWindowLong(Ptr)A/W (the window values, user
// data, subclassing and the extra bytes), CallWindowProcA/W, the window
// text in both forms, CreateWindowExW and DefWindowProcW.
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>

#include "core/code_page.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;

namespace {

user::Form form_of(bool wide) {
  return wide ? user::Form::wide : user::Form::ansi;
}

bool on_this_thread(const user::Window* w) {
  return w->owner == std::this_thread::get_id();
}

// The values that are pointers on 64-bit Windows: the LONG forms refuse
// them (ERROR_INVALID_INDEX), as Win32 does there.  User data and the
// identifier read as their low 32 bits.
bool pointer_only(int index) {
  return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT;
}

// A value at a byte offset into the window's extra bytes.
bool extra_at(const user::Window* w, int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) + size <= w->extra.size();
}

LONG_PTR get_window_value(HWND hwnd, int index, size_t size) {
  user::Window* w = user::checked_window(hwnd);
  if (!w) return 0;
  if (size == 4 && pointer_only(index)) {
    set_last_error(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR v = 0;
  switch (index) {
    case GWLP_USERDATA:
      v = w->user_data;
      break;
    case GWLP_ID:
      v = w->id;
      break;
    case GWL_STYLE:
      v = static_cast<LONG>(w->style);
      break;
    case GWL_EXSTYLE:
      v = static_cast<LONG>(w->ex_style);
      break;
    case GWLP_WNDPROC:
      v = reinterpret_cast<LONG_PTR>(w->proc);
      break;
    case GWLP_HINSTANCE:
      v = reinterpret_cast<LONG_PTR>(w->instance);
      break;
    case GWLP_HWNDPARENT:
      v = 0;  // top-level windows of the subset have no owner
      break;
    default:
      if (!extra_at(w, index, size)) {
        set_last_error(ERROR_INVALID_INDEX);
        return 0;
      }
      if (size == 4) {
        LONG l;
        std::memcpy(&l, w->extra.data() + index, 4);
        return l;
      }
      std::memcpy(&v, w->extra.data() + index, sizeof v);
      return v;
  }
  return size == 4 ? static_cast<LONG>(v) : v;
}

// A new style (GWL_STYLE) or extended style (GWL_EXSTYLE): the window hears
// of it before (WM_STYLECHANGING, whose record it may change) and after
// (WM_STYLECHANGED), as Win32 tells it; a window of another thread gets the
// style without the messages.
DWORD change_style(user::Window* w, int index, DWORD value) {
  DWORD& field = index == GWL_STYLE ? w->style : w->ex_style;
  DWORD old = field;
  if (!on_this_thread(w)) {
    field = value;
    return old;
  }
  user::Busy busy;
  user::MessageRecord<STYLESTRUCT> change;
  change->styleOld = old;
  change->styleNew = value;
  auto which = static_cast<WPARAM>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(index)));
  user::send(w, WM_STYLECHANGING, which, change.lparam());
  if (w->dead) return old;
  field = change->styleNew;
  // A window with a sizing or dialog frame keeps its raised edge, as
  // Win32 keeps it whatever extended style is set.
  if (index == GWL_EXSTYLE &&
      ((w->style & (WS_THICKFRAME | WS_DLGFRAME)) || (w->ex_style & WS_EX_DLGMODALFRAME)))
    w->ex_style |= WS_EX_WINDOWEDGE;
  user::send(w, WM_STYLECHANGED, which, change.lparam());
  return old;
}

// SetWindowLong(Ptr)'s work: the value before.  A successful call leaves
// the last error alone, so that a program that set it to 0 first can tell
// an old value of 0 from a failure.
LONG_PTR set_window_value(HWND hwnd, int index, LONG_PTR value, size_t size, bool wide) {
  user::Window* w = user::checked_window(hwnd);
  if (!w) return 0;
  if (size == 4 && pointer_only(index)) {
    set_last_error(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_USERDATA:
      old = w->user_data;
      w->user_data = value;
      break;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
      old = static_cast<LONG>(change_style(w, index, static_cast<DWORD>(value)));
      break;
    case GWLP_WNDPROC:
      // The window's messages now come in the form the procedure was set
      // in: a wide procedure set through SetWindowLongPtrW gets wide text.
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      w->unicode = wide;
      user::note_procedure(w->proc, form_of(wide));
      break;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT:
      break;
    default:
      if (!extra_at(w, index, size)) {
        set_last_error(ERROR_INVALID_INDEX);
        return 0;
      }
      if (size == 4) {
        LONG l;
        std::memcpy(&l, w->extra.data() + index, 4);
        auto now = static_cast<LONG>(value);
        std::memcpy(w->extra.data() + index, &now, 4);
        return l;
      }
      std::memcpy(&old, w->extra.data() + index, sizeof old);
      std::memcpy(w->extra.data() + index, &value, sizeof value);
      return old;
  }
  return size == 4 ? static_cast<LONG>(old) : old;
}

// SetWindowTextA/W: WM_SETTEXT to the window, whose default handling keeps
// the title.
BOOL set_text(HWND hwnd, const void* text, user::Form form) {
  user::Window* w = user::checked_window(hwnd);
  if (!w) return FALSE;
  return user::send_from(w, form, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// GetWindowTextA/W: WM_GETTEXT to a window of this thread; another
// thread's window is not asked, its title is read, as Win32 reads it.
int get_text(HWND hwnd, void* buffer, int size, user::Form form) {
  user::Window* w = user::checked_window(hwnd);
  if (!w || size <= 0 || !buffer) return 0;
  auto lparam = reinterpret_cast<LPARAM>(buffer);
  auto wparam = static_cast<WPARAM>(size);
  if (!on_this_thread(w)) return static_cast<int>(user::copy_title(w, wparam, lparam, form));
  LRESULT got = user::send_from(w, form, WM_GETTEXT, wparam, lparam);
  return static_cast<int>(std::clamp<LRESULT>(got, 0, size - 1));
}

int get_text_length(HWND hwnd, user::Form form) {
  user::Window* w = user::checked_window(hwnd);
  if (!w) return 0;
  if (!on_this_thread(w)) return static_cast<int>(user::title_length(w, form));
  return static_cast<int>(user::send_from(w, form, WM_GETTEXTLENGTH, 0, 0));
}

LRESULT call_window_proc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                         user::Form from) {
  if (!proc) return 0;
  // A procedure the platform has not seen is taken to speak the caller's form.
  return user::call_procedure(proc, user::form_of_procedure(proc, from), from, hwnd, message,
                              wparam, lparam);
}

}  // namespace

extern "C" {

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
  return relay::entry(
      "GetWindowLongA", [&] { return static_cast<LONG>(get_window_value(hwnd, index, 4)); }, hwnd,
      index);
}

LONG WINAPI GetWindowLongW(HWND hwnd, int index) {
  return relay::entry(
      "GetWindowLongW", [&] { return static_cast<LONG>(get_window_value(hwnd, index, 4)); }, hwnd,
      index);
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  return relay::entry(
      "SetWindowLongA",
      [&] { return static_cast<LONG>(set_window_value(hwnd, index, value, 4, false)); }, hwnd,
      index, value);
}

LONG WINAPI SetWindowLongW(HWND hwnd, int index, LONG value) {
  return relay::entry(
      "SetWindowLongW",
      [&] { return static_cast<LONG>(set_window_value(hwnd, index, value, 4, true)); }, hwnd, index,
      value);
}

// Pointer-sized values may be addresses (user data, procedures): the trace
// shows only whether they are 0.
LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
  return relay::entry<relay::Opaque>(
      "GetWindowLongPtrA", [&] { return get_window_value(hwnd, index, sizeof(LONG_PTR)); }, hwnd,
      index);
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND hwnd, int index) {
  return relay::entry<relay::Opaque>(
      "GetWindowLongPtrW", [&] { return get_window_value(hwnd, index, sizeof(LONG_PTR)); }, hwnd,
      index);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  return relay::entry<relay::Opaque>(
      "SetWindowLongPtrA",
      [&] { return set_window_value(hwnd, index, value, sizeof(LONG_PTR), false); }, hwnd, index,
      relay::Opaque{value});
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  return relay::entry<relay::Opaque>(
      "SetWindowLongPtrW",
      [&] { return set_window_value(hwnd, index, value, sizeof(LONG_PTR), true); }, hwnd, index,
      relay::Opaque{value});
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam,
                               LPARAM lparam) {
  return relay::entry(
      "CallWindowProcA",
      [&] { return call_window_proc(proc, hwnd, message, wparam, lparam, user::Form::ansi); }, proc,
      hwnd, relay::Params{message, wparam, lparam});
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam,
                               LPARAM lparam) {
  return relay::entry(
      "CallWindowProcW",
      [&] { return call_window_proc(proc, hwnd, message, wparam, lparam, user::Form::wide); }, proc,
      hwnd, relay::Params{message, wparam, lparam});
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  return relay::entry(
      "SetWindowTextA", [&] { return set_text(hwnd, text, user::Form::ansi); }, hwnd, text);
}

BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text) {
  return relay::entry(
      "SetWindowTextW", [&] { return set_text(hwnd, text, user::Form::wide); }, hwnd, text);
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int size) {
  return relay::entry(
      "GetWindowTextA", [&] { return get_text(hwnd, text, size, user::Form::ansi); }, hwnd,
      relay::Data{text}, size);
}

int WINAPI GetWindowTextW(HWND hwnd, LPWSTR text, int size) {
  return relay::entry(
      "GetWindowTextW", [&] { return get_text(hwnd, text, size, user::Form::wide); }, hwnd,
      relay::Data{text}, size);
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
  return relay::entry(
      "GetWindowTextLengthA", [&] { return get_text_length(hwnd, user::Form::ansi); }, hwnd);
}

int WINAPI GetWindowTextLengthW(HWND hwnd) {
  return relay::entry(
      "GetWindowTextLengthW", [&] { return get_text_length(hwnd, user::Form::wide); }, hwnd);
}

HWND WINAPI CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  return relay::entry(
      "CreateWindowExW",
      [&]() -> HWND {
        user::WindowClass* c = user::find_class(class_name);
        if (!c) {
          set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
          return nullptr;
        }
        if (parent && !user::checked_window(parent)) return nullptr;
        // The request in both forms: the ANSI one places the window, the
        // wide one gives a wide procedure its names unchanged.
        auto is_text = [](const void* p) { return reinterpret_cast<uintptr_t>(p) >= 0x10000; };
        std::string name, klass;
        if (is_text(window_name))
          name = code_page::ansi_from_wide(window_name, std::wcslen(window_name));
        if (is_text(class_name))
          klass = code_page::ansi_from_wide(class_name, std::wcslen(class_name));
        CREATESTRUCTA request{
            param,
            instance,
            menu,
            parent,
            height,
            width,
            y,
            x,
            static_cast<LONG>(style),
            is_text(window_name) ? name.c_str() : reinterpret_cast<LPCSTR>(window_name),
            is_text(class_name) ? klass.c_str() : reinterpret_cast<LPCSTR>(class_name),
            ex_style};
        CREATESTRUCTW wide{
            param,       instance,   menu,    parent, height, width, y, x, static_cast<LONG>(style),
            window_name, class_name, ex_style};
        return user::create_window(*c, request, &wide);
      },
      relay::Hex{ex_style}, class_name, window_name, relay::Hex{style}, x, y, width, height, parent,
      menu, instance, relay::Data{param});
}

// A handle that names no window gets 0, with ERROR_INVALID_WINDOW_HANDLE
// (null with no error set), as DefWindowProcA.
LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return relay::entry(
      "DefWindowProcW",
      [&]() -> LRESULT {
        user::Window* w = hwnd ? user::checked_window(hwnd) : nullptr;
        return w ? user::default_proc(w, message, wparam, lparam, user::Form::wide) : 0;
      },
      hwnd, relay::Params{message, wparam, lparam});
}

}  // extern "C"
