// Filled shapes into 32-bit memory surfaces, read back: Rectangle, Ellipse
// and RoundRect outlined in the selected pen and filled with the selected
// brush (null pens and brushes, wide and inside-frame pens, reversed
// corners, raster operations, the current position), ellipses of many
// sizes, round corners of every size, and the hatched brushes with FillRect
// and inside shapes in both background modes.
#include <windows.h>

#include <string>

#include "report.h"
#include "surface.h"

namespace {

// COLORREF keeps red in the low byte, so report::color prints the pen as FF0000 and the brush as
// 0000FF, which reads like blue and red swapped.
const COLORREF kPen = RGB(0, 0, 255);
const COLORREF kBrush = RGB(255, 0, 0);
// The ground for steps whose result depends on what was there before. It prints as 336699, and no
// byte of it is 00 or FF, so both XOR and NOT change it visibly.
const COLORREF kGround = RGB(0x99, 0x66, 0x33);

// Selects the GDI call that draw makes for a case.
enum class Shape { rectangle, ellipse, round_rect };

// One drawing to make and read back. The tables below fill it by position, so a field moved or
// inserted here shifts the meaning of their rows.
struct Case {
  const char* key;
  Shape shape;
  // The corners may come in either order. run moves the box but hands the order on unchanged,
  // because the reversed cases test exactly that.
  int left, top, right, bottom;
  int corner_w, corner_h;  // RoundRect only
  int pen_style;           // PS_SOLID, PS_INSIDEFRAME, PS_DOT, or PS_NULL
  int pen_width;
  // True leaves the inside unfilled, so the ground shows through the outline.
  bool null_brush;
};

// Makes the one call the case asks for and passes its BOOL back for run to report. The corner
// sizes are read for RoundRect alone.
BOOL draw(HDC dc, const Case& c) {
  switch (c.shape) {
    case Shape::rectangle:
      return Rectangle(dc, c.left, c.top, c.right, c.bottom);
    case Shape::ellipse:
      return Ellipse(dc, c.left, c.top, c.right, c.bottom);
    case Shape::round_rect:
      return RoundRect(dc, c.left, c.top, c.right, c.bottom, c.corner_w, c.corner_h);
  }
  // Reached only by a value outside the enum; run would then report a result of 0.
  return FALSE;
}

// Each case on its own white surface two pixels larger than the box on
// every side (more for wide pens), so that anything drawn outside the box
// shows too.
void run(const Case& c) {
  // A one-pixel pen gives a margin of 3. For rect.basic, a 7 x 5 box, the surface is 13 x 11 and
  // the box moves to 3,3 - 10,8.
  const int margin = 2 + c.pen_width;
  // The sorted corners serve only to size the surface and find the shift. For rect.reversed_x,
  // left 7 and right 0 give l = 0 and r = 7.
  const int l = c.left < c.right ? c.left : c.right;
  const int r = c.left < c.right ? c.right : c.left;
  const int t = c.top < c.bottom ? c.top : c.bottom;
  const int b = c.top < c.bottom ? c.bottom : c.top;
  // The margins keep the surface from having no width even when the box has none: rect.empty, 0 x
  // 4, still gets 6 x 10.
  Surface s(r - l + 2 * margin, b - t + 2 * margin);
  // Both ends of each axis move by the same amount, so size and direction survive: rect.reversed_x
  // becomes left 10, right 3.
  Case moved = c;
  moved.left += margin - l;
  moved.right += margin - l;
  moved.top += margin - t;
  moved.bottom += margin - t;
  HPEN pen = CreatePen(c.pen_style, c.pen_width, kPen);
  // Made even when the case wants no brush, so the cleanup below is the same for every case.
  HBRUSH brush = CreateSolidBrush(kBrush);
  HGDIOBJ old_pen = SelectObject(s.dc, pen);
  // The null brush is a stock object and stays out of the cleanup; only the solid brush made above
  // is deleted.
  HGDIOBJ old_brush = SelectObject(s.dc, c.null_brush ? GetStockObject(NULL_BRUSH) : brush);
  const BOOL result = draw(s.dc, moved);
  // Written on failure only, so a success adds no line and a failing case gains KEY.result in
  // front of its pixels.
  if (!result) report::line(std::string(c.key) + ".result", report::num(result));
  // Reads the whole surface, margins included, so row 00 is the top margin and not the top of the
  // box.
  report::pixels(s.dc, c.key, 0, 0, s.width, s.height);
  // The old objects go back first, because DeleteObject fails on a pen or brush that is still
  // selected into a device context.
  SelectObject(s.dc, old_pen);
  SelectObject(s.dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Right and bottom lie outside the box, so 0,0 - 7,5 covers columns 0-6 and rows 0-4. With a null
// pen Rectangle comes out one pixel smaller each way: rect.null_pen_two fills one pixel and
// rect.null_pen_three fills 2 x 2. A wide solid pen is centred on the edge and spills out of the
// box, while PS_INSIDEFRAME keeps within it. The keys start the report's lines, so renaming one
// changes the output.
const Case kRectangles[] = {
    {"rect.basic", Shape::rectangle, 0, 0, 7, 5, 0, 0, PS_SOLID, 1, false},
    {"rect.reversed", Shape::rectangle, 7, 5, 0, 0, 0, 0, PS_SOLID, 1, false},
    {"rect.reversed_x", Shape::rectangle, 7, 0, 0, 5, 0, 0, PS_SOLID, 1, false},
    {"rect.null_pen", Shape::rectangle, 0, 0, 7, 5, 0, 0, PS_NULL, 1, false},
    {"rect.null_brush", Shape::rectangle, 0, 0, 7, 5, 0, 0, PS_SOLID, 1, true},
    {"rect.wide3", Shape::rectangle, 0, 0, 9, 7, 0, 0, PS_SOLID, 3, false},
    {"rect.wide4", Shape::rectangle, 0, 0, 10, 8, 0, 0, PS_SOLID, 4, false},
    {"rect.inside3", Shape::rectangle, 0, 0, 9, 7, 0, 0, PS_INSIDEFRAME, 3, false},
    {"rect.inside4", Shape::rectangle, 0, 0, 10, 8, 0, 0, PS_INSIDEFRAME, 4, false},
    {"rect.dotted", Shape::rectangle, 0, 0, 9, 6, 0, 0, PS_DOT, 1, false},
    {"rect.one", Shape::rectangle, 0, 0, 1, 1, 0, 0, PS_SOLID, 1, false},
    {"rect.two", Shape::rectangle, 0, 0, 2, 2, 0, 0, PS_SOLID, 1, false},
    {"rect.three", Shape::rectangle, 0, 0, 3, 3, 0, 0, PS_SOLID, 1, false},
    {"rect.flat", Shape::rectangle, 0, 0, 6, 1, 0, 0, PS_SOLID, 1, false},
    {"rect.empty", Shape::rectangle, 0, 0, 0, 4, 0, 0, PS_SOLID, 1, false},
    {"rect.null_pen_two", Shape::rectangle, 0, 0, 2, 2, 0, 0, PS_NULL, 1, false},
    {"rect.null_pen_three", Shape::rectangle, 0, 0, 3, 3, 0, 0, PS_NULL, 1, false},
};

// Sizes in the keys are box sizes and a digit after "wide" or "inside" is the pen width; nothing
// checks them against the numbers, so change both together. The small and thin boxes matter most,
// since there a single pixel of rounding changes the whole shape. The largest pen, 8 on a 24 x 18
// box, gets a margin of 10 and a surface of 44 x 38.
const Case kEllipses[] = {
    {"ellipse.1x1", Shape::ellipse, 0, 0, 1, 1, 0, 0, PS_SOLID, 1, false},
    {"ellipse.2x2", Shape::ellipse, 0, 0, 2, 2, 0, 0, PS_SOLID, 1, false},
    {"ellipse.3x3", Shape::ellipse, 0, 0, 3, 3, 0, 0, PS_SOLID, 1, false},
    {"ellipse.4x4", Shape::ellipse, 0, 0, 4, 4, 0, 0, PS_SOLID, 1, false},
    {"ellipse.5x5", Shape::ellipse, 0, 0, 5, 5, 0, 0, PS_SOLID, 1, false},
    {"ellipse.6x6", Shape::ellipse, 0, 0, 6, 6, 0, 0, PS_SOLID, 1, false},
    {"ellipse.7x7", Shape::ellipse, 0, 0, 7, 7, 0, 0, PS_SOLID, 1, false},
    {"ellipse.8x8", Shape::ellipse, 0, 0, 8, 8, 0, 0, PS_SOLID, 1, false},
    {"ellipse.9x9", Shape::ellipse, 0, 0, 9, 9, 0, 0, PS_SOLID, 1, false},
    {"ellipse.10x1", Shape::ellipse, 0, 0, 10, 1, 0, 0, PS_SOLID, 1, false},
    {"ellipse.10x2", Shape::ellipse, 0, 0, 10, 2, 0, 0, PS_SOLID, 1, false},
    {"ellipse.10x3", Shape::ellipse, 0, 0, 10, 3, 0, 0, PS_SOLID, 1, false},
    {"ellipse.1x10", Shape::ellipse, 0, 0, 1, 10, 0, 0, PS_SOLID, 1, false},
    {"ellipse.3x10", Shape::ellipse, 0, 0, 3, 10, 0, 0, PS_SOLID, 1, false},
    {"ellipse.9x5", Shape::ellipse, 0, 0, 9, 5, 0, 0, PS_SOLID, 1, false},
    {"ellipse.12x7", Shape::ellipse, 0, 0, 12, 7, 0, 0, PS_SOLID, 1, false},
    {"ellipse.16x16", Shape::ellipse, 0, 0, 16, 16, 0, 0, PS_SOLID, 1, false},
    {"ellipse.17x17", Shape::ellipse, 0, 0, 17, 17, 0, 0, PS_SOLID, 1, false},
    {"ellipse.20x10", Shape::ellipse, 0, 0, 20, 10, 0, 0, PS_SOLID, 1, false},
    {"ellipse.21x11", Shape::ellipse, 0, 0, 21, 11, 0, 0, PS_SOLID, 1, false},
    {"ellipse.31x15", Shape::ellipse, 0, 0, 31, 15, 0, 0, PS_SOLID, 1, false},
    {"ellipse.40x40", Shape::ellipse, 0, 0, 40, 40, 0, 0, PS_SOLID, 1, false},
    {"ellipse.100x60", Shape::ellipse, 0, 0, 100, 60, 0, 0, PS_SOLID, 1, false},
    {"ellipse.reversed", Shape::ellipse, 12, 7, 0, 0, 0, 0, PS_SOLID, 1, false},
    {"ellipse.null_pen_9x7", Shape::ellipse, 0, 0, 9, 7, 0, 0, PS_NULL, 1, false},
    {"ellipse.null_pen_20x10", Shape::ellipse, 0, 0, 20, 10, 0, 0, PS_NULL, 1, false},
    {"ellipse.null_brush_12x7", Shape::ellipse, 0, 0, 12, 7, 0, 0, PS_SOLID, 1, true},
    {"ellipse.wide3_15x11", Shape::ellipse, 0, 0, 15, 11, 0, 0, PS_SOLID, 3, false},
    {"ellipse.inside3_15x11", Shape::ellipse, 0, 0, 15, 11, 0, 0, PS_INSIDEFRAME, 3, false},
    // Wide pens: the one-pixel outline stroked as a polyline, over the fill.
    {"ellipse.wide2_15x11", Shape::ellipse, 0, 0, 15, 11, 0, 0, PS_SOLID, 2, false},
    {"ellipse.wide4_20x13", Shape::ellipse, 0, 0, 20, 13, 0, 0, PS_SOLID, 4, false},
    {"ellipse.wide5_9x24", Shape::ellipse, 0, 0, 9, 24, 0, 0, PS_SOLID, 5, false},
    {"ellipse.wide8_24x18", Shape::ellipse, 0, 0, 24, 18, 0, 0, PS_SOLID, 8, false},
    {"ellipse.wide3_5x5", Shape::ellipse, 0, 0, 5, 5, 0, 0, PS_SOLID, 3, false},
    {"ellipse.wide4_2x9", Shape::ellipse, 0, 0, 2, 9, 0, 0, PS_SOLID, 4, false},
    {"ellipse.wide3_1x1", Shape::ellipse, 0, 0, 1, 1, 0, 0, PS_SOLID, 3, false},
    {"ellipse.wide5_null_brush", Shape::ellipse, 0, 0, 17, 12, 0, 0, PS_SOLID, 5, true},
    {"ellipse.inside2_14x9", Shape::ellipse, 0, 0, 14, 9, 0, 0, PS_INSIDEFRAME, 2, false},
    {"ellipse.inside4_20x13", Shape::ellipse, 0, 0, 20, 13, 0, 0, PS_INSIDEFRAME, 4, false},
    {"ellipse.inside5_11x16", Shape::ellipse, 0, 0, 11, 16, 0, 0, PS_INSIDEFRAME, 5, false},
    {"ellipse.inside8_24x18", Shape::ellipse, 0, 0, 24, 18, 0, 0, PS_INSIDEFRAME, 8, false},
    {"ellipse.inside3_3x12", Shape::ellipse, 0, 0, 3, 12, 0, 0, PS_INSIDEFRAME, 3, false},
    {"ellipse.inside4_2x6", Shape::ellipse, 0, 0, 2, 6, 0, 0, PS_INSIDEFRAME, 4, false},
    // Inside-frame pens too wide for the box: the moved corners cross, and
    // the outline is the rectangle between them.
    {"ellipse.inside5_3x14", Shape::ellipse, 0, 0, 3, 14, 0, 0, PS_INSIDEFRAME, 5, true},
    {"ellipse.inside5_14x3", Shape::ellipse, 0, 0, 14, 3, 0, 0, PS_INSIDEFRAME, 5, false},
    {"ellipse.inside5_3x3", Shape::ellipse, 0, 0, 3, 3, 0, 0, PS_INSIDEFRAME, 5, false},
    {"ellipse.inside7_5x11", Shape::ellipse, 0, 0, 5, 11, 0, 0, PS_INSIDEFRAME, 7, true},
};

const Case kRoundRects[] = {
    {"round.0x0", Shape::round_rect, 0, 0, 12, 8, 0, 0, PS_SOLID, 1, false},
    {"round.2x2", Shape::round_rect, 0, 0, 12, 8, 2, 2, PS_SOLID, 1, false},
    {"round.3x3", Shape::round_rect, 0, 0, 12, 8, 3, 3, PS_SOLID, 1, false},
    {"round.4x4", Shape::round_rect, 0, 0, 12, 8, 4, 4, PS_SOLID, 1, false},
    {"round.6x4", Shape::round_rect, 0, 0, 16, 10, 6, 4, PS_SOLID, 1, false},
    {"round.5x7", Shape::round_rect, 0, 0, 16, 10, 5, 7, PS_SOLID, 1, false},
    {"round.10x10", Shape::round_rect, 0, 0, 20, 14, 10, 10, PS_SOLID, 1, false},
    {"round.larger", Shape::round_rect, 0, 0, 12, 8, 30, 30, PS_SOLID, 1, false},
    {"round.wider", Shape::round_rect, 0, 0, 12, 8, 30, 4, PS_SOLID, 1, false},
    {"round.reversed", Shape::round_rect, 16, 10, 0, 0, 6, 4, PS_SOLID, 1, false},
    {"round.null_pen", Shape::round_rect, 0, 0, 16, 10, 6, 4, PS_NULL, 1, false},
    {"round.null_brush", Shape::round_rect, 0, 0, 16, 10, 6, 4, PS_SOLID, 1, true},
    {"round.wide3", Shape::round_rect, 0, 0, 18, 12, 6, 6, PS_SOLID, 3, false},
    {"round.wide2_4x9", Shape::round_rect, 0, 0, 20, 18, 4, 9, PS_SOLID, 2, false},
    {"round.wide4_7x5", Shape::round_rect, 0, 0, 18, 12, 7, 5, PS_SOLID, 4, false},
    {"round.wide5_10x3", Shape::round_rect, 0, 0, 16, 16, 10, 3, PS_SOLID, 5, false},
    {"round.wide6_2x2", Shape::round_rect, 0, 0, 15, 11, 2, 2, PS_SOLID, 6, false},
    {"round.inside3_6x6", Shape::round_rect, 0, 0, 18, 12, 6, 6, PS_INSIDEFRAME, 3, false},
    {"round.inside6_9x9", Shape::round_rect, 0, 0, 20, 14, 9, 9, PS_INSIDEFRAME, 6, false},
    {"round.inside8_larger", Shape::round_rect, 0, 0, 24, 20, 30, 30, PS_INSIDEFRAME, 8, false},
    {"round.inside6_4x16", Shape::round_rect, 0, 0, 4, 16, 4, 6, PS_INSIDEFRAME, 6, true},
    {"round.inside5_16x3", Shape::round_rect, 0, 0, 16, 3, 6, 3, PS_INSIDEFRAME, 5, false},
    // A corner four pixels wide whose walk misses its top row: the brush
    // takes the row outside each straight edge.
    {"round.corner4x9", Shape::round_rect, 0, 0, 20, 18, 4, 9, PS_SOLID, 1, false},
    {"round.corner4x7_null_pen", Shape::round_rect, 0, 0, 20, 18, 4, 7, PS_NULL, 1, false},
    {"round.1x1", Shape::round_rect, 0, 0, 12, 8, 1, 1, PS_SOLID, 1, false},
};

// Patterned one-pixel pens on Ellipse and RoundRect: the pattern runs a
// pixel a point round the outline from the right edge's upper middle row,
// counterclockwise; the gaps in the background colour when opaque.
void styled() {
  // Gives the two ExtCreatePen pens their colour; a cosmetic pen takes a solid brush here.
  const LOGBRUSH solid = {BS_SOLID, kPen, 0};
  // Lengths in turn of dash, gap and dash for the user-styled pen. The number of entries must
  // match the 3 passed with them below.
  const DWORD own[] = {2, 1, 3};
  struct Pen {
    const char* name;
    // A plain function pointer, which a lambda converts to only while it captures nothing. That is
    // why the brush and the lengths come in as parameters, though most entries ignore them.
    HPEN (*make)(const LOGBRUSH&, const DWORD*);
  };
  const Pen pens[] = {
      {"dash", [](const LOGBRUSH&, const DWORD*) { return CreatePen(PS_DASH, 1, kPen); }},
      {"dot", [](const LOGBRUSH&, const DWORD*) { return CreatePen(PS_DOT, 1, kPen); }},
      {"dashdot", [](const LOGBRUSH&, const DWORD*) { return CreatePen(PS_DASHDOT, 1, kPen); }},
      {"dashdotdot",
       [](const LOGBRUSH&, const DWORD*) { return CreatePen(PS_DASHDOTDOT, 1, kPen); }},
      {"alternate",
       [](const LOGBRUSH& b, const DWORD*) {
         // Only PS_USERSTYLE takes an array of lengths, so the count is 0 and the pointer null. A
         // cosmetic pen must have width 1.
         return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &b, 0, nullptr);
       }},
      {"user",
       [](const LOGBRUSH& b, const DWORD* d) {
         return ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &b, 3, d);
       }},
  };
  for (const Pen& pen : pens) {
    // Each of the six pens is drawn in both modes on a new surface, twelve pictures in all.
    for (int mode : {OPAQUE, TRANSPARENT}) {
      Surface s(60, 34);
      HPEN h = pen.make(solid, own);
      HBRUSH brush = CreateSolidBrush(kBrush);
      SelectObject(s.dc, h);
      SelectObject(s.dc, brush);
      // Green is neither the pen's nor the brush's colour, so a gap painted with the background
      // can be told from one left alone.
      SetBkColor(s.dc, RGB(0, 255, 0));
      SetBkMode(s.dc, mode);
      // The four boxes do not overlap: three stand side by side from columns 2, 30 and 41, and the
      // last lies under the first, from row 23. No shape's outline disturbs another's.
      Ellipse(s.dc, 2, 2, 28, 21);
      Ellipse(s.dc, 30, 2, 39, 31);
      RoundRect(s.dc, 41, 2, 58, 32, 8, 7);
      // Without a fill, the gaps of the last ellipse lie over the bare surface instead of over the
      // brush colour.
      SelectObject(s.dc, GetStockObject(NULL_BRUSH));
      Ellipse(s.dc, 3, 23, 27, 31);
      report::pixels(s.dc,
                     std::string("styled.") + pen.name + (mode == OPAQUE ? "" : "_transparent"), 0,
                     0, s.width, s.height);
      // Selecting stock objects frees the pen and brush for deletion without having kept the old
      // ones.
      SelectObject(s.dc, GetStockObject(BLACK_PEN));
      SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
      DeleteObject(h);
      DeleteObject(brush);
    }
  }
}

// The raster operation applies to outline and fill alike.
void mixes() {
  Surface s(12, 10);
  s.clear(kGround);
  // As COLORREF values the pen is 550FF0 and the brush AAF00F. XORed with the ground 336699 they
  // give 666969 for the outline and 999696 for the fill.
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0x55));
  HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0xF0, 0xAA));
  SelectObject(s.dc, pen);
  SelectObject(s.dc, brush);
  SetROP2(s.dc, R2_XORPEN);
  Rectangle(s.dc, 1, 1, 6, 6);
  // R2_NOT ignores the pen and brush colours and inverts what is there, so plain ground 336699
  // turns into CC9966. The ellipse's box shares column 5 with the rectangle, where the already
  // mixed colours would be inverted instead.
  SetROP2(s.dc, R2_NOT);
  Ellipse(s.dc, 5, 3, 11, 9);
  report::pixels(s.dc, "mix", 0, 0, s.width, s.height);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

