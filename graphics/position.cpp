// The current position: the contexts' own (both kept at the same point),
// moved with MoveToEx, drawn from with LineTo in the write mode and the line
// pen as draw_polyline draws, and read back from memory_dc.
#include <climits>
#include <cstdint>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

// The memory context's current position: where the next line starts.
POINT position() {
  POINT p = {0, 0};
  GetCurrentPositionEx(graphics_state.memory_dc, &p);
  return p;
}

// The current position moved by (dx, dy); false when the point is outside
// the int range.
bool moved_position(int dx, int dy, POINT& to) {
  const POINT from = position();
  const int64_t x = int64_t{from.x} + dx;
  const int64_t y = int64_t{from.y} + dy;
  if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return false;
  to.x = static_cast<LONG>(x);
  to.y = static_cast<LONG>(y);
  return true;
}

}  // namespace

void move_to(int x, int y) {
  if (!require_open()) return;
  set_in_both([&](HDC dc) { MoveToEx(dc, x, y, nullptr); });
}

void move_relative(int dx, int dy) {
  if (!require_open()) return;
  POINT to;
  if (!moved_position(dx, dy, to)) {
    reject_argument();
    return;
  }
  move_to(to.x, to.y);
}

void line_to(int x, int y) {
  if (!require_open()) return;
  graphics_record& g = graphics_state;
  // As draw_polyline: a write mode outside 0..4 draws as mode 0, which sets
  // no raster operation.
  const int32_t write_mode = setting_in_range(g.write_mode, 4, 0);
  if (write_mode != 0) set_in_both([&](HDC dc) { SetROP2(dc, rop_for_write_mode[write_mode]); });
  select_pen(pen_cache, line_pen_slot(write_mode));
  draw_in_targets([&](HDC dc) { LineTo(dc, x, y); });
  // A context that was not drawn into moves too, so both keep one position.
  if (!draws_to_memory()) MoveToEx(g.memory_dc, x, y, nullptr);
  if (!draws_to_window()) MoveToEx(g.window_dc, x, y, nullptr);
  if (write_mode != 0) set_in_both([&](HDC dc) { SetROP2(dc, R2_COPYPEN); });
}

void line_relative(int dx, int dy) {
  if (!require_open()) return;
  POINT to;
  if (!moved_position(dx, dy, to)) {
    reject_argument();
    return;
  }
  line_to(to.x, to.y);
}

int current_x() {
  if (!require_open()) return 0;
  return position().x;
}

int current_y() {
  if (!require_open()) return 0;
  return position().y;
}
