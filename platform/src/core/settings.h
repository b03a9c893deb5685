// The platform's ZORVIC_* settings: environment variables read once, when
// the platform is first used.  A value that cannot be understood gives one
// line on standard error naming the setting and the values it takes, and
// the default is used.  (ZORVIC_TRACE is read by the call trace itself.)
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "core/screen.h"

namespace zorvic::settings {

// ZORVIC_DISPLAY: which display shows the windows.
enum class Display {
  automatic,  // "auto": the desktop window when a display is reachable, else headless
  window,     // "window": the desktop window; headless (with a note) when unreachable
  headless,   // "headless": in-memory only
};

struct Settings {
  Display display = Display::automatic;
  ScreenSize screen{1024, 768};  // ZORVIC_SCREEN=WIDTHxHEIGHT, the headless screen
  std::string snapshot;          // ZORVIC_SNAPSHOT: PNG file of the client area; empty: none
};

constexpr int kMaxScreenSide = 16384;
// Largest headless screen in pixels.  The graphics layer's page bitmap is
// screen-sized and the drawing services make no bitmap past 512 MiB, so a
// larger screen would leave the layer without its memory surface; 8192 x
// 8192 (256 MiB of pixels) leaves room for row padding.
constexpr long long kMaxScreenPixels = 8192LL * 8192;

// A setting's value as it may appear inside one line of a message: bytes
// outside printable ASCII as '?', cut after `limit` bytes with "..." added.
std::string printable(const char* text, size_t limit);

// The settings of this process (read on the first call).
const Settings& get();

// Reads the settings through `lookup` (getenv's shape: null when unset),
// reporting values it cannot use to `errors`.  get() is read(getenv, stderr).
Settings read(const std::function<const char*(const char*)>& lookup, std::FILE* errors);

// Parsers of single values; false when the text cannot be understood.
bool parse_display(const char* text, Display* out);
bool parse_screen(const char* text, ScreenSize* out);

}  // namespace zorvic::settings
