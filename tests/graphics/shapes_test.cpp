// Shapes, read back from the memory surface: outlines and their corners,
// radii and the aspect, arcs' angles and end points, pies' radii, filled
// interiors against outlines, fill style 0 and pattern gaps, the write mode
// on outlines (and not on fills), the flood fill, the platform calls the
// shapes make, bad arguments and the closed layer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

// Reads the memory surface and not the window, so the result does not depend on what covers the
// window on the screen. A point off the surface gives CLR_INVALID, which equals no palette colour
// and so counts as a mismatch in the checks below.
COLORREF pixel(int x, int y) {
  return GetPixel(graphics_state.memory_dc, x, y);
}

// The area the tests draw in, painted over in one colour.
const RECT area = {0, 0, 240, 200};

// Fills through the platform directly, so the layer's own fill settings stay as a test set them.
// Only the memory surface is painted; the window keeps what earlier shapes drew there. FillRect
// leaves out the right and bottom edges, so x runs 0..239 and y 0..199, the same range the readers
// below scan.
void paint_area(int color) {
  HBRUSH brush = CreateSolidBrush(rgb_of(color));
  FillRect(graphics_state.memory_dc, &area, brush);
  DeleteObject(brush);
}

// Takes the area row by row, 240 x 200 = 48000 values in a fixed order, so two snapshots are equal
// exactly when every pixel of the area is equal.
std::vector<COLORREF> area_pixels() {
  std::vector<COLORREF> v;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) v.push_back(pixel(x, y));
  return v;
}

