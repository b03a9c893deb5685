// Curves into 32-bit memory surfaces, read back: Arc, ArcTo, Pie and Chord
// in both arc directions over boxes of many sizes, AngleArc, PolyBezier and
// PolyBezierTo; the current position each leaves; the count rules of the
// Bezier calls and the arc direction's attribute.
#include <windows.h>

#include <string>

#include "report.h"
#include "surface.h"

namespace {

const COLORREF kPen = RGB(0, 0, 255);
const COLORREF kBrush = RGB(255, 0, 0);

enum class Kind { arc, arc_to, pie, chord };

void select(HDC dc, HPEN pen, HBRUSH brush) {
  SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
}

void release(HDC dc) {
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

BOOL draw(HDC dc, Kind kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  switch (kind) {
    case Kind::arc:
      return Arc(dc, l, t, r, b, x1, y1, x2, y2);
    case Kind::arc_to:
      return ArcTo(dc, l, t, r, b, x1, y1, x2, y2);
    case Kind::pie:
      return Pie(dc, l, t, r, b, x1, y1, x2, y2);
    case Kind::chord:
      return Chord(dc, l, t, r, b, x1, y1, x2, y2);
  }
  return FALSE;
}

const char* name(Kind kind) {
  switch (kind) {
    case Kind::arc:
      return "arc";
    case Kind::arc_to:
      return "arc_to";
    case Kind::pie:
      return "pie";
    case Kind::chord:
      return "chord";
  }
  return "";
}

// Each kind over square and oblong boxes, from a ray to the right of the
// centre to a ray above it (a quarter, counterclockwise; three quarters
// clockwise), and the whole ellipse (both rays the same).
void arcs() {
  const int sizes[][2] = {{3, 3}, {5, 5}, {8, 8}, {11, 11}, {16, 10}, {9, 14}, {24, 24}};
  for (Kind kind : {Kind::arc, Kind::pie, Kind::chord}) {
    for (const auto& size : sizes) {
      const int w = size[0], h = size[1];
      for (int direction : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
        for (int whole = 0; whole < 2; ++whole) {
          Surface s(w + 4, h + 4);
          HPEN pen = CreatePen(PS_SOLID, 1, kPen);
          HBRUSH brush = CreateSolidBrush(kBrush);
          select(s.dc, pen, brush);
          SetArcDirection(s.dc, direction);
          const int cx = 2 + w / 2, cy = 2 + h / 2;
          if (whole)
            draw(s.dc, kind, 2, 2, 2 + w, 2 + h, 100, cy, 100, cy);
          else
            draw(s.dc, kind, 2, 2, 2 + w, 2 + h, 100, cy, cx, -100);
          const std::string key = std::string(name(kind)) + "." + report::num(w) + "x" +
                                  report::num(h) + (direction == AD_CLOCKWISE ? ".cw" : ".ccw") +
                                  (whole ? ".whole" : ".part");
          report::pixels(s.dc, key, 0, 0, s.width, s.height);
          release(s.dc);
          DeleteObject(pen);
          DeleteObject(brush);
        }
      }
    }
  }
}

// Arcs at the edges of the rule that picks their pixels: boxes one to three
// pixels across (sweeps within one quarter of a two-pixel box and into the
// next), rays along a diagonal of the box's centre, straight down, up and
// left (through the pixels of an even box), in both directions.
void arc_edges() {
  struct Case {
    const char* key;
    int w, h, x1, y1, x2, y2;  // rays relative to the box's centre
  } cases[] = {{"thin1x6", 1, 6, 100, 0, 0, -100},     {"thin2x6", 2, 6, 100, 0, -100, 0},
               {"thin3x8", 3, 8, 100, -3, 0, 100},     {"flat7x2", 7, 2, 100, 0, -100, -1},
               {"flat9x3", 9, 3, -100, 0, 100, 1},     {"diagonal", 12, 12, 100, -100, -100, 100},
               {"down_left", 11, 14, 0, 100, -100, 0}, {"up6x6", 6, 6, 0, -100, 100, -37},
               {"left6x6", 6, 6, -100, 0, 100, -37},   {"across2x6", 2, 6, 37, 100, 100, -100},
               {"within2x6", 2, 6, 100, 0, 100, -100}, {"one1x6", 1, 6, 100, 0, -100, 37},
               {"flat5x1", 5, 1, 0, -100, 0, 100}};
  for (const Case& c : cases) {
    for (int direction : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
      Surface s(c.w + 4, c.h + 4);
      HPEN pen = CreatePen(PS_SOLID, 1, kPen);
      select(s.dc, pen, nullptr);
      SetArcDirection(s.dc, direction);
      const int cx = 2 + c.w / 2, cy = 2 + c.h / 2;
      Arc(s.dc, 2, 2, 2 + c.w, 2 + c.h, cx + c.x1, cy + c.y1, cx + c.x2, cy + c.y2);
      report::pixels(s.dc,
                     std::string("edge.") + c.key + (direction == AD_CLOCKWISE ? ".cw" : ".ccw"), 0,
                     0, s.width, s.height);
      release(s.dc);
      DeleteObject(pen);
    }
  }
}

// ArcTo draws a line from the current position to the arc's start and
// leaves the position at its end; Arc, Pie and Chord leave it alone.
void positions() {
  for (Kind kind : {Kind::arc, Kind::arc_to, Kind::pie, Kind::chord}) {
    Surface s(20, 20);
    MoveToEx(s.dc, 1, 18, nullptr);
    draw(s.dc, kind, 4, 4, 16, 16, 20, 10, 0, 10);
    POINT p = {0, 0};
    GetCurrentPositionEx(s.dc, &p);
    report::line(std::string(name(kind)) + ".position", report::num(p.x) + "," + report::num(p.y));
    if (kind == Kind::arc_to) report::pixels(s.dc, "arc_to.line", 0, 0, s.width, s.height);
  }
}

void angle_arcs() {
  struct Case {
    const char* key;
    DWORD radius;
    float start, sweep;
  } cases[] = {{"quarter", 8, 0, 90}, {"back", 8, 45, -90},        {"whole", 7, 0, 360},
               {"more", 7, 30, 450},  {"zero", 0, 10, 90},         {"no_sweep", 8, 60, 0},
               {"small", 2, 0, 270},  {"half_pixel", 5, 210, 360}, {"tiny", 1, 0, 180}};
  for (const Case& c : cases) {
    Surface s(24, 24);
    MoveToEx(s.dc, 1, 22, nullptr);
    report::arm();
    report::outcome(std::string("angle_arc.") + c.key,
                    report::num(AngleArc(s.dc, 12, 12, c.radius, c.start, c.sweep)));
    POINT p = {0, 0};
    GetCurrentPositionEx(s.dc, &p);
    report::line(std::string("angle_arc.") + c.key + ".position",
                 report::num(p.x) + "," + report::num(p.y));
    report::pixels(s.dc, std::string("angle_arc.") + c.key, 0, 0, s.width, s.height);
  }
}

void beziers() {
  const POINT points[] = {{1, 1}, {20, 2}, {2, 20}, {20, 20}, {25, 10}, {10, 2}, {28, 1}};
  {
    Surface s(30, 24);
    PolyBezier(s.dc, points, 4);
    report::pixels(s.dc, "bezier.one", 0, 0, s.width, s.height);
  }
  {
    Surface s(30, 24);
    PolyBezier(s.dc, points, 7);
    report::pixels(s.dc, "bezier.two", 0, 0, s.width, s.height);
  }
  {
    Surface s(30, 24);
    const POINT line[] = {{2, 3}, {9, 6}, {16, 9}, {23, 12}};
    PolyBezier(s.dc, line, 4);
    report::pixels(s.dc, "bezier.straight", 0, 0, s.width, s.height);
  }
  {
    Surface s(30, 24);
    MoveToEx(s.dc, 0, 23, nullptr);
    PolyBezierTo(s.dc, points + 1, 6);
    POINT p = {0, 0};
    GetCurrentPositionEx(s.dc, &p);
    report::line("bezier_to.position", report::num(p.x) + "," + report::num(p.y));
    report::pixels(s.dc, "bezier_to", 0, 0, s.width, s.height);
  }
  // Curves that pin the flattening: a straight curve whose slope is not a
  // whole number of 1/16 (not flat, so halved), one flat only because its
  // inner points lie within a pixel of the slope cut to 1/16, the same run
  // backward with an inner point level with its start (not flat), a
  // curve stepping one pixel across a long run, a loop, and one reaching
  // far beyond the surface.
  const struct {
    const char* key;
    POINT p[4];
  } rules[] = {
      {"uneven_line", {{2, 2}, {22, 4}, {42, 6}, {62, 8}}},
      {"cut_slope", {{2, 2}, {2, 2}, {42, 4}, {62, 8}}},
      {"backward_start", {{62, 8}, {62, 8}, {22, 4}, {2, 2}}},
      {"one_step", {{2, 3}, {30, 4}, {40, 4}, {62, 5}}},
      {"loop", {{4, 18}, {62, 2}, {2, 2}, {58, 18}}},
      {"far", {{-300, 10}, {100, -400}, {200, 400}, {60, 12}}},
  };
  for (const auto& r : rules) {
    Surface s(64, 20);
    PolyBezier(s.dc, r.p, 4);
    report::pixels(s.dc, std::string("bezier.rule.") + r.key, 0, 0, s.width, s.height);
  }
  // Curves whose pieces show the rest of the flatness test: a closed loop
  // (its ends level along both axes), pieces left flat or halved by the
  // step per whole pixel where a step per 1/16 would decide otherwise, and
  // curves reaching below zero, whose midpoints round differently there.
  const struct {
    const char* key;
    POINT p[4];
  } finer[] = {
      {"closed_loop", {{12, 7}, {0, 6}, {0, 15}, {12, 7}}},
      {"small_loop", {{1, 8}, {8, 15}, {15, 9}, {1, 8}}},
      {"pixel_step_flat", {{18, 58}, {25, 23}, {27, 14}, {45, 28}}},
      {"pixel_step_halved", {{9, 57}, {46, 37}, {34, 7}, {57, 31}}},
      {"pixel_step_tail", {{25, 28}, {37, 33}, {23, 49}, {15, 60}}},
      {"below_zero", {{-9, 38}, {20, 5}, {-9, -2}, {2, -4}}},
      {"above_top", {{14, -18}, {-9, 45}, {6, 38}, {24, -6}}},
  };
  for (const auto& r : finer) {
    Surface s(64, 64);
    PolyBezier(s.dc, r.p, 4);
    report::pixels(s.dc, std::string("bezier.fine.") + r.key, 0, 0, s.width, s.height);
  }
  Surface s(8, 8);
  for (DWORD n = 0; n <= 8; ++n) {
    MoveToEx(s.dc, 5, 5, nullptr);
    report::arm();
    report::outcome("bezier.count" + report::num(n), report::num(PolyBezier(s.dc, points, n)));
    POINT p = {0, 0};
    GetCurrentPositionEx(s.dc, &p);
    report::line("bezier.count" + report::num(n) + ".position",
                 report::num(p.x) + "," + report::num(p.y));
    MoveToEx(s.dc, 5, 5, nullptr);
    report::arm();
    report::outcome("bezier_to.count" + report::num(n), report::num(PolyBezierTo(s.dc, points, n)));
    GetCurrentPositionEx(s.dc, &p);
    report::line("bezier_to.count" + report::num(n) + ".position",
                 report::num(p.x) + "," + report::num(p.y));
  }
}

void direction() {
  Surface s(4, 4);
  report::line("direction.default", report::num(GetArcDirection(s.dc)));
  for (int d : {0, 3, AD_CLOCKWISE, AD_COUNTERCLOCKWISE}) {
    report::arm();
    report::outcome("direction.set" + report::num(d), report::num(SetArcDirection(s.dc, d)));
  }
  report::arm();
  report::outcome("direction.no_dc", report::num(SetArcDirection(nullptr, AD_CLOCKWISE)));
  report::arm();
  report::outcome("direction.get_no_dc", report::num(GetArcDirection(nullptr)));
  report::arm();
  report::outcome("arc.no_dc", report::num(Arc(nullptr, 0, 0, 4, 4, 0, 0, 4, 4)));
  report::arm();
  report::outcome("pie.no_dc", report::num(Pie(nullptr, 0, 0, 4, 4, 0, 0, 4, 4)));
  report::arm();
  report::outcome("bezier.no_dc", report::num(PolyBezier(nullptr, nullptr, 4)));
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  arcs();
  arc_edges();
  positions();
  angle_arcs();
  beziers();
  direction();
  return 0;
}
