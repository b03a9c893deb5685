// Drawing through a clip of many rectangles: every kind of drawing is made
// twice, once unclipped and once through the clip, and the clipped result
// must be the unclipped one inside the region and the untouched surface
// outside it.  Then the clip's own calls: their results, what GetClipRgn
// and GetClipBox give, and the pixels of the four region paintings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi/clip.h"
#include "gdi/dc.h"
#include "windows.h"

namespace {

// Pixel comparisons and region listings check drawing, clip calls and region painting against
// known answers. In the drawing tests, `expect_clipped_like_unclipped` runs one drawing on two
// identically seeded canvases, and `clip_shape` supplies both the clip and the map of which pixels
// may change. The clip-call tests turn the current clip into text with `clip_rects` and `box_of`,
// and each step starts from the clip the step before left behind, so their order matters. The
// painting tests use a white canvas and compare character maps. Regions handed to the clip calls
// stay owned by the test, which deletes them itself.
constexpr int W = 40, H = 28;

// A distinct colour for every pixel, so that any misplaced write shows.
COLORREF seed(int x, int y) {
  // Red alone identifies the column and green the row, and neither wraps on this surface: x = 39
  // gives 235 and y = 27 gives 244. No seed is black, since red and green are at least 1.
  return RGB(x * 6 + 1, y * 9 + 1, (x + y) & 0xFF);
}

struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(W, H, 1, 32, nullptr);
  Canvas() {
    // The bitmap has to be selected before the seeding loop, because a new memory context holds
    // only a one-pixel monochrome bitmap.
    SelectObject(dc, bitmap);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) SetPixel(dc, x, y, seed(x, y));
  }
  ~Canvas() {
    // The context goes first: a bitmap cannot be deleted properly while it is still selected into
    // one.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// An L with a hole, a square apart, and a one-pixel column: bands of one,
// two and three rectangles, and a shape reaching past the surface.
HRGN clip_shape() {
  // The caller owns the returned region and must delete it. Right and bottom edges are exclusive,
  // so this upright covers columns 2 to 9 and rows 2 to 23.
  HRGN r = CreateRectRgn(2, 2, 10, 24);
  HRGN parts[] = {CreateRectRgn(2, 18, 30, 24), CreateRectRgn(22, 3, 34, 12),
                  CreateRectRgn(37, -5, 38, 40)};
  // `r` is both source and destination of each union, and every part can be deleted at once
  // because the union keeps nothing of it.
  for (HRGN p : parts) {
    CombineRgn(r, r, p, RGN_OR);
    DeleteObject(p);
  }
  // The hole is cut after the unions so that no later part can fill it again. It covers columns 4
  // to 6 and rows 6 to 8, leaving two columns of the upright on its left and three on its right.
  HRGN hole = CreateRectRgn(4, 6, 7, 9);
  CombineRgn(r, r, hole, RGN_DIFF);
  DeleteObject(hole);
  return r;
}

using Drawing = std::function<void(HDC)>;

// `draw` is called twice, on separate contexts, so it must paint the same thing each time and put
// back any pen or brush it selected before deleting it. Modes and colours may be left changed, as
// both canvases are thrown away afterwards.
void expect_clipped_like_unclipped(const char* name, const Drawing& draw) {
  SCOPED_TRACE(name);
  Canvas plain, clipped;
  HRGN shape = clip_shape();
  // The region must really be complex, or the case would only exercise a single rectangle. A
  // failed assertion here leaves this helper only, and the next drawing still runs.
  ASSERT_EQ(SelectClipRgn(clipped.dc, shape), COMPLEXREGION);
  draw(plain.dc);
  draw(clipped.dc);
  int changed = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Inside the region the unclipped canvas is the reference; outside it, including the hole,
      // the pixel must still hold its seed. `shape` can serve as the mask while it is also the
      // clip, because the context has its own copy.
      const COLORREF want = PtInRegion(shape, x, y) ? GetPixel(plain.dc, x, y) : seed(x, y);
      // GetPixel on the clipped context reads inside the clip only.
      SelectClipRgn(clipped.dc, nullptr);
      ASSERT_EQ(GetPixel(clipped.dc, x, y), want) << "at " << x << "," << y;
      SelectClipRgn(clipped.dc, shape);
      // Counts pixels that the drawing altered where the clip lets it through. Without this count,
      // a drawing that did nothing, or that fell wholly outside the region, would pass the
      // comparison.
      if (GetPixel(plain.dc, x, y) != seed(x, y) && PtInRegion(shape, x, y)) ++changed;
    }
  EXPECT_GT(changed, 0) << "the drawing left the region untouched: the case shows nothing";
  DeleteObject(shape);
}