// The smallest box (both edges included) holding every pixel of the area
// that is not `other`; left > right when there is none.
struct Bounds {
  // The start values lie beyond the area on the wrong side, so the first pixel found replaces all
  // four through min and max. One pixel at (50, 60) gives 50, 60, 50, 60 with a count of 1.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int count = 0;
};
// Looks only inside the area: what a shape draws at x 240 or y 200 and beyond is not seen, so the
// test shapes have to fit within it.
Bounds bounds_of_all_but(COLORREF other) {
  Bounds b;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (pixel(x, y) == other) continue;
      ++b.count;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

// Compares the box only. A box can be right while the shape has gaps, so tests that need a solid
// shape or a full line check the count as well.
void expect_bounds(const Bounds& b, int left, int top, int right, int bottom,
                   const std::string& what) {
  EXPECT_EQ(b.left, left) << what;
  EXPECT_EQ(b.top, top) << what;
  EXPECT_EQ(b.right, right) << what;
  EXPECT_EQ(b.bottom, bottom) << what;
}

// The fields start at -1 so that a call which leaves its outputs alone shows up as -1 in every
// field instead of as leftover values.
arc_ends_record arc_ends() {
  arc_ends_record a = {-1, -1, -1, -1, -1, -1};
  last_arc_ends(a.x, a.y, a.start_x, a.start_y, a.end_x, a.end_y);
  return a;
}

void expect_arc_ends(const arc_ends_record& a, const arc_ends_record& want,
                     const std::string& what) {
  EXPECT_EQ(a.x, want.x) << what;
  EXPECT_EQ(a.y, want.y) << what;
  EXPECT_EQ(a.start_x, want.start_x) << what;
  EXPECT_EQ(a.start_y, want.start_y) << what;
  EXPECT_EQ(a.end_x, want.end_x) << what;
  EXPECT_EQ(a.end_y, want.end_y) << what;
}

class Shapes : public OpenWindow {
 protected:
  // The base set-up comes first because the colour has to be set on the layer it prepares. Unless
  // a test picks another colour, outlines are expected in rgb_of(14).
  void SetUp() override {
    OpenWindow::SetUp();
    set_draw_color(14);
  }
  // The flood fill test writes active_page straight into the record. Both page numbers go back to
  // 0 before the base tear-down, so it does not run with a hidden page active.
  void TearDown() override {
    graphics_state.active_page = 0;
    graphics_state.visual_page = 0;
    OpenWindow::TearDown();
  }
};

// The first four numbers are the corners as a caller gives them, the last four the same box
// sorted. The checks use only the sorted box, so the order of the corners must not matter.
TEST_F(Shapes, RectangleOutlineCoversBothCornersInAnyOrder) {
  struct Case {
    int l, t, r, b;  // as given
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {10, 20, 50, 40, 10, 20, 50, 40},         {50, 40, 10, 20, 10, 20, 50, 40},
      {50, 20, 10, 40, 10, 20, 50, 40},         {30, 10, 30, 60, 30, 10, 30, 60},  // one column
      {70, 90, 20, 90, 20, 90, 70, 90},                                            // one row
      {100, 100, 100, 100, 100, 100, 100, 100},                                    // one pixel
  };
  for (const Case& c : cases) {
    paint_area(0);
    draw_rectangle(c.l, c.t, c.r, c.b);
    const std::string what = std::to_string(c.l) + "," + std::to_string(c.t) + " " +
                             std::to_string(c.r) + "," + std::to_string(c.b);
    // The scan reaches two pixels beyond the box on each side, to catch an outline that is one
    // pixel too large as well as one too small.
    int wrong = 0;
    for (int y = c.top - 2; y <= c.bottom + 2; ++y) {
      for (int x = c.left - 2; x <= c.right + 2; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        const bool edge = inside && (x == c.left || x == c.right || y == c.top || y == c.bottom);
        // A pixel is wrong when "has the outline colour" and "lies on the edge" disagree. The
        // counter rises only on a mismatch; the first three are reported by position and the rest
        // only counted.
        if ((pixel(x, y) == rgb_of(14)) != edge && ++wrong <= 3)
          ADD_FAILURE() << what << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0) << what;
    // Counts over the whole area, so stray pixels far from the box are found too. For 10,20 50,40
    // the outline is 2 * (40 + 20) = 120 pixels. That formula fails for a single row or column,
    // where both sides fall together: 30,10 30,60 is 1 * 51 pixels, not 100.
    EXPECT_EQ(bounds_of_all_but(rgb_of(0)).count,
              (c.right == c.left || c.top == c.bottom)
                  ? (c.right - c.left + 1) * (c.bottom - c.top + 1)
                  : 2 * (c.right - c.left + c.bottom - c.top))
        << what;
  }
}

TEST_F(Shapes, FillRectangleIsTheInteriorWithBothCornersAndNoOutline) {
  set_fill_settings(1, 2);
  // The first three entries are one box with its corners in different orders; the last is a single
  // pixel. With both corners included, 10..50 by 20..40 is 41 * 21 = 861 pixels.
  const int corners[][4] = {{10, 20, 50, 40}, {50, 40, 10, 20}, {10, 40, 50, 20}, {7, 7, 7, 7}};
  for (const auto& c : corners) {
    paint_area(0);
    fill_rectangle(c[0], c[1], c[2], c[3]);
    const Bounds b = bounds_of_all_but(rgb_of(0));
    const int left = std::min(c[0], c[2]), right = std::max(c[0], c[2]);
    const int top = std::min(c[1], c[3]), bottom = std::max(c[1], c[3]);
    expect_bounds(b, left, top, right, bottom, "fill " + std::to_string(c[0]));
    EXPECT_EQ(b.count, (right - left + 1) * (bottom - top + 1));
    // The box and the count would also hold if an outline were drawn over the edge. The corners
    // having fill colour 2, and not drawing colour 14, shows that there is none.
    EXPECT_EQ(pixel(left, top), rgb_of(2));
    EXPECT_EQ(pixel(right, bottom), rgb_of(2));
  }
}

TEST_F(Shapes, FillStyleZeroPaintsNothing) {
  NEEDS_OUR_PLATFORM();
  set_fill_settings(0, 2);
  paint_area(9);
  const POINT triangle[3] = {{10, 10}, {60, 10}, {10, 60}};
  // Recording starts after paint_area, whose own platform calls would otherwise be in the trace.
  zorvic::trace::Recorder trace;
  fill_rectangle(10, 10, 60, 60);
  flood_fill(30, 30, 4);
  // front() is reached only when the check fails, because gtest evaluates the streamed text only
  // then; at that point the trace holds at least one line.
  EXPECT_TRUE(trace.lines().empty()) << trace.lines().front();
  // The filled shapes still draw their outline.
  fill_ellipse(120, 50, 30, 20);
  fill_polygon(3, triangle);
  // The middle of each shape keeps the 9 it was painted with. (150, 50) is the ellipse's right
  // end, 120 + 30, and (30, 10) lies on the triangle's top edge.
  EXPECT_EQ(pixel(120, 50), rgb_of(9));
  EXPECT_EQ(pixel(150, 50), rgb_of(14));
  EXPECT_EQ(pixel(20, 20), rgb_of(9));
  EXPECT_EQ(pixel(30, 10), rgb_of(14));
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Shapes, PatternGapsTakeTheBackgroundColour) {
  // Style 9, the checkerboard: a pixel is drawn where x + y is odd.
  set_in_both([](HDC dc) { SetBkColor(dc, PALETTEINDEX(16 + 1)); });
  // Three colours keep the outcomes apart: 12 for a drawn pixel, 1 for a gap, and 0 for a pixel
  // the fill never touched, which counts as wrong.
  set_fill_settings(9, 12);
  paint_area(0);
  fill_rectangle(16, 16, 31, 31);
  fill_ellipse(80, 40, 16, 16);
  // Checks all 256 pixels of the square: (16, 16) has the even sum 32 and must be colour 1, (17,
  // 16) has 33 and must be colour 12.
  int wrong = 0;
  for (int y = 16; y <= 31; ++y)
    for (int x = 16; x <= 31; ++x) wrong += pixel(x, y) != ((x + y) % 2 ? rgb_of(12) : rgb_of(1));
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(pixel(80, 40), rgb_of(1));  // x + y even: a gap
  EXPECT_EQ(pixel(81, 40), rgb_of(12));
}

TEST_F(Shapes, CirclesAndEllipsesSpanTheirRadiiAndTheAspect) {
  // rx and ry are the radii expected on the surface. The aspect changes only the vertical one, by
  // its first number over its second: radius 40 at 3:4 gives 40 * 3 / 4 = 30.
  struct Case {
    const char* what;
    std::function<void()> draw;
    int rx, ry;
  };
  const Case cases[] = {
      {"circle 1", [] { draw_circle(100, 100, 1); }, 1, 1},
      {"circle 5", [] { draw_circle(100, 100, 5); }, 5, 5},
      {"circle 40", [] { draw_circle(100, 100, 40); }, 40, 40},
      {"circle 40 at 3:4",
       [] {
         set_aspect_ratio(3, 4);
         draw_circle(100, 100, 40);
       },
       40, 30},
      {"circle 10 at 3:4 (7.5 rounds up)",
       [] {
         set_aspect_ratio(3, 4);
         draw_circle(100, 100, 10);
       },
       10, 8},
      {"circle 10 at 10:7",
       [] {
         // 10 * 10 / 7 is 14.29, which rounds to 14: the vertical radius can also grow beyond the
         // one given.
         set_aspect_ratio(10, 7);
         draw_circle(100, 100, 10);
       },
       10, 14},
      {"arc 0..360 at 3:4",
       [] {
         set_aspect_ratio(3, 4);
         draw_arc(100, 100, 0, 360, 40);
       },
       40, 30},
      {"ellipse 0..360", [] { draw_ellipse(100, 100, 0, 360, 50, 12); }, 50, 12},
      {"fill_ellipse", [] { fill_ellipse(100, 100, 33, 21); }, 33, 21},
      {"fill_pie 0..360", [] { fill_pie(100, 100, 0, 360, 25); }, 25, 25},
      {"fill_elliptic_pie -90..270", [] { fill_elliptic_pie(100, 100, -90, 270, 15, 45); }, 15, 45},
  };
  set_fill_settings(1, 2);
  for (const Case& c : cases) {
    paint_area(0);
    // The aspect stays set in the layer after a case, so each case starts from 1:1. Otherwise the
    // plain arcs and pies after the 3:4 cases would come out flattened.
    set_aspect_ratio(1, 1);
    c.draw();
    expect_bounds(bounds_of_all_but(rgb_of(0)), 100 - c.rx, 100 - c.ry, 100 + c.rx, 100 + c.ry,
                  c.what);
    // The four ends of the axes must have the outline colour. For the filled shapes this also
    // shows that the outline is not hidden by the fill, which has colour 2.
    for (POINT p : {POINT{100 - c.rx, 100}, POINT{100 + c.rx, 100}, POINT{100, 100 - c.ry},
                    POINT{100, 100 + c.ry}})
      EXPECT_EQ(pixel(p.x, p.y), rgb_of(14)) << c.what << " at " << p.x << "," << p.y;
  }
}

// Zero is a radius the layer accepts, unlike -1, which records 87. The pixel has the drawing
// colour for the filled shapes too, and the angles make no difference.
TEST_F(Shapes, RadiusZeroDrawsTheCentrePixel) {
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"draw_circle", [] { draw_circle(50, 60, 0); }},
      {"draw_arc", [] { draw_arc(50, 60, 10, 200, 0); }},
      {"draw_ellipse", [] { draw_ellipse(50, 60, 0, 360, 0, 0); }},
      {"fill_ellipse", [] { fill_ellipse(50, 60, 0, 0); }},
      {"fill_pie", [] { fill_pie(50, 60, 0, 90, 0); }},
      {"fill_elliptic_pie", [] { fill_elliptic_pie(50, 60, 0, 360, 0, 0); }},
  };
  for (const auto& c : cases) {
    paint_area(0);
    c.second();
    const Bounds b = bounds_of_all_but(rgb_of(0));
    expect_bounds(b, 50, 60, 50, 60, c.first);
    EXPECT_EQ(pixel(50, 60), rgb_of(14)) << c.first;
  }
}

