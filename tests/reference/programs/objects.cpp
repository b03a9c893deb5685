// Drawing objects as Win32 reports them: every GetObject record field by
// field (sizes asked for with a null buffer, buffers too small and larger
// than the record), GetObjectType of every kind, the rules CreatePen and
// ExtCreatePen follow for odd styles and widths, selection into no context,
// handles with their upper 32 bits set, GetCurrentObject, UnrealizeObject,
// and the levels of SaveDC and RestoreDC with the state they bring back.
#include <windows.h>

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#include <initializer_list>
#include <string>

#include "report.h"
#include "surface.h"

namespace {

// Prints both halves of the width, since LOGPEN stores it as a POINT and CreatePen is given a
// single number. Callers fill the record with 0xAB first, so a field GetObject left alone prints
// as that pattern.
std::string logpen(const LOGPEN& p) {
  return report::hex(p.lopnStyle) + " " + report::num(p.lopnWidth.x) + "," +
         report::num(p.lopnWidth.y) + " " + report::color(p.lopnColor);
}

// The same handle with its upper 32 bits set, as a 64-bit program may pass it.
template <class H>
H high(H handle) {
  // The shifted constant sets just the top 16 bits of a 64-bit handle and keeps the low half, so
  // 0x12345678 becomes 0xFFFF000012345678. The shift by 32 needs a 64-bit uintptr_t.
  return reinterpret_cast<H>(reinterpret_cast<uintptr_t>(handle) |
                             (static_cast<uintptr_t>(0xFFFF0000u) << 32));
}

void bitmap_records() {
  struct Case {
    const char* name;
    int width, height, bits;
  };
  // The two cases show how bmWidthBytes is rounded: 17 pixels at 1 bit need 3 bytes, which WORD
  // padding makes 4, while 10 pixels at 32 bits take 40 bytes and need no padding.
  const Case cases[] = {{"mono_17x3", 17, 3, 1}, {"color_10x4", 10, 4, 32}};
  for (const Case& c : cases) {
    HBITMAP b = CreateBitmap(c.width, c.height, 1, c.bits, nullptr);
    const std::string key = std::string("bitmap.") + c.name;
    report::line(key + ".size_null", report::num(GetObjectA(b, 0, nullptr)));
    BITMAP bm;
    // The 0xAB fill tells a field that GetObject wrote as zero from one it never touched. The
    // other record functions use the same fill.
    memset(&bm, 0xAB, sizeof bm);
    report::line(key + ".size", report::num(GetObjectA(b, sizeof bm, &bm)));
    // The pixel pointer is reduced to "bits" or "null" because an address would differ from run to
    // run. This line has to come before the short and wide calls below, which write into the same
    // bm.
    report::line(key + ".fields", report::num(bm.bmType) + " " + report::num(bm.bmWidth) + "x" +
                                      report::num(bm.bmHeight) + " " +
                                      report::num(bm.bmWidthBytes) + " " +
                                      report::num(bm.bmPlanes) + " " + report::num(bm.bmBitsPixel) +
                                      " " + (bm.bmBits ? "bits" : "null"));
    char big[64];
    report::line(key + ".size_large", report::num(GetObjectA(b, sizeof big, big)));
    // One byte less than the record is the largest buffer that is still too small, so the result
    // shows whether a partial copy is made or refused.
    report::line(key + ".size_small", report::num(GetObjectA(b, sizeof bm - 1, &bm)));
    report::line(key + ".size_w", report::num(GetObjectW(b, sizeof bm, &bm)));
    report::line(key + ".type", report::num(GetObjectType(b)));
    DeleteObject(b);
  }
}

void pen_records() {
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  LOGPEN lp;
  memset(&lp, 0xAB, sizeof lp);
  report::line("pen.size_null", report::num(GetObjectA(pen, 0, nullptr)));
  report::line("pen.size", report::num(GetObjectA(pen, sizeof lp, &lp)));
  // Printed before the calls below reuse lp, so these are the values from the full-size ANSI call
  // alone.
  report::line("pen.fields", logpen(lp));
  char big[64];
  report::line("pen.size_large", report::num(GetObjectA(pen, sizeof big, big)));
  report::line("pen.size_small", report::num(GetObjectA(pen, sizeof lp - 1, &lp)));
  report::line("pen.size_w", report::num(GetObjectW(pen, sizeof lp, &lp)));
  report::line("pen.type", report::num(GetObjectType(pen)));
  DeleteObject(pen);

  // CreatePen: every style up to 15, negative and zero widths.
  for (int style : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x100, 0x10000, -1}) {
    // Width 3 matters: the dashed and dotted styles are documented for pens one unit wide, so this
    // also shows which style the record keeps for a wider pen.
    HPEN p = CreatePen(style, 3, RGB(10, 20, 30));
    // Refilled on each pass; if a style yields no pen, the line then shows 0xAB bytes and not the
    // record of the pen before it.
    memset(&lp, 0xAB, sizeof lp);
    GetObjectA(p, sizeof lp, &lp);
    report::line("create_pen.style" + report::num(style), logpen(lp));
    report::line("create_pen.style" + report::num(style) + ".is_stock_null",
                 p == GetStockObject(NULL_PEN) ? "yes" : "no");
    // Some of these handles may be the stock null pen. Deleting a stock object is documented as
    // harmless, so the loop need not tell them apart.
    DeleteObject(p);
  }
  // Negative widths show whether the sign is kept or dropped. INT_MIN is the edge case, as its
  // absolute value does not fit in an int.
  const int widths[] = {-5, -1, 0, 1, 7, INT_MIN};
  for (int width : widths) {
    HPEN p = CreatePen(PS_SOLID, width, RGB(200, 0, 0));
    memset(&lp, 0xAB, sizeof lp);
    GetObjectA(p, sizeof lp, &lp);
    report::line("create_pen.width" + report::num(width), logpen(lp));
    DeleteObject(p);
  }
  // Width 9 and a colour are passed on purpose: if the stock null pen comes back, the record shows
  // that pen's own values in place of these.
  HPEN null_pen = CreatePen(PS_NULL, 9, RGB(1, 2, 3));
  memset(&lp, 0xAB, sizeof lp);
  GetObjectA(null_pen, sizeof lp, &lp);
  report::line("create_pen.null", logpen(lp));
  report::line("create_pen.null_is_stock", null_pen == GetStockObject(NULL_PEN) ? "yes" : "no");

