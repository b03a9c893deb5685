// Device-dependent bitmaps: the depths CreateBitmap keeps (others rounded
// up), what GetObject reports of them, which a memory context takes, their
// bits through Set/GetBitmapBits, their colours through GetDIBits, the
// header GetDIBits fills in, the format CreateDIBitmap picks, and the cells
// a BitBlt of negative extents covers.
#include <windows.h>

#include <string>
#include <vector>

#include "report.h"
#include "surface.h"

namespace {

// The separator goes in front of each value but the first, so the row ends without a space. The
// caller answers for n: p must hold at least that many bytes.
std::string bytes(const BYTE* p, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + report::hex(p[i], 2);
  return s;
}

// Runs past both ends of the usual depths (0 and 33) so that the rounding and the refusal show.
// The bitmaps get no initial bits, so only their headers are reported, never their pixels.
void depths() {
  for (UINT bits = 0; bits <= 33; ++bits) {
    const std::string key = "depth." + report::num(bits);
    report::arm();
    HBITMAP b = CreateBitmap(3, 2, 1, bits, nullptr);
    if (!b) {
      report::outcome(key, "null");
      continue;
    }
    BITMAP bm = {};
    const int size = GetObjectA(b, sizeof bm, &bm);
    // Rows of a device-dependent bitmap are padded to 16 bits, so width_bytes tells which depth
    // was really kept: three pixels take 2 bytes at 1 bit, 10 at 24 bits (9 rounded up) and 12 at
    // 32 bits.
    report::line(key, report::num(size) + " bits " + report::num(bm.bmBitsPixel) + " width_bytes " +
                          report::num(bm.bmWidthBytes) + " planes " + report::num(bm.bmPlanes));
    DeleteObject(b);
  }
  for (UINT planes : {0u, 2u}) {
    report::arm();
    HBITMAP b = CreateBitmap(3, 2, planes, 8, nullptr);
    report::outcome("planes." + report::num(planes), report::handle(b));
  }
  HDC dc = CreateCompatibleDC(nullptr);
  for (UINT bits : {1u, 4u, 8u, 16u, 24u, 32u}) {
    HBITMAP b = CreateBitmap(4, 2, 1, bits, nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    report::line("selectable." + report::num(bits), old ? "yes" : "no");
    // SelectObject gives null when the context refuses the bitmap, and then there is nothing to
    // put back. After a success the old bitmap must return first, since a bitmap still selected
    // into a context can't be deleted.
    if (old) SelectObject(dc, old);
    DeleteObject(b);
  }
  DeleteDC(dc);
}

void bits_round_trip() {
  struct Case {
    UINT bits;
    int width;
    std::vector<BYTE> in;
  };
  // Each input is one whole row padded to 16 bits, so in.size() is also the row's width in bytes.
  // Nine pixels at 1 bit fill 2 bytes; three at 8 bits need 3 and carry 0x55 as padding; three at
  // 24 bits need 9 and carry 0xEE. The odd padding values show whether padding survives the round
  // trip.
  const Case cases[] = {
      {1, 9, {0x81, 0x80}},
      {4, 3, {0x9C, 0xF3}},
      {8, 3, {1, 7, 255, 0x55}},
      {16, 2, {0x1F, 0x00, 0x00, 0x7C}},
      {24, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE}},
      {32, 2, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& k : cases) {
    const std::string key = "bits." + report::num(k.bits);
    HBITMAP b = CreateBitmap(k.width, 1, 1, k.bits, nullptr);
    report::line(key + ".set", report::num(SetBitmapBits(b, (DWORD)k.in.size() + 4, k.in.data())));
    BYTE out[16] = {};
    // The filler makes unwritten bytes visible. The report prints one byte more than the row
    // holds, so an 0xAB at the end means GetBitmapBits stopped at the row. The longest row is 10
    // bytes, so 11 still fit in out.
    memset(out, 0xAB, sizeof out);
    report::line(key + ".get", report::num(GetBitmapBits(b, sizeof out, out)));
    report::line(key + ".bytes", bytes(out, (int)k.in.size() + 1));
    report::line(key + ".get_part", report::num(GetBitmapBits(b, 1, out)));
    DeleteObject(b);
  }
  // The colours of the depths below the display's, read as 32-bit DIB rows.
  HDC dc = CreateCompatibleDC(nullptr);
  // The indices cluster around the edges of the 20 static colours of the default palette, which
  // sit at 0 to 9 and 246 to 255: 9 against 10, and 245 against 246.
  const BYTE indices[12] = {0, 1, 7, 8, 9, 10, 100, 200, 245, 246, 250, 255};
  HBITMAP b8 = CreateBitmap(12, 1, 1, 8, indices);
  // Sixteen pixels holding 0 to 15 in order, the high half of each byte being the left pixel, so
  // that the whole 4-bit colour table is read once.
  const BYTE nibbles[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  HBITMAP b4 = CreateBitmap(16, 1, 1, 4, nibbles);
  // Values that tell a 5-5-5 layout from 5-6-5. 0x0421 is 1 in each 5-bit field and 0x4210 is 16
  // in each; 0xF800 is pure full red in 5-6-5 but red 30 in 5-5-5, where the top bit is unused.
  const WORD words[4] = {0x7FFF, 0x0421, 0xF800, 0x4210};
  HBITMAP b16 = CreateBitmap(4, 1, 1, 16, words);
  const BYTE triples[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  HBITMAP b24 = CreateBitmap(3, 1, 1, 24, triples);
  struct Read {
    const char* name;
    HBITMAP bitmap;
    int width;
  };
  for (const Read& r :
       {Read{"8", b8, 12}, Read{"4", b4, 16}, Read{"16", b16, 4}, Read{"24", b24, 3}}) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.width, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    DWORD out[16] = {};
    // GetDIBits needs a bitmap that is not selected into a context, and none of these four ever
    // is. Each DWORD received holds blue in its low byte, so the first 24-bit pixel, stored as 1,
    // 2, 3, comes out as 030201. The array has 16 entries for the widest bitmap, b4.
    const int lines = GetDIBits(dc, r.bitmap, 0, 1, out, &info, DIB_RGB_COLORS);
    std::string s = report::num(lines) + ":";
    for (int i = 0; i < r.width; ++i) s += " " + report::hex(out[i], 6);
    report::line(std::string("colors.") + r.name, s);
  }
  // Colours set into an 8-bit bitmap: the nearest of its table.
  const DWORD colours[4] = {0xC8C8C8, 0x123456, 0xFE0101, 0x808081};
  BITMAPINFO in = {};
  in.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // This overwrites b8, so it has to follow the colour reads above. The DIB is four pixels wide,
  // hence only the first four indices are fetched and printed afterwards.
  report::line("nearest.set", report::num(SetDIBits(dc, b8, 0, 1, colours, &in, DIB_RGB_COLORS)));
  BYTE got[12] = {};
  GetBitmapBits(b8, 4, got);
  report::line("nearest.indices", bytes(got, 4));
  DeleteObject(b8);
  DeleteObject(b4);
  DeleteObject(b16);
  DeleteObject(b24);
  DeleteDC(dc);
}

// An 8-bit bitmap holds indices: every index set reads back as itself,
// also those whose colour an earlier entry of the default table holds too,
// from GetBitmapBits and from GetDIBits at 8 bits; at 24 bits each reads
// as its entry's colour.  Then whether such a bitmap can be a source.
void eight_bit_indices() {
  BYTE all[256];
  // Position and value are equal, which lets both checks below compare a byte with its own
  // position instead of keeping a second table.
  for (int i = 0; i < 256; ++i) all[i] = static_cast<BYTE>(i);
  HBITMAP b = CreateBitmap(256, 1, 1, 8, all);
  BYTE got[256] = {};
  report::line("indices.get", report::num(GetBitmapBits(b, sizeof got, got)));
  std::string changed;
  for (int i = 0; i < 256; ++i)
    if (got[i] != i) changed += " " + report::num(i) + "->" + report::num(got[i]);
  report::line("indices.bitmap_bits", changed.empty() ? "all kept" : changed);
  HDC dc = CreateCompatibleDC(nullptr);
  // A plain BITMAPINFO has room for one colour, while GetDIBits writes a table of 256 entries for
  // an 8-bit DIB. The larger struct gives it that space.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
  } info = {};
  info.h = {sizeof(BITMAPINFOHEADER), 256, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  BYTE dib8[256] = {};
  report::line("indices.dib8.lines",
               report::num(GetDIBits(dc, b, 0, 1, dib8, reinterpret_cast<BITMAPINFO*>(&info),
                                     DIB_RGB_COLORS)));
  changed.clear();
  for (int i = 0; i < 256; ++i)
    if (dib8[i] != i) changed += " " + report::num(i) + "->" + report::num(dib8[i]);
  report::line("indices.dib8", changed.empty() ? "all kept" : changed);
  // The table it writes, where entries repeat an earlier one.
  std::string repeats;
  // Only blue, green and red are compared; the reserved fourth byte is left out. The break keeps
  // the lowest matching index, so an entry equal to several earlier ones is listed once.
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < i; ++j)
      if (memcmp(&info.colors[i], &info.colors[j], 3) == 0) {
        repeats += " " + report::num(i) + "=" + report::num(j);
        break;
      }
  report::line("indices.table_repeats", repeats.empty() ? "none" : repeats);
  info.h = {sizeof(BITMAPINFOHEADER), 256, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // 256 pixels of 3 bytes make 768, already a multiple of four, so the row has no padding and
  // pixel i starts at 3 * i with its blue byte.
  BYTE dib24[256 * 3] = {};
  report::line("indices.dib24.lines",
               report::num(GetDIBits(dc, b, 0, 1, dib24, reinterpret_cast<BITMAPINFO*>(&info),
                                     DIB_RGB_COLORS)));
  std::string picked;
  for (int i : {0, 7, 8, 9, 10, 100, 164, 245, 246, 248, 255})
    picked += " " + report::num(i) + ":" + bytes(dib24 + 3 * i, 3);
  report::line("indices.dib24", picked);
  // Selection comes last because GetDIBits above needs the bitmap free. Nothing selects the old
  // bitmap back, so the context is deleted before the bitmap.
  report::line("indices.select", SelectObject(dc, b) ? "selected" : "refused");
  DeleteDC(dc);
  DeleteObject(b);
}

// The fourth byte of a 32-bit bitmap's pixels through raster operations:
// an inversion inverts it, as it does the other three; GetDIBits at 32
// bits, and BitBlt into a 32-bit section.
void fourth_byte_of_bitmaps() {
  // Four pixels as blue, green, red and a fourth byte. The fourth bytes 5A, A5, FF and 00 differ,
  // so an inversion (5A to A5, FF to 00) can be told from a byte that was kept, cleared or set.
  const BYTE in[16] = {0x10, 0x20, 0x30, 0x5A, 0x40, 0x50, 0x60, 0xA5,
                       0x70, 0x80, 0x90, 0xFF, 0x01, 0x02, 0x03, 0x00};
  HBITMAP b = CreateBitmap(4, 1, 1, 32, in);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  BYTE out[16] = {};
  struct Rop {
    const char* name;
    DWORD rop;
  };
  for (const Rop& r : {Rop{"DSTINVERT", DSTINVERT}, Rop{"PATINVERT", PATINVERT},
                       Rop{"PATCOPY", PATCOPY}, Rop{"WHITENESS", WHITENESS}}) {
    // The pixels are restored every round, since DSTINVERT and PATINVERT depend on what the bitmap
    // already holds.
    SetBitmapBits(b, sizeof in, in);
    PatBlt(dc, 0, 0, 4, 1, r.rop);
    GetBitmapBits(b, sizeof out, out);
    report::line(std::string("fourth.patblt.") + r.name, bytes(out, 16));
  }
  SetBitmapBits(b, sizeof in, in);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  memset(out, 0xAB, sizeof out);
  // The bitmap leaves the context for GetDIBits and is selected again below, where it serves as
  // the source of the transfers.
  SelectObject(dc, old);
  report::line("fourth.dib32.lines",
               report::num(GetDIBits(dc, b, 0, 1, out, &info, DIB_RGB_COLORS)));
  report::line("fourth.dib32", bytes(out, 16));
  SelectObject(dc, b);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dest = CreateCompatibleDC(nullptr);
  HGDIOBJ old_dest = SelectObject(dest, section);
  BitBlt(dest, 0, 0, 4, 1, dc, 0, 0, SRCCOPY);
  // GDI may batch drawing, so it is flushed before the section's memory is read through the
  // pointer. Without this the report could show the pixels from before the transfer.
  GdiFlush();
  report::line("fourth.to_section", bytes(static_cast<BYTE*>(bits), 16));
  BitBlt(dest, 0, 0, 4, 1, dc, 0, 0, NOTSRCCOPY);
  GdiFlush();
  report::line("fourth.to_section_inverted", bytes(static_cast<BYTE*>(bits), 16));
  SelectObject(dest, old_dest);
  DeleteDC(dest);
  DeleteObject(section);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(b);
}

// GetDIBits with null bits: first with a bit count of 0, then again.
void header_queries() {
  HDC dc = CreateCompatibleDC(nullptr);
  for (UINT bits : {1u, 4u, 8u, 16u, 24u, 32u}) {
    const std::string key = "query." + report::num(bits);
    HBITMAP b = CreateBitmap(5, 3, 1, bits, nullptr);
    // The table has room for 256 entries because the second call may write a whole colour table
    // behind the header.
    struct {
      BITMAPINFOHEADER h;
      DWORD table[256];
    } info = {};
    // Apart from its size the header is zero. A bit count of 0 with null bits asks GetDIBits for
    // the header alone, so the table entries reported after the first call show whether it was
    // left untouched.
    info.h.biSize = sizeof info.h;
    const int first =
        GetDIBits(dc, b, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    report::line(key + ".first",
                 report::num(first) + " " + report::num(info.h.biWidth) + "x" +
                     report::num(info.h.biHeight) + " bits " + report::num(info.h.biBitCount) +
                     " compression " + report::num(info.h.biCompression) + " size " +
                     report::num(info.h.biSizeImage) + " used " + report::num(info.h.biClrUsed));
    report::line(key + ".first_table",
                 report::hex(info.table[0]) + " " + report::hex(info.table[1]));
    // The header now carries the depth from the first call, so the same call also fills the table.
    // The first three entries are where colour masks would stand with BI_BITFIELDS, and entry 15
    // is the last of a 4-bit table. For the size, DIB rows are padded to four bytes: five pixels
    // at 24 bits take 16, three rows 48.
    const int again =
        GetDIBits(dc, b, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    report::line(key + ".again", report::num(again) + " size " + report::num(info.h.biSizeImage) +
                                     " table " + report::hex(info.table[0]) + " " +
                                     report::hex(info.table[1]) + " " + report::hex(info.table[2]) +
                                     " " + report::hex(info.table[15]));
    DeleteObject(b);
  }
  DeleteDC(dc);
}

void dib_bitmaps() {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } info = {};
  info.h = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  info.colors[1] = {0, 200, 0, 0};
  // The leftmost pixel is the highest bit: 0x40 is 01 in binary, so pixel 0 takes black and pixel
  // 1 takes colour 1, a green of 200, as RGBQUAD starts with blue.
  const BYTE bits[4] = {0x40, 0, 0, 0};
  HDC mem = CreateCompatibleDC(nullptr);
  struct Case {
    const char* name;
    HDC dc;
  };
  // A fresh memory context holds a monochrome bitmap and the window has the display's format, so
  // the two cases show which context decides the new bitmap's depth.
  for (const Case& k : {Case{"memory", mem}, Case{"window", window_dc()}}) {
    HBITMAP b = CreateDIBitmap(k.dc, &info.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info),
                               DIB_RGB_COLORS);
    BITMAP bm = {};
    GetObjectA(b, sizeof bm, &bm);
    // The pixels are read through a context of their own, because a bitmap can't be selected into
    // a window's context.
    HDC reader = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(reader, b);
    report::line(std::string("dib_bitmap.") + k.name,
                 report::num(bm.bmWidth) + "x" + report::num(bm.bmHeight) + " bits " +
                     report::num(bm.bmBitsPixel) + " pixels " +
                     report::color(GetPixel(reader, 0, 0)) + " " +
                     report::color(GetPixel(reader, 1, 0)));
    SelectObject(reader, old);
    DeleteDC(reader);
    DeleteObject(b);
  }
  DeleteDC(mem);
}

// BitBlt with negative extents, with and without a source: which cells it
// covers and which source cells land where.  The source is a ramp of
// greys, one a column, and a darker row below.
void negative_extents() {
  Surface src(8, 4);
  // Red encodes the column and green the row, so each copied pixel names its origin: RGB(150, 120,
  // 0) can only come from column 5, row 2.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(src.dc, x, y, RGB(x * 30, y * 60, 0));
  struct Case {
    const char* name;
    int width, height;
    DWORD rop;
  };
  const Case cases[] = {
      {"patcopy_w", -3, 2, PATCOPY}, {"patcopy_h", 3, -2, PATCOPY}, {"patcopy_wh", -3, -2, PATCOPY},
      {"srccopy_w", -3, 2, SRCCOPY}, {"srccopy_h", 3, -2, SRCCOPY}, {"srccopy_wh", -3, -2, SRCCOPY},
  };
  for (const Case& k : cases) {
    Surface d(8, 5);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    // Destination and source start at the same point, so an unmirrored copy puts every cell at its
    // own coordinates, for example RGB(90, 60, 0) at column 3, row 1. A cell off by one or
    // mirrored shows at once. The PATCOPY cases ignore the source and paint with the black brush.
    BitBlt(d.dc, 4, 2, k.width, k.height, src.dc, 4, 2, k.rop);
    report::pixels(d.dc, std::string("negative.") + k.name, 0, 0, d.width, d.height);
  }
}

}  // namespace

// The arguments reach report::begin before anything is reported. Each group makes and deletes the
// bitmaps it tests, so none relies on an earlier group.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  depths();
  bits_round_trip();
  header_queries();
  dib_bitmaps();
  negative_extents();
  eight_bit_indices();
  fourth_byte_of_bitmaps();
  return 0;
}