TEST_F(Shapes, ArcAnglesAreTakenModulo360) {
  // An end below its start wraps round once: 100..10 is 100..370, a turn of 270 degrees. Angles a
  // full turn or more apart, with the end the larger, give the whole circle, so -30..330 must
  // match 0..360.
  struct Case {
    int start, end;
    int same_as_start, same_as_end;  // the arc drawn by another pair
  };
  const Case cases[] = {
      {360, 450, 0, 90}, {-360, -270, 0, 90}, {-90, 0, 270, 360}, {270, 0, 270, 360},
      {90, 450, 0, 360}, {-30, 330, 0, 360},  {0, 720, 0, 360},   {100, 10, 100, 370},
  };
  for (const Case& c : cases) {
    paint_area(0);
    draw_arc(100, 100, c.same_as_start, c.same_as_end, 40);
    const auto want = area_pixels();
    paint_area(0);
    draw_arc(100, 100, c.start, c.end, 40);
    EXPECT_TRUE(area_pixels() == want) << c.start << ".." << c.end;
  }
}

TEST_F(Shapes, ArcsRunCounterClockwiseFromTheirStartPoint) {
  // The top-right quarter: from (140, 100) up to the top, and no pixel
  // outside the quarter.  As a line, the arc leaves out its last pixel.
  paint_area(0);
  draw_arc(100, 100, 0, 90, 40);
  const Bounds b = bounds_of_all_but(rgb_of(0));
  // The end of the arc at the top, near x 100, may lack its last pixel, so the left side is only
  // bounded. Row 60 is still reached, since the arc runs flat along the top.
  EXPECT_GE(b.left, 100);
  EXPECT_EQ(b.top, 60);
  EXPECT_EQ(b.right, 140);
  EXPECT_EQ(b.bottom, 100);
  EXPECT_EQ(pixel(140, 100), rgb_of(14));
  // The other three quarters: from the top round by the left and the
  // bottom, nothing inside the first quarter.
  paint_area(0);
  draw_arc(100, 100, 90, 0, 40);
  expect_bounds(bounds_of_all_but(rgb_of(0)), 60, 60, 140, 140, "90..0");
  for (POINT p : {POINT{100, 60}, POINT{60, 100}, POINT{100, 140}})
    EXPECT_EQ(pixel(p.x, p.y), rgb_of(14)) << p.x << "," << p.y;
  // The scan leaves out columns 100 and 101 and rows 99 and 100, because the long arc's own ends
  // at (100, 60) and (140, 100) touch the quarter there.
  int in_first_quarter = 0;
  for (int y = 60; y < 99; ++y)
    for (int x = 102; x <= 140; ++x) in_first_quarter += pixel(x, y) != rgb_of(0);
  EXPECT_EQ(in_first_quarter, 0);
}

