// Device-independent bitmaps: DIB sections at each depth (the records
// GetObject gives, a program's writes seen by GetPixel, drawing seen in
// the bits as the depth holds it, drawing and the program's writes
// interleaved), GetDIBits of a colour bitmap at each depth with the colour
// table it writes, SetDIBitsToDevice with start scans, and a .bmp file
// written here and loaded back.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "report.h"
#include "surface.h"

namespace {

std::string bytes(const BYTE* p, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + report::hex(p[i], 2);
  return s;
}

struct Info {
  BITMAPINFOHEADER h;
  RGBQUAD colors[256];
};

Info header(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB, DWORD used = 0) {
  Info info = {};
  info.h = {sizeof(BITMAPINFOHEADER), width, height, 1, bits, compression, 0, 0, 0, used, 0};
  return info;
}

BITMAPINFO* as_info(Info& info) {
  return reinterpret_cast<BITMAPINFO*>(&info);
}

void set_masks(Info& info, DWORD r, DWORD g, DWORD b) {
  DWORD m[3] = {r, g, b};
  memcpy(info.colors, m, sizeof m);
}

struct Depth {
  const char* name;
  WORD bits;
  DWORD compression;
  DWORD masks[3];
};
const Depth kDepths[] = {
    {"1", 1, BI_RGB, {}},
    {"4", 4, BI_RGB, {}},
    {"8", 8, BI_RGB, {}},
    {"16", 16, BI_RGB, {}},
    {"24", 24, BI_RGB, {}},
    {"32", 32, BI_RGB, {}},
    {"16_565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
    {"32_bgr", 32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}},
};

// A section 4 x 2 of the depth, bottom-up, with a table of black, red,
// white and blue at 1..8 bits (two entries at 1 bit).
Info section_info(const Depth& d, LONG height = 2) {
  Info info = header(4, height, d.bits, d.compression, d.bits == 1 ? 2 : (d.bits <= 8 ? 4 : 0));
  if (d.compression == BI_BITFIELDS) set_masks(info, d.masks[0], d.masks[1], d.masks[2]);
  if (d.bits <= 8) {
    info.colors[1] = {0, 0, 255, 0};
    if (d.bits > 1) {
      info.colors[2] = {255, 255, 255, 0};
      info.colors[3] = {255, 0, 0, 0};
    }
  }
  return info;
}

void section_records() {
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Depth& d : kDepths) {
    const std::string key = std::string("section.") + d.name;
    Info info = section_info(d, -2);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(dc, as_info(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    DIBSECTION ds = {};
    const int size = GetObjectA(b, sizeof ds, &ds);
    report::line(key + ".record", report::num(size) + " " + report::num(ds.dsBm.bmWidth) + "x" +
                                      report::num(ds.dsBm.bmHeight) + " width_bytes " +
                                      report::num(ds.dsBm.bmWidthBytes) + " bits " +
                                      report::num(ds.dsBm.bmBitsPixel) + " bmBits " +
                                      (ds.dsBm.bmBits == bits ? "same" : "other"));
    report::line(key + ".header", report::num(ds.dsBmih.biSize) + " height " +
                                      report::num(ds.dsBmih.biHeight) + " compression " +
                                      report::num(ds.dsBmih.biCompression) + " size " +
                                      report::num(ds.dsBmih.biSizeImage));
    report::line(key + ".bitfields", report::hex(ds.dsBitfields[0]) + " " +
                                         report::hex(ds.dsBitfields[1]) + " " +
                                         report::hex(ds.dsBitfields[2]));
    BITMAP bm = {};
    report::line(key + ".as_bitmap", report::num(GetObjectA(b, sizeof bm, &bm)) + " " +
                                         report::num(GetObjectA(b, sizeof ds - 1, &ds)) + " " +
                                         report::num(GetObjectA(b, sizeof bm - 1, &bm)));
    DeleteObject(b);
  }
  struct Bad {
    const char* name;
    LONG width, height;
    WORD bits;
    DWORD compression;
  };
  const Bad bad[] = {{"zero_width", 0, 1, 8, BI_RGB},
                     {"zero_height", 1, 0, 8, BI_RGB},
                     {"bits_2", 1, 1, 2, BI_RGB},
                     {"bits_0", 1, 1, 0, BI_RGB},
                     {"bitfields_8", 1, 1, 8, BI_BITFIELDS},
                     {"rle8", 1, 1, 8, BI_RLE8},
                     {"huge", 100000, 100000, 32, BI_RGB}};
  for (const Bad& k : bad) {
    Info info = header(k.width, k.height, k.bits, k.compression);
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP b = CreateDIBSection(dc, as_info(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    report::line(std::string("section_refused.") + k.name,
                 report::handle(b) + " bits " + (bits ? "set" : "null"));
  }
  DeleteDC(dc);
}

// Bytes written by the program at pixel (1, top row), read by GetPixel.
void program_writes() {
  for (const Depth& d : kDepths) {
    Info info = section_info(d);
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(dc, as_info(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, b);
    const int stride = (4 * d.bits + 31) / 32 * 4;
    BYTE* top = static_cast<BYTE*>(bits) + stride;  // bottom-up: the top row is stored last
    const BYTE pattern[4] = {0x5A, 0xC3, 0x96, 0x3C};
    memcpy(top, pattern, stride < 4 ? stride : 4);
    GdiFlush();
    std::string s;
    for (int x = 0; x < 4; ++x) s += (x ? " " : "") + report::color(GetPixel(dc, x, 0));
    report::line(std::string("written.") + d.name, s + " / " + report::color(GetPixel(dc, 0, 1)));
    SelectObject(dc, old);
    DeleteObject(b);
    DeleteDC(dc);
  }
}

// SetPixel into a section, then the bits after GdiFlush and GetPixel.
void drawn_into() {
  const COLORREF colours[4] = {RGB(0x12, 0x34, 0x56), RGB(200, 10, 10), RGB(250, 250, 240),
                               RGB(7, 7, 7)};
  for (const Depth& d : kDepths) {
    Info info = section_info(d, -1);
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(dc, as_info(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, b);
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, 0, colours[x]);
    GdiFlush();
    const int stride = (4 * d.bits + 31) / 32 * 4;
    report::line(std::string("drawn.") + d.name + ".bits", bytes(static_cast<BYTE*>(bits), stride));
    std::string s;
    for (int x = 0; x < 4; ++x) s += (x ? " " : "") + report::color(GetPixel(dc, x, 0));
    report::line(std::string("drawn.") + d.name + ".pixels", s);
    SelectObject(dc, old);
    DeleteObject(b);
    DeleteDC(dc);
  }
}

// Drawing and the program's writes interleaved with no GdiFlush between:
// a fill read back at once by GetPixel; then the program's bytes for the
// whole row, a fill over the first two pixels, and after GdiFlush the row's
// bits (the last two pixels as the program left them).  At 16 bits and up
// an inversion of pixels 1..2 too, which reads the program's bytes, and
// WHITENESS there, which sets every bit of the pixel.
void kept_in_step() {
  for (const Depth& d : kDepths) {
    const std::string key = std::string("in_step.") + d.name;
    Info info = section_info(d, -1);
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(dc, as_info(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, b);
    HBRUSH fill = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    RECT all = {0, 0, 4, 1};
    FillRect(dc, &all, fill);
    report::line(key + ".get_pixel", report::color(GetPixel(dc, 3, 0)));
    GdiFlush();
    const int stride = (4 * d.bits + 31) / 32 * 4;
    const BYTE pattern[16] = {0x5A, 0xC3, 0x96, 0x3C, 0x21, 0x84, 0x7E, 0x0F,
                              0x33, 0xCC, 0x55, 0xAA, 0x18, 0x81, 0x42, 0x24};
    memcpy(bits, pattern, stride);
    RECT first = {0, 0, 2, 1};
    FillRect(dc, &first, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    GdiFlush();
    report::line(key + ".filled", bytes(static_cast<BYTE*>(bits), stride));
    if (d.bits >= 16) {
      memcpy(bits, pattern, stride);
      RECT middle = {1, 0, 3, 1};
      InvertRect(dc, &middle);
      GdiFlush();
      report::line(key + ".inverted", bytes(static_cast<BYTE*>(bits), stride));
      memcpy(bits, pattern, stride);
      PatBlt(dc, 1, 0, 2, 1, WHITENESS);
      GdiFlush();
      report::line(key + ".whiteness", bytes(static_cast<BYTE*>(bits), stride));
    }
    DeleteObject(fill);
    SelectObject(dc, old);
    DeleteObject(b);
    DeleteDC(dc);
  }
}

// The fourth byte of 32-bit section pixels written by the program: what
// transfers between two such sections do with it, what GetPixel gives, and
// whether a flood fill's colour test sees it.
void fourth_byte() {
  Info info = header(4, -1, 32);
  HDC src_dc = CreateCompatibleDC(nullptr), dest_dc = CreateCompatibleDC(nullptr);
  void* src_bits = nullptr;
  void* dest_bits = nullptr;
  HBITMAP src = CreateDIBSection(src_dc, as_info(info), DIB_RGB_COLORS, &src_bits, nullptr, 0);
  HBITMAP dest = CreateDIBSection(dest_dc, as_info(info), DIB_RGB_COLORS, &dest_bits, nullptr, 0);
  HGDIOBJ old_src = SelectObject(src_dc, src), old_dest = SelectObject(dest_dc, dest);
  const BYTE source[16] = {0x10, 0x20, 0x30, 0x5A, 0x40, 0x50, 0x60, 0xA5,
                           0x70, 0x80, 0x90, 0xFF, 0x01, 0x02, 0x03, 0x00};
  const BYTE under[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                          0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x0F};
  memcpy(src_bits, source, 16);
  report::line("fourth.get_pixel",
               report::color(GetPixel(src_dc, 0, 0)) + " " + report::color(GetPixel(src_dc, 2, 0)));
  struct Rop {
    const char* name;
    DWORD rop;
  };
  const Rop rops[] = {{"SRCCOPY", SRCCOPY},     {"SRCINVERT", SRCINVERT},
                      {"SRCAND", SRCAND},       {"NOTSRCCOPY", 0x00330008},
                      {"PATCOPY", PATCOPY},     {"BLACKNESS", BLACKNESS},
                      {"DSTINVERT", DSTINVERT}, {"PATINVERT", PATINVERT},
                      {"WHITENESS", WHITENESS}, {"SRCERASE", SRCERASE}};
  for (const Rop& r : rops) {
    memcpy(dest_bits, under, 16);
    BitBlt(dest_dc, 0, 0, 4, 1, src_dc, 0, 0, r.rop);
    GdiFlush();
    report::line(std::string("fourth.bitblt.") + r.name, bytes(static_cast<BYTE*>(dest_bits), 16));
  }
  // GetDIBits at 32 bits hands the fourth bytes on.
  {
    Info get = header(4, -1, 32);
    BYTE out[16] = {};
    SelectObject(src_dc, old_src);
    GetDIBits(src_dc, src, 0, 1, out, as_info(get), DIB_RGB_COLORS);
    SelectObject(src_dc, src);
    report::line("fourth.get_dib_bits", bytes(out, 16));
  }
  memcpy(dest_bits, under, 16);
  StretchBlt(dest_dc, 0, 0, 4, 1, src_dc, 0, 0, 4, 1, SRCCOPY);
  GdiFlush();
  report::line("fourth.stretch_same", bytes(static_cast<BYTE*>(dest_bits), 16));
  // One colour with four different fourth bytes: one area to a flood fill?
  const BYTE same[16] = {0x10, 0x20, 0x30, 0x00, 0x10, 0x20, 0x30, 0x5A,
                         0x10, 0x20, 0x30, 0xFF, 0x10, 0x20, 0x30, 0x01};
  memcpy(dest_bits, same, 16);
  SelectObject(dest_dc, GetStockObject(WHITE_BRUSH));
  ExtFloodFill(dest_dc, 0, 0, RGB(0x30, 0x20, 0x10), FLOODFILLSURFACE);
  GdiFlush();
  report::line("fourth.flood_surface", bytes(static_cast<BYTE*>(dest_bits), 16));
  SelectObject(src_dc, old_src);
  SelectObject(dest_dc, old_dest);
  DeleteObject(src);
  DeleteObject(dest);
  DeleteDC(src_dc);
  DeleteDC(dest_dc);
}

// The fourth byte under a mix: a shape's interior, a region painted and a
// line drawn through each SetROP2 mix into a 32-bit section whose pixels
// carry fourth bytes, and same-size stretches through raster operations
// that read the destination.
void fourth_byte_mixes() {
  Info info = header(4, -1, 32);
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, as_info(info), DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old_bitmap = SelectObject(dc, section);
  const BYTE under[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                          0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00};
  HBRUSH brush = CreateSolidBrush(RGB(0x3C, 0xF0, 0x0F));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x3C, 0xF0, 0x0F));
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  HRGN region = CreateRectRgn(0, 0, 4, 1);
  for (int mix = R2_BLACK; mix <= R2_WHITE; ++mix) {
    const std::string key = "fourth.mix." + report::num(mix);
    SetROP2(dc, mix);
    memcpy(bits, under, 16);
    Rectangle(dc, 0, 0, 5, 2);  // the null pen: the interior 0..3 of row 0
    GdiFlush();
    report::line(key + ".rectangle", bytes(static_cast<BYTE*>(bits), 16));
    memcpy(bits, under, 16);
    PaintRgn(dc, region);
    GdiFlush();
    report::line(key + ".paint_rgn", bytes(static_cast<BYTE*>(bits), 16));
    memcpy(bits, under, 16);
    SelectObject(dc, pen);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 4, 0);
    SelectObject(dc, GetStockObject(NULL_PEN));
    GdiFlush();
    report::line(key + ".line", bytes(static_cast<BYTE*>(bits), 16));
  }
  // FillRgn under a mix, InvertRgn.
  SetROP2(dc, R2_NOT);
  memcpy(bits, under, 16);
  FillRgn(dc, region, brush);
  GdiFlush();
  report::line("fourth.mix.fill_rgn_not", bytes(static_cast<BYTE*>(bits), 16));
  SetROP2(dc, R2_COPYPEN);
  memcpy(bits, under, 16);
  InvertRgn(dc, region);
  GdiFlush();
  report::line("fourth.invert_rgn", bytes(static_cast<BYTE*>(bits), 16));
  // A hatch in opaque mode under an inverting mix: the pattern's cells.
  {
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0x3C, 0xF0, 0x0F));
    SelectObject(dc, hatch);
    SetBkColor(dc, RGB(0x80, 0x40, 0x20));
    SetROP2(dc, R2_XORPEN);
    memcpy(bits, under, 16);
    Rectangle(dc, 0, 0, 5, 2);
    GdiFlush();
    report::line("fourth.mix.hatch_xor", bytes(static_cast<BYTE*>(bits), 16));
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, brush);
    DeleteObject(hatch);
  }
  // Same-size stretches from another section with its own fourth bytes.
  {
    HDC src_dc = CreateCompatibleDC(nullptr);
    void* src_bits = nullptr;
    HBITMAP src = CreateDIBSection(src_dc, as_info(info), DIB_RGB_COLORS, &src_bits, nullptr, 0);
    HGDIOBJ old_src = SelectObject(src_dc, src);
    const BYTE source[16] = {0x10, 0x20, 0x30, 0x5A, 0x40, 0x50, 0x60, 0xA5,
                             0x70, 0x80, 0x90, 0xFF, 0x01, 0x02, 0x03, 0x00};
    memcpy(src_bits, source, 16);
    const struct {
      const char* name;
      DWORD rop;
    } rops[] = {{"SRCINVERT", SRCINVERT},
                {"NOTSRCCOPY", 0x00330008},
                {"DSTINVERT", DSTINVERT},
                {"SRCAND", SRCAND},
                {"PATINVERT", PATINVERT}};
    for (const auto& r : rops) {
      memcpy(bits, under, 16);
      StretchBlt(dc, 0, 0, 4, 1, src_dc, 0, 0, 4, 1, r.rop);
      GdiFlush();
      report::line(std::string("fourth.stretch_same.") + r.name,
                   bytes(static_cast<BYTE*>(bits), 16));
    }
    // Enlarging two source cells to four through an inversion.
    memcpy(bits, under, 16);
    StretchBlt(dc, 0, 0, 4, 1, src_dc, 0, 0, 2, 1, SRCINVERT);
    GdiFlush();
    report::line("fourth.stretch_double.SRCINVERT", bytes(static_cast<BYTE*>(bits), 16));
    SelectObject(src_dc, old_src);
    DeleteObject(src);
    DeleteDC(src_dc);
  }
  DeleteObject(region);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
  // A 32-bit bitmap of CreateBitmap: the same inversion of its fourth bytes.
  {
    HBITMAP b = CreateBitmap(4, 1, 1, 32, under);
    SelectObject(dc, b);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetROP2(dc, R2_NOT);
    Rectangle(dc, 0, 0, 5, 2);
    SetROP2(dc, R2_COPYPEN);
    BYTE out[16] = {};
    const LONG got = GetBitmapBits(b, 16, out);
    report::line("fourth.mix.bitmap_not", report::num(got) + ": " + bytes(out, 16));
    SelectObject(dc, old_bitmap);
    DeleteObject(b);
  }
  SelectObject(dc, old_bitmap);
  DeleteObject(section);
  DeleteDC(dc);
}

// A colour bitmap read out at each depth, with the colour table written.
void read_at_depths() {
  Surface s(4, 2);
  const COLORREF colours[8] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 0, 0),
                               RGB(0, 0, 255),     RGB(128, 128, 0),   RGB(0x12, 0x34, 0x56),
                               RGB(192, 192, 192), RGB(100, 150, 200)};
  for (int i = 0; i < 8; ++i) SetPixel(s.dc, i % 4, i / 4, colours[i]);
  SelectObject(s.dc, s.old_bitmap);
  HDC dc = CreateCompatibleDC(nullptr);
  for (WORD bits : {1, 4, 8, 16, 24, 32}) {
    const std::string key = "read." + report::num(bits);
    Info info = header(4, -2, bits);
    BYTE out[64] = {};
    const int lines = GetDIBits(dc, s.bitmap, 0, 2, out, as_info(info), DIB_RGB_COLORS);
    const int stride = (4 * bits + 31) / 32 * 4;
    report::line(key, report::num(lines) + ": " + bytes(out, 2 * stride));
    if (bits <= 8) {
      std::string t;
      for (int i = 0; i < (1 << bits) && i < 16; ++i) {
        const RGBQUAD q = info.colors[i];
        t += (i ? " " : "") + report::color(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
      }
      report::line(key + ".table", t);
    }
  }
  // Start scans of a bottom-up read.
  Info info = header(4, 2, 32);
  DWORD rows[8] = {};
  const int lines = GetDIBits(dc, s.bitmap, 1, 5, rows, as_info(info), DIB_RGB_COLORS);
  report::line("read.start1",
               report::num(lines) + ": " + report::hex(rows[0], 6) + " " + report::hex(rows[4], 6));
  DeleteDC(dc);
  SelectObject(s.dc, s.bitmap);
}

