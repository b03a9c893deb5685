// Logical palettes on the true-colour display: entries read, set, animated
// (PC_RESERVED entries only) and resized, the nearest entry to a colour,
// GetNearestColor, the system palette a 32-bit display has (none), a
// selected palette changed under a context, and how colour references with
// a high byte (palette indices, DIBINDEX, other flags) are painted.
#include <windows.h>

#include <string.h>

#include <string>

#include "report.h"
#include "surface.h"

namespace {

// Formats each entry as red,green,blue,flags with a space between entries. It reads exactly n
// entries, so callers pass the count the system returned rather than the count they asked for; n
// of 0 gives an empty string without touching e.
std::string entries_text(const PALETTEENTRY* e, UINT n) {
  std::string text;
  for (UINT i = 0; i < n; ++i) {
    if (i) text += " ";
    text += report::num(e[i].peRed) + "," + report::num(e[i].peGreen) + "," +
            report::num(e[i].peBlue) + "," + report::num(e[i].peFlags);
  }
  return text;
}

// A palette of four entries, the second and fourth PC_RESERVED.
HPALETTE make_palette() {
  // LOGPALETTE declares room for one entry only, so the other three follow it directly in the same
  // struct. The count of 4 in the header must match 1 + 3, because CreatePalette reads that many
  // entries onward from the head.
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[3];
  } log = {{0x300, 4, {{10, 20, 30, 0}}},
           {{40, 50, 60, PC_RESERVED},
            {70, 80, 90, PC_NOCOLLAPSE},
            {100, 110, 120, PC_RESERVED | PC_NOCOLLAPSE}}};
  return CreatePalette(&log.head);
}

// Asks for eight entries, more than the 2, 4 or 6 the palettes here hold, so the returned count is
// the palette's own size. The 0xAB fill makes an entry that was counted but not written show up as
// 171,171,171,171.
void all_entries(HPALETTE palette, const std::string& key) {
  PALETTEENTRY e[8];
  memset(e, 0xAB, sizeof e);
  const UINT n = GetPaletteEntries(palette, 0, 8, e);
  report::line(key + ".count", report::num(n));
  report::line(key + ".entries", entries_text(e, n));
}

void reading() {
  HPALETTE palette = make_palette();
  all_entries(palette, "get.all");
  // A null buffer asks for the palette's size instead of its entries; the second call shows
  // whether a nonzero start changes the answer.
  report::line("get.size_start0", report::num(GetPaletteEntries(palette, 0, 0, nullptr)));
  report::line("get.size_start2", report::num(GetPaletteEntries(palette, 2, 5, nullptr)));
  struct Case {
    const char* name;
    UINT start, count;
  };
  // With four entries, "middle" lies wholly inside, "cut" starts on the last entry and asks for
  // five, "at_end" starts one past the last, and "past_end" starts further out.
  const Case cases[] = {{"middle", 1, 2}, {"cut", 3, 5}, {"at_end", 4, 1}, {"past_end", 9, 1}};
  for (const Case& c : cases) {
    PALETTEENTRY e[8];
    memset(e, 0xAB, sizeof e);
    const UINT n = GetPaletteEntries(palette, c.start, c.count, e);
    report::line(std::string("get.") + c.name, report::num(n) + " " + entries_text(e, n));
  }
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  PALETTEENTRY e[20];
  const UINT n = GetPaletteEntries(stock, 0, 20, e);
  report::line("get.stock", report::num(n) + " " + entries_text(e, n));
  report::arm();
  // The call under test is an argument, so it runs after arm and before outcome is entered.
  report::outcome("get.stale",
                  report::num(GetPaletteEntries(
                      reinterpret_cast<HPALETTE>(static_cast<uintptr_t>(0x1234)), 0, 1, e)));
  DeleteObject(palette);
}