// The shapes neither use nor move the current position.
void position() {
  Surface s(10, 10);
  // A point other than the origin and the corners of the shapes, so that a move by any of the
  // three calls would show.
  MoveToEx(s.dc, 3, 4, nullptr);
  Rectangle(s.dc, 1, 1, 8, 8);
  Ellipse(s.dc, 1, 1, 8, 8);
  RoundRect(s.dc, 1, 1, 8, 8, 3, 3);
  POINT p = {0, 0};
  // Used for its last argument, which receives the position before this move. "3,4" means the
  // shapes left it alone.
  MoveToEx(s.dc, 0, 0, &p);
  report::line("position", report::num(p.x) + "," + report::num(p.y));
}

// A bad context fails with ERROR_INVALID_HANDLE.
void errors() {
  // Armed again before each call, because the last-error code stays until something sets it and an
  // earlier failure would pass for the next one's.
  report::arm();
  // The call runs while the arguments are built, so outcome finds the code it left.
  report::outcome("error.rectangle", report::num(Rectangle(nullptr, 0, 0, 4, 4)));
  report::arm();
  report::outcome("error.ellipse", report::num(Ellipse(nullptr, 0, 0, 4, 4)));
  report::arm();
  report::outcome("error.round_rect", report::num(RoundRect(nullptr, 0, 0, 4, 4, 2, 2)));
}

