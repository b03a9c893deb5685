// The platform's text encodings and the conversions between them.  ANSI
// strings (the A entry points) are Windows-1252, the code page of a
// western-European Windows; wide strings (the W entry points) are wchar_t,
// each unit a code point or, as UTF-16 writes them, half of a surrogate
// pair; the desktop speaks UTF-8.  A character with no form in the target
// encoding becomes '?', as Windows' default character does.
#pragma once

#include <cstdint>
#include <string>

namespace zorvic::code_page {

// The character a Windows-1252 byte stands for (its five unused bytes
// stand for themselves).
uint32_t from_ansi(unsigned char byte);
// The Windows-1252 byte of a character, or -1.
int to_ansi(uint32_t code_point);

// Reads one character of a wide string at `*i` (a surrogate pair is one
// character; a lone surrogate stands for itself) and moves `*i` past it.
uint32_t next_wide(const wchar_t* text, size_t length, size_t* i);
// Reads one character of UTF-8 at `*i`, or U+FFFD for a malformed sequence.
uint32_t next_utf8(const char* text, size_t length, size_t* i);
// The UTF-16 units of a character: 1 or 2, written to `out`.
int utf16_units(uint32_t code_point, wchar_t out[2]);

// Lengths as the entry points take them: negative means NUL-terminated.
size_t ansi_length(const char* text, int length);
size_t wide_length(const wchar_t* text, int length);

std::string ansi_from_wide(const wchar_t* text, size_t length);
std::wstring wide_from_ansi(const char* text, size_t length);
std::string utf8_from_ansi(const char* text, size_t length);
std::string utf8_from_wide(const wchar_t* text, size_t length);
std::string ansi_from_utf8(const char* text, size_t length);
// UTF-16 units, one wchar_t each.
std::wstring wide_from_utf8(const char* text, size_t length);

}  // namespace zorvic::code_page
