// Monochrome bitmaps: their shape (rows padded to WORDs, default 1 x 1
// bitmap of a new memory context), colours written into them (each becomes
// black or white; brushes of other colours dither), colour-to-monochrome
// transfers (the source's background colour becomes white, every other
// colour black) and monochrome-to-colour transfers (0 bits take the
// destination's text colour, 1 bits its background colour).
#include <windows.h>

#include "report.h"
#include "surface.h"

namespace {

const BYTE kBits[8] = {0xF0, 0x00, 0x3C, 0x00, 0x81, 0x00, 0x55, 0x00};  // 8 x 4, WORD rows

void shapes() {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ initial = GetCurrentObject(dc, OBJ_BITMAP);
  BITMAP info = {};
  GetObjectA(initial, sizeof info, &info);
  report::line("default_bitmap.size", report::num(info.bmWidth) + "x" + report::num(info.bmHeight));
  report::line("default_bitmap.bits_per_pixel", report::num(info.bmBitsPixel));
  report::line("memory_dc.bits_per_pixel", report::num(GetDeviceCaps(dc, BITSPIXEL)));
  // A bitmap compatible with a memory context that holds its monochrome
  // default bitmap is monochrome too.
  HBITMAP compatible = CreateCompatibleBitmap(dc, 10, 3);
  GetObjectA(compatible, sizeof info, &info);
  report::line("compatible_with_memory_dc.bits_per_pixel", report::num(info.bmBitsPixel));
  DeleteObject(compatible);
  HBITMAP empty = CreateCompatibleBitmap(window_dc(), 0, 0);
  GetObjectA(empty, sizeof info, &info);
  report::line("compatible_empty.size",
               report::num(info.bmWidth) + "x" + report::num(info.bmHeight));
  report::line("compatible_empty.bits_per_pixel", report::num(info.bmBitsPixel));
  report::line("compatible_empty.is_default", initial == empty ? "yes" : "no");
  DeleteDC(dc);

  const int widths[] = {1, 15, 16, 17, 33};
  for (int width : widths) {
    HBITMAP b = CreateBitmap(width, 2, 1, 1, nullptr);
    GetObjectA(b, sizeof info, &info);
    report::line("mono_width_bytes." + report::num(width), report::num(info.bmWidthBytes));
    DeleteObject(b);
  }
}

// A monochrome bitmap in its own memory context.
struct Mono {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Mono(int width, int height, const void* bits) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(width, height, 1, 1, bits);
    old = SelectObject(dc, bitmap);
  }
  ~Mono() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void pixels_in_mono() {
  Mono m(8, 4, kBits);
  report::pixels(m.dc, "mono_bits", 0, 0, 8, 4);
  report::line("mono.bits_per_pixel", report::num(GetDeviceCaps(m.dc, BITSPIXEL)));

  // Colours written with SetPixel become black or white; the value returned
  // is the colour the pixel got.
  const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(127, 127, 127),
                             RGB(128, 128, 128), RGB(200, 200, 200), RGB(255, 0, 0), RGB(0, 255, 0),
                             RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(64, 200, 100),
                             RGB(250, 10, 10),
                             // red, green and blue adding up to 382 and 383
                             RGB(127, 127, 128), RGB(127, 128, 128), RGB(0, 128, 255)};
  Mono target(16, 1, nullptr);
  int x = 0;
  for (COLORREF c : colors) {
    const COLORREF got = SetPixel(target.dc, x, 0, c);
    report::line("set_pixel." + report::color(c),
                 report::color(got) + " " + report::color(GetPixel(target.dc, x, 0)));
    ++x;
  }
  // Pens and brushes of colour into a monochrome surface, one row each,
  // with the context's background colour beside them.
  struct Draw {
    const char* name;
    bool pen;
    COLORREF color;
    COLORREF bk;
  };
  const Draw draws[] = {
      {"pen_black", true, RGB(0, 0, 0), RGB(255, 255, 255)},
      {"pen_white", true, RGB(255, 255, 255), RGB(255, 255, 255)},
      {"pen_gray100", true, RGB(100, 100, 100), RGB(255, 255, 255)},
      {"pen_gray180", true, RGB(180, 180, 180), RGB(255, 255, 255)},
      {"pen_gray180_bk_same", true, RGB(180, 180, 180), RGB(180, 180, 180)},
      {"pen_white_bk_black", true, RGB(255, 255, 255), RGB(0, 0, 0)},
      {"brush_black", false, RGB(0, 0, 0), RGB(255, 255, 255)},
      {"brush_white", false, RGB(255, 255, 255), RGB(255, 255, 255)},
      {"brush_gray100", false, RGB(100, 100, 100), RGB(255, 255, 255)},
      {"brush_gray200", false, RGB(200, 200, 200), RGB(255, 255, 255)},
      {"brush_gray200_bk_same", false, RGB(200, 200, 200), RGB(200, 200, 200)},
      {"brush_red", false, RGB(255, 0, 0), RGB(255, 255, 255)},
  };
  for (const Draw& d : draws) {
    Mono m(16, 2, nullptr);
    RECT all = {0, 0, 16, 2};
    FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(d.color ? BLACK_BRUSH : WHITE_BRUSH)));
    SetBkColor(m.dc, d.bk);
    if (d.pen) {
      HPEN pen = CreatePen(PS_SOLID, 1, d.color);
      HGDIOBJ old = SelectObject(m.dc, pen);
      MoveToEx(m.dc, 0, 0, nullptr);
      LineTo(m.dc, 16, 0);
      MoveToEx(m.dc, 0, 1, nullptr);
      LineTo(m.dc, 16, 1);
      SelectObject(m.dc, old);
      DeleteObject(pen);
    } else {
      HBRUSH brush = CreateSolidBrush(d.color);
      FillRect(m.dc, &all, brush);
      DeleteObject(brush);
    }
    report::pixels(m.dc, std::string("mono_drawn.") + d.name, 0, 0, 16, 2);
  }
}