// These constants run from 0 to 5 in this order, so the keys are hatch0 to hatch5.
const int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                        HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};

void hatches() {
  for (int style : kHatches) {
    const std::string key = "hatch" + report::num(style);
    HBRUSH brush = CreateHatchBrush(style, RGB(0, 0x80, 0));
    LOGBRUSH info = {};
    // GetObjectA returns the bytes it stored and fills info, which the record line below reads;
    // the two lines must keep this order.
    report::line(key + ".object_size", report::num(GetObjectA(brush, sizeof info, &info)));
    report::line(key + ".record", report::num(info.lbStyle) + " " + report::color(info.lbColor) +
                                      " " + report::num(static_cast<long long>(info.lbHatch)));
    // Opaque: the gaps in the background colour; transparent: left alone.
    // Fills starting off the origin show where the hatch is anchored.
    Surface s(20, 20);
    s.clear(kGround);
    SetBkColor(s.dc, RGB(255, 255, 0));
    // Right and bottom are not filled: this covers columns 1-18 and rows 1-8, and the second fill
    // starts at row 11, so bare ground separates them.
    RECT opaque = {1, 1, 19, 9};
    FillRect(s.dc, &opaque, brush);
    // The first fill has to come before this call; it relies on OPAQUE, the mode a new device
    // context starts in.
    SetBkMode(s.dc, TRANSPARENT);
    RECT transparent = {3, 11, 18, 19};
    FillRect(s.dc, &transparent, brush);
    report::pixels(s.dc, key, 0, 0, s.width, s.height);
    // FillRect takes the brush as an argument and it was never selected, so nothing has to be put
    // back first.
    DeleteObject(brush);
  }

  // Styles past HS_DIAGCROSS.
  const int bad[] = {-1, 6, 7, 100};
  for (int style : bad) {
    // Needed on every pass, or the code from one bad style would be reported for the next.
    report::arm();
    HBRUSH brush = CreateHatchBrush(style, RGB(0, 0, 0));
    report::outcome("hatch_bad" + report::num(style), report::handle(brush));
    // A style that is accepted after all gets a second line with the style and hatch stored in the
    // brush; a refused one has only the outcome lines.
    if (brush) {
      LOGBRUSH info = {};
      GetObjectA(brush, sizeof info, &info);
      report::line(
          "hatch_bad" + report::num(style) + ".record",
          report::num(info.lbStyle) + " " + report::num(static_cast<long long>(info.lbHatch)));
      DeleteObject(brush);
    }
  }

  // Hatched shapes; the hatch is anchored to the surface, not the shape.
  HBRUSH cross = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0x80, 0));
  // Both passes share one brush, which is therefore deleted after the loop and not inside it.
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Surface s(24, 16);
    SelectObject(s.dc, cross);
    SetBkColor(s.dc, RGB(255, 255, 0));
    SetBkMode(s.dc, mode);
    Rectangle(s.dc, 1, 1, 11, 9);
    // This box begins in column 10, the rectangle's last one, so where both paint there the
    // ellipse, drawn later, wins.
    Ellipse(s.dc, 10, 3, 23, 15);
    report::pixels(s.dc, mode == OPAQUE ? "hatch_shapes" : "hatch_shapes_transparent", 0, 0,
                   s.width, s.height);
    // Takes the shared brush out of this surface's context; the delete after the loop needs it
    // selected nowhere.
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  }
  DeleteObject(cross);
}

