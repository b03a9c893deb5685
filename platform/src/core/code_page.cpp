// Windows-1252, UTF-8 and wide-string conversions (see code_page.h).
#include "core/code_page.h"

#include <cstring>
#include <cwchar>

namespace zorvic::code_page {
namespace {

// Windows-1252 bytes 0x80..0x9F and the characters they stand for; 0 marks
// the five bytes the code page leaves unused.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr uint32_t kReplacement = 0xFFFD;

// The lead byte tells how many bytes follow, and each following byte carries six bits: U+20AC
// becomes E2 82 AC. A lone surrogate isn't filtered out here; it comes out as three bytes that
// next_utf8 refuses to read back.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void append_ansi(std::string& out, uint32_t cp) {
  int b = to_ansi(cp);
  out += static_cast<char>(b < 0 ? '?' : b);
}

}  // namespace

uint32_t from_ansi(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  uint16_t c = kHigh[byte - 0x80];
  // The fallback gives an unused byte a character that to_ansi can turn back: 0x81 becomes U+0081
  // and then 0x81 again.
  return c ? c : byte;
}

int to_ansi(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // Searches the table backwards, so U+20AC, found at index 0, gives 0x80. U+0080 itself gives -1,
  // because its slot belongs to another character; only the 0 slots match their own byte value.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] ? kHigh[i] == cp : cp == 0x80u + i) return 0x80 + i;
  return -1;
}

// The caller must make sure that `*i` is below `length`, since the first unit is read unchecked.
// Each call moves at least one unit, which is what ends the callers' loops.
uint32_t next_wide(const wchar_t* text, size_t length, size_t* i) {
  uint32_t c = static_cast<uint32_t>(text[(*i)++]);
  if (c >= 0xD800 && c <= 0xDBFF && *i < length) {
    uint32_t low = static_cast<uint32_t>(text[*i]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      ++*i;
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  // Where wchar_t has 32 bits, a unit can lie beyond the last code point.
  return c > 0x10FFFF ? kReplacement : c;
}

// As with next_wide, `*i` must be below `length` on entry, and at least one byte is consumed even
// when the input is malformed.
uint32_t next_utf8(const char* text, size_t length, size_t* i) {
  auto* p = reinterpret_cast<const unsigned char*>(text);
  unsigned char b = p[(*i)++];
  if (b < 0x80) return b;
  int more;
  uint32_t cp;
  if ((b & 0xE0) == 0xC0) {
    more = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    more = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    more = 3;
    cp = b & 0x07;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < more; ++k) {
    // The byte that breaks a sequence is left unread, so the next call starts on it: E2 41 yields
    // U+FFFD and then 'A'.
    if (*i >= length || (p[*i] & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (p[(*i)++] & 0x3F);
  }
  static constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past the last code point. C0 80 decodes to 0,
  // below the least value for two bytes, so the pair yields one U+FFFD.
  if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

int utf16_units(uint32_t cp, wchar_t out[2]) {
  if (cp < 0x10000) {
    out[0] = static_cast<wchar_t>(cp);
    return 1;
  }
  // What is left fits in 20 bits, ten for each half: U+1F600 leaves 0xF600, which splits into D83D
  // and DE00.
  cp -= 0x10000;
  out[0] = static_cast<wchar_t>(0xD800 + (cp >> 10));
  out[1] = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
  return 2;
}

size_t ansi_length(const char* text, int length) {
  // Null counts as empty even when a positive length comes with it.
  if (!text) return 0;
  return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

size_t wide_length(const wchar_t* text, int length) {
  if (!text) return 0;
  return length < 0 ? std::wcslen(text) : static_cast<size_t>(length);
}

std::string ansi_from_wide(const wchar_t* text, size_t length) {
  std::string out;
  out.reserve(length);
  // A surrogate pair outside the code page becomes one '?', so the result can be shorter than
  // `length`.
  for (size_t i = 0; i < length;) append_ansi(out, next_wide(text, length, &i));
  return out;
}

std::wstring wide_from_ansi(const char* text, size_t length) {
  // Every Windows-1252 character fits in one unit, so the length carries over exactly.
  std::wstring out(length, L'\0');
  for (size_t i = 0; i < length; ++i)
    out[i] = static_cast<wchar_t>(from_ansi(static_cast<unsigned char>(text[i])));
  return out;
}

std::string utf8_from_ansi(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) append_utf8(out, from_ansi(static_cast<unsigned char>(text[i])));
  return out;
}

std::string utf8_from_wide(const wchar_t* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length;) append_utf8(out, next_wide(text, length, &i));
  return out;
}

std::string ansi_from_utf8(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length;) append_ansi(out, next_utf8(text, length, &i));
  return out;
}

std::wstring wide_from_utf8(const char* text, size_t length) {
  std::wstring out;
  out.reserve(length);
  for (size_t i = 0; i < length;) {
    wchar_t units[2];
    int n = utf16_units(next_utf8(text, length, &i), units);
    out.append(units, static_cast<size_t>(n));
  }
  return out;
}

}  // namespace zorvic::code_page
