// Rectangle fills and block transfers into 32-bit memory surfaces, read
// back: solid and stock brushes and the edges of a fill, pattern brushes
// (a monochrome pattern takes the context's text and background colours,
// patterns are aligned to the surface's origin), and BitBlt's raster
// operations, overlapping copies and clipping; FrameRect, InvertRect and
// PatBlt with their edges, negative extents and a clip of several
// rectangles.
#include <windows.h>

#include "report.h"
#include "surface.h"

namespace {

// An 8 x 8 monochrome pattern, rows padded to a WORD as CreateBitmap
// expects: a diagonal and a filled corner, so that a mirrored, shifted or
// inverted pattern shows.
const BYTE kPattern[16] = {0x80, 0, 0x40, 0, 0x20, 0, 0x10, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};

// Colours for the raster operations: every bit combination occurs between
// the pattern, source and destination colours.
const COLORREF kColors[4] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x99, 0x66, 0x33),
                             RGB(0x12, 0x34, 0x56)};
const COLORREF kBrushColor = RGB(0xC0, 0xA0, 0x50);

int fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  RECT r = {left, top, right, bottom};
  return FillRect(dc, &r, brush);
}

HBRUSH stock_brush(int index) {
  return static_cast<HBRUSH>(GetStockObject(index));
}

void solid_fills() {
  Surface s(20, 12);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  report::line("solid.result", report::num(fill(s.dc, 0, 0, 20, 12, red)));
  fill(s.dc, 1, 1, 6, 4, blue);    // right and bottom are outside the fill
  fill(s.dc, 8, 1, 8, 6, blue);    // no width: nothing
  fill(s.dc, 14, 5, 10, 1, blue);  // right left of left, bottom above top
  fill(s.dc, -3, 6, 2, 20, blue);  // clipped at the surface's edges
  fill(s.dc, 17, 9, 30, 30, blue);
  fill(s.dc, 4, 6, 8, 9, stock_brush(GRAY_BRUSH));
  fill(s.dc, 9, 6, 12, 9, stock_brush(LTGRAY_BRUSH));
  fill(s.dc, 13, 6, 16, 9, stock_brush(DKGRAY_BRUSH));
  fill(s.dc, 4, 10, 8, 12, stock_brush(NULL_BRUSH));
  fill(s.dc, 9, 10, 12, 12, stock_brush(BLACK_BRUSH));
  fill(s.dc, 13, 10, 16, 12, stock_brush(WHITE_BRUSH));
  report::pixels(s.dc, "solid", 0, 0, s.width, s.height);
  DeleteObject(red);
  DeleteObject(blue);
}

void pattern_fills() {
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, kPattern);
  HBRUSH brush = CreatePatternBrush(mono);
  report::line("pattern.brush", report::handle(brush));
  report::line("pattern.type", report::num(GetObjectType(brush)));
  LOGBRUSH info = {};
  report::line("pattern.object_size", report::num(GetObjectA(brush, sizeof info, &info)));
  report::line("pattern.style", report::num(info.lbStyle));

  // Default colours (black text, white background), then others: the
  // pattern's 0 bits take the text colour, its 1 bits the background colour,
  // both read when the fill happens.
  Surface s(20, 20);
  fill(s.dc, 0, 0, 20, 10, brush);
  SetTextColor(s.dc, RGB(255, 0, 0));
  SetBkColor(s.dc, RGB(0, 0, 255));
  fill(s.dc, 0, 10, 10, 20, brush);
  SetBkMode(s.dc, TRANSPARENT);  // no effect on a pattern fill
  SetTextColor(s.dc, RGB(0, 255, 0));
  fill(s.dc, 10, 10, 20, 20, brush);
  report::pixels(s.dc, "pattern", 0, 0, s.width, s.height);

  // A fill that starts inside the pattern: the pattern stays aligned to the
  // surface's origin, not to the rectangle.
  Surface offset(16, 12);
  fill(offset.dc, 3, 2, 14, 11, brush);
  report::pixels(offset.dc, "pattern_offset", 0, 0, offset.width, offset.height);

  // The brush keeps its own copy of the pattern.
  DeleteObject(mono);
  Surface after(8, 8);
  fill(after.dc, 0, 0, 8, 8, brush);
  report::pixels(after.dc, "pattern_bitmap_deleted", 0, 0, after.width, after.height);
  DeleteObject(brush);

  // A colour pattern ignores the text and background colours.
  Surface tile(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(tile.dc, x, y, kColors[(x / 2 + y) % 4]);
  SelectObject(tile.dc, tile.old_bitmap);  // a selected bitmap may not make a brush
  HBRUSH colored = CreatePatternBrush(tile.bitmap);
  SelectObject(tile.dc, tile.bitmap);
  Surface c(12, 10);
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkColor(c.dc, RGB(0, 0, 255));
  fill(c.dc, 1, 1, 12, 10, colored);
  report::pixels(c.dc, "pattern_color", 0, 0, c.width, c.height);
  DeleteObject(colored);

  // A pattern smaller than 8 x 8 tiles at its own size.
  const BYTE small_bits[8] = {0x90, 0, 0x60, 0, 0x60, 0, 0x90, 0};
  HBITMAP small = CreateBitmap(4, 4, 1, 1, small_bits);
  HBRUSH small_brush = CreatePatternBrush(small);
  Surface t(12, 8);
  fill(t.dc, 0, 0, 12, 8, small_brush);
  report::pixels(t.dc, "pattern_small", 0, 0, t.width, t.height);
  DeleteObject(small_brush);
  DeleteObject(small);
}

