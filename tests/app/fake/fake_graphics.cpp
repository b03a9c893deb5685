// The fake graphics layer's operations.  open_graphics rewrites driver 0 to
// 9 and the mode to 2 as the real layer does for an unrecognised driver, so
// the demo sees the values it would see; nothing is drawn.
#include "app/fake/fake_graphics.h"

#include "../../../graphics/graphics.h"

namespace fake_graphics {

std::vector<std::string>& log() {
  static std::vector<std::string> calls;
  return calls;
}

void clear() {
  log().clear();
}

}  // namespace fake_graphics

namespace {

void record(const std::string& line) {
  fake_graphics::log().push_back(line);
}
std::string num(long long v) {
  return std::to_string(v);
}

}  // namespace

void open_graphics(int& driver, int& mode, const char* path) {
  // The incoming mode is not recorded: the demo's mode variable has no value
  // of its own, and the real layer never reads it for driver 0.
  record("open_graphics(" + num(driver) + ", \"" + (path ? path : "(null)") + "\")");
  if (driver < 1 || driver > 10) {
    driver = 9;
    mode = 2;
  }
}

bool close_graphics() {
  record("close_graphics()");
  return false;
}

bool pump_message(bool wait) {
  record(std::string("pump_message(") + (wait ? "true" : "false") + ")");
  return false;
}

void set_draw_color(int color) {
  record("set_draw_color(" + num(color) + ")");
}

void put_pixel(int x, int y, int color) {
  record("put_pixel(" + num(x) + ", " + num(y) + ", " + num(color) + ")");
}

void draw_line(int x1, int y1, int x2, int y2) {
  record("draw_line(" + num(x1) + ", " + num(y1) + ", " + num(x2) + ", " + num(y2) + ")");
}

void draw_polyline(int count, const POINT* points) {
  std::string line = "draw_polyline(" + num(count);
  for (int i = 0; i < count; ++i) line += ", " + num(points[i].x) + ":" + num(points[i].y);
  record(line + ")");
}

void draw_text_at(int x, int y, const char* text) {
  record("draw_text_at(" + num(x) + ", " + num(y) + ", \"" + text + "\")");
}

void create_page_surface(int page) {
  record("create_page_surface(" + num(page) + ")");
}
