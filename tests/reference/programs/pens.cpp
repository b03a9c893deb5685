// Lines drawn with pens into a 32-bit memory surface and read back: one-pixel
// solid lines in every direction, the stock dash styles and user styles,
// wide pens with their caps and joins, and the sixteen binary raster modes.
#include <windows.h>

#include "report.h"
#include "surface.h"

namespace {

void line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// Draws with `pen` selected, then deletes it.
template <class Draw>
void with_pen(HDC dc, HPEN pen, Draw draw) {
  HGDIOBJ old = SelectObject(dc, pen);
  draw();
  SelectObject(dc, old);
  DeleteObject(pen);
}

void surface_facts() {
  report::line("window_dc.bits_per_pixel", report::num(GetDeviceCaps(window_dc(), BITSPIXEL)));
  report::line("window_dc.planes", report::num(GetDeviceCaps(window_dc(), PLANES)));
  HDC screen = GetDC(nullptr);
  report::line("screen_dc", report::handle(screen));
  if (screen) ReleaseDC(nullptr, screen);
  HBITMAP bitmap = CreateCompatibleBitmap(window_dc(), 24, 16);
  BITMAP info = {};
  report::line("bitmap.object_size", report::num(GetObjectA(bitmap, sizeof info, &info)));
  report::line("bitmap.size", report::num(info.bmWidth) + "x" + report::num(info.bmHeight));
  report::line("bitmap.bits_per_pixel", report::num(info.bmBitsPixel));
  report::line("bitmap.width_bytes", report::num(info.bmWidthBytes));
  DeleteObject(bitmap);
}

void solid_lines() {
  Surface s(24, 16);
  with_pen(s.dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), [&] {
    line(s.dc, 1, 1, 10, 1);    // horizontal, left to right
    line(s.dc, 1, 3, 1, 12);    // vertical, down
    line(s.dc, 3, 3, 12, 12);   // diagonal
    line(s.dc, 14, 2, 22, 5);   // shallow
    line(s.dc, 14, 6, 17, 15);  // steep
    line(s.dc, 22, 14, 12, 9);  // shallow, right to left
    line(s.dc, 11, 15, 3, 14);  // nearly flat, right to left
    line(s.dc, 5, 14, 5, 14);   // no length: draws nothing
    line(s.dc, 20, 8, 20, 6);   // vertical, up
  });
  report::pixels(s.dc, "solid", 0, 0, s.width, s.height);
  POINT previous = {-1, -1};
  MoveToEx(s.dc, 4, 5, nullptr);
  LineTo(s.dc, 9, 7);
  MoveToEx(s.dc, 0, 0, &previous);
  report::line("solid.position_after_line",
               report::num(previous.x) + "," + report::num(previous.y));
}

void styled_lines() {
  const int styles[] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  Surface s(50, 8);
  s.clear(RGB(255, 255, 255));
  int y = 1;
  for (int style : styles) {
    with_pen(s.dc, CreatePen(style, 1, RGB(0, 0, 128)), [&] { line(s.dc, 0, y, 50, y); });
    ++y;
  }
  report::pixels(s.dc, "styles", 0, 0, s.width, s.height);

  // The style runs on across the corners of one polyline, and starts afresh
  // with each LineTo's own segment only in the way the system defines.
  Surface corners(24, 16);
  with_pen(corners.dc, CreatePen(PS_DASHDOT, 1, RGB(128, 0, 0)), [&] {
    const POINT path[] = {{1, 1}, {22, 1}, {22, 14}, {1, 14}, {1, 3}};
    Polyline(corners.dc, path, 5);
  });
  with_pen(corners.dc, CreatePen(PS_DOT, 1, RGB(0, 128, 0)), [&] {
    MoveToEx(corners.dc, 3, 4, nullptr);
    LineTo(corners.dc, 13, 4);
    LineTo(corners.dc, 13, 12);
  });
  report::pixels(corners.dc, "style_corners", 0, 0, corners.width, corners.height);

  // The background of a styled line's gaps: opaque fills them with the
  // background colour, transparent leaves them.
  Surface gaps(40, 4);
  SetBkColor(gaps.dc, RGB(255, 255, 0));
  with_pen(gaps.dc, CreatePen(PS_DASH, 1, RGB(0, 0, 0)), [&] {
    SetBkMode(gaps.dc, OPAQUE);
    line(gaps.dc, 0, 1, 40, 1);
    SetBkMode(gaps.dc, TRANSPARENT);
    line(gaps.dc, 0, 2, 40, 2);
  });
  report::pixels(gaps.dc, "style_background", 0, 0, gaps.width, gaps.height);
}

