// The graphics layer's shapes on both systems: rectangles, circles, arcs,
// ellipses, pies, polygons and flood fills at several sizes, in the aspects
// 1:1 and 3:4, in styled and thick lines, the XOR write mode, fill style 0
// and a pattern, and the current position; each case drawn in its own cell
// of the page and read back from the layer's memory context.
#include <windows.h>

#include <functional>
#include <string>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"
#include "report.h"

namespace {

constexpr int cell = 44;  // each case's square, its centre at (22, 22)
constexpr int per_row = 14;
int next_cell = 0;

// Draws one case in the next cell (draw gets the cell's centre) and
// reports the cell's pixels.
void draw_case(const std::string& key, const std::function<void(int x, int y)>& draw) {
  const int left = (next_cell % per_row) * cell, top = (next_cell / per_row) * cell;
  ++next_cell;
  draw(left + cell / 2, top + cell / 2);
  report::pixels(graphics_state.memory_dc, key, left, top, cell, cell);
}

void report_arc(const std::string& key) {
  int x, y, sx, sy, ex, ey;
  last_arc_ends(x, y, sx, sy, ex, ey);
  report::line(key + ".ends", report::num(sx - x) + "," + report::num(sy - y) + " " +
                                  report::num(ex - x) + "," + report::num(ey - y));
}

void arcs(const std::string& aspect) {
  for (int radius : {0, 1, 2, 3, 5, 8, 13, 20})
    draw_case("circle" + aspect + ".r" + report::num(radius),
              [&](int x, int y) { draw_circle(x, y, radius); });
  struct Angles {
    int start, end, radius;
  };
  const Angles angles[] = {{0, 90, 18}, {90, 0, 18}, {45, 300, 18}, {-30, 30, 18}, {90, 90, 18},
                           {0, 1, 2},   {0, 359, 2}, {60, 240, 5},  {10, 370, 9},  {200, 100, 20}};
  for (const Angles& a : angles) {
    const std::string key = "arc" + aspect + "." + report::num(a.start) + "_" + report::num(a.end) +
                            ".r" + report::num(a.radius);
    draw_case(key, [&](int x, int y) { draw_arc(x, y, a.start, a.end, a.radius); });
    report_arc(key);
  }
  for (int end : {90, 135, 315, 360}) {
    const std::string key = "pie" + aspect + ".0_" + report::num(end);
    draw_case(key, [&](int x, int y) { fill_pie(x, y, 0, end, 17); });
    report_arc(key);
  }
  draw_case("pie" + aspect + ".45_45", [](int x, int y) { fill_pie(x, y, 45, 45, 17); });
  draw_case("pie" + aspect + ".r0", [](int x, int y) { fill_pie(x, y, 30, 60, 0); });
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  int driver = 9, mode = 2;
  open_graphics(driver, mode, "");
  report::line("open.last_error", report::num(graphics_state.last_error));
  set_draw_color(14);
  set_fill_settings(1, 2);

  // Rectangles: both corners included, in any order; styled and thick.
  draw_case("rect.corners", [](int x, int y) {
    draw_rectangle(x - 20, y - 15, x + 20, y + 15);
    draw_rectangle(x + 10, y + 10, x - 10, y - 5);
    draw_rectangle(x, y, x, y);
    draw_rectangle(x - 18, y + 12, x + 18, y + 12);
  });
  draw_case("rect.dotted", [](int x, int y) {
    set_line_settings(1, 0, 1);
    draw_rectangle(x - 20, y - 20, x + 20, y + 20);
    set_line_settings(4, 0x1C7, 1);
    draw_rectangle(x - 14, y - 14, x + 14, y + 14);
    set_line_settings(0, 0, 1);
  });
  draw_case("rect.thick", [](int x, int y) {
    set_line_settings(0, 0, 3);
    draw_rectangle(x - 18, y - 18, x + 18, y + 18);
    set_line_settings(3, 0, 3);
    draw_rectangle(x - 9, y - 9, x + 9, y + 9);
    set_line_settings(0, 0, 1);
  });
  draw_case("fill_rect", [](int x, int y) {
    fill_rectangle(x - 20, y - 20, x - 2, y - 2);
    set_fill_settings(9, 12);
    fill_rectangle(x + 20, y + 20, x, y);
    set_fill_settings(0, 12);
    fill_rectangle(x - 20, y + 2, x - 2, y + 20);
    set_fill_settings(4, 5);
    fill_rectangle(x, y - 20, x + 20, y - 2);
    set_fill_settings(1, 2);
  });

  arcs("");
  set_aspect_ratio(3, 4);
  arcs("_3_4");
  set_aspect_ratio(10000, 10000);

  // Ellipses, whole and in part, flat, filled in several styles, with thick
  // and styled outlines.
  draw_case("ellipse.whole", [](int x, int y) { draw_ellipse(x, y, 0, 360, 20, 9); });
  draw_case("ellipse.part", [](int x, int y) { draw_ellipse(x, y, 30, 200, 20, 9); });
  draw_case("ellipse.flat", [](int x, int y) {
    draw_ellipse(x, y, 0, 360, 0, 12);
    draw_ellipse(x, y, 0, 360, 12, 0);
  });
  draw_case("ellipse.flat_part", [](int x, int y) {
    draw_ellipse(x - 10, y, 45, 300, 0, 15);
    draw_ellipse(x, y + 10, 60, 200, 15, 0);
  });
  draw_case("ellipse.flat_fill", [](int x, int y) {
    fill_ellipse(x - 10, y, 0, 12);
    fill_ellipse(x, y - 15, 12, 0);
    fill_pie(x + 10, y, 30, 150, 0);
    fill_elliptic_pie(x, y + 15, 30, 300, 12, 0);
  });
  draw_case("ellipse.fill", [](int x, int y) { fill_ellipse(x, y, 20, 13); });
  draw_case("ellipse.fill_small", [](int x, int y) {
    fill_ellipse(x - 10, y - 10, 1, 1);
    fill_ellipse(x + 10, y - 10, 2, 1);
    fill_ellipse(x - 10, y + 10, 3, 3);
    fill_ellipse(x + 10, y + 10, 0, 0);
  });
  draw_case("ellipse.fill_thick", [](int x, int y) {
    set_line_settings(0, 0, 3);
    set_fill_settings(8, 10);
    fill_ellipse(x, y, 18, 18);
    set_line_settings(0, 0, 1);
    set_fill_settings(1, 2);
  });
  draw_case("ellipse.fill_style0", [](int x, int y) {
    set_line_settings(2, 0, 1);
    set_fill_settings(0, 2);
    fill_ellipse(x, y, 20, 15);
    set_line_settings(0, 0, 1);
    set_fill_settings(1, 2);
  });
  draw_case("elliptic_pie", [](int x, int y) {
    fill_elliptic_pie(x, y, 100, 20, 20, 10);
    report_arc("elliptic_pie");
  });

  // Polygons: closed outlines, a self-crossing fill (alternate rule).
  draw_case("polygon.draw", [](int x, int y) {
    const POINT points[4] = {{x - 20, y - 18}, {x + 18, y - 10}, {x + 4, y + 20}, {x - 12, y}};
    draw_polygon(4, points);
    const POINT pair[2] = {{x - 20, y + 20}, {x + 20, y + 16}};
    draw_polygon(2, pair);
  });
  draw_case("polygon.star", [](int x, int y) {
    const POINT star[5] = {
        {x, y - 20}, {x + 12, y + 18}, {x - 19, y - 6}, {x + 19, y - 6}, {x - 12, y + 18}};
    fill_polygon(5, star);
  });

  // Flood fills up to a border, inside a ring and around it.
  draw_case("flood", [](int x, int y) {
    set_draw_color(4);
    draw_circle(x, y, 14);
    draw_rectangle(x - 21, y - 21, x + 21, y + 21);
    set_fill_settings(1, 3);
    flood_fill(x, y, 4);
    set_fill_settings(10, 6);
    flood_fill(x - 19, y - 19, 4);
    set_fill_settings(1, 2);
    set_draw_color(14);
  });

  // The XOR write mode over a fill: once, and a second time restoring it.
  draw_case("xor.once", [](int x, int y) {
    fill_rectangle(x - 22, y - 22, x + 21, y + 21);
    set_draw_color(4);
    set_write_mode(1);
    draw_circle(x, y, 15);
    draw_rectangle(x - 18, y - 18, x + 18, y + 18);
    draw_arc(x, y, 0, 180, 8);
    set_write_mode(0);
    set_draw_color(14);
  });
  draw_case("xor.twice", [](int x, int y) {
    fill_rectangle(x - 22, y - 22, x + 21, y + 21);
    set_draw_color(4);
    set_write_mode(1);
    for (int pass = 0; pass < 2; ++pass) {
      draw_circle(x, y, 15);
      draw_rectangle(x - 18, y - 18, x + 18, y + 18);
      draw_arc(x, y, 0, 180, 8);
    }
    set_write_mode(0);
    set_draw_color(14);
  });

  // The current position: lines from it, and where each form leaves it.
  draw_case("position", [](int x, int y) {
    move_to(x - 20, y - 20);
    line_to(x + 20, y - 20);
    line_relative(-10, 30);
    move_relative(-20, -5);
    line_relative(0, 10);
    report::line("position.end", report::num(current_x() - x) + "," + report::num(current_y() - y));
  });

  report::line("close", report::num(close_graphics()));
  return 0;
}
