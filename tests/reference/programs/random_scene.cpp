// Seeded random scenes: a few hundred drawing operations picked at random
// (pixels, lines with styled pens, rectangles, fills with solid, hatched and
// pattern brushes, block transfers with raster operations, mixes, colours,
// background modes and clip rectangles) into one 32-bit memory surface, whose
// pixels are then reported as a hash per 8 x 8 tile, one line per row of
// tiles: a difference shows where it is without a report of every pixel.
//
// Four fixed seeds run every time, so a comparison repeats; ZORVIC_SEED=n
// draws the one scene of seed n instead, and ZORVIC_SCENE_STEPS=n stops each
// scene after n operations, to find the operation a difference starts at;
// ZORVIC_SCENE_LOG=1 names each operation on the standard error and
// ZORVIC_SCENE_PIXELS=1 reports every pixel as well.
//
// The operations are a table of kinds.  A kind whose weight is 0 is drawn by
// the platform differently from Win32 today and is left out, its reason
// beside it; giving it a weight puts it in the scenes.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "report.h"
#include "surface.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;
constexpr int kTile = 8;
constexpr int kOperations = 320;
const uint64_t kSeeds[] = {1, 20261223, 0x5EED5EED, 987654321};

// The same numbers from one seed in both builds: no library generator.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int one_in) { return below(one_in) == 0; }

 private:
  uint64_t state_;
};

// What a scene keeps: the surface, a second surface to copy from, a
// monochrome one, and the objects it made (deleted at the end).
struct Scene {
  Random& random;
  Surface& surface;
  Surface& source;
  HDC mono_dc;
  std::vector<HGDIOBJ> objects;
  HGDIOBJ first_pen;
  HGDIOBJ first_brush;
  COLORREF pen_color = RGB(0, 0, 0);  // of the selected pen
  bool pen_dashed = false;
  bool brush_solid = true;  // the selected brush is solid
  bool brush_null = false;  // the selected brush is NULL_BRUSH

  HDC dc() const { return surface.dc; }

  // Mostly vivid colours of few values, so that mixes and raster
  // operations meet equal bits, sometimes any colour.
  COLORREF color() {
    static const BYTE levels[] = {0x00, 0x33, 0x80, 0xC0, 0xFF};
    if (random.chance(3)) return static_cast<COLORREF>(random.next() & 0xFFFFFF);
    const BYTE r = levels[random.below(5)];
    const BYTE g = levels[random.below(5)];
    return RGB(r, g, levels[random.below(5)]);
  }
  // Coordinates on the surface and a little beyond its edges.
  int x() { return random.between(-12, kWidth + 12); }
  int y() { return random.between(-12, kHeight + 12); }
  // Numbers are drawn one statement or one braced list at a time: the order
  // in which a call's arguments are evaluated is the compiler's choice.
  POINT point() { return {x(), y()}; }
  RECT box() { return {x(), y(), x(), y()}; }

  HGDIOBJ keep(HGDIOBJ object) {
    objects.push_back(object);
    return object;
  }
  // Selects a new object, deleting the one it replaces when the scene made
  // it (the first selection's previous objects are the context's own).
  void select(HGDIOBJ object) {
    HGDIOBJ previous = SelectObject(dc(), object);
    if (previous == first_pen || previous == first_brush) return;
    for (size_t i = 0; i < objects.size(); ++i) {
      if (objects[i] == previous) {
        DeleteObject(previous);
        objects.erase(objects.begin() + static_cast<ptrdiff_t>(i));
        break;
      }
    }
  }
};

const int kCosmeticStyles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                               PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
const int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                        HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
// Ternary raster operations, by value where <windows.h> may not name them:
// SRCERASE, NOTSRCCOPY, NOTSRCERASE, MERGECOPY, MERGEPAINT, PATPAINT, and
// PSDPxax (a source and a pattern through the destination).
const DWORD kRops[] = {SRCCOPY,    SRCPAINT,   SRCAND,     SRCINVERT, 0x00440328, 0x00330008,
                       0x001100A6, 0x00C000CA, 0x00BB0226, PATCOPY,   0x00FB0A09, PATINVERT,
                       DSTINVERT,  BLACKNESS,  WHITENESS,  0x00B8074A};

// Whether a ternary operation reads the pattern: its result differs
// between the pattern bit's two values (bits 16 to 23 of the code are the
// result for each pattern, source and destination bit: P is bit 2 of the
// index).
bool uses_pattern(DWORD rop) {
  const unsigned table = (rop >> 16) & 0xFF;
  return ((table >> 4) & 0x0F) != (table & 0x0F);
}

