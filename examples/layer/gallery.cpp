// Shapes and fills: outlines take the drawing colour and the line settings,
// interiors the fill style and fill colour.  Six panels of 213 x 240 pixels.
#include <cstdio>

#include "example_run.h"
#include "graphics/graphics.h"

namespace {

// Each panel is a viewport: coordinates inside it start at its corner.
void begin_panel(int column, int row, const char* title) {
  const int left = column * 213, top = row * 240;
  set_viewport(left, top, left + 212, top + 239, true);
  set_draw_color(15);
  draw_text_at(8, 6, title);
}

void flood_fills() {
  begin_panel(0, 0, "flood fill");
  // Outlines in colour 15 bound the fills.
  set_draw_color(15);
  draw_rectangle(10, 30, 200, 225);
  draw_circle(106, 128, 70);
  set_fill_settings(10, 2);
  flood_fill(106, 128, 15);  // inside the circle
  set_fill_settings(1, 1);
  flood_fill(20, 40, 15);  // between the circle and the rectangle
}

void circles_and_arcs() {
  begin_panel(1, 0, "circles and arcs");
  for (int radius = 10; radius <= 60; radius += 10) {
    set_draw_color(radius / 10 + 8);
    draw_circle(70, 100, radius);
  }
  set_draw_color(14);
  draw_arc(160, 180, 0, 180, 40);  // angles counter-clockwise from three o'clock
  draw_arc(160, 180, 180, 270, 25);
  // The centre and ends of the last arc, to join them up.
  int x, y, start_x, start_y, end_x, end_y;
  last_arc_ends(x, y, start_x, start_y, end_x, end_y);
  set_draw_color(12);
  draw_line(x, y, start_x, start_y);
  draw_line(x, y, end_x, end_y);
}

void ellipses() {
  begin_panel(2, 0, "ellipses");
  set_draw_color(11);
  draw_ellipse(106, 80, 0, 360, 90, 40);
  draw_ellipse(106, 80, 45, 315, 60, 25);  // an elliptic arc
  set_fill_settings(1, 5);
  fill_ellipse(60, 180, 45, 40);  // outlined and filled
  set_fill_settings(9, 13);
  fill_ellipse(160, 180, 35, 50);
}

void pies() {
  begin_panel(0, 1, "pies");
  set_draw_color(15);
  const int colors[4] = {12, 14, 10, 9};
  for (int i = 0; i < 4; ++i) {
    set_fill_settings(1, colors[i]);
    fill_pie(70, 100, i * 90, i * 90 + 75, 55);  // four slices, gaps between
  }
  set_fill_settings(6, 11);
  fill_elliptic_pie(150, 180, 30, 330, 50, 35);
}

void polygons() {
  begin_panel(1, 1, "polygons");
  // The outline closes from the last point back to the first.
  const POINT triangle[3] = {{20, 110}, {100, 30}, {190, 110}};
  set_draw_color(10);
  draw_polygon(3, triangle);
  const POINT star[5] = {{106, 130}, {140, 225}, {50, 165}, {162, 165}, {72, 225}};
  set_draw_color(14);
  set_fill_settings(1, 4);
  fill_polygon(5, star);
}

void rectangles() {
  begin_panel(2, 1, "rectangles");
  set_draw_color(14);
  draw_rectangle(10, 30, 200, 100);  // an outline
  set_fill_settings(1, 9);           // solid, light blue
  fill_rectangle(20, 40, 190, 90);   // an interior, no outline
  set_fill_settings(8, 12);          // cross-hatch, light red
  fill_rectangle(10, 120, 95, 225);
  draw_rectangle(10, 120, 95, 225);
  set_fill_settings(11, 10);  // close dots, light green
  fill_rectangle(115, 120, 200, 225);
  draw_rectangle(115, 120, 200, 225);
}

}  // namespace

int main() {
  int driver = 9, mode = 2;  // 640 x 480, sixteen colours
  open_graphics(driver, mode, "");
  if (const int code = graphics_result()) {
    std::fprintf(stderr, "gallery: %s\n", graphics_error_text(code));
    return 1;
  }
  flood_fills();
  circles_and_arcs();
  ellipses();
  pies();
  polygons();
  rectangles();
  wait_for_key();
  close_graphics();
  return 0;
}
