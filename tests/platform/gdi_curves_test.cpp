// Arc, ArcTo, Pie, Chord, AngleArc, PolyBezier and PolyBezierTo, checked by
// reading the pixels back: a whole arc runs along Ellipse's outline, the
// two directions split an ellipse between them, a pie's fill lies within
// the ellipse's, a straight Bezier curve is its line; the count rules, the
// arc direction's attribute and the current position each call leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "windows.h"

namespace {

constexpr COLORREF kGround = RGB(255, 255, 255);
constexpr COLORREF kPen = RGB(0, 0, 255);
constexpr COLORREF kBrush = RGB(255, 0, 0);

struct Canvas {
  int w, h;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HPEN pen = CreatePen(PS_SOLID, 1, kPen);
  HBRUSH brush = CreateSolidBrush(kBrush);
  Canvas(int width, int height, bool with_brush = true)
      : w(width), h(height), bitmap(CreateBitmap(w, h, 1, 32, nullptr)) {
    SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, pen);
    SelectObject(dc, with_brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(pen);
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
  POINT position() const {
    POINT p{-1, -1};
    GetCurrentPositionEx(dc, &p);
    return p;
  }
};

int count(const std::string& map, char c) {
  int n = 0;
  for (char m : map) n += m == c;
  return n;
}

// The whole arc (both rays the same) paints Ellipse's outline, but for the
// pixel it starts and ends on, for squares and oblongs of 3 to 24.
TEST(Arc, WholeArcFollowsTheEllipsesOutline) {
  for (int w = 3; w <= 24; w += 3) {
    for (int h : {w, w / 2 + 3}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      Canvas outline(w + 4, h + 4, false);
      Ellipse(outline.dc, 2, 2, 2 + w, 2 + h);
      Canvas arc(w + 4, h + 4);
      ASSERT_TRUE(Arc(arc.dc, 2, 2, 2 + w, 2 + h, 100, 2 + h / 2, 100, 2 + h / 2));
      const std::string a = arc.map(), e = outline.map();
      int missing = 0;
      for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_FALSE(a[i] == 'P' && e[i] != 'P') << "outside the outline at " << i << "\n" << a;
        missing += e[i] == 'P' && a[i] != 'P';
      }
      EXPECT_LE(missing, 1) << a << e;
    }
  }
}

// A quarter counterclockwise and the same rays clockwise (three quarters)
// cover the whole outline between them; the quarter lies to the upper
// right of the centre.
TEST(Arc, TheTwoDirectionsSplitTheEllipse) {
  Canvas ccw(20, 20), cw(20, 20), whole(20, 20, false);
  SetArcDirection(cw.dc, AD_CLOCKWISE);
  EXPECT_EQ(GetArcDirection(cw.dc), AD_CLOCKWISE);
  Arc(ccw.dc, 2, 2, 18, 18, 100, 10, 10, -100);
  Arc(cw.dc, 2, 2, 18, 18, 100, 10, 10, -100);
  Ellipse(whole.dc, 2, 2, 18, 18);
  const std::string a = ccw.map(), b = cw.map(), e = whole.map();
  int gaps = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const size_t i = static_cast<size_t>(y * 21 + x);
      if (a[i] == 'P') {
        EXPECT_GE(x, 9) << a;
        EXPECT_LE(y, 10) << a;
      }
      if (e[i] == 'P' && a[i] != 'P' && b[i] != 'P') ++gaps;
    }
  EXPECT_LE(gaps, 2) << a << b;
  EXPECT_GT(count(b, 'P'), 2 * count(a, 'P'));
}

