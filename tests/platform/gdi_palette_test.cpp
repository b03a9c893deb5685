// Logical palettes: reading, setting, animating and resizing entries, the
// nearest entry and colour, and a palette changed while contexts hold it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "windows.h"

namespace {

// Joins n entries as "red,green,blue,flags" with a space between entries. A count of 0 gives an
// empty string without reading e, so a read that returned nothing compares equal to "".
std::string text(const PALETTEENTRY* e, UINT n) {
  std::string s;
  for (UINT i = 0; i < n; ++i) {
    if (i) s += " ";
    s += std::to_string(e[i].peRed) + "," + std::to_string(e[i].peGreen) + "," +
         std::to_string(e[i].peBlue) + "," + std::to_string(e[i].peFlags);
  }
  return s;
}

// Four entries, the second and fourth PC_RESERVED.
HPALETTE four_entries() {
  // LOGPALETTE already declares one entry at its end, so room for three more makes four.
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 4;
  const PALETTEENTRY e[4] = {{10, 20, 30, 0},
                             {40, 50, 60, PC_RESERVED},
                             {70, 80, 90, PC_NOCOLLAPSE},
                             {100, 110, 120, PC_RESERVED | PC_NOCOLLAPSE}};
  std::memcpy(lp->palPalEntry, e, sizeof e);
  return CreatePalette(lp);
}

// Reads at most 8 entries, enough for the palettes compared here (six at the longest); a longer
// one would be cut. Only the n entries reported as read reach text, since the rest of e is
// uninitialised.
std::string all(HPALETTE palette) {
  PALETTEENTRY e[8];
  UINT n = GetPaletteEntries(palette, 0, 8, e);
  return text(e, n);
}

// Gives a handle whose palette is already deleted, for the calls that must fail. Nothing is left
// for the caller to free.
HPALETTE stale() {
  HPALETTE p = four_entries();
  DeleteObject(p);
  return p;
}

TEST(GdiPalette, EntriesAreReadWithCountsCutToThePalette) {
  HPALETTE p = four_entries();
  struct Case {
    UINT start, count;
    UINT got;
    const char* entries;
  };
  // The count is cut to what lies after start: start 3, count 5 leaves 4 - 3 = 1. In the last
  // case, 4 - 0xFFFFFFFF would wrap to 5 in 32 bits, so start has to be checked against the size
  // before subtracting.
  const Case cases[] = {
      {0, 8, 4, "10,20,30,0 40,50,60,1 70,80,90,4 100,110,120,5"},
      {1, 2, 2, "40,50,60,1 70,80,90,4"},
      {3, 5, 1, "100,110,120,5"},
      {4, 1, 0, ""},
      {0xFFFFFFFF, 0xFFFFFFFF, 0, ""},  // no wrap past the end
  };
  for (const Case& k : cases) {
    PALETTEENTRY e[8];
    const UINT n = GetPaletteEntries(p, k.start, k.count, e);
    EXPECT_EQ(n, k.got) << k.start;
    EXPECT_EQ(text(e, n), k.entries) << k.start;
  }
  // With no buffer: the palette's size, whatever the start.
  EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 4u);
  EXPECT_EQ(GetPaletteEntries(p, 2, 5, nullptr), 4u);
  EXPECT_EQ(GetPaletteEntries(p, 9, 1, nullptr), 4u);
  PALETTEENTRY e[20];
  EXPECT_EQ(GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, e),
            20u);
  EXPECT_EQ(text(e + 19, 1), "255,255,255,0");
  // A marker value: the failed read must leave the last error alone, and so must the create and
  // delete that stale() does before it.
  SetLastError(0xBEEF);
  EXPECT_EQ(GetPaletteEntries(stale(), 0, 1, e), 0u);
  EXPECT_EQ(GetLastError(), 0xBEEFu);
  DeleteObject(p);
}

TEST(GdiPalette, SetAnimateAndResizeChangeOnlyWhatTheyMay) {
  HPALETTE p = four_entries();
  const PALETTEENTRY fresh[5] = {
      {1, 1, 1, 0}, {2, 2, 2, PC_RESERVED}, {3, 3, 3, PC_EXPLICIT}, {4, 4, 4, 0}, {5, 5, 5, 0}};
  // Only entries 2 and 3 remain from start 2, so fresh[0] and fresh[1] are stored and the other
  // three ignored. Flags are replaced along with the colour: entry 3 goes from 5 to 1.
  EXPECT_EQ(SetPaletteEntries(p, 2, 5, fresh), 2u);
  EXPECT_EQ(all(p), "10,20,30,0 40,50,60,1 1,1,1,0 2,2,2,1");
  EXPECT_EQ(SetPaletteEntries(p, 4, 1, fresh), 0u);
  EXPECT_EQ(SetPaletteEntries(p, 0, 1, nullptr), 0u);
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(SetPaletteEntries(stock, 0, 1, fresh), 0u);
  EXPECT_FALSE(ResizePalette(stock, 30));
  EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u);

  // Only entries that are PC_RESERVED now take the new colour and flags:
  // entry 3 stops being reserved, so the second call leaves it.
  const PALETTEENTRY moving[4] = {
      {200, 200, 200, 0}, {201, 201, 201, 0}, {202, 202, 202, PC_RESERVED}, {203, 203, 203, 0}};
  EXPECT_TRUE(AnimatePalette(p, 0, 4, moving));
  EXPECT_EQ(all(p), "10,20,30,0 201,201,201,0 1,1,1,0 203,203,203,0");
  // Entry 3 is the only one in range, and it would take moving[0]. It is no longer reserved, so
  // nothing changes, yet the call succeeds; it fails below, where the start is past the end.
  EXPECT_TRUE(AnimatePalette(p, 3, 4, moving));
  EXPECT_EQ(all(p), "10,20,30,0 201,201,201,0 1,1,1,0 203,203,203,0");
  EXPECT_FALSE(AnimatePalette(p, 4, 1, moving));

  EXPECT_TRUE(ResizePalette(p, 6));
  EXPECT_EQ(all(p), "10,20,30,0 201,201,201,0 1,1,1,0 203,203,203,0 0,0,0,0 0,0,0,0");
  // For a palette, GetObject gives just the entry count as a WORD, hence the result of 2 bytes.
  WORD count = 0;
  EXPECT_EQ(GetObjectA(p, sizeof count, &count), 2);
  EXPECT_EQ(count, 6);
  EXPECT_TRUE(ResizePalette(p, 1));
  EXPECT_EQ(all(p), "10,20,30,0");
  EXPECT_FALSE(ResizePalette(p, 0));
  EXPECT_FALSE(ResizePalette(p, 1025));
  EXPECT_EQ(all(p), "10,20,30,0");
  EXPECT_FALSE(ResizePalette(stale(), 2));
  EXPECT_FALSE(AnimatePalette(stale(), 0, 1, moving));
  EXPECT_EQ(SetPaletteEntries(stale(), 0, 1, fresh), 0u);
  DeleteObject(p);
}

