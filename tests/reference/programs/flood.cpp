// Flood fills, read back: what stops them (the border or surface colour,
// the clip, diagonal gaps), a small maze, fills whose brush keeps the
// colour they follow, the mix, a hatch from an origin, the results of
// starts that fail, and the fourth byte of a 32-bit section's cells.
#include <windows.h>

#include <string.h>

#include "report.h"
#include "surface.h"

namespace {

// Rows of text as pixels: '#' black, anything else white.
void draw(Surface& s, const char* const* rows) {
  // Nothing here checks sizes: rows needs at least s.height strings, each at least s.width
  // characters long. The tables below match the surfaces they are drawn on, 11 by 9 for kMaze and
  // 10 by 5 for kRoom.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      SetPixel(s.dc, x, y, rows[y][x] == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255));
}

// Cells 1 to 3 of row 7 form a pocket walled off on all sides. A fill from (9, 7) that keeps to
// the corridors leaves them white, so the dump shows leaks as well as reach.
const char* const kMaze[] = {
    "###########", "#...#.....#", "#.#.#.###.#", "#.#...#...#", "#.#####.###",
    "#.....#...#", "#####.#.#.#", "#...#...#.#", "###########",
};

// The interior is x 1 to 8 and y 1 to 3, 24 white cells inside a black frame one pixel thick.
const char* const kRoom[] = {
    "##########", "#........#", "#........#", "#........#", "##########",
};

void maze() {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  Surface s(11, 9);
  draw(s, kMaze);
  HGDIOBJ old = SelectObject(s.dc, red);
  report::line("maze.result", report::num(FloodFill(s.dc, 9, 7, RGB(0, 0, 0))));
  report::pixels(s.dc, "maze", 0, 0, s.width, s.height);
  SelectObject(s.dc, old);

  Surface d(6, 6);
  // The black pixels touch only at their corners. Starting at (0, 5), a fill that steps to the
  // four edge neighbours stays in the 15 pixels below the diagonal, while one that also steps
  // diagonally would slip through to the other side.
  for (int i = 0; i < 6; ++i) SetPixel(d.dc, i, i, RGB(0, 0, 0));
  old = SelectObject(d.dc, red);
  report::line("diagonal.result", report::num(FloodFill(d.dc, 0, 5, RGB(0, 0, 0))));
  report::pixels(d.dc, "diagonal", 0, 0, d.width, d.height);
  // The brush must leave this context before it is deleted, since GDI does not delete a brush that
  // is still selected.
  SelectObject(d.dc, old);
  DeleteObject(red);
}

void results() {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  struct Case {
    const char* name;
    int x, y;
    COLORREF color;
    UINT type;
  };
  // The first five are starts or arguments that should give no fill: a black start pixel, a start
  // whose colour is not the one asked for, two points off the 10 by 5 surface, and a type that is
  // neither of the two constants. The last is an ordinary surface fill to compare with.
  const Case cases[] = {
      {"on_border", 0, 0, RGB(0, 0, 0), FLOODFILLBORDER},
      {"surface_other_colour", 0, 0, RGB(255, 255, 255), FLOODFILLSURFACE},
      {"outside", 12, 2, RGB(0, 0, 0), FLOODFILLBORDER},
      {"negative", -1, 2, RGB(0, 0, 0), FLOODFILLBORDER},
      {"bad_type", 3, 2, RGB(0, 0, 0), 2},
      {"surface", 3, 2, RGB(255, 255, 255), FLOODFILLSURFACE},
  };
  for (const Case& k : cases) {
    // A fresh room for each case, so that the dump shows the work of that one call.
    Surface s(10, 5);
    draw(s, kRoom);
    HGDIOBJ old = SelectObject(s.dc, red);
    report::arm();
    report::outcome(std::string("result.") + k.name,
                    report::num(ExtFloodFill(s.dc, k.x, k.y, k.color, k.type)));
    report::pixels(s.dc, std::string("result.") + k.name, 0, 0, s.width, s.height);
    SelectObject(s.dc, old);
  }
  Surface s(10, 5);
  draw(s, kRoom);
  SelectObject(s.dc, GetStockObject(NULL_BRUSH));
  report::line("result.null_brush", report::num(FloodFill(s.dc, 3, 2, RGB(0, 0, 0))));
  report::pixels(s.dc, "result.null_brush", 0, 0, s.width, s.height);
  // White painted over white leaves each filled pixel still matching the colour being followed. A
  // fill that knew visited pixels only by their changed colour would not finish, and since the
  // picture cannot change, only the result is reported.
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  SelectObject(s.dc, white);
  report::line("result.own_colour",
               report::num(ExtFloodFill(s.dc, 3, 2, RGB(255, 255, 255), FLOODFILLSURFACE)));
  // s lives to the end of the function, so a stock brush takes the place of white before white is
  // deleted.
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(white);
  DeleteObject(red);
}

void clipped() {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  {
    Surface s(10, 5);
    draw(s, kRoom);
    SelectObject(s.dc, red);
    // The right edge is exclusive, so x 0 to 4 stay drawable. The start at x 7 falls outside and
    // the one at x 2 inside. Both calls share one surface, so anything the first painted would
    // show in the single dump.
    IntersectClipRect(s.dc, 0, 0, 5, 5);
    report::line("clip.outside", report::num(FloodFill(s.dc, 7, 2, RGB(0, 0, 0))));
    report::line("clip.inside", report::num(FloodFill(s.dc, 2, 2, RGB(0, 0, 0))));
    // The clip is removed before reading back, because GetPixel returns CLR_INVALID for points
    // outside it.
    SelectClipRgn(s.dc, nullptr);
    report::pixels(s.dc, "clip.rect", 0, 0, s.width, s.height);
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  }
  {
    Surface s(10, 5);
    draw(s, kRoom);
    SelectObject(s.dc, red);
    // Columns 4 and 5 are cut out over the full height, leaving x 1 to 3 and x 6 to 8 unconnected.
    // Starting at x 7 shows whether the fill treats the gap as a wall.
    ExcludeClipRect(s.dc, 4, 0, 6, 5);
    report::line("clip.band", report::num(FloodFill(s.dc, 7, 1, RGB(0, 0, 0))));
    SelectClipRgn(s.dc, nullptr);
    report::pixels(s.dc, "clip.band", 0, 0, s.width, s.height);
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  }
  {
    Surface s(10, 5);
    draw(s, kRoom);
    SelectObject(s.dc, red);
    // Only x 3 to 6 of row 2 is cut out. From (1, 2) the far end of that row, x 7 and 8, can be
    // reached only round the hole, through row 1 or row 3.
    ExcludeClipRect(s.dc, 3, 2, 7, 3);
    report::line("clip.ring", report::num(FloodFill(s.dc, 1, 2, RGB(0, 0, 0))));
    SelectClipRgn(s.dc, nullptr);
    report::pixels(s.dc, "clip.ring", 0, 0, s.width, s.height);
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  }
  DeleteObject(red);
}

void brushes() {
  {
    Surface s(10, 5);
    draw(s, kRoom);
    SelectObject(s.dc, GetStockObject(GRAY_BRUSH));
    // XOR with the stock gray, 0x80 in each channel, turns white into 0x7F: 0xFF ^ 0x80.
    SetROP2(s.dc, R2_XORPEN);
    report::line("mix.result", report::num(FloodFill(s.dc, 3, 2, RGB(0, 0, 0))));
    report::pixels(s.dc, "mix", 0, 0, s.width, s.height);
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  }
  HBRUSH cross = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  // In OPAQUE mode the gaps between hatch lines take the blue background. In TRANSPARENT mode they
  // stay white, so filled pixels keep the followed colour and the fill must remember where it has
  // been.
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Surface s(10, 5);
    draw(s, kRoom);
    SelectObject(s.dc, cross);
    SetBkColor(s.dc, RGB(0, 0, 255));
    SetBkMode(s.dc, mode);
    SetBrushOrgEx(s.dc, 2, 1, nullptr);
    FloodFill(s.dc, 3, 2, RGB(0, 0, 0));
    report::pixels(s.dc, mode == OPAQUE ? "hatch.opaque" : "hatch.transparent", 0, 0, s.width,
                   s.height);
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  }
  DeleteObject(cross);
}

