// Flood fills: what stops them (the border or surface colour, the clip,
// diagonal gaps), corridors that turn back on themselves (a maze and a
// spiral), fills whose brush keeps the colour they follow, the brush's
// mix, hatch and origin, rows of every width around the mask's words, the
// fourth byte of 32-bit sections, and a 4096 x 4096 surface filled with
// the pending spans bounded.  Checked by reading the pixels back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "raster/flood.h"
#include "windows.h"

namespace {

constexpr COLORREF kWall = RGB(0, 0, 0);
constexpr COLORREF kFloor = RGB(255, 255, 255);
constexpr COLORREF kPaint = RGB(255, 0, 0);

// A memory context with a colour bitmap drawn from rows of text: '#' a
// wall pixel, anything else floor.  A red brush is selected.
struct Plan {
  int w = 0, h = 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HBRUSH red = CreateSolidBrush(kPaint);
  HGDIOBJ old_brush = nullptr;
  explicit Plan(const std::vector<std::string>& rows)
      : w(static_cast<int>(rows[0].size())), h(static_cast<int>(rows.size())) {
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    old_brush = SelectObject(dc, red);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(dc, x, y, rows[y][x] == '#' ? kWall : kFloor);
  }
  ~Plan() {
    SelectObject(dc, old_brush);
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(red);
  }
  // The pixels as text: '#' wall, '*' painted, '.' floor, '?' other.
  std::string map() const {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        out += c == kWall ? '#' : c == kPaint ? '*' : c == kFloor ? '.' : '?';
      }
      out += '\n';
    }
    return out;
  }
};

std::string joined(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& r : rows) out += r + '\n';
  return out;
}

