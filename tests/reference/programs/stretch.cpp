// StretchBlt: which source cells reach each destination cell when
// enlarging, shrinking and mirroring, in each stretch mode (HALFTONE's
// interpolated colours among them); cells whose
// source lies outside the source surface; raster operations and the
// monochrome conversion on the way; whole pictures doubled, halved and
// kept at their size; the stretch mode's values.
#include <windows.h>

#include <string>

#include "report.h"
#include "surface.h"

namespace {

// Source cell i holds bit i alone (its complement for the AND mode), so a
// destination cell read back names the source cells that reached it.
COLORREF bit_cell(int i, bool inverted) {
  // i must stay within 0-23, the 24 bits a colour holds. Cell 9 is 000200, which is green 2; its
  // complement is FFFDFF.
  DWORD v = 1u << i;
  if (inverted) v = ~v & 0x00FFFFFF;
  return RGB(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The reverse of bit_cell: lists the bits that are set, joined by "+", or "-" for none. A cell
// that combined source cells 2 and 3 by OR holds 00000C and reads "2+3".
std::string cells(COLORREF c, bool inverted) {
  DWORD v = GetRValue(c) | (GetGValue(c) << 8) | (GetBValue(c) << 16);
  if (inverted) v = ~v & 0x00FFFFFF;
  std::string s;
  for (int k = 0; k < 24; ++k)
    if (v >> k & 1) s += (s.empty() ? "" : "+") + report::num(k);
  return s.empty() ? "-" : s;
}

// A line of n cells stretched onto d, or mirrored on one side.
void line(const char* name, int n, int d, int mode, bool vertical, int mirror) {
  // BLACKONWHITE combines cells by AND, which would turn single bits into 0. With complements,
  // cells 0 and 1 give FFFFFE AND FFFFFD = FFFFFC, and cells inverts that to 3, "0+1".
  const bool inverted = mode == BLACKONWHITE;
  Surface src(vertical ? 1 : n, vertical ? n : 1);
  for (int i = 0; i < n; ++i)
    SetPixel(src.dc, vertical ? 0 : i, vertical ? i : 0, bit_cell(i, inverted));
  Surface dst(vertical ? 1 : d, vertical ? d : 1);
  // Fills with the colour that cells reads as "-", white for the complemented bits and black
  // otherwise, so a cell the stretch never reaches names no source. These two operations need no
  // source context.
  BitBlt(dst.dc, 0, 0, dst.width, dst.height, nullptr, 0, 0, inverted ? WHITENESS : BLACKNESS);
  SetStretchBltMode(dst.dc, mode);
  // Start and extent along the line, o and e in the destination, so and se in the source.
  int o = 0, e = d, so = 0, se = n;
  // Mirroring starts at the last cell with a negative extent: for d = 4, o = 3 and e = -4 cover
  // cells 3 down to 0.
  if (mirror == 1) o = d - 1, e = -d;
  if (mirror == 2) so = n - 1, se = -n;
  BOOL ok = vertical ? StretchBlt(dst.dc, 0, o, 1, e, src.dc, 0, so, 1, se, SRCCOPY)
                     : StretchBlt(dst.dc, o, 0, e, 1, src.dc, so, 0, se, 1, SRCCOPY);
  std::string row;
  for (int i = 0; i < d; ++i)
    row += (i ? " " : "") + cells(GetPixel(dst.dc, vertical ? 0 : i, vertical ? i : 0), inverted);
  // The row is printed after a failure too, so it shows whether anything was drawn.
  report::line(std::string("line.") + name, (ok ? "" : "failed ") + row);
}

void lines() {
  const int sizes[][2] = {{8, 4}, {7, 3}, {10, 3}, {5, 1}, {8, 5}, {4, 8}, {3, 7}, {4, 6}, {6, 6}};
  // Indexed by the mode's value, 1 to 3, so slot 0 is only a filler.
  const char* modes[] = {"", "and", "or", "delete"};
  // Three modes, nine sizes, two directions and three mirrorings make 162 lines, with names such
  // as "and.8to4.across.mirror_dest".
  for (int mode = BLACKONWHITE; mode <= COLORONCOLOR; ++mode)
    for (const auto& z : sizes)
      for (int vertical = 0; vertical < 2; ++vertical)
        for (int mirror = 0; mirror < 3; ++mirror) {
          std::string name = std::string(modes[mode]) + "." + report::num(z[0]) + "to" +
                             report::num(z[1]) + (vertical ? ".down" : ".across") +
                             (mirror == 1   ? ".mirror_dest"
                              : mirror == 2 ? ".mirror_source"
                                            : "");
          line(name.c_str(), z[0], z[1], mode, vertical != 0, mirror);
        }
}

// A 3 x 2 picture onto 7 x 5, both axes at once.
void picture() {
  Surface src(3, 2);
  // Red depends on x alone and green on y alone, so each colour tells which column and row it came
  // from.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(src.dc, x, y, RGB(x * 40 + 10, y * 90 + 20, 7));
  Surface dst(7, 5);
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  StretchBlt(dst.dc, 0, 0, 7, 5, src.dc, 0, 0, 3, 2, SRCCOPY);
  report::pixels(dst.dc, "picture.enlarge", 0, 0, 7, 5);
  Surface big(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) SetPixel(big.dc, x, y, RGB(x * 30 + 10, y * 40 + 20, 9));
  Surface small(3, 2);
  SetStretchBltMode(small.dc, COLORONCOLOR);
  // Starts at the bottom right cell, 2,1, with both extents negative, so the picture is turned
  // round on both axes while still filling all 3 x 2 cells.
  StretchBlt(small.dc, 2, 1, -3, -2, big.dc, 0, 0, 7, 5, SRCCOPY);
  report::pixels(small.dc, "picture.shrink_mirrored", 0, 0, 3, 2);
}

void outside() {
  // Twenty cells use bits 0-19, still within one colour.
  Surface src(20, 1);
  for (int i = 0; i < 20; ++i) SetPixel(src.dc, i, 0, bit_cell(i, false));
  struct Case {
    const char* name;
    // Destination start and width, then source start and width.
    int x, w, sx, sw;
  };
  // "right" asks for source cells 16-23, of which 16-19 exist, and "left" for cells -2 to 1.
  // "dest_left" draws on cells -4 to 3, so only the later half of the stretch can land on the
  // surface.
  const Case cases[] = {{"right", 0, 8, 16, 8},     {"right_enlarged", 0, 8, 16, 4},
                        {"left", 0, 8, -2, 4},      {"dest_left", -4, 8, 0, 4},
                        {"dest_right", 6, 8, 0, 4}, {"zero", 0, 0, 0, 4}};
  for (const Case& c : cases) {
    Surface dst(8, 1);
    // Black reads as "-", which marks the cells the call left alone.
    BitBlt(dst.dc, 0, 0, 8, 1, nullptr, 0, 0, BLACKNESS);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    BOOL ok = StretchBlt(dst.dc, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, SRCCOPY);
    std::string row;
    for (int i = 0; i < 8; ++i) row += (i ? " " : "") + cells(GetPixel(dst.dc, i, 0), false);
    report::line(std::string("outside.") + c.name, (ok ? "" : "failed ") + row);
  }
}

void operations() {
  Surface src(2, 1);
  SetPixel(src.dc, 0, 0, RGB(0x10, 0x20, 0x30));
  SetPixel(src.dc, 1, 0, RGB(0xF0, 0x0F, 0x55));
  Surface dst(4, 1);
  // XORing source cell 0 into this red one gives EF, 20, 30, printed as 3020EF.
  SetPixel(dst.dc, 0, 0, RGB(0xFF, 0, 0));
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCINVERT);
  report::pixels(dst.dc, "rop.srcinvert", 0, 0, 4, 1);
  // The pattern is the brush selected into the destination. ANDed with the two source colours it
  // leaves 302000 and 550000, whatever the earlier XOR put there.
  HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0xF0, 0xFF));
  HGDIOBJ old = SelectObject(dst.dc, brush);
  // MERGECOPY: pattern AND source.
  StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, 0x00C000CA);
  report::pixels(dst.dc, "rop.mergecopy", 0, 0, 4, 1);
  SelectObject(dst.dc, old);
  DeleteObject(brush);

  // One row padded to two bytes, leftmost pixel in the top bit: 0x40 makes the pixels 0 and 1.
  const BYTE bits[2] = {0x40, 0};
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old_mono = SelectObject(mdc, mono);
  // The destination's colours decide the conversion: 0 bits take the text colour, printed 030201,
  // and 1 bits the background colour, 3264C8.
  SetTextColor(dst.dc, RGB(1, 2, 3));
  SetBkColor(dst.dc, RGB(200, 100, 50));
  StretchBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, 2, 1, SRCCOPY);
  report::pixels(dst.dc, "mono_to_colour", 0, 0, 4, 1);
  // The bitmap has to leave the context before it can be deleted.
  SelectObject(mdc, old_mono);
  DeleteDC(mdc);
  DeleteObject(mono);
}