// A row of a 32-bit section in one colour with several fourth bytes: which
// cells each mode takes for that colour, from several starts.
void fourth_byte() {
  // If all 32 bits are compared, only cells 0, 1 and 3 equal the COLORREF, whose top byte is zero.
  // A border fill would then fail from 3, take cell 2 alone, and take 4 and 5 together. If the
  // fourth byte is ignored, all six cells match.
  const BYTE fourth[6] = {0x00, 0x00, 0x5A, 0x00, 0xFF, 0x01};
  struct Case {
    const char* name;
    int x;
    UINT type;
  };
  const Case cases[] = {{"surface.0", 0, FLOODFILLSURFACE},
                        {"surface.4", 4, FLOODFILLSURFACE},
                        {"border.2", 2, FLOODFILLBORDER},
                        {"border.3", 3, FLOODFILLBORDER},
                        {"border.4", 4, FLOODFILLBORDER}};
  for (const Case& k : cases) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 6;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old_bitmap = SelectObject(dc, section);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    BYTE* b = static_cast<BYTE*>(bits);
    for (int x = 0; x < 6; ++x) {
      // Bytes in memory run blue, green, red, so this is RGB(0x30, 0x20, 0x10). Read as a DWORD,
      // cell 0 is 0x00302010 and cell 2 is 0x5A302010.
      b[4 * x] = 0x10, b[4 * x + 1] = 0x20, b[4 * x + 2] = 0x30, b[4 * x + 3] = fourth[x];
    }
    GdiFlush();
    const BOOL result = ExtFloodFill(dc, k.x, 0, RGB(0x30, 0x20, 0x10), k.type);
    // GDI may batch drawing, so the fill has to be flushed before the section's memory is read
    // directly.
    GdiFlush();
    std::string cells;
    for (int x = 0; x < 6; ++x) {
      DWORD cell;
      memcpy(&cell, b + 4 * x, 4);
      cells += " " + report::hex(cell);
    }
    report::line(std::string("fourth.") + k.name, report::num(result) + ":" + cells);
    // Both old objects go back first, so the section is no longer selected when it is deleted.
    SelectObject(dc, old_brush);
    SelectObject(dc, old_bitmap);
    DeleteDC(dc);
    DeleteObject(section);
  }
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  maze();
  results();
  clipped();
  brushes();
  fourth_byte();
  return 0;
}