TEST(GdiFlood, StartsThatFailAndThoseThatPaintNothing) {
  const std::vector<std::string> room = {
      "########",
      "#......#",
      "#......#",
      "########",
  };
  struct Case {
    const char* name;
    int x, y;
    COLORREF color;
    UINT type;
    BOOL result;
  };
  const Case cases[] = {
      {"start on the border colour", 0, 0, kWall, FLOODFILLBORDER, FALSE},
      {"start not of the surface colour", 0, 0, kFloor, FLOODFILLSURFACE, FALSE},
      {"start left of the surface", -1, 1, kWall, FLOODFILLBORDER, FALSE},
      {"start below the surface", 2, 4, kWall, FLOODFILLBORDER, FALSE},
      {"unknown fill type", 2, 2, kWall, 2, FALSE},
      {"border fill", 2, 2, kWall, FLOODFILLBORDER, TRUE},
      {"surface fill", 2, 2, kFloor, FLOODFILLSURFACE, TRUE},
  };
  for (const Case& k : cases) {
    Plan p(room);
    EXPECT_EQ(ExtFloodFill(p.dc, k.x, k.y, k.color, k.type), k.result) << k.name;
    EXPECT_EQ(p.map(), joined(k.result ? std::vector<std::string>{"########", "#******#",
                                                                  "#******#", "########"}
                                       : room))
        << k.name;
  }
  Plan p(room);
  EXPECT_FALSE(FloodFill(nullptr, 2, 2, kWall));
  EXPECT_FALSE(FloodFill(p.dc, 0, 1, kWall));
  // A null brush succeeds and paints nothing.
  SelectObject(p.dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(FloodFill(p.dc, 2, 2, kWall));
  EXPECT_EQ(p.map(), joined(room));
}

// Cells meet through their sides only: a diagonal of wall pixels seals.
TEST(GdiFlood, DiagonalGapsDoNotLetTheFillThrough) {
  Plan p({
      "#.....",
      ".#....",
      "..#...",
      "...#..",
      "....#.",
      ".....#",
  });
  EXPECT_TRUE(FloodFill(p.dc, 0, 5, kWall));
  EXPECT_EQ(p.map(),
            "#.....\n"
            "*#....\n"
            "**#...\n"
            "***#..\n"
            "****#.\n"
            "*****#\n");
}

// Corridors that run back past where they came from, upwards and
// downwards, both ways; the maze's two parts are filled one at a time and
// the other stays unpainted.
TEST(GdiFlood, MazeFillsEveryReachableCellOnly) {
  const std::vector<std::string> maze = {
      "###############", "#.....#.......#", "#.###.#.#####.#", "#.#...#.#...#.#",
      "#.#.###.#.#.#.#", "#.#.....#.#...#", "#.#######.#####", "#.........#...#",
      "###########.#.#", "#...........#.#", "###############",
  };
  struct Case {
    int x, y;
    std::vector<std::string> painted;
  };
  const Case cases[] = {
      {5,
       5,
       {
           "###############",
           "#*****#*******#",
           "#*###*#*#####*#",
           "#*#***#*#***#*#",
           "#*#*###*#*#*#*#",
           "#*#*****#*#***#",
           "#*#######*#####",
           "#*********#...#",
           "###########.#.#",
           "#...........#.#",
           "###############",
       }},
      {13,
       9,
       {
           "###############",
           "#.....#.......#",
           "#.###.#.#####.#",
           "#.#...#.#...#.#",
           "#.#.###.#.#.#.#",
           "#.#.....#.#...#",
           "#.#######.#####",
           "#.........#***#",
           "###########*#*#",
           "#***********#*#",
           "###############",
       }},
  };
  for (const Case& k : cases) {
    Plan p(maze);
    EXPECT_TRUE(FloodFill(p.dc, k.x, k.y, kWall));
    EXPECT_EQ(p.map(), joined(k.painted)) << k.x << "," << k.y;
  }
}

// A square spiral corridor, one pixel wide, from the rim to the centre:
// nested square walls two pixels apart, each inner one with a gap near its
// top-left corner and each corridor blocked just right of where it is
// entered, so that the one way on runs all the way round before it turns
// inwards.  Filled from the rim, every floor pixel is reached.
TEST(GdiFlood, SpiralCorridorIsFilledToTheCentre) {
  const int n = 41;
  std::vector<std::string> rows(n, std::string(n, '.'));
  for (int r = 0; 2 * r + 4 <= n - 1 - 2 * r; ++r) {
    const int a = 2 * r, b = n - 1 - 2 * r;
    for (int i = a; i <= b; ++i) rows[a][i] = rows[b][i] = rows[i][a] = rows[i][b] = '#';
    if (r > 0) rows[a][a + 1] = '.';  // the way in from the corridor outside
    rows[a + 1][a + 2] = '#';         // the corridor inside entered at a + 1 only
  }
  Plan p(rows);
  int floor = 0;
  for (const std::string& r : rows)
    for (char c : r) floor += c != '#';
  EXPECT_TRUE(FloodFill(p.dc, 1, 1, kWall));
  const std::string map = p.map();
  int painted = 0, left = 0;
  for (char c : map) painted += c == '*', left += c == '.';
  EXPECT_EQ(left, 0) << map;
  EXPECT_EQ(painted, floor);
  // The corridors are one path: blocking it just inside the rim seals the
  // rest off.
  Plan q(rows);
  SetPixel(q.dc, 1, 2, kWall);
  EXPECT_TRUE(FloodFill(q.dc, 1, 1, kWall));
  EXPECT_EQ(q.map().find('*', q.map().find('*') + 1), std::string::npos) << q.map();
}

// Following a colour the brush paints in itself, or a pattern holding it,
// the fill still ends.
TEST(GdiFlood, SurfaceFillWithTheSurfacesOwnColourEnds) {
  Plan p({
      "#####",
      "#...#",
      "#####",
  });
  HBRUSH white = CreateSolidBrush(kFloor);
  SelectObject(p.dc, white);
  EXPECT_TRUE(ExtFloodFill(p.dc, 1, 1, kFloor, FLOODFILLSURFACE));
  EXPECT_TRUE(FloodFill(p.dc, 1, 1, kWall));
  EXPECT_EQ(p.map(), "#####\n#...#\n#####\n");
  SelectObject(p.dc, p.red);
  DeleteObject(white);
}

// The brush paints through the mix, with its hatch and origin.
TEST(GdiFlood, PaintsTheBrushThroughTheMixFromTheBrushOrigin) {
  const std::vector<std::string> room = {
      "##########", "#........#", "#........#", "#........#", "#........#", "##########",
  };
  {
    Plan p(room);
    SetROP2(p.dc, R2_NOT);  // white becomes black: the room is all wall colour
    EXPECT_TRUE(FloodFill(p.dc, 3, 3, kWall));
    EXPECT_EQ(p.map(), joined(std::vector<std::string>(6, "##########")));
  }
  {
    Plan p(room);
    HBRUSH cross = CreateHatchBrush(HS_CROSS, kPaint);
    SelectObject(p.dc, cross);
    SetBkMode(p.dc, TRANSPARENT);
    SetBrushOrgEx(p.dc, 1, 1, nullptr);  // the lines at column 5 and row 4
    EXPECT_TRUE(FloodFill(p.dc, 3, 3, kWall));
    EXPECT_EQ(p.map(),
              "##########\n"
              "#....*...#\n"
              "#....*...#\n"
              "#....*...#\n"
              "#********#\n"
              "##########\n");
    SelectObject(p.dc, p.red);
    DeleteObject(cross);
  }
}

// The clip bounds the area: the fill does not pass a clip edge, nor cross
// a band the clip leaves out, even where the floor runs on.
TEST(GdiFlood, TheClipBoundsTheArea) {
  const std::vector<std::string> room = {
      "##########", "#........#", "#........#", "#........#", "##########",
  };
  {
    Plan p(room);
    IntersectClipRect(p.dc, 0, 0, 5, 5);
    EXPECT_FALSE(FloodFill(p.dc, 6, 2, kWall));  // outside the clip
    EXPECT_TRUE(FloodFill(p.dc, 2, 2, kWall));
    SelectClipRgn(p.dc, nullptr);
    EXPECT_EQ(p.map(),
              "##########\n"
              "#****....#\n"
              "#****....#\n"
              "#****....#\n"
              "##########\n");
  }
  {
    Plan p(room);
    ExcludeClipRect(p.dc, 4, 0, 6, 5);  // a band down the middle
    EXPECT_TRUE(FloodFill(p.dc, 7, 1, kWall));
    SelectClipRgn(p.dc, nullptr);
    EXPECT_EQ(p.map(),
              "##########\n"
              "#.....***#\n"
              "#.....***#\n"
              "#.....***#\n"
              "##########\n");
  }
  {
    // The clip leaves a ring: the fill goes round the hole.
    Plan p(room);
    ExcludeClipRect(p.dc, 3, 2, 7, 3);
    EXPECT_TRUE(FloodFill(p.dc, 1, 2, kWall));
    SelectClipRgn(p.dc, nullptr);
    EXPECT_EQ(p.map(),
              "##########\n"
              "#********#\n"
              "#**....**#\n"
              "#********#\n"
              "##########\n");
  }
}

TEST(GdiFlood, MonochromeBitmapsCompareInTheirOwnColours) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(8, 3, 1, 1, nullptr);  // all black
  SelectObject(dc, mono);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SetPixel(dc, 4, 0, RGB(255, 255, 255));
  SetPixel(dc, 4, 1, RGB(255, 255, 255));
  SetPixel(dc, 4, 2, RGB(255, 255, 255));
  // Dark grey is black on this surface: the fill follows the black cells.
  EXPECT_TRUE(ExtFloodFill(dc, 0, 0, RGB(40, 40, 40), FLOODFILLSURFACE));
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(GetPixel(dc, x, 1), x < 4 || x == 4 ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x;
  DeleteDC(dc);
  DeleteObject(mono);
}

// One row of floor holding one wall cell, for widths on either side of the
// mask's 64-cell words and with clips whose edges fall inside those words
// (a clip box starting off column 0, a band left out of the clip).  From
// the left end, or the right end where the left one is closed, both modes
// paint exactly the cells up to the wall or the band.
TEST(GdiFlood, OneWallCellBoundsRowsOfEveryWidth) {
  struct Case {
    const char* name;
    int width;
    int clip_left;     // IntersectClipRect from this column (0: none)
    int band0, band1;  // ExcludeClipRect of these columns (equal: none)
  };
  const Case cases[] = {
      {"5 wide", 5, 0, 0, 0},
      {"63 wide", 63, 0, 0, 0},
      {"64 wide", 64, 0, 0, 0},
      {"65 wide", 65, 0, 0, 0},
      {"130 wide", 130, 0, 0, 0},
      {"200 wide from column 3", 200, 3, 0, 0},
      {"200 wide from column 70", 200, 70, 0, 0},
      {"200 wide without 61 .. 66", 200, 0, 61, 67},
      {"150 wide without 100 .. 130", 150, 0, 100, 131},
      {"140 wide from 5 without 64", 140, 5, 64, 65},
  };
  for (const Case& k : cases) {
    for (const UINT type : {FLOODFILLBORDER, FLOODFILLSURFACE}) {
      for (int wall = 0; wall < k.width; ++wall) {
        Plan p({std::string(k.width, '.')});
        SetPixel(p.dc, wall, 0, kWall);
        std::string expected = p.map();  // read before the clip hides cells
        if (k.clip_left) IntersectClipRect(p.dc, k.clip_left, 0, k.width, 1);
        if (k.band1 > k.band0) ExcludeClipRect(p.dc, k.band0, 0, k.band1, 1);
        auto closed = [&](int x) {
          return x == wall || x < k.clip_left || (x >= k.band0 && x < k.band1);
        };
        const int start = closed(k.clip_left) ? k.width - 1 : k.clip_left;
        const int step = start == k.clip_left ? 1 : -1;
        for (int x = start; x >= 0 && x < k.width && !closed(x); x += step) expected[x] = '*';
        const bool opens = !closed(start);
        EXPECT_EQ(ExtFloodFill(p.dc, start, 0, type == FLOODFILLBORDER ? kWall : kFloor, type),
                  opens ? TRUE : FALSE)
            << k.name << " wall " << wall << " type " << type;
        SelectClipRgn(p.dc, nullptr);
        EXPECT_EQ(p.map(), expected) << k.name << " wall " << wall << " type " << type;
      }
    }
  }
}

// A 32-bit section's cells keep the fourth byte the program wrote, and the
// colour test takes the whole cell: a cell of the colour given with another
// fourth byte is another colour, to both modes.  The colour alone is
// compared on a 24-bit section, which holds no such byte.
TEST(GdiFlood, ThirtyTwoBitSectionsTellCellsApartByTheirFourthByte) {
  constexpr COLORREF kColour = RGB(0x30, 0x20, 0x10);
  const BYTE fourth[6] = {0x00, 0x00, 0x5A, 0x00, 0xFF, 0x01};
  struct Case {
    const char* name;
    WORD bits;
    int x;
    UINT type;
    BOOL result;
    const char* painted;  // '*' for each cell painted white
  };
  const Case cases[] = {
      {"surface fill stops at another fourth byte", 32, 0, FLOODFILLSURFACE, TRUE, "**...."},
      {"surface fill from another fourth byte", 32, 4, FLOODFILLSURFACE, FALSE, "......"},
      {"border fill inside another fourth byte", 32, 2, FLOODFILLBORDER, TRUE, "..*..."},
      {"border fill through the last cells", 32, 4, FLOODFILLBORDER, TRUE, "....**"},
      {"border fill from the colour itself", 32, 3, FLOODFILLBORDER, FALSE, "......"},
      {"24 bits: one colour", 24, 4, FLOODFILLSURFACE, TRUE, "******"},
      {"24 bits: all border", 24, 2, FLOODFILLBORDER, FALSE, "......"},
  };
  for (const Case& k : cases) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 6;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = k.bits;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr) << k.name;
    HGDIOBJ old_bitmap = SelectObject(dc, section);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    BYTE* b = static_cast<BYTE*>(bits);
    const int size = k.bits / 8;
    for (int x = 0; x < 6; ++x) {
      b[x * size] = 0x10, b[x * size + 1] = 0x20, b[x * size + 2] = 0x30;
      if (size == 4) b[x * size + 3] = fourth[x];
    }
    GdiFlush();
    EXPECT_EQ(ExtFloodFill(dc, k.x, 0, kColour, k.type), k.result) << k.name;
    GdiFlush();
    std::string painted;
    for (int x = 0; x < 6; ++x) {
      const bool white = b[x * size] == 0xFF && b[x * size + 1] == 0xFF && b[x * size + 2] == 0xFF;
      painted += white ? '*' : '.';
      // Cells left unpainted keep their fourth byte.
      if (size == 4 && !white) {
        EXPECT_EQ(b[x * size + 3], fourth[x]) << k.name << " cell " << x;
      }
    }
    EXPECT_EQ(painted, k.painted) << k.name;
    SelectObject(dc, old_brush);
    SelectObject(dc, old_bitmap);
    DeleteDC(dc);
    DeleteObject(section);
  }
}