void user_styles() {
  Surface s(40, 6);
  LOGBRUSH brush = {BS_SOLID, RGB(0, 0, 0), 0};
  const DWORD lengths[] = {3, 1, 2, 2};
  HPEN user = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, 4, lengths);
  report::line("user_style.pen", report::handle(user));
  report::line("user_style.type", report::num(GetObjectType(user)));
  with_pen(s.dc, user, [&] { line(s.dc, 0, 1, 40, 1); });
  HPEN odd = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, 3, lengths);
  with_pen(s.dc, odd, [&] { line(s.dc, 0, 2, 40, 2); });
  HPEN alternate = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
  report::line("alternate.pen", report::handle(alternate));
  with_pen(s.dc, alternate, [&] { line(s.dc, 0, 3, 40, 3); });
  report::pixels(s.dc, "user_style", 0, 0, s.width, s.height);

  // A zero length among the entries.
  if (!report::skipped("user_style_zero")) {
    Surface z(40, 3);
    const DWORD with_zero[] = {2, 0, 3, 1};
    report::arm();
    HPEN pen = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, 4, with_zero);
    report::outcome("user_style_zero.pen", report::handle(pen));
    if (pen) with_pen(z.dc, pen, [&] { line(z.dc, 0, 1, 40, 1); });
    report::pixels(z.dc, "user_style_zero", 0, 0, z.width, z.height);
  }
}

void wide_lines() {
  Surface s(40, 40);
  with_pen(s.dc, CreatePen(PS_SOLID, 5, RGB(0, 0, 0)), [&] {
    line(s.dc, 4, 4, 20, 4);
    line(s.dc, 28, 4, 28, 14);
  });
  with_pen(s.dc, CreatePen(PS_SOLID, 4, RGB(0, 0, 255)), [&] { line(s.dc, 4, 12, 16, 20); });
  LOGBRUSH brush = {BS_SOLID, RGB(255, 0, 0), 0};
  with_pen(
      s.dc,
      ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, &brush, 0, nullptr),
      [&] {
        const POINT path[] = {{4, 26}, {16, 26}, {16, 36}};
        Polyline(s.dc, path, 3);
      });
  brush.lbColor = RGB(0, 128, 0);
  with_pen(s.dc,
           ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 5, &brush, 0,
                        nullptr),
           [&] {
             const POINT path[] = {{24, 22}, {34, 22}, {34, 34}};
             Polyline(s.dc, path, 3);
           });
  report::pixels(s.dc, "wide", 0, 0, s.width, s.height);

  // A dashed pen wider than one pixel.
  Surface d(40, 8);
  with_pen(d.dc, CreatePen(PS_DASH, 3, RGB(0, 0, 0)), [&] { line(d.dc, 0, 3, 40, 3); });
  report::pixels(d.dc, "wide_dash", 0, 0, d.width, d.height);
}

void raster_modes() {
  // Four stripes of background colours; each mode draws one row across them.
  const COLORREF backgrounds[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x99, 0x66, 0x33),
                                  RGB(0x12, 0x34, 0x56)};
  const char* names[] = {"",
                         "R2_BLACK",
                         "R2_NOTMERGEPEN",
                         "R2_MASKNOTPEN",
                         "R2_NOTCOPYPEN",
                         "R2_MASKPENNOT",
                         "R2_NOT",
                         "R2_XORPEN",
                         "R2_NOTMASKPEN",
                         "R2_MASKPEN",
                         "R2_NOTXORPEN",
                         "R2_NOP",
                         "R2_MERGENOTPEN",
                         "R2_COPYPEN",
                         "R2_MERGEPENNOT",
                         "R2_MERGEPEN",
                         "R2_WHITE"};
  Surface s(16, 18);
  for (int i = 0; i < 4; ++i) s.fill(i * 4, 0, i * 4 + 4, 18, backgrounds[i]);
  report::line("rop2.default", report::num(GetROP2(s.dc)));
  with_pen(s.dc, CreatePen(PS_SOLID, 1, RGB(0xC0, 0xA0, 0x50)), [&] {
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
      const int previous = SetROP2(s.dc, mode);
      if (mode == R2_BLACK) report::line("rop2.previous", report::num(previous));
      line(s.dc, 0, mode, 16, mode);
    }
  });
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    std::string values;
    for (int i = 0; i < 4; ++i) {
      values += (i ? " " : "") + report::color(GetPixel(s.dc, i * 4 + 1, mode));
    }
    report::line(std::string("rop2.") + names[mode], values);
  }
  report::line("rop2.last", report::num(GetROP2(s.dc)));
  report::arm();
  report::outcome("rop2.invalid_mode", report::num(SetROP2(s.dc, 0)));
}