TEST_F(Shapes, ArcsShorterThanAPixelDrawOnePixelUnlessTheyTurnHalfACircle) {
  // The platform's Arc draws the whole ellipse when its start and end points are the same, so
  // rounded points alone cannot tell a tiny arc from a nearly full one; the angles have to decide.
  // With radius 2, the ends at 0, 1 and 359 degrees all round to (102, 100), yet 0..1 must give
  // one pixel and 0..359 the circle.
  struct Case {
    int start, end, radius;
    bool whole;
    POINT pixel;  // the one pixel, when not whole
  };
  const Case cases[] = {
      {90, 90, 40, false, {100, 60}},   // equal, end not greater
      {450, 90, 40, false, {100, 60}},  // equal modulo 360, end smaller
      {0, 1, 2, false, {102, 100}},     // both ends round to (102, 100)
      {0, 359, 2, true, {}},            // so do these, but the arc goes nearly round
  };
  for (const Case& c : cases) {
    paint_area(0);
    draw_circle(100, 100, c.radius);
    const auto whole = area_pixels();
    paint_area(0);
    draw_arc(100, 100, c.start, c.end, c.radius);
    const std::string what = std::to_string(c.start) + ".." + std::to_string(c.end);
    if (c.whole) {
      EXPECT_TRUE(area_pixels() == whole) << what;
    } else {
      expect_bounds(bounds_of_all_but(rgb_of(0)), c.pixel.x, c.pixel.y, c.pixel.x, c.pixel.y, what);
    }
  }
}

TEST_F(Shapes, FlatArcsAreTheLineTheyPassThroughBothEndsIncluded) {
  // With one radius 0 the arc moves along a line, and its extent depends on which extremes it
  // passes, not only on its ends. For 60..200 with rx 15 the ends are at x 108 and 86, but passing
  // 180 degrees reaches 85. For 10..80 with ry 20 no extreme is passed, so the line runs between
  // the ends, y 97 to 80.
  struct Case {
    int start, end, rx, ry;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {0, 360, 0, 30, 100, 70, 100, 130},  {0, 360, 30, 0, 70, 100, 130, 100},
      {45, 300, 0, 15, 100, 85, 100, 115},  // passes the top and the bottom
      {60, 200, 15, 0, 85, 100, 108, 100},  // from 100 + 7.5 round by the left end
      {100, 80, 0, 20, 100, 80, 100, 120},  // round by the bottom, not the top
      {10, 80, 0, 20, 100, 80, 100, 97},    // between its two ends
  };
  for (const Case& c : cases) {
    paint_area(0);
    draw_ellipse(100, 100, c.start, c.end, c.rx, c.ry);
    const std::string what = std::to_string(c.start) + ".." + std::to_string(c.end) + " " +
                             std::to_string(c.rx) + "x" + std::to_string(c.ry);
    const Bounds b = bounds_of_all_but(rgb_of(0));
    expect_bounds(b, c.left, c.top, c.right, c.bottom, what);
    // The box is one pixel wide or high, so an equal count means no gap and no missing last pixel:
    // y 80..97 must give 18 pixels.
    EXPECT_EQ(b.count, (c.right - c.left + 1) * (c.bottom - c.top + 1)) << what;
  }
}

