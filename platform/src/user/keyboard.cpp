// Key translation (TranslateMessage's work): a key press becomes WM_CHAR
// (WM_SYSCHAR with Alt) carrying the character in Windows-1252, or in
// UTF-16 units for a window whose procedure takes wide messages (a
// character beyond U+FFFF: two messages, the high surrogate first).  When
// the desktop reported the text the key produced (which follows the user's
// keyboard layout), that text is the character; otherwise a US layout is
// assumed, with the Shift, Caps Lock and Control state that the retrieved
// key messages left (user/input.cpp), as Win32 keeps a key state per thread.
#include <cstdint>
#include <cstring>

#include "core/code_page.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

// Characters (code points) the desktop reported for recent key presses, matched to the
// WM_KEYDOWN message by its values (the message itself has no room for
// them).  A small ring: a press whose record was overwritten falls back to
// the US layout.
struct Remembered {
  HWND hwnd;
  WPARAM wparam;
  LPARAM lparam;
  DWORD time;
  int character;
  bool used;
};
constexpr int kRemembered = 64;
Remembered remembered[kRemembered];
int remembered_next = 0;

bool take_remembered(const MSG& m, int* character) {
  // Oldest matching first, so presses of the same key keep their order.
  for (int n = 0; n < kRemembered; ++n) {
    Remembered& r = remembered[(remembered_next + n) % kRemembered];
    if (!r.used && r.hwnd == window_key(m.hwnd) && r.wparam == m.wParam && r.lparam == m.lParam &&
        r.time == m.time) {
      r.used = true;
      *character = r.character;
      return true;
    }
  }
  return false;
}

}  // namespace

void remember_key_text(const MSG& m, int character) {
  Remembered& r = remembered[remembered_next];
  remembered_next = (remembered_next + 1) % kRemembered;
  r = Remembered{m.hwnd, m.wParam, m.lParam, m.time, character, false};
}

int windows1252_from_utf8(const char* text) {
  if (!text || !*text) return -1;
  const size_t length = std::strlen(text);
  size_t i = 0;
  const uint32_t cp = code_page::next_utf8(text, length, &i);  // U+FFFD when malformed
  if (i != length) return -1;              // more than one character: no single byte for it
  if (cp >= 0x80 && cp < 0xA0) return -1;  // a control character is not typed text
  return code_page::to_ansi(cp);
}

int us_layout_character(int vk, bool shift, bool caps_lock, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return vk - 'A' + 1;
    return (shift != caps_lock) ? vk : vk - 'A' + 'a';
  }
  if (control) {
    switch (vk) {
      case VK_RETURN:
        return 10;
      case VK_BACK:
        return 127;
      case VK_ESCAPE:
        return 27;
      case VK_SPACE:
        return 32;
      case VK_OEM_4:
        return 27;
      case VK_OEM_5:
        return 28;
      case VK_OEM_6:
        return 29;
      default:
        return -1;
    }
  }
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  struct Pair {
    int vk;
    char plain, shifted;
  };
  static const Pair pairs[] = {
      {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},  {VK_BACK, '\b', '\b'},
      {VK_TAB, '\t', '\t'},      {VK_ESCAPE, 27, 27},      {VK_OEM_1, ';', ':'},
      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
      {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},
      {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},
      {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
      {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
  };
  for (const Pair& p : pairs)
    if (p.vk == vk) return static_cast<unsigned char>(shift ? p.shifted : p.plain);
  return -1;
}

bool translate(const MSG& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
  int c;
  if (!take_remembered(m, &c)) {
    auto down = [](int vk) { return (thread_key_state(vk) & 0x80) != 0; };
    c = us_layout_character(static_cast<int>(m.wParam), down(VK_SHIFT),
                            (thread_key_state(VK_CAPITAL) & 0x01) != 0, down(VK_CONTROL));
  }
  if (c < 0) return false;
  const UINT char_message = m.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  const Window* w = get_window(m.hwnd);
  if (w && w->unicode) {
    wchar_t units[2];
    const int count = code_page::utf16_units(static_cast<uint32_t>(c), units);
    bool posted = true;
    for (int i = 0; i < count; ++i)
      posted &= post(m.hwnd, char_message, static_cast<WPARAM>(units[i]), m.lParam, Origin::key);
    return posted;
  }
  const int ansi = c < 0x80 ? c : code_page::to_ansi(static_cast<uint32_t>(c));
  if (ansi < 0) return false;
  return post(m.hwnd, char_message, static_cast<WPARAM>(ansi), m.lParam, Origin::key);
}

}  // namespace zorvic::user