void pen_colors() {
  Surface s(4, 2);
  // Palette-relative colours resolve through the default palette.
  with_pen(s.dc, CreatePen(PS_SOLID, 1, PALETTEINDEX(3)), [&] { line(s.dc, 0, 0, 2, 0); });
  with_pen(s.dc, CreatePen(PS_SOLID, 1, PALETTERGB(0x12, 0x34, 0x56)),
           [&] { line(s.dc, 2, 0, 4, 0); });
  with_pen(s.dc, CreatePen(PS_SOLID, 1, 0x00123456), [&] { line(s.dc, 0, 1, 4, 1); });
  report::pixels(s.dc, "pen_colors", 0, 0, s.width, s.height);

  HPEN pen = CreatePen(PS_DASH, 7, RGB(1, 2, 3));
  LOGPEN info = {};
  report::line("logpen.size", report::num(GetObjectA(pen, sizeof info, &info)));
  report::line("logpen.style", report::num(info.lopnStyle));
  report::line("logpen.width", report::num(info.lopnWidth.x));
  report::line("logpen.color", report::color(info.lopnColor));
  report::line("logpen.type", report::num(GetObjectType(pen)));
  DeleteObject(pen);
}

// A cosmetic pen's own style on several arrays, starts and slopes, in both
// background modes: its gaps stay as they are even when opaque.
void user_style_table() {
  struct Array {
    const char* name;
    DWORD count;
    DWORD lengths[4];
  } arrays[] = {
      {"1_1", 2, {1, 1}}, {"2_5", 2, {2, 5}}, {"3_1_2", 3, {3, 1, 2}}, {"4_1", 2, {4, 1}}};
  LOGBRUSH brush = {BS_SOLID, RGB(0, 0, 0), 0};
  for (const Array& a : arrays) {
    Surface s(36, 9);
    SetBkColor(s.dc, RGB(255, 255, 0));
    with_pen(s.dc, ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, a.count, a.lengths), [&] {
      line(s.dc, 1, 0, 36, 0);  // a later start
      line(s.dc, 35, 1, 0, 1);  // right to left
      SetBkMode(s.dc, OPAQUE);
      line(s.dc, 0, 2, 36, 2);
      SetBkMode(s.dc, TRANSPARENT);
      const POINT path[] = {{0, 4}, {4, 4}, {4, 8}, {20, 8}};
      Polyline(s.dc, path, 4);   // the array runs on round the corners
      line(s.dc, 22, 3, 34, 7);  // a slope counts along x
    });
    report::pixels(s.dc, std::string("user_table.") + a.name, 0, 0, s.width, s.height);
  }
}

const char* cap_name(DWORD cap) {
  return cap == PS_ENDCAP_SQUARE ? "square" : cap == PS_ENDCAP_FLAT ? "flat" : "round";
}
const char* join_name(DWORD join) {
  return join == PS_JOIN_BEVEL ? "bevel" : join == PS_JOIN_MITER ? "miter" : "round";
}

HPEN geometric_pen(DWORD style, int width, COLORREF color = RGB(0, 0, 0), DWORD count = 0,
                   const DWORD* lengths = nullptr) {
  LOGBRUSH brush = {BS_SOLID, color, 0};
  return ExtCreatePen(PS_GEOMETRIC | style, static_cast<DWORD>(width), &brush, count, lengths);
}