  // The y part of a LOGPEN width is documented as unused; 9 is put there so that the report shows
  // whether it survives into the record.
  LOGPEN given = {PS_DOT, {4, 9}, RGB(7, 8, 9)};
  HPEN indirect = CreatePenIndirect(&given);
  memset(&lp, 0xAB, sizeof lp);
  GetObjectA(indirect, sizeof lp, &lp);
  report::line("create_pen_indirect", logpen(lp));
  DeleteObject(indirect);
  given.lopnStyle = PS_NULL;
  indirect = CreatePenIndirect(&given);
  report::line("create_pen_indirect.null_is_stock",
               indirect == GetStockObject(NULL_PEN) ? "yes" : "no");
}

void ext_pen_records() {
  // Three different lengths, so that a lost or reordered entry is visible. Only the case with a
  // count of 3 passes them; the others pass a null pointer with a count of 0.
  const DWORD entries[3] = {4, 2, 6};
  LOGBRUSH lb = {BS_SOLID, RGB(50, 60, 70), 0};
  struct Case {
    const char* name;
    DWORD style;
    DWORD width;
    DWORD count;
  };
  const Case cases[] = {
      {"geometric_user3", PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, 3},
      {"geometric_dash", PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE, 4, 0},
      {"cosmetic_solid", PS_COSMETIC | PS_SOLID, 1, 0},
      {"cosmetic_alternate", PS_COSMETIC | PS_ALTERNATE, 1, 0},
  };
  for (const Case& c : cases) {
    const std::string key = std::string("ext_pen.") + c.name;
    HPEN p = ExtCreatePen(c.style, c.width, &lb, c.count, c.count ? entries : nullptr);
    report::line(key + ".type", report::num(GetObjectType(p)));
    // The size of an extended pen's record depends on its number of style entries, so it is asked
    // for here and used again below to build a buffer size that is one byte short.
    const int need = GetObjectA(p, 0, nullptr);
    report::line(key + ".size_null", report::num(need));
    // The figure to compare with size_null: the fixed part up to the entries plus 4 bytes for each
    // one, so the three-entry pen adds 12. sizeof(EXTLOGPEN) would not do, because the struct
    // already declares one entry and may end in padding.
    report::line(key + ".offset_of_entries",
                 report::num(offsetof(EXTLOGPEN, elpStyleEntry) + c.count * sizeof(DWORD)));
    char buffer[128];
    memset(buffer, 0xAB, sizeof buffer);
    report::line(key + ".size_large", report::num(GetObjectA(p, sizeof buffer, buffer)));
    const EXTLOGPEN* e = reinterpret_cast<const EXTLOGPEN*>(buffer);
    std::string list;
    // The limit of 16 keeps the loop inside the buffer. Had GetObject written nothing,
    // elpNumEntries would read 0xABABABAB; 16 entries of 4 bytes after the fixed part still fit in
    // 128 bytes.
    for (DWORD i = 0; i < e->elpNumEntries && i < 16; ++i)
      list += " " + report::num(e->elpStyleEntry[i]);
    report::line(key + ".fields", report::hex(e->elpPenStyle) + " " + report::num(e->elpWidth) +
                                      " " + report::num(e->elpBrushStyle) + " " +
                                      report::color(e->elpColor) + " " +
                                      report::num(static_cast<long long>(e->elpHatch)) + " " +
                                      report::num(e->elpNumEntries) + list);
    report::line(key + ".size_small", report::num(GetObjectA(p, need - 1, buffer)));
    LOGPEN lp;
    // A LOGPEN is smaller than the fixed part of an EXTLOGPEN, so this shows what a caller gets
    // who treats an extended pen as a plain one.
    report::line(key + ".as_logpen", report::num(GetObjectA(p, sizeof lp, &lp)));
    DeleteObject(p);
  }
  // A hatch brush's style and hatch are kept as given.
  LOGBRUSH hatch = {BS_HATCHED, RGB(1, 2, 3), HS_CROSS};
  HPEN hp = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &hatch, 0, nullptr);
  report::line("ext_pen.hatched", report::handle(hp));
  if (hp) {
    // A plain EXTLOGPEN is large enough here because the pen has no style entries; a styled pen
    // would need the larger buffer used above.
    EXTLOGPEN e;
    memset(&e, 0xAB, sizeof e);
    GetObjectA(hp, sizeof e, &e);
    report::line("ext_pen.hatched.fields", report::hex(e.elpPenStyle) + " " +
                                               report::num(e.elpBrushStyle) + " " +
                                               report::color(e.elpColor) + " " +
                                               report::num(static_cast<long long>(e.elpHatch)));
    DeleteObject(hp);
  }

  // PS_NULL gives the stock null pen however it is asked for.
  const DWORD null_styles[][2] = {
      {PS_COSMETIC | PS_NULL, 1}, {PS_COSMETIC | PS_NULL, 6}, {PS_GEOMETRIC | PS_NULL, 6}};
  for (const auto& n : null_styles) {
    HPEN p = ExtCreatePen(n[0], n[1], &lb, 0, nullptr);
    // Anything but the stock pen prints as a handle, so a failed call and a newly made pen can
    // both be told from the expected answer.
    report::line("ext_pen.null_" + report::hex(n[0]) + "_" + report::num(n[1]),
                 p == GetStockObject(NULL_PEN) ? "stock" : report::handle(p));
  }
  // A style entry of all ones fails with ERROR_INVALID_PARAMETER; a count
  // of all ones fails with no error set.
  const DWORD huge_entry[2] = {0xFFFFFFFFu, 2};
  // Each outcome line in this program follows the same order: arm, the one call under test, then
  // outcome. Keep the three together, so that no other API call can affect the error being
  // reported.
  report::arm();
  report::outcome("ext_pen.entry_all_ones",
                  report::handle(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &lb, 2, huge_entry)));
  // Counts: up to 16 entries, then ERROR_INVALID_PARAMETER; a count past
  // the largest int fails with no error set.
  const DWORD counts[] = {16, 17, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  // Seventeen real entries stand behind the counts 16 and 17, so those two cases differ in the
  // count alone and not in the validity of the data.
  DWORD ones[17];
  for (DWORD& one : ones) one = 1;
  for (DWORD count : counts) {
    report::arm();
    HPEN p = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &lb, count, ones);
    report::outcome("ext_pen.count_" + report::hex(count), report::handle(p));
    // Refused counts give a null handle, so only the pens that were really made are deleted.
    if (p) DeleteObject(p);
  }
  // Brushes: a geometric pen takes a hollow brush; a cosmetic one only a
  // solid brush, failing with no error set.
  LOGBRUSH hollow = {BS_NULL, RGB(1, 2, 3), 0};
  report::arm();
  HPEN geometric_hollow = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &hollow, 0, nullptr);
  report::outcome("ext_pen.geometric_hollow", report::handle(geometric_hollow));
  if (geometric_hollow) {
    // The surface is three rows high and the line runs along the middle one, so a pen 3 wide would
    // reach all of it. Any ink the hollow brush leaves is therefore visible.
    Surface s(6, 3);
    HGDIOBJ old = SelectObject(s.dc, geometric_hollow);
    MoveToEx(s.dc, 0, 1, nullptr);
    LineTo(s.dc, 6, 1);
    // The pen has to leave the context before it is deleted below, since an object still selected
    // is not free to go.
    SelectObject(s.dc, old);
    report::pixels(s.dc, "ext_pen.geometric_hollow.drawn", 0, 0, 6, 3);
    DeleteObject(geometric_hollow);
  }
  report::arm();
  report::outcome("ext_pen.cosmetic_hatched",
                  report::handle(ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &hatch, 0, nullptr)));
}

