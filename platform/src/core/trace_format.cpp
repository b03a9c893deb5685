// How the relay prints values in trace lines: integers, handles by their
// stable names, records by their fields, message numbers by their WM_ names
// and each message's values as that message defines them.  Nothing here
// prints an address.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "core/code_page.h"
#include "core/handles.h"
#include "core/relay.h"

namespace zorvic::relay::format {
namespace {

// Pads to eight digits, so 5 gives 0x00000005; a wider value prints all its digits. The longest,
// 0x and sixteen digits, fits the buffer with room to spare.
void put_hex(std::string& s, unsigned long long v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%08llX", v);
  s += buffer;
}

// Keeps any text on one line and its end unambiguous: quotes and backslashes are escaped and
// control bytes become \x0A and the like. Bytes from 0x80 up pass unchanged, so UTF-8 survives.
// The length is explicit, so a zero byte inside it shows as \x00 instead of ending the text.
void put_quoted(std::string& s, const char* text, size_t length) {
  s += '"';
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      s += buffer;
    } else {
      s += static_cast<char>(c);
    }
  }
  s += '"';
}

// How one message value reads.
enum class As : uint8_t {
  // put_params prints an lParam of this kind as signed, while a wParam of this kind is unsigned.
  number,    // decimal
  hex,       // flags
  handle,    // a window or context handle
  xy,        // two signed 16-bit halves: (x,y)
  size,      // two unsigned 16-bit halves: cx x cy
  create,    // CREATESTRUCTA*
  winpos,    // WINDOWPOS*
  minmax,    // MINMAXINFO*
  calcsize,  // RECT* (wParam FALSE) or NCCALCSIZE_PARAMS* (TRUE)
};

// One row of the message table: the name to print and how each of the two values reads. The record
// kinds, from `create` on, treat the value as a pointer, so a row may use them only where the
// message really carries that record.
struct MessageInfo {
  UINT number;
  const char* name;
  As wparam;
  As lparam;
};