// Pie and Chord fill within Ellipse's fill; a pie's straight edges reach
// the centre; a half chord fills one half.
TEST(Arc, PieAndChordFillWithinTheEllipse) {
  Canvas ellipse(20, 20);
  SelectObject(ellipse.dc, GetStockObject(NULL_PEN));
  Ellipse(ellipse.dc, 2, 2, 18, 18);
  const std::string e = ellipse.map();
  for (bool pie : {true, false}) {
    SCOPED_TRACE(pie ? "pie" : "chord");
    Canvas c(20, 20);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    if (pie)
      ASSERT_TRUE(Pie(c.dc, 2, 2, 18, 18, 100, 10, 10, -100));
    else
      ASSERT_TRUE(Chord(c.dc, 2, 2, 18, 18, 100, 10, 0, 10));
    const std::string m = c.map();
    for (size_t i = 0; i < m.size(); ++i) ASSERT_FALSE(m[i] == 'B' && e[i] != 'B') << m;
    EXPECT_GT(count(m, 'B'), pie ? count(e, 'B') / 7 : count(e, 'B') / 3) << m;
    EXPECT_EQ(GetPixel(c.dc, 14, 14), kGround);
  }
  Canvas pie(20, 20);
  Pie(pie.dc, 2, 2, 18, 18, 100, 10, 10, -100);
  EXPECT_EQ(GetPixel(pie.dc, 10, 6), kPen);   // the edge up from the centre
  EXPECT_EQ(GetPixel(pie.dc, 13, 10), kPen);  // the edge right of it, toward
  EXPECT_EQ(GetPixel(pie.dc, 16, 9), kPen);   // the arc's start a row up
}

