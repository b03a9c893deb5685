// A short life of the demo for valgrind: open the window, draw the spoke
// figure at depth 8 (6,561 leaves), close it, then open and close a second
// window, and end as the demo does.  CTest runs it under valgrind's leak
// check when valgrind is installed; on its own it is just a quick run.
#include <cstdio>
#include <initializer_list>

#include "app/spoke_figure.h"
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

int main() {
  spoke_figure_depth = 8;
  for (int round = 0; round < 2; ++round) {
    int driver = 0, mode = 0;
    open_graphics(driver, mode, " ");
    if (!graphics_state.window) {
      std::fprintf(stderr, "figure_cycle: open %d failed (%u)\n", round + 1,
                   static_cast<unsigned>(graphics_state.last_error));
      return 1;
    }
    if (round == 0) {
      draw_spoke_figure(200.0, 250.0, 50.0);
      // The first spoke's end is yellow in both surfaces: the figure drew.
      for (HDC hdc : {graphics_state.memory_dc, graphics_state.window_dc})
        if (GetPixel(hdc, 300, 250) != RGB(255, 255, 0)) {
          std::fprintf(stderr, "figure_cycle: the figure was not drawn\n");
          return 1;
        }
    }
    close_graphics();
  }
  return 0;
}