void brush_records() {
  // Created without pixel data, so its contents are undefined; that does not matter, as only the
  // brush's record is examined and nothing is painted with it. It outlives the loop that uses the
  // pattern brush.
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, nullptr);
  struct Case {
    const char* name;
    HBRUSH brush;
  };
  // The table mixes new brushes with stock ones. The loop deletes them all alike, which stock
  // objects tolerate.
  const Case cases[] = {
      {"solid", CreateSolidBrush(RGB(9, 8, 7))},
      {"hatch", CreateHatchBrush(HS_DIAGCROSS, RGB(1, 2, 3))},
      {"null", static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))},
      {"stock_gray", static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))},
      {"pattern", CreatePatternBrush(pattern)},
  };
  for (const Case& c : cases) {
    const std::string key = std::string("brush.") + c.name;
    LOGBRUSH lb;
    memset(&lb, 0xAB, sizeof lb);
    report::line(key + ".size_null", report::num(GetObjectA(c.brush, 0, nullptr)));
    report::line(key + ".size", report::num(GetObjectA(c.brush, sizeof lb, &lb)));
    // For a pattern brush lbHatch holds a bitmap handle, which varies between runs, so just its
    // presence is reported. For the other styles it is printed as a number, such as the hatch
    // index of the hatch brush.
    std::string hatch = c.brush && lb.lbStyle == BS_PATTERN
                            ? std::string(lb.lbHatch ? "handle" : "null")
                            : report::num(static_cast<long long>(lb.lbHatch));
    report::line(key + ".fields",
                 report::num(lb.lbStyle) + " " + report::color(lb.lbColor) + " " + hatch);
    report::line(key + ".size_small", report::num(GetObjectA(c.brush, sizeof lb - 1, &lb)));
    report::line(key + ".size_w", report::num(GetObjectW(c.brush, sizeof lb, &lb)));
    report::line(key + ".type", report::num(GetObjectType(c.brush)));
    report::line(key + ".unrealize", report::num(UnrealizeObject(c.brush)));
    DeleteObject(c.brush);
  }
  DeleteObject(pattern);
}