// The pixels of a region over 0..w-1 by 0..h-1, a row a key: '#' where
// PtInRegion finds the point, '.' elsewhere.
void region_rows(HRGN region, const std::string& key, int w, int h) {
  // A region that could not be made gives the single line "KEY: null", while an empty region gives
  // rows of dots.
  if (!region) {
    report::line(key, "null");
    return;
  }
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += PtInRegion(region, x, y) ? '#' : '.';
    // Rows below 10 get a leading zero, as in report::pixels, so the keys have two digits.
    report::line(key + ".row" + (y < 10 ? "0" : "") + report::num(y), row);
  }
}

// CreateEllipticRgn and CreateRoundRectRgn over boxes of many sizes, the
// corners in either order, and the indirect form.
void shape_regions() {
  // The sizes with a zero ask for empty boxes. They still print a grid, 0 x 5 giving 7 rows of 2
  // dots if the region holds no point.
  const int sizes[][2] = {{1, 1}, {2, 2},   {3, 3},   {4, 4},   {5, 5}, {6, 6},  {7, 7},   {8, 8},
                          {9, 9}, {10, 10}, {12, 12}, {16, 16}, {7, 5}, {12, 7}, {21, 11}, {10, 3},
                          {4, 9}, {0, 5},   {0, 0},   {5, 0},   {0, 2}, {2, 7},  {7, 3},   {5, 10}};
  for (const auto& z : sizes) {
    const std::string size = report::num(z[0]) + "x" + report::num(z[1]);
    // The box starts at 1,1 and the grid is two larger than it, which leaves a one-pixel border on
    // every side. A 7 x 5 box is printed as 9 x 7, so a point outside the box would show.
    HRGN r = CreateEllipticRgn(1, 1, 1 + z[0], 1 + z[1]);
    region_rows(r, "elliptic_rgn." + size, z[0] + 2, z[1] + 2);
    DeleteObject(r);
  }
  // The 8 x 6 box 1,1 - 9,7 with its corners swapped, printed on the same kind of grid, 10 x 8.
  HRGN reversed = CreateEllipticRgn(9, 7, 1, 1);
  region_rows(reversed, "elliptic_rgn.reversed", 10, 8);
  DeleteObject(reversed);
  const RECT box = {1, 1, 10, 8};
  HRGN indirect = CreateEllipticRgnIndirect(&box);
  region_rows(indirect, "elliptic_rgn.indirect", 11, 9);
  DeleteObject(indirect);
  // Box width and height, then the width and height of the corner ellipse. {16, 10, 6, 4} is
  // reported under round_rgn.16x10_6x4.
  const int corners[][4] = {{12, 8, 4, 4},   {12, 8, 2, 2},  {16, 10, 6, 4},   {16, 10, 5, 7},
                            {12, 8, 30, 30}, {12, 8, 0, 0},  {20, 14, 10, 10}, {20, 18, 4, 7},
                            {20, 18, 4, 12}, {20, 18, 1, 1}, {20, 18, 9, 2},   {0, 9, 4, 4},
                            {13, 17, 7, 16}};
  for (const auto& c : corners) {
    const std::string key = "round_rgn." + report::num(c[0]) + "x" + report::num(c[1]) + "_" +
                            report::num(c[2]) + "x" + report::num(c[3]);
    HRGN r = CreateRoundRectRgn(1, 1, 1 + c[0], 1 + c[1], c[2], c[3]);
    region_rows(r, key, c[0] + 2, c[1] + 2);
    DeleteObject(r);
  }
}

}  // namespace

// The order of the calls is the order of the report, so moving one changes the output. The exit
// code is 0 whatever the drawing calls return; failures show only in the report's lines.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  for (const Case& c : kRectangles) run(c);
  for (const Case& c : kEllipses) run(c);
  for (const Case& c : kRoundRects) run(c);
  styled();
  mixes();
  position();
  errors();
  hatches();
  shape_regions();
  return 0;
}
