// The graphics layer itself on both systems: open the window in the
// 640 x 480 mode, draw pixels and lines in several colours and write modes,
// and read the page surface (the layer's memory context) back.
#include <windows.h>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"
#include "report.h"

namespace {

void samples(const char* key, const POINT* points, int count) {
  std::string values;
  for (int i = 0; i < count; ++i)
    values += (i ? " " : "") +
              report::color(GetPixel(graphics_state.memory_dc, points[i].x, points[i].y));
  report::line(key, values);
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  int driver = 9, mode = 2;
  open_graphics(driver, mode, "");
  const graphics_record& g = graphics_state;
  report::line("open.last_error", report::num(g.last_error));
  report::line("open.mode", report::num(driver) + "/" + report::num(mode));
  report::line("open.size", report::num(g.width) + "x" + report::num(g.height));
  report::line("open.screen", report::num(g.screen_width) + "x" + report::num(g.screen_height));
  report::line("open.memory_dc", report::handle(g.memory_dc));
  RECT client = {};
  GetClientRect(g.window, &client);
  report::line("open.client", report::num(client.right) + "x" + report::num(client.bottom));

  // The cleared page: the background fill leaves the last column and row.
  const POINT corners[] = {{0, 0}, {639, 479}, {1022, 766}, {1023, 767}, {1023, 0}};
  samples("page.corners", corners, 5);
  report::line("page.outside", report::color(GetPixel(g.memory_dc, 1024, 0)));

  for (int color = 0; color < 16; ++color) put_pixel(2 + color, 2, color);
  report::pixels(g.memory_dc, "put_pixel", 0, 0, 20, 4);

  set_draw_color(14);
  draw_line(4, 10, 20, 14);
  set_draw_color(12);
  draw_line(20, 16, 4, 24);
  set_draw_color(9);
  draw_line(6, 8, 6, 26);
  report::pixels(g.memory_dc, "lines", 0, 6, 24, 22);

  // Every colour number once, as a line, resolved through the palette.
  for (int color = 0; color < 16; ++color) {
    set_draw_color(color);
    draw_line(30, 30 + color, 40, 30 + color);
  }
  POINT column[16];
  for (int i = 0; i < 16; ++i) column[i] = {35, 30 + i};
  samples("line_colors", column, 16);

  // The XOR write mode (colour number n is palette entry n there) over a
  // line of another colour, twice: the second pass restores the line.
  set_draw_color(14);
  draw_line(50, 5, 70, 5);
  graphics_state.write_mode = 1;
  set_draw_color(4);
  draw_line(50, 5, 70, 5);
  const POINT xor_points[] = {{50, 5}, {60, 5}, {70, 5}};
  samples("xor.once", xor_points, 3);
  draw_line(50, 5, 70, 5);
  samples("xor.twice", xor_points, 3);
  graphics_state.write_mode = 2;  // OR
  set_draw_color(1);
  draw_line(50, 5, 70, 5);
  samples("or", xor_points, 3);
  graphics_state.write_mode = 0;

  // User-styled lines (style 4, a 16-pixel pattern) at thickness 1 and 3:
  // the dash phase along the line and the ends of each dash.
  set_draw_color(15);
  graphics_state.line_style = 4;
  const uint32_t patterns[] = {0x00FF, 0x3333, 0x0F0F, 0x8001};
  int y = 34;
  for (int thickness : {1, 3}) {
    graphics_state.line_thickness = thickness;
    for (uint32_t pattern : patterns) {
      graphics_state.line_pattern = pattern;
      draw_line(50, y, 90, y);
      draw_line(92, y - 1, 118, y + 3);
      y += 5;
    }
  }
  const POINT path[] = {{50, 76}, {70, 76}, {70, 86}, {56, 90}};
  draw_polyline(4, path);
  graphics_state.line_style = 0;
  graphics_state.line_thickness = 1;
  report::pixels(g.memory_dc, "user_lines", 48, 30, 72, 62);

  report::line("close", report::num(close_graphics()));
  return 0;
}