// Searched from the top by number, so the order of rows is only for the reader. A message with no
// row still prints, with both values as plain numbers.
constexpr MessageInfo kMessages[] = {
    {0x0000, "WM_NULL", As::number, As::number},
    {0x0001, "WM_CREATE", As::number, As::create},
    {0x0002, "WM_DESTROY", As::number, As::number},
    {0x0003, "WM_MOVE", As::number, As::xy},
    {0x0005, "WM_SIZE", As::number, As::size},
    {0x0006, "WM_ACTIVATE", As::number, As::handle},
    {0x0007, "WM_SETFOCUS", As::handle, As::number},
    {0x0008, "WM_KILLFOCUS", As::handle, As::number},
    {0x000A, "WM_ENABLE", As::number, As::number},
    {0x000C, "WM_SETTEXT", As::number, As::number},
    {0x000D, "WM_GETTEXT", As::number, As::number},
    {0x000E, "WM_GETTEXTLENGTH", As::number, As::number},
    {0x000F, "WM_PAINT", As::number, As::number},
    {0x0010, "WM_CLOSE", As::number, As::number},
    {0x0011, "WM_QUERYENDSESSION", As::number, As::number},
    {0x0012, "WM_QUIT", As::number, As::number},
    {0x0013, "WM_QUERYOPEN", As::number, As::number},
    {0x0014, "WM_ERASEBKGND", As::handle, As::number},
    {0x0015, "WM_SYSCOLORCHANGE", As::number, As::number},
    {0x0016, "WM_ENDSESSION", As::number, As::number},
    {0x0018, "WM_SHOWWINDOW", As::number, As::number},
    {0x001C, "WM_ACTIVATEAPP", As::number, As::number},
    {0x001F, "WM_CANCELMODE", As::number, As::number},
    {0x0020, "WM_SETCURSOR", As::handle, As::hex},
    {0x0021, "WM_MOUSEACTIVATE", As::handle, As::hex},
    {0x0022, "WM_CHILDACTIVATE", As::number, As::number},
    {0x0024, "WM_GETMINMAXINFO", As::number, As::minmax},
    {0x0046, "WM_WINDOWPOSCHANGING", As::number, As::winpos},
    {0x0047, "WM_WINDOWPOSCHANGED", As::number, As::winpos},
    {0x007B, "WM_CONTEXTMENU", As::handle, As::xy},
    {0x007C, "WM_STYLECHANGING", As::number, As::number},
    {0x007D, "WM_STYLECHANGED", As::number, As::number},
    {0x007E, "WM_DISPLAYCHANGE", As::number, As::size},
    {0x007F, "WM_GETICON", As::number, As::number},
    {0x0080, "WM_SETICON", As::number, As::number},
    {0x0081, "WM_NCCREATE", As::number, As::create},
    {0x0082, "WM_NCDESTROY", As::number, As::number},
    {0x0083, "WM_NCCALCSIZE", As::number, As::calcsize},
    {0x0084, "WM_NCHITTEST", As::number, As::xy},
    {0x0085, "WM_NCPAINT", As::hex, As::number},
    {0x0086, "WM_NCACTIVATE", As::number, As::number},
    {0x00A0, "WM_NCMOUSEMOVE", As::number, As::xy},
    {0x0100, "WM_KEYDOWN", As::number, As::hex},
    {0x0101, "WM_KEYUP", As::number, As::hex},
    {0x0102, "WM_CHAR", As::number, As::hex},
    {0x0103, "WM_DEADCHAR", As::number, As::hex},
    {0x0104, "WM_SYSKEYDOWN", As::number, As::hex},
    {0x0105, "WM_SYSKEYUP", As::number, As::hex},
    {0x0106, "WM_SYSCHAR", As::number, As::hex},
    {0x0107, "WM_SYSDEADCHAR", As::number, As::hex},
    {0x0110, "WM_INITDIALOG", As::number, As::number},
    {0x0111, "WM_COMMAND", As::number, As::number},
    {0x0112, "WM_SYSCOMMAND", As::hex, As::xy},
    {0x0113, "WM_TIMER", As::number, As::number},
    {0x0200, "WM_MOUSEMOVE", As::hex, As::xy},
    {0x0201, "WM_LBUTTONDOWN", As::hex, As::xy},
    {0x0202, "WM_LBUTTONUP", As::hex, As::xy},
    {0x0203, "WM_LBUTTONDBLCLK", As::hex, As::xy},
    {0x0204, "WM_RBUTTONDOWN", As::hex, As::xy},
    {0x0205, "WM_RBUTTONUP", As::hex, As::xy},
    {0x0206, "WM_RBUTTONDBLCLK", As::hex, As::xy},
    {0x0207, "WM_MBUTTONDOWN", As::hex, As::xy},
    {0x0208, "WM_MBUTTONUP", As::hex, As::xy},
    {0x0209, "WM_MBUTTONDBLCLK", As::hex, As::xy},
    {0x020A, "WM_MOUSEWHEEL", As::hex, As::xy},
    {0x0214, "WM_SIZING", As::number, As::number},
    {0x0215, "WM_CAPTURECHANGED", As::number, As::handle},
    {0x0216, "WM_MOVING", As::number, As::number},
    {0x0231, "WM_ENTERSIZEMOVE", As::number, As::number},
    {0x0232, "WM_EXITSIZEMOVE", As::number, As::number},
    {0x0281, "WM_IME_SETCONTEXT", As::number, As::hex},
    {0x0282, "WM_IME_NOTIFY", As::number, As::number},
    {0x02A3, "WM_MOUSELEAVE", As::number, As::number},
    {0x030F, "WM_QUERYNEWPALETTE", As::number, As::number},
    {0x0310, "WM_PALETTEISCHANGING", As::handle, As::number},
    {0x0311, "WM_PALETTECHANGED", As::handle, As::number},
};

// Null for a message without a row; callers must have a fallback for it.
const MessageInfo* find_message(UINT number) {
  for (const MessageInfo& m : kMessages)
    if (m.number == number) return &m;
  return nullptr;
}

// The table comes first, then the two private ranges as offsets: 0x0405 reads WM_USER+5 and 0x8001
// reads WM_APP+1. Other numbers, such as 0xC001, print in hex as 0x0000C001.
void put_message_number(std::string& s, UINT number) {
  if (const MessageInfo* m = find_message(number)) {
    s += m->name;
  } else if (number >= 0x8000 && number < 0xC000) {
    s += "WM_APP+";
    put(s, static_cast<unsigned long long>(number - 0x8000));
  } else if (number >= 0x0400 && number < 0x8000) {
    s += "WM_USER+";
    put(s, static_cast<unsigned long long>(number - 0x0400));
  } else {
    put_hex(s, number);
  }
}

