// Brushes, read back: patterns and hatches repeating from the brush origin
// in each kind of fill, a hatch in transparent mode in pattern transfers,
// brushes from LOGBRUSH records and from device-independent patterns (also
// in global memory blocks, and with palette indices), the DC_BRUSH and
// DC_PEN colours, and the stock objects by index.
#include <windows.h>

#include <string.h>

#include "report.h"
#include "surface.h"

namespace {

// Checks that four kinds of fill take their hatch from the same brush origin, then that a colour
// pattern with sides other than 8 repeats from its origin too.
void origins() {
  HBRUSH cross = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  // The second origin is negative in x and beyond one 8-pixel hatch cell in y. Wrapped to the
  // cell, -3 and 13 both become 5.
  const POINT points[] = {{3, 2}, {-3, 13}};
  for (const POINT& o : points) {
    const std::string key = "origin." + report::num(o.x) + "_" + report::num(o.y);
    Surface s(12, 12);
    HGDIOBJ old = SelectObject(s.dc, cross);
    SetBkColor(s.dc, RGB(0, 0, 255));
    // A start value that is not the default origin shows whether the call wrote the previous one.
    POINT previous = {-1, -1};
    report::line(key + ".set", report::num(SetBrushOrgEx(s.dc, o.x, o.y, &previous)));
    report::line(key + ".previous", report::num(previous.x) + "," + report::num(previous.y));
    POINT now = {};
    GetBrushOrgEx(s.dc, &now);
    report::line(key + ".now", report::num(now.x) + "," + report::num(now.y));
    // The surface is split into four 6 x 6 quarters: FillRect, PatBlt, Rectangle and FrameRect.
    // With a shared origin the hatch lines run on across the borders between them; a fill that
    // started at its own corner would break them.
    RECT r = {0, 0, 6, 6};
    FillRect(s.dc, &r, cross);
    PatBlt(s.dc, 6, 0, 6, 6, PATCOPY);
    Rectangle(s.dc, 0, 6, 6, 12);
    // Switched only for the frame, so the three fills before it still paint the blue background
    // between the lines.
    SetBkMode(s.dc, TRANSPARENT);
    RECT f = {6, 6, 12, 12};
    FrameRect(s.dc, &f, cross);
    report::pixels(s.dc, key, 0, 0, s.width, s.height);
    SelectObject(s.dc, old);
  }
  // A colour pattern of 3 x 2 from an origin.
  Surface tile(3, 2);
  SetPixel(tile.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(tile.dc, 2, 1, RGB(0, 0, 255));
  // The tile's bitmap is out of its context while the brush is made from it, and goes back
  // afterwards so that the Surface ends as it began.
  SelectObject(tile.dc, tile.old_bitmap);
  HBRUSH pattern = CreatePatternBrush(tile.bitmap);
  SelectObject(tile.dc, tile.bitmap);
  Surface p(8, 5);
  // Tile cell (0, 0) now falls on (2, 1). Its red pixel repeats every 3 columns and 2 rows, at
  // columns 2 and 5 of rows 1 and 3; the blue one of cell (2, 1) lands at columns 1, 4 and 7 of
  // rows 0, 2 and 4.
  SetBrushOrgEx(p.dc, 2, 1, nullptr);
  RECT all = {0, 0, 8, 5};
  FillRect(p.dc, &all, pattern);
  report::pixels(p.dc, "origin.colour_pattern", 0, 0, p.width, p.height);
  DeleteObject(pattern);
  DeleteObject(cross);
}

// Pattern operations with a hatch in transparent mode touch its lines only.
void transparent_hatch() {
  HBRUSH cross = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0));
  struct Op {
    const char* name;
    DWORD rop;
    bool bitblt;
  };
  const Op ops[] = {{"patblt_patcopy", PATCOPY, false},
                    {"bitblt_patcopy", PATCOPY, true},
                    {"patblt_patinvert", PATINVERT, false},
                    {"bitblt_mergecopy_free", 0x00FA0089, true}};
  for (const Op& op : ops) {
    Surface s(10, 9);
    // A green band over the top three rows gives the hatch a second background, so gaps that are
    // left alone can be told from gaps that are painted. Blue, the background colour set below,
    // would appear only if the gaps were filled.
    s.fill(0, 0, 10, 3, RGB(0, 255, 0));
    HGDIOBJ old = SelectObject(s.dc, cross);
    SetBkColor(s.dc, RGB(0, 0, 255));
    SetBkMode(s.dc, TRANSPARENT);
    // BitBlt gets no source context, which is allowed only for operations that don't use a source.
    if (op.bitblt)
      BitBlt(s.dc, 0, 0, 10, 9, nullptr, 0, 0, op.rop);
    else
      PatBlt(s.dc, 0, 0, 10, 9, op.rop);
    report::pixels(s.dc, std::string("transparent.") + op.name, 0, 0, s.width, s.height);
    SelectObject(s.dc, old);
  }
  DeleteObject(cross);
}