void font_records() {
  // Fields not assigned below stay zero, among them the output and clip precision, which are
  // printed too. Most of the others get distinct values, so a swapped or shifted field shows up.
  LOGFONTA asked = {};
  // A negative height asks for the height of the characters and not of the cell, so the sign has
  // to come back unchanged in the record.
  asked.lfHeight = -13;
  asked.lfWidth = 5;
  // Angles are in tenths of a degree: 900 is 90 degrees and 450 is 45. They differ so that the
  // report shows whether each is stored by itself.
  asked.lfEscapement = 900;
  asked.lfOrientation = 450;
  asked.lfWeight = FW_BOLD;
  asked.lfItalic = 1;
  asked.lfUnderline = 1;
  asked.lfStrikeOut = 0;
  asked.lfCharSet = ANSI_CHARSET;
  asked.lfQuality = NONANTIALIASED_QUALITY;
  asked.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  strcpy(asked.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&asked);
  report::line("font.type", report::num(GetObjectType(font)));
  report::line("font.size_null", report::num(GetObjectA(font, 0, nullptr)));
  report::line("font.size_null_w_is_record",
               GetObjectW(font, 0, nullptr) == sizeof(LOGFONTW) ? "yes" : "no");
  LOGFONTA a;
  memset(&a, 0xAB, sizeof a);
  report::line("font.size", report::num(GetObjectA(font, sizeof a, &a)));
  report::line("font.fields", report::num(a.lfHeight) + " " + report::num(a.lfWidth) + " " +
                                  report::num(a.lfEscapement) + " " + report::num(a.lfOrientation) +
                                  " " + report::num(a.lfWeight) + " " + report::num(a.lfItalic) +
                                  " " + report::num(a.lfUnderline) + " " +
                                  report::num(a.lfStrikeOut) + " " + report::num(a.lfCharSet) +
                                  " " + report::num(a.lfOutPrecision) + " " +
                                  report::num(a.lfClipPrecision) + " " + report::num(a.lfQuality) +
                                  " " + report::num(a.lfPitchAndFamily) + " " + a.lfFaceName);
  // A buffer shorter than the record gets as much of it as fits.
  LOGFONTA part;
  memset(&part, 0xAB, sizeof part);
  // Eight bytes hold exactly lfHeight and lfWidth, two 4-byte fields. If the copy stops there,
  // lfEscapement still holds its fill and prints as 0xABABABAB, which is why it is shown in hex.
  report::line("font.size_short", report::num(GetObjectA(font, 8, &part)));
  report::line("font.short_fields", report::num(part.lfHeight) + " " + report::num(part.lfWidth) +
                                        " " + report::hex(static_cast<DWORD>(part.lfEscapement)));
  LOGFONTW w;
  memset(&w, 0xAB, sizeof w);
  report::line("font.size_w_is_record",
               GetObjectW(font, sizeof w, &w) == sizeof(LOGFONTW) ? "yes" : "no");
  std::string face;
  // The cast to char is enough because the face asked for is plain ASCII. The index limit ends the
  // loop even if the array holds no terminator.
  for (int i = 0; i < LF_FACESIZE && w.lfFaceName[i]; ++i)
    face += static_cast<char>(w.lfFaceName[i]);
  report::line("font.fields_w", report::num(w.lfHeight) + " " + report::num(w.lfWeight) + " " +
                                    report::num(w.lfPitchAndFamily) + " " + face);
  DeleteObject(font);
}