TEST_F(Shapes, EveryArcAndPieRecordsItsCentreAndEnds) {
  // The expected record is the centre, then the start point, then the end point, with y growing
  // downwards. For -45..405 with radius 10 the offset is 7.07, so the start is (7, 7) and the end
  // (7, -7); a point off the surface is recorded as it is.
  struct Case {
    const char* what;
    std::function<void()> draw;
    arc_ends_record ends;
  };
  const Case cases[] = {
      {"draw_circle", [] { draw_circle(30, 40, 12); }, {30, 40, 42, 40, 42, 40}},
      {"draw_arc 0..90", [] { draw_arc(100, 100, 0, 90, 20); }, {100, 100, 120, 100, 100, 80}},
      // 5 cos 60 = 2.5 and 5 sin 60 = 4.33: halves round away from 0.
      {"draw_arc 60..240", [] { draw_arc(100, 100, 60, 240, 5); }, {100, 100, 103, 96, 97, 104}},
      {"draw_arc -45..405", [] { draw_arc(0, 0, -45, 405, 10); }, {0, 0, 7, 7, 7, -7}},
      {"draw_ellipse", [] { draw_ellipse(50, 60, 90, 180, 30, 10); }, {50, 60, 50, 50, 20, 60}},
      {"fill_pie at 3:4",
       [] {
         // The vertical radius becomes 20 * 3 / 4 = 15, so the start at 270 degrees lies at y 80 +
         // 15 = 95. The recorded points follow the aspect, not the radius as given.
         set_aspect_ratio(3, 4);
         fill_pie(70, 80, 270, 0, 20);
       },
       {70, 80, 70, 95, 90, 80}},
      {"fill_elliptic_pie",
       [] { fill_elliptic_pie(10, 20, 180, 30, 8, 6); },
       {10, 20, 2, 20, 17, 17}},
      {"radius 0", [] { draw_arc(5, 6, 0, 90, 0); }, {5, 6, 5, 6, 5, 6}},
  };
  for (const Case& c : cases) {
    set_aspect_ratio(1, 1);
    c.draw();
    expect_arc_ends(arc_ends(), c.ends, c.what);
  }
  // fill_ellipse is no arc: the record stays.
  fill_ellipse(1, 2, 3, 4);
  // Index 7 is the last case above, the one whose record is still held. A case added after it
  // means this index has to change too.
  expect_arc_ends(arc_ends(), cases[7].ends, "fill_ellipse");
}

TEST_F(Shapes, FilledShapesPaintTheFillInsideAndTheOutlineInTheDrawingColour) {
  set_fill_settings(1, 2);
  paint_area(0);
  fill_ellipse(60, 50, 30, 20);
  EXPECT_EQ(pixel(60, 50), rgb_of(2));
  EXPECT_EQ(pixel(85, 50), rgb_of(2));
  for (POINT p : {POINT{30, 50}, POINT{90, 50}, POINT{60, 30}, POINT{60, 70}})
    EXPECT_EQ(pixel(p.x, p.y), rgb_of(14)) << p.x << "," << p.y;
  EXPECT_EQ(pixel(91, 50), rgb_of(0));

  // The top-right quarter: its two radii in the outline colour, the slice
  // in the fill colour, the rest of the circle untouched.
  fill_pie(160, 60, 0, 90, 40);
  // The first two points lie halfway along the two radii and the third is the arc's start. (175,
  // 45) is inside the slice; the last two lie within the full circle but in other quarters.
  EXPECT_EQ(pixel(180, 60), rgb_of(14));
  EXPECT_EQ(pixel(160, 40), rgb_of(14));
  EXPECT_EQ(pixel(200, 60), rgb_of(14));
  EXPECT_EQ(pixel(175, 45), rgb_of(2));
  EXPECT_EQ(pixel(145, 75), rgb_of(0));
  EXPECT_EQ(pixel(145, 45), rgb_of(0));

  const POINT triangle[3] = {{20, 100}, {100, 100}, {20, 180}};
  // The slanted edge is the line x + y = 200: (40, 120) falls inside, (60, 140) on it and (80,
  // 160) outside.
  fill_polygon(3, triangle);
  EXPECT_EQ(pixel(40, 120), rgb_of(2));
  EXPECT_EQ(pixel(60, 100), rgb_of(14));
  EXPECT_EQ(pixel(20, 140), rgb_of(14));
  EXPECT_EQ(pixel(60, 140), rgb_of(14));  // on the slanted edge
  EXPECT_EQ(pixel(80, 160), rgb_of(0));

  // A pie of an arc shorter than a pixel is its radius.
  paint_area(0);
  fill_pie(100, 100, 45, 45, 20);
  // 20 * cos 45 = 14.14 rounds to 14, so the radius runs from (100, 100) to (114, 86).
  expect_bounds(bounds_of_all_but(rgb_of(0)), 100, 86, 114, 100, "pie 45..45");
}

