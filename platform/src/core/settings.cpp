// Reading and checking the ZORVIC_* settings.  They are read once: a
// program that changes its environment after the first platform call does
// not change the platform's behaviour.
#include "core/settings.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace zorvic::settings {

// Compares the whole text without regard to case, so "Window" works and "win" does not. `*out` is
// written only on a match, which lets read() pass its default in and keep it when the value is
// rejected.
bool parse_display(const char* text, Display* out) {
  if (!text) return false;
  struct Name {
    const char* name;
    Display value;
  };
  static const Name names[] = {
      {"auto", Display::automatic}, {"window", Display::window}, {"headless", Display::headless}};
  for (const Name& n : names)
    if (strcasecmp(text, n.name) == 0) {
      *out = n.value;
      return true;
    }
  return false;
}

namespace {

// A decimal number of 1..kMaxScreenSide digits only; advances `p`.
bool parse_side(const char*& p, int* out) {
  if (*p < '0' || *p > '9') return false;
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    // Checked after each digit, so `value` is at most 16384 before the next multiplication and a
    // long run of digits can't overflow it. "16385" fails on its last digit, at 1638 * 10 + 5.
    if (value > kMaxScreenSide) return false;
    ++p;
  }
  // Zero gets through the loop, as "0" or "000", and is refused here.
  if (value < 1) return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace

// Both sides are parsed into a local, so `*out` stays as it was on failure. "800x600" and
// "800X600" pass; "800x", "x600" and "800 x 600" do not.
bool parse_screen(const char* text, ScreenSize* out) {
  if (!text) return false;
  const char* p = text;
  ScreenSize s{};
  if (!parse_side(p, &s.width)) return false;
  if (*p != 'x' && *p != 'X') return false;
  ++p;
  if (!parse_side(p, &s.height)) return false;
  // Text left over after the height makes the whole value invalid, so "800x600x32" is refused
  // rather than cut to its first two numbers.
  if (*p != '\0') return false;
  *out = s;
  return true;
}

std::string printable(const char* text, size_t limit) {
  std::string shown;
  if (!text) return shown;
  const char* p = text;
  // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
  // unsigned they fail the second. Either way they become '?'.
  for (; *p && shown.size() < limit; ++p) shown += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
  // `p` stops short of the terminator only when the limit ended the loop, so a text of exactly
  // `limit` bytes gets no dots.
  if (*p) shown += "...";
  return shown;
}

Settings read(const std::function<const char*(const char*)>& lookup, std::FILE* errors) {
  Settings s;
  auto complain = [errors](const char* name, const char* value, const char* takes) {
    // The value as the user may read it on one line, cut short when long.
    if (errors)
      std::fprintf(errors, "zorvic: %s='%s' is not understood; it takes %s\n", name,
                   printable(value, 40).c_str(), takes);
  };
  if (const char* v = lookup("ZORVIC_DISPLAY")) {
    if (!parse_display(v, &s.display))
      complain("ZORVIC_DISPLAY", v, "auto, window or headless (default auto)");
  }
  if (const char* v = lookup("ZORVIC_SCREEN")) {
    // Parsed into a local because a size can pass parse_screen and still have too many pixels:
    // 16384x4096 is exactly the limit and is taken, 16384x4097 is refused and the default stays.
    ScreenSize size{};
    if (!parse_screen(v, &size))
      complain("ZORVIC_SCREEN", v, "WIDTHxHEIGHT, each side 1..16384 (default 1024x768)");
    else if (static_cast<long long>(size.width) * size.height > kMaxScreenPixels)
      complain("ZORVIC_SCREEN", v,
               "WIDTHxHEIGHT of at most 8192x8192 pixels in all, the largest page the "
               "drawing services make (default 1024x768)");
    else
      s.screen = size;
  }
  if (const char* v = lookup("ZORVIC_SNAPSHOT")) {
    if (*v)
      s.snapshot = v;
    else
      complain("ZORVIC_SNAPSHOT", v, "the path of a PNG file to write (default: none)");
  }
  return s;
}

const Settings& get() {
  // Initialised once, even when threads race to the first call, and never deleted, so the
  // reference stays valid during exit.
  static const Settings* s =
      new Settings(read([](const char* name) { return std::getenv(name); }, stderr));
  return *s;
}

}  // namespace zorvic::settings