// A packed DIB as the pattern functions take it: header, colour table and rows directly behind one
// another. A row of four 1-bit pixels is padded to 32 bits, hence one DWORD each.
struct MonoDib {
  BITMAPINFOHEADER header;
  RGBQUAD colors[2];
  DWORD rows[4];
};

void dib_patterns() {
  MonoDib d = {};
  d.header.biSize = sizeof d.header;
  d.header.biWidth = 4;
  d.header.biHeight = 4;
  d.header.biPlanes = 1;
  d.header.biBitCount = 1;
  d.header.biCompression = BI_RGB;
  d.colors[0].rgbRed = 255;
  d.colors[1].rgbBlue = 255;
  // The low byte of each DWORD comes first in memory and its high four bits are the pixels, so
  // 0x80 sets the leftmost. With a positive height the first row is the bottom one, which puts the
  // full row 0xF0 on top.
  const DWORD rows[4] = {0x80, 0x40, 0x20, 0xF0};
  memcpy(d.rows, rows, sizeof rows);
  HBRUSH bottom_up = CreateDIBPatternBrushPt(&d, DIB_RGB_COLORS);
  report::line("dib.mono.brush", report::handle(bottom_up));
  Surface s(8, 8);
  // Monochrome bitmap patterns take the context's text and background colours. Green and black
  // occur nowhere in the DIB's table of red and blue, so the pixels show which colours were used.
  SetTextColor(s.dc, RGB(0, 255, 0));
  SetBkColor(s.dc, RGB(0, 0, 0));
  RECT r = {0, 0, 8, 8};
  FillRect(s.dc, &r, bottom_up);
  report::pixels(s.dc, "dib.mono", 0, 0, s.width, s.height);
  DeleteObject(bottom_up);

  MonoDib t = d;
  // The same rows under a negative height read from the top, so the single blue pixel of 0x80
  // belongs to the top row. With the origin at 1 it would land at columns 1 and 5.
  t.header.biHeight = -4;
  // For a DIB pattern lbColor carries the colour usage, not a colour, and lbHatch the address of
  // the packed DIB.
  LOGBRUSH record = {BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(&t)};
  HBRUSH top_down = CreateBrushIndirect(&record);
  Surface u(8, 4);
  SetBrushOrgEx(u.dc, 1, 0, nullptr);
  RECT ur = {0, 0, 8, 4};
  FillRect(u.dc, &ur, top_down);
  report::pixels(u.dc, "dib.top_down_record", 0, 0, u.width, u.height);
  DeleteObject(top_down);

  // At 24 bits there is no colour table, so the pixels follow the header. Three pixels take 9
  // bytes, padded to 12, and two rows make the 24.
  struct {
    BITMAPINFOHEADER header;
    BYTE bits[24];
  } rgb = {};
  rgb.header = d.header;
  rgb.header.biWidth = 3;
  rgb.header.biHeight = 2;
  rgb.header.biBitCount = 24;
  // Bytes run blue, green, red, and the first row is the bottom one: red, green, blue below;
  // black, white, orange above.
  const BYTE px[2][3][3] = {{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}},
                            {{0, 0, 0}, {255, 255, 255}, {0, 128, 255}}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) memcpy(&rgb.bits[y * 12 + x * 3], px[y][x], 3);
  HBRUSH colour = CreateDIBPatternBrushPt(&rgb, DIB_RGB_COLORS);
  Surface v(7, 5);
  SetBrushOrgEx(v.dc, 1, 0, nullptr);
  RECT vr = {0, 0, 7, 5};
  FillRect(v.dc, &vr, colour);
  report::pixels(v.dc, "dib.rgb24", 0, 0, v.width, v.height);
  DeleteObject(colour);

  // Each refusal case has one thing wrong: an unknown usage with a good DIB, a depth no DIB has
  // with a good usage, or no DIB at all.
  MonoDib bad = d;
  bad.header.biBitCount = 3;
  report::arm();
  report::outcome("dib.bad_usage", report::handle(CreateDIBPatternBrushPt(&d, 5)));
  report::arm();
  report::outcome("dib.bad_depth", report::handle(CreateDIBPatternBrushPt(&bad, DIB_RGB_COLORS)));
  report::arm();
  report::outcome("dib.null", report::handle(CreateDIBPatternBrushPt(nullptr, DIB_RGB_COLORS)));
}