// Each end at widths 1 to 5 on single segments at several angles, and a
// segment of no length.
void cap_table() {
  const DWORD caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
  for (DWORD cap : caps)
    for (int width = 1; width <= 5; ++width) {
      Surface s(44, 22);
      with_pen(s.dc, geometric_pen(PS_SOLID | cap, width), [&] {
        line(s.dc, 4, 4, 14, 4);     // horizontal
        line(s.dc, 4, 9, 4, 18);     // vertical
        line(s.dc, 9, 8, 17, 16);    // diagonal
        line(s.dc, 20, 4, 31, 9);    // shallow
        line(s.dc, 38, 3, 34, 17);   // steep, right to left
        line(s.dc, 30, 18, 21, 14);  // shallow, upward
        line(s.dc, 24, 18, 24, 18);  // no length
      });
      report::pixels(s.dc, std::string("caps.") + cap_name(cap) + "_w" + report::num(width), 0, 0,
                     s.width, s.height);
    }
}

// Each join at widths 2 to 5 on corners of 90, 45 and 135 degrees, with
// flat ends so that the joins show alone.
void join_table() {
  const DWORD joins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
  for (DWORD join : joins)
    for (int width = 2; width <= 5; ++width) {
      Surface s(44, 24);
      with_pen(s.dc, geometric_pen(PS_SOLID | PS_ENDCAP_FLAT | join, width), [&] {
        const POINT right[] = {{3, 5}, {12, 5}, {12, 18}};
        const POINT acute[] = {{16, 4}, {26, 4}, {17, 13}};
        const POINT obtuse[] = {{29, 8}, {35, 14}, {35, 21}};
        Polyline(s.dc, right, 3);
        Polyline(s.dc, acute, 3);
        Polyline(s.dc, obtuse, 3);
      });
      report::pixels(s.dc, std::string("joins.") + join_name(join) + "_w" + report::num(width), 0,
                     0, s.width, s.height);
    }
}

// The miter limit: its default, what Set and Get pass, and a right-angled
// miter (ratio 1.41) drawn within and beyond the limit.
void miter_limit() {
  Surface s(30, 14);
  FLOAT limit = 0, old = 0;
  report::line("miter.default_result", report::num(GetMiterLimit(s.dc, &limit)));
  report::line("miter.default", report::num(static_cast<long long>(limit * 100)));
  report::line("miter.set_result", report::num(SetMiterLimit(s.dc, 1.25f, &old)));
  report::line("miter.set_old", report::num(static_cast<long long>(old * 100)));
  GetMiterLimit(s.dc, &limit);
  report::line("miter.now", report::num(static_cast<long long>(limit * 100)));
  with_pen(s.dc, geometric_pen(PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5), [&] {
    const POINT beyond[] = {{2, 3}, {10, 3}, {10, 12}};
    Polyline(s.dc, beyond, 3);
    SetMiterLimit(s.dc, 2.0f, nullptr);
    const POINT within[] = {{16, 3}, {24, 3}, {24, 12}};
    Polyline(s.dc, within, 3);
  });
  report::pixels(s.dc, "miter.limit", 0, 0, s.width, s.height);
  report::arm();
  report::outcome("miter.null_result", report::num(GetMiterLimit(s.dc, nullptr)));
}

// Geometric dashes: the array in pixels along the path, each dash with the
// pen's ends, at widths 1 and 3.
void geometric_dashes() {
  const DWORD lengths[] = {3, 2};
  const DWORD caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
  for (DWORD cap : caps)
    for (int width : {1, 3}) {
      Surface s(40, 18);
      with_pen(s.dc, geometric_pen(PS_USERSTYLE | cap, width, RGB(0, 0, 0), 2, lengths), [&] {
        line(s.dc, 2, 3, 38, 3);
        line(s.dc, 2, 7, 36, 16);
        const POINT corner[] = {{2, 10}, {9, 10}, {9, 16}};
        Polyline(s.dc, corner, 3);
      });
      report::pixels(s.dc, std::string("dashes.") + cap_name(cap) + "_w" + report::num(width), 0, 0,
                     s.width, s.height);
    }
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  surface_facts();
  solid_lines();
  styled_lines();
  user_styles();
  wide_lines();
  user_style_table();
  cap_table();
  join_table();
  miter_limit();
  geometric_dashes();
  raster_modes();
  pen_colors();
  return 0;
}