TEST(ClipDrawing, EveryDrawingKeepsToAClipOfManyRectangles) {
  const struct {
    const char* name;
    Drawing draw;
  } cases[] = {
      {"lines",
       [](HDC dc) {
         HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
         HGDIOBJ old = SelectObject(dc, pen);
         const POINT zigzag[] = {{0, 0}, {39, 27}, {0, 27}, {39, 0}, {20, 27}};
         Polyline(dc, zigzag, 5);
         MoveToEx(dc, 0, 14, nullptr);
         LineTo(dc, 40, 13);
         SelectObject(dc, old);
         DeleteObject(pen);
       }},
      {"dashed_xor_line",  // the dashes stay in step across the pieces
       [](HDC dc) {
         HPEN pen = CreatePen(PS_DASHDOT, 1, RGB(255, 255, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         // With XOR, a pixel painted twice returns to its old value, so clip pieces that
         // overlapped or repeated a pixel would show up, as well as dashes restarting at each
         // piece.
         SetROP2(dc, R2_XORPEN);
         const POINT run[] = {{0, 20}, {39, 20}, {39, 5}, {1, 5}};
         Polyline(dc, run, 4);
         SelectObject(dc, old);
         DeleteObject(pen);
       }},
      {"wide_line",
       [](HDC dc) {
         // A pen five pixels wide covers an area, so the clip edges cut through the stroke's
         // thickness as well as its length.
         HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 128, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, 1, 26, nullptr);
         LineTo(dc, 38, 2);
         SelectObject(dc, old);
         DeleteObject(pen);
       }},
      {"fill_rect_hatch",
       [](HDC dc) {
         HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
         // The rectangle overshoots the surface on the left and right. The hatch must keep one
         // phase across all the pieces; starting it afresh at each piece's corner would differ
         // from the unclipped fill.
         RECT r{-3, 1, 45, 26};
         FillRect(dc, &r, brush);
         DeleteObject(brush);
       }},
      {"blit_from_another",
       [](HDC dc) {
         Canvas source;
         // A flat stripe in columns 10 to 19 breaks up the regular seed colours of the source.
         HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
         RECT r{10, 0, 20, 28};
         FillRect(source.dc, &r, brush);
         DeleteObject(brush);
         // The destination starts at column -2, so surface column 0 takes source column 5. A piece
         // that forgot this shift, or its own offset within the blit, would combine the wrong
         // source pixels.
         BitBlt(dc, -2, 1, 44, 26, source.dc, 3, 0, SRCINVERT);
       }},
      {"blit_within_itself",  // the pieces read the source as it was
       [](HDC dc) { BitBlt(dc, 3, 2, 36, 25, dc, 0, 0, SRCCOPY); }},
      {"blit_within_itself_upwards", [](HDC dc) { BitBlt(dc, 0, 0, 36, 25, dc, 3, 2, SRCCOPY); }},
      {"pattern_blit",
       [](HDC dc) {
         HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 90, 200));
         HGDIOBJ old = SelectObject(dc, brush);
         // PATINVERT combines the brush with what is already there, so both the pattern's phase
         // and a single write per pixel matter.
         PatBlt(dc, 0, 0, W, H, PATINVERT);
         SelectObject(dc, old);
         DeleteObject(brush);
       }},
      {"opaque_text",
       [](HDC dc) {
         // The default background mode is opaque, so the character cells are filled with this
         // colour as well as the glyphs being drawn, and both must stop at the clip.
         SetBkColor(dc, RGB(250, 250, 0));
         TextOutA(dc, 1, 3, "Hg|Wq", 5);
         TextOutA(dc, 0, 14, "MMMMMMMM", 8);
       }},
      {"transparent_text",
       [](HDC dc) {
         SetBkMode(dc, TRANSPARENT);
         SetTextColor(dc, RGB(255, 0, 255));
         TextOutA(dc, 1, 6, "Zorvic@#", 8);
       }},
      {"pixels",
       [](HDC dc) {
         // The grid starts at -1 to include points off the surface. It also meets the hole, at (5,
         // 8) for example, and the one-pixel column at x = 37. Black differs from every seed, so
         // each accepted write counts as a change.
         for (int y = -1; y <= H; y += 3)
           for (int x = -1; x <= W; x += 2) SetPixel(dc, x, y, RGB(0, 0, 0));
       }},
      {"regions_painted",
       [](HDC dc) {
         HRGN r = CreateRectRgn(0, 10, 40, 20);
         HBRUSH brush = CreateSolidBrush(RGB(1, 200, 3));
         FillRgn(dc, r, brush);
         // Moves the region from rows 10 to 19 up to rows 2 to 11. Rows 10 and 11 are therefore
         // filled and then inverted, ending as RGB(254, 55, 252).
         OffsetRgn(r, 0, -8);
         InvertRgn(dc, r);
         DeleteObject(brush);
         DeleteObject(r);
       }},
  };
  for (const auto& c : cases) expect_clipped_like_unclipped(c.name, c.draw);
}