// Goes through an unsigned type before widening, so if LPARAM is narrower than a pointer its top
// bit is not copied into the upper half of the address.
const void* pointer_of(LPARAM l) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(static_cast<ULONG_PTR>(l)));
}

// `c` must not be null. The text must go on starting with the class and then the name, because
// put_create_wide cuts that prefix off by its length.
void put_create(std::string& s, const CREATESTRUCTA* c) {
  s += "{class ";
  put(s, c->lpszClass);
  s += ", name ";
  put(s, c->lpszName);
  s += ", style ";
  // `style` is a signed field: without the cast to DWORD, a style with the top bit set, such as
  // WS_POPUP, would be sign-extended to sixteen digits.
  put_hex(s, static_cast<DWORD>(c->style));
  s += ", ex ";
  put_hex(s, c->dwExStyle);
  s += ", (";
  put(s, c->x);
  s += ',';
  put(s, c->y);
  s += ") ";
  put(s, c->cx);
  s += 'x';
  put(s, c->cy);
  s += ", parent ";
  put(s, c->hwndParent);
  s += '}';
}

// The creation record of a wide procedure: the same fields, wide names.
void put_create_wide(std::string& s, const CREATESTRUCTW* c) {
  // The A and W records differ only in the character type their two name pointers point to, so a
  // byte copy gives a valid narrow record. The names are then cleared, or put_create would read
  // wide text as bytes.
  CREATESTRUCTA narrow;
  std::memcpy(&narrow, c, sizeof narrow);
  narrow.lpszName = narrow.lpszClass = nullptr;
  std::string a;
  put_create(a, &narrow);
  // "{class null, name null, ..." with the names put back in.
  std::string rest = a.substr(std::strlen("{class null, name null"));
  // With both names null, put_create's output starts with the 22 characters "{class null, name
  // null". `rest` is what follows them, so a field added to put_create shows up here too.
  s += "{class ";
  put(s, Wide{c->lpszClass, -1});
  s += ", name ";
  put(s, Wide{c->lpszName, -1});
  s += rest;
}

// `p` must not be null; put_value has checked it. The two window handles in the record are not
// printed.
void put_winpos(std::string& s, const WINDOWPOS* p) {
  s += "{(";
  put(s, p->x);
  s += ',';
  put(s, p->y);
  s += ") ";
  put(s, p->cx);
  s += 'x';
  put(s, p->cy);
  s += ", flags ";
  put_hex(s, p->flags);
  s += '}';
}

// The label brings its own separator, so ", at" continues a list where "max" starts one.
void put_point_pair(std::string& s, const char* label, const POINT& p) {
  s += label;
  s += " (";
  put(s, p.x);
  s += ',';
  put(s, p.y);
  s += ')';
}

