// AlphaBlend with a constant alpha over a gradient of every value, its
// stretching and the rectangles it refuses; TransparentBlt's key colour
// and stretching; MaskBlt's choice between two operations.
#include <windows.h>

#include <string>

#include "report.h"
#include "surface.h"

namespace {

// Reads row 0 only, from the left edge. Callers pass the surface's full width as n, because
// GetPixel outside the bitmap gives CLR_INVALID instead of a colour.
std::string hex_row(HDC dc, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + report::color(GetPixel(dc, i, 0));
  return s;
}

// Blends one row per constant alpha so that the rounding can be read off for 256 pairs of channel
// values. Red runs upwards in the source and downwards in the destination, green is constant in
// both, and blue is constant only in the source.
void gradient() {
  Surface src(256, 1), dst(256, 1);
  const int alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
  for (int a : alphas) {
    for (int i = 0; i < 256; ++i) {
      // Both rows are drawn anew for every alpha, because the destination still holds the previous
      // blend.
      SetPixel(src.dc, i, 0, RGB(i, 200, 77));
      SetPixel(dst.dc, i, 0, RGB(255 - i, 37, i));
    }
    // With an alpha format of 0 only the constant counts: result = (source * a + destination *
    // (255 - a)) / 255. At pixel 0 with a = 64, red is (0 * 64 + 255 * 191) / 255 = 191. An alpha
    // of 0 keeps the destination and 255 gives the source.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(a), 0};
    BOOL ok = AlphaBlend(dst.dc, 0, 0, 256, 1, src.dc, 0, 0, 256, 1, blend);
    report::line("constant." + report::num(a), (ok ? "" : "failed ") + hex_row(dst.dc, 256));
  }
}

// Per-pixel alpha from a 32-bit DIB section onto another, read from the
// sections' bits: alpha i with premultiplied-looking channels over a fixed
// destination, at three constant alphas.
void per_pixel() {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 256;
  info.bmiHeader.biHeight = -1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* src_bits = nullptr;
  void* dst_bits = nullptr;
  HBITMAP src_section = CreateDIBSection(window_dc(), &info, DIB_RGB_COLORS, &src_bits, nullptr, 0);
  HBITMAP dst_section = CreateDIBSection(window_dc(), &info, DIB_RGB_COLORS, &dst_bits, nullptr, 0);
  if (!src_section || !dst_section) {
    report::line("per_pixel", "no sections");
    return;
  }
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  HGDIOBJ old_src = SelectObject(src, src_section), old_dst = SelectObject(dst, dst_section);
  DWORD* s = static_cast<DWORD*>(src_bits);
  DWORD* d = static_cast<DWORD*>(dst_bits);
  const int alphas[] = {255, 128, 77};
  for (int a : alphas) {
    // The sections are written through their pointers, so drawing still queued from the previous
    // round has to finish first, or it could land on the new pixels.
    GdiFlush();
    for (DWORD i = 0; i < 256; ++i) {
      // Alpha is i and no colour exceeds it, as AC_SRC_ALPHA expects of premultiplied pixels. For
      // i = 200: blue 150, green 100, red 200, which makes C8C86496.
      s[i] = (i * 3 / 4) | ((i / 2) << 8) | (i << 16) | (i << 24);
      // The destination's fourth byte starts at 0x55, neither 0 nor 255, so the report shows what
      // the blend does to it.
      d[i] = (255 - i) | (200u << 8) | (13u << 16) | (0x55u << 24);
    }
    // The constant alpha first scales all four source channels, then the scaled pixel alpha weighs
    // the destination. With a constant of 128 a pixel alpha of 255 acts as 128.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(a), AC_SRC_ALPHA};
    BOOL ok = AlphaBlend(dst, 0, 0, 256, 1, src, 0, 0, 256, 1, blend);
    GdiFlush();
    std::string row;
    for (int i = 0; i < 256; ++i) row += (i ? " " : "") + report::hex(d[i]);
    report::line("per_pixel." + report::num(a), (ok ? "" : "failed ") + row);
  }
  SelectObject(src, old_src);
  SelectObject(dst, old_dst);
  DeleteDC(src);
  DeleteDC(dst);
  DeleteObject(src_section);
  DeleteObject(dst_section);
}

// Per-pixel alpha from a 32-bit bitmap made by CreateBitmap: its bits'
// fourth bytes are the alphas, read back from a 32-bit bitmap destination
// with GetBitmapBits (the destination's fourth bytes too).
void per_pixel_bitmap() {
  DWORD s[16], d[16];
  for (DWORD i = 0; i < 16; ++i) {
    // Sixteen steps of 17 cover alpha from 0 to 255 exactly, as 15 * 17 = 255.
    const DWORD a = i * 17;
    s[i] = (a * 3 / 4) | ((a / 2) << 8) | (a << 16) | (a << 24);
    d[i] = (255 - a) | (200u << 8) | (13u << 16) | (0x55u << 24);
  }
  HBITMAP src_bitmap = CreateBitmap(16, 1, 1, 32, s);
  HBITMAP dst_bitmap = CreateBitmap(16, 1, 1, 32, d);
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  HGDIOBJ old_src = SelectObject(src, src_bitmap), old_dst = SelectObject(dst, dst_bitmap);
  // A constant alpha of 255 leaves the pixels' own alphas alone in effect. The ends are easy to
  // check: pixel 0 is wholly transparent and should keep 550DC8FF, pixel 15 is opaque and should
  // become FFFF7FBF.
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  BOOL ok = AlphaBlend(dst, 0, 0, 16, 1, src, 0, 0, 16, 1, blend);
  SelectObject(dst, old_dst);
  DWORD out[16] = {};
  GetBitmapBits(dst_bitmap, sizeof out, out);
  std::string row;
  for (int i = 0; i < 16; ++i) row += (i ? " " : "") + report::hex(out[i]);
  report::line("per_pixel_bitmap", (ok ? "" : "failed ") + row);
  SelectObject(src, old_src);
  DeleteDC(src);
  DeleteDC(dst);
  DeleteObject(src_bitmap);
  DeleteObject(dst_bitmap);
}

// Finds out which source pixel each destination pixel takes when AlphaBlend shrinks or enlarges.
// Every size pair runs once along a row and once down a column, so that the two axes can be
// compared.
void stretching() {
  const int sizes[][2] = {{7, 3}, {8, 5}, {5, 1}, {3, 7}};
  for (const auto& z : sizes) {
    for (int vertical = 0; vertical < 2; ++vertical) {
      const int n = z[0], d = z[1];
      Surface src(vertical ? 1 : n, vertical ? n : 1), dst(vertical ? 1 : d, vertical ? d : 1);
      for (int i = 0; i < n; ++i)
        SetPixel(src.dc, vertical ? 0 : i, vertical ? i : 0, RGB(i * 10 + 5, 0, 0));
      // Opaque and without pixel alpha, so the blend is a plain stretched copy and the colours
      // keep their meaning as indices.
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
      if (vertical)
        AlphaBlend(dst.dc, 0, 0, 1, d, src.dc, 0, 0, 1, n, blend);
      else
        AlphaBlend(dst.dc, 0, 0, d, 1, src.dc, 0, 0, n, 1, blend);
      std::string row;
      for (int i = 0; i < d; ++i) {
        // Undoes the encoding of the source, where pixel i has red i * 10 + 5: a red of 35 gives
        // (35 - 5) / 10 = 3.
        const int r = GetRValue(GetPixel(dst.dc, vertical ? 0 : i, vertical ? i : 0));
        row += (i ? " " : "") + report::num((r - 5) / 10);
      }
      report::line(
          "stretch." + report::num(n) + "to" + report::num(d) + (vertical ? ".down" : ".across"),
          row);
    }
  }
}

void refusals() {
  Surface src(20, 4), dst(20, 4);
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
  struct Case {
    const char* name;
    int x, w, sx, sw;
  };
  // Both surfaces are 20 wide. A source from 18 with width 4 would end at 22, past the right edge;
  // dest_outside does the same on the destination side, where clipping applies. Each case runs
  // through both functions with the same rectangles.
  const Case cases[] = {{"ok", 0, 4, 0, 4},
                        {"negative_width", 4, -4, 0, 4},
                        {"negative_source", 0, 4, 4, -4},
                        {"source_right", 0, 4, 18, 4},
                        {"source_left", 0, 4, -1, 4},
                        {"zero", 0, 0, 0, 4},
                        {"zero_source", 0, 4, 0, 0},
                        {"dest_outside", 18, 4, 0, 4}};
  for (const Case& c : cases) {
    report::arm();
    BOOL ok = AlphaBlend(dst.dc, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, blend);
    report::line(std::string("refuse.alpha.") + c.name, report::num(ok) + " " + report::error());
    report::arm();
    ok = TransparentBlt(dst.dc, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, 0);
    report::line(std::string("refuse.transparent.") + c.name,
                 report::num(ok) + " " + report::error());
  }
  report::arm();
  // Source and destination are one surface here. Columns 2 to 5 onto 0 to 3 share columns 2 and 3,
  // which AlphaBlend refuses; the next call reads from 8 to 11, which shares none.
  BOOL ok = AlphaBlend(src.dc, 0, 0, 4, 1, src.dc, 2, 0, 4, 1, blend);
  report::line("refuse.alpha.overlap", report::num(ok) + " " + report::error());
  report::arm();
  ok = AlphaBlend(src.dc, 0, 0, 4, 1, src.dc, 8, 0, 4, 1, blend);
  report::line("refuse.alpha.apart", report::num(ok) + " " + report::error());
}

void transparent() {
  // A key one step from black, so that a comparison that is only approximate would show against
  // true black.
  const COLORREF key = RGB(0, 0, 1);
  Surface src(4, 1), dst(4, 1);
  SetPixel(src.dc, 0, 0, key);
  SetPixel(src.dc, 1, 0, RGB(0, 2, 0));
  SetPixel(src.dc, 2, 0, key);
  SetPixel(src.dc, 3, 0, RGB(9, 8, 7));
  TransparentBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 4, 1, key);
  report::line("transparent.copy", hex_row(dst.dc, 4));
  // White marks the pixels that TransparentBlt skips, since no source pixel is white.
  dst.clear(RGB(255, 255, 255));
  TransparentBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, key);
  report::line("transparent.shrink", hex_row(dst.dc, 4));
  SetPixel(src.dc, 3, 0, key);
  dst.clear(RGB(255, 255, 255));
  // WHITEONBLACK asks a shrinking stretch to OR the merged pixels. Columns 0 and 1 would give
  // RGB(0, 2, 1), which is no longer the key, while columns 2 and 3, both key by now, would stay
  // key. The output thus tells merging from dropping. The mode stays set for the enlargement
  // below.
  SetStretchBltMode(dst.dc, WHITEONBLACK);
  TransparentBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, key);
  report::line("transparent.shrink_or_mode", hex_row(dst.dc, 4));
  dst.clear(RGB(255, 255, 255));
  TransparentBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, key);
  report::line("transparent.enlarge", hex_row(dst.dc, 4));
}