// SetPixel and GetPixel outside the clip fail as Win32 documents; inside
// a hole too.
TEST(ClipDrawing, PixelsOutsideTheRegionAreRefusedAndUnread) {
  Canvas c;
  HRGN shape = clip_shape();
  SelectClipRgn(c.dc, shape);
  EXPECT_EQ(SetPixel(c.dc, 3, 3, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(SetPixel(c.dc, 5, 7, RGB(255, 0, 0)), CLR_INVALID);  // the hole
  // This point lies in the gap between the upright and the square, inside the clip's bounding box,
  // so a test against the box alone would wrongly accept it.
  EXPECT_EQ(SetPixel(c.dc, 15, 5, RGB(255, 0, 0)), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, 15, 5), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, 37, 27), seed(37, 27));
  EXPECT_TRUE(PtVisible(c.dc, 37, 0));
  EXPECT_FALSE(PtVisible(c.dc, 36, 0));
  // `in_hole` matches the hole exactly and touches nothing visible. `across` is one column wider
  // and reaches column 7, which belongs to the region; one visible pixel is enough for
  // RectVisible.
  RECT in_hole{4, 6, 7, 9}, across{4, 6, 8, 9};
  EXPECT_FALSE(RectVisible(c.dc, &in_hole));
  EXPECT_TRUE(RectVisible(c.dc, &across));
  SelectClipRgn(c.dc, nullptr);
  // Reading the seed back once the clip is gone shows that the refused SetPixel wrote nothing.
  EXPECT_EQ(GetPixel(c.dc, 15, 5), seed(15, 5));
  DeleteObject(shape);
}

std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Lists the clip's rectangles as "left,top,right,bottom" separated by spaces, in band order: top
// to bottom, then left to right. Without a clip it gives "clip 0", while a clip that is set but
// empty gives an empty string.
std::string clip_rects(HDC dc) {
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  std::string out;
  // GetClipRgn copies into an existing region, hence the empty one made above. It returns 1 for a
  // clip, 0 for none and -1 on failure.
  const int have = GetClipRgn(dc, got);
  if (have != 1) {
    out = "clip " + std::to_string(have);
  } else {
    // The first call, with no buffer, returns the size needed; the second fills it. The rectangles
    // follow the header.
    std::vector<char> buffer(GetRegionData(got, 0, nullptr));
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
    GetRegionData(got, static_cast<DWORD>(buffer.size()), data);
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) out += (i ? " " : "") + text(rects[i]);
  }
  DeleteObject(got);
  return out;
}