// The search alone, over a mask as large as a 4096 x 4096 surface: the
// spans waiting at once stay within the width and height.
TEST(GdiFlood, SearchKeepsThePendingSpansBounded) {
  struct Case {
    const char* name;
    int blocked_every;  // every n-th column blocked on alternate rows (0: none)
  };
  const Case cases[] = {{"open surface", 0},
                        {"comb of columns", 2},
                        {"sparse comb", 7},
                        {"serpentine of columns", -1}};
  for (const Case& k : cases) {
    const int n = 4096;
    zorvic::raster::CellMask open;
    ASSERT_TRUE(open.reset(n, n));
    long long walls = 0;
    for (int y = 0; y < n; ++y) {
      open.set_run(y, 0, n);
      if (k.blocked_every > 0 && y % 2)
        for (int x = 1; x < n; x += k.blocked_every) open.clear_run(y, x, x + 1), ++walls;
    }
    if (k.blocked_every < 0) {
      // Every odd column a wall, open at the top or the bottom by turns:
      // one corridor, one cell wide, up and down the whole surface.
      for (int x = 1; x < n; x += 2)
        for (int y = 0; y < n; ++y)
          if (y != (x % 4 == 1 ? 0 : n - 1)) open.clear_run(y, x, x + 1), ++walls;
    }
    zorvic::raster::FloodStats stats;
    long long cells = 0;
    ASSERT_TRUE(zorvic::raster::flood(open, n / 2, n / 2, stats,
                                      [&](int, int x0, int x1) { cells += x1 - x0; }));
    EXPECT_EQ(cells, 1ll * n * n - walls) << k.name;
    EXPECT_LE(stats.peak_pending, static_cast<size_t>(2 * n)) << k.name;
    RecordProperty(std::string("peak_pending_") + std::to_string(&k - cases),
                   std::to_string(stats.peak_pending));
    for (int y = 0; y < n; y += 511) EXPECT_EQ(open.next_set(y, 0, n), n) << k.name << " row " << y;
  }
}

TEST(GdiFlood, WholeLargeSurface) {
  const int n = 4096;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(n, n, 1, 32, nullptr);  // black
  ASSERT_NE(bitmap, nullptr);
  SelectObject(dc, bitmap);
  HBRUSH red = CreateSolidBrush(kPaint);
  SelectObject(dc, red);
  SetPixel(dc, n - 1, n - 2, kFloor);  // a border pixel in a corner
  SetPixel(dc, n - 2, n - 1, kFloor);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(FloodFill(dc, n / 2, 7, kFloor));
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("fill_ms", std::to_string(ms));
  EXPECT_EQ(GetPixel(dc, 0, 0), kPaint);
  EXPECT_EQ(GetPixel(dc, n - 1, 0), kPaint);
  EXPECT_EQ(GetPixel(dc, 0, n - 1), kPaint);
  EXPECT_EQ(GetPixel(dc, n - 2, n - 2), kPaint);
  EXPECT_EQ(GetPixel(dc, n - 1, n - 1), RGB(0, 0, 0));  // cut off by the two border pixels
  EXPECT_EQ(GetPixel(dc, n - 1, n - 2), kFloor);
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(red);
}

}  // namespace