// Arcs, pies and chords pixel for pixel as the reference draws them: ends
// chosen along Ellipse's walk with each quarter seen from its own centre
// pixel, a ray on a row of pixels (the start of an even box's middle
// rows), a long clockwise sweep, an odd box, and a sweep that holds no
// pixel (the whole outline, less the pixel before the start).
TEST(Arc, PixelsEqualTheReference) {
  struct Case {
    const char* name;
    int kind;  // 0 Arc, 1 Pie, 2 Chord
    bool clockwise, pen;
    int size, l, t, r, b, x1, y1, x2, y2;
    const char* map;
  } cases[] = {
      {"empty sweep", 0, false, true, 13, 4, 4, 9, 9, 95, -41, 70, -71,
       ".............\n"
       ".............\n"
       ".............\n"
       ".............\n"
       ".....PPP.....\n"
       "....P........\n"
       "....P...P....\n"
       "....P...P....\n"
       ".....PPP.....\n"
       ".............\n"
       ".............\n"
       ".............\n"
       ".............\n"},
      {"quarter 24x24", 0, false, true, 32, 4, 4, 28, 28, 116, 6, 6, -84,
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "...............PPPP.............\n"
       "...................PPP..........\n"
       "......................P.........\n"
       ".......................P........\n"
       "........................P.......\n"
       ".........................P......\n"
       "..........................P.....\n"
       "..........................P.....\n"
       "..........................P.....\n"
       "...........................P....\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"
       "................................\n"},
      {"long clockwise 16x10", 0, true, true, 24, 4, 4, 20, 14, 112, -1, 100, -38,
       "........................\n"
       "........................\n"
       "........................\n"
       "........................\n"
       ".........PPPPPP.........\n"
       "......PPP......PP.......\n"
       ".....P..................\n"
       "....P...................\n"
       "....P..............P....\n"
       "....P..............P....\n"
       "....P..............P....\n"
       ".....P............P.....\n"
       "......PPP......PPP......\n"
       ".........PPPPPP.........\n"
       "........................\n"
       "........................\n"
       "........................\n"
       "........................\n"
       "........................\n"
       "........................\n"
       "........................\n"
       "........................\n"
       "........................\n"
       "........................\n"},
      {"clockwise 9x14", 0, true, true, 22, 4, 4, 13, 18, -39, -77, 104, 40,
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".......PPP.......\n"
       "......P...P......\n"
       "...........P.....\n"
       "...........P.....\n"
       "............P....\n"
       "............P....\n"
       "............P....\n"
       "............P....\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"},
      {"pie, no pen", 1, false, false, 20, 2, 2, 18, 18, 100, 10, 10, -100,
       "....................\n"
       "....................\n"
       "...........B........\n"
       "...........BB.......\n"
       "...........BBBB.....\n"
       "...........BBBB.....\n"
       "...........BBBBB....\n"
       "...........BBBBBB...\n"
       "...........BBBBBB...\n"
       "...........BBBBBB...\n"
       "....................\n"},
      {"chord, no pen", 2, false, false, 20, 2, 2, 18, 18, 100, 10, 0, 10,
       "....................\n"
       "....................\n"
       ".......BBBBB........\n"
       "......BBBBBBB.......\n"
       "....BBBBBBBBBBB.....\n"
       "....BBBBBBBBBBB.....\n"
       "...BBBBBBBBBBBBB....\n"
       "..BBBBBBBBBBBBBBB...\n"
       "..BBBBBBBBBBBBBBB...\n"
       "....................\n"},
      {"pie", 1, false, true, 20, 2, 2, 18, 18, 100, 10, 10, -100,
       "....................\n"
       "....................\n"
       "...........PP.......\n"
       "...........PBP......\n"
       "...........PBBPP....\n"
       "...........PBBBP....\n"
       "..........PBBBBBP...\n"
       "..........PBBBBBBP..\n"
       "..........PBBBBBBP..\n"
       "..........PBBBPPPP..\n"
       "..........PPPP......\n"
       "....................\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows the table leaves out are empty.
    const int width = c.kind == 0 ? static_cast<int>(std::string(c.map).find('\n')) : c.size;
    const int height = c.size;
    Canvas canvas(width, height);
    if (!c.pen) SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    SetArcDirection(canvas.dc, c.clockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    switch (c.kind) {
      case 0:
        ASSERT_TRUE(Arc(canvas.dc, c.l, c.t, c.r, c.b, c.x1, c.y1, c.x2, c.y2));
        break;
      case 1:
        ASSERT_TRUE(Pie(canvas.dc, c.l, c.t, c.r, c.b, c.x1, c.y1, c.x2, c.y2));
        break;
      default:
        ASSERT_TRUE(Chord(canvas.dc, c.l, c.t, c.r, c.b, c.x1, c.y1, c.x2, c.y2));
    }
    std::string expected = c.map;
    const std::string empty = std::string(static_cast<size_t>(width), '.') + "\n";
    while (static_cast<int>(expected.size()) < height * (width + 1)) expected += empty;
    EXPECT_EQ(canvas.map(), expected);
  }
}

// Rays straight along the axes and diagonals, which meet pixels exactly
// (a pixel on a ray counts as a hair beyond it in the upper quarters and
// at the left of the middle rows, a hair short of it in the other lower
// ones), and boxes one to three pixels across, whose quarters have pixels
// on their own centres or none between some rays.  The maps are the
// reference's, the box at (2, 2), the rays relative to its centre.
TEST(Arc, RaysThroughPixelsAndThinBoxesTakeTheReferencePixels) {
  struct Case {
    const char* name;
    int w, h;
    bool clockwise;
    int x1, y1, x2, y2;
    const char* map;
  } cases[] = {
      {"top pixels beyond a ray straight up", 6, 6, false, 0, -100, 100, -37,
       "..........\n"
       "..........\n"
       "....PP....\n"
       "...P......\n"
       "..P.......\n"
       "..P....P..\n"
       "...P..P...\n"
       "....PP....\n"
       "..........\n"
       "..........\n"},
      {"the left pixels beyond a ray straight left", 6, 6, false, -100, 0, 100, -37,
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"
       "..P.......\n"
       "..P....P..\n"
       "...P..P...\n"
       "....PP....\n"
       "..........\n"
       "..........\n"},
      {"a lower pixel on the second ray ends the arc", 6, 6, false, 100, -37, -100, 100,
       "..........\n"
       "..........\n"
       "....PP....\n"
       "...P..P...\n"
       "..P.......\n"
       "..P.......\n"
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"},
      {"an upper pixel on the second ray lies beyond it", 6, 6, false, 100, 0, -100, -100,
       "..........\n"
       "..........\n"
       ".....P....\n"
       "......P...\n"
       ".......P..\n"
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"},
      {"clockwise, above the right to the lower left", 6, 6, true, 100, -37, -100, 100,
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"
       ".......P..\n"
       ".......P..\n"
       "......P...\n"
       ".....P....\n"
       "..........\n"
       "..........\n"},
      {"two wide, a quarter's pixels at its ends", 2, 6, false, 100, 0, -100, 37,
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "..PP..\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"},
      {"two wide, from above the right to the left", 2, 6, false, 100, -37, -100, 0,
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"},
      {"two wide, an empty sweep within a quarter", 2, 6, false, 100, 0, 100, -100,
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "..PP..\n"
       "..P...\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"},
      {"two wide, an empty sweep into the next quarter", 2, 6, false, 37, 100, 100, -100,
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"},
      {"one wide", 1, 6, true, 100, 0, -100, 37,
       ".....\n"
       ".....\n"
       ".....\n"
       ".....\n"
       ".....\n"
       ".....\n"
       ".....\n"
       ".....\n"
       ".....\n"
       ".....\n"},
      {"two high", 7, 2, false, 100, 0, -100, -37,
       "...........\n"
       "...........\n"
       "......PPP..\n"
       "...........\n"
       "...........\n"
       "...........\n"},
      {"one high", 5, 1, true, 0, -100, 0, 100,
       ".........\n"
       ".........\n"
       ".....PP..\n"
       ".........\n"
       ".........\n"},
      {"three wide, the tip column", 3, 8, true, 100, -37, 0, -100,
       ".......\n"
       ".......\n"
       ".......\n"
       ".......\n"
       "..P....\n"
       "..P.P..\n"
       "..P.P..\n"
       "..P.P..\n"
       "...P...\n"
       ".......\n"
       ".......\n"
       ".......\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(c.w + 4, c.h + 4, false);
    SetArcDirection(canvas.dc, c.clockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    const int cx = 2 + c.w / 2, cy = 2 + c.h / 2;
    ASSERT_TRUE(Arc(canvas.dc, 2, 2, 2 + c.w, 2 + c.h, cx + c.x1, cy + c.y1, cx + c.x2, cy + c.y2));
    EXPECT_EQ(canvas.map(), c.map);
  }
}

TEST(Arc, CurrentPosition) {
  struct Case {
    const char* name;
    int kind;  // 0 Arc, 1 ArcTo, 2 Pie, 3 Chord
    LONG x, y;
  } cases[] = {{"Arc", 0, 1, 18}, {"ArcTo", 1, 4, 10}, {"Pie", 2, 1, 18}, {"Chord", 3, 1, 18}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Canvas c(20, 20);
    MoveToEx(c.dc, 1, 18, nullptr);
    BOOL (*const calls[])(HDC, int, int, int, int, int, int, int, int) = {Arc, ArcTo, Pie, Chord};
    ASSERT_TRUE(calls[k.kind](c.dc, 4, 4, 16, 16, 20, 10, 0, 10));
    EXPECT_EQ(c.position().x, k.x);
    EXPECT_EQ(c.position().y, k.y);
    if (k.kind == 1) {
      EXPECT_EQ(GetPixel(c.dc, 1, 18), kPen);  // the line from the position
    }
  }
}

TEST(Arc, DirectionAttribute) {
  Canvas c(2, 2);
  EXPECT_EQ(GetArcDirection(c.dc), AD_COUNTERCLOCKWISE);
  for (int bad : {0, 3}) {
    SetLastError(0);
    EXPECT_EQ(SetArcDirection(c.dc, bad), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(SetArcDirection(c.dc, AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
  EXPECT_EQ(SetArcDirection(c.dc, AD_COUNTERCLOCKWISE), AD_CLOCKWISE);
  SetLastError(0);
  EXPECT_EQ(GetArcDirection(nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// AngleArc: a line from the position to the arc's start, then the arc,
// ending at the position it leaves.
TEST(AngleArc, DrawsFromThePositionAndMovesIt) {
  Canvas c(24, 24);
  MoveToEx(c.dc, 1, 22, nullptr);
  ASSERT_TRUE(AngleArc(c.dc, 12, 12, 8, 0, 90));
  EXPECT_EQ(c.position().x, 12);
  EXPECT_EQ(c.position().y, 4);
  EXPECT_EQ(GetPixel(c.dc, 1, 22), kPen);
  const std::string m = c.map();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 12; ++x)
      if (m[static_cast<size_t>(y * 25 + x)] == 'P') {
        EXPECT_GT(y, 12) << x << "," << y;
      }
  // No radius: nothing drawn, not even the line, and the position at the
  // centre, as the reference does.
  MoveToEx(c.dc, 2, 2, nullptr);
  ASSERT_TRUE(AngleArc(c.dc, 6, 2, 0, 10, 90));
  EXPECT_EQ(c.position().x, 6);
  EXPECT_EQ(c.position().y, 2);
  for (int x = 2; x <= 6; ++x) EXPECT_EQ(GetPixel(c.dc, x, 2), kGround) << x;
}

// AngleArc runs between the points of its two angles rounded to pixels, as
// ArcTo between those points would: a whole turn whose end rounds onto its
// start draws the whole circle, and so does one whose end angle's point
// lies half a pixel between two and rounds as the start's does.  The maps
// are the reference's around a centre at (20, 20), drawn from the centre.
TEST(AngleArc, PixelsAndPositionEqualTheReference) {
  struct Case {
    const char* name;
    DWORD radius;
    float start, sweep;
    LONG x, y;  // the position left
    const char* map;
  } cases[] = {
      {"a whole turn", 7, 0, 360, 27, 20,
       "...................\n"
       "...................\n"
       ".......PPPP........\n"
       ".....PP....PP......\n"
       "....P........P.....\n"
       "...P..........P....\n"
       "...P..........P....\n"
       "..P............P...\n"
       "..P.........PPPP...\n"
       "..P......PPP.......\n"
       "..P............P...\n"
       "...P..........P....\n"
       "...P..........P....\n"
       "....P........P.....\n"
       ".....PP....PP......\n"
       ".......PPPP........\n"
       "...................\n"
       "...................\n"
       "...................\n"},
      {"a small circle, three quarters", 2, 0, 270, 20, 22,
       ".........\n"
       ".........\n"
       "...PP....\n"
       "..P..P...\n"
       "..P.P....\n"
       "...P.....\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {"a whole turn from 210 degrees", 5, 210, 360, 16, 23,
       "...............\n"
       "...............\n"
       ".....PPPP......\n"
       "....P....P.....\n"
       "...P......P....\n"
       "..P........P...\n"
       "..P........P...\n"
       "..P....P...P...\n"
       "..P...P....P...\n"
       ".....P....P....\n"
       "....P....P.....\n"
       ".....PPPP......\n"
       "...............\n"
       "...............\n"
       "...............\n"},
      {"the smallest circle, half a turn", 1, 0, 180, 19, 20,
       ".......\n"
       ".......\n"
       ".......\n"
       "...P...\n"
       ".......\n"
       ".......\n"
       ".......\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(40, 40, false);
    MoveToEx(canvas.dc, 20, 20, nullptr);
    ASSERT_TRUE(AngleArc(canvas.dc, 20, 20, c.radius, c.start, c.sweep));
    EXPECT_EQ(canvas.position().x, c.x);
    EXPECT_EQ(canvas.position().y, c.y);
    // The map covers the circle's box and two pixels around it.
    const std::string all = canvas.map();
    const int from = 20 - static_cast<int>(c.radius) - 2, size = 2 * static_cast<int>(c.radius) + 5;
    std::string seen;
    for (int y = from; y < from + size; ++y)
      seen += all.substr(static_cast<size_t>(y * 41 + from), static_cast<size_t>(size)) + "\n";
    EXPECT_EQ(seen, c.map);
    EXPECT_EQ(count(all, 'P'), count(seen, 'P'));  // nothing beyond it
  }
}

// 3n + 1 points for PolyBezier (which leaves the position alone), 3n for
// PolyBezierTo (which moves it to the last point); other counts fail with
// no error set and draw nothing.
TEST(PolyBezier, CountRulesAndPosition) {
  const POINT pts[8] = {{1, 1}, {20, 2}, {2, 20}, {20, 20}, {25, 10}, {10, 2}, {28, 1}, {3, 3}};
  for (DWORD n = 0; n <= 8; ++n) {
    SCOPED_TRACE(n);
    Canvas c(30, 24);
    MoveToEx(c.dc, 5, 5, nullptr);
    SetLastError(1234);
    const bool ok = n >= 4 && n % 3 == 1;
    EXPECT_EQ(PolyBezier(c.dc, pts, n), ok ? TRUE : FALSE);
    EXPECT_EQ(GetLastError(), 1234u);
    EXPECT_EQ(c.position().x, 5);
    EXPECT_EQ(count(c.map(), 'P') > 0, ok);

    Canvas t(30, 24);
    MoveToEx(t.dc, 5, 5, nullptr);
    const bool ok_to = n >= 3 && n % 3 == 0;
    EXPECT_EQ(PolyBezierTo(t.dc, pts, n), ok_to ? TRUE : FALSE);
    EXPECT_EQ(t.position().x, ok_to ? pts[n - 1].x : 5);
    EXPECT_EQ(t.position().y, ok_to ? pts[n - 1].y : 5);
  }
}

// Control points on the line make the line itself; a curve paints its
// first point and ends at its last, and a curve's pieces meet.
TEST(PolyBezier, StraightControlPointsDrawTheLine) {
  const POINT bezier[] = {{2, 3}, {9, 6}, {16, 9}, {23, 12}};
  Canvas curve(26, 16), line(26, 16);
  ASSERT_TRUE(PolyBezier(curve.dc, bezier, 4));
  const POINT ends[] = {{2, 3}, {23, 12}};
  Polyline(line.dc, ends, 2);
  EXPECT_EQ(curve.map(), line.map());

  const POINT two[] = {{1, 1}, {20, 2}, {2, 20}, {20, 20}, {25, 10}, {10, 2}, {28, 1}};
  Canvas c(30, 24);
  ASSERT_TRUE(PolyBezier(c.dc, two, 7));
  EXPECT_EQ(GetPixel(c.dc, 1, 1), kPen);
  EXPECT_EQ(GetPixel(c.dc, 20, 20), kPen);
  EXPECT_EQ(GetPixel(c.dc, 28, 1), kGround);  // a line's last point stays unpainted
  // The curves stay within their control points' box.
  const std::string m = c.map();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 30; ++x)
      if (m[static_cast<size_t>(y * 31 + x)] == 'P') {
        EXPECT_GE(x, 1);
        EXPECT_LE(y, 20);
      }
}

// A curve is the polyline through the points the reference's flattening
// gives (read back from its path): halves in 1/16 pixel with midpoints
// rounded up (cut toward zero below zero), and a piece is flat when its
// inner points lie between its ends along its main axis and within a
// pixel, across it, of the line from its start stepping once per whole
// pixel by the ends' difference over their whole pixels, cut to 1/16.  So
// inner points near the true line may still halve the curve, ones a pixel
// from it may leave it flat, a run backward with an inner point level with
// its start is halved down to the smallest pieces there, and a closed loop
// is halved like any other curve.
TEST(PolyBezier, FlattensToTheReferencePoints) {
  struct Case {
    const char* name;
    std::vector<POINT> control, points;
  };
  const Case cases[] = {
      {"inner point at the start", {{2, 2}, {2, 2}, {42, 6}, {62, 8}}, {{2, 2}, {25, 4}, {62, 8}}},
      {"within a pixel of the cut slope", {{2, 2}, {2, 2}, {42, 5}, {62, 8}}, {{2, 2}, {62, 8}}},
      {"backward, level with the start",
       {{62, 8}, {62, 8}, {22, 4}, {2, 2}},
       {{62, 8}, {60, 8}, {55, 7}, {40, 6}, {20, 4}, {2, 2}}},
      {"loop",
       {{104, 103}, {50, 53}, {68, 70}, {75, 86}},
       {{104, 103}, {87, 87}, {76, 77}, {69, 72}, {67, 70}, {69, 75}, {75, 86}}},
      {"arch",
       {{66, 69}, {71, 97}, {85, 64}, {69, 60}},
       {{66, 69}, {68, 77}, {71, 80}, {73, 80}, {75, 77}, {76, 72}, {76, 67}, {74, 63}, {69, 60}}},
      {"bend",
       {{65, 96}, {74, 63}, {50, 67}, {102, 54}},
       {{65, 96}, {67, 85}, {67, 77}, {67, 68}, {70, 64}, {76, 61}, {102, 54}}},
      {"hook",
       {{99, 67}, {106, 48}, {109, 88}, {80, 77}},
       {{99, 67}, {101, 63}, {103, 62}, {103, 69}, {101, 74}, {96, 77}, {89, 79}, {80, 77}}},
      {"closed loop",
       {{12, 7}, {0, 6}, {0, 15}, {12, 7}},
       {{12, 7}, {5, 8}, {3, 10}, {5, 10}, {12, 7}}},
      {"flat by the whole-pixel step",
       {{18, 58}, {25, 23}, {27, 14}, {45, 28}},
       {{18, 58}, {23, 37}, {27, 25}, {30, 22}, {34, 22}, {45, 28}}},
      {"halved by the whole-pixel step",
       {{9, 57}, {46, 37}, {34, 7}, {57, 31}},
       {{9, 57}, {21, 49}, {29, 41}, {34, 34}, {38, 28}, {42, 23}, {45, 22}, {50, 24}, {57, 31}}},
      {"tail halved by the whole-pixel step",
       {{25, 28}, {37, 33}, {23, 49}, {15, 60}},
       {{25, 28}, {28, 30}, {30, 34}, {28, 42}, {22, 51}, {15, 60}}},
      {"midpoints below zero",
       {{-9, 38}, {20, 5}, {-9, -2}, {2, -4}},
       {{-9, 38}, {0, 27}, {4, 18}, {4, 11}, {3, 5}, {0, -1}, {0, -3}, {2, -4}}},
      {"midpoints above the top",
       {{14, -18}, {-9, 45}, {6, 38}, {24, -6}},
       {{14, -18}, {7, 3}, {3, 17}, {2, 25}, {4, 28}, {7, 26}, {12, 20}, {18, 9}, {24, -6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas curve(120, 110), line(120, 110);
    ASSERT_TRUE(PolyBezier(curve.dc, c.control.data(), 4));
    Polyline(line.dc, c.points.data(), static_cast<int>(c.points.size()));
    EXPECT_EQ(curve.map(), line.map());
  }
}

}  // namespace

// Arcs and curves trace only what lies near the drawable area: through a
// small clip window they paint exactly the pixels the whole drawing has
// in that window, for pens whose reach, joins and patterns cross the
// window's edge, and windows at the outline's top, side and bottom, inside
// the fill and at a corner where the outline passes diagonally.
TEST(Curves, AClipWindowSeesThePixelsOfTheWholeDrawing) {
  constexpr int kSize = 200;
  struct Pen {
    const char* name;
    HPEN (*make)();
  };
  const Pen pens[] = {
      {"solid", [] { return CreatePen(PS_SOLID, 1, kPen); }},
      {"dotted", [] { return CreatePen(PS_DOT, 1, kPen); }},
      {"round9", [] { return CreatePen(PS_SOLID, 9, kPen); }},
      {"miter7",
       [] {
         const LOGBRUSH brush{BS_SOLID, kPen, 0};
         return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 7, &brush,
                             0, nullptr);
       }},
  };
  const RECT windows[] = {{90, 0, 110, 12},   {0, 80, 14, 120},   {60, 150, 90, 200},
                          {70, 70, 130, 130}, {150, 10, 200, 60}, {170, 180, 200, 200}};
  const POINT bezier[] = {{-5000, 100}, {100, -90000}, {300, 90000}, {180, 100},
                          {200000, -3}, {-7000, 900},  {20, 190}};
  using Draw = std::function<void(HDC)>;
  const std::pair<const char*, Draw> drawings[] = {
      {"arc", [](HDC dc) { Arc(dc, -40, 4, 240, 196, -100, 150, 300, 140); }},
      {"arc_cw",
       [](HDC dc) {
         SetArcDirection(dc, AD_CLOCKWISE);
         Arc(dc, -40, 4, 240, 196, -100, 150, 300, 140);
       }},
      {"pie", [](HDC dc) { Pie(dc, 2, -300, 190, 190, 0, 100, 200, 0); }},
      {"chord", [](HDC dc) { Chord(dc, -400, -200, 196, 197, -500, 200, 100, -300); }},
      {"arc_to",
       [](HDC dc) {
         MoveToEx(dc, 100, 100, nullptr);
         ArcTo(dc, -300, 5, 500, 195, 0, 200, 200, 200);
       }},
      {"bezier", [&bezier](HDC dc) { PolyBezier(dc, bezier, 7); }},
  };
  for (const Pen& pen : pens) {
    for (const auto& [name, draw] : drawings) {
      SCOPED_TRACE(std::string(pen.name) + " " + name);
      Canvas whole(kSize, kSize);
      HPEN whole_pen = pen.make();
      SelectObject(whole.dc, whole_pen);
      draw(whole.dc);
      for (const RECT& w : windows) {
        SCOPED_TRACE(std::to_string(w.left) + "," + std::to_string(w.top));
        Canvas part(kSize, kSize);
        HPEN part_pen = pen.make();
        SelectObject(part.dc, part_pen);
        IntersectClipRect(part.dc, w.left, w.top, w.right, w.bottom);
        draw(part.dc);
        int differ = 0, painted = 0;
        for (int y = w.top; y < w.bottom; ++y)
          for (int x = w.left; x < w.right; ++x) {
            differ += GetPixel(part.dc, x, y) != GetPixel(whole.dc, x, y);
            painted += GetPixel(whole.dc, x, y) != kGround;
          }
        EXPECT_EQ(differ, 0) << painted << " painted in the window";
        SelectObject(part.dc, GetStockObject(BLACK_PEN));
        DeleteObject(part_pen);
      }
      SelectObject(whole.dc, GetStockObject(BLACK_PEN));
      DeleteObject(whole_pen);
    }
  }
}