TEST_F(Shapes, PolygonOutlinesAreClosed) {
  paint_area(0);
  const POINT triangle[3] = {{10, 10}, {60, 10}, {10, 60}};
  draw_polygon(3, triangle);
  // The points given never return to the first one, so this column is drawn only if the layer adds
  // the closing edge. All 51 pixels are checked, both corners included.
  for (int y = 10; y <= 60; ++y) EXPECT_EQ(pixel(10, y), rgb_of(14)) << "closing edge y " << y;
  EXPECT_EQ(pixel(35, 35), rgb_of(14));
  EXPECT_EQ(pixel(20, 20), rgb_of(0));
  // Two points: there and back, both ends drawn.
  paint_area(0);
  const POINT pair[2] = {{100, 50}, {130, 50}};
  draw_polygon(2, pair);
  expect_bounds(bounds_of_all_but(rgb_of(0)), 100, 50, 130, 50, "two points");
  // Many points (more than fit the layer's stack buffer): still closed.
  paint_area(0);
  std::vector<POINT> many;
  // 99 points along row 190, x 20 to 118, and a last one at (120, 110) make 100. The closing edge
  // runs from there back to (20, 190), and its midpoint is (70, 150).
  for (int i = 0; i < 99; ++i) many.push_back({20 + i, 190});
  many.push_back({120, 110});
  draw_polygon(static_cast<int>(many.size()), many.data());
  EXPECT_EQ(pixel(70, 150), rgb_of(14));  // on the closing edge
  EXPECT_EQ(pixel(20, 190), rgb_of(14));
}

TEST_F(Shapes, OutlinesInXorTwiceRestoreAndLeaveTheCopyMode) {
  NEEDS_OUR_PLATFORM();
  const POINT polygon[4] = {{20, 20}, {200, 30}, {150, 180}, {40, 120}};
  const std::vector<std::pair<std::string, std::function<void()>>> outlines = {
      {"draw_rectangle", [] { draw_rectangle(20, 20, 200, 180); }},
      {"draw_circle", [] { draw_circle(110, 100, 70); }},
      {"draw_arc", [] { draw_arc(110, 100, 30, 250, 60); }},
      {"draw_ellipse", [] { draw_ellipse(110, 100, 200, 100, 90, 50); }},
      {"draw_polygon", [&] { draw_polygon(4, polygon); }},
  };
  set_draw_color(4);  // entry 4, a colour other than black
  for (const auto& o : outlines) {
    paint_area(9);
    const auto before = area_pixels();
    set_write_mode(1);
    // Recording starts after set_write_mode, so the trace holds only what the outline itself does.
    zorvic::trace::Recorder trace;
    o.second();
    const auto rops = trace.only({"SetROP2"});
    // One change to XOR for each of the two contexts, then one back to copy for each. This must be
    // an ASSERT, since the next lines index four entries.
    ASSERT_EQ(rops.size(), 4u) << o.first;
    EXPECT_EQ(num_arg(rops[0], 1), R2_XORPEN) << o.first;
    EXPECT_EQ(num_arg(rops[1], 1), R2_XORPEN) << o.first;
    EXPECT_EQ(num_arg(rops[2], 1), R2_COPYPEN) << o.first;
    EXPECT_EQ(num_arg(rops[3], 1), R2_COPYPEN) << o.first;
    for (HDC dc : {graphics_state.window_dc, graphics_state.memory_dc})
      EXPECT_EQ(GetROP2(dc), R2_COPYPEN) << o.first;
    // Without this check an outline that drew nothing would pass the "twice" check below, because
    // the area would be unchanged all along.
    EXPECT_FALSE(area_pixels() == before) << o.first << " changed nothing";
    o.second();
    EXPECT_TRUE(area_pixels() == before) << o.first << " twice";
    set_write_mode(0);
  }
}

TEST_F(Shapes, FilledShapesIgnoreTheWriteMode) {
  NEEDS_OUR_PLATFORM();
  const POINT triangle[3] = {{130, 20}, {220, 20}, {130, 110}};
  set_fill_settings(1, 2);
  set_write_mode(1);
  paint_area(9);
  zorvic::trace::Recorder trace;
  fill_ellipse(60, 50, 30, 20);
  fill_pie(60, 150, 0, 270, 30);
  fill_elliptic_pie(180, 150, 90, 0, 40, 30);
  fill_polygon(3, triangle);
  fill_rectangle(5, 190, 20, 195);
  EXPECT_TRUE(trace.only({"SetROP2"}).empty());
  // Plain 2 and 14 on an area painted 9 show that nothing was combined with the old pixels. (50,
  // 160) lies at 225 degrees from its pie's centre and (200, 160) below and right of the other's,
  // both inside the swept slices.
  EXPECT_EQ(pixel(60, 50), rgb_of(2));
  EXPECT_EQ(pixel(90, 50), rgb_of(14));
  EXPECT_EQ(pixel(50, 160), rgb_of(2));
  EXPECT_EQ(pixel(200, 160), rgb_of(2));
  EXPECT_EQ(pixel(150, 40), rgb_of(2));
  EXPECT_EQ(pixel(170, 20), rgb_of(14));
  EXPECT_EQ(pixel(10, 192), rgb_of(2));
}

