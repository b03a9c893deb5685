// Polygons and polylines into 32-bit memory surfaces, read back: which
// pixels Polygon and PolyPolygon fill under each fill mode (triangles,
// diamonds, stars, self-crossing and nested figures, slivers, figures
// reaching off the surface), the outline drawn over the fill, the mix of
// the two, PolyPolyline and PolylineTo, the current position, and the
// count rules of each call.
#include <windows.h>

#include <string>
#include <vector>

#include "report.h"
#include "surface.h"

namespace {

// Runs GDI polygon and polyline calls on small memory surfaces and hands pixels, positions and
// return values to the report functions under text keys. One table of figures feeds both the
// drawing pass and the region pass, so the rows of a region can be set beside the "fill" pixels of
// the same figure and mode. The passes share no surface and no pen or brush, so they do not depend
// on each other's order; only report::begin has to come first.
const COLORREF kPen = RGB(0, 0, 255);
const COLORREF kBrush = RGB(255, 0, 0);

struct Figure {
  const char* key;
  std::vector<POINT> points;
  // Each entry takes that many points from the front of what is left: {4, 4} makes one figure of
  // points 0 to 3 and another of points 4 to 7, so the entries must not add up to more than the
  // points.
  std::vector<INT> counts;  // empty: one figure of all the points
};

// Point order matters as much as shape. In nested_opposite the inner box runs against the outer
// one, so its winding number is 1 - 1 = 0 and it is a hole in both modes; in nested_same it is 1 +
// 1 = 2, a hole under ALTERNATE but filled under WINDING.
const Figure kFigures[] = {
    {"triangle", {{1, 1}, {12, 3}, {4, 10}}, {}},
    {"triangle_ccw", {{4, 10}, {12, 3}, {1, 1}}, {}},
    {"thin", {{0, 0}, {17, 3}, {2, 1}}, {}},
    {"steep", {{3, 0}, {5, 15}, {4, 1}}, {}},
    {"diamond", {{6, 0}, {12, 6}, {6, 12}, {0, 6}}, {}},
    {"square", {{2, 2}, {10, 2}, {10, 8}, {2, 8}}, {}},
    {"bowtie", {{1, 1}, {12, 10}, {12, 1}, {1, 10}}, {}},
    {"star", {{7, 0}, {11, 13}, {0, 5}, {14, 5}, {3, 13}}, {}},
    {"spiral",
     {{0, 0}, {15, 0}, {15, 15}, {3, 15}, {3, 4}, {11, 4}, {11, 11}, {6, 11}, {6, 7}},
     {}},
    {"twice_round", {{8, 0}, {15, 8}, {8, 15}, {0, 8}, {8, 1}, {14, 8}, {8, 14}, {1, 8}}, {}},
    {"degenerate_line", {{1, 1}, {10, 10}}, {}},
    {"collinear", {{1, 1}, {5, 5}, {10, 10}, {3, 3}}, {}},
    {"repeated", {{2, 2}, {2, 2}, {12, 2}, {12, 2}, {7, 11}, {7, 11}}, {}},
    {"off_surface", {{-10, -4}, {30, 5}, {8, 40}}, {}},
    {"nested_opposite",
     {{1, 1}, {14, 1}, {14, 12}, {1, 12}, {4, 4}, {4, 9}, {11, 9}, {11, 4}},
     {4, 4}},
    {"nested_same", {{1, 1}, {14, 1}, {14, 12}, {1, 12}, {4, 4}, {11, 4}, {11, 9}, {4, 9}}, {4, 4}},
    {"overlapping", {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {5, 5}, {14, 5}, {14, 14}, {5, 14}}, {4, 4}},
    {"touching", {{1, 1}, {7, 1}, {7, 7}, {1, 7}, {7, 1}, {13, 1}, {13, 7}, {7, 7}}, {4, 4}},
};

void draw(HDC dc, const Figure& f) {
  if (f.counts.empty())
    Polygon(dc, f.points.data(), static_cast<int>(f.points.size()));
  else
    PolyPolygon(dc, f.points.data(), f.counts.data(), static_cast<int>(f.counts.size()));
}

// Each figure under both fill modes, with and without a pen, and with a
// wide pen, each on its own white 16 x 16 surface.
void figures() {
  for (const Figure& f : kFigures) {
    for (int mode : {ALTERNATE, WINDING}) {
      for (int pen_kind = 0; pen_kind < 3; ++pen_kind) {
        Surface s(16, 16);
        // Kind 0 creates no pen, kind 1 a pen one pixel wide and kind 2 one three wide; the same
        // index picks the key's suffix further down.
        HPEN pen = pen_kind == 0 ? nullptr : CreatePen(PS_SOLID, pen_kind == 1 ? 1 : 3, kPen);
        HBRUSH brush = CreateSolidBrush(kBrush);
        // NULL_PEN has to be selected explicitly, or the context's current pen would outline the
        // "fill" case.
        SelectObject(s.dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
        SelectObject(s.dc, brush);
        SetPolyFillMode(s.dc, mode);
        draw(s.dc, f);
        const char* pens[] = {"fill", "outline", "wide"};
        report::pixels(
            s.dc,
            std::string(f.key) + (mode == ALTERNATE ? ".alternate." : ".winding.") + pens[pen_kind],
            0, 0, s.width, s.height);
        // Stock objects go back in first, because a pen or brush must not be deleted while a
        // context has it selected.
        SelectObject(s.dc, GetStockObject(BLACK_PEN));
        SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
        if (pen) DeleteObject(pen);
        DeleteObject(brush);
      }
    }
  }
}

// The fill and the outline each go through the mix; a styled pen runs on
// around the figure's corners; a hatched brush fills it.
void mixes_and_styles() {
  const POINT triangle[] = {{1, 1}, {12, 3}, {4, 10}};
  {
    Surface s(16, 12);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
    SelectObject(s.dc, pen);
    SelectObject(s.dc, brush);
    // Under XOR, yellow turns a white pixel to RGB(0, 0, 255), and a second pass over the same
    // pixel turns it white again, so pixels touched by both fill and outline stand out.
    SetROP2(s.dc, R2_XORPEN);
    Polygon(s.dc, triangle, 3);
    report::pixels(s.dc, "xor", 0, 0, s.width, s.height);
    SelectObject(s.dc, GetStockObject(BLACK_PEN));
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
  }
  for (int style : {PS_DOT, PS_DASH, PS_DASHDOT}) {
    Surface s(16, 14);
    // The width stays at 1 because CreatePen gives dashes and dots only to pens no wider than
    // that.
    HPEN pen = CreatePen(style, 1, kPen);
    SelectObject(s.dc, pen);
    SelectObject(s.dc, GetStockObject(NULL_BRUSH));
    const POINT square[] = {{1, 1}, {13, 1}, {13, 11}, {1, 11}};
    Polygon(s.dc, square, 4);
    report::pixels(s.dc, "styled" + report::num(style), 0, 0, s.width, s.height);
    SelectObject(s.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
  {
    Surface s(20, 20);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0x80, 0));
    // No pen is selected here, so the outline comes from the context's own pen.
    SelectObject(s.dc, hatch);
    const POINT diamond[] = {{10, 0}, {19, 10}, {10, 19}, {0, 10}};
    Polygon(s.dc, diamond, 4);
    report::pixels(s.dc, "hatched", 0, 0, s.width, s.height);
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
  }
}

void polylines() {
  Surface s(20, 16);
  const POINT points[] = {{1, 1}, {8, 3}, {2, 9}, {18, 2}, {18, 14}, {10, 14}, {12, 6}};
  // The seven points split in order into a line of three, (1,1) to (2,9), and two of two: (18,2)
  // to (18,14), and (10,14) to (12,6).
  const DWORD counts[] = {3, 2, 2};
  PolyPolyline(s.dc, points, counts, 3);
  report::pixels(s.dc, "poly_polyline", 0, 0, s.width, s.height);

  Surface t(20, 16);
  MoveToEx(t.dc, 0, 15, nullptr);
  // The line starts at the current position (0,15), not at the first point, and leaves the
  // position at its last point, (2,9).
  PolylineTo(t.dc, points, 3);
  POINT p = {0, 0};
  GetCurrentPositionEx(t.dc, &p);
  report::line("polyline_to.position", report::num(p.x) + "," + report::num(p.y));
  LineTo(t.dc, 19, 0);
  // One point is enough, since the current position (19,0) supplies the start; the position then
  // becomes (18,14).
  PolylineTo(t.dc, points + 4, 1);
  GetCurrentPositionEx(t.dc, &p);
  report::line("polyline_to.position2", report::num(p.x) + "," + report::num(p.y));
  report::pixels(t.dc, "polyline_to", 0, 0, t.width, t.height);

  // Neither Polygon, PolyPolygon nor PolyPolyline moves the position.
  MoveToEx(t.dc, 3, 4, nullptr);
  // The pixels of t are already reported, so these calls only test the position, which should
  // still read 3,4.
  Polygon(t.dc, points, 3);
  const INT pcounts[] = {3, 2};
  PolyPolygon(t.dc, points, pcounts, 2);
  PolyPolyline(t.dc, points, counts, 3);
  GetCurrentPositionEx(t.dc, &p);
  report::line("position_kept", report::num(p.x) + "," + report::num(p.y));
}

// Tries counts at and below the smallest usable ones, null contexts and fill modes out of range.
// Each tested call has its own report::arm() directly before it, with set-up such as MoveToEx
// placed ahead of that.
void counts() {
  Surface s(8, 8);
  const POINT pts[8] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {2, 2}, {5, 2}, {5, 5}, {2, 5}};
  for (int n : {0, 1, 2, 3}) {
    report::arm();
    report::outcome("polygon.count" + report::num(n), report::num(Polygon(s.dc, pts, n)));
  }
  report::arm();
  report::outcome("polygon.no_dc", report::num(Polygon(nullptr, pts, 3)));
  struct Poly {
    const char* key;
    std::vector<INT> counts;
    // Kept apart from counts.size() so that a case can pass 0, 1 or -1 figures with a full array.
    // It must not exceed the array's length, or the call would read past its end.
    int figures;
  } polys[] = {{"3_1", {3, 1}, 2},  {"3_2", {3, 2}, 2}, {"2_2", {2, 2}, 2},    {"3_0", {3, 0}, 2},
               {"none", {3, 3}, 0}, {"one", {3, 3}, 1}, {"3_neg", {3, -1}, 2}, {"neg", {3, 3}, -1}};
  for (const Poly& p : polys) {
    report::arm();
    report::outcome("poly_polygon." + std::string(p.key),
                    report::num(PolyPolygon(s.dc, pts, p.counts.data(), p.figures)));
  }
  struct Lines {
    const char* key;
    std::vector<DWORD> counts;
    DWORD figures;
  } lines[] = {{"2_1", {2, 1}, 2},
               {"2_0", {2, 0}, 2},
               {"none", {2, 2}, 0},
               {"2_2", {2, 2}, 2},
               {"1", {1}, 1}};
  for (const Lines& l : lines) {
    report::arm();
    report::outcome("poly_polyline." + std::string(l.key),
                    report::num(PolyPolyline(s.dc, pts, l.counts.data(), l.figures)));
  }
  for (DWORD n : {0u, 1u, 3u}) {
    // Resetting to (4,4) each time makes a call that leaves the position alone visible; three
    // points that are drawn end at (6,6).
    MoveToEx(s.dc, 4, 4, nullptr);
    report::arm();
    report::outcome("polyline_to.count" + report::num(n), report::num(PolylineTo(s.dc, pts, n)));
    POINT p = {0, 0};
    GetCurrentPositionEx(s.dc, &p);
    report::line("polyline_to.count" + report::num(n) + ".position",
                 report::num(p.x) + "," + report::num(p.y));
  }
  report::arm();
  POINT p = {0, 0};
  report::outcome("position.no_dc", report::num(GetCurrentPositionEx(nullptr, &p)));

  // Read before the loop below sets a mode on this surface, otherwise it would not be the default.
  report::line("fill_mode.default", report::num(GetPolyFillMode(s.dc)));
  // SetPolyFillMode returns the previous mode, so the order of this list is part of the results:
  // ALTERNATE reports WINDING only because it follows it.
  for (int mode : {0, 3, WINDING, ALTERNATE}) {
    report::arm();
    report::outcome("fill_mode.set" + report::num(mode), report::num(SetPolyFillMode(s.dc, mode)));
  }
  report::arm();
  report::outcome("fill_mode.no_dc", report::num(SetPolyFillMode(nullptr, WINDING)));
  report::arm();
  report::outcome("fill_mode.get_no_dc", report::num(GetPolyFillMode(nullptr)));
}

// CreatePolygonRgn covers the pixels Polygon fills, under either mode.
void polygon_regions() {
  for (const Figure& f : kFigures) {
    // CreatePolygonRgn takes a single figure, so those with counts are skipped.
    if (!f.counts.empty()) continue;
    for (int mode : {ALTERNATE, WINDING}) {
      HRGN r = CreatePolygonRgn(f.points.data(), static_cast<int>(f.points.size()), mode);
      const std::string key =
          std::string("polygon_rgn.") + f.key + (mode == ALTERNATE ? ".alternate" : ".winding");
      for (int y = 0; y < 16; ++y) {
        std::string row;
        // Only the 16 x 16 square that figures() draws on is sampled, which cuts off_surface at
        // the same edges.
        for (int x = 0; x < 16; ++x) row += PtInRegion(r, x, y) ? '#' : '.';
        report::line(key + ".row" + (y < 10 ? "0" : "") + report::num(y), row);
      }
      DeleteObject(r);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  figures();
  mixes_and_styles();
  polylines();
  counts();
  polygon_regions();
  return 0;
}