// A brush's record as GetObject gives it: style, colour, and whether
// lbHatch is set.
std::string brush_record(HBRUSH b) {
  // Zeroed first, so a failed GetObject reports a size of 0 and an empty record instead of stale
  // memory.
  LOGBRUSH lb = {};
  const int size = GetObjectA(b, sizeof lb, &lb);
  // lbHatch can hold a handle or an address, which may differ between runs, so only whether it is
  // set goes into the report.
  return report::num(size) + " style " + report::num(lb.lbStyle) + " color " +
         report::hex(lb.lbColor) + " hatch " + (lb.lbHatch ? "set" : "0");
}

// Global memory blocks, and DIB patterns held in one: CreateDIBPatternBrush
// and CreateBrushIndirect with BS_DIBPATTERN.
void global_patterns() {
  // GPTR asks for fixed, zeroed memory. The handle of a fixed block is its address, which the
  // comparison with the locked pointer checks.
  HGLOBAL fixed = GlobalAlloc(GPTR, 10);
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(fixed));
  bool zero = p != nullptr;
  for (int i = 0; p && i < 10; ++i) zero = zero && p[i] == 0;
  report::line("global.fixed", std::string(p == fixed ? "address" : "other") + " zero " +
                                   report::num(zero) + " size " +
                                   report::num(static_cast<long long>(GlobalSize(fixed))));
  report::arm();
  report::outcome("global.fixed_unlock", report::num(GlobalUnlock(fixed)));
  // GlobalFree returns null on success and the handle on failure, so a null here is the good
  // result.
  report::outcome("global.fixed_free", report::handle(GlobalFree(fixed)));

  MonoDib d = {};
  d.header = {sizeof d.header, 4, 4, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  d.colors[0].rgbRed = 255;
  d.colors[1].rgbBlue = 255;
  const DWORD rows[4] = {0x80, 0x40, 0x20, 0xF0};
  memcpy(d.rows, rows, sizeof rows);
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, sizeof d);
  // Two locks raise the count to 2, and both should give the same address, as a locked block
  // doesn't move.
  void* first = GlobalLock(moveable);
  void* second = GlobalLock(moveable);
  report::line("global.moveable", std::string(first == moveable ? "handle" : "address") + " " +
                                      (first == second ? "same" : "moved") + " size " +
                                      report::num(static_cast<long long>(GlobalSize(moveable))));
  if (first) memcpy(first, &d, sizeof d);
  // One unlock more than there were locks. The first leaves a count of 1 and returns nonzero; the
  // second reaches 0 and returns zero without an error; the third returns zero with an error. The
  // block was filled before this, while its address was still valid.
  for (const char* step : {"unlock1", "unlock2", "unlock3"}) {
    report::arm();
    report::outcome(std::string("global.") + step, report::num(GlobalUnlock(moveable)));
  }
  report::arm();
  report::outcome("global.size_null", report::num(static_cast<long long>(GlobalSize(nullptr))));

  // The brush is made from the block but doesn't take it over: the same block serves
  // CreateBrushIndirect below and is freed at the end.
  HBRUSH held = CreateDIBPatternBrush(moveable, DIB_RGB_COLORS);
  report::line("global.brush", report::handle(held));
  report::line("global.brush.record", brush_record(held));
  Surface s(8, 4);
  RECT r = {0, 0, 8, 4};
  FillRect(s.dc, &r, held);
  report::pixels(s.dc, "global.brush", 0, 0, s.width, s.height);
  DeleteObject(held);
  LOGBRUSH record = {BS_DIBPATTERN, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(moveable)};
  HBRUSH indirect = CreateBrushIndirect(&record);
  report::line("global.indirect.record", brush_record(indirect));
  Surface t(8, 4);
  SetBrushOrgEx(t.dc, 1, 0, nullptr);
  FillRect(t.dc, &r, indirect);
  report::pixels(t.dc, "global.indirect", 0, 0, t.width, t.height);
  DeleteObject(indirect);
  // The same DIB passed by address, so that its record can be compared with the two made from the
  // block.
  HBRUSH pointed = CreateDIBPatternBrushPt(&d, DIB_RGB_COLORS);
  report::line("global.pt.record", brush_record(pointed));
  DeleteObject(pointed);
  report::arm();
  report::outcome("global.moveable_free", report::handle(GlobalFree(moveable)));
  report::arm();
  report::outcome("global.brush_null",
                  report::handle(CreateDIBPatternBrush(nullptr, DIB_RGB_COLORS)));
}

