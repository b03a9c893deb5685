// Drawing in logical coordinates, read back in device pixels: a clock face
// in MM_ISOTROPIC about its centre (an ellipse, hands as polylines in wide
// pens, ticks as rectangles), a grid in MM_LOMETRIC, a square turned by the
// world transform (Rectangle, Polygon, Ellipse), fills, frames, inversions
// and block transfers under MM_ANISOTROPIC with flipped extents, the shapes'
// boxes and corners through a scale, pens' widths through unequal scales,
// the shapes in boxes whose corners fall between pixels, and clipping
// asked in logical units (with GetClipBox, PtVisible and RectVisible
// answering in them).  Each surface goes back to MM_TEXT, and
// loses its clip, before it is read.
#include <windows.h>

#include <math.h>

#include <string>

#include "report.h"
#include "surface.h"

namespace {

const COLORREF kPen = RGB(0, 0, 255);
const COLORREF kBrush = RGB(255, 0, 0);
const COLORREF kOther = RGB(0, 160, 0);

// Back to one logical unit a pixel, so that GetPixel reads device pixels.
void reset(HDC dc) {
  // A clip must go first because GetPixel returns CLR_INVALID for a pixel outside the clip region.
  SelectClipRgn(dc, nullptr);
  SetGraphicsMode(dc, GM_ADVANCED);
  // ModifyWorldTransform works in advanced mode alone, and GDI refuses the return to GM_COMPATIBLE
  // while the world transform is not the identity. Hence the order: advanced, identity,
  // compatible.
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetGraphicsMode(dc, GM_COMPATIBLE);
  SetMapMode(dc, MM_TEXT);
  // MM_TEXT sets the extents back to one to one but leaves both origins where they were, so they
  // are cleared by hand.
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

// Ends a case: the mapping, transform and clip of the surface are gone afterwards, so anything
// asked in logical units, such as the current position or a clip box, has to be reported before
// this call.
void read(Surface& s, const std::string& key) {
  reset(s.dc);
  report::pixels(s.dc, key, 0, 0, s.width, s.height);
}

std::string rect_text(const RECT& r) {
  return report::num(r.left) + "," + report::num(r.top) + "," + report::num(r.right) + "," +
         report::num(r.bottom);
}

// Holds a pen and a brush selected into a DC for the length of a scope. It takes over the pen it
// is given and makes the brush itself, so a caller can pass CreatePen's result directly and delete
// nothing. Declare it after its Surface, so that it is destroyed while the DC still exists.
struct Tools {
  HPEN pen;
  HBRUSH brush;
  HGDIOBJ old_pen, old_brush;
  HDC dc;
  Tools(HDC d, HPEN p, COLORREF b) : pen(p), brush(CreateSolidBrush(b)), dc(d) {
    old_pen = SelectObject(dc, pen);
    old_brush = SelectObject(dc, brush);
  }
  ~Tools() {
    // The old objects go back first, since GDI does not properly delete a pen or brush that is
    // still selected into a DC.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
};

void clock_face() {
  Surface s(48, 48);
  SetMapMode(s.dc, MM_ISOTROPIC);
  // In MM_ISOTROPIC the window extent has to be set before the viewport extent, because GDI
  // adjusts the viewport to keep the units square. Here 1000 units become 24 pixels, so the
  // surface spans -1000 to 1000 on both axes.
  SetWindowExtEx(s.dc, 1000, 1000, nullptr);
  // The negative height makes y grow upwards: with the origin at (24, 24), the point (0, 700) lies
  // 16.8 pixels above the centre.
  SetViewportExtEx(s.dc, 24, -24, nullptr);
  SetViewportOrgEx(s.dc, 24, 24, nullptr);
  {
    // Width 0 gives a pen one pixel wide whatever the mapping.
    Tools t(s.dc, CreatePen(PS_SOLID, 0, kPen), RGB(255, 255, 0));
    Ellipse(s.dc, -950, 950, 950, -950);
  }
  {
    Tools t(s.dc, CreatePen(PS_SOLID, 0, kPen), kPen);
    for (int i = 0; i < 12; ++i) {
      const double a = i * 3.14159265358979 / 6;
      // Sine for x and cosine for y measure the angle clockwise from twelve o'clock: i = 0 gives
      // (0, 800), i = 1 gives (400, 693) and i = 3 gives (800, 0).
      const int x = static_cast<int>(lround(800 * sin(a))),
                y = static_cast<int>(lround(800 * cos(a)));
      // A tick is 80 units square, a little under two pixels, so its size on the surface depends
      // on how its corners round.
      Rectangle(s.dc, x - 40, y + 40, x + 40, y - 40);
    }
  }
  {
    // Pen widths are logical too: 120 units come to 2.88 pixels, and the 60 of the minute hand to
    // 1.44.
    HPEN wide = CreatePen(PS_SOLID, 120, kBrush);
    HGDIOBJ old = SelectObject(s.dc, wide);
    const POINT hour[] = {{0, 0}, {350, 350}};
    Polyline(s.dc, hour, 2);
    SelectObject(s.dc, old);
    DeleteObject(wide);
    LOGBRUSH lb = {BS_SOLID, kOther, 0};
    // Flat caps stop the stroke at its end points, where the hour hand's CreatePen pen has round
    // ends reaching past them.
    HPEN geometric = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 60, &lb, 0, nullptr);
    old = SelectObject(s.dc, geometric);
    const POINT minute[] = {{0, 0}, {0, 700}};
    Polyline(s.dc, minute, 2);
    SelectObject(s.dc, old);
    DeleteObject(geometric);
  }
  read(s, "clock");
}

void grid() {
  Surface s(40, 32);
  SetMapMode(s.dc, MM_LOMETRIC);
  // MM_LOMETRIC has y growing upwards in tenths of a millimetre, so the origin is moved to the
  // bottom left for positive coordinates to land on the surface.
  SetViewportOrgEx(s.dc, 0, 32, nullptr);
  // The device's top right corner, turned into logical units, gives the width and height of the
  // surface. They depend on the device's resolution, so they are reported and also bound the loops
  // below.
  POINT corner = {40, 0};
  DPtoLP(s.dc, &corner, 1);
  report::line("grid.corner", report::num(corner.x) + "," + report::num(corner.y));
  HPEN pen = CreatePen(PS_SOLID, 0, kPen);
  HGDIOBJ old = SelectObject(s.dc, pen);
  for (int x = 0; x <= corner.x; x += 30) {
    MoveToEx(s.dc, x, 0, nullptr);
    LineTo(s.dc, x, corner.y);
  }
  for (int y = 0; y <= corner.y; y += 30) {
    MoveToEx(s.dc, 0, y, nullptr);
    LineTo(s.dc, corner.x, y);
  }
  SelectObject(s.dc, old);
  DeleteObject(pen);
  {
    Tools t(s.dc, CreatePen(PS_SOLID, 0, kBrush), kOther);
    // With y upwards, 20 is the lower edge and 50 the upper. The box straddles the grid lines at x
    // = 60 and y = 30 and is drawn after them, so it covers their crossing.
    Rectangle(s.dc, 45, 20, 75, 50);
  }
  read(s, "grid");
}

// The square turned by `degrees` about (20, 20), drawn by `draw`.
template <class Draw>
void turned(const std::string& key, double degrees, Draw draw) {
  Surface s(40, 40);
  // SetWorldTransform fails unless the DC is in advanced mode.
  SetGraphicsMode(s.dc, GM_ADVANCED);
  const double r = degrees * 3.14159265358979 / 180;
  // The fields are eM11, eM12, eM21, eM22, eDx and eDy, with x' = x * eM11 + y * eM21 + eDx and y'
  // = x * eM12 + y * eM22 + eDy. At 30 degrees (12, 0) goes to about (30.4, 26), which is
  // clockwise on the screen because y grows downwards.
  const XFORM x = {static_cast<FLOAT>(cos(r)),
                   static_cast<FLOAT>(sin(r)),
                   static_cast<FLOAT>(-sin(r)),
                   static_cast<FLOAT>(cos(r)),
                   20,
                   20};
  report::arm();
  report::line(key + ".set", report::num(SetWorldTransform(s.dc, &x)));
  {
    Tools t(s.dc, CreatePen(PS_SOLID, 0, kPen), kBrush);
    draw(s.dc);
  }
  read(s, key);
}

void turned_shapes() {
  // The rectangle and the polygon below share the same four corners, so their pixels can be
  // compared directly.
  turned("turned.rectangle", 30, [](HDC dc) { Rectangle(dc, -12, -12, 12, 12); });
  turned("turned.polygon", 30, [](HDC dc) {
    const POINT p[] = {{-12, -12}, {12, -12}, {12, 12}, {-12, 12}};
    Polygon(dc, p, 4);
  });
  turned("turned.ellipse", 30, [](HDC dc) { Ellipse(dc, -16, -8, 16, 8); });
  // The rays run through opposite corners of the box, which leaves half of the ellipse.
  turned("turned.pie", 30, [](HDC dc) { Pie(dc, -16, -8, 16, 8, 16, -8, -16, 8); });
  // A quarter turn makes the 24 x 12 box 12 wide and 24 high, from (14, 8) to (26, 32). The cosine
  // comes out tiny rather than exactly zero, because the angle is computed from a rounded pi.
  turned("turned.quarter", 90, [](HDC dc) { Rectangle(dc, -12, -6, 12, 6); });
  // At 0 degrees the transform merely moves the origin to (20, 20), so this case and those after
  // it show what advanced mode itself changes, such as Rectangle including its right and bottom
  // edges.
  turned("turned.advanced_box", 0, [](HDC dc) { Rectangle(dc, -10, -6, 10, 6); });
  turned("turned.advanced_ellipse", 0, [](HDC dc) { Ellipse(dc, -10, -6, 10, 6); });
  turned("turned.advanced_round_rect", 0, [](HDC dc) { RoundRect(dc, -10, -6, 10, 6, 8, 6); });
  turned("turned.advanced_pie", 0, [](HDC dc) { Pie(dc, -10, -6, 10, 6, 10, -6, -10, 6); });
  turned("turned.advanced_fill", 0, [](HDC dc) {
    RECT r = {-10, -6, 10, 6};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  });
}

// MM_ANISOTROPIC: one logical unit 2 pixels across and 3 down; the x axis
// flipped when `flip_x`, the y axis when `flip_y`.
void anisotropic(HDC dc, bool flip_x, bool flip_y) {
  // The mode comes first, since the fixed mapping modes ignore calls that set extents.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, flip_x ? -20 : 20, flip_y ? -30 : 30, nullptr);
  // The flipped origins keep the drawing on a 40 x 36 surface with the margins mirrored: x = 1
  // falls at 6 plain and 34 flipped, x = 15 at 34 and 6.
  SetViewportOrgEx(dc, flip_x ? 36 : 4, flip_y ? 34 : 2, nullptr);
}

void scaled_fills() {
  struct Flip {
    const char* key;
    bool x, y;
  } flips[] = {{"plain", false, false},
               {"flip_x", true, false},
               {"flip_y", false, true},
               {"flip_both", true, true}};
  for (const Flip& f : flips) {
    const std::string key = std::string("scaled.") + f.key;
    Surface s(40, 36);
    anisotropic(s.dc, f.x, f.y);
    // Plain, this covers device (6, 5) to (16, 14). With x flipped its edges map to 34 and 24, so
    // left and right change places.
    RECT r = {1, 1, 6, 4};
    HBRUSH red = CreateSolidBrush(kBrush), green = CreateSolidBrush(kOther);
    FillRect(s.dc, &r, red);
    RECT frame = {7, 1, 13, 5};
    // FrameRect's border is one logical unit thick, which here means 2 pixels on the upright sides
    // and 3 on the level ones.
    FrameRect(s.dc, &frame, green);
    RECT inverted = {2, 6, 5, 9};
    InvertRect(s.dc, &inverted);
    HGDIOBJ old = SelectObject(s.dc, green);
    PatBlt(s.dc, 8, 6, 4, 3, PATCOPY);
    // Negative sizes extend the block left and up from its starting point, towards (14, 8) in
    // logical units, clear of the block before it.
    PatBlt(s.dc, 16, 10, -2, -2, PATCOPY);
    SelectObject(s.dc, old);
    // The point is logical, (34, 8) in device pixels when plain, but a single pixel is set, not
    // the 2 x 3 block a logical unit covers.
    report::line(key + ".set_pixel", report::color(SetPixel(s.dc, 15, 2, kPen)));
    // This asks for a corner of the red fill, device (6, 5) plain and (34, 31) with both flips, so
    // it shows which edges a flipped fill takes in.
    report::line(key + ".get_pixel", report::color(GetPixel(s.dc, 1, 1)));
    DeleteObject(red);
    DeleteObject(green);
    read(s, key);
  }
}

void scaled_shapes() {
  struct Case {
    const char* key;
    int kind;  // 0 Rectangle, 1 Ellipse, 2 RoundRect, 3 Arc, 4 Pie, 5 Chord, 6 AngleArc
    bool flip;
  } cases[] = {{"rectangle", 0, false},  {"rectangle_flipped", 0, true},
               {"ellipse", 1, false},    {"ellipse_flipped", 1, true},
               {"round_rect", 2, false}, {"round_rect_flipped", 2, true},
               {"arc", 3, false},        {"arc_flipped", 3, true},
               {"pie", 4, false},        {"chord", 5, true},
               {"angle_arc", 6, false},  {"angle_arc_flipped", 6, true}};
  for (const Case& c : cases) {
    const std::string key = std::string("shape.") + c.key;
    Surface s(40, 36);
    anisotropic(s.dc, c.flip, c.flip);
    // This lives until the end of the iteration, past the read, and is destroyed before the
    // surface because it was declared after it.
    Tools t(s.dc, CreatePen(PS_SOLID, 0, kPen), kBrush);
    switch (c.kind) {
      case 0:
        // The box shared by kinds 0 to 5 maps to device (6, 5) to (34, 32), or with both flips to
        // x from 34 down to 6 and y from 31 down to 4.
        Rectangle(s.dc, 1, 1, 15, 10);
        break;
      case 1:
        Ellipse(s.dc, 1, 1, 15, 10);
        break;
      case 2:
        // The 6 x 4 corner ellipse becomes 12 x 12 pixels under the unequal scales, so the corners
        // are round on the surface.
        RoundRect(s.dc, 1, 1, 15, 10, 6, 4);
        break;
      case 3:
        Arc(s.dc, 1, 1, 15, 10, 15, 1, 1, 10);
        break;
      case 4:
        Pie(s.dc, 1, 1, 15, 10, 15, 1, 1, 10);
        break;
      case 5:
        Chord(s.dc, 1, 1, 15, 10, 15, 1, 1, 10);
        break;
      case 6:
        // AngleArc first draws a line from the current position to the start of its arc, here from
        // (1, 1) to (12, 5). It then leaves the position at the arc's end, (4, 5), while the other
        // shapes do not move it.
        MoveToEx(s.dc, 1, 1, nullptr);
        AngleArc(s.dc, 8, 5, 4, 0, 180);
        break;
    }
    POINT at = {};
    GetCurrentPositionEx(s.dc, &at);
    report::line(key + ".position", report::num(at.x) + "," + report::num(at.y));
    read(s, key);
  }
}

// Boxes whose corners the mapping puts between pixels: a third of a pixel
// past the whole pixel on either side, so that rounding the corners grows
// or shrinks the box, on one axis or both, and with an axis flipped.  The
// filled shapes and the arcs, with the arcs' rays through corners between
// pixels too.
void fractional_boxes() {
  // A corner lands at logical * viewport / window + origin. In "ellipse_grown" x runs from 37 / 3
  // = 12.33 to 65 / 3 = 21.67, which rounds to 12 and 22 and is wider than the true 9.33. In
  // "ellipse_shrunk" 12.67 and 21.33 round to 13 and 21, narrower than the true 8.67.
  struct Case {
    const char* key;
    int kind;            // 0 Ellipse, 1 RoundRect, 2 Arc, 3 Pie, 4 Chord
    // With a window extent of 2 over a viewport of 1, odd coordinates fall exactly midway between
    // pixels: 11 / 2 = 5.5 and 33 / 2 = 16.5. These rows show which way a tie rounds.
    int wx, wy, vx, vy;  // window and viewport extents
    // Rows with negative viewport extents move the origin to the far side to stay on the surface:
    // 36 - 65 / 3 = 14.33.
    int ox, oy;          // viewport origin
    int l, t, r, b;
    int x1, y1, x2, y2;  // rays, or a round rectangle's corner in x1, y1
  } cases[] = {
      {"ellipse_grown", 0, 3, 3, 1, 1, 0, 0, 37, 19, 65, 44, 0, 0, 0, 0},
      {"ellipse_grown_x", 0, 3, 3, 1, 1, 0, 0, 37, 20, 65, 43, 0, 0, 0, 0},
      {"ellipse_grown_y", 0, 3, 3, 1, 1, 0, 0, 38, 19, 64, 44, 0, 0, 0, 0},
      {"ellipse_shrunk", 0, 3, 3, 1, 1, 0, 0, 38, 20, 64, 43, 0, 0, 0, 0},
      {"ellipse_two_thirds", 0, 3, 3, 2, 2, 0, 0, 11, 11, 49, 41, 0, 0, 0, 0},
      {"ellipse_two_thirds_shrunk", 0, 3, 3, 2, 2, 0, 0, 10, 10, 50, 40, 0, 0, 0, 0},
      {"ellipse_halves", 0, 2, 2, 1, 1, 0, 0, 11, 11, 40, 31, 0, 0, 0, 0},
      {"ellipse_unequal", 0, 3, 3, 2, 1, 0, 0, 11, 37, 49, 65, 0, 0, 0, 0},
      {"ellipse_flipped", 0, 3, 3, -1, -1, 36, 34, 37, 19, 65, 44, 0, 0, 0, 0},
      {"ellipse_inverted_box", 0, 3, 3, 1, 1, 0, 0, 65, 44, 37, 19, 0, 0, 0, 0},
      {"ellipse_half", 0, 2, 1, 1, 1, 0, 0, 4, 10, 33, 30, 0, 0, 0, 0},
      {"ellipse_half_inverted", 0, 2, 1, 1, 1, 0, 0, 33, 10, 4, 30, 0, 0, 0, 0},
      {"ellipse_half_flipped", 0, 2, 1, -1, 1, 36, 0, 3, 10, 32, 30, 0, 0, 0, 0},
      {"ellipse_half_flipped_inverted", 0, 2, 1, -1, 1, 36, 0, 32, 10, 3, 30, 0, 0, 0, 0},
      {"round_rect", 1, 3, 3, 2, 2, 0, 0, 11, 11, 49, 41, 13, 10, 0, 0},
      {"round_rect_whole_corners", 1, 3, 3, 1, 1, 0, 0, 37, 19, 65, 44, 28, 25, 0, 0},
      {"arc", 2, 3, 3, 2, 2, 0, 0, 11, 11, 49, 41, 49, 11, 11, 41},
      {"pie", 3, 3, 3, 2, 2, 0, 0, 11, 11, 49, 41, 50, 20, 20, 50},
      {"chord", 4, 3, 3, 1, 1, 0, 0, 37, 19, 65, 44, 65, 19, 37, 44},
  };
  for (const Case& c : cases) {
    const std::string key = std::string("fraction.") + c.key;
    Surface s(40, 36);
    SetMapMode(s.dc, MM_ANISOTROPIC);
    SetWindowExtEx(s.dc, c.wx, c.wy, nullptr);
    SetViewportExtEx(s.dc, c.vx, c.vy, nullptr);
    SetViewportOrgEx(s.dc, c.ox, c.oy, nullptr);
    Tools t(s.dc, CreatePen(PS_SOLID, 0, kPen), kBrush);
    switch (c.kind) {
      case 0:
        Ellipse(s.dc, c.l, c.t, c.r, c.b);
        break;
      case 1:
        // Here x1 and y1 are the corner ellipse's width and height. In "round_rect_whole_corners"
        // they are 28 and 25, the size of the box itself, so the corners meet and no straight side
        // remains.
        RoundRect(s.dc, c.l, c.t, c.r, c.b, c.x1, c.y1);
        break;
      case 2:
        Arc(s.dc, c.l, c.t, c.r, c.b, c.x1, c.y1, c.x2, c.y2);
        break;
      case 3:
        Pie(s.dc, c.l, c.t, c.r, c.b, c.x1, c.y1, c.x2, c.y2);
        break;
      case 4:
        Chord(s.dc, c.l, c.t, c.r, c.b, c.x1, c.y1, c.x2, c.y2);
        break;
    }
    read(s, key);
  }
  // A clock's hub as a program lays it out: a window of three units a
  // pixel about an origin far from the box.
  Surface s(40, 36);
  SetMapMode(s.dc, MM_ANISOTROPIC);
  SetWindowExtEx(s.dc, 3, 3, nullptr);
  SetViewportExtEx(s.dc, 1, 1, nullptr);
  // Taking 600 and 120 away from the box below leaves 37, 19, 65, 44, the same box as
  // "ellipse_grown". The device coordinates are therefore equal and only the route to them
  // differs.
  SetWindowOrgEx(s.dc, 600, 120, nullptr);
  {
    Tools t(s.dc, CreatePen(PS_SOLID, 0, kPen), kBrush);
    Ellipse(s.dc, 637, 139, 665, 164);
  }
  read(s, "fraction.hub");
}

void scaled_lines() {
  struct Case {
    const char* key;
    // Take care when copying rows: in fractional_boxes the fields of these names are window
    // extents. In "wide_x" a unit is 3 pixels across and 1 down, so a pen width of 2 has no single
    // size in pixels.
    int wx, wy;  // viewport extents over window extents of 10
    int width;
    bool geometric;
  } cases[] = {{"wide_x", 30, 10, 2, false},   {"wide_y", 10, 30, 2, false},
               {"cosmetic", 30, 30, 0, false}, {"one", 30, 30, 1, false},
               {"geometric", 20, 40, 2, true}, {"geometric_flip", -20, 40, 2, true}};
  for (const Case& c : cases) {
    const std::string key = std::string("line.") + c.key;
    Surface s(40, 40);
    SetMapMode(s.dc, MM_ANISOTROPIC);
    SetWindowExtEx(s.dc, 10, 10, nullptr);
    SetViewportExtEx(s.dc, c.wx, c.wy, nullptr);
    SetViewportOrgEx(s.dc, c.wx < 0 ? 36 : 4, 4, nullptr);
    HPEN pen;
    if (c.geometric) {
      LOGBRUSH lb = {BS_SOLID, kPen, 0};
      pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, c.width, &lb, 0, nullptr);
    } else {
      // Width 0 stays one pixel at any scale, while width 1 is one logical unit and follows the
      // mapping, which is what "cosmetic" and "one" set side by side.
      pen = CreatePen(PS_SOLID, c.width, kPen);
    }
    HGDIOBJ old = SelectObject(s.dc, pen);
    const POINT across[] = {{1, 2}, {8, 2}};
    const POINT down[] = {{3, 4}, {3, 9}};
    Polyline(s.dc, across, 2);
    Polyline(s.dc, down, 2);
    const POINT fan[] = {{6, 4}, {9, 7}, {9, 9}, {5, 8}};
    // PolylineTo starts at the current position, which the Polyline calls above neither use nor
    // move. On this new surface that is the logical origin, so the fan begins with a line from (0,
    // 0) to (6, 4).
    PolylineTo(s.dc, fan, 4);
    SelectObject(s.dc, old);
    DeleteObject(pen);
    read(s, key);
  }
}

void scaled_polygons() {
  Surface s(40, 36);
  anisotropic(s.dc, false, true);
  Tools t(s.dc, CreatePen(PS_SOLID, 0, kPen), kBrush);
  const POINT tri[] = {{1, 1}, {8, 1}, {4, 6}, {10, 2}, {16, 2}, {13, 8}};
  // The counts split the one point array in order and must add up to its length: points 0 to 2
  // make the first triangle and 3 to 5 the second.
  const INT counts[] = {3, 3};
  PolyPolygon(s.dc, tri, counts, 2);
  const POINT lines[] = {{1, 8}, {6, 10}, {9, 8}, {15, 10}};
  const DWORD line_counts[] = {2, 2};
  PolyPolyline(s.dc, lines, line_counts, 2);
  read(s, "polygons");
  Surface curve(40, 36);
  anisotropic(curve.dc, false, true);
  HPEN pen = CreatePen(PS_SOLID, 0, kPen);
  HGDIOBJ old = SelectObject(curve.dc, pen);
  const POINT bezier[] = {{1, 10}, {4, 6}, {8, 14}, {15, 10}};
  PolyBezier(curve.dc, bezier, 4);
  // PolyBezier leaves the current position alone, so it is moved to the first curve's end by hand
  // for the next curve to continue from there.
  MoveToEx(curve.dc, 15, 10, nullptr);
  const POINT more[] = {{12, 2}, {4, 1}, {2, 3}};
  // Three points are enough because the start is the current position. The call moves that
  // position to the last point, (2, 3), which is reported below before the mapping is dropped.
  PolyBezierTo(curve.dc, more, 3);
  POINT at = {};
  GetCurrentPositionEx(curve.dc, &at);
  report::line("bezier.position", report::num(at.x) + "," + report::num(at.y));
  SelectObject(curve.dc, old);
  DeleteObject(pen);
  read(curve, "bezier");
}

void transfers() {
  // A source of four coloured quarters, 8 x 8 pixels, in MM_TEXT.
  Surface src(8, 8);
  // Three quarters are painted; the bottom right one keeps what the surface starts with.
  src.fill(0, 0, 4, 4, kBrush);
  src.fill(4, 0, 8, 4, kOther);
  src.fill(0, 4, 4, 8, kPen);
  struct Case {
    const char* key;
    bool flip_x, flip_y;
    bool stretch;
    bool source_mapped;
  } cases[] = {{"bitblt", false, false, false, false},
               {"bitblt_flip_x", true, false, false, false},
               {"bitblt_flip_y", false, true, false, false},
               {"stretch", false, false, true, false},
               {"stretch_flip", true, true, true, false},
               {"bitblt_source_mapped", false, false, false, true}};
  for (const Case& c : cases) {
    const std::string key = std::string("blit.") + c.key;
    Surface s(40, 36);
    anisotropic(s.dc, c.flip_x, c.flip_y);
    if (c.source_mapped) {
      // Two logical units now make one source pixel, so the 6 x 6 block from (2, 2) is just 3 x 3
      // pixels from (1, 1), all within the red quarter.
      SetMapMode(src.dc, MM_ANISOTROPIC);
      SetWindowExtEx(src.dc, 2, 2, nullptr);
      SetViewportExtEx(src.dc, 1, 1, nullptr);
    }
    report::arm();
    BOOL ok;
    // Even BitBlt has to scale here: 6 x 6 destination units are 12 x 18 pixels, while an unmapped
    // source gives 6 x 6. StretchBlt spreads the whole 8 x 8 source over 16 x 18 pixels.
    if (c.stretch)
      ok = StretchBlt(s.dc, 2, 2, 8, 6, src.dc, 0, 0, 8, 8, SRCCOPY);
    else
      ok = BitBlt(s.dc, 2, 2, 6, 6, src.dc, c.source_mapped ? 2 : 1, c.source_mapped ? 2 : 1,
                  SRCCOPY);
    report::line(key + ".result", report::num(ok));
    // The source surface is shared by all the cases, so its mapping is undone before another case
    // can use it.
    if (c.source_mapped) reset(src.dc);
    read(s, key);
  }
}

void clipping() {
  struct Case {
    const char* key;
    bool flip;
  } cases[] = {{"plain", false}, {"flipped", true}};
  for (const Case& c : cases) {
    const std::string key = std::string("clip.") + c.key;
    Surface s(40, 36);
    anisotropic(s.dc, c.flip, c.flip);
    report::line(key + ".intersect", report::num(IntersectClipRect(s.dc, 2, 2, 14, 10)));
    // The hole lies wholly inside the clip, so the region is no longer a plain rectangle but its
    // bounding box stays the same.
    report::line(key + ".exclude", report::num(ExcludeClipRect(s.dc, 5, 4, 8, 7)));
    RECT box = {};
    const int kind = GetClipBox(s.dc, &box);
    report::line(key + ".box", report::num(kind) + " " + rect_text(box));
    report::line(key + ".pt_inside", report::num(PtVisible(s.dc, 3, 3)));
    report::line(key + ".pt_hole", report::num(PtVisible(s.dc, 6, 5)));
    report::line(key + ".pt_outside", report::num(PtVisible(s.dc, 15, 3)));
    // The first rectangle overlaps the clip's corner by one unit each way, 13 to 14 and 9 to 10.
    // The second starts beyond 14 and 10, so it misses.
    RECT probe = {13, 9, 20, 20}, away = {15, 11, 20, 20};
    report::line(key + ".rect_visible", report::num(RectVisible(s.dc, &probe)));
    report::line(key + ".rect_away", report::num(RectVisible(s.dc, &away)));
    // The offset is logical: one unit moves the clip by 2 pixels and 3 pixels, and the other way
    // when flipped. It follows the queries, whose points are chosen for the clip before it moves.
    report::line(key + ".offset", report::num(OffsetClipRgn(s.dc, 1, 1)));
    HBRUSH red = CreateSolidBrush(kBrush);
    // Far larger than the surface, so the red left behind is the exact shape of the clip.
    RECT all = {-100, -100, 100, 100};
    FillRect(s.dc, &all, red);
    DeleteObject(red);
    read(s, key);
  }
}

void regions() {
  Surface s(40, 36);
  anisotropic(s.dc, false, false);
  // A region selected as a clip is taken in device pixels, whatever the mapping.
  HRGN device = CreateRectRgn(30, 20, 38, 30);
  report::line("region.select", report::num(ExtSelectClipRgn(s.dc, device, RGN_OR)));
  RECT box = {};
  const int kind = GetClipBox(s.dc, &box);
  report::line("region.box", report::num(kind) + " " + rect_text(box));
  // GetClipRgn writes into an existing region, so an empty one is made first. The box of this copy
  // is in device pixels, while GetClipBox above answers in logical units.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  report::line("region.get", report::num(GetClipRgn(s.dc, copy)));
  RECT copy_box = {};
  GetRgnBox(copy, &copy_box);
  report::line("region.get_box", rect_text(copy_box));
  SelectClipRgn(s.dc, nullptr);
  HBRUSH green = CreateSolidBrush(kOther), red = CreateSolidBrush(kBrush);
  // Regions handed to the drawing calls are read in logical units, unlike clips: this one covers
  // device (6, 5) to (14, 14).
  HRGN logical = CreateRectRgn(1, 1, 5, 4);
  FillRgn(s.dc, logical, green);
  HRGN frame = CreateRectRgn(7, 1, 13, 6);
  // The border's width and height are logical as well, so it is 2 pixels thick across and 3 down.
  FrameRgn(s.dc, frame, red, 1, 1);
  HRGN inverted = CreateRectRgn(2, 6, 6, 9);
  InvertRgn(s.dc, inverted);
  HGDIOBJ old = SelectObject(s.dc, red);
  HRGN painted = CreateRectRgn(9, 7, 12, 10);
  PaintRgn(s.dc, painted);
  SelectObject(s.dc, old);
  // The clip is in device pixels again, so the oversized fill below is confined to the 8 x 10
  // block at (30, 20).
  SelectClipRgn(s.dc, device);
  RECT all = {-100, -100, 100, 100};
  FillRect(s.dc, &all, green);
  // Selecting a clip copies the region, so the handles still belong to this function.
  for (HRGN r : {device, copy, logical, frame, inverted, painted}) DeleteObject(r);
  DeleteObject(green);
  DeleteObject(red);
  read(s, "region");
}

void flood() {
  Surface s(40, 36);
  anisotropic(s.dc, false, false);
  {
    Tools t(s.dc, CreatePen(PS_SOLID, 0, kPen), RGB(255, 255, 255));
    Rectangle(s.dc, 1, 1, 12, 8);
  }
  HBRUSH red = CreateSolidBrush(kBrush);
  HGDIOBJ old = SelectObject(s.dc, red);
  // The fill starts at device (10, 11), inside the white box, and spreads with the selected brush
  // until it meets the outline, so the colour given must be the pen's.
  report::line("flood.result", report::num(FloodFill(s.dc, 3, 3, kPen)));
  SelectObject(s.dc, old);
  DeleteObject(red);
  read(s, "flood");
}

void dibs() {
  // A 4 x 4 DIB, top-down, in four colours a row.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 4;
  // A negative height means that the first row in memory is the top one.
  info.bmiHeader.biHeight = -4;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  DWORD bits[16];
  // DIB pixels are 0x00RRGGBB, the reverse of a COLORREF's byte order, so 0xFF0000 here is the red
  // of kBrush.
  const DWORD colors[] = {0xFF0000, 0x00A000, 0x0000FF, 0x000000};
  // Dividing by four gives the row: pixels 0 to 3 are red and 12 to 15 black.
  for (int i = 0; i < 16; ++i) bits[i] = colors[i / 4];
  struct Case {
    const char* key;
    bool flip;
    bool stretch;
  } cases[] = {{"to_device", false, false},
               {"to_device_flipped", true, false},
               {"stretch", false, true},
               {"stretch_flipped", true, true}};
  for (const Case& c : cases) {
    const std::string key = std::string("dib.") + c.key;
    Surface s(40, 36);
    anisotropic(s.dc, c.flip, c.flip);
    int lines;
    // StretchDIBits scales to 8 x 6 logical units, 16 x 18 pixels. SetDIBitsToDevice maps just the
    // starting point, (10, 11) when plain, and keeps the image at 4 x 4 pixels.
    if (c.stretch)
      lines = StretchDIBits(s.dc, 2, 2, 8, 6, 0, 0, 4, 4, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    else
      lines = SetDIBitsToDevice(s.dc, 3, 3, 4, 4, 0, 0, 0, 4, bits, &info, DIB_RGB_COLORS);
    report::line(key + ".lines", report::num(lines));
    read(s, key);
  }
}

}  // namespace

// Each routine makes its own surfaces, so their order here affects nothing but the order of the
// report, which has to be begun first.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  clock_face();
  grid();
  turned_shapes();
  scaled_fills();
  scaled_shapes();
  fractional_boxes();
  scaled_lines();
  scaled_polygons();
  transfers();
  clipping();
  regions();
  flood();
  dibs();
  return 0;
}
