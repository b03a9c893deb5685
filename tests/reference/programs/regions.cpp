// Regions: the results, kinds, boxes and rectangles of combining them,
// hit tests, equality, their record, the four ways of painting one, a
// context clipped by a region of several rectangles (its results and the
// pixels drawing leaves), a window's update region inside a paint, regions
// made from records (ExtCreateRegion) and a context's system clip
// (GetRandomRgn).
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "report.h"
#include "surface.h"

namespace {

std::string rect_text(const RECT& r) {
  return report::num(r.left) + "," + report::num(r.top) + "," + report::num(r.right) + "," +
         report::num(r.bottom);
}

// The region's rectangles in its record's order, "l,t,r,b l,t,r,b ...".
std::string rects_text(HRGN region) {
  // The first call passes no buffer and gets back the byte count needed. Even an empty region
  // needs room for its header, so the buffer is not empty for a valid handle.
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<char> buffer(size);
  RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
  // On success the call returns the number of bytes written, so a result other than the size asked
  // for counts as failure.
  if (GetRegionData(region, size, data) != size) return "failed";
  std::string out;
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  // The separator goes before each rectangle but the first. An empty region has a count of 0,
  // leaves the string empty and prints as "none".
  for (DWORD i = 0; i < data->rdh.nCount; ++i) out += (i ? " " : "") + rect_text(rects[i]);
  return out.empty() ? "none" : out;
}

// Reports a region three ways under one key: its kind from GetRgnBox (1 empty, 2 one rectangle, 3
// several, 0 for an error), its bounding box and its rectangles. The box is filled by the first
// line and printed by the second, so their order matters.
void describe(const std::string& key, HRGN region) {
  RECT box = {};
  report::line(key + ".kind", report::num(GetRgnBox(region, &box)));
  report::line(key + ".box", rect_text(box));
  report::line(key + ".rects", rects_text(region));
}

HRGN rect_region(int l, int t, int r, int b) {
  return CreateRectRgn(l, t, r, b);
}

// A result and the rectangle the call filled, read after it.
std::string result_and_rect(int result, const RECT& r) {
  return report::num(result) + " " + rect_text(r);
}

std::string clip_box(HDC dc) {
  // The call normally overwrites these edges, so -1,-1,-1,-1 in the report means that the
  // rectangle was left untouched.
  RECT box = {-1, -1, -1, -1};
  const int kind = GetClipBox(dc, &box);
  return result_and_rect(kind, box);
}

// Two overlapping squares under each mode, and pairs that touch, stack,
// miss and contain one another.
void combining() {
  // In the order of RGN_AND (1) to RGN_COPY (5), which is why the loop indexes with mode - 1.
  const char* names[] = {"and", "or", "xor", "diff", "copy"};
  // The squares share 5,5,10,10, which is what "and" leaves. "diff" keeps a without b, as the
  // bands 0,0,10,5 and 0,5,5,10, and "or" needs three bands: 0,0,10,5, then 0,5,15,10, then
  // 5,10,15,15.
  HRGN a = rect_region(0, 0, 10, 10), b = rect_region(5, 5, 15, 15);
  // CombineRgn replaces the contents of an existing region and creates none, so the destination
  // must be a valid handle first. The same one is reused for each mode and pair.
  HRGN out = rect_region(0, 0, 0, 0);
  for (int mode = RGN_AND; mode <= RGN_COPY; ++mode) {
    const std::string key = std::string("combine.") + names[mode - 1];
    report::line(key + ".result", report::num(CombineRgn(out, a, b, mode)));
    describe(key, out);
  }
  // The order of a and b matters for RGN_DIFF, which takes b out of a. Right and bottom edges are
  // exclusive, so the side_by_side pair meets at x = 5 without overlap and joins into 0,0,10,10.
  // The hole pair leaves four rectangles: 0,0,12,4, then 0,4,4,8 and 8,4,12,8, then 0,8,12,12.
  struct Pair {
    const char* name;
    RECT a, b;
    int mode;
  } pairs[] = {
      {"side_by_side", {0, 0, 5, 10}, {5, 0, 10, 10}, RGN_OR},
      {"stacked", {0, 0, 10, 5}, {0, 5, 10, 10}, RGN_OR},
      {"apart", {0, 0, 4, 4}, {6, 6, 9, 9}, RGN_OR},
      {"apart_and", {0, 0, 4, 4}, {6, 6, 9, 9}, RGN_AND},
      {"hole", {0, 0, 12, 12}, {4, 4, 8, 8}, RGN_DIFF},
      {"hole_xor", {0, 0, 12, 12}, {4, 4, 8, 8}, RGN_XOR},
      {"same_diff", {2, 2, 6, 6}, {2, 2, 6, 6}, RGN_DIFF},
      {"cross", {4, 0, 8, 12}, {0, 4, 12, 8}, RGN_OR},
      {"notch", {0, 0, 10, 10}, {3, 0, 6, 4}, RGN_DIFF},
  };
  for (const Pair& p : pairs) {
    HRGN x = CreateRectRgnIndirect(&p.a), y = CreateRectRgnIndirect(&p.b);
    const std::string key = std::string("pair.") + p.name;
    report::line(key + ".result", report::num(CombineRgn(out, x, y, p.mode)));
    describe(key, out);
    DeleteObject(x);
    DeleteObject(y);
  }
  // Bad arguments leave the destination as it was.
  CombineRgn(out, a, b, RGN_OR);
  // 0 and 6 lie just outside the valid modes, 1 to 5.
  report::line("combine.bad_mode0", report::num(CombineRgn(out, a, b, 0)));
  report::line("combine.bad_mode6", report::num(CombineRgn(out, a, b, 6)));
  // RGN_COPY reads the first source alone, so a null second source is allowed here and out becomes
  // b, 5,5,15,15.
  report::line("combine.copy_no_second", report::num(CombineRgn(out, b, nullptr, RGN_COPY)));
  describe("combine.after_copy", out);
  // RGN_OR needs both sources. The description that follows can be compared with
  // combine.after_copy to see whether the destination changed.
  report::line("combine.bad_second", report::num(CombineRgn(out, a, nullptr, RGN_OR)));
  describe("combine.after_bad", out);
  // The destination may be a source.
  report::line("combine.in_place", report::num(CombineRgn(a, a, b, RGN_XOR)));
  describe("combine.in_place", a);

  // Edges in any order; an empty rectangle gives no region.
  HRGN flipped = rect_region(10, 8, 2, 1);
  describe("flipped", flipped);
  // Left and right are both 3, so the rectangle has no width and the region becomes empty. The
  // offset.empty case below relies on that.
  report::line("set.result", report::num(SetRectRgn(flipped, 3, 3, 3, 9)));
  describe("set_empty", flipped);
  // Unlike SetRectRgn, which returns success or failure, OffsetRgn returns the region's kind. b
  // moves from 5,5,15,15 to 0,7,10,17.
  report::line("offset.result", report::num(OffsetRgn(b, -5, 2)));
  describe("offset", b);
  report::line("offset.empty", report::num(OffsetRgn(flipped, 4, 4)));
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(out);
  DeleteObject(flipped);
}

void testing() {
  HRGN cross = rect_region(4, 0, 8, 12), bar = rect_region(0, 4, 12, 8);
  // The cross is 4 to 8 across for the full height of 12, and 0 to 12 across for rows 4 to 7.
  CombineRgn(cross, cross, bar, RGN_OR);
  // The points sit on both sides of the cross's edges. 4,0 and 7,11 are its first and last pixels
  // in the upright, while 8,0 and 4,12 lie on the exclusive right and bottom edges and miss. The
  // expected string is 110011000.
  const POINT points[] = {{4, 0},  {7, 11}, {8, 0}, {3, 0}, {0, 4},
                          {11, 7}, {12, 7}, {3, 3}, {4, 12}};
  std::string hits;
  for (const POINT& p : points) hits += PtInRegion(cross, p.x, p.y) ? '1' : '0';
  report::line("pt_in_region", hits);
  // The first rectangle meets the cross at a corner without sharing a pixel, and the second is one
  // column wider and takes in column 4. The fifth and sixth are these two with their edges
  // reversed. The seventh has no width, and the last lies wholly to the right.
  const RECT rects[] = {{0, 0, 4, 4}, {0, 0, 5, 4}, {8, 8, 12, 12}, {7, 7, 9, 9},
                        {4, 4, 0, 0}, {5, 4, 0, 0}, {6, 6, 6, 9},   {20, 0, 30, 5}};
  std::string meets;
  for (const RECT& r : rects) meets += RectInRegion(cross, &r) ? '1' : '0';
  report::line("rect_in_region", meets);

  // Equal pixels are equal regions however they were made.
  HRGN other = rect_region(0, 4, 12, 8), top = rect_region(4, 0, 8, 4),
       bottom = rect_region(4, 8, 8, 12);
  CombineRgn(other, other, bottom, RGN_OR);
  CombineRgn(other, other, top, RGN_OR);
  report::line("equal.same_pixels", report::num(EqualRgn(cross, other)));
  report::line("equal.different", report::num(EqualRgn(cross, bar)));
  // Neither covers a pixel, though they are made from different coordinates.
  HRGN empty1 = rect_region(0, 0, 0, 0), empty2 = rect_region(5, 5, 5, 9);
  report::line("equal.empties", report::num(EqualRgn(empty1, empty2)));

  // The record: its size asked for, a buffer too small, the header.
  const DWORD size = GetRegionData(cross, 0, nullptr);
  // The cross is held as three bands, 4,0,8,4, then 0,4,12,8, then 4,8,8,12, so the size is 32
  // bytes of header plus 3 times 16, or 80.
  report::line("data.size", report::num(size));
  // The 16 spare bytes let the data.larger call below state a size above the need without running
  // past the buffer.
  std::vector<char> buffer(size + 16);
  RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
  report::line("data.too_small", report::num(GetRegionData(cross, size - 1, data)));
  // This call fills the buffer, so it has to come before the header is printed.
  report::line("data.larger", report::num(GetRegionData(cross, size + 16, data)));
  report::line("data.header", report::num(data->rdh.dwSize) + " " + report::num(data->rdh.iType) +
                                  " " + report::num(data->rdh.nCount) + " " +
                                  report::num(data->rdh.nRgnSize) + " " +
                                  rect_text(data->rdh.rcBound));
  // An empty region has no rectangles, which leaves the 32 bytes of the header.
  report::line("data.empty_size", report::num(GetRegionData(empty1, 0, nullptr)));
  for (HRGN r : {cross, bar, other, top, bottom, empty1, empty2}) DeleteObject(r);
}

// An L and a separate square.
HRGN shape_region() {
  // The stem 2,2,6,12 and the foot 2,8,12,12 overlap in rows 8 to 11. The square 14,3,20,9 stands
  // apart, so the whole is bounded by 2,2,20,12 with a gap to clip against. The caller owns the
  // returned region and must delete it.
  HRGN r = rect_region(2, 2, 6, 12), foot = rect_region(2, 8, 12, 12),
       square = rect_region(14, 3, 20, 9);
  CombineRgn(r, r, foot, RGN_OR);
  CombineRgn(r, r, square, RGN_OR);
  DeleteObject(foot);
  DeleteObject(square);
  return r;
}

void painting() {
  HRGN shape = shape_region();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  {
    // Whether the mix applies: R2_NOTCOPYPEN would paint red as cyan.
    Surface s(22, 14);
    SetROP2(s.dc, R2_NOTCOPYPEN);
    report::line("fill_rgn.result", report::num(FillRgn(s.dc, shape, red)));
    report::pixels(s.dc, "fill_rgn", 0, 0, s.width, s.height);
  }
  {
    Surface s(22, 14);
    // PaintRgn takes no brush argument and uses the one selected into the context, unlike FillRgn
    // above.
    SelectObject(s.dc, blue);
    report::line("paint_rgn.result", report::num(PaintRgn(s.dc, shape)));
    report::pixels(s.dc, "paint_rgn", 0, 0, s.width, s.height);
    SetROP2(s.dc, R2_NOTCOPYPEN);
    // The shape is painted one pixel further right and down over the first painting, so the pixels
    // show both the plain blue and the mixed colour. The opposite offset afterwards puts the shape
    // back for the frames below.
    OffsetRgn(shape, 1, 1);
    PaintRgn(s.dc, shape);
    OffsetRgn(shape, -1, -1);
    report::pixels(s.dc, "paint_rgn_mix", 0, 0, s.width, s.height);
    // A brush cannot be deleted properly while it is selected into a context, so blue is swapped
    // out before the DeleteObject at the end.
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  }
  const struct {
    const char* name;
    // Width is the thickness of the frame's vertical strokes and height that of its horizontal
    // ones, so 2,1 and 1,3 tell the two apart.
    int width, height;
  } frames[] = {{"frame_1_1", 1, 1}, {"frame_2_1", 2, 1}, {"frame_1_3", 1, 3}, {"frame_0_0", 0, 0}};
  for (const auto& f : frames) {
    Surface s(22, 14);
    report::line(std::string(f.name) + ".result",
                 report::num(FrameRgn(s.dc, shape, red, f.width, f.height)));
    report::pixels(s.dc, f.name, 0, 0, s.width, s.height);
  }
  {
    Surface s(22, 14);
    // Columns 0 to 10 start black, and the foot of the shape runs from 2 to 11. Inverting
    // therefore crosses the boundary and shows the result over two different backgrounds.
    RECT half = {0, 0, 11, 14};
    FillRect(s.dc, &half, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    report::line("invert_rgn.result", report::num(InvertRgn(s.dc, shape)));
    report::pixels(s.dc, "invert_rgn", 0, 0, s.width, s.height);
  }
  report::line("fill_rgn.bad_region", report::num(FillRgn(window_dc(), nullptr, red)));
  DeleteObject(shape);
  DeleteObject(red);
  DeleteObject(blue);
}

void clipping() {
  Surface s(22, 14);
  HRGN shape = shape_region();
  HRGN got = rect_region(0, 0, 0, 0);
  // GetClipRgn returns 0 when the program has set no clip, 1 when it has and -1 on error. It
  // copies the clip into a region that must already exist.
  report::line("clip.none.get", report::num(GetClipRgn(s.dc, got)));
  report::line("clip.none.box", clip_box(s.dc));
  report::line("clip.select", report::num(SelectClipRgn(s.dc, shape)));
  report::line("clip.get", report::num(GetClipRgn(s.dc, got)));
  describe("clip.got", got);
  report::line("clip.box", clip_box(s.dc));
  // The clip is a copy: changing the region afterwards changes nothing.
  OffsetRgn(shape, 5, 0);
  std::string visible;
  // 7,2 is where the shifted shape would begin, so a 1 there would mean that the context followed
  // the change. 6,2 is on the stem's exclusive right edge and 30,3 is off the surface, which makes
  // the expected string 10100.
  for (POINT p : {POINT{2, 2}, POINT{7, 2}, POINT{14, 3}, POINT{6, 2}, POINT{30, 3}})
    visible += PtVisible(s.dc, p.x, p.y) ? '1' : '0';
  report::line("clip.pt_visible", visible);
  std::string rect_visible;
  // The first rectangle exactly fills the gap between stem and square above the foot, so it meets
  // nothing. One more column, to 15, takes in the square's column 14. The third has no width and
  // the fourth is off the surface.
  for (RECT r : {RECT{6, 2, 14, 8}, RECT{6, 2, 15, 8}, RECT{14, 3, 14, 8}, RECT{25, 0, 30, 5}})
    rect_visible += RectVisible(s.dc, &r) ? '1' : '0';
  report::line("clip.rect_visible", rect_visible);
  // Undoes the shift, because the later surfaces use the shape in its first position.
  OffsetRgn(shape, -5, 0);

  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  RECT all = {0, 0, 22, 14};
  FillRect(s.dc, &all, green);
  SelectClipRgn(s.dc, nullptr);  // GetPixel reads inside the clip only
  report::pixels(s.dc, "clip.fill", 0, 0, s.width, s.height);

  Surface lines(22, 14);
  SelectClipRgn(lines.dc, shape);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(lines.dc, pen);
  MoveToEx(lines.dc, 0, 0, nullptr);
  LineTo(lines.dc, 14, 14);
  MoveToEx(lines.dc, 0, 10, nullptr);
  LineTo(lines.dc, 22, 4);
  // 3,3 is inside the stem, while 8,3 is in the gap before the square. SetPixel returns -1 and
  // GetPixel returns CLR_INVALID for a pixel outside the clip, so these results are read while the
  // clip is still set.
  report::line("clip.set_pixel_in", report::color(SetPixel(lines.dc, 3, 3, RGB(255, 0, 0))));
  report::line("clip.set_pixel_out", report::color(SetPixel(lines.dc, 8, 3, RGB(255, 0, 0))));
  report::line("clip.get_pixel_out", report::color(GetPixel(lines.dc, 8, 3)));
  SelectClipRgn(lines.dc, nullptr);  // GetPixel reads inside the clip only
  report::pixels(lines.dc, "clip.lines", 0, 0, lines.width, lines.height);
  // The pen must leave the context before it is deleted.
  SelectObject(lines.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);

  // A transfer through the clip, from a source of stripes.
  Surface source(22, 14);
  // Each stripe is one row high, so the even rows are green and the odd rows keep the surface's
  // own colour.
  for (int y = 0; y < 14; y += 2) {
    RECT row = {0, y, 22, y + 1};
    FillRect(source.dc, &row, green);
  }
  Surface copy(22, 14);
  SelectClipRgn(copy.dc, shape);
  // The clip limits where the destination is written, and the source context has none set.
  BitBlt(copy.dc, 0, 0, 22, 14, source.dc, 0, 0, SRCCOPY);
  SelectClipRgn(copy.dc, nullptr);  // GetPixel reads inside the clip only
  report::pixels(copy.dc, "clip.blit", 0, 0, copy.width, copy.height);
  // Within one surface: a shift right by 3 through the clip reads the
  // source as it was before.
  SelectClipRgn(source.dc, shape);
  // The shift is also one row down: pixel x,y takes the old x-3,y-1, so green from the even rows
  // lands on odd ones. Source and destination overlap, and reading pixels already written would
  // smear the stripes.
  BitBlt(source.dc, 3, 1, 19, 13, source.dc, 0, 0, SRCCOPY);
  SelectClipRgn(source.dc, nullptr);  // GetPixel reads inside the clip only
  report::pixels(source.dc, "clip.self_blit", 0, 0, source.width, source.height);

  // The other ways of setting the clip, each result the kind of what may
  // be drawn.
  Surface m(22, 14);
  report::line("clip.select_null", report::num(SelectClipRgn(m.dc, nullptr)));
  // A null region is accepted with RGN_COPY alone, where it removes the clip. With RGN_AND it is
  // an error.
  report::line("clip.ext_and_null", report::num(ExtSelectClipRgn(m.dc, nullptr, RGN_AND)));
  report::line("clip.ext_copy_null", report::num(ExtSelectClipRgn(m.dc, nullptr, RGN_COPY)));
  HRGN square = rect_region(4, 4, 10, 10);
  // No clip is set at this point, so the square is taken out of a clip that does not yet exist.
  // GetClipRgn then shows whether the call made one, and of what extent.
  report::line("clip.ext_diff_none", report::num(ExtSelectClipRgn(m.dc, square, RGN_DIFF)));
  report::line("clip.ext_diff_none.get", report::num(GetClipRgn(m.dc, got)));
  describe("clip.ext_diff_none.got", got);
  // Removes the clip so that the next case starts from none again.
  SelectClipRgn(m.dc, nullptr);
  report::line("clip.ext_or_none", report::num(ExtSelectClipRgn(m.dc, square, RGN_OR)));
  // The comma operator runs GetClipRgn first and then passes got, so the description shows the
  // current clip and not the one from the case before.
  describe("clip.ext_or_none.got", (GetClipRgn(m.dc, got), got));
  SelectClipRgn(m.dc, nullptr);
  // From here to clip.box_after the clip is not reset, and each call works on the result of the
  // one before. It starts as the square 4,4,10,10.
  report::line("clip.ext_and_none", report::num(ExtSelectClipRgn(m.dc, square, RGN_AND)));
  report::line("clip.ext_or", report::num(ExtSelectClipRgn(m.dc, shape, RGN_OR)));
  describe("clip.ext_or.got", (GetClipRgn(m.dc, got), got));
  // The square lies wholly in the clip after the union, so the exclusive-or takes it out and
  // leaves the shape without 4,4,10,10.
  report::line("clip.ext_xor", report::num(ExtSelectClipRgn(m.dc, square, RGN_XOR)));
  describe("clip.ext_xor.got", (GetClipRgn(m.dc, got), got));
  report::line("clip.intersect", report::num(IntersectClipRect(m.dc, 0, 0, 8, 14)));
  describe("clip.intersect.got", (GetClipRgn(m.dc, got), got));
  report::line("clip.exclude", report::num(ExcludeClipRect(m.dc, 2, 9, 4, 11)));
  describe("clip.exclude.got", (GetClipRgn(m.dc, got), got));
  // The intersection and exclusion leave 2,2,6,4, then 2,4,4,9, then 4,10,8,11, then 2,11,8,12.
  // Moving these by 1,-1 gives a box of 3,1,9,11.
  report::line("clip.offset", report::num(OffsetClipRgn(m.dc, 1, -1)));
  describe("clip.offset.got", (GetClipRgn(m.dc, got), got));
  report::line("clip.box_after", clip_box(m.dc));
  SelectClipRgn(m.dc, nullptr);
  // The rectangle covers the whole surface, so nothing is left to draw on.
  report::line("clip.exclude_none", report::num(ExcludeClipRect(m.dc, 0, 0, 22, 14)));
  report::line("clip.exclude_none.box", clip_box(m.dc));
  SelectClipRgn(m.dc, nullptr);
  // The rectangle is larger than the surface on every side. Reporting both the clip box and the
  // stored region shows which of them is cut to the surface.
  report::line("clip.intersect_none", report::num(IntersectClipRect(m.dc, -5, -5, 40, 40)));
  report::line("clip.intersect_none.box", clip_box(m.dc));
  describe("clip.intersect_none.got", (GetClipRgn(m.dc, got), got));
  report::line("clip.get_bad", report::num(GetClipRgn(m.dc, nullptr)));
  DeleteObject(square);
  DeleteObject(shape);
  DeleteObject(got);
  DeleteObject(green);
}

// The update region inside a paint: two separate rectangles invalidated,
// then in WM_PAINT the paint's rectangle, the clip box, whether the
// program's clip is set, and a fill over the whole client area.
bool painted = false;

// Runs its checks once, when update_region clears the flag and forces a paint. Other messages, and
// paints while the flag is set, go to the default procedure, which also validates the window so
// that WM_PAINT does not keep coming.
LRESULT CALLBACK paint_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT && !painted) {
    painted = true;
    HRGN update = rect_region(0, 0, 0, 0);
    // The update region has to be read before BeginPaint, which validates the window and so
    // empties it. FALSE leaves the background unerased for now.
    report::line("update.get_rgn", report::num(GetUpdateRgn(hwnd, update, FALSE)));
    describe("update.region", update);
    RECT r = {-1, -1, -1, -1};
    const BOOL some = GetUpdateRect(hwnd, &r, FALSE);
    report::line("update.get_rect", result_and_rect(some, r));
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    report::line("update.rc_paint", rect_text(ps.rcPaint));
    report::line("update.clip_box", clip_box(dc));
    HRGN clip = rect_region(0, 0, 0, 0);
    // GetClipRgn reports the clip set by the program, whereas the clip box above also reflects the
    // limits that the system puts on the paint.
    report::line("update.clip_rgn", report::num(GetClipRgn(dc, clip)));
    const BOOL left = GetUpdateRect(hwnd, &r, FALSE);
    report::line("update.after_begin", result_and_rect(left, r));
    // The erase filled the update region, not its box.  The pixels are
    // read from a copy: GetPixel through the context itself reads inside
    // its clip only.
    Surface copy(30, 20);
    BitBlt(copy.dc, 0, 0, 30, 20, dc, 0, 0, SRCCOPY);
    report::pixels(copy.dc, "update.erased", 0, 0, 30, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all = {0, 0, 30, 20};
    // Asks for the whole client area, so the red in the second copy marks exactly where the
    // paint's context may draw.
    FillRect(dc, &all, red);
    BitBlt(copy.dc, 0, 0, 30, 20, dc, 0, 0, SRCCOPY);
    report::pixels(copy.dc, "update.pixels", 0, 0, 30, 20);
    EndPaint(hwnd, &ps);
    DeleteObject(red);
    DeleteObject(clip);
    DeleteObject(update);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void update_region() {
  WNDCLASSA c = {};
  c.lpfnWndProc = paint_proc;
  // The white background differs from the black that update_region fills in later, so erased
  // pixels can be told from untouched ones.
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  c.lpszClassName = "regions_paint";
  RegisterClassA(&c);
  HWND w = CreateWindowExA(0, "regions_paint", "paint", WS_POPUP | WS_VISIBLE, 0, 0, 30, 20,
                           nullptr, nullptr, nullptr, nullptr);
  // Set before the first UpdateWindow so that the window's initial paint goes to the default
  // procedure and is not reported.
  painted = true;  // the first paint is the system's
  UpdateWindow(w);
  ValidateRect(w, nullptr);
  HDC dc = GetDC(w);
  RECT all = {0, 0, 30, 20};
  // Drawn through GetDC, outside a paint, after the window has been validated. It gives the later
  // erase a known black ground.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(w, dc);
  RECT a = {2, 2, 8, 6}, b = {14, 10, 26, 16};
  // One request to erase is enough: the flag then holds for the entire update region, including
  // the parts added with FALSE.
  InvalidateRect(w, &a, TRUE);
  InvalidateRect(w, &b, FALSE);
  HRGN extra = rect_region(4, 12, 8, 18);
  report::line("update.invalidate_rgn", report::num(InvalidateRgn(w, extra, FALSE)));
  // Takes the two left columns off b, leaving 16,10,26,16. With a and extra the update region is
  // 2,2,8,6, then 16,10,26,16, then 4,12,8,18, and its box is 2,2,26,18.
  HRGN taken = rect_region(14, 10, 16, 16);
  report::line("update.validate_rgn", report::num(ValidateRgn(w, taken)));
  // Lets paint_proc handle the next WM_PAINT. UpdateWindow sends it directly, so the flag is true
  // again on return if the paint took place.
  painted = false;
  UpdateWindow(w);
  report::line("update.painted", report::num(painted));
  RECT r = {1, 1, 1, 1};
  const BOOL left = GetUpdateRect(w, &r, FALSE);
  report::line("update.after_paint", result_and_rect(left, r));
  // A paint with nothing to paint: the context may draw nowhere.
  PAINTSTRUCT ps;
  // BeginPaint is called here outside WM_PAINT, after the update region has been used up by the
  // paint above.
  HDC painting = BeginPaint(w, &ps);
  report::line("update.empty_paint.rc_paint", rect_text(ps.rcPaint));
  report::line("update.empty_paint.clip_box", clip_box(painting));
  EndPaint(w, &ps);
  HDC after = GetDC(w);
  report::line("update.after_end.clip_box", clip_box(after));
  ReleaseDC(w, after);
  DeleteObject(extra);
  DeleteObject(taken);
  DestroyWindow(w);
}

// A region record of up to four rectangles, as ExtCreateRegion reads it.
struct Record {
  // The header must come first with the rectangles straight after it, since the record is cast to
  // RGNDATA, whose Buffer starts at byte 32.
  RGNDATAHEADER rdh;
  RECT rects[4];
};

Record record_of(std::initializer_list<RECT> rects) {
  Record r = {};
  r.rdh.dwSize = sizeof(RGNDATAHEADER);
  r.rdh.iType = RDH_RECTANGLES;
  // The count doubles as the write index. The list must hold at most four rectangles, the size of
  // the array, as nothing checks it here.
  for (const RECT& each : rects) r.rects[r.rdh.nCount++] = each;
  r.rdh.nRgnSize = r.rdh.nCount * sizeof(RECT);
  return r;
}

// ExtCreateRegion: the header's checks, the rectangles joined, and the
// transforms that keep rectangles upright, turn or shear them.
void ext_create() {
  const Record two = record_of({{0, 0, 4, 3}, {6, 1, 9, 5}});
  // 32 bytes of header and two rectangles of 16 make 64. The checks below vary this number.
  const DWORD exact = sizeof(RGNDATAHEADER) + 2 * sizeof(RECT);
  struct Check {
    const char* name;
    Record record;
    DWORD count;
  };
  // Each is a copy of the good record with one thing altered, apart from bound, which gets both a
  // box that misses its rectangles and a size of 0.
  Record size0 = two, size31 = two, size33 = two, type2 = two, many = two, bound = two;
  size0.rdh.dwSize = 0;
  size31.rdh.dwSize = 31;
  size33.rdh.dwSize = 33;
  type2.rdh.iType = 2;
  // Claims three rectangles, while the 64 bytes passed have room for two.
  many.rdh.nCount = 3;
  bound.rdh.rcBound = {100, 100, 101, 101};
  bound.rdh.nRgnSize = 0;
  // The count is the byte length told to the call, not the number of rectangles. Three rectangles
  // need 80, or exact + 16, and one needs 48, or exact - 16. A Record is 96 bytes long, so the
  // larger counts still stay inside it.
  const Check checks[] = {
      {"exact", two, exact},
      {"larger", two, exact + 16},
      {"short", two, exact - 1},
      {"header_only", two, sizeof(RGNDATAHEADER)},
      {"zero_count", two, 0},
      {"size0", size0, exact},
      {"size31", size31, exact},
      {"size33", size33, exact + 1},
      {"type2", type2, exact},
      {"more_than_given", many, exact},
      {"bound_ignored", bound, exact},
      {"no_rects", record_of({}), sizeof(RGNDATAHEADER)},
      {"overlapping", record_of({{0, 0, 5, 5}, {3, 3, 8, 8}, {1, 1, 2, 2}}), exact + 16},
      {"inverted", record_of({{4, 3, 0, 0}}), exact - 16},
      {"empty_rect", record_of({{2, 2, 2, 6}, {1, 1, 3, 3}}), exact},
  };
  for (const Check& c : checks) {
    const std::string key = std::string("ext.") + c.name;
    report::arm();
    HRGN r = ExtCreateRegion(nullptr, c.count, reinterpret_cast<const RGNDATA*>(&c.record));
    report::outcome(key, report::handle(r));
    // A refused record gives a null handle, which has no rectangles to read.
    if (r) describe(key, r);
    DeleteObject(r);
  }
  report::arm();
  report::outcome("ext.null_data", report::handle(ExtCreateRegion(nullptr, exact, nullptr)));

  struct Transform {
    const char* name;
    XFORM xform;
  };
  // The fields are m11, m12, m21, m22, dx, dy, with x' = x*m11 + y*m21 + dx and y' = x*m12 + y*m22
  // + dy. For the rectangle 0,0,4,3, "move" gives 5,-2,9,1 and "scale" gives 1,1,9,10. "turn90"
  // maps x,y to -y,x, and "zero" squeezes all widths to nothing.
  const Transform transforms[] = {
      {"identity", {1, 0, 0, 1, 0, 0}},
      {"move", {1, 0, 0, 1, 5, -2}},
      {"scale", {2, 0, 0, 3, 1, 1}},
      {"half", {0.5f, 0, 0, 0.5f, 0, 0}},
      {"third", {1.0f / 3, 0, 0, 0.75f, 0.5f, 0.5f}},
      {"mirror", {-1, 0, 0, 1, 0, 0}},
      {"flip", {1, 0, 0, -2, 0, 10}},
      {"zero", {0, 0, 0, 1, 0, 0}},
      {"turn90", {0, 1, -1, 0, 0, 0}},
      {"shear", {1, 0, 0.5f, 1, 0, 0}},
      {"turn45", {0.7071f, 0.7071f, -0.7071f, 0.7071f, 0, 0}},
  };
  for (const Transform& t : transforms) {
    const std::string key = std::string("ext.xform.") + t.name;
    report::arm();
    HRGN r = ExtCreateRegion(&t.xform, exact, reinterpret_cast<const RGNDATA*>(&two));
    report::outcome(key, report::handle(r));
    if (r) describe(key, r);
    DeleteObject(r);
  }
}

// GetRandomRgn with SYSRGN: the system's clip of a context in screen
// coordinates (a window's client area where it lies on the screen, the
// paint's update area inside a paint); the other region numbers and bad
// arguments.
bool random_paint = false;
LRESULT CALLBACK random_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // The flag is on just around the one paint that random_rgn forces, so the paint after the window
  // is first shown is left to the default procedure.
  if (m == WM_PAINT && random_paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HRGN r = CreateRectRgn(0, 0, 1, 1);
    report::line("random.paint.result", report::num(GetRandomRgn(dc, r, SYSRGN)));
    describe("random.paint", r);
    DeleteObject(r);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

void random_rgn() {
  WNDCLASSA c = {};
  c.lpfnWndProc = random_proc;
  c.lpszClassName = "regions_random";
  RegisterClassA(&c);
  // Created without WS_VISIBLE, so that the first query sees a hidden window. A popup without a
  // border has a client area equal to the window, here 30,40,80,60 on the screen.
  HWND w = CreateWindowExA(0, "regions_random", "random", WS_POPUP, 30, 40, 50, 20, nullptr,
                           nullptr, nullptr, nullptr);
  HRGN r = CreateRectRgn(0, 0, 1, 1);
  HDC dc = GetDC(w);
  report::arm();
  report::outcome("random.hidden", report::num(GetRandomRgn(dc, r, SYSRGN)));
  describe("random.hidden", r);
  ReleaseDC(w, dc);
  ShowWindow(w, SW_SHOWNOACTIVATE);
  UpdateWindow(w);
  dc = GetDC(w);
  report::arm();
  report::outcome("random.window", report::num(GetRandomRgn(dc, r, SYSRGN)));
  describe("random.window", r);
  // Sets a clip of the program's own. Comparing the next result with random.window shows whether
  // SYSRGN takes it into account.
  IntersectClipRect(dc, 1, 1, 5, 5);
  report::line("random.window_clipped", report::num(GetRandomRgn(dc, r, SYSRGN)));
  describe("random.window_clipped", r);
  // SYSRGN itself is 4 and is left out, as it is covered above.
  const int numbers[] = {0, 1, 2, 3, 5, -1};
  for (int n : numbers) {
    // Puts a known rectangle back before each number, so 7,7,9,9 in the report means that the call
    // left the region alone.
    SetRectRgn(r, 7, 7, 9, 9);
    const std::string key = "random.number" + report::num(n);
    report::arm();
    report::outcome(key, report::num(GetRandomRgn(dc, r, n)));
    describe(key, r);
  }
  report::arm();
  report::outcome("random.null_region", report::num(GetRandomRgn(dc, nullptr, SYSRGN)));
  HRGN gone = CreateRectRgn(0, 0, 1, 1);
  // Deleted at once, so the handle passed below no longer names a region.
  DeleteObject(gone);
  report::arm();
  report::outcome("random.stale_region", report::num(GetRandomRgn(dc, gone, SYSRGN)));
  ReleaseDC(w, dc);

  random_paint = true;
  // In client coordinates. With the window at 30,40 this is 33,44,40,49 on the screen.
  RECT part = {3, 4, 10, 9};
  InvalidateRect(w, &part, FALSE);
  UpdateWindow(w);
  random_paint = false;

  // Moves the window partly off the top left. Of its 50 by 20 pixels, the part at 0,0,40,15 keeps
  // non-negative screen coordinates.
  SetWindowPos(w, nullptr, -10, -5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  dc = GetDC(w);
  report::line("random.off_screen", report::num(GetRandomRgn(dc, r, SYSRGN)));
  describe("random.off_screen", r);
  ReleaseDC(w, dc);
  DestroyWindow(w);

  Surface s(20, 10);
  report::arm();
  report::outcome("random.memory", report::num(GetRandomRgn(s.dc, r, SYSRGN)));
  describe("random.memory", r);
  // A new memory context holds a default bitmap of one pixel until another is selected.
  HDC bare = CreateCompatibleDC(nullptr);
  report::line("random.memory_default_bitmap", report::num(GetRandomRgn(bare, r, SYSRGN)));
  describe("random.memory_default_bitmap", r);
  DeleteDC(bare);
  report::arm();
  // The context was deleted just above, so this passes a stale handle. The region r must outlive
  // the call and is deleted after it.
  report::outcome("random.stale_dc", report::num(GetRandomRgn(bare, r, SYSRGN)));
  DeleteObject(r);
}

}  // namespace

// The sections create and delete their own objects and pass nothing to one another, so their order
// here sets the order of the report.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  combining();
  testing();
  painting();
  clipping();
  update_region();
  ext_create();
  random_rgn();
  return 0;
}
