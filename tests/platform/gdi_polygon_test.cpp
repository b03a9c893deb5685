// Polygon, PolyPolygon, PolyPolyline and PolylineTo, checked by reading the
// pixels back: the fill rule (pictures from Win32 for a triangle, a star
// under both modes, a self-crossing figure), every pixel of random figures
// against a per-pixel point-in-polygon model, coordinates near the int
// range, the outline over the fill and the mix of each, clipping, the
// count rules and the current position.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/polygon.h"
#include "windows.h"

namespace {

constexpr COLORREF kGround = RGB(255, 255, 255);
constexpr COLORREF kPen = RGB(0, 0, 255);
constexpr COLORREF kBrush = RGB(255, 0, 0);

struct Canvas {
  int w, h;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HPEN pen = nullptr;
  HBRUSH brush = CreateSolidBrush(kBrush);
  Canvas(int width, int height, bool with_pen, int pen_width = 1)
      : w(width), h(height), bitmap(CreateBitmap(w, h, 1, 32, nullptr)) {
    SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (with_pen) pen = CreatePen(PS_SOLID, pen_width, kPen);
    SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    SelectObject(dc, brush);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
    if (pen) DeleteObject(pen);
    DeleteObject(brush);
  }
  std::string map() const {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        out += c == kGround ? '.' : c == kPen ? 'P' : c == kBrush ? 'B' : '?';
      }
      out += '\n';
    }
    return out;
  }
};

std::string join(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) (s += r) += '\n';
  return s;
}

// The model: pixel (x, y) is inside when the edges crossing row y at or
// left of x (each edge covering rows from its upper end to just above its
// lower end) number an odd count (ALTERNATE) or have a nonzero sum of
// directions (WINDING).  Exact rational comparison, no scanning.
bool model_inside(const std::vector<POINT>& pts, const std::vector<int>& counts, int mode,
                  long long x, long long y) {
  int crossings = 0, winding = 0;
  size_t base = 0;
  for (int n : counts) {
    for (int i = 0; i < n; ++i) {
      const POINT a = pts[base + i], b = pts[base + (i + 1) % n];
      if (a.y == b.y) continue;
      const bool down = a.y < b.y;
      const POINT top = down ? a : b, bottom = down ? b : a;
      if (y < top.y || y >= bottom.y) continue;
      // crossing x <= pixel x  <=>  top.x + (y - top.y)(dx)/(dy) <= x
      const __int128 dy = static_cast<__int128>(bottom.y) - top.y;
      const __int128 lhs =
          static_cast<__int128>(top.x) * dy +
          static_cast<__int128>(y - top.y) * (static_cast<__int128>(bottom.x) - top.x);
      if (lhs <= static_cast<__int128>(x) * dy) {
        ++crossings;
        winding += down ? 1 : -1;
      }
    }
    base += static_cast<size_t>(n);
  }
  return mode == WINDING ? winding != 0 : (crossings & 1) != 0;
}

std::string model_map(const std::vector<POINT>& pts, const std::vector<int>& counts, int mode,
                      int w, int h) {
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out += model_inside(pts, counts, mode, x, y) ? 'B' : '.';
    out += '\n';
  }
  return out;
}

// Win32's fills (null pen) of small figures.
struct Picture {
  const char* name;
  std::vector<POINT> points;
  int mode;
  std::string expected;
};

