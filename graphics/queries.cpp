// What a program asks of the open layer: the drawing size, the driver and
// mode the open resolved, and the screen's size.
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

int max_x() {
  if (!require_open()) return 0;
  return graphics_state.width - 1;
}

int max_y() {
  if (!require_open()) return 0;
  return graphics_state.height - 1;
}

int graphics_driver() {
  if (!require_open()) return 0;
  return graphics_state.open_driver;
}

int graphics_mode() {
  if (!require_open()) return 0;
  return graphics_state.open_mode;
}

void screen_size(int& width, int& height) {
  if (!require_open()) return;
  width = graphics_state.screen_width;
  height = graphics_state.screen_height;
}
