// Shapes: outlines drawn with the line pen alone in the write mode (as
// draw_polyline draws), filled shapes with the pen and the fill brush in the
// copy mode, arcs and pies through the platform's Arc and Pie with end points
// worked out in whole degrees, and the flood fill up to a border colour.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

// The sine of 0..90 whole degrees, times 2^30, rounded.  Integers, so that
// an end point comes out the same on every system and with every compiler
// (a library's sine may differ in its last bit, which moves a point that
// lies half way between two pixels).
constexpr int sine_bits = 30;
const int32_t sine_table[91] = {
    0,          18739379,   37473049,   56195305,   74900443,   93582766,   112236583,  130856211,
    149435979,  167970228,  186453311,  204879599,  223243478,  241539355,  259761657,  277904834,
    295963357,  313931728,  331804471,  349576144,  367241333,  384794656,  402230767,  419544355,
    436730145,  453782903,  470697435,  487468587,  504091252,  520560366,  536870912,  553017922,
    568996477,  584801711,  600428808,  615873009,  631129609,  646193961,  661061475,  675727625,
    690187940,  704438018,  718473518,  732290163,  745883746,  759250125,  772385229,  785285058,
    797945680,  810363241,  822533958,  834454122,  846120104,  857528349,  868675383,  879557810,
    890172315,  900515665,  910584710,  920376381,  929887697,  939115760,  948057759,  956710970,
    965072759,  973140576,  980911966,  988384560,  995556083,  1002424350, 1008987269, 1015242840,
    1021189159, 1026824413, 1032146887, 1037154959, 1041847103, 1046221891, 1050277989, 1054014162,
    1057429273, 1060522280, 1063292242, 1065738315, 1067859754, 1069655912, 1071126243, 1072270298,
    1073087729, 1073578288, 1073741824,
};

// An angle of any size as 0..359 degrees.
int normal_angle(int degrees) {
  const int a = degrees % 360;
  return a < 0 ? a + 360 : a;
}

// The scaled sine and cosine of 0..359 degrees.
int64_t scaled_sine(int degrees) {
  const int64_t sign = degrees >= 180 ? -1 : 1;
  int a = degrees >= 180 ? degrees - 180 : degrees;
  if (a > 90) a = 180 - a;
  return sign * sine_table[a];
}
int64_t scaled_cosine(int degrees) {
  return scaled_sine((degrees + 90) % 360);
}

// radius x scaled / 2^30, to the nearest whole number, halves away from 0.
int64_t times_scaled(int64_t radius, int64_t scaled) {
  const int64_t magnitude =
      (radius * (scaled < 0 ? -scaled : scaled) + (int64_t{1} << (sine_bits - 1))) >> sine_bits;
  return scaled < 0 ? -magnitude : magnitude;
}

