// The report every reference program writes: one check a line, "key: value",
// in a fixed order, with nothing that changes between runs (no handle values,
// no addresses, no times), so that two runs of one source can be compared.
#pragma once

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace report {

// Keys the harness asked this run to leave out (--skip=KEY arguments): steps
// that are known to bring the system under test down.
inline std::vector<std::string>& skip_list() {
  static std::vector<std::string> keys;
  return keys;
}

inline void begin(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], "--skip=", 7) == 0) skip_list().push_back(argv[i] + 7);
  }
}

// True when the step that reports `key` must not run; the key is then
// reported as skipped.
inline bool skipped(const std::string& key) {
  for (const std::string& k : skip_list()) {
    if (k == key) {
      printf("%s: skipped\n", key.c_str());
      fflush(stdout);
      return true;
    }
  }
  return false;
}

inline void line(const std::string& key, const std::string& value) {
  printf("%s: %s\n", key.c_str(), value.c_str());
  fflush(stdout);
}

inline std::string num(long long value) {
  return std::to_string(value);
}

inline std::string hex(unsigned long long value, int digits = 8) {
  char text[32];
  snprintf(text, sizeof text, "0x%0*llX", digits, value);
  return text;
}

// A colour reference as six hex digits, or "invalid" for CLR_INVALID.
inline std::string color(COLORREF value) {
  if (value == CLR_INVALID) return "invalid";
  char text[16];
  snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(value));
  return text;
}

inline std::string handle(const void* value) {
  return value ? "handle" : "null";
}

// A failed or succeeded call and the last-error code after it: the code is
// set to a marker first, so "unchanged" means the call did not set one.
constexpr DWORD kMarker = 0x0000BEEF;

inline void arm() {
  SetLastError(kMarker);
}

inline std::string error() {
  const DWORD code = GetLastError();
  return code == kMarker ? "unchanged" : num(code);
}

inline void outcome(const std::string& key, const std::string& result) {
  const std::string code = error();
  line(key + ".result", result);
  line(key + ".error", code);
}

// The pixels of a rectangle of a device context, read back with GetPixel:
// KEY.colors lists the distinct colours in the order they first appear
// (row by row), KEY.rowNN gives each row as one character a pixel, the
// colour's place in that list (0-9, then a-z).
inline void pixels(HDC dc, const std::string& key, int x, int y, int width, int height) {
  std::vector<COLORREF> seen;
  std::vector<std::string> rows;
  for (int row = 0; row < height; ++row) {
    std::string text;
    for (int column = 0; column < width; ++column) {
      const COLORREF c = GetPixel(dc, x + column, y + row);
      size_t index = 0;
      while (index < seen.size() && seen[index] != c) ++index;
      if (index == seen.size()) seen.push_back(c);
      const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
      text += index < 36 ? digits[index] : '+';
    }
    rows.push_back(text);
  }
  std::string colors;
  for (COLORREF c : seen) colors += (colors.empty() ? "" : " ") + color(c);
  line(key + ".colors", colors);
  for (int row = 0; row < height; ++row) {
    char name[16];
    snprintf(name, sizeof name, ".row%02d", row);
    line(key + name, rows[row]);
  }
}

}  // namespace report