std::string box_of(HDC dc) {
  // Starting from -1 makes a box the call never wrote stand out in the text. The leading number is
  // the kind: 1 empty, 2 one rectangle, 3 several.
  RECT box{-1, -1, -1, -1};
  const int kind = GetClipBox(dc, &box);
  return std::to_string(kind) + " " + text(box);
}

// The results Win32 gives for this sequence on a 22 x 14 surface
// (regions reference): no clip stands for the surface under OR, XOR and
// DIFF, and a rectangle is kept as given, not cut to the surface.
TEST(ClipCalls, EachWayOfSettingTheClipAsWin32Gives) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(22, 14, 1, 32, nullptr);
  SelectObject(dc, bitmap);
  HRGN square = CreateRectRgn(4, 4, 10, 10);
  HRGN shape = CreateRectRgn(2, 2, 6, 12), foot = CreateRectRgn(2, 8, 12, 12),
       apart = CreateRectRgn(14, 3, 20, 9);
  CombineRgn(shape, shape, foot, RGN_OR);
  CombineRgn(shape, shape, apart, RGN_OR);

  EXPECT_EQ(clip_rects(dc), "clip 0");
  EXPECT_EQ(box_of(dc), "2 0,0,22,14");
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_EQ(ExtSelectClipRgn(dc, square, 0), ERROR);
  // With the surface standing in for the missing clip, taking out the square leaves a full band
  // above, two pieces beside it and a full band below: four rectangles.
  EXPECT_EQ(ExtSelectClipRgn(dc, square, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(clip_rects(dc), "0,0,22,4 0,4,4,10 10,4,22,10 0,10,22,14");
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(ExtSelectClipRgn(dc, square, RGN_OR), SIMPLEREGION);
  EXPECT_EQ(clip_rects(dc), "0,0,22,14");
  SelectClipRgn(dc, nullptr);
  // Under AND a missing clip imposes no limit, so the square alone becomes the clip, and the next
  // call adds the shape to it.
  EXPECT_EQ(ExtSelectClipRgn(dc, square, RGN_AND), SIMPLEREGION);
  EXPECT_EQ(ExtSelectClipRgn(dc, shape, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(clip_rects(dc),
            "2,2,6,3 2,3,6,4 14,3,20,4 2,4,10,8 14,4,20,8 2,8,12,9 14,8,20,9 2,9,12,12");
  // Cutting at column 8 makes the bands of rows 4 to 11 equal, and they must merge: eight
  // rectangles become two.
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 8, 14), COMPLEXREGION);
  EXPECT_EQ(clip_rects(dc), "2,2,6,4 2,4,8,12");
  EXPECT_EQ(ExcludeClipRect(dc, 2, 9, 4, 11), COMPLEXREGION);
  EXPECT_EQ(clip_rects(dc), "2,2,6,4 2,4,8,9 4,9,8,11 2,11,8,12");
  EXPECT_EQ(OffsetClipRgn(dc, 1, -1), COMPLEXREGION);
  EXPECT_EQ(clip_rects(dc), "3,1,7,3 3,3,9,8 5,8,9,10 3,10,9,11");
  EXPECT_EQ(box_of(dc), "3 3,1,9,11");
  SelectClipRgn(dc, nullptr);
  // Excluding the whole surface leaves an empty clip, which is different from having none: nothing
  // can be drawn until it is replaced.
  EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 22, 14), NULLREGION);
  EXPECT_EQ(box_of(dc), "1 0,0,0,0");
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(IntersectClipRect(dc, -5, -5, 40, 40), SIMPLEREGION);
  // The box is cut to the surface even though the clip itself keeps its full extent, as the next
  // line shows.
  EXPECT_EQ(box_of(dc), "2 0,0,22,14");
  EXPECT_EQ(clip_rects(dc), "-5,-5,40,40");
  EXPECT_EQ(GetClipRgn(dc, nullptr), -1);
  EXPECT_EQ(GetClipBox(nullptr, nullptr), ERROR);

  // The clip is a copy of the region; selecting a region as an object
  // gives the kind.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(SelectObject(dc, shape)),
            static_cast<uintptr_t>(COMPLEXREGION));
  // The region now begins at column 7 in row 2. The clip must still cover columns 2 to 5 there, so
  // (2, 2) stays visible and (7, 2) does not.
  OffsetRgn(shape, 5, 0);
  EXPECT_TRUE(PtVisible(dc, 2, 2));
  EXPECT_FALSE(PtVisible(dc, 7, 2));
  DeleteDC(dc);
  for (HGDIOBJ o :
       {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(square), static_cast<HGDIOBJ>(shape),
        static_cast<HGDIOBJ>(foot), static_cast<HGDIOBJ>(apart)})
    DeleteObject(o);
}