// StretchDIBits from a 4 x 3 image stored bottom-up and top-down: the
// source rectangle's y counts up from the image's bottom edge either way.
void dib() {
  DWORD image[12];
  // A 32-bit image pixel holds red in bits 16-23, so only red varies, from 10 to 230. Read back,
  // the first pixel is 00000A and the last 0000E6.
  for (int i = 0; i < 12; ++i) image[i] = static_cast<DWORD>(i * 20 + 10) << 16;
  struct Case {
    const char* name;
    int x, y, w, h, sx, sy, sw, sh;
  };
  const Case cases[] = {{"whole", 0, 0, 4, 3, 0, 0, 4, 3},
                        {"inner", 0, 0, 2, 2, 1, 1, 2, 2},
                        {"lower", 0, 0, 4, 2, 0, 0, 4, 2},
                        {"double", 0, 0, 8, 6, 0, 0, 4, 3},
                        {"negative_source", 0, 0, 4, 3, 0, 0, 4, -3},
                        {"flipped", 0, 3, 4, -3, 0, 0, 4, 3},
                        {"beyond", 0, 0, 4, 3, 2, 2, 4, 3},
                        {"empty", 0, 0, 0, 3, 0, 0, 4, 3}};
  for (int top_down = 0; top_down < 2; ++top_down) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 4;
    // A negative height marks the first row in memory as the top one. The array is the same both
    // times, so its first four pixels are the bottom row in one pass and the top row in the other.
    info.bmiHeader.biHeight = top_down ? -3 : 3;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    for (const Case& c : cases) {
      Surface dst(8, 6);
      dst.clear(RGB(0, 0, 0));
      SetStretchBltMode(dst.dc, COLORONCOLOR);
      const std::string key =
          std::string("dib.") + (top_down ? "top_down." : "bottom_up.") + c.name;
      // The call runs while this line is built, so it has drawn before the pixels below are read.
      report::line(key + ".result",
                   report::num(StretchDIBits(dst.dc, c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh,
                                             image, &info, DIB_RGB_COLORS, SRCCOPY)));
      report::pixels(dst.dc, key, 0, 0, 8, 6);
    }
  }
}