void other_records() {
  PALETTEENTRY entries[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
  // LOGPALETTE declares room for a single entry, so the other two are placed straight after it.
  // CreatePalette reads all three as one run, starting at head, and the count of 3 must match.
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[2];
  } log = {{0x300, 3, {entries[0]}}, {entries[1], entries[2]}};
  HPALETTE palette = CreatePalette(&log.head);
  // For a palette GetObject returns the number of entries as a WORD and not the entries
  // themselves. The starting value 0xABCD would remain visible if nothing were written.
  WORD count = 0xABCD;
  report::line("palette.size_null", report::num(GetObjectA(palette, 0, nullptr)));
  report::line("palette.size", report::num(GetObjectA(palette, sizeof count, &count)));
  report::line("palette.count", report::num(count));
  report::line("palette.type", report::num(GetObjectType(palette)));
  report::line("palette.unrealize", report::num(UnrealizeObject(palette)));
  DeleteObject(palette);

  HRGN region = CreateRectRgn(0, 0, 4, 4);
  // Regions and device contexts are not among the kinds GetObject documents a record for; the
  // buffer only gives the calls a valid place to write.
  char buffer[64];
  report::line("region.size", report::num(GetObjectA(region, sizeof buffer, buffer)));
  report::line("region.type", report::num(GetObjectType(region)));
  DeleteObject(region);

  HDC memory = CreateCompatibleDC(nullptr);
  report::line("memory_dc.type", report::num(GetObjectType(memory)));
  report::line("memory_dc.size", report::num(GetObjectA(memory, sizeof buffer, buffer)));
  DeleteDC(memory);
  report::line("window_dc.type", report::num(GetObjectType(window_dc())));

  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  report::line("pen.unrealize", report::num(UnrealizeObject(pen)));
  DeleteObject(pen);
  // From here on the handle value is used after its pen is gone. Do not create GDI objects between
  // the deletion and these calls: a new object could take over the same handle value and answer in
  // its place.
  report::arm();
  report::outcome("deleted.type", report::num(GetObjectType(pen)));
  report::arm();
  report::outcome("deleted.size", report::num(GetObjectA(pen, sizeof buffer, buffer)));
  report::arm();
  report::outcome("deleted.unrealize", report::num(UnrealizeObject(pen)));

  const int stock[] = {WHITE_BRUSH, NULL_BRUSH,      BLACK_PEN, NULL_PEN,
                       SYSTEM_FONT, DEFAULT_PALETTE, DC_BRUSH,  DC_PEN};
  for (int index : stock) {
    HGDIOBJ object = GetStockObject(index);
    report::line("stock" + report::num(index) + ".type", report::num(GetObjectType(object)));
  }
  LOGPEN lp;
  memset(&lp, 0xAB, sizeof lp);
  GetObjectA(GetStockObject(NULL_PEN), sizeof lp, &lp);
  report::line("stock_null_pen.fields", logpen(lp));
  memset(&lp, 0xAB, sizeof lp);
  GetObjectA(GetStockObject(BLACK_PEN), sizeof lp, &lp);
  report::line("stock_black_pen.fields", logpen(lp));
}

