// Line settings, the write mode and the aspect ratio: values kept in the
// record and read by the next drawing (lines select their pen through the
// pen cache, circles take their vertical radius from the aspect), so setting
// them makes no platform call.
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

void set_line_settings(int style, unsigned pattern, int thickness) {
  if (!require_open()) return;
  if (style < 0 || style > 4 || thickness < 1) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  g.line_style = style;
  g.line_pattern = pattern;
  g.line_thickness = thickness;
}

void get_line_settings(int& style, unsigned& pattern, int& thickness) {
  if (!require_open()) return;
  const graphics_record& g = graphics_state;
  style = g.line_style;
  pattern = g.line_pattern;
  thickness = g.line_thickness;
}

void set_write_mode(int mode) {
  if (!require_open()) return;
  if (mode < 0 || mode > 4) {
    reject_argument();
    return;
  }
  graphics_state.write_mode = mode;
}

int get_write_mode() {
  if (!require_open()) return 0;
  return graphics_state.write_mode;
}

void set_aspect_ratio(int x, int y) {
  if (!require_open()) return;
  if (x <= 0 || y <= 0) {
    reject_argument();
    return;
  }
  graphics_state.aspect_x = x;
  graphics_state.aspect_y = y;
}

void get_aspect_ratio(int& x, int& y) {
  if (!require_open()) return;
  x = graphics_state.aspect_x;
  y = graphics_state.aspect_y;
}