// HALFTONE: each destination cell interpolates between the source cells
// nearest its place in the source.  Sources of irregular gradients, so that
// each colour byte shows its own rounding.
COLORREF gradient(int x, int y) {
  // The squared x makes blue change unevenly, so blending the wrong neighbours shows. gradient(2,
  // 1) is 85, 208, 123.
  return RGB((x * 37 + y * 11) % 256, (x * 53 + y * 97 + 5) % 256, (x * x * 13 + y * 71) % 256);
}

// Writes each colour in full, where report::pixels has only 36 characters to number distinct ones.
std::string row_colors(HDC dc, int y, int width) {
  std::string text;
  for (int x = 0; x < width; ++x) text += (x ? " " : "") + report::color(GetPixel(dc, x, y));
  return text;
}

void halftone() {
  struct Case {
    const char* name;
    int src_w, src_h;
    // Destination rectangle, then source rectangle; negative sizes mirror.
    int x, y, w, h, sx, sy, sw, sh;
    int dst_w, dst_h;
  };
  const Case cases[] = {
      {"half", 6, 1, 0, 0, 3, 1, 0, 0, 6, 1, 3, 1},
      {"third", 9, 1, 0, 0, 3, 1, 0, 0, 9, 1, 3, 1},
      {"two_fifths", 10, 1, 0, 0, 4, 1, 0, 0, 10, 1, 4, 1},
      {"five_to_two", 5, 1, 0, 0, 2, 1, 0, 0, 5, 1, 2, 1},
      {"thirteen_to_six", 13, 1, 0, 0, 6, 1, 0, 0, 13, 1, 6, 1},
      {"enlarge", 3, 1, 0, 0, 7, 1, 0, 0, 3, 1, 7, 1},
      {"mirror_dest", 4, 1, 8, 0, -9, 1, 0, 0, 4, 1, 9, 1},
      {"mirror_down", 1, 6, 0, 3, 1, -4, 0, 0, 1, 6, 1, 4},
      {"mirror_source", 6, 1, 0, 0, 4, 1, 5, 0, -6, 1, 4, 1},
      {"inner_source", 7, 1, 0, 0, 6, 1, 2, 0, 3, 1, 6, 1},
      {"clipped_dest", 6, 1, -2, 0, 8, 1, 0, 0, 5, 1, 6, 1},
      {"shrink_2d", 5, 4, 0, 0, 3, 3, 0, 0, 5, 4, 3, 3},
      {"enlarge_2d", 3, 3, 0, 0, 5, 4, 0, 0, 3, 3, 5, 4},
  };
  for (const Case& c : cases) {
    Surface src(c.src_w, c.src_h);
    for (int y = 0; y < c.src_h; ++y)
      for (int x = 0; x < c.src_w; ++x) SetPixel(src.dc, x, y, gradient(x, y));
    Surface dst(c.dst_w, c.dst_h);
    dst.clear(RGB(0, 0, 0));
    SetStretchBltMode(dst.dc, HALFTONE);
    StretchBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY);
    for (int y = 0; y < c.dst_h; ++y)
      report::line("halftone." + std::string(c.name) + ".row" + report::num(y),
                   row_colors(dst.dc, y, c.dst_w));
  }
  // Through a raster operation, and from a device-independent image.
  Surface src(5, 1);
  for (int x = 0; x < 5; ++x) SetPixel(src.dc, x, 0, gradient(x, 2));
  Surface dst(3, 1);
  // SRCINVERT reads the destination, so it needs a known colour first.
  dst.clear(RGB(0x5A, 0xC3, 0x0F));
  SetStretchBltMode(dst.dc, HALFTONE);
  StretchBlt(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 5, 1, SRCINVERT);
  report::line("halftone.srcinvert", row_colors(dst.dc, 0, 3));
  DWORD image[5];
  for (int x = 0; x < 5; ++x) {
    const COLORREF c = gradient(x, 3);
    // Swaps red and blue, since an image pixel has blue in the low byte and a COLORREF red.
    // gradient(0, 3), D52821 as a COLORREF, is stored as 2128D5.
    image[x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 5;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  Surface d2(2, 1);
  SetStretchBltMode(d2.dc, HALFTONE);
  StretchDIBits(d2.dc, 0, 0, 2, 1, 0, 0, 5, 1, image, &info, DIB_RGB_COLORS, SRCCOPY);
  report::line("halftone.dib", row_colors(d2.dc, 0, 2));
}

// Whole pictures doubled, halved and kept at their size in each mode that
// combines or deletes cells, the destination clipped to two boxes, and at
// the same size through an operation that reads the destination.
void scaled() {
  Surface src(12, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) SetPixel(src.dc, x, y, gradient(x + 3, y * 2 + 1));
  const char* names[] = {"", "and", "or", "delete"};
  struct Case {
    const char* name;
    int x, y, w, h, dst_w, dst_h;
    DWORD rop;
    bool clipped;
  };
  // Each destination is larger than the area drawn on, so untouched cells are reported as well:
  // "half" leaves column 0 and "same" leaves row 0.
  const Case cases[] = {
      {"double", 1, 1, 24, 20, 26, 22, SRCCOPY, true},
      {"half", 1, 0, 6, 5, 7, 5, SRCCOPY, false},
      {"same", 0, 1, 12, 10, 12, 11, SRCINVERT, false},
  };
  for (int mode = BLACKONWHITE; mode <= COLORONCOLOR; ++mode)
    for (const Case& c : cases) {
      Surface dst(c.dst_w, c.dst_h);
      // Fills every cell before the clip is set, which would otherwise hold back these writes too.
      for (int y = 0; y < c.dst_h; ++y)
        for (int x = 0; x < c.dst_w; ++x) SetPixel(dst.dc, x, y, gradient(y, x + 7));
      if (c.clipped) {
        HRGN clip = CreateRectRgn(3, 2, 14, 9), other = CreateRectRgn(8, 12, 23, 20);
        CombineRgn(clip, clip, other, RGN_OR);
        // The context keeps a copy of the region, so both handles can be deleted at once.
        SelectClipRgn(dst.dc, clip);
        DeleteObject(clip);
        DeleteObject(other);
      }
      SetStretchBltMode(dst.dc, mode);
      StretchBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, 0, 0, 12, 10, c.rop);
      // Lifted before reading back, because GetPixel returns CLR_INVALID outside the clip and
      // those cells would print as "invalid".
      SelectClipRgn(dst.dc, nullptr);
      for (int y = 0; y < c.dst_h; ++y)
        report::line("scaled." + std::string(names[mode]) + "." + c.name + ".row" + report::num(y),
                     row_colors(dst.dc, y, c.dst_w));
    }
}

void modes() {
  Surface s(1, 1);
  // The calls share one context and their order matters. SetStretchBltMode returns the mode it
  // replaces, or 0 on failure, so the halftone line repeats the default.
  report::line("mode.default", report::num(GetStretchBltMode(s.dc)));
  report::line("mode.set_halftone", report::num(SetStretchBltMode(s.dc, HALFTONE)));
  // The valid modes are 1 to 4, so 0 and 5 lie just outside; "mode.after" shows whether either of
  // them changed the setting.
  report::line("mode.set_0", report::num(SetStretchBltMode(s.dc, 0)));
  report::line("mode.set_5", report::num(SetStretchBltMode(s.dc, 5)));
  report::line("mode.after", report::num(GetStretchBltMode(s.dc)));
}

}  // namespace

// The calls fix the order of the report. A failed stretch appears only in the lines, since the
// exit code is 0 either way.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  lines();
  picture();
  outside();
  operations();
  dib();
  halftone();
  scaled();
  modes();
  return 0;
}