struct Rop {
  const char* name;
  DWORD code;
};

void raster_operations() {
  // A 4 x 4 destination whose rows are the four colours, a source whose
  // columns are, and a solid brush: each result pixel shows one
  // (source, destination) pair.
  const Rop rops[] = {
      {"SRCCOPY", SRCCOPY},       {"SRCPAINT", SRCPAINT},    {"SRCAND", SRCAND},
      {"SRCINVERT", SRCINVERT},   {"PATCOPY", PATCOPY},      {"PATINVERT", PATINVERT},
      {"DSTINVERT", DSTINVERT},   {"BLACKNESS", BLACKNESS},  {"WHITENESS", WHITENESS},
      {"NOTSRCCOPY", 0x00330008}, {"MERGECOPY", 0x00C000CA}, {"MERGEPAINT", 0x00BB0226},
      {"PSDPxax", 0x00B8074A}};
  Surface source(4, 4);
  for (int x = 0; x < 4; ++x) source.fill(x, 0, x + 1, 4, kColors[x]);
  HBRUSH brush = CreateSolidBrush(kBrushColor);
  for (const Rop& rop : rops) {
    Surface dest(4, 4);
    for (int y = 0; y < 4; ++y) dest.fill(0, y, 4, y + 1, kColors[y]);
    HGDIOBJ old = SelectObject(dest.dc, brush);
    const BOOL ok = BitBlt(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, rop.code);
    SelectObject(dest.dc, old);
    std::string key = std::string("bitblt.") + rop.name;
    report::line(key + ".result", report::num(ok));
    for (int y = 0; y < 4; ++y) {
      std::string row;
      for (int x = 0; x < 4; ++x) row += (x ? " " : "") + report::color(GetPixel(dest.dc, x, y));
      report::line(key + ".row" + report::num(y), row);
    }
  }
  DeleteObject(brush);

  // Operations without a source take a null source context.
  Surface nosrc(8, 2);
  report::line("bitblt.no_source.DSTINVERT",
               report::num(BitBlt(nosrc.dc, 0, 0, 4, 2, nullptr, 0, 0, DSTINVERT)));
  report::line("bitblt.no_source.BLACKNESS",
               report::num(BitBlt(nosrc.dc, 4, 0, 2, 2, nullptr, 0, 0, BLACKNESS)));
  report::pixels(nosrc.dc, "bitblt.no_source", 0, 0, nosrc.width, nosrc.height);
  report::arm();
  report::outcome("bitblt.missing_source",
                  report::num(BitBlt(nosrc.dc, 0, 0, 4, 2, nullptr, 0, 0, SRCCOPY)));

  // A pattern brush in a block transfer.
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, kPattern);
  HBRUSH pattern = CreatePatternBrush(mono);
  Surface p(12, 10);
  SetTextColor(p.dc, RGB(128, 0, 128));
  SetBkColor(p.dc, RGB(255, 255, 0));
  HGDIOBJ old = SelectObject(p.dc, pattern);
  BitBlt(p.dc, 2, 1, 10, 9, nullptr, 0, 0, PATCOPY);
  SelectObject(p.dc, old);
  report::pixels(p.dc, "bitblt.pattern", 0, 0, p.width, p.height);
  DeleteObject(pattern);
  DeleteObject(mono);
}

void overlapping_and_clipped() {
  // Copies within one surface behave as if through a copy of the source.
  const COLORREF band[6] = {RGB(255, 0, 0),   RGB(0, 255, 0), RGB(0, 0, 255),
                            RGB(255, 255, 0), RGB(0, 0, 0),   RGB(0, 255, 255)};
  Surface s(14, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 14; ++x) SetPixel(s.dc, x, y, band[(x + 2 * y) % 6]);
  BitBlt(s.dc, 2, 1, 8, 5, s.dc, 0, 0, SRCCOPY);  // down and right
  BitBlt(s.dc, 4, 6, 8, 4, s.dc, 6, 7, SRCCOPY);  // left and down
  report::pixels(s.dc, "bitblt.overlap", 0, 0, s.width, s.height);

  // A destination partly off the surface, and a source partly off its own.
  Surface from(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) SetPixel(from.dc, x, y, band[(x + y) % 6]);
  Surface to(12, 10);
  BitBlt(to.dc, -2, -3, 6, 6, from.dc, 0, 0, SRCCOPY);
  BitBlt(to.dc, 6, 4, 6, 6, from.dc, 3, 2, SRCCOPY);
  report::pixels(to.dc, "bitblt.clipped", 0, 0, to.width, to.height);
}

