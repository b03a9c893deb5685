// Shared by the benchmarks: the display settings they default to and the
// graphics layer opened once per process, as the demo opens it, with the
// surfaces of its two contexts reached through the platform's internals.
#pragma once

#include <stdlib.h>

#include <string>

#include "core/surface.h"
#include "gdi/dc.h"
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace bench {

// Before the first platform call: the display is chosen once per process.
// The environment wins, so bench/window_bench.sh can ask for the window.
inline void default_display() {
  setenv("ZORVIC_DISPLAY", "headless", 0);
  setenv("ZORVIC_SCREEN", "1024x768", 0);
}

inline zorvic::Surface* surface_of(HDC hdc) {
  zorvic::gdi::DeviceContext* dc = zorvic::gdi::get_dc(hdc);
  return dc ? dc->surface : nullptr;
}

// Opens the layer with the demo's arguments; an empty result when the
// window and both surfaces exist, else what went wrong.
inline std::string open_layer() {
  int driver = 0, mode = 0;
  open_graphics(driver, mode, " ");
  const graphics_record& g = graphics_state;
  const zorvic::Surface* page = surface_of(g.memory_dc);
  const zorvic::Surface* client = surface_of(g.window_dc);
  if (!g.window || !page || !client || !page->pixels || !client->pixels)
    return "the graphics layer did not open (last_error " + std::to_string(g.last_error) + ")";
  return "";
}

}  // namespace bench
