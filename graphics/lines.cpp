// Colour, pixels and lines: colour number n is palette entry 16 + n (entry n
// for lines in the XOR and NOT write modes); pixels and lines go into
// memory_dc, then window_dc, under the two-target rule.
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

const int rop_for_write_mode[5] = {R2_COPYPEN, R2_XORPEN, R2_MERGEPEN, R2_MASKPEN, R2_NOTCOPYPEN};

void set_draw_color(int color) {
  graphics_record& g = graphics_state;
  g.draw_color = color & 15;
  SetTextColor(g.window_dc, PALETTEINDEX(16 + g.draw_color));
  SetTextColor(g.memory_dc, PALETTEINDEX(16 + g.draw_color));
}

void put_pixel(int x, int y, int color) {
  graphics_record& g = graphics_state;
  const COLORREF reference = PALETTEINDEX(16 + (color & 15));
  if (draws_to_memory()) SetPixel(g.memory_dc, x, y, reference);
  if (draws_to_window()) SetPixel(g.window_dc, x, y, reference);
}

void draw_polyline(int count, const POINT* points) {
  graphics_record& g = graphics_state;
  // A write mode outside 0..4 draws as mode 0.
  const int32_t write_mode = setting_in_range(g.write_mode, 4, 0);
  // Mode 0 sets no raster operation: both contexts stay at R2_COPYPEN.
  if (write_mode != 0) {
    SetROP2(g.window_dc, rop_for_write_mode[write_mode]);
    SetROP2(g.memory_dc, rop_for_write_mode[write_mode]);
  }
  const int slot = (write_mode == 1 || write_mode == 4) ? g.draw_color : g.draw_color + 16;
  select_pen(pen_cache, slot);
  if (draws_to_memory()) Polyline(g.memory_dc, points, count);
  if (draws_to_window()) Polyline(g.window_dc, points, count);
  if (write_mode != 0) {
    SetROP2(g.window_dc, R2_COPYPEN);
    SetROP2(g.memory_dc, R2_COPYPEN);
  }
}

void draw_line(int x1, int y1, int x2, int y2) {
  const POINT points[2] = {{x1, y1}, {x2, y2}};
  draw_polyline(2, points);
}