// Works in two stages: kinds held in the value itself are printed and return from the first
// switch, while the rest are pointers to records. `follow` says whether the record may be read;
// when it is false, only its type name is printed. `w` matters only to `calcsize`, where it
// selects the record type.
void put_value(std::string& s, As as, UINT message, WPARAM w, unsigned long long value,
               bool follow) {
  switch (as) {
    case As::number:
      put(s, value);
      return;
    case As::hex:
      put_hex(s, value);
      return;
    case As::handle:
      put_handle(s, reinterpret_cast<const void*>(static_cast<uintptr_t>(value)));
      return;
    case As::xy:
      s += '(';
      // The halves are cast to int16_t to keep their sign, as a point left of or above the origin
      // is negative: 0x0010FFF0 reads (-16,16), not (65520,16).
      put(s, static_cast<long long>(static_cast<int16_t>(value & 0xFFFF)));
      s += ',';
      put(s, static_cast<long long>(static_cast<int16_t>((value >> 16) & 0xFFFF)));
      s += ')';
      return;
    case As::size:
      // Sizes are unsigned, with the width in the low half: 0x03000400 reads 1024x768.
      put(s, static_cast<unsigned long long>(value & 0xFFFF));
      s += 'x';
      put(s, static_cast<unsigned long long>((value >> 16) & 0xFFFF));
      return;
    default:
      break;
  }
  // A record behind lParam.
  const void* p = pointer_of(static_cast<LPARAM>(value));
  // One null check for all the record kinds, made before any of them is followed.
  if (!p) {
    s += "null";
    return;
  }
  switch (as) {
    case As::create:
      if (follow)
        put_create(s, static_cast<const CREATESTRUCTA*>(p));
      else
        s += "&CREATESTRUCTA";
      return;
    case As::winpos:
      if (follow)
        put_winpos(s, static_cast<const WINDOWPOS*>(p));
      else
        s += "&WINDOWPOS";
      return;
    case As::minmax:
      if (follow) {
        const auto* m = static_cast<const MINMAXINFO*>(p);
        s += '{';
        put_point_pair(s, "max", m->ptMaxSize);
        put_point_pair(s, ", at", m->ptMaxPosition);
        put_point_pair(s, ", min track", m->ptMinTrackSize);
        put_point_pair(s, ", max track", m->ptMaxTrackSize);
        s += '}';
      } else {
        s += "&MINMAXINFO";
      }
      return;
    case As::calcsize:
      if (!w) {
        if (follow)
          put(s, static_cast<const RECT*>(p));
        else
          s += "&RECT";
      } else {
        // Of the three rectangles in NCCALCSIZE_PARAMS only the first is printed, so both forms of
        // the message show one rectangle.
        if (follow)
          put(s, &static_cast<const NCCALCSIZE_PARAMS*>(p)->rgrc[0]);
        else
          s += "&NCCALCSIZE_PARAMS";
      }
      return;
    default:
      (void)message;
      put_hex(s, value);
      return;
  }
}

// Prints "NAME, wParam, lParam" for both queued and sent messages. `follow` may be true only while
// the record behind lParam is alive and readable.
void put_params(std::string& s, UINT message, WPARAM w, LPARAM l, bool follow) {
  const MessageInfo* m = find_message(message);
  put_message_number(s, message);
  s += ", ";
  put_value(s, m ? m->wparam : As::number, message, w,
            static_cast<unsigned long long>(static_cast<ULONG_PTR>(w)), follow);
  s += ", ";
  As as = m ? m->lparam : As::number;
  // Plain numbers skip put_value, which would print them unsigned; here an lParam of -1 reads -1.
  if (as == As::number) {
    put(s, static_cast<long long>(l));
  } else {
    put_value(s, as, message, w, static_cast<unsigned long long>(static_cast<ULONG_PTR>(l)),
              follow);
  }
}

// Local memory blocks by the order they were handed out.
struct Blocks {
  // Guards both fields below, since blocks may be named from more than one thread.
  std::mutex mutex;
  // Entries are not removed here; a block that reuses an address replaces the entry of the earlier
  // one.
  std::unordered_map<const void*, unsigned> names;
  unsigned next = 1;
};
Blocks& blocks() {
  static auto* b = new Blocks;  // never destroyed: usable during exit
  return *b;
}

}  // namespace

void put(std::string& s, long long v) {
  s += std::to_string(v);
}

void put(std::string& s, unsigned long long v) {
  s += std::to_string(v);
}

// Uses the same naming as trace::handle_name, so a handle read in a trace line can be compared
// with that function's result.
void put_handle(std::string& s, const void* h) {
  s += handles::name(h);
}

// A class background may be a system colour index plus one instead of a brush. Such small values
// are printed as the cast a program writes: COLOR_WINDOW + 1 reads (HBRUSH)6. Null is not in the
// range and goes to put_handle.
void put(std::string& s, HBRUSH h) {
  const auto v = reinterpret_cast<uintptr_t>(h);
  if (v >= 1 && v <= 31) {  // COLOR_SCROLLBAR + 1 .. COLOR_MENUBAR + 1
    s += "(HBRUSH)";
    put(s, static_cast<unsigned long long>(v));
  } else {
    put_handle(s, h);
  }
}

// Also serves cursors, as HCURSOR is the same type. A value with 0x0F00 above its low 16 bits
// prints as a cursor number: 0x0F007F00 reads cursor#32512.
void put(std::string& s, HICON h) {
  auto v = reinterpret_cast<uintptr_t>(h);
  if (!v) {
    s += "null";
  } else if ((v & 0xFFFF0000u) == 0x0F000000u) {
    s += "cursor#";
    put(s, static_cast<unsigned long long>(v & 0xFFFF));
  } else {
    put_handle(s, h);
  }
}