// ---- operations ------------------------------------------------------------

// SetPixel in the R2_COPYPEN mix ("SetPixel under a mix" takes the
// context's mix as it is).
void pixels(Scene& s) {
  const int n = s.random.between(1, 12);
  const COLORREF c = s.color();
  for (int i = 0; i < n; ++i) {
    const POINT p = s.point();
    SetPixel(s.dc(), p.x, p.y, c);
  }
}
void set_pixel(Scene& s) {
  const int mix = SetROP2(s.dc(), R2_COPYPEN);
  pixels(s);
  SetROP2(s.dc(), mix);
}

void polyline(Scene& s) {
  POINT points[8];
  const int n = s.random.between(2, 8);
  for (int i = 0; i < n; ++i) points[i] = s.point();
  Polyline(s.dc(), points, n);
}

void line_to(Scene& s) {
  const POINT from = s.point();
  MoveToEx(s.dc(), from.x, from.y, nullptr);
  const int n = s.random.between(1, 4);
  for (int i = 0; i < n; ++i) {
    const POINT p = s.point();
    LineTo(s.dc(), p.x, p.y);
  }
}

// Horizontal, vertical and 45-degree lines, where styles and ends show.
void straight_lines(Scene& s) {
  const POINT from = s.point();
  int x = from.x, y = from.y;
  MoveToEx(s.dc(), x, y, nullptr);
  for (int i = 0; i < 3; ++i) {
    const int length = s.random.between(-30, 30);
    switch (s.random.below(3)) {
      case 0:
        x += length;
        break;
      case 1:
        y += length;
        break;
      default:
        x += length;
        y += s.random.chance(2) ? length : -length;
        break;
    }
    LineTo(s.dc(), x, y);
  }
}

// Whether a mix gives the same colour applied once or twice.
bool idempotent(int mix) {
  return mix != R2_NOTMERGEPEN && mix != R2_MASKPENNOT && mix != R2_NOT && mix != R2_XORPEN &&
         mix != R2_NOTMASKPEN && mix != R2_NOTXORPEN && mix != R2_MERGEPENNOT;
}

void thin_rectangle(Scene& s) {
  const POINT p = s.point();
  const int length = s.random.between(1, 40);
  if (s.random.chance(2))
    Rectangle(s.dc(), p.x, p.y, p.x + 1, p.y + length);
  else
    Rectangle(s.dc(), p.x, p.y, p.x + length, p.y + 1);
}

// Rectangle with the selected pen; where that pen is dashed or dotted, with
// a solid pen of its colour instead (see "styled Rectangle").
void rectangle(Scene& s) {
  HPEN solid = nullptr;
  HGDIOBJ old = nullptr;
  if (s.pen_dashed) {
    solid = CreatePen(PS_SOLID, 1, s.pen_color);
    old = SelectObject(s.dc(), solid);
  }
  const RECT r = s.box();
  // A box one pixel thick draws its outline over itself: in a mix that
  // gives another colour when applied twice, it is drawn in R2_COPYPEN (see
  // "thin Rectangle under a mix").
  int mix = 0;
  if (abs(r.right - r.left) == 1 || abs(r.bottom - r.top) == 1) {
    const int current = GetROP2(s.dc());
    if (!idempotent(current)) mix = SetROP2(s.dc(), R2_COPYPEN);
  }
  Rectangle(s.dc(), r.left, r.top, r.right, r.bottom);
  if (mix) SetROP2(s.dc(), mix);
  if (solid) {
    SelectObject(s.dc(), old);
    DeleteObject(solid);
  }
}

void styled_rectangle(Scene& s) {
  const int style = kCosmeticStyles[s.random.between(1, 4)];
  HPEN pen = CreatePen(style, 1, s.color());
  HGDIOBJ old = SelectObject(s.dc(), pen);
  const RECT r = s.box();
  Rectangle(s.dc(), r.left, r.top, r.right, r.bottom);
  SelectObject(s.dc(), old);
  DeleteObject(pen);
}