// What SaveDC keeps of the clip comes back whole, many rectangles and all.
TEST(ClipCalls, SavedClipComesBackWhole) {
  Canvas c;
  HRGN shape = clip_shape();
  SelectClipRgn(c.dc, shape);
  zorvic::gdi::DeviceContext* dc = zorvic::gdi::get_dc(c.dc);
  ASSERT_NE(dc, nullptr);
  // The snapshot is taken through the internal calls and must stay unaffected by the narrowing
  // that follows, which leaves only the pixel (2, 2) visible.
  const zorvic::gdi::ClipState saved = zorvic::gdi::save_clip(*dc);
  IntersectClipRect(c.dc, 0, 0, 3, 3);
  EXPECT_FALSE(PtVisible(c.dc, 22, 3));
  zorvic::gdi::restore_clip(*dc, saved);
  EXPECT_TRUE(PtVisible(c.dc, 22, 3));
  EXPECT_FALSE(PtVisible(c.dc, 5, 7));
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  // The region spans rows -5 to 39 because of the tall column, and GetClipBox cuts that to the
  // surface's 0 to 28.
  EXPECT_EQ(text(box), "2,0,38,28");
  // A default-constructed state means no clip at all, so restoring it opens even the hole again.
  // `shape` is just the receiver GetClipRgn requires.
  const zorvic::gdi::ClipState none{};
  zorvic::gdi::restore_clip(*dc, none);
  EXPECT_EQ(GetClipRgn(c.dc, shape), 0);
  EXPECT_TRUE(PtVisible(c.dc, 5, 7));
  DeleteObject(shape);
}

// The region paintings, as Win32 paints them (regions reference): FillRgn
// and PaintRgn go through the mix; FrameRgn's frame lies inside the region,
// `width` across and `height` down from every edge; InvertRgn inverts.
struct Painted {
  Canvas canvas;
  HRGN shape;
  Painted() {
    shape = CreateRectRgn(2, 2, 6, 12);
    HRGN foot = CreateRectRgn(2, 8, 12, 12), square = CreateRectRgn(14, 3, 20, 9);
    CombineRgn(shape, shape, foot, RGN_OR);
    CombineRgn(shape, shape, square, RGN_OR);
    DeleteObject(foot);
    DeleteObject(square);
    // White replaces the seeds so that each mix or inversion gives one predictable colour over the
    // whole region.
    RECT all{0, 0, W, H};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Painted() { DeleteObject(shape); }
  // The window of 22 by 14 pixels leaves two blank columns and rows on every side of the shape, so
  // paint that spills just over an edge appears in the map.
  std::string map(COLORREF c) const {
    std::string out;
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 22; ++x) out += GetPixel(canvas.dc, x, y) == c ? '#' : '.';
      out += '\n';
    }
    return out;
  }
};