TEST(GdiPalette, NearestIndexIgnoresTheHighByteAndPrefersTheFirst) {
  HPALETTE p = four_entries();
  // Entries 2 and 3 are the same colour, so a tie must go to the lower index.
  const PALETTEENTRY set[4] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {3, 3, 3, 0}};
  SetPaletteEntries(p, 0, 4, set);
  struct Case {
    COLORREF color;
    UINT index;
  };
  // By squared distance, RGB(3, 4, 2) is 2 from entry 2 and 5 from entry 1. PALETTEINDEX(2) is not
  // taken as an index here: without its high byte it is red 2, green 0, blue 0, which is 3 from
  // entry 0 and 8 from entry 1, so the answer is 0.
  const Case cases[] = {{RGB(1, 1, 1), 0},        {RGB(3, 3, 3), 2}, {RGB(3, 4, 2), 2},
                        {RGB(255, 255, 255), 2},  {RGB(0, 0, 0), 0}, {PALETTEINDEX(2), 0},
                        {PALETTERGB(2, 2, 2), 1}, {0xFF020202, 1}};
  for (const Case& k : cases)
    EXPECT_EQ(GetNearestPaletteIndex(p, k.color), k.index) << std::hex << k.color;
  EXPECT_EQ(GetNearestPaletteIndex(stale(), 0), CLR_INVALID);
  DeleteObject(p);
}

// A context that holds a palette sees it change at its next drawing call:
// the palette's pixels move when it is resized, and pens and brushes made
// for the old entries are made again.
TEST(GdiPalette, ASelectedPaletteChangedIsSeenByTheNextDrawing) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(8, 1, 1, 32, nullptr);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HPALETTE p = four_entries();
  HPALETTE old = SelectPalette(dc, p, FALSE);
  // Brush and pen name an entry, not a colour, so what they paint depends on the palette selected
  // in the context.
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(2));
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(2));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  // Paints pixel x with the brush and x + 1 with the pen; LineTo leaves out its end point, so x +
  // 2 stays free for the next step.
  auto draw = [&](int x) {
    PatBlt(dc, x, 0, 1, 1, PATCOPY);
    MoveToEx(dc, x + 1, 0, nullptr);
    LineTo(dc, x + 2, 0);
  };
  draw(0);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(70, 80, 90));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(70, 80, 90));
  ASSERT_TRUE(ResizePalette(p, 300));  // the entries move in memory
  const PALETTEENTRY red = {255, 0, 0, 0};
  // Neither brush nor pen is selected again after this, so the next draw turns red only if the
  // context notices the change itself.
  EXPECT_EQ(SetPaletteEntries(p, 2, 1, &red), 1u);
  draw(2);
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(255, 0, 0));
  // Entry 299 was added by the resize and never set, so it is black.
  EXPECT_EQ(SetPixel(dc, 4, 0, PALETTEINDEX(299)), RGB(0, 0, 0));
  ASSERT_TRUE(ResizePalette(p, 2));  // index 2 is now past the end: entry 0
  draw(5);
  EXPECT_EQ(GetPixel(dc, 5, 0), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dc, 6, 0), RGB(10, 20, 30));
  EXPECT_EQ(GetNearestColor(dc, PALETTEINDEX(1)), RGB(40, 50, 60));
  // This colour is in neither palette entry but comes back unchanged: a plain RGB is not matched
  // to the palette on a 32-bit surface.
  EXPECT_EQ(GetNearestColor(dc, RGB(7, 8, 9)), RGB(7, 8, 9));
  EXPECT_EQ(GetNearestColor(nullptr, 0), CLR_INVALID);
  EXPECT_TRUE(UnrealizeObject(p));
  EXPECT_FALSE(DeleteObject(p));  // still selected
  // The old objects go back first, because a palette still selected cannot be deleted; once it is
  // out, the same DeleteObject succeeds.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  SelectPalette(dc, old, FALSE);
  EXPECT_TRUE(DeleteObject(p));
  DeleteObject(pen);
  DeleteObject(brush);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(GdiPalette, ATrueColourDisplayHasNoSystemPalette) {
  HDC dc = CreateCompatibleDC(nullptr);
  PALETTEENTRY e[4];
  // A known fill, so the check of peRed below can show that the call wrote nothing to the buffer.
  std::memset(e, 0xAB, sizeof e);
  SetLastError(0xBEEF);
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 4, e), 0u);
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 0xBEEFu);
  EXPECT_EQ(e[0].peRed, 0xAB);
  DeleteDC(dc);
}

}  // namespace