// A class name or similar argument may be an atom or integer resource instead of text, held as a
// pointer value below 0x10000. It must be caught before strlen, which would read from that
// address; atom 32770 reads #32770.
void put(std::string& s, const char* text) {
  if (!text) {
    s += "null";
  } else if (reinterpret_cast<uintptr_t>(text) < 0x10000) {
    s += '#';
    put(s, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(text)));
  } else {
    put_quoted(s, text, std::strlen(text));
  }
}

void put(std::string& s, const RECT* r) {
  if (!r) {
    s += "null";
    return;
  }
  s += '{';
  put(s, r->left);
  s += ',';
  put(s, r->top);
  s += ',';
  put(s, r->right);
  s += ',';
  put(s, r->bottom);
  s += '}';
}

void put(std::string& s, const POINT* p) {
  if (!p) {
    s += "null";
    return;
  }
  s += '(';
  put(s, p->x);
  s += ',';
  put(s, p->y);
  s += ')';
}

void put(std::string& s, const SIZE* p) {
  if (!p) {
    s += "null";
    return;
  }
  s += '{';
  put(s, p->cx);
  s += ',';
  put(s, p->cy);
  s += '}';
}

void put(std::string& s, const MSG* m) {
  if (!m) {
    s += "null";
    return;
  }
  s += '{';
  put(s, m->hwnd);
  s += ", ";
  // The record behind lParam is not followed: a MSG can hold whatever was posted, or be only
  // partly meaningful, so a pointer in it is shown by type name alone.
  put_params(s, m->message, m->wParam, m->lParam, false);
  s += '}';
}

// put_ex takes this text apart, so it must start with '{' and end with '}'. The same holds for the
// WNDCLASSW form.
void put(std::string& s, const WNDCLASSA* wc) {
  if (!wc) {
    s += "null";
    return;
  }
  s += "{";
  put(s, wc->lpszClassName);
  s += ", style ";
  put_hex(s, wc->style);
  s += ", ";
  put(s, wc->lpfnWndProc);
  s += ", background ";
  put(s, wc->hbrBackground);
  s += ", cursor ";
  put(s, wc->hCursor);
  s += '}';
}

void put(std::string& s, const PAINTSTRUCT* ps) {
  if (!ps) {
    s += "null";
    return;
  }
  s += '{';
  put(s, ps->hdc);
  s += ", erase ";
  put(s, ps->fErase);
  s += ", ";
  put(s, &ps->rcPaint);
  s += '}';
}

void put(std::string& s, const LOGBRUSH* b) {
  if (!b) {
    s += "null";
    return;
  }
  s += '{';
  put(s, b->lbStyle);
  s += ", ";
  put_hex(s, b->lbColor);
  s += ", ";
  put(s, static_cast<unsigned long long>(b->lbHatch));
  s += '}';
}

void put(std::string& s, const LOGFONTA* f) {
  if (!f) {
    s += "null";
    return;
  }
  s += '{';
  // In the order of the structure. Widening them all to long long lets one overload print the LONG
  // and the BYTE fields alike, as decimal numbers.
  const long long numbers[] = {
      f->lfHeight,        f->lfWidth,     f->lfEscapement,    f->lfOrientation, f->lfWeight,
      f->lfItalic,        f->lfUnderline, f->lfStrikeOut,     f->lfCharSet,     f->lfOutPrecision,
      f->lfClipPrecision, f->lfQuality,   f->lfPitchAndFamily};
  for (long long n : numbers) {
    put(s, n);
    s += ", ";
  }
  // A face name that fills the array has no terminator, so the search for its end is bounded by
  // the array's size.
  put_quoted(s, f->lfFaceName, strnlen(f->lfFaceName, LF_FACESIZE));
  s += '}';
}

// Gives only the number of entries, not their colours, which keeps the line short for a full
// palette.
void put(std::string& s, const LOGPALETTE* p) {
  if (!p) {
    s += "null";
    return;
  }
  s += "{version ";
  put_hex(s, p->palVersion);
  s += ", ";
  put(s, p->palNumEntries);
  s += " entries}";
}