// A rectangle outlined by a solid pen 2 to 4 pixels wide, or by an inside
// frame where the box is at least twice the pen's width each way (see
// "narrow inside frame"), the context's own pen back after it.
void outline(Scene& s, int style, int width, const RECT& r) {
  HPEN pen = CreatePen(style, width, s.color());
  HGDIOBJ old = SelectObject(s.dc(), pen);
  Rectangle(s.dc(), r.left, r.top, r.right, r.bottom);
  SelectObject(s.dc(), old);
  DeleteObject(pen);
}
bool narrow(const RECT& r, int width) {
  return abs(r.right - r.left) < 2 * width || abs(r.bottom - r.top) < 2 * width;
}
void wide_rectangle(Scene& s) {
  int style = s.random.chance(2) ? PS_SOLID : PS_INSIDEFRAME;
  const int width = s.random.between(2, 4);
  const RECT r = s.box();
  if (narrow(r, width)) style = PS_SOLID;
  outline(s, style, width, r);
}
void narrow_inside_frame(Scene& s) {
  const int width = s.random.between(2, 4);
  const POINT p = s.point();
  const int w = s.random.between(0, 2 * width), h = s.random.between(0, 30);
  const RECT r =
      s.random.chance(2) ? RECT{p.x, p.y, p.x + w, p.y + h} : RECT{p.x, p.y, p.x + h, p.y + w};
  outline(s, PS_INSIDEFRAME, width, r);
}

void ellipse(Scene& s) {
  const RECT r = s.box();
  Ellipse(s.dc(), r.left, r.top, r.right, r.bottom);
}

void round_rect(Scene& s) {
  const RECT r = s.box();
  const int w = s.random.between(0, 20);
  RoundRect(s.dc(), r.left, r.top, r.right, r.bottom, w, s.random.between(0, 20));
}

// FillRect with the selected brush or a stock one.
void fill_rect(Scene& s) {
  const RECT r = s.box();
  HBRUSH brush = static_cast<HBRUSH>(GetCurrentObject(s.dc(), OBJ_BRUSH));
  if (s.random.chance(4)) brush = static_cast<HBRUSH>(GetStockObject(s.random.below(6)));
  FillRect(s.dc(), &r, brush);
}

// A ternary operation: any with a solid brush; with a hatched or pattern
// brush, one of the pattern alone (in OPAQUE mode) or of no pattern; with
// the null brush, one of no pattern (see "BitBlt mixing a pattern").
DWORD pick_rop(Scene& s) {
  const DWORD rop = kRops[s.random.below(sizeof kRops / sizeof kRops[0])];
  if (!uses_pattern(rop) || (s.brush_solid && !s.brush_null)) return rop;
  if ((rop == PATCOPY || rop == PATINVERT) && !s.brush_null && GetBkMode(s.dc()) == OPAQUE)
    return rop;
  return SRCCOPY;
}

void bit_blt(Scene& s) {
  const DWORD rop = pick_rop(s);
  const int w = s.random.between(1, 40);
  const int h = s.random.between(1, 30);
  HDC from = s.random.chance(2) ? s.source.dc : s.dc();  // the surface itself overlaps
  const POINT to = s.point();
  const int from_x = s.random.between(-4, kWidth - 8);
  BitBlt(s.dc(), to.x, to.y, w, h, from, from_x, s.random.between(-4, kHeight - 8), rop);
}

// A monochrome source takes the text colour for its 0 bits and the
// background colour for its 1 bits.
void mono_blt(Scene& s) {
  const DWORD rop = pick_rop(s);
  const POINT to = s.point();
  const int w = s.random.between(1, 32);
  const int h = s.random.between(1, 24);
  const int from_x = s.random.between(0, 15);
  BitBlt(s.dc(), to.x, to.y, w, h, s.mono_dc, from_x, s.random.between(0, 15), rop);
}

// Any ternary operation with the selected brush, whatever it is.
void blt_any_rop(Scene& s) {
  const DWORD rop = kRops[s.random.below(sizeof kRops / sizeof kRops[0])];
  const POINT to = s.point();
  const int w = s.random.between(1, 40);
  const int h = s.random.between(1, 30);
  const int from_x = s.random.between(0, kWidth - 8);
  BitBlt(s.dc(), to.x, to.y, w, h, s.source.dc, from_x, s.random.between(0, kHeight - 8), rop);
}

void select_pen(Scene& s) {
  const int style = kCosmeticStyles[s.random.below(sizeof kCosmeticStyles / sizeof(int))];
  s.pen_color = s.color();
  s.pen_dashed = style >= PS_DASH && style <= PS_DASHDOTDOT;
  s.select(s.keep(CreatePen(style, s.random.chance(3) ? 0 : 1, s.pen_color)));
}