// A coordinate worked out in 64 bits, saturated to the int range.
LONG saturated(int64_t v) {
  return static_cast<LONG>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

// The vertical radius of a circle: radius x aspect_x / aspect_y, to the
// nearest whole number.  An aspect the layer did not store (a factor <= 0)
// reads as 1:1.
int vertical_radius(int radius) {
  const graphics_record& g = graphics_state;
  if (g.aspect_x <= 0 || g.aspect_y <= 0) return radius;
  const int64_t ry = (int64_t{radius} * g.aspect_x + g.aspect_y / 2) / g.aspect_y;
  return static_cast<int>(ry > INT_MAX ? INT_MAX : ry);
}

// The ellipse of centre (x, y) and radii (rx, ry): the box whose pixels its
// outline spans, both edges included, as the platform takes it (right and
// bottom one past).
RECT ellipse_box(int x, int y, int rx, int ry) {
  return {saturated(int64_t{x} - rx), saturated(int64_t{y} - ry), saturated(int64_t{x} + rx + 1),
          saturated(int64_t{y} + ry + 1)};
}

// The point of the ellipse at 0..359 degrees.
POINT ellipse_point(int x, int y, int rx, int ry, int degrees) {
  return {saturated(x + times_scaled(rx, scaled_cosine(degrees))),
          saturated(y - times_scaled(ry, scaled_sine(degrees)))};
}

bool same_point(POINT a, POINT b) {
  return a.x == b.x && a.y == b.y;
}

// An arc as it is drawn: the whole ellipse, the part between its two end
// points (counter-clockwise from start), or, when the arc is shorter than a
// pixel, only its end point.
enum class arc_kind { whole, part, end_point };

struct arc_shape {
  RECT box;
  POINT centre, start, end;
  POINT zero;       // the point at angle 0
  int from, sweep;  // the start angle and the turn, 0..359 degrees
  bool flat;        // one radius 0, the other not
  arc_kind kind;
};

// Whether the arc passes through the angle (0..359).
bool sweeps(const arc_shape& a, int degrees) {
  return a.kind == arc_kind::whole || (degrees - a.from + 360) % 360 <= a.sweep;
}

// Angles of any size: an end equal to the start modulo 360 is the whole
// ellipse when the end is the greater (0..360), otherwise the end point
// alone (90..90).  The platform draws the whole ellipse when its two end
// points are one pixel, so an arc whose ends round to one pixel is drawn as
// the whole ellipse when it turns half a circle or more, otherwise as that
// pixel.  Radii 0 give the centre.
arc_shape arc_of(int x, int y, int start_angle, int end_angle, int rx, int ry) {
  arc_shape a;
  const int start = normal_angle(start_angle);
  const int end = normal_angle(end_angle);
  a.box = ellipse_box(x, y, rx, ry);
  a.centre = {x, y};
  a.start = ellipse_point(x, y, rx, ry, start);
  a.end = ellipse_point(x, y, rx, ry, end);
  a.zero = ellipse_point(x, y, rx, ry, 0);
  a.from = start;
  a.sweep = (end - start + 360) % 360;
  a.flat = (rx == 0) != (ry == 0);
  if (rx == 0 && ry == 0) {
    a.kind = arc_kind::end_point;
  } else if (start == end) {
    a.kind = end_angle > start_angle ? arc_kind::whole : arc_kind::end_point;
  } else if (same_point(a.start, a.end) && !a.flat) {
    a.kind = a.sweep >= 180 ? arc_kind::whole : arc_kind::end_point;
  } else {
    a.kind = arc_kind::part;
  }
  return a;
}

void record_arc(const arc_shape& a) {
  graphics_state.last_arc = {a.centre.x, a.centre.y, a.start.x, a.start.y, a.end.x, a.end.y};
}

// Two points that draw the one pixel p: a line leaves its last pixel out.
struct dot_points {
  POINT p[2];
  explicit dot_points(POINT at) : p{at, {saturated(int64_t{at.x} + 1), at.y}} {}
};

// An outline in the line settings and the write mode: the raster operation
// of the mode around the draw (none in mode 0) and the line pen, into the
// targets.  Pen only: what the draw calls use no brush.
template <typename Draw>
void draw_outline(Draw draw) {
  graphics_record& g = graphics_state;
  const int32_t write_mode = setting_in_range(g.write_mode, 4, 0);
  if (write_mode != 0) set_in_both([&](HDC dc) { SetROP2(dc, rop_for_write_mode[write_mode]); });
  select_pen(pen_cache, line_pen_slot(write_mode));
  draw_in_targets(draw);
  if (write_mode != 0) set_in_both([&](HDC dc) { SetROP2(dc, R2_COPYPEN); });
}

// The fill style as the layer reads it: one outside 0..12 is style 1.
int32_t fill_style() {
  return setting_in_range(graphics_state.fill_style, 12, 1);
}

// A filled shape: the fill brush (selected in both contexts by the fill
// settings) in the fill colour for the interior and the line pen in the
// drawing colour for the outline, in the copy mode whatever the write mode.
template <typename Draw>
void draw_filled(Draw draw) {
  use_fill_color();
  select_pen(pen_cache, line_pen_slot(0));
  draw_in_targets(draw);
}

void draw_arc_shape(const arc_shape& a) {
  record_arc(a);
  if (a.kind == arc_kind::end_point) {
    const dot_points dot(a.end);
    draw_polyline(2, dot.p);
    return;
  }
  if (a.flat) {
    // One radius 0: the platform's Arc draws nothing in a box one pixel
    // wide, and in one a pixel high only part of what the arc passes, so
    // a flat arc is drawn as the pixels of the line it passes through, both
    // ends included (the top at 90 degrees, the bottom at 270, the left end
    // at 180 and the right end at 0).
    POINT low = {std::min(a.start.x, a.end.x), std::min(a.start.y, a.end.y)};
    POINT high = {std::max(a.start.x, a.end.x), std::max(a.start.y, a.end.y)};
    if (sweeps(a, 0)) high.x = a.box.right - 1;
    if (sweeps(a, 90)) low.y = a.box.top;
    if (sweeps(a, 180)) low.x = a.box.left;
    if (sweeps(a, 270)) high.y = a.box.bottom - 1;
    // One step past the far end, along the line: its last pixel is drawn.
    const bool column = int64_t{a.box.right} - a.box.left == 1;
    const POINT line[2] = {low,
                           {column ? high.x : saturated(int64_t{high.x} + 1),
                            column ? saturated(int64_t{high.y} + 1) : high.y}};
    draw_polyline(2, line);
    return;
  }
  // Arc draws the whole ellipse when both end points are one; a whole
  // ellipse always starts at angle 0, so that it has the same pixels
  // whatever angles it was asked for.
  const bool whole = a.kind == arc_kind::whole;
  const POINT from = whole ? a.zero : a.start;
  const POINT to = whole ? a.zero : a.end;
  draw_outline([&](HDC dc) {
    Arc(dc, a.box.left, a.box.top, a.box.right, a.box.bottom, from.x, from.y, to.x, to.y);
  });
}

// A pie: the whole ellipse, the slice between the radii to the two end
// points, or, for an arc shorter than a pixel, the radius to its end point
// (the centre pixel for radii 0).
void fill_pie_shape(const arc_shape& a) {
  record_arc(a);
  draw_filled([&](HDC dc) {
    if (a.kind == arc_kind::whole) {
      Ellipse(dc, a.box.left, a.box.top, a.box.right, a.box.bottom);
    } else if (a.kind == arc_kind::part) {
      Pie(dc, a.box.left, a.box.top, a.box.right, a.box.bottom, a.start.x, a.start.y, a.end.x,
          a.end.y);
    } else if (same_point(a.end, a.centre)) {
      const dot_points dot(a.centre);
      Polyline(dc, dot.p, 2);
    } else {
      const POINT radius[3] = {a.centre, a.end, a.centre};
      Polyline(dc, radius, 3);
    }
  });
}

}  // namespace