// A fixed word instead of the code address, which can change from run to run and would make equal
// traces differ.
void put(std::string& s, WNDPROC proc) {
  s += proc ? "WindowProc" : "null";
}

void put(std::string& s, TIMERPROC proc) {
  s += proc ? "TimerProc" : "null";
}

void put(std::string& s, Color v) {
  put_hex(s, v.value);
}

void put(std::string& s, Hex v) {
  put_hex(s, v.value);
}

void put(std::string& s, Msg v) {
  put_message_number(s, v.value);
}

void put(std::string& s, Params v) {
  put_params(s, v.message, v.wparam, v.lparam, false);
}

// Unlike Params, this form follows the record behind lParam, so it suits only a message being
// delivered.
void put(std::string& s, SentParams v) {
  // The table reads creation records as narrow, so the two creation messages of a wide procedure
  // are handled apart. A null lParam must not get in, as put_create_wide reads through it;
  // put_params prints it as null.
  if (v.wide && (v.message == WM_CREATE || v.message == WM_NCCREATE) && v.lparam) {
    put_message_number(s, v.message);
    s += ", ";
    put(s, static_cast<unsigned long long>(v.wparam));
    s += ", ";
    put_create_wide(s, reinterpret_cast<const CREATESTRUCTW*>(pointer_of(v.lparam)));
    return;
  }
  put_params(s, v.message, v.wparam, v.lparam, true);
}

// Tells only whether the value is set, never what it is.
void put(std::string& s, Opaque v) {
  s += v.value ? "&value" : "0";
}

void put(std::string& s, InsertAfter v) {
  // The special positions are small integers in place of a window. The switch is on a signed type
  // so that the cases -1 and -2 match; other values are real windows.
  switch (reinterpret_cast<intptr_t>(v.window)) {
    case 0:
      s += "HWND_TOP";
      return;
    case 1:
      s += "HWND_BOTTOM";
      return;
    case -1:
      s += "HWND_TOPMOST";
      return;
    case -2:
      s += "HWND_NOTOPMOST";
      return;
    default:
      put_handle(s, v.window);
  }
}

// Follows the same three cases as narrow text: null, an atom below 0x10000, or a string. The
// string is turned into UTF-8 first, which put_quoted passes through.
void put(std::string& s, Wide v) {
  if (!v.text) {
    s += "null";
  } else if (reinterpret_cast<uintptr_t>(v.text) < 0x10000) {
    s += '#';
    put(s, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(v.text)));
  } else {
    std::string utf8 = code_page::utf8_from_wide(v.text, code_page::wide_length(v.text, v.length));
    put_quoted(s, utf8.data(), utf8.size());
  }
}

void put(std::string& s, const WNDCLASSW* wc) {
  if (!wc) {
    s += "null";
    return;
  }
  s += "{";
  put(s, Wide{wc->lpszClassName, -1});
  s += ", style ";
  put_hex(s, wc->style);
  s += ", ";
  put(s, wc->lpfnWndProc);
  s += ", background ";
  put(s, wc->hbrBackground);
  s += ", cursor ";
  put(s, wc->hCursor);
  s += '}';
}

namespace {
// Prints an extended class record by way of the plain one: the shared fields are formatted by the
// overload for `Plain`, then the extra ones are put around them. The result reads {size 80, "App",
// style ..., icon ..., small icon ...}.
template <typename Ex, typename Plain>
void put_ex(std::string& s, const Ex* wc) {
  if (!wc) {
    s += "null";
    return;
  }
  // Filled by position, so the fields must stay in the order WNDCLASS declares them.
  Plain plain{wc->style, wc->lpfnWndProc, wc->cbClsExtra,    wc->cbWndExtra,   wc->hInstance,
              wc->hIcon, wc->hCursor,     wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName};
  std::string a;
  put(a, &plain);
  a.pop_back();  // the closing brace
  s += "{size ";
  put(s, wc->cbSize);
  s += ", ";
  // Drops the opening brace, since "{size " has already supplied one.
  s += a.substr(1);
  s += ", icon ";
  put(s, wc->hIcon);
  s += ", small icon ";
  put(s, wc->hIconSm);
  s += '}';
}
}  // namespace