TEST_F(Shapes, ShapesHandThePlatformTheirBoxAndEndPoints) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  // Arc, Pie and Ellipse leave out the right and bottom of their box, so the layer has to pass one
  // more than the last pixel: centre 100 and radius 20 give 80 to 121. The four numbers after the
  // box are the start and end points; a full circle passes the same point twice.
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::string call;
    std::vector<std::string> args;  // after the context
  };
  const POINT triangle[3] = {{1, 2}, {30, 4}, {5, 60}};
  const Case cases[] = {
      {"draw_arc",
       [] { draw_arc(100, 100, 0, 90, 20); },
       "Arc",
       {"80", "80", "121", "121", "120", "100", "100", "80"}},
      {"draw_circle at 3:4",
       [] {
         set_aspect_ratio(3, 4);
         draw_circle(100, 100, 20);
       },
       "Arc",
       {"80", "85", "121", "116", "120", "100", "120", "100"}},
      {"fill_pie",
       [] { fill_pie(50, 40, 90, 180, 10); },
       "Pie",
       {"40", "30", "61", "51", "50", "30", "40", "40"}},
      {"fill_elliptic_pie whole",
       [] { fill_elliptic_pie(50, 40, 10, 370, 7, 3); },
       "Ellipse",
       {"43", "37", "58", "44"}},
      {"fill_ellipse", [] { fill_ellipse(50, 40, 7, 3); }, "Ellipse", {"43", "37", "58", "44"}},
      {"fill_polygon",
       [&] { fill_polygon(3, triangle); },
       "Polygon",
       {"[(1,2),(30,4),(5,60)]", "3"}},
  };
  for (const Case& c : cases) {
    set_aspect_ratio(1, 1);
    zorvic::trace::Recorder trace;
    c.draw();
    const auto calls = trace.only({"Arc", "Pie", "Ellipse", "Polygon", "Polyline"});
    // One call for the memory surface and then one for the window, in that order. The trace is
    // filtered for all five shape calls, so a shape that also drew through another of them would
    // fail here.
    ASSERT_EQ(calls.size(), 2u) << c.what;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(call_name(calls[i]), c.call) << c.what;
      std::vector<std::string> want = {i == 0 ? mdc : wdc};
      want.insert(want.end(), c.args.begin(), c.args.end());
      EXPECT_EQ(args(calls[i]), want) << c.what;
    }
    // Outlines select a pen and no brush.
    if (c.call != "Arc") continue;
    for (const auto& s : trace.only({"SelectObject"}))
      EXPECT_EQ(arg(s, 1).rfind("hpen", 0), 0u) << c.what << ": " << s;
  }
}

TEST_F(Shapes, FloodFillStopsAtTheBorderColourInEachTarget) {
  NEEDS_OUR_PLATFORM();
  set_draw_color(4);
  draw_rectangle(10, 10, 60, 50);
  set_fill_settings(1, 2);
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  zorvic::trace::Recorder trace;
  flood_fill(30, 30, 4);
  const auto fills = trace.only({"ExtFloodFill"});
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(args(fills[0]),
            (std::vector<std::string>{mdc, "30", "30", color(PALETTEINDEX(16 + 4)), "0"}));
  EXPECT_EQ(arg(fills[1], 0), wdc);
  // Counts pixels of the fill colour instead of using bounds_of_all_but, since the rectangle's
  // border also differs from the background and would widen the box.
  const Bounds inside = [] {
    Bounds b;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        if (pixel(x, y) == rgb_of(2)) {
          ++b.count;
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.top = std::min(b.top, y);
          b.bottom = std::max(b.bottom, y);
        }
    return b;
  }();
  expect_bounds(inside, 11, 11, 59, 49, "flood");
  // The border lies at 10 and 60 by 10 and 50, so the inside is 11..59 by 11..49. An equal count
  // means that no pixel beside the border was left unfilled.
  EXPECT_EQ(inside.count, 49 * 39);
  EXPECT_EQ(pixel(10, 30), rgb_of(4));
  EXPECT_EQ(pixel(5, 5), rgb_of(0));
  EXPECT_EQ(GetPixel(graphics_state.window_dc, 30, 30), rgb_of(2));

  // A hidden page: only the memory surface is filled.
  graphics_state.active_page = 1;
  // Drops the calls of the first fill, so that the single call expected below can only come from
  // the hidden page.
  trace.clear();
  flood_fill(5, 5, 4);
  const auto hidden = trace.only({"ExtFloodFill"});
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(arg(hidden[0], 0), mdc);
}