void to_device() {
  Surface s(4, 5);
  Info info = header(2, 3, 8, BI_RGB, 4);
  info.colors[1] = {0, 0, 255, 0};
  info.colors[2] = {0, 255, 0, 0};
  info.colors[3] = {255, 0, 0, 0};
  const BYTE bits[12] = {1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0};
  struct Case {
    const char* name;
    int x, y;
    DWORD width, height;
    int src_x, src_y;
    UINT start, lines;
    const BYTE* given;
  };
  const Case cases[] = {
      {"whole", 1, 0, 2, 3, 0, 0, 0, 3, bits},
      {"lower_two", 1, 0, 2, 2, 0, 0, 0, 3, bits},
      {"from_src_y_1", 1, 0, 2, 2, 0, 1, 0, 3, bits},
      {"row_1_only", 1, 0, 2, 3, 0, 0, 1, 1, bits + 4},
      {"src_x_1", 0, 0, 2, 3, 1, 0, 0, 3, bits},
      {"taller", 0, 0, 2, 5, 0, 0, 0, 3, bits},
  };
  for (const Case& k : cases) {
    s.clear(RGB(255, 255, 255));
    const int r = SetDIBitsToDevice(s.dc, k.x, k.y, k.width, k.height, k.src_x, k.src_y, k.start,
                                    k.lines, k.given, as_info(info), DIB_RGB_COLORS);
    report::line(std::string("to_device.") + k.name + ".result", report::num(r));
    report::pixels(s.dc, std::string("to_device.") + k.name, 0, 0, 4, 5);
  }
  Info top = header(2, -3, 8, BI_RGB, 4);
  memcpy(top.colors, info.colors, sizeof top.colors);
  s.clear(RGB(255, 255, 255));
  SetDIBitsToDevice(s.dc, 0, 0, 2, 3, 0, 0, 0, 3, bits, as_info(top), DIB_RGB_COLORS);
  report::pixels(s.dc, "to_device.top_down", 0, 0, 2, 3);
}