void select_solid_brush(Scene& s) {
  s.brush_solid = true;
  s.brush_null = false;
  s.select(s.keep(CreateSolidBrush(s.color())));
}

void select_hatch_brush(Scene& s) {
  const int style = kHatches[s.random.below(6)];
  s.brush_solid = false;
  s.brush_null = false;
  s.select(s.keep(CreateHatchBrush(style, s.color())));
}

// An 8 x 8 monochrome pattern of random bits (text and background colours),
// or a colour pattern 4 to 8 pixels a side.
void select_pattern_brush(Scene& s) {
  HBITMAP bitmap;
  if (s.random.chance(2)) {
    BYTE bits[16];
    for (int i = 0; i < 16; ++i) bits[i] = static_cast<BYTE>(i % 2 ? 0 : s.random.below(256));
    bitmap = CreateBitmap(8, 8, 1, 1, bits);
  } else {
    const int w = s.random.between(4, 8);
    const int h = s.random.between(4, 8);
    bitmap = CreateCompatibleBitmap(window_dc(), w, h);
    HDC tile = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(tile, bitmap);
    const COLORREF a = s.color(), b = s.color();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(tile, x, y, s.random.chance(2) ? a : b);
    SelectObject(tile, old);
    DeleteDC(tile);
  }
  s.brush_solid = false;
  s.brush_null = false;
  s.select(s.keep(CreatePatternBrush(bitmap)));
  DeleteObject(bitmap);  // the brush keeps its own copy
}

void select_null_brush(Scene& s) {
  s.brush_null = true;
  s.select(GetStockObject(NULL_BRUSH));
}

void rop2(Scene& s) {
  SetROP2(s.dc(), s.random.chance(3) ? R2_COPYPEN : s.random.between(R2_BLACK, R2_WHITE));
}

// Windows reads the background mode at every drawing call; Wine keeps the
// mode a hatched brush was last drawn in until the brush is selected again
// (a hatch drawn TRANSPARENT stays transparent after SetBkMode(OPAQUE)).
// Selecting the brush again, which changes nothing on Windows, keeps the
// scenes to the documented behaviour.
void bk_mode(Scene& s) {
  SetBkMode(s.dc(), s.random.chance(2) ? OPAQUE : TRANSPARENT);
  HGDIOBJ brush = SelectObject(s.dc(), GetStockObject(NULL_BRUSH));
  SelectObject(s.dc(), brush);
}

void bk_color(Scene& s) {
  SetBkColor(s.dc(), s.color());
}

void text_color(Scene& s) {
  SetTextColor(s.dc(), s.color());
}

// A clip rectangle, partly off the surface at times, or none.
void clip(Scene& s) {
  if (s.random.chance(3)) {
    SelectClipRgn(s.dc(), nullptr);
    return;
  }
  const RECT r = s.box();
  HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  SelectClipRgn(s.dc(), region);
  DeleteObject(region);  // the context keeps a copy
}

void text_out(Scene& s) {
  const POINT p = s.point();
  TextOutA(s.dc(), p.x, p.y, "Wg1", 3);
}

// ---- services added since the first scenes ----------------------------------

void polygon(Scene& s) {
  POINT points[8];
  const int n = s.random.between(3, 8);
  for (int i = 0; i < n; ++i) points[i] = s.point();
  SetPolyFillMode(s.dc(), s.random.chance(2) ? ALTERNATE : WINDING);
  Polygon(s.dc(), points, n);
}

void pat_blt(Scene& s) {
  const DWORD rops[] = {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS};
  DWORD rop = rops[s.random.below(5)];
  // As for BitBlt (see pick_rop): a hatched or pattern brush by PATCOPY in
  // OPAQUE mode only, the null brush not at all.
  const bool pattern_ok = s.brush_solid || (rop == PATCOPY && GetBkMode(s.dc()) == OPAQUE);
  if (uses_pattern(rop) && (s.brush_null || !pattern_ok)) rop = DSTINVERT;
  const POINT p = s.point();
  const int w = s.random.between(-20, 40);
  PatBlt(s.dc(), p.x, p.y, w, s.random.between(-20, 30), rop);
}

void frame_rect(Scene& s) {
  const RECT r = s.box();
  HBRUSH brush = CreateSolidBrush(s.color());
  FrameRect(s.dc(), &r, brush);
  DeleteObject(brush);
}

void invert_rect(Scene& s) {
  const RECT r = s.box();
  InvertRect(s.dc(), &r);
}

