// The spoke figure: depth-first recursion, three children per level, each
// leaf setting its end pixel, the drawing colour and the spoke's line in
// yellow (colour 14) through the graphics layer.
#include "app/spoke_figure.h"

#include <cmath>

#include "graphics/graphics.h"

int spoke_figure_depth = 500;

namespace {
constexpr double spoke_length = 100.0;
constexpr int spoke_color = 14;
}  // namespace

void draw_spoke_figure(double x, double y, double radius) {
  (void)radius;  // every spoke is 100 pixels long, whatever the radius
  spoke_branch(x, y, spoke_figure_depth, 0.0);
}

void spoke_branch(double x, double y, int depth, double angle) {
  if (depth <= 0) {
    draw_spoke(x, y, angle);
    return;
  }
  spoke_branch(x, y, depth - 1, angle);
  // Two separate roundings to double: the third child receives
  // (angle + step) - step, which may differ from angle in its last bits.
  // volatile keeps the compiler from fusing or simplifying the pair.
  volatile double stepped = angle + spoke_angle_step;
  spoke_branch(x, y, depth - 1, stepped);
  volatile double back = stepped - spoke_angle_step;
  spoke_branch(x, y, depth - 1, back);
}

void draw_spoke(double x, double y, double angle) {
  // The product and the sum in extended precision, each end coordinate then
  // rounded to double once, as the figure was first drawn.
  const double x2 =
      static_cast<double>(static_cast<long double>(x) + static_cast<long double>(std::cos(angle)) *
                                                            static_cast<long double>(spoke_length));
  const double y2 =
      static_cast<double>(static_cast<long double>(y) + static_cast<long double>(std::sin(angle)) *
                                                            static_cast<long double>(spoke_length));
  // Truncation toward zero: 149.9911 is pixel 149, not 150.
  const int ix2 = static_cast<int>(x2);
  const int iy2 = static_cast<int>(y2);
  put_pixel(ix2, iy2, spoke_color);
  set_draw_color(spoke_color);
  draw_line(static_cast<int>(x), static_cast<int>(y), ix2, iy2);
}