void writing() {
  HPALETTE palette = make_palette();
  const PALETTEENTRY fresh[5] = {
      {1, 1, 1, 0}, {2, 2, 2, PC_RESERVED}, {3, 3, 3, PC_EXPLICIT}, {4, 4, 4, 0}, {5, 5, 5, 0}};
  report::arm();
  // Starting at 2 leaves room for fresh[0] and fresh[1] only. Reading the whole palette back also
  // shows that entries 0 and 1 kept their values.
  report::outcome("set.cut", report::num(SetPaletteEntries(palette, 2, 5, fresh)));
  all_entries(palette, "set.cut");
  report::line("set.past_end", report::num(SetPaletteEntries(palette, 4, 1, fresh)));
  report::line("set.stock",
               report::num(SetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)),
                                             0, 1, fresh)));

  // Only the entries that are PC_RESERVED now change, and they take the
  // new entries' flags.
  HPALETTE animated = make_palette();
  // Entries 1 and 3 start out reserved. Entry 1 becomes 201 and loses its reserved flag, entry 3
  // becomes 203 and keeps it. Entry 2 stays 70,80,90 although its source is reserved, since the
  // flag already in the palette decides.
  const PALETTEENTRY moving[4] = {{200, 200, 200, 0},
                                  {201, 201, 201, 0},
                                  {202, 202, 202, PC_RESERVED},
                                  {203, 203, 203, PC_RESERVED}};
  report::arm();
  report::outcome("animate.all", report::num(AnimatePalette(animated, 0, 4, moving)));
  all_entries(animated, "animate.all");
  // Only slot 3 is in range, and it takes moving[0], whose flags are 0, so no reserved entry is
  // left afterwards.
  report::line("animate.cut", report::num(AnimatePalette(animated, 3, 4, moving)));
  all_entries(animated, "animate.cut");
  report::line("animate.past_end", report::num(AnimatePalette(animated, 4, 1, moving)));
  DeleteObject(animated);

  // This palette still carries the entries written by set.cut; it grows from four to six and then
  // shrinks to two.
  report::line("resize.grow", report::num(ResizePalette(palette, 6)));
  all_entries(palette, "resize.grow");
  // For a palette GetObject writes a WORD holding the entry count. Starting at 0 keeps the printed
  // value defined if the call fails.
  WORD count = 0;
  GetObjectA(palette, sizeof count, &count);
  report::line("resize.grow.object_count", report::num(count));
  report::line("resize.shrink", report::num(ResizePalette(palette, 2)));
  all_entries(palette, "resize.shrink");
  report::arm();
  report::outcome(
      "resize.stale",
      report::num(ResizePalette(reinterpret_cast<HPALETTE>(static_cast<uintptr_t>(0x1234)), 1)));
  DeleteObject(palette);
}

void nearest() {
  HPALETTE palette = make_palette();
  const PALETTEENTRY set[4] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 4, 4, 0}};
  SetPaletteEntries(palette, 0, 4, set);
  // The colour's high byte plays no part; the first of equally near
  // entries wins.
  const COLORREF colors[] = {RGB(1, 1, 1), RGB(3, 3, 3),    RGB(3, 4, 2),        RGB(255, 255, 255),
                             RGB(0, 0, 0), PALETTEINDEX(2), PALETTERGB(3, 3, 3), 0x10000002};
  for (COLORREF c : colors)
    report::line("nearest_index." + report::hex(c),
                 report::num(GetNearestPaletteIndex(palette, c)));
  report::arm();
  report::outcome("nearest_index.stale",
                  report::hex(GetNearestPaletteIndex(
                      reinterpret_cast<HPALETTE>(static_cast<uintptr_t>(0x1234)), 0)));

  Surface s(4, 1);
  HPALETTE old = SelectPalette(s.dc, palette, FALSE);
  // Index 7 lies beyond the four entries, and 9,9,9 matches none of them.
  const COLORREF refs[] = {PALETTEINDEX(1), PALETTEINDEX(7), PALETTERGB(3, 3, 3),
                           RGB(9, 9, 9),    0x10000002,      DIBINDEX(2)};
  for (COLORREF c : refs) {
    SetPixel(s.dc, 0, 0, c);
    // The first colour is what GetNearestColor answers, the second what SetPixel really painted
    // for the same reference.
    report::line("nearest_color." + report::hex(c), report::color(GetNearestColor(s.dc, c)) + " " +
                                                        report::color(GetPixel(s.dc, 0, 0)));
  }
  report::arm();
  report::outcome(
      "nearest_color.stale",
      report::color(GetNearestColor(reinterpret_cast<HDC>(static_cast<uintptr_t>(0x1234)), 0)));

  // A selected palette changed is seen by the next drawing call.
  ResizePalette(palette, 1);
  // One entry remains, so index 3 is now out of range. Pixels 1, 2 and 3 then hold that case,
  // entry 0 after it turned red, and a brush made from entry 0.
  SetPixel(s.dc, 1, 0, PALETTEINDEX(3));
  const PALETTEENTRY red = {255, 0, 0, 0};
  SetPaletteEntries(palette, 0, 1, &red);
  SetPixel(s.dc, 2, 0, PALETTEINDEX(0));
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(0));
  RECT r = {3, 0, 4, 1};
  FillRect(s.dc, &r, brush);
  DeleteObject(brush);
  report::pixels(s.dc, "changed_while_selected", 1, 0, 3, 1);
  report::line("unrealize_selected", report::num(UnrealizeObject(palette)));
  // Tried while the palette is still selected. The delete after the old palette is restored frees
  // it if this one was refused.
  report::line("delete_selected", report::num(DeleteObject(palette)));
  SelectPalette(s.dc, old, FALSE);
  DeleteObject(palette);
}