void selection() {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  report::arm();
  report::outcome("select.no_dc", report::handle(SelectObject(nullptr, pen)));
  report::arm();
  report::outcome("select.no_object", report::handle(SelectObject(window_dc(), nullptr)));

  // Only the low 32 bits of a handle count.
  Surface s(4, 1);
  // The context is given the altered handle, and the line after next compares what it holds with
  // the unaltered one, which shows whether the upper bits are dropped or stored.
  HGDIOBJ old = SelectObject(s.dc, high(pen));
  report::line("high.select", report::handle(old));
  report::line("high.current_is_low", GetCurrentObject(s.dc, OBJ_PEN) == pen ? "yes" : "no");
  report::line("high.type", report::num(GetObjectType(high(pen))));
  MoveToEx(high(s.dc), 0, 0, nullptr);
  // LineTo leaves out its end point, so this draws columns 0 to 2. Column 3 stays free for the
  // SetPixel test, and the row is reported before that test changes it.
  LineTo(high(s.dc), 3, 0);
  report::pixels(s.dc, "high.line", 0, 0, 4, 1);
  report::line("high.set_pixel", report::color(SetPixel(high(s.dc), 3, 0, RGB(0, 0, 255))));
  report::line("high.get_pixel", report::color(GetPixel(s.dc, 3, 0)));
  // Selecting the old pen back releases the new one; without it the deletion below could not show
  // whether the altered handle really destroys the object.
  SelectObject(s.dc, old);
  report::line("high.delete", report::num(DeleteObject(high(pen))));
  // Asks with the unaltered handle, so the answer tells whether both forms named the same pen.
  report::line("high.deleted_type", report::num(GetObjectType(pen)));
  window_dc();  // registers the class
  HWND window = CreateWindowExA(0, "reference_surface", "objects", WS_OVERLAPPEDWINDOW, 0, 0, 40,
                                40, nullptr, nullptr, nullptr, nullptr);
  // Window handles are managed by a different part of Windows than drawing objects, so they are
  // tested separately.
  report::line("high.window", report::num(IsWindow(high(window))));
  DestroyWindow(window);
}