TEST(Polygon, FillsThePixelsWin32Fills) {
  const Picture cases[] = {
      {"triangle",
       {{1, 1}, {12, 3}, {4, 10}},
       ALTERNATE,
       join({"..............", "..............", "..BBBBB.......", "..BBBBBBBBBB..",
             "..BBBBBBBBB...", "...BBBBBBB....", "...BBBBBB.....", "...BBBBB......",
             "....BBB.......", "....BB........", "..............", ".............."})},
      {"star_alternate",
       {{7, 0}, {11, 13}, {0, 5}, {14, 5}, {3, 13}},
       ALTERNATE,
       join({"...............", ".......B.......", ".......B.......", ".......B.......",
             "......BBB......", "BBBBBB...BBBBB.", "..BBBB...BBBB..", "...BB.....BB...",
             "...............", ".....B...B.....", "....BBB.BBB....", "....BB...BB....",
             "....B.....B....", "...............", "..............."})},
      {"star_winding",
       {{7, 0}, {11, 13}, {0, 5}, {14, 5}, {3, 13}},
       WINDING,
       join({"...............", ".......B.......", ".......B.......", ".......B.......",
             "......BBB......", "BBBBBBBBBBBBBB.", "..BBBBBBBBBBB..", "...BBBBBBBBB...",
             ".....BBBBB.....", ".....BBBBB.....", "....BBBBBBB....", "....BB...BB....",
             "....B.....B....", "...............", "..............."})},
      {"bowtie",
       {{1, 1}, {12, 10}, {12, 1}, {1, 10}},
       WINDING,
       join({".............", ".............", ".##........#.", ".###......##.", ".####....###.",
             ".#####..####.", ".#####..####.", ".####....###.", ".###......##.", ".##........#.",
             ".............", "............."})},
  };
  for (const Picture& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected = c.expected;
    for (char& ch : expected)
      if (ch == '#') ch = 'B';
    const int w = static_cast<int>(expected.find('\n'));
    const int h = static_cast<int>(expected.size()) / (w + 1);
    Canvas canvas(w, h, false);
    SetPolyFillMode(canvas.dc, c.mode);
    ASSERT_TRUE(Polygon(canvas.dc, c.points.data(), static_cast<int>(c.points.size())));
    EXPECT_EQ(canvas.map(), expected);
  }
}

// Random figures of 3 to 9 points, some reaching off the surface, in both
// modes, one figure or three: every pixel as the model says.
TEST(Polygon, RandomFiguresMatchThePointInPolygonModel) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> coordinate(-6, 30);
  std::uniform_int_distribution<int> points_in(3, 9);
  for (int round = 0; round < 300; ++round) {
    const int figures = round % 3 == 0 ? 3 : 1;
    std::vector<int> counts;
    std::vector<POINT> pts;
    for (int f = 0; f < figures; ++f) {
      counts.push_back(points_in(random));
      for (int i = 0; i < counts.back(); ++i)
        pts.push_back({coordinate(random), coordinate(random)});
    }
    const int mode = round % 2 ? WINDING : ALTERNATE;
    Canvas canvas(24, 24, false);
    SetPolyFillMode(canvas.dc, mode);
    ASSERT_TRUE(PolyPolygon(canvas.dc, pts.data(), counts.data(), figures));
    ASSERT_EQ(canvas.map(), model_map(pts, counts, mode, 24, 24)) << "round " << round;
  }
}

// Coordinates near the int range: the crossings are computed without
// overflow, so the pixels near the origin are the model's.
TEST(Polygon, CoordinatesNearTheIntRangeStayExact) {
  const std::vector<std::vector<POINT>> cases = {
      {{-2000000000, -2000000000}, {2000000000, 8}, {6, 2000000000}},
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 1}, {INT_MAX, INT_MAX}, {3, 7}},
      {{INT_MIN, 5}, {INT_MAX, 3}, {INT_MAX, 11}, {INT_MIN, 12}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<int> counts{static_cast<int>(cases[i].size())};
    Canvas canvas(16, 16, false);
    ASSERT_TRUE(Polygon(canvas.dc, cases[i].data(), counts[0]));
    EXPECT_EQ(canvas.map(), model_map(cases[i], counts, ALTERNATE, 16, 16));
  }
}