// Solid brushes of a colour between black and white dither on a monochrome
// bitmap, 8 x 8 cells repeating from the brush origin; pens and hatch lines
// of such a colour take the opposite of the background colour's nearer end,
// or that end when they are the background colour.
void dithered() {
  const COLORREF shades[] = {RGB(1, 1, 1),         RGB(2, 2, 2),       RGB(6, 6, 6),
                             RGB(50, 50, 50),      RGB(125, 125, 125), RGB(126, 126, 126),
                             RGB(200, 200, 200),   RGB(253, 253, 253), RGB(254, 254, 254),
                             RGB(255, 0, 0),       RGB(0, 255, 0),     RGB(0, 0, 255),
                             RGB(0x12, 0x34, 0x56)};
  for (COLORREF c : shades) {
    Mono m(8, 8, nullptr);
    SetBkColor(m.dc, c);  // the background colour plays no part
    RECT all = {0, 0, 8, 8};
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(m.dc, &all, brush);
    DeleteObject(brush);
    report::pixels(m.dc, "dither." + report::color(c), 0, 0, 8, 8);
  }
  // The tile follows the brush origin, and a fill that starts inside the
  // bitmap keeps the bitmap's tiling; rows past eight repeat from the top.
  struct Placed {
    const char* name;
    POINT origin;
    RECT fill;
  };
  const Placed placed[] = {
      {"origin_3_2", {3, 2}, {0, 0, 12, 10}},
      {"inner_rect", {0, 0}, {3, 2, 12, 10}},
  };
  for (const Placed& p : placed) {
    Mono m(12, 10, nullptr);
    SetBrushOrgEx(m.dc, p.origin.x, p.origin.y, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(40, 40, 40));
    FillRect(m.dc, &p.fill, brush);
    DeleteObject(brush);
    report::pixels(m.dc, std::string("dither.") + p.name, 0, 0, 12, 10);
  }
  // Each pen against each background colour: one pixel a pair.
  const COLORREF pens[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(100, 100, 100),
                           RGB(180, 180, 180), RGB(254, 254, 254), RGB(0x12, 0x34, 0x56)};
  const COLORREF bks[] = {RGB(255, 255, 255),    RGB(0, 0, 0),       RGB(180, 180, 180),
                          RGB(0x12, 0x34, 0x56), RGB(128, 128, 127), RGB(128, 127, 127)};
  for (COLORREF bk : bks) {
    Mono m(8, 1, nullptr);
    SetBkColor(m.dc, bk);
    for (int i = 0; i < 6; ++i) {
      HPEN pen = CreatePen(PS_SOLID, 1, pens[i]);
      HGDIOBJ old = SelectObject(m.dc, pen);
      MoveToEx(m.dc, i, 0, nullptr);
      LineTo(m.dc, i + 1, 0);
      SelectObject(m.dc, old);
      DeleteObject(pen);
    }
    report::pixels(m.dc, "pen_on_bk_" + report::color(bk), 0, 0, 6, 1);
  }
  // A hatch's lines as a pen's colour, its gaps the background's.
  const COLORREF hatch_bks[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(100, 100, 100)};
  for (COLORREF bk : hatch_bks) {
    Mono m(8, 8, nullptr);
    SetBkColor(m.dc, bk);
    RECT all = {0, 0, 8, 8};
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(100, 100, 100));
    FillRect(m.dc, &all, hatch);
    DeleteObject(hatch);
    report::pixels(m.dc, "hatch_on_bk_" + report::color(bk), 0, 0, 8, 8);
  }
}