// A 4 x 2 pattern of one bit a pixel whose colour table holds palette
// indices (DIB_PAL_COLORS): 0 bits take the first index, 1 bits the second.
struct IndexDib {
  BITMAPINFOHEADER header;
  // Two 16-bit indices stand where RGBQUAD entries would, and together they fill 4 bytes, so the
  // rows behind them stay aligned to a DWORD.
  WORD indices[2];
  DWORD rows[2];
};

IndexDib index_dib(WORD zero, WORD one) {
  IndexDib d = {};
  d.header = {sizeof d.header, 4, 2, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  d.indices[0] = zero;
  d.indices[1] = one;
  d.rows[0] = 0xA0;  // bottom row: 1 0 1 0
  d.rows[1] = 0x30;  // top row: 0 0 1 1
  return d;
}

// The caller owns the palette and has to delete it once no context has it selected.
HPALETTE custom_palette() {
  // LOGPALETTE declares a single entry, so this struct repeats its layout with room for six.
  // CreatePalette reads as many entries as count says, and the two must agree.
  struct {
    WORD version, count;
    PALETTEENTRY entries[6];
  } log = {0x300, 6, {}};
  const COLORREF colours[6] = {RGB(10, 20, 30),  RGB(200, 40, 90), RGB(30, 160, 60),
                               RGB(250, 200, 0), RGB(90, 90, 240), RGB(0, 220, 220)};
  for (int i = 0; i < 6; ++i)
    log.entries[i] = {GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]), 0};
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&log));
}

// Pattern brushes whose colour table holds palette indices: the indices
// name entries of the palette selected into the context the brush fills
// in, read when it fills, on a bitmap of the screen's format and on a
// 32-bit section.
void palette_patterns() {
  // The indices are swapped so that bits and entries can't be confused: 0 bits take entry 1,
  // RGB(200, 40, 90) in the custom palette, and 1 bits take entry 0, RGB(10, 20, 30).
  const IndexDib d = index_dib(1, 0);
  // Index 40 is past the custom palette's six entries, which shows what a fill does with an index
  // that names nothing.
  const IndexDib past = index_dib(0, 40);
  HBRUSH pointed = CreateDIBPatternBrushPt(&d, DIB_PAL_COLORS);
  report::line("pal.brush", report::handle(pointed));
  report::line("pal.record", brush_record(pointed));
  LOGBRUSH record = {BS_DIBPATTERNPT, DIB_PAL_COLORS, reinterpret_cast<ULONG_PTR>(&d)};
  HBRUSH indirect = CreateBrushIndirect(&record);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof d);
  if (void* p = GlobalLock(block)) memcpy(p, &d, sizeof d);
  GlobalUnlock(block);
  HBRUSH global = CreateDIBPatternBrush(block, DIB_PAL_COLORS);
  HBRUSH past_end = CreateDIBPatternBrushPt(&past, DIB_PAL_COLORS);
  HPALETTE palette = custom_palette();

  struct Target {
    const char* name;
    bool section;
  };
  const Target targets[] = {{"bitmap", false}, {"section32", true}};
  for (const Target& t : targets) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    if (t.section) {
      BITMAPINFO info = {};
      info.bmiHeader = {sizeof info.bmiHeader, 8, 6, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      void* bits = nullptr;
      bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    } else {
      // Made to match the window, because a new memory context holds a monochrome bitmap and would
      // give a monochrome one.
      bitmap = CreateCompatibleBitmap(window_dc(), 8, 6);
    }
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    const std::string key = std::string("pal.") + t.name;
    // Row 0: the default palette; rows 1-5 with the custom one.
    RECT row0 = {0, 0, 8, 1};
    // This fill has to come before SelectPalette, as it shows the brush under the default palette.
    // The pattern is two rows high, so even rows of the target show its top row, 0 0 1 1, and odd
    // rows its bottom row, 1 0 1 0.
    FillRect(dc, &row0, pointed);
    HGDIOBJ old_brush = SelectObject(dc, pointed);  // selected before the palette
    HPALETTE old_palette = SelectPalette(dc, palette, FALSE);
    report::line(key + ".realized", report::num(static_cast<long long>(RealizePalette(dc))));
    // PatBlt paints with the selected brush, which was selected while the default palette was
    // still in place. Custom colours here mean that the indices are looked up at the fill.
    PatBlt(dc, 0, 1, 8, 1, PATCOPY);
    RECT row2 = {0, 2, 8, 3}, row3 = {0, 3, 8, 4}, row4 = {0, 4, 8, 5};
    FillRect(dc, &row2, indirect);
    FillRect(dc, &row3, global);
    FillRect(dc, &row4, past_end);
    SelectObject(dc, old_brush);
    // The palette selected but not realised.
    SelectPalette(dc, old_palette, FALSE);
    SelectPalette(dc, palette, FALSE);
    RECT row5 = {0, 5, 8, 6};
    FillRect(dc, &row5, pointed);
    report::pixels(dc, key, 0, 0, 8, 6);
    // The palette serves both targets and the surface below, and must be out of every context
    // before it is deleted at the end.
    SelectPalette(dc, old_palette, FALSE);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Indices past the first two entries.
  const IndexDib high = index_dib(2, 5);
  HBRUSH high_brush = CreateDIBPatternBrushPt(&high, DIB_PAL_COLORS);
  Surface s(8, 2);
  RECT first = {0, 0, 8, 1}, second = {0, 1, 8, 2};
  FillRect(s.dc, &first, high_brush);
  HPALETTE old_palette = SelectPalette(s.dc, palette, FALSE);
  RealizePalette(s.dc);
  FillRect(s.dc, &second, high_brush);
  report::pixels(s.dc, "pal.high", 0, 0, s.width, s.height);
  SelectPalette(s.dc, old_palette, FALSE);
  DeleteObject(high_brush);
  DeleteObject(pointed);
  DeleteObject(indirect);
  DeleteObject(global);
  DeleteObject(past_end);
  GlobalFree(block);
  DeleteObject(palette);
}