void masked() {
  Surface src(8, 1);
  for (int i = 0; i < 8; ++i) SetPixel(src.dc, i, 0, RGB(i + 1, 0, 0));
  // 0xA5 is 10100101, so the mask is set at columns 0, 2, 5 and 7. The second byte pads the row to
  // 16 bits.
  const BYTE bits[2] = {0xA5, 0};
  HBITMAP mask = CreateBitmap(8, 1, 1, 1, bits);
  // The first operation applies where the mask is 1, the second where it is 0. With the mask at 0,
  // columns 0, 2, 5 and 7 show source reds 1, 3, 6 and 8 and the others turn white.
  const DWORD rop = MAKEROP4(SRCCOPY, WHITENESS);
  // The mask is as wide as the transfer, so 4 makes the transfer run off its right end and -3
  // start left of it.
  const int offsets[] = {0, 4, -3};
  for (int mx : offsets) {
    Surface dst(8, 1);
    dst.clear(RGB(0, 0, 0));
    BOOL ok = MaskBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, mask, mx, 0, rop);
    report::line("mask.at" + report::num(mx), (ok ? "" : "failed ") + hex_row(dst.dc, 8));
  }
  Surface dst(8, 1);
  dst.clear(RGB(0, 0, 0));
  // Without a mask MaskBlt works like BitBlt with the first operation, here a plain copy of the
  // source.
  BOOL ok = MaskBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, nullptr, 0, 0, rop);
  report::line("mask.none", (ok ? "" : "failed ") + hex_row(dst.dc, 8));
  dst.clear(RGB(0, 0, 0));
  // Over black an XOR yields its other operand unchanged: the brush's colour where the mask is 1,
  // and the source's reds 2, 4, 5 and 7 at columns 1, 3, 4 and 6.
  ok = MaskBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, mask, 0, 0, MAKEROP4(PATINVERT, SRCINVERT));
  report::line("mask.pattern_and_source", (ok ? "" : "failed ") + hex_row(dst.dc, 8));
  DeleteObject(mask);
}

}  // namespace

// The arguments reach report::begin before the first line is reported. Each group draws its own
// surfaces or sections, so none relies on pixels left by another.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  gradient();
  per_pixel();
  per_pixel_bitmap();
  stretching();
  refusals();
  transparent();
  masked();
  return 0;
}