TEST(RegionPainting, FramesLieInsideTheRegionWidthAcrossAndHeightDown) {
  const struct {
    int width, height;
    const char* map;
  } cases[] = {
      {1, 1,
       "......................\n......................\n..####................\n"
       "..#..#........######..\n..#..#........#....#..\n..#..#........#....#..\n"
       "..#..#........#....#..\n..#..#........#....#..\n..#...######..######..\n"
       "..#........#..........\n..#........#..........\n..##########..........\n"
       "......................\n......................\n"},
      {2, 1,
       "......................\n......................\n..####................\n"
       "..####........######..\n..####........##..##..\n..####........##..##..\n"
       "..####........##..##..\n..####........##..##..\n..##..######..######..\n"
       "..##......##..........\n..##......##..........\n..##########..........\n"
       "......................\n......................\n"},
      {1, 3,
       "......................\n......................\n..####................\n"
       "..####........######..\n..####........######..\n..#..#........######..\n"
       "..#..#........######..\n..#..#........######..\n..#...######..######..\n"
       "..##########..........\n..##########..........\n..##########..........\n"
       "......................\n......................\n"},
      {0, 0,
       "......................\n......................\n......................\n"
       "......................\n......................\n......................\n"
       "......................\n......................\n......................\n"
       "......................\n......................\n......................\n"
       "......................\n......................\n"},
  };
  // At 1 x 3 the square is solid, since three rows from its top and three from its bottom fill all
  // six. At 1 x 1 the pixel (5, 8) in the L's inner corner stays unpainted, as the region
  // continues above it and to its right. A frame of 0 x 0 succeeds but paints nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Painted p;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_TRUE(FrameRgn(p.canvas.dc, p.shape, red, c.width, c.height));
    EXPECT_EQ(p.map(RGB(255, 0, 0)), c.map);
    DeleteObject(red);
  }
}

TEST(RegionPainting, FillAndPaintGoThroughTheMixInvertInverts) {
  const char* shape_map =
      "......................\n......................\n..####................\n"
      "..####........######..\n..####........######..\n..####........######..\n"
      "..####........######..\n..####........######..\n..##########..######..\n"
      "..##########..........\n..##########..........\n..##########..........\n"
      "......................\n......................\n";
  {
    Painted p;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // This mix writes the inverse of the brush and ignores the destination, so red comes out as
    // cyan.
    SetROP2(p.canvas.dc, R2_NOTCOPYPEN);
    EXPECT_TRUE(FillRgn(p.canvas.dc, p.shape, red));
    EXPECT_EQ(p.map(RGB(0, 255, 255)), shape_map);
    EXPECT_FALSE(FillRgn(p.canvas.dc, nullptr, red));
    EXPECT_FALSE(FillRgn(p.canvas.dc, p.shape, nullptr));
    DeleteObject(red);
  }
  {
    Painted p;
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // PaintRgn takes no brush argument and uses the selected one.
    HGDIOBJ old = SelectObject(p.canvas.dc, blue);
    EXPECT_TRUE(PaintRgn(p.canvas.dc, p.shape));
    EXPECT_EQ(p.map(RGB(0, 0, 255)), shape_map);
    SetROP2(p.canvas.dc, R2_NOTCOPYPEN);
    EXPECT_TRUE(PaintRgn(p.canvas.dc, p.shape));
    // The second painting covers the first: the inverse of blue is yellow, whatever was
    // underneath.
    EXPECT_EQ(p.map(RGB(255, 255, 0)), shape_map);
    SelectObject(p.canvas.dc, old);
    DeleteObject(blue);
  }
  {
    Painted p;
    EXPECT_TRUE(InvertRgn(p.canvas.dc, p.shape));
    EXPECT_EQ(p.map(RGB(0, 0, 0)), shape_map);
    EXPECT_TRUE(InvertRgn(p.canvas.dc, p.shape));
    // A second inversion restores white. Finding no '.' means that every pixel in the window is
    // white, outside the shape as well as inside.
    EXPECT_EQ(p.map(RGB(255, 255, 255)).find('.'), std::string::npos);
  }
}

}  // namespace
