// Helpers for the graphics layer's tests: the headless display, reading the
// platform's call trace line by line and argument by argument, colour
// numbers as pixels, taking pending messages, the layer's default open
// (whose first trace is kept for the tests that check it), and giving a
// cache a fresh state.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"
#include "graphics/our_platform.h"

namespace layer_test {

// Before the first platform call of the process.  (Windows has one display.)
#ifndef _WIN32
inline const bool headless = (setenv("ZORVIC_DISPLAY", "headless", 1), true);
#endif

inline std::string H(const void* handle) {
  return zorvic::trace::handle_name(handle);
}

// Live objects of every kind, windows included: compared before and after
// to show that nothing was left behind.
inline std::vector<int> live_counts() {
  using zorvic::Kind;
  std::vector<int> v;
  for (Kind k : {Kind::dc, Kind::pen, Kind::brush, Kind::bitmap, Kind::palette, Kind::font,
                 Kind::region, Kind::window})
    v.push_back(zorvic::handles::live_count(k));
  return v;
}

inline std::string call_name(const std::string& line) {
  return line.substr(0, line.find('('));
}

// The top-level arguments of a trace line, as printed.
inline std::vector<std::string> args(const std::string& line) {
  std::vector<std::string> out;
  const size_t open = line.find('(');
  if (open == std::string::npos) return out;
  int depth = 0;
  bool quoted = false;
  std::string current;
  for (size_t i = open + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      current += c;
      if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}' || (c == ')' && depth > 0)) {
      --depth;
    } else if (c == ')') {
      if (!current.empty() || !out.empty()) out.push_back(current);
      return out;
    } else if (c == ',' && depth == 0) {
      out.push_back(current);
      current.clear();
      while (i + 1 < line.size() && line[i + 1] == ' ') ++i;
      continue;
    }
    current += c;
  }
  return out;
}

inline std::string arg(const std::string& line, size_t i) {
  const auto a = args(line);
  return i < a.size() ? a[i] : "<missing>";
}

// A numeric argument printed in decimal or in hex.
inline long long num(const std::string& text) {
  return std::strtoll(text.c_str(), nullptr, text.rfind("0x", 0) == 0 ? 16 : 10);
}
inline long long num_arg(const std::string& line, size_t i) {
  return num(arg(line, i));
}

inline std::string result(const std::string& line) {
  const size_t at = line.rfind(") = ");
  return at == std::string::npos ? "" : line.substr(at + 4);
}

inline std::vector<std::string> names(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(call_name(l));
  return out;
}

// A palette-relative colour reference as the trace prints it.
inline std::string color(unsigned reference) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", reference);
  return buffer;
}

// The default colour of a colour number, as GetPixel gives it.
inline COLORREF rgb_of(int color) {
  const PALETTEENTRY& e = default_colors[color];
  return RGB(e.peRed, e.peGreen, e.peBlue);
}

// Takes every message pending, dispatching all but the quit message;
// whether the quit message was among them.
inline bool take_pending_found_quit() {
  bool quit = false;
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      quit = true;
      continue;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return quit;
}

// The trace of the first open of the process, when this helper made it.
inline std::vector<std::string>& first_open_trace() {
  static std::vector<std::string> lines;
  return lines;
}
inline bool& first_open_done() {
  static bool done = false;
  return done;
}

// The demo's open (driver 0, path " "); the first one in the process keeps
// its trace where there is one.
inline void open_default() {
  int driver = 0, mode = 0;
#ifdef _WIN32
  first_open_done() = true;
#endif
  if (!first_open_done()) {
    first_open_done() = true;
    zorvic::trace::Recorder recorder;
    open_graphics(driver, mode, " ");
    first_open_trace() = recorder.lines();
    return;
  }
  open_graphics(driver, mode, " ");
}

// Releases what a cache holds and constructs it anew, so a test sees the
// order and eviction of an empty cache.  Only while no context holds the
// objects, e.g. right after an open.
inline void fresh_cache(object_cache& cache) {
  for (cache_link* l = cache.next; l != &cache; l = l->next)
    DeleteObject(static_cast<cache_entry*>(l)->object);
  new (&cache) object_cache();
}

// Each test in its own window, with the two caches fresh.
class OpenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    open_default();
    ASSERT_NE(graphics_state.window, nullptr) << "last_error " << graphics_state.last_error;
    ASSERT_NE(graphics_state.memory_dc, nullptr);
    fresh_cache(pen_cache);
    fresh_cache(font_cache);
  }
  void TearDown() override { close_graphics(); }
};

}  // namespace layer_test