void put(std::string& s, const WNDCLASSEXA* wc) {
  // `Plain` appears in no parameter, so it can't be deduced and both types are spelled out.
  put_ex<WNDCLASSEXA, WNDCLASSA>(s, wc);
}

void put(std::string& s, const WNDCLASSEXW* wc) {
  put_ex<WNDCLASSEXW, WNDCLASSW>(s, wc);
}

void put(std::string& s, Text v) {
  if (!v.text) {
    s += "null";
    return;
  }
  // The length bounds the text, which need not be terminated. A negative length gives "" here;
  // cast directly to size_t it would become a huge count.
  put_quoted(s, v.text, v.length > 0 ? static_cast<size_t>(v.length) : 0);
}

// At most 64 points; more are summarised by their count, so that a huge
// polyline does not make a huge line.
void put(std::string& s, Points v) {
  if (!v.points) {
    s += "null";
    return;
  }
  s += '[';
  // A zero or negative count runs no turn and leaves "[]". With 65 points, the first 64 are
  // printed and ",..." follows.
  for (int i = 0; i < v.count && i < 64; ++i) {
    if (i) s += ',';
    put(s, &v.points[i]);
  }
  if (v.count > 64) s += ",...";
  s += ']';
}

void put(std::string& s, Degrees v) {
  char text[32];
  // Looks for the fewest digits that read back as the same float: 22.5 fails with one and two
  // digits and stops at three, as "22.5". Nine digits are enough for any finite float, so the loop
  // needs no further fallback. A NaN never compares equal and simply runs to the end.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v.value));
    if (std::strtof(text, nullptr) == v.value) break;
  }
  s += text;
}

void put(std::string& s, Real v) {
  put(s, Degrees{v.value});
}

void put(std::string& s, Entries v) {
  if (!v.values) {
    s += "null";
    return;
  }
  s += '[';
  // The same cut as for points: at most 64 entries, then ",...".
  for (DWORD i = 0; i < v.count && i < 64; ++i) {
    if (i) s += ',';
    put(s, v.values[i]);
  }
  if (v.count > 64) s += ",...";
  s += ']';
}

void put(std::string& s, Data v) {
  s += v.data ? "&data" : "null";
}

// Only looks names up. A block must have been printed once as a NewBlock to have a number;
// otherwise it reads "hlocal?".
void put(std::string& s, Block v) {
  if (!v.block) {
    s += "null";
    return;
  }
  Blocks& b = blocks();
  std::lock_guard<std::mutex> lock(b.mutex);
  auto it = b.names.find(v.block);
  if (it == b.names.end()) {
    s += "hlocal?";  // not a block of LocalAlloc
    return;
  }
  s += "hlocal";
  put(s, static_cast<unsigned long long>(it->second));
}

// These overloads choose the name by the pointer's static type alone; the pointer is not read, so
// it may be null.
const char* record_name(const MSG*) {
  return "MSG";
}
const char* record_name(const POINT*) {
  return "POINT";
}
const char* record_name(const SIZE*) {
  return "SIZE";
}
const char* record_name(const RECT*) {
  return "RECT";
}
const char* record_name(const PAINTSTRUCT*) {
  return "PAINTSTRUCT";
}

// A block just handed out takes the next name, whatever block had its
// address before.
void put(std::string& s, NewBlock v) {
  // The inner scope releases the lock before the Block overload takes it again; std::mutex is not
  // recursive, so holding it across that call would deadlock. A null block uses up no number and
  // prints as null.
  if (v.block) {
    Blocks& b = blocks();
    std::lock_guard<std::mutex> lock(b.mutex);
    // Assigns rather than inserts: if hlocal1 is freed and its address handed out again, the entry
    // becomes hlocal2, where an insert would keep the old name.
    b.names[v.block] = b.next++;
  }
  put(s, Block{v.block});
}

void put(std::string& s, Selected v) {
  auto value = reinterpret_cast<uintptr_t>(v.value);
  // Small nonzero values are results rather than handles and print in decimal. Null goes to
  // put_handle with the real handles.
  if (value && value < 0x10000)  // handles carry their kind above bit 16
    put(s, static_cast<unsigned long long>(value));
  else
    put_handle(s, v.value);
}

}  // namespace zorvic::relay::format