void system_palette() {
  Surface s(2, 1);
  PALETTEENTRY e[4];
  memset(e, 0xAB, sizeof e);
  report::arm();
  report::outcome("system.null", report::num(GetSystemPaletteEntries(s.dc, 0, 256, nullptr)));
  report::arm();
  report::outcome("system.buffer", report::num(GetSystemPaletteEntries(s.dc, 0, 4, e)));
  report::line("system.window", report::num(GetSystemPaletteEntries(window_dc(), 0, 4, e)));
}

// How a colour reference with a high byte paints, by SetPixel, a brush and
// a pen, on a 32-bit surface and on a monochrome bitmap.
void flagged_colors() {
  Surface s(3, 1);
  // Many of these share the low bytes 123456, so a difference between their results comes from the
  // high byte alone.
  const COLORREF refs[] = {0x00123456, 0x01000003, 0x010000FF, 0x02123456, 0x03123456,
                           0x04123456, 0x10123456, 0x10FF0003, 0x10FF0000, 0x11FF0003,
                           0x20123456, 0x80123456, 0xFF123456, 0xFE123456};
  for (COLORREF c : refs) {
    const COLORREF set = SetPixel(s.dc, 0, 0, c);
    HBRUSH brush = CreateSolidBrush(c);
    RECT r = {1, 0, 2, 1};
    FillRect(s.dc, &r, brush);
    DeleteObject(brush);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(s.dc, pen);
    // LineTo leaves out its end point, so a line from 2 to 3 paints pixel 2 only. The surface is
    // not cleared between colours, so a call that draws nothing leaves the previous colour to be
    // read.
    MoveToEx(s.dc, 2, 0, nullptr);
    LineTo(s.dc, 3, 0);
    SelectObject(s.dc, old);
    DeleteObject(pen);
    report::line("flagged." + report::hex(c), report::color(set) + " " +
                                                  report::color(GetPixel(s.dc, 0, 0)) + " " +
                                                  report::color(GetPixel(s.dc, 1, 0)) + " " +
                                                  report::color(GetPixel(s.dc, 2, 0)));
  }
  HDC mono = CreateCompatibleDC(nullptr);
  // The bitmap starts with undefined bits, so only pixel 0, written just before, is read.
  HBITMAP bitmap = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mono, bitmap);
  const COLORREF mono_refs[] = {DIBINDEX(0), DIBINDEX(1), DIBINDEX(2), PALETTEINDEX(19)};
  for (COLORREF c : mono_refs) {
    SetPixel(mono, 0, 0, c);
    report::line("flagged_mono." + report::hex(c), report::color(GetPixel(mono, 0, 0)));
  }
  SelectObject(mono, old);
  DeleteObject(bitmap);
  DeleteDC(mono);
}

// DIBINDEX on DIB sections: an entry of the colour table (entry 0 past its
// end), black where the section has none.
void dib_indices() {
  const int depths[] = {1, 4, 8, 32};
  for (int bits : depths) {
    struct {
      BITMAPINFOHEADER head;
      RGBQUAD colors[256];
    } info = {};
    info.head.biSize = sizeof info.head;
    info.head.biWidth = 4;
    info.head.biHeight = 1;
    info.head.biPlanes = 1;
    info.head.biBitCount = static_cast<WORD>(bits);
    // RGBQUAD stores blue first, so entry 3 is red 3, green 13, blue 23. Red equals the index and
    // identifies the entry; entry 0 is 0,10,20, which keeps a fall back to it distinct from black.
    for (int i = 0; i < 256; ++i)
      info.colors[i] = {static_cast<BYTE>(20 + i % 200), static_cast<BYTE>(10 + i % 200),
                        static_cast<BYTE>(i), 0};
    void* pixels = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                       DIB_RGB_COLORS, &pixels, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    // Index 3 is past the end of the two-entry table at 1 bit, and 255 is past the end at 1 and 4
    // bits but is the last entry at 8.
    const COLORREF refs[] = {DIBINDEX(0), DIBINDEX(1), DIBINDEX(3), DIBINDEX(255)};
    for (COLORREF c : refs) {
      const COLORREF set = SetPixel(dc, 0, 0, c);
      report::line("dib" + report::num(bits) + "." + report::hex(c),
                   report::color(set) + " " + report::color(GetPixel(dc, 0, 0)));
    }
    // The section must leave the context before it is deleted; its pixel memory goes with it.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before the groups because they all report through it. Results are only written out, so
  // the exit code is 0 whatever they are.
  report::begin(argc, argv);
  reading();
  writing();
  nearest();
  system_palette();
  flagged_colors();
  dib_indices();
  return 0;
}