// The scanner's spans for a region: each row's runs left to right,
// separate, and the figures' crossing winding both ways.
TEST(PolygonScanner, GivesSortedSeparateSpans) {
  const POINT pts[] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}, {2, 1}, {2, 3}, {8, 3}, {8, 1}};
  const int counts[] = {4, 4};
  const std::vector<zorvic::raster::Span> alternate =
      zorvic::raster::polygon_spans(pts, counts, 2, ALTERNATE, -100, 100);
  const std::vector<zorvic::raster::Span> winding =
      zorvic::raster::polygon_spans(pts, counts, 2, WINDING, -100, 100);
  auto text = [](const std::vector<zorvic::raster::Span>& spans) {
    std::string s;
    for (const auto& sp : spans)
      s += std::to_string(sp.y) + ":" + std::to_string(sp.x0) + "-" + std::to_string(sp.x1) + " ";
    return s;
  };
  // The inner figure runs the other way round: a hole under both rules.
  EXPECT_EQ(text(alternate), "0:0-10 1:0-2 1:8-10 2:0-2 2:8-10 3:0-10 ");
  EXPECT_EQ(text(winding), text(alternate));
  const POINT same[] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}, {2, 1}, {8, 1}, {8, 3}, {2, 3}};
  EXPECT_EQ(text(zorvic::raster::polygon_spans(same, counts, 2, WINDING, -100, 100)),
            "0:0-10 1:0-10 2:0-10 3:0-10 ");
  // Rows outside the range asked for are left out.
  EXPECT_EQ(text(zorvic::raster::polygon_spans(pts, counts, 2, ALTERNATE, 1, 2)), "1:0-2 1:8-10 ");
}

// Long edges stepped row to row over hundreds of rows, steep and shallow,
// far wider than the surface: on every row each span's first and last
// pixels are inside the model and the pixels just beyond them outside, and
// sample points lie in a span exactly when the model has them inside.
TEST(PolygonScanner, LongEdgesStayExactRowAfterRow) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> x_of(-3000000, 3000000);
  std::uniform_int_distribution<int> y_of(-400, 400);
  std::uniform_int_distribution<int> points_in(3, 8);
  for (int round = 0; round < 40; ++round) {
    const int figures = round % 4 == 0 ? 2 : 1;
    std::vector<int> counts;
    std::vector<POINT> pts;
    for (int f = 0; f < figures; ++f) {
      counts.push_back(points_in(random));
      for (int i = 0; i < counts.back(); ++i) pts.push_back({x_of(random), y_of(random)});
    }
    const int mode = round % 2 ? WINDING : ALTERNATE;
    // Rows from partway down, so that edges already under way are met
    // first below their upper ends.
    const int top = round % 3 == 0 ? -150 : -1000;
    const std::vector<zorvic::raster::Span> spans =
        zorvic::raster::polygon_spans(pts.data(), counts.data(), figures, mode, top, 1000);
    for (const zorvic::raster::Span& s : spans) {
      ASSERT_GE(s.y, top);
      ASSERT_TRUE(model_inside(pts, counts, mode, s.x0, s.y)) << "round " << round << " y " << s.y;
      ASSERT_TRUE(model_inside(pts, counts, mode, s.x1 - 1, s.y)) << "round " << round;
      ASSERT_FALSE(model_inside(pts, counts, mode, s.x0 - 1, s.y)) << "round " << round;
      ASSERT_FALSE(model_inside(pts, counts, mode, s.x1, s.y)) << "round " << round;
    }
    std::uniform_int_distribution<int> row_of(top, 400);
    for (int probe = 0; probe < 300; ++probe) {
      const int y = row_of(random), x = x_of(random);
      bool in_span = false;
      for (const zorvic::raster::Span& s : spans) in_span |= s.y == y && s.x0 <= x && x < s.x1;
      ASSERT_EQ(in_span, model_inside(pts, counts, mode, x, y))
          << "round " << round << " at " << x << "," << y;
    }
  }
}