// A colour pattern brush on a monochrome bitmap: each pattern pixel takes
// the dither's cell at its place in the pattern.
void colour_patterns() {
  struct Pat {
    const char* name;
    int size;
    COLORREF color;
  };
  const Pat pats[] = {
      {"white_8", 8, RGB(255, 255, 255)},   {"grey127_8", 8, RGB(127, 127, 127)},
      {"grey128_8", 8, RGB(128, 128, 128)}, {"orange_8", 8, RGB(255, 127, 0)},
      {"grey200_3", 3, RGB(200, 200, 200)}, {"black_8", 8, RGB(0, 0, 0)},
  };
  for (const Pat& p : pats) {
    Surface pattern(p.size, p.size);
    pattern.clear(p.color);
    SelectObject(pattern.dc, pattern.old_bitmap);  // a brush's bitmap is selected nowhere
    HBRUSH brush = CreatePatternBrush(pattern.bitmap);
    SelectObject(pattern.dc, pattern.bitmap);
    Mono m(10, 9, nullptr);
    SetBrushOrgEx(m.dc, 1, 2, nullptr);
    RECT all = {0, 0, 10, 9};
    FillRect(m.dc, &all, brush);
    DeleteObject(brush);
    report::pixels(m.dc, std::string("colour_pattern.") + p.name, 0, 0, 10, 9);
  }
}

void color_to_mono() {
  // The source's colours, column by column; its background colour decides
  // which become white.
  const COLORREF colors[] = {RGB(0, 0, 0),     RGB(255, 255, 255), RGB(255, 0, 0),
                             RGB(0, 0, 255),   RGB(128, 128, 128), RGB(0x12, 0x34, 0x56),
                             RGB(255, 255, 0), RGB(0, 255, 255)};
  Surface source(8, 1);
  for (int x = 0; x < 8; ++x) SetPixel(source.dc, x, 0, colors[x]);
  const COLORREF backgrounds[] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0x12, 0x34, 0x56),
                                  RGB(0, 0, 0)};
  for (COLORREF bk : backgrounds) {
    SetBkColor(source.dc, bk);
    Mono m(8, 1, nullptr);
    BitBlt(m.dc, 0, 0, 8, 1, source.dc, 0, 0, SRCCOPY);
    report::pixels(m.dc, "to_mono.bk_" + report::color(bk), 0, 0, 8, 1);
  }
  // The destination's own colours play no part.
  SetBkColor(source.dc, RGB(255, 0, 0));
  Mono m(8, 1, nullptr);
  SetTextColor(m.dc, RGB(0, 0, 255));
  SetBkColor(m.dc, RGB(0, 255, 0));
  BitBlt(m.dc, 0, 0, 8, 1, source.dc, 0, 0, SRCCOPY);
  report::pixels(m.dc, "to_mono.dest_colors_set", 0, 0, 8, 1);
}

void mono_to_color() {
  Mono m(8, 4, kBits);
  struct Case {
    const char* name;
    COLORREF text;
    COLORREF bk;
    DWORD rop;
  };
  const Case cases[] = {
      {"default", CLR_INVALID, CLR_INVALID, SRCCOPY},
      {"red_on_blue", RGB(255, 0, 0), RGB(0, 0, 255), SRCCOPY},
      {"srcand", RGB(255, 0, 0), RGB(0, 0, 255), SRCAND},
      {"srcpaint", RGB(255, 0, 0), RGB(0, 0, 255), SRCPAINT},
      {"srcinvert", RGB(255, 0, 0), RGB(0, 0, 255), SRCINVERT},
  };
  for (const Case& c : cases) {
    Surface s(10, 5);
    s.fill(0, 0, 10, 5, RGB(0x12, 0x34, 0x56));
    if (c.text != CLR_INVALID) SetTextColor(s.dc, c.text);
    if (c.bk != CLR_INVALID) SetBkColor(s.dc, c.bk);
    // The source's own colours play no part.
    SetTextColor(m.dc, RGB(0, 255, 0));
    SetBkColor(m.dc, RGB(255, 0, 255));
    BitBlt(s.dc, 1, 1, 8, 4, m.dc, 0, 0, c.rop);
    report::pixels(s.dc, std::string("from_mono.") + c.name, 0, 0, 10, 5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  shapes();
  pixels_in_mono();
  dithered();
  colour_patterns();
  color_to_mono();
  mono_to_color();
  return 0;
}
