// A window's title and the conversions between the two forms of the entry
// points: a message an ANSI program sends to a window whose procedure is
// wide (or the reverse) reaches it with its text in the procedure's form,
// as Win32 converts it.  The title is kept once, as UTF-8, the desktop's
// encoding, so that neither form loses characters the other can hold.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/code_page.h"
#include "core/relay.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

// Titles may be read from any thread (GetWindowText of another thread's
// window reads the title without calling its procedure).
std::mutex& title_mutex() {
  static auto* m = new std::mutex;  // never destroyed: usable during exit
  return *m;
}

struct Procedures {
  std::mutex mutex;
  std::unordered_map<WNDPROC, Form> forms;
};
Procedures& procedures() {
  static auto* p = new Procedures;
  return *p;
}

// The program's own memory behind WM_SETTEXT and WM_GETTEXT: their lParam
// is a program pointer by definition, so it is followed, as Win32 follows
// it (a number below 0x10000 is never an address and fails the call).
struct ProgramMemory {
  // Reads a NUL-terminated string of `unit`-byte units (at most `limit`
  // units, the terminator not included).
  static bool read_string(const void* p, size_t unit, size_t limit, std::string* out) {
    out->clear();
    if (reinterpret_cast<uintptr_t>(p) < 0x10000) return false;
    const auto* at = static_cast<const char*>(p);
    for (size_t k = 0; k < limit; ++k, at += unit) {
      bool zero = true;
      for (size_t b = 0; b < unit; ++b) zero = zero && at[b] == 0;
      if (zero) return true;
      out->append(at, unit);
    }
    return true;
  }
  static bool write(void* p, const void* data, size_t n) {
    if (reinterpret_cast<uintptr_t>(p) < 0x10000) return false;
    std::memcpy(p, data, n);
    return true;
  }
};

// The most characters a converted WM_GETTEXT asks the receiver for: a
// program may pass any size with a buffer of its own, the copy it gets
// back never needs more than one unit a character.
constexpr size_t kMaxConvertedText = size_t{1} << 20;
// The longest title kept, in characters.
constexpr size_t kMaxText = size_t{1} << 20;

// Copies `length` units of `text` and a NUL into a buffer of `size` units
// (at most size - 1 of them); the number copied.
template <typename C>
LRESULT copy_out(const C* text, size_t length, WPARAM size, C* buffer) {
  if (!buffer || size == 0) return 0;
  size_t n = std::min<size_t>(length, size - 1);
  std::basic_string<C> copy(text, n);  // and its terminator
  if (!ProgramMemory::write(buffer, copy.c_str(), (n + 1) * sizeof(C))) return 0;
  return static_cast<LRESULT>(n);
}

// A character message's character in the other form.
WPARAM converted_character(WPARAM wparam, Form from) {
  if (from == Form::ansi) return code_page::from_ansi(static_cast<unsigned char>(wparam & 0xFF));
  auto unit = static_cast<uint32_t>(wparam & 0xFFFF);
  int byte = unit >= 0xD800 && unit < 0xE000 ? -1 : code_page::to_ansi(unit);
  return static_cast<WPARAM>(byte < 0 ? '?' : byte);
}

template <typename Call>
LRESULT convert(Form from, Form to, UINT message, WPARAM wparam, LPARAM lparam, Call&& call) {
  if (from == to) return call(message, wparam, lparam);
  switch (message) {
    case WM_SETTEXT: {
      if (!lparam) break;
      std::string bytes;
      if (from == Form::ansi) {
        if (!ProgramMemory::read_string(reinterpret_cast<const void*>(lparam), 1, kMaxText, &bytes))
          return FALSE;
        std::wstring wide = code_page::wide_from_ansi(bytes.data(), bytes.size());
        return call(message, wparam, reinterpret_cast<LPARAM>(wide.c_str()));
      }
      if (!ProgramMemory::read_string(reinterpret_cast<const void*>(lparam), sizeof(wchar_t),
                                      kMaxText, &bytes))
        return FALSE;
      std::string ansi = code_page::ansi_from_wide(reinterpret_cast<const wchar_t*>(bytes.data()),
                                                   bytes.size() / sizeof(wchar_t));
      return call(message, wparam, reinterpret_cast<LPARAM>(ansi.c_str()));
    }
    case WM_GETTEXT: {
      if (!lparam || wparam == 0) break;
      // One unit of either form is at most one of the other, so a buffer of
      // the caller's size holds all the caller can take.
      size_t size = std::min<size_t>(wparam, kMaxConvertedText);
      if (from == Form::ansi) {
        std::vector<wchar_t> wide(size + 1, 0);
        LRESULT got =
            call(message, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(wide.data()));
        size_t n = static_cast<size_t>(std::clamp<LRESULT>(got, 0, static_cast<LRESULT>(size) - 1));
        std::string ansi = code_page::ansi_from_wide(wide.data(), n);
        return copy_out(ansi.data(), ansi.size(), wparam, reinterpret_cast<char*>(lparam));
      }
      std::vector<char> ansi(size + 1, 0);
      LRESULT got = call(message, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(ansi.data()));
      size_t n = static_cast<size_t>(std::clamp<LRESULT>(got, 0, static_cast<LRESULT>(size) - 1));
      std::wstring wide = code_page::wide_from_ansi(ansi.data(), n);
      return copy_out(wide.data(), wide.size(), wparam, reinterpret_cast<wchar_t*>(lparam));
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      return call(message, converted_character(wparam, from), lparam);
    default:
      break;
  }
  return call(message, wparam, lparam);
}

}  // namespace