// Rows asked for out of order, again, or with gaps are the rows asked for
// in order.
TEST(PolygonScanner, RowsInAnyOrderAreTheSame) {
  const POINT pts[] = {{0, 0}, {37, 5}, {11, 29}, {30, 31}, {-9, 17}, {40, -3}, {2, 40}};
  const int count = 7;
  const int modes[] = {ALTERNATE, WINDING};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    auto text = [](const std::vector<zorvic::raster::Span>& spans) {
      std::string s;
      for (const auto& sp : spans)
        s += std::to_string(sp.y) + ":" + std::to_string(sp.x0) + "-" + std::to_string(sp.x1) + " ";
      return s;
    };
    std::vector<std::string> in_order;
    {
      zorvic::raster::PolygonScanner scanner(pts, &count, 1, mode);
      for (int y = -2; y < 43; ++y) {
        std::vector<zorvic::raster::Span> row;
        scanner.row(y, row);
        in_order.push_back(text(row));
      }
    }
    const std::vector<std::vector<int>> orders = {
        {42, 41, 30, 20, 10, 0, -2},         // upward
        {5, 5, 6, 6, 7},                     // each row twice
        {0, 3, 4, 17, 18, 19, 40, 2, 3},     // gaps and a step back
        {-2, -1, 0, 1, 2, 39, 40, 41, 42}};  // off the figure and back
    for (const std::vector<int>& order : orders) {
      zorvic::raster::PolygonScanner scanner(pts, &count, 1, mode);
      for (int y : order) {
        std::vector<zorvic::raster::Span> row;
        scanner.row(y, row);
        ASSERT_EQ(text(row), in_order[static_cast<size_t>(y + 2)]) << "row " << y;
      }
    }
  }
}

// The outline is the closed polyline of the pen, drawn over the whole
// fill; each goes through the mix on its own, so under R2_XORPEN the
// pixels both cover come back as they were.
TEST(Polygon, OutlineAndFillEachGoThroughTheMix) {
  const POINT tri[] = {{1, 1}, {12, 3}, {4, 10}};
  Canvas plain(14, 12, true);
  ASSERT_TRUE(Polygon(plain.dc, tri, 3));
  EXPECT_EQ(plain.map(),
            join({"..............", ".PPP..........", ".PBBPPPPPP....", "..PBBBBBBBPPP.",
                  "..PBBBBBBBBP..", "..PBBBBBBBP...", "...PBBBBPP....", "...PBBBP......",
                  "...PBBP.......", "....PP........", "....P.........", ".............."}));

  Canvas xored(14, 12, false);
  HPEN yellow = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
  HBRUSH yellow_brush = CreateSolidBrush(RGB(255, 255, 0));
  SelectObject(xored.dc, yellow);
  SelectObject(xored.dc, yellow_brush);
  SetROP2(xored.dc, R2_XORPEN);
  ASSERT_TRUE(Polygon(xored.dc, tri, 3));
  // White XOR yellow is the pen's blue; twice is white again.
  EXPECT_EQ(xored.map(),
            join({"..............", ".PPP..........", ".PPP...PPP....", "...PPPPPPP..P.",
                  "...PPPPPPPPP..", "..PPPPPPPPP...", "....PPPP.P....", "....PPP.......",
                  "...PPP........", "..............", "....P.........", ".............."}));
  SelectObject(xored.dc, GetStockObject(BLACK_PEN));
  SelectObject(xored.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(yellow);
  DeleteObject(yellow_brush);
}

// A clip of two rectangles: the fill and the outline keep to both.
TEST(Polygon, KeepsToTheClip) {
  const POINT diamond[] = {{8, 0}, {16, 8}, {8, 16}, {0, 8}};
  Canvas whole(17, 17, true);
  ASSERT_TRUE(Polygon(whole.dc, diamond, 4));
  // A clip of two rectangles, and clips of one cutting the diamond on each
  // side (the fill's straight path to the surface).
  HRGN a = CreateRectRgn(0, 0, 6, 17);
  HRGN b = CreateRectRgn(10, 3, 17, 12);
  CombineRgn(a, a, b, RGN_OR);
  DeleteObject(b);
  const HRGN clips[] = {a, CreateRectRgn(3, 2, 12, 14), CreateRectRgn(0, 5, 7, 17),
                        CreateRectRgn(9, 0, 17, 9)};
  for (HRGN clip : clips) {
    RECT box{};
    GetRgnBox(clip, &box);
    SCOPED_TRACE(testing::Message()
                 << box.left << "," << box.top << "," << box.right << "," << box.bottom);
    Canvas clipped(17, 17, true);
    SelectClipRgn(clipped.dc, clip);
    ASSERT_TRUE(Polygon(clipped.dc, diamond, 4));
    SelectClipRgn(clipped.dc, nullptr);
    std::string expected = whole.map();
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x)
        if (!PtInRegion(clip, x, y)) expected[static_cast<size_t>(y * 18 + x)] = '.';
    EXPECT_EQ(clipped.map(), expected);
    DeleteObject(clip);
  }
}