void records() {
  // Rows of a CreateBitmap bitmap are padded to 16 bits, so every second byte is padding and the
  // pattern is 80, 40, 20, F0 from the top.
  const BYTE bits[8] = {0x80, 0, 0x40, 0, 0x20, 0, 0xF0, 0};
  HBITMAP mono = CreateBitmap(4, 4, 1, 1, bits);
  struct Case {
    const char* name;
    LOGBRUSH record;
  };
  // The documented hatches end at 5 (HS_DIAGCROSS), so 6, 11 and 12 probe beyond them. The pattern
  // records carry the bitmap's handle in lbHatch, so mono has to live until all of them have been
  // tried.
  const Case cases[] = {
      {"solid", {BS_SOLID, RGB(255, 0, 0), 0}},
      {"hatched", {BS_HATCHED, RGB(255, 0, 0), HS_BDIAGONAL}},
      {"hatch6", {BS_HATCHED, RGB(255, 0, 0), 6}},
      {"hatch11", {BS_HATCHED, RGB(255, 0, 0), 11}},
      {"hatch12", {BS_HATCHED, RGB(255, 0, 0), 12}},
      {"pattern", {BS_PATTERN, RGB(1, 2, 3), reinterpret_cast<ULONG_PTR>(mono)}},
      {"pattern8x8", {BS_PATTERN8X8, 0, reinterpret_cast<ULONG_PTR>(mono)}},
      {"pattern_no_bitmap", {BS_PATTERN, 0, 0}},
      {"indexed", {BS_INDEXED, 0, 0}},
      {"style9", {9, 0, 0}},
  };
  for (const Case& k : cases) {
    const std::string key = std::string("record.") + k.name;
    report::arm();
    HBRUSH b = CreateBrushIndirect(&k.record);
    report::outcome(key, report::handle(b));
    if (!b) continue;
    Surface s(8, 4);
    // In a monochrome pattern 0 bits take the text colour and 1 bits the background colour, so
    // blue marks the 0 bits.
    SetTextColor(s.dc, RGB(0, 0, 255));
    RECT r = {0, 0, 8, 4};
    FillRect(s.dc, &r, b);
    report::pixels(s.dc, key, 0, 0, s.width, s.height);
    DeleteObject(b);
  }
  LOGBRUSH null_record = {BS_NULL, RGB(255, 0, 0), 0};
  report::line("record.null_is_stock",
               report::num(CreateBrushIndirect(&null_record) == GetStockObject(NULL_BRUSH)));
  DeleteObject(mono);
}