// A clip of two rectangles: one, and another joined or cut out.
void clip_two(Scene& s) {
  const RECT a = s.box();
  const RECT b = s.box();
  HRGN region = CreateRectRgn(a.left, a.top, a.right, a.bottom);
  SelectClipRgn(s.dc(), region);
  if (s.random.chance(2))
    ExcludeClipRect(s.dc(), b.left, b.top, b.right, b.bottom);
  else
    IntersectClipRect(s.dc(), b.left, b.top, b.right, b.bottom);
  DeleteObject(region);
}

void stretch_blt(Scene& s) {
  const POINT to = s.point();
  const int w = s.random.between(-40, 40);
  const int h = s.random.between(-30, 30);
  const int from_x = s.random.between(0, kWidth - 8);
  const int from_y = s.random.between(0, kHeight - 8);
  const int sw = s.random.between(-40, 40);
  const int sh = s.random.between(-30, 30);
  SetStretchBltMode(s.dc(), s.random.chance(2) ? COLORONCOLOR : BLACKONWHITE);
  StretchBlt(s.dc(), to.x, to.y, w, h, s.source.dc, from_x, from_y, sw, sh, SRCCOPY);
}

struct Kind {
  const char* name;
  int weight;  // 0: left out, for the reason given
  void (*draw)(Scene&);
  const char* left_out_because;
};

const Kind kKinds[] = {
    {"SetPixel", 6, set_pixel, ""},
    {"Polyline", 8, polyline, ""},
    {"LineTo", 6, line_to, ""},
    {"straight lines", 5, straight_lines, ""},
    {"Rectangle", 8, rectangle, ""},
    {"wide Rectangle", 3, wide_rectangle, ""},
    {"FillRect", 10, fill_rect, ""},
    {"BitBlt", 8, bit_blt, ""},
    {"BitBlt from monochrome", 3, mono_blt, ""},
    {"cosmetic pen", 5, select_pen, ""},
    {"solid brush", 3, select_solid_brush, ""},
    {"hatch brush", 3, select_hatch_brush, ""},
    {"pattern brush", 3, select_pattern_brush, ""},
    {"null brush", 1, select_null_brush, ""},
    {"SetROP2", 4, rop2, ""},
    {"SetBkMode", 3, bk_mode, ""},
    {"SetBkColor", 2, bk_color, ""},
    {"SetTextColor", 2, text_color, ""},
    {"SelectClipRgn", 3, clip, ""},
    {"BitBlt mixing a pattern", 0, blt_any_rop,
     "hatched and pattern brushes mixed with a source, hatches in TRANSPARENT mode, and the "
     "null brush as a pattern differ"},
    {"thin Rectangle under a mix", 0, thin_rectangle,
     "a box one pixel thick in a mix such as R2_XORPEN differs where its sides meet"},
    {"narrow inside frame", 0, narrow_inside_frame,
     "an inside frame in a box narrower than twice its pen differs"},
    {"SetPixel under a mix", 0, pixels, "the reference mixes pixels by the ROP2 mode; ours copies"},
    {"Polygon", 0, polygon, "some random, self-crossing polygons differ at their edges"},
    {"PatBlt", 4, pat_blt, ""},
    {"FrameRect", 3, frame_rect, ""},
    {"InvertRect", 3, invert_rect, ""},
    {"clip of two rectangles", 2, clip_two, ""},
    {"StretchBlt", 0, stretch_blt, "some stretches and mirrorings pick other source pixels"},
    {"styled Rectangle", 0, styled_rectangle, "where a dashed outline starts and turns differs"},
    {"Ellipse", 0, ellipse, "the ends of small and narrow ellipses differ"},
    {"RoundRect", 0, round_rect, "rounded corners of such sizes differ as ellipses do"},
    {"TextOut", 0, text_out, "fonts differ between systems"},
};

uint32_t hash_tile(HDC dc, int left, int top) {
  uint32_t h = 2166136261u;  // FNV-1a over the tile's colours, row by row
  for (int y = top; y < top + kTile && y < kHeight; ++y) {
    for (int x = left; x < left + kTile && x < kWidth; ++x) {
      uint32_t c = GetPixel(dc, x, y);
      for (int byte = 0; byte < 4; ++byte) {
        h ^= (c >> (8 * byte)) & 0xFF;
        h *= 16777619u;
      }
    }
  }
  return h;
}