// Two figures of one PolyPolygon in ALTERNATE are the same pixels as each
// drawn alone when they do not meet.
TEST(PolyPolygon, SeparateFiguresAreEachFilledAndOutlined) {
  const POINT pts[] = {{1, 1}, {7, 1}, {4, 7}, {9, 3}, {14, 3}, {14, 10}, {9, 10}};
  const INT counts[] = {3, 4};
  Canvas together(16, 12, true);
  ASSERT_TRUE(PolyPolygon(together.dc, pts, counts, 2));
  Canvas apart(16, 12, true);
  ASSERT_TRUE(Polygon(apart.dc, pts, 3));
  ASSERT_TRUE(Polygon(apart.dc, pts + 3, 4));
  EXPECT_EQ(together.map(), apart.map());
}

// What each call accepts (Win32: a figure of fewer than two points fails
// the whole call, with no error set; an empty list succeeds).
TEST(Polygon, CountRules) {
  Canvas c(8, 8, true);
  const POINT pts[8] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {2, 2}, {5, 2}, {5, 5}, {2, 5}};
  struct Case {
    const char* name;
    std::vector<INT> counts;
    int figures;
    BOOL result;
  } cases[] = {{"3,1", {3, 1}, 2, FALSE},   {"3,2", {3, 2}, 2, TRUE}, {"2,2", {2, 2}, 2, TRUE},
               {"3,0", {3, 0}, 2, FALSE},   {"none", {3}, 0, TRUE},   {"3,-1", {3, -1}, 2, FALSE},
               {"negative", {3}, -1, FALSE}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetLastError(1234);
    EXPECT_EQ(PolyPolygon(c.dc, pts, k.counts.data(), k.figures), k.result);
    EXPECT_EQ(GetLastError(), 1234u);
  }
  for (int n : {0, 1}) EXPECT_FALSE(Polygon(c.dc, pts, n)) << n;
  EXPECT_TRUE(Polygon(c.dc, pts, 2));
  SetLastError(0);
  EXPECT_FALSE(Polygon(nullptr, pts, 3));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  const DWORD line_counts[][2] = {{2, 1}, {2, 0}, {1, 0}};
  for (const auto& lc : line_counts)
    EXPECT_FALSE(PolyPolyline(c.dc, pts, lc, lc[1] || lc[0] == 2 ? 2 : 1)) << lc[0] << "," << lc[1];
  const DWORD two[] = {2, 2};
  EXPECT_TRUE(PolyPolyline(c.dc, pts, two, 2));
  EXPECT_TRUE(PolyPolyline(c.dc, pts, two, 0));
}