void current_objects() {
  Surface s(2, 2);
  HPEN pen = CreatePen(PS_DOT, 1, 0);
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  // The previous pen and brush are not kept, because the end of the function selects the stock
  // ones before deleting these two.
  SelectObject(s.dc, pen);
  SelectObject(s.dc, brush);
  struct Case {
    const char* name;
    UINT type;
    HGDIOBJ expected;
  };
  // The extpen case expects the same plain pen as the pen case. Kinds that cannot be selected as a
  // current object, and the type 0, expect null.
  const Case cases[] = {
      {"pen", OBJ_PEN, pen},
      {"extpen", OBJ_EXTPEN, pen},
      {"brush", OBJ_BRUSH, brush},
      {"palette", OBJ_PAL, GetStockObject(DEFAULT_PALETTE)},
      {"font", OBJ_FONT, GetStockObject(SYSTEM_FONT)},
      {"bitmap", OBJ_BITMAP, s.bitmap},
      {"dc", OBJ_DC, nullptr},
      {"memdc", OBJ_MEMDC, nullptr},
      {"region", OBJ_REGION, nullptr},
      {"zero", 0, nullptr},
  };
  for (const Case& c : cases) {
    HGDIOBJ got = GetCurrentObject(s.dc, c.type);
    // A match prints "expected", or "null" where null was the right answer; a mismatch prints the
    // handle itself, so the report shows what came back.
    report::line(std::string("current.") + c.name,
                 got == c.expected ? (got ? "expected" : "null") : report::handle(got));
  }
  // Nothing is ever selected into this context, so its answers are the defaults of a new one. Its
  // bitmap is a system default and is not deleted.
  HDC fresh = CreateCompatibleDC(nullptr);
  HGDIOBJ default_bitmap = GetCurrentObject(fresh, OBJ_BITMAP);
  BITMAP bm = {};
  GetObjectA(default_bitmap, sizeof bm, &bm);
  report::line("current.fresh_bitmap", report::num(bm.bmWidth) + "x" + report::num(bm.bmHeight) +
                                           " " + report::num(bm.bmBitsPixel));
  report::line("current.fresh_pen",
               GetCurrentObject(fresh, OBJ_PEN) == GetStockObject(BLACK_PEN) ? "black" : "other");
  report::line(
      "current.fresh_brush",
      GetCurrentObject(fresh, OBJ_BRUSH) == GetStockObject(WHITE_BRUSH) ? "white" : "other");
  DeleteDC(fresh);
  report::line("current.no_dc", report::handle(GetCurrentObject(nullptr, OBJ_PEN)));
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

std::string state(HDC dc) {
  POINT p = {};
  // The position is read by moving to 0,0, which hands back the old point, and then moving back to
  // it. Both calls are needed, or taking a snapshot would itself change the state being reported.
  MoveToEx(dc, 0, 0, &p);
  MoveToEx(dc, p.x, p.y, nullptr);
  LOGPEN lp = {};
  // The record is cleared and not filled with 0xAB, so an unreadable pen shows as black. A LOGPEN
  // suits the pens used in this function's callers, which come from CreatePen or stock.
  GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof lp, &lp);
  LOGBRUSH lb = {};
  GetObjectA(GetCurrentObject(dc, OBJ_BRUSH), sizeof lb, &lb);
  return report::color(GetTextColor(dc)) + " " + report::color(GetBkColor(dc)) + " " +
         report::num(GetBkMode(dc)) + " " + report::num(GetROP2(dc)) + " " + report::num(p.x) +
         "," + report::num(p.y) + " pen=" + report::color(lp.lopnColor) +
         " brush=" + report::color(lb.lbColor);
}