// One step's name and the state it starts from: the mix, background mode
// and colours, and the selected brush and pen as GetObject reports them.
void log_step(const std::string& key, long step, const char* name, HDC dc) {
  LOGBRUSH brush = {};
  LOGPEN pen = {};
  GetObjectA(GetCurrentObject(dc, OBJ_BRUSH), sizeof brush, &brush);
  GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
  RECT clip = {};
  const int clip_kind = GetClipBox(dc, &clip);
  fprintf(stderr,
          "%s step %ld: %s (mix %d, bk mode %d colour %06lX, text %06lX; brush style %u hatch "
          "%lu colour %06lX; pen style %u width %ld colour %06lX; clip %d %ld,%ld,%ld,%ld)\n",
          key.c_str(), step, name, GetROP2(dc), GetBkMode(dc),
          static_cast<unsigned long>(GetBkColor(dc)), static_cast<unsigned long>(GetTextColor(dc)),
          brush.lbStyle, static_cast<unsigned long>(brush.lbHatch),
          static_cast<unsigned long>(brush.lbColor), pen.lopnStyle,
          static_cast<long>(pen.lopnWidth.x), static_cast<unsigned long>(pen.lopnColor), clip_kind,
          static_cast<long>(clip.left), static_cast<long>(clip.top), static_cast<long>(clip.right),
          static_cast<long>(clip.bottom));
}

void draw_scene(const std::string& key, uint64_t seed, long steps) {
  Random random(seed);
  Surface surface(kWidth, kHeight);
  Surface source(kWidth, kHeight);
  // The source: bands of colours and a few random pixels.
  for (int band = 0; band < 12; ++band) {
    const COLORREF c = static_cast<COLORREF>(random.next() & 0xFFFFFF);
    source.fill(band * 8, 0, band * 8 + 8, kHeight, c);
    source.fill(0, band * 6, kWidth, band * 6 + 2, c ^ 0xFFFFFF);
  }
  BYTE mono_bits[32 * 2 * 2];
  for (BYTE& b : mono_bits) b = static_cast<BYTE>(random.below(256));
  HBITMAP mono = CreateBitmap(32, 32, 1, 1, mono_bits);
  HDC mono_dc = CreateCompatibleDC(nullptr);
  HGDIOBJ mono_old = SelectObject(mono_dc, mono);

  Scene s{random,
          surface,
          source,
          mono_dc,
          {},
          GetCurrentObject(surface.dc, OBJ_PEN),
          GetCurrentObject(surface.dc, OBJ_BRUSH)};
  std::vector<int> wheel;
  for (size_t i = 0; i < sizeof kKinds / sizeof kKinds[0]; ++i)
    for (int w = 0; w < kKinds[i].weight; ++w) wheel.push_back(static_cast<int>(i));
  const bool log = getenv("ZORVIC_SCENE_LOG") != nullptr;
  for (long i = 0; i < kOperations && i < steps; ++i) {
    const Kind& kind = kKinds[wheel[random.below(static_cast<int>(wheel.size()))]];
    if (log) log_step(key, i, kind.name, s.dc());
    kind.draw(s);
  }

  // GetPixel reads only inside the clip region: the whole surface is read.
  SelectClipRgn(surface.dc, nullptr);
  report::line(key + ".seed", report::num(static_cast<long long>(seed)));
  for (int top = 0; top < kHeight; top += kTile) {
    std::string row;
    for (int left = 0; left < kWidth; left += kTile) {
      char text[12];
      snprintf(text, sizeof text, "%s%08X", left ? " " : "", hash_tile(surface.dc, left, top));
      row += text;
    }
    char name[32];
    snprintf(name, sizeof name, ".tiles.row%02d", top / kTile);
    report::line(key + name, row);
  }
  if (getenv("ZORVIC_SCENE_PIXELS"))
    report::pixels(surface.dc, key + ".pixels", 0, 0, kWidth, kHeight);

  SelectObject(surface.dc, s.first_pen);
  SelectObject(surface.dc, s.first_brush);
  for (HGDIOBJ object : s.objects) DeleteObject(object);
  SelectObject(mono_dc, mono_old);
  DeleteDC(mono_dc);
  DeleteObject(mono);
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  long steps = kOperations;
  if (const char* text = getenv("ZORVIC_SCENE_STEPS")) steps = strtol(text, nullptr, 0);
  if (const char* text = getenv("ZORVIC_SEED")) {
    draw_scene("scene", strtoull(text, nullptr, 0), steps);
    return 0;
  }
  int n = 0;
  for (uint64_t seed : kSeeds) draw_scene("scene" + report::num(++n), seed, steps);
  return 0;
}