void dc_colours() {
  Surface s(10, 5);
  report::line("dc.brush_default", report::color(GetDCBrushColor(s.dc)));
  report::line("dc.pen_default", report::color(GetDCPenColor(s.dc)));
  SelectObject(s.dc, GetStockObject(DC_BRUSH));
  SelectObject(s.dc, GetStockObject(DC_PEN));
  Rectangle(s.dc, 0, 0, 4, 4);
  // The setters return the colour they replace, so these two lines should repeat the defaults
  // reported above.
  report::line("dc.brush_set", report::color(SetDCBrushColor(s.dc, RGB(255, 0, 0))));
  report::line("dc.pen_set", report::color(SetDCPenColor(s.dc, RGB(0, 255, 0))));
  Rectangle(s.dc, 4, 0, 8, 4);
  // LineTo leaves out its end point, so a line to column 10 covers columns 0 to 9, the whole
  // bottom row.
  MoveToEx(s.dc, 0, 4, nullptr);
  LineTo(s.dc, 10, 4);
  // Another brush is selected before DC_BRUSH goes to FillRect directly, which shows that the
  // stock brush follows the context's colour without being selected.
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  SetDCBrushColor(s.dc, RGB(0, 0, 255));
  RECT r = {8, 0, 10, 2};
  FillRect(s.dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  // A palette index is not an RGB value: the macro sets a flag in the high byte, giving 01000003.
  // The colour is therefore printed as raw hex.
  SetDCBrushColor(s.dc, PALETTEINDEX(3));
  report::line("dc.brush_palette_index", report::hex(GetDCBrushColor(s.dc)));
  report::pixels(s.dc, "dc", 0, 0, s.width, s.height);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
}

// Each call with a context that is gone: its result and the error set.
void stale_context() {
  // The handle is stale once DeleteDC returns. This function makes no context after that, since a
  // new one could take over the same handle value and make the calls succeed.
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  RECT r = {0, 0, 2, 2};
  POINT p = {};
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  report::arm();
  report::outcome("stale.FrameRect", report::num(FrameRect(gone, &r, brush)));
  report::arm();
  report::outcome("stale.InvertRect", report::num(InvertRect(gone, &r)));
  report::arm();
  report::outcome("stale.PatBlt", report::num(PatBlt(gone, 0, 0, 2, 2, PATCOPY)));
  report::arm();
  report::outcome("stale.FloodFill", report::num(FloodFill(gone, 0, 0, 0)));
  report::arm();
  report::outcome("stale.ExtFloodFill", report::num(ExtFloodFill(gone, 0, 0, 0, FLOODFILLSURFACE)));
  report::arm();
  report::outcome("stale.SetBrushOrgEx", report::num(SetBrushOrgEx(gone, 1, 1, &p)));
  report::arm();
  report::outcome("stale.GetBrushOrgEx", report::num(GetBrushOrgEx(gone, &p)));
  report::arm();
  report::outcome("stale.SetDCBrushColor", report::color(SetDCBrushColor(gone, 0)));
  report::arm();
  report::outcome("stale.GetDCBrushColor", report::color(GetDCBrushColor(gone)));
  report::arm();
  report::outcome("stale.SetDCPenColor", report::color(SetDCPenColor(gone, 0)));
  report::arm();
  report::outcome("stale.GetDCPenColor", report::color(GetDCPenColor(gone)));
}

void stock_objects() {
  // 19 is DC_PEN, the last documented stock object, and index 9 is a gap in their numbering.
  // Object types are reported because handles tell nothing across runs, and stock objects need no
  // deleting.
  for (int i = 0; i <= 19; ++i) {
    HGDIOBJ o = GetStockObject(i);
    report::line("stock." + report::num(i), o ? report::num(GetObjectType(o)) : "null");
  }
}

}  // namespace

// The arguments reach report::begin before the first line is reported. Each group makes its own
// brushes and surfaces, so none relies on state left in a context by another.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  origins();
  transparent_hatch();
  dib_patterns();
  global_patterns();
  palette_patterns();
  records();
  dc_colours();
  stale_context();
  stock_objects();
  return 0;
}