// A 3 x 2 4-bit .bmp and a 2 x 2 24-bit one written to a file and loaded.
void file_round_trip() {
  // In the working directory; the two builds may run side by side.
#ifdef __MINGW32__
  const std::string dir = "zorvic_dibs_win32_";
#else
  const std::string dir = "zorvic_dibs_ours_";
#endif
  const std::string path = dir + "reference.bmp";
  struct File {
    const char* name;
    WORD bits;
    DWORD used;
    std::vector<RGBQUAD> table;
    std::vector<BYTE> rows;
  };
  const File files[] = {
      {"4bit",
       4,
       3,
       {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}},
       {0x12, 0x00, 0, 0, 0x21, 0x10, 0, 0}},
      {"24bit", 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}},
  };
  for (const File& f : files) {
    const int width = f.bits == 4 ? 3 : 2;
    BITMAPINFOHEADER ih = {sizeof ih, width, 2, 1, f.bits, BI_RGB, 0, 0, 0, f.used, 0};
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = (DWORD)(sizeof fh + sizeof ih + f.table.size() * sizeof(RGBQUAD));
    fh.bfSize = (DWORD)(fh.bfOffBits + f.rows.size());
    FILE* out = fopen(path.c_str(), "wb");
    fwrite(&fh, sizeof fh, 1, out);
    fwrite(&ih, sizeof ih, 1, out);
    if (!f.table.empty()) fwrite(f.table.data(), sizeof(RGBQUAD), f.table.size(), out);
    fwrite(f.rows.data(), 1, f.rows.size(), out);
    fclose(out);
    for (UINT flags : {0u, (UINT)LR_CREATEDIBSECTION}) {
      const std::string key = std::string("file.") + f.name + (flags ? ".section" : ".bitmap");
      HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | flags);
      DIBSECTION ds = {};
      const int size = GetObjectA(image, sizeof ds, &ds);
      report::line(key, report::num(size) + " " + report::num(ds.dsBm.bmWidth) + "x" +
                            report::num(ds.dsBm.bmHeight) + " bits " +
                            report::num(ds.dsBm.bmBitsPixel));
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, image);
      report::pixels(dc, key, 0, 0, width, 2);
      SelectObject(dc, old);
      DeleteDC(dc);
      // Loaded at another size: only the size is compared (the reference
      // smooths, ours takes the nearest pixel).
      HANDLE sized = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 5, 3, LR_LOADFROMFILE | flags);
      BITMAP bm = {};
      GetObjectA(sized, sizeof bm, &bm);
      report::line(key + ".sized", report::num(bm.bmWidth) + "x" + report::num(bm.bmHeight));
      DeleteObject(sized);
      DeleteObject(image);
    }
  }
  remove(path.c_str());
  report::arm();
  HANDLE missing =
      LoadImageA(nullptr, (dir + "no_such.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  report::outcome("file.missing", report::handle(missing));
  report::arm();
  HBITMAP resource = LoadBitmapA(GetModuleHandleA(nullptr), "no_such_bitmap");
  report::outcome("load_bitmap.module", report::handle(resource));
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  section_records();
  program_writes();
  drawn_into();
  kept_in_step();
  fourth_byte();
  fourth_byte_mixes();
  read_at_depths();
  to_device();
  file_round_trip();
  return 0;
}