TEST(Polygon, FillModeAttribute) {
  Canvas c(2, 2, false);
  EXPECT_EQ(GetPolyFillMode(c.dc), ALTERNATE);
  for (int bad : {0, 3, -1}) {
    SetLastError(0);
    EXPECT_EQ(SetPolyFillMode(c.dc, bad), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(SetPolyFillMode(c.dc, WINDING), ALTERNATE);
  EXPECT_EQ(GetPolyFillMode(c.dc), WINDING);
  SetLastError(0);
  EXPECT_EQ(SetPolyFillMode(nullptr, WINDING), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Only the ...To forms use and move the current position.
TEST(Polyline, PolylineToStartsAtAndMovesThePosition) {
  const POINT pts[] = {{1, 1}, {8, 3}, {2, 9}};
  Canvas to(12, 12, true);
  MoveToEx(to.dc, 0, 11, nullptr);
  ASSERT_TRUE(PolylineTo(to.dc, pts, 3));
  POINT p{};
  ASSERT_TRUE(GetCurrentPositionEx(to.dc, &p));
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 9);
  // The same pixels as the polyline from the old position.
  Canvas line(12, 12, true);
  const POINT whole[] = {{0, 11}, {1, 1}, {8, 3}, {2, 9}};
  Polyline(line.dc, whole, 4);
  EXPECT_EQ(to.map(), line.map());

  EXPECT_FALSE(PolylineTo(to.dc, pts, 0));
  ASSERT_TRUE(GetCurrentPositionEx(to.dc, &p));
  EXPECT_EQ(p.x, 2);

  MoveToEx(to.dc, 3, 4, nullptr);
  Polygon(to.dc, pts, 3);
  const INT counts[] = {3};
  PolyPolygon(to.dc, pts, counts, 1);
  const DWORD line_counts[] = {3};
  PolyPolyline(to.dc, pts, line_counts, 1);
  ASSERT_TRUE(GetCurrentPositionEx(to.dc, &p));
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
}

// Each figure of PolyPolyline is its own polyline: its last point is left
// unpainted, and a style starts afresh.
TEST(Polyline, PolyPolylineDrawsEachFigureAsAPolyline) {
  const POINT pts[] = {{1, 1}, {8, 3}, {2, 9}, {10, 2}, {10, 10}};
  const DWORD counts[] = {3, 2};
  Canvas together(12, 12, true);
  ASSERT_TRUE(PolyPolyline(together.dc, pts, counts, 2));
  Canvas apart(12, 12, true);
  Polyline(apart.dc, pts, 3);
  Polyline(apart.dc, pts + 3, 2);
  EXPECT_EQ(together.map(), apart.map());
  EXPECT_EQ(GetPixel(together.dc, 10, 10), kGround);
  EXPECT_EQ(GetPixel(together.dc, 10, 2), kPen);
}

}  // namespace

namespace {

// CreatePolygonRgn holds exactly the pixels Polygon fills, for random
// figures under both modes.
TEST(PolygonRegion, HoldsThePixelsPolygonFills) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> coordinate(-4, 22);
  for (int round = 0; round < 100; ++round) {
    std::vector<POINT> pts(static_cast<size_t>(3 + round % 6));
    for (POINT& p : pts) p = {coordinate(random), coordinate(random)};
    const int mode = round % 2 ? WINDING : ALTERNATE;
    Canvas canvas(20, 20, false);
    SetPolyFillMode(canvas.dc, mode);
    Polygon(canvas.dc, pts.data(), static_cast<int>(pts.size()));
    HRGN region = CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), mode);
    ASSERT_NE(region, nullptr);
    std::string held;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) held += PtInRegion(region, x, y) ? 'B' : '.';
      held += '\n';
    }
    DeleteObject(region);
    ASSERT_EQ(held, canvas.map()) << "round " << round;
  }
  // Too few points make an empty region; a missing list fails.
  const POINT two[] = {{1, 1}, {5, 5}};
  HRGN empty = CreatePolygonRgn(two, 2, ALTERNATE);
  ASSERT_NE(empty, nullptr);
  RECT box{};
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  DeleteObject(empty);
  EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
}

}  // namespace