void frames_inversions_patterns() {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT frames[] = {{1, 1, 6, 5}, {6, 5, 1, 1}, {1, 1, 1, 5},  {1, 1, 2, 5},
                         {1, 1, 3, 3}, {2, 3, 7, 4}, {-3, -3, 4, 3}};
  Surface f(8, 6 * 7);
  for (int i = 0; i < 7; ++i) {
    RECT r = frames[i];
    OffsetRect(&r, 0, 6 * i);
    report::line("frame" + report::num(i) + ".result", report::num(FrameRect(f.dc, &r, red)));
  }
  report::pixels(f.dc, "frame", 0, 0, f.width, f.height);
  // Not through the mix.
  Surface m(6, 4);
  SetROP2(m.dc, R2_NOT);
  RECT mr = {0, 0, 6, 4};
  FrameRect(m.dc, &mr, red);
  report::pixels(m.dc, "frame_mix", 0, 0, m.width, m.height);

  const RECT inverts[] = {{1, 1, 6, 5}, {6, 5, 1, 1}, {1, 1, 1, 5}};
  for (int i = 0; i < 3; ++i) {
    Surface s(8, 6);
    s.fill(0, 0, 8, 3, RGB(0x12, 0x34, 0x56));
    report::line("invert" + report::num(i) + ".result", report::num(InvertRect(s.dc, &inverts[i])));
    report::pixels(s.dc, "invert" + report::num(i), 0, 0, s.width, s.height);
  }

  struct Extent {
    int x, y, w, h;
  };
  const Extent extents[] = {
      {2, 1, 4, 2}, {5, 4, -3, -2}, {5, 4, -3, 2}, {5, 1, 0, 2}, {-5, -5, 7, 6}};
  Surface p(8, 6 * 5);
  HGDIOBJ old = SelectObject(p.dc, red);
  for (int i = 0; i < 5; ++i) {
    const Extent& e = extents[i];
    report::line("patblt" + report::num(i) + ".result",
                 report::num(PatBlt(p.dc, e.x, e.y + 6 * i, e.w, e.h, PATCOPY)));
  }
  report::pixels(p.dc, "patblt", 0, 0, p.width, p.height);
  SelectObject(p.dc, old);

  // Each operation without a source over the four colours, with a solid
  // brush; one that reads a source fails.
  const Rop rops[] = {{"PATCOPY", PATCOPY},     {"PATINVERT", PATINVERT}, {"DSTINVERT", DSTINVERT},
                      {"BLACKNESS", BLACKNESS}, {"WHITENESS", WHITENESS}, {"DPna", 0x000A0329},
                      {"PDno", 0x00F50225}};
  HBRUSH brush = CreateSolidBrush(kBrushColor);
  for (const Rop& rop : rops) {
    Surface d(4, 1);
    for (int x = 0; x < 4; ++x) SetPixel(d.dc, x, 0, kColors[x]);
    old = SelectObject(d.dc, brush);
    const std::string key = std::string("patblt.") + rop.name;
    report::line(key + ".result", report::num(PatBlt(d.dc, 0, 0, 4, 1, rop.code)));
    report::pixels(d.dc, key, 0, 0, d.width, d.height);
    SelectObject(d.dc, old);
  }
  Surface q(4, 4);
  report::arm();
  report::outcome("patblt.SRCCOPY", report::num(PatBlt(q.dc, 0, 0, 4, 4, SRCCOPY)));
  SelectObject(q.dc, GetStockObject(NULL_BRUSH));
  report::line("patblt.null_brush", report::num(PatBlt(q.dc, 0, 0, 4, 4, PATCOPY)));
  report::pixels(q.dc, "patblt.null_brush", 0, 0, q.width, q.height);
  DeleteObject(brush);

  // A clip of several rectangles: the surface less a hole.
  Surface c(8, 8);
  SelectObject(c.dc, red);
  ExcludeClipRect(c.dc, 2, 2, 6, 6);
  PatBlt(c.dc, 0, 0, 8, 4, PATCOPY);
  RECT lower = {0, 4, 8, 8};
  InvertRect(c.dc, &lower);
  RECT ring = {1, 1, 7, 7};
  FrameRect(c.dc, &ring, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  SelectClipRgn(c.dc, nullptr);
  report::pixels(c.dc, "clip_hole", 0, 0, c.width, c.height);
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  solid_fills();
  pattern_fills();
  raster_operations();
  overlapping_and_clipped();
  frames_inversions_patterns();
  return 0;
}