WPARAM character_in(WPARAM character, Form from, Form to) {
  return from == to ? character : converted_character(character, from);
}

bool set_title(Window* w, const void* text, Form form) {
  std::string utf8, bytes;
  size_t unit = form == Form::ansi ? 1 : sizeof(wchar_t);
  if (text && !ProgramMemory::read_string(text, unit, kMaxText, &bytes)) return false;
  if (form == Form::ansi)
    utf8 = code_page::utf8_from_ansi(bytes.data(), bytes.size());
  else
    utf8 = code_page::utf8_from_wide(reinterpret_cast<const wchar_t*>(bytes.data()),
                                     bytes.size() / sizeof(wchar_t));
  {
    std::lock_guard<std::mutex> lock(title_mutex());
    w->title = utf8;
  }
  if (w->shown) display::set_title(w->shown, utf8);
  return true;
}

LRESULT copy_title(Window* w, WPARAM size, LPARAM buffer, Form form) {
  std::string utf8 = title_of(w);
  if (form == Form::ansi) {
    std::string ansi = code_page::ansi_from_utf8(utf8.data(), utf8.size());
    return copy_out(ansi.data(), ansi.size(), size, reinterpret_cast<char*>(buffer));
  }
  std::wstring wide = code_page::wide_from_utf8(utf8.data(), utf8.size());
  return copy_out(wide.data(), wide.size(), size, reinterpret_cast<wchar_t*>(buffer));
}

LRESULT title_length(Window* w, Form form) {
  std::string utf8 = title_of(w);
  if (form == Form::ansi)
    return static_cast<LRESULT>(code_page::ansi_from_utf8(utf8.data(), utf8.size()).size());
  return static_cast<LRESULT>(code_page::wide_from_utf8(utf8.data(), utf8.size()).size());
}

std::string title_of(Window* w) {
  std::lock_guard<std::mutex> lock(title_mutex());
  return w->title;
}

void note_procedure(WNDPROC proc, Form form) {
  if (!proc) return;
  Procedures& p = procedures();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.forms[proc] = form;
}

Form form_of_procedure(WNDPROC proc, Form otherwise) {
  Procedures& p = procedures();
  std::lock_guard<std::mutex> lock(p.mutex);
  auto it = p.forms.find(proc);
  return it == p.forms.end() ? otherwise : it->second;
}

LRESULT call_procedure(WNDPROC proc, Form to, Form from, HWND hwnd, UINT message, WPARAM wparam,
                       LPARAM lparam) {
  Busy busy;
  return convert(from, to, message, wparam, lparam, [&](UINT m, WPARAM wp, LPARAM lp) {
    return relay::callback(
        "WindowProc", [&] { return proc(hwnd, m, wp, lp); }, hwnd, relay::Params{m, wp, lp});
  });
}

LRESULT send_from(Window* w, Form from, UINT message, WPARAM wparam, LPARAM lparam, HWND as) {
  bool here = w->owner == std::this_thread::get_id();
  return convert(from, form_of(w), message, wparam, lparam, [&](UINT m, WPARAM wp, LPARAM lp) {
    // A window of another thread takes the message on its own thread.
    return here ? deliver(w, m, wp, lp, as) : send_from_other_thread(w, m, wp, lp);
  });
}

}  // namespace zorvic::user