void saved_states() {
  Surface s(6, 2);
  HDC dc = s.dc;
  report::line("save.initial", state(dc));
  // Level 1 holds the untouched context. Level 2 below adds the new pen, brush, colours, modes,
  // position and clip, and level 3 differs from it only in the text colour.
  report::line("save.first", report::num(SaveDC(dc)));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkColor(dc, RGB(4, 5, 6));
  SetBkMode(dc, TRANSPARENT);
  SetROP2(dc, R2_XORPEN);
  MoveToEx(dc, 3, 1, nullptr);
  HRGN clip = CreateRectRgn(0, 0, 2, 2);
  SelectClipRgn(dc, clip);
  report::line("save.second", report::num(SaveDC(dc)));
  SetTextColor(dc, RGB(7, 8, 9));
  report::line("save.third", report::num(SaveDC(dc)));
  report::line("save.changed", state(dc));
  // The stock pen and brush are selected after the last save, so the first successful restore has
  // something visible to undo.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));

  struct Step {
    const char* name;
    int level;
  };
  // Three levels exist at the start. 0 names none, 4 is one too many and -4 reaches below the
  // first. Then -1 restores level 3 and leaves two, and 1 restores level 1 and discards both.
  // After that level 2 no longer exists and -1 finds nothing saved. The order of the steps is
  // therefore part of the test.
  const Step steps[] = {{"zero", 0},     {"beyond", 4}, {"beyond_relative", -4}, {"relative", -1},
                        {"absolute", 1}, {"gone", 2},   {"empty_relative", -1}};
  for (const Step& step : steps) {
    report::arm();
    const BOOL ok = RestoreDC(dc, step.level);
    report::outcome(std::string("restore.") + step.name, report::num(ok));
    // Printed after refused calls as well, to show that they leave the context as it was.
    report::line(std::string("restore.") + step.name + ".state", state(dc));
  }
  // After the restore to level 1 the clip is gone again.
  RECT all = {0, 0, 6, 2};
  // The clip covered columns 0 and 1 only, so a fill that reaches all six columns proves that it
  // no longer applies.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  report::pixels(dc, "restore.clip_after", 0, 0, 6, 2);
  // With every level used up, the number returned shows whether counting starts again at 1. The
  // restore that follows removes this level, so the tests below begin with nothing saved.
  report::line("restore.next_save", report::num(SaveDC(dc)));
  RestoreDC(dc, -1);

  // Restoring the level that holds the clip brings it back.
  s.clear(RGB(255, 255, 255));
  // SelectClipRgn works on a copy of the region, so the same clip can be selected again here and
  // deleted later. The clear above comes first, while the whole surface can still be painted.
  SelectClipRgn(dc, clip);
  SaveDC(dc);
  SelectClipRgn(dc, nullptr);
  RestoreDC(dc, -1);
  // With the clip restored, this fill darkens just columns 0 and 1 and leaves the other four
  // white.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectClipRgn(dc, nullptr);  // pixels outside a clip are not read back
  report::pixels(dc, "restore.clip_back", 0, 0, 6, 2);
  DeleteObject(clip);
  // Brush and pen can go now: the restore to level 1 took them out of the context, and no saved
  // level refers to them any more.
  DeleteObject(brush);
  DeleteObject(pen);

  // A selection a saved state holds keeps its object as a selection does:
  // deleting the pen now only marks it, and restoring brings it back.
  HPEN saved_pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(dc, saved_pen);
  SaveDC(dc);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  report::line("save.delete_saved_pen", report::num(DeleteObject(saved_pen)));
  // The type shows whether the handle is still alive after the deletion, while the saved level is
  // the only thing that refers to the pen.
  report::line("save.delete_saved_pen.type", report::num(GetObjectType(saved_pen)));
  RestoreDC(dc, -1);
  report::line("save.delete_saved_pen.restored", state(dc));
  // Removes the last selection of the pen, so the type asked for next tells whether the postponed
  // deletion has then taken place.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  report::line("save.delete_saved_pen.after_deselect", report::num(GetObjectType(saved_pen)));

  report::arm();
  report::outcome("save.no_dc", report::num(SaveDC(nullptr)));
  report::arm();
  report::outcome("restore.no_dc", report::num(RestoreDC(nullptr, -1)));
}

}  // namespace

// The command line goes to begin before any result is reported. The functions pass nothing to one
// another, so their order decides the order of the report lines; within a function the steps often
// depend on those before them.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  bitmap_records();
  pen_records();
  ext_pen_records();
  brush_records();
  font_records();
  other_records();
  selection();
  current_objects();
  saved_states();
  return 0;
}