TEST_F(Shapes, BadArgumentsRecord87AndDrawNothing) {
  NEEDS_OUR_PLATFORM();
  const POINT points[3] = {{1, 1}, {20, 1}, {1, 20}};
  // A valid arc first, so that the record holds known ends: centre (7, 8), start (10, 8), end (7,
  // 5). A refused shape must not replace them.
  draw_arc(7, 8, 0, 90, 3);
  const arc_ends_record before = arc_ends();
  // The values sit just past each limit: radius 0 is accepted elsewhere in these tests, as are two
  // points for draw_polygon and three for fill_polygon.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"draw_circle radius -1", [] { draw_circle(50, 50, -1); }},
      {"draw_arc radius -1", [] { draw_arc(50, 50, 0, 90, -1); }},
      {"draw_ellipse x radius -1", [] { draw_ellipse(50, 50, 0, 90, -1, 5); }},
      {"draw_ellipse y radius -1", [] { draw_ellipse(50, 50, 0, 90, 5, -1); }},
      {"fill_ellipse x radius -1", [] { fill_ellipse(50, 50, -1, 5); }},
      {"fill_ellipse y radius -1", [] { fill_ellipse(50, 50, 5, -1); }},
      {"fill_pie radius -1", [] { fill_pie(50, 50, 0, 90, -1); }},
      {"fill_elliptic_pie x radius -1", [] { fill_elliptic_pie(50, 50, 0, 90, -1, 5); }},
      {"fill_elliptic_pie y radius -1", [] { fill_elliptic_pie(50, 50, 0, 90, 5, -1); }},
      {"draw_polygon 1 point", [&] { draw_polygon(1, points); }},
      {"draw_polygon 0 points", [&] { draw_polygon(0, points); }},
      {"draw_polygon -1 points", [&] { draw_polygon(-1, points); }},
      {"draw_polygon null", [] { draw_polygon(3, nullptr); }},
      {"fill_polygon 2 points", [&] { fill_polygon(2, points); }},
      {"fill_polygon null", [] { fill_polygon(3, nullptr); }},
      {"flood_fill border -1", [] { flood_fill(5, 5, -1); }},
      {"flood_fill border 16", [] { flood_fill(5, 5, 16); }},
  };
  // Takes any code left by the calls before, so that the first case is judged by its own result.
  graphics_result();
  for (const auto& c : cases) {
    zorvic::trace::Recorder trace;
    c.second();
    EXPECT_EQ(graphics_result(), 87) << c.first;
    EXPECT_TRUE(trace.lines().empty()) << c.first << ": " << trace.lines().front();
    expect_arc_ends(arc_ends(), before, c.first);
  }
}

// Uses TEST and not the fixture, since the layer has to be closed while the calls run. It is
// opened first, so this is the state after a close and not that of a layer never opened.
TEST(ShapesClosed, EveryOperationRecordsTheClosedLayer) {
  NEEDS_OUR_PLATFORM();
  open_default();
  close_graphics();
  graphics_result();
  const POINT points[3] = {{1, 1}, {20, 1}, {1, 20}};
  // These arguments are all valid for an open layer, so the code recorded can come only from the
  // layer being closed, not from an argument check.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"draw_rectangle", [] { draw_rectangle(1, 2, 3, 4); }},
      {"fill_rectangle", [] { fill_rectangle(1, 2, 3, 4); }},
      {"draw_circle", [] { draw_circle(50, 50, 5); }},
      {"draw_arc", [] { draw_arc(50, 50, 0, 90, 5); }},
      {"draw_ellipse", [] { draw_ellipse(50, 50, 0, 90, 5, 6); }},
      {"fill_ellipse", [] { fill_ellipse(50, 50, 5, 6); }},
      {"fill_pie", [] { fill_pie(50, 50, 0, 90, 5); }},
      {"fill_elliptic_pie", [] { fill_elliptic_pie(50, 50, 0, 90, 5, 6); }},
      {"draw_polygon", [&] { draw_polygon(3, points); }},
      {"fill_polygon", [&] { fill_polygon(3, points); }},
      {"flood_fill", [] { flood_fill(5, 5, 4); }},
  };
  for (const auto& c : cases) {
    zorvic::trace::Recorder trace;
    c.second();
    EXPECT_EQ(graphics_result(), 1400) << c.first;
    EXPECT_TRUE(trace.lines().empty()) << c.first;
  }
  // Six different values, so that a single output written, or two exchanged, would show. On a
  // closed layer the caller's variables must keep what they held.
  arc_ends_record a = {-1, -2, -3, -4, -5, -6};
  last_arc_ends(a.x, a.y, a.start_x, a.start_y, a.end_x, a.end_y);
  EXPECT_EQ(graphics_result(), 1400);
  expect_arc_ends(a, {-1, -2, -3, -4, -5, -6}, "last_arc_ends");
}

}  // namespace