void draw_rectangle(int left, int top, int right, int bottom) {
  if (!require_open()) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right && top == bottom) {
    const dot_points dot({left, top});
    draw_polyline(2, dot.p);
    return;
  }
  const POINT corners[5] = {
      {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  draw_polyline(5, corners);
}

void fill_rectangle(int left, int top, int right, int bottom) {
  if (!require_open()) return;
  const int32_t style = fill_style();
  if (style == 0) return;  // the null brush paints nothing
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  use_fill_color();
  const RECT r = {left, top, saturated(int64_t{right} + 1), saturated(int64_t{bottom} + 1)};
  const HBRUSH brush = graphics_state.fill_brushes[style];
  draw_in_targets([&](HDC dc) { FillRect(dc, &r, brush); });
}

void draw_circle(int x, int y, int radius) {
  if (!require_open()) return;
  if (radius < 0) {
    reject_argument();
    return;
  }
  draw_arc_shape(arc_of(x, y, 0, 360, radius, vertical_radius(radius)));
}

void draw_arc(int x, int y, int start_angle, int end_angle, int radius) {
  if (!require_open()) return;
  if (radius < 0) {
    reject_argument();
    return;
  }
  draw_arc_shape(arc_of(x, y, start_angle, end_angle, radius, vertical_radius(radius)));
}

void draw_ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  if (!require_open()) return;
  if (x_radius < 0 || y_radius < 0) {
    reject_argument();
    return;
  }
  draw_arc_shape(arc_of(x, y, start_angle, end_angle, x_radius, y_radius));
}

void fill_ellipse(int x, int y, int x_radius, int y_radius) {
  if (!require_open()) return;
  if (x_radius < 0 || y_radius < 0) {
    reject_argument();
    return;
  }
  const RECT box = ellipse_box(x, y, x_radius, y_radius);
  const bool dot = x_radius == 0 && y_radius == 0;
  draw_filled([&](HDC dc) {
    if (dot) {
      const dot_points centre({x, y});
      Polyline(dc, centre.p, 2);
    } else {
      Ellipse(dc, box.left, box.top, box.right, box.bottom);
    }
  });
}

void fill_pie(int x, int y, int start_angle, int end_angle, int radius) {
  if (!require_open()) return;
  if (radius < 0) {
    reject_argument();
    return;
  }
  fill_pie_shape(arc_of(x, y, start_angle, end_angle, radius, vertical_radius(radius)));
}

void fill_elliptic_pie(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  if (!require_open()) return;
  if (x_radius < 0 || y_radius < 0) {
    reject_argument();
    return;
  }
  fill_pie_shape(arc_of(x, y, start_angle, end_angle, x_radius, y_radius));
}

void draw_polygon(int count, const POINT* points) {
  if (!require_open()) return;
  if (count < 2 || !points) {
    reject_argument();
    return;
  }
  // The points and the first again; on the stack when they are few.
  constexpr int few = 64;
  POINT small[few + 1];
  std::vector<POINT> large;
  POINT* closed = small;
  if (count > few) {
    large.resize(static_cast<size_t>(count) + 1);
    closed = large.data();
  }
  std::copy(points, points + count, closed);
  closed[count] = points[0];
  draw_polyline(count + 1, closed);
}

void fill_polygon(int count, const POINT* points) {
  if (!require_open()) return;
  if (count < 3 || !points) {
    reject_argument();
    return;
  }
  draw_filled([&](HDC dc) { Polygon(dc, points, count); });
}

void flood_fill(int x, int y, int border) {
  if (!require_open()) return;
  if (border < 0 || border > 15) {
    reject_argument();
    return;
  }
  const int32_t style = fill_style();
  if (style == 0) return;  // the null brush paints nothing
  use_fill_color();        // the fill settings selected the brush
  // Each context fills by what its own surface holds.
  draw_in_targets(
      [&](HDC dc) { ExtFloodFill(dc, x, y, PALETTEINDEX(16 + border), FLOODFILLBORDER); });
}

void last_arc_ends(int& x, int& y, int& start_x, int& start_y, int& end_x, int& end_y) {
  if (!require_open()) return;
  const arc_ends_record& a = graphics_state.last_arc;
  x = a.x;
  y = a.y;
  start_x = a.start_x;
  start_y = a.start_y;
  end_x = a.end_x;
  end_y = a.end_y;
}
