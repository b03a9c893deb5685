// Object rules of the drawing services: stock objects, selection results,
// deletion of selected objects, stale and wrong-type handles, pen and
// bitmap creation limits, and what GetObjectA reports.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/handles.h"
#include "gdi/dc.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

using zorvic::Kind;
using zorvic::handles::live_count;

// Each row is fetched twice and must give the same handle, then passed to DeleteObject, which has
// to report success and still leave the object in place. Later tests lean on this: they compare
// against GetStockObject results and may delete a stock handle without harm.
TEST(GdiObjects, StockObjectsAreMadeOnceNamedAndNeverDeleted) {
  struct Case {
    int index;
    DWORD type;
    const char* name;
  };
  const Case cases[] = {
      {WHITE_BRUSH, OBJ_BRUSH, "WHITE_BRUSH"}, {LTGRAY_BRUSH, OBJ_BRUSH, "LTGRAY_BRUSH"},
      {GRAY_BRUSH, OBJ_BRUSH, "GRAY_BRUSH"},   {DKGRAY_BRUSH, OBJ_BRUSH, "DKGRAY_BRUSH"},
      {BLACK_BRUSH, OBJ_BRUSH, "BLACK_BRUSH"}, {NULL_BRUSH, OBJ_BRUSH, "NULL_BRUSH"},
      {WHITE_PEN, OBJ_PEN, "WHITE_PEN"},       {BLACK_PEN, OBJ_PEN, "BLACK_PEN"},
      {NULL_PEN, OBJ_PEN, "NULL_PEN"},         {DEFAULT_PALETTE, OBJ_PAL, "DEFAULT_PALETTE"},
      {DC_BRUSH, OBJ_BRUSH, "DC_BRUSH"},       {DC_PEN, OBJ_PEN, "DC_PEN"},
  };
  for (const Case& k : cases) {
    HGDIOBJ h = GetStockObject(k.index);
    ASSERT_NE(h, nullptr) << k.name;
    EXPECT_EQ(GetStockObject(k.index), h) << k.name;
    EXPECT_EQ(GetObjectType(h), k.type) << k.name;
    EXPECT_EQ(zorvic::trace::handle_name(h), k.name);
    EXPECT_TRUE(DeleteObject(h)) << k.name;
    EXPECT_EQ(GetObjectType(h), k.type) << k.name << " survives DeleteObject";
  }
  // Stock indexes run from WHITE_BRUSH (0) to DC_PEN (19). 9 is the gap between NULL_PEN (8) and
  // the first stock font (10), while -1 and 20 lie just outside each end.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(20), nullptr);

  struct Colour {
    int index;
    COLORREF color;
  };
  const Colour colours[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                            {LTGRAY_BRUSH, RGB(192, 192, 192)},
                            {GRAY_BRUSH, RGB(128, 128, 128)},
                            {DKGRAY_BRUSH, RGB(64, 64, 64)},
                            {BLACK_BRUSH, RGB(0, 0, 0)}};
  for (const Colour& k : colours) {
    LOGBRUSH lb{};
    // The return value is the number of bytes copied. It is asserted rather than expected because
    // the two field checks mean nothing on a record that was not filled.
    ASSERT_EQ(GetObjectA(GetStockObject(k.index), sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, k.color) << k.index;
  }
  LOGBRUSH lb{};
  GetObjectA(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
}

// A new memory context already holds BLACK_PEN, WHITE_BRUSH and a small default bitmap. The first
// round of selections must hand those back, and the second round must hand back the test's own
// objects, each matched by kind and not by the order of the calls.
TEST(GdiObjects, SelectReturnsThePreviousObjectOfItsKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  // GetStockObject has no index for the default bitmap, so its handle is read from the context
  // before anything replaces it. It is needed again to deselect the test's bitmap.
  HGDIOBJ stock_bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, bitmap), stock_bitmap);
  // These three selections also release the test's objects. Without them the pen and brush would
  // only be marked by DeleteObject, and the bitmap's deletion would be refused.
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_EQ(SelectObject(dc, stock_bitmap), bitmap);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(NULL_PEN));
  EXPECT_EQ(GetCurrentObject(dc, 99), nullptr);
  // Null, stale and unselectable handles fail and change nothing.
  HGDIOBJ bad[] = {nullptr, reinterpret_cast<HGDIOBJ>(0xDEAD), GetStockObject(DEFAULT_PALETTE), dc};
  // The last two entries are live handles of the wrong sort: a palette goes in through
  // SelectPalette, and a context is not selectable at all. The check on OBJ_PEN after the loop
  // shows that the current pen was left alone.
  for (HGDIOBJ h : bad) EXPECT_EQ(SelectObject(dc, h), nullptr) << zorvic::trace::handle_name(h);
  EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(NULL_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(SelectObject(dc, pen), nullptr);  // stale now
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  // Null is accepted as a source context, as the first line of this test shows, but a non-null
  // handle that names no context is refused.
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(0xDEAD)), nullptr);
}

// Deleting a selected pen or brush succeeds but only marks it, and it is freed when the last
// context holding it lets go. The pen sits in both a and b and so needs two deselections, while
// the brush sits in a alone and needs one.
TEST(GdiObjects, SelectedPenAndBrushGoOnlyWhenDeselected) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  SelectObject(a, bitmap);
  // Taken before the test's pen is made, so the comparison further down can show that the marked
  // pen really left the table. A relative count is needed because stock pens are live as well.
  int pens = live_count(Kind::pen);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(a, pen);
  SelectObject(b, pen);
  SelectObject(a, brush);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(pen));  // still only marked
  // Still usable while selected.
  POINT pts[2] = {{0, 2}, {4, 2}};
  // The line runs along row 2 from x = 0, and the fill below covers only pixel (0, 0). The two
  // results land on different pixels and cannot hide each other.
  EXPECT_TRUE(Polyline(a, pts, 2));
  EXPECT_EQ(GetPixel(a, 0, 2), RGB(255, 0, 0));
  RECT r{0, 0, 1, 1};
  // The brush is passed here by handle, not through the context's selection, so a marked handle
  // must still resolve for calls that take the object directly.
  EXPECT_NE(FillRect(a, &r, brush), 0);
  EXPECT_EQ(GetPixel(a, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));

  SelectObject(a, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN)) << "b still holds it";
  // This is the last context holding the pen, so the pen is freed inside this call, with no
  // further DeleteObject.
  SelectObject(b, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(live_count(Kind::pen), pens);
  // Releasing the pen has no effect on the brush, which is still selected in a and goes only with
  // the next selection.
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  SelectObject(a, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetObjectType(brush), 0u);

  // A selected bitmap cannot be deleted, nor selected into a second context;
  // a selected palette cannot be deleted.
  EXPECT_FALSE(DeleteObject(bitmap));
  // The bitmap is still in a, so b must refuse it. Unlike pens and brushes, a bitmap belongs to at
  // most one context at a time.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  LOGPALETTE lp{0x300, 1, {{1, 2, 3, 0}}};
  HPALETTE palette = CreatePalette(&lp);
  SelectPalette(b, palette, FALSE);
  EXPECT_FALSE(DeleteObject(palette));

  // Deleting a context frees what waited for it and lets its bitmap go.
  HPEN last = CreatePen(PS_SOLID, 1, 0);
  SelectObject(a, last);
  DeleteObject(last);
  // Order matters from here on. The marked pen goes with a, the bitmap can be deleted only once a
  // is gone, and the palette only once b is gone.
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_EQ(GetObjectType(last), 0u);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_TRUE(DeleteObject(palette));
}

TEST(GdiObjects, ExtCreatePenAcceptsUpToSixteenLengths) {
  LOGBRUSH solid{BS_SOLID, RGB(1, 2, 3), 0};
  // There are 18 real entries, so even the largest count in the table is backed by memory. The
  // first is 0 and the rest are 1, which also shows that a single zero length is allowed as long
  // as not all the lengths used are zero.
  std::vector<DWORD> lengths(18, 1);
  lengths[0] = 0;
  struct Case {
    DWORD style;
    DWORD width;
    UINT brush_style;
    DWORD count;
    bool with_lengths;
    bool ok;
  };
  const DWORD geo_user = PS_GEOMETRIC | PS_USERSTYLE;
  // The accepted and refused user-style rows bracket the limit: 16 lengths pass and 17 fail. A
  // user style also fails with no array, lengths fail with a style that is not a user style, and a
  // cosmetic pen fails with width 3 or a hatched brush.
  const Case cases[] = {
      {geo_user, 3, BS_SOLID, 2, true, true},
      {geo_user, 1, BS_SOLID, 16, true, true},
      {geo_user, 1, BS_SOLID, 17, true, false},
      {geo_user, 1, BS_SOLID, 18, true, false},  // the layer's 0xAAAA pattern
      {geo_user, 1, BS_SOLID, 0, true, false},
      {geo_user, 1, BS_SOLID, 2, false, false},
      {geo_user, 1, BS_HATCHED, 2, true, true},  // a geometric pen takes a hatched brush
      {PS_COSMETIC | PS_SOLID, 1, BS_HATCHED, 0, false, false},
      {PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, BS_SOLID, 0, false, true},
      {PS_GEOMETRIC | PS_DASH, 4, BS_SOLID, 0, false, true},
      {PS_GEOMETRIC | PS_SOLID, 4, BS_SOLID, 2, true, false},  // lengths only with a user style
      {PS_COSMETIC | PS_SOLID, 1, BS_SOLID, 0, false, true},
      {PS_COSMETIC | PS_ALTERNATE, 1, BS_SOLID, 0, false, true},
      {PS_COSMETIC | PS_USERSTYLE, 1, BS_SOLID, 4, true, true},
      {PS_COSMETIC | PS_SOLID, 3, BS_SOLID, 0, false, false},
  };
  for (const Case& k : cases) {
    // Each row starts from a fresh copy and changes only the style. The hatch field stays 0, which
    // is HS_HORIZONTAL, so the BS_HATCHED rows describe a valid hatch.
    LOGBRUSH brush = solid;
    brush.lbStyle = k.brush_style;
    // The error is cleared for every row so that a value left by an earlier failure cannot satisfy
    // the checks. The zero-count row relies on it, since it expects the error to be still 0.
    SetLastError(0);
    HPEN pen =
        ExtCreatePen(k.style, k.width, &brush, k.count, k.with_lengths ? lengths.data() : nullptr);
    EXPECT_EQ(pen != nullptr, k.ok) << std::hex << k.style << " count " << std::dec << k.count;
    if (pen) {
      // Pens from ExtCreatePen report their own type, where those from CreatePen report OBJ_PEN.
      EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_EXTPEN));
      EXPECT_TRUE(DeleteObject(pen));
    } else if (k.style == geo_user && k.count == 0) {
      EXPECT_EQ(GetLastError(), 0u) << "a user style with no entries sets no error";
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
  }
  EXPECT_EQ(ExtCreatePen(geo_user, 1, nullptr, 2, lengths.data()), nullptr);
  {
    // The failure sets the error without a SetLastError line of its own.
    zorvic::trace::Recorder recorder;
    ExtCreatePen(geo_user, 1, &solid, 18, lengths.data());
    ASSERT_EQ(recorder.lines().size(), 1u);
    EXPECT_EQ(recorder.lines()[0],
              "ExtCreatePen(0x00010007, 1, {0, 0x00030201, 0}, 18, "
              "[0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]) = null");
  }
  DWORD zeros[2] = {0, 0};
  // Two lengths are accepted in the table above as {0, 1}; here both are zero, so the pattern
  // would have no extent and the pen is refused.
  EXPECT_EQ(ExtCreatePen(geo_user, 1, &solid, 2, zeros), nullptr);
}

TEST(GdiObjects, CreatePenStylesAndLogPen) {
  // A style CreatePen does not know gives a solid pen.
  // A negative width is taken by its magnitude (INT_MIN has none).
  // PS_NULL gives the stock NULL_PEN, whose record is {PS_NULL, 1, 0}.
  struct Case {
    int style;
    int width;
    int recorded;  // the style the pen's record reports
    int recorded_width;
  };
  // PS_DOT keeps its style in the record even at width 5. PS_USERSTYLE is a real style constant
  // but belongs to ExtCreatePen, so here it falls to solid just as 15, -1 and 99 do. INT_MIN is
  // recorded unchanged because its magnitude does not fit an int.
  const Case cases[] = {{PS_SOLID, 0, PS_SOLID, 0},
                        {PS_DASH, 1, PS_DASH, 1},
                        {PS_DOT, 5, PS_DOT, 5},
                        {PS_DASHDOTDOT, -3, PS_DASHDOTDOT, 3},
                        {PS_NULL, 7, PS_NULL, 1},
                        {PS_INSIDEFRAME, 2, PS_INSIDEFRAME, 2},
                        {PS_USERSTYLE, 1, PS_SOLID, 1},
                        {15, 4, PS_SOLID, 4},
                        {-1, 1, PS_SOLID, 1},
                        {99, 5, PS_SOLID, 5},
                        {PS_SOLID, INT_MAX, PS_SOLID, INT_MAX},
                        {PS_SOLID, INT_MIN, PS_SOLID, INT_MIN}};
  for (const Case& k : cases) {
    // A palette-index colour is used so that the record check below proves the value is kept as
    // given and not turned into an RGB colour.
    HPEN pen = CreatePen(k.style, k.width, PALETTEINDEX(30));
    ASSERT_NE(pen, nullptr) << k.style;
    EXPECT_EQ(pen == GetStockObject(NULL_PEN), k.style == PS_NULL) << k.style;
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), (int)sizeof lp);
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(k.recorded));
    EXPECT_EQ(lp.lopnWidth.x, k.recorded_width);
    EXPECT_EQ(lp.lopnColor, k.style == PS_NULL ? 0 : PALETTEINDEX(30));
    // A pen's record is all or nothing: 4 bytes gives 0 and no partial copy is reported. A null
    // buffer on the next line asks only for the size needed.
    EXPECT_EQ(GetObjectA(pen, 4, &lp), 0);  // too small
    EXPECT_EQ(GetObjectA(pen, 0, nullptr), (int)sizeof lp);
    // In the PS_NULL row this deletes the stock pen, which reports success and leaves it alive for
    // later rows and tests.
    EXPECT_TRUE(DeleteObject(pen));
  }
}

TEST(GdiObjects, BitmapSizesAndLayout) {
  struct Case {
    int width, height;
    UINT planes, bits;
    bool ok;
    // Rows are padded to a multiple of 16 bits. 8 pixels at 1 bit take 2 bytes, 17 pixels at 1 bit
    // need 17 bits and so take 4 bytes, and 3 pixels at 32 bits take 12.
    LONG width_bytes;
  };
  // The refused rows fail for different reasons. One asks for two planes, and INT_MIN has no
  // magnitude. A width of 40000 fails although its pixels would need only 160,000 bytes, and 32767
  // x 32767 at 32 bits would need 4,294,705,156 bytes, more than a signed 32-bit size can hold.
  const Case cases[] = {
      {8, 8, 1, 1, true, 2},           {17, 3, 1, 1, true, 4},       {3, 2, 1, 32, true, 12},
      {1024, 768, 1, 32, true, 4096},  {8, 8, 1, 8, true, 8},        {8, 8, 2, 1, false, 0},
      {-1, 8, 1, 1, true, 2},          {8, -5, 1, 32, true, 32},     {40000, 1, 1, 32, false, 0},
      {32767, 32767, 1, 32, false, 0}, {INT_MIN, 1, 1, 1, false, 0},
  };
  for (const Case& k : cases) {
    HBITMAP b = CreateBitmap(k.width, k.height, k.planes, k.bits, nullptr);
    ASSERT_EQ(b != nullptr, k.ok) << k.width << "x" << k.height << "x" << k.bits;
    if (!b) continue;
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(b, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmType, 0);
    // A negative extent is taken by its magnitude.
    EXPECT_EQ(bm.bmWidth, std::abs(k.width));
    EXPECT_EQ(bm.bmHeight, std::abs(k.height));
    EXPECT_EQ(bm.bmWidthBytes, k.width_bytes);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, k.bits);
    EXPECT_EQ(bm.bmBits, nullptr);
    EXPECT_TRUE(DeleteObject(b));
  }
  // An empty size gives the stock 1 x 1 monochrome bitmap.
  HDC dc = CreateCompatibleDC(nullptr);
  // A new context holds that stock bitmap, so its current bitmap serves as the expected handle.
  // One zero extent is enough: 0 x 10 gives the same object as 0 x 0.
  EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 10), GetCurrentObject(dc, OBJ_BITMAP));
  EXPECT_EQ(CreateBitmap(0, 0, 1, 1, nullptr), GetCurrentObject(dc, OBJ_BITMAP));
  HBITMAP flipped = CreateCompatibleBitmap(dc, -4, 4);
  ASSERT_NE(flipped, nullptr);
  BITMAP fm{};
  ASSERT_EQ(GetObjectA(flipped, sizeof fm, &fm), (int)sizeof fm);
  EXPECT_EQ(fm.bmWidth, 4);
  EXPECT_EQ(fm.bmHeight, 4);
  EXPECT_TRUE(DeleteObject(flipped));
  SetLastError(0);
  EXPECT_EQ(CreateCompatibleBitmap(dc, INT_MAX, INT_MAX), nullptr);
  // Only the presence of an error is required here; the test does not fix which code is set.
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 4, 4), nullptr);
  DeleteDC(dc);
}

TEST(GdiObjects, MonochromeBitsAreReadMostSignificantBitFirst) {
  // Rows of two bytes: 0x80 0xFF sets only the leftmost pixel of row 0.
  const BYTE bits[4] = {0x81, 0x00, 0x40, 0x00};
  // Nine pixels need two bytes a row. 0x81 is 1000 0001 and sets pixels 0 and 7 of row 0, and 0x40
  // is 0100 0000 and sets pixel 1 of row 1. Pixel 8 comes from the top bit of each second byte,
  // which is clear. Set bits read back white and clear bits black.
  HBITMAP b = CreateBitmap(9, 2, 1, 1, bits);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, b);
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(GetPixel(dc, x, 0), (x == 0 || x == 7) ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x;
    EXPECT_EQ(GetPixel(dc, x, 1), x == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x;
  }
  // The context goes first because DeleteObject refuses a bitmap that is still selected.
  DeleteDC(dc);
  DeleteObject(b);
}

// Every handle in the list must be refused by each entry point, whatever kind that call expects.
// The brush was never selected, so its deletion took effect at once and its handle is stale.
TEST(GdiObjects, WrongTypeAndStaleHandlesFailCleanly) {
  HBRUSH brush = CreateSolidBrush(0);
  DeleteObject(brush);
  HGDIOBJ bad[] = {nullptr, brush, reinterpret_cast<HGDIOBJ>(~uintptr_t(0)),
                   reinterpret_cast<HGDIOBJ>(1)};
  for (HGDIOBJ h : bad) {
    EXPECT_FALSE(DeleteObject(h));
    EXPECT_EQ(GetObjectType(h), 0u);
    // For a live pen, brush or font a null buffer returns the record's size, so 0 here can only
    // mean that the handle was not accepted.
    EXPECT_EQ(GetObjectA(h, 64, nullptr), 0);
    EXPECT_EQ(CreatePatternBrush(static_cast<HBITMAP>(h)), nullptr);
    EXPECT_FALSE(DeleteDC(static_cast<HDC>(h)));
    // The palette passed is a valid one, so the failure must come from the context handle. Further
    // down the roles are swapped, with a good context and a live pen in place of the palette.
    EXPECT_EQ(SelectPalette(static_cast<HDC>(h),
                            static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0),
              nullptr);
  }
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(DeleteObject(dc));  // a context is no object for DeleteObject
  EXPECT_EQ(
      SelectPalette(dc, static_cast<HPALETTE>(static_cast<HGDIOBJ>(GetStockObject(BLACK_PEN))), 0),
      nullptr);
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  DeleteDC(dc);
}

// Win32 lets a process hold 10,000 drawing objects at once, of all kinds
// together (stock objects included): the 10,000th is made, the 10,001st of
// any kind is refused with ERROR_NOT_ENOUGH_MEMORY, and freeing one makes
// room for one more.
int live_drawing_objects() {
  // If a kind that counts towards the limit were left out of this sum, the fill loop in the next
  // test would be refused before it reached its target.
  int n = 0;
  for (Kind k :
       {Kind::dc, Kind::pen, Kind::brush, Kind::bitmap, Kind::palette, Kind::font, Kind::region})
    n += live_count(k);
  return n;
}

// Objects made to fill the table, deleted however the test ends.
struct Filler {
  // A failed ASSERT returns from the test at once, and the destructor then keeps thousands of pens
  // from starving later tests. A handle deleted by hand must also leave this list, or it would be
  // deleted a second time.
  std::vector<HGDIOBJ> objects;
  ~Filler() {
    for (HGDIOBJ h : objects) DeleteObject(h);
  }
};

TEST(GdiObjects, TheTenThousandthLiveObjectIsMadeAndTheNextRefused) {
  constexpr int kWin32Quota = 10000;
  // The stock objects exist before counting: they count but are made lazily.
  for (int i = WHITE_BRUSH; i <= DC_PEN; ++i) GetStockObject(i);
  // Making and dropping one context brings whatever is first created along with it into being
  // before the baseline is taken. Otherwise the final comparison with at_start could be off by
  // those objects.
  DeleteDC(CreateCompatibleDC(nullptr));
  const int at_start = live_drawing_objects();
  // This guarantees that the loop below makes at least one pen, which the later use of
  // filler.objects.front() depends on.
  ASSERT_LT(at_start, kWin32Quota - 1);

  Filler filler;
  // The loop stops at 9,999 live objects. It recounts on each pass instead of working out a number
  // up front, so it does not matter how many objects were live at the start.
  while (live_drawing_objects() < kWin32Quota - 1) {
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    ASSERT_NE(pen, nullptr) << "refused with " << live_drawing_objects() << " live";
    filler.objects.push_back(pen);
  }

  // One slot is left: each kind may take it, and then none may go past it.
  static const LOGPALETTE kPalette{0x300, 1, {{1, 2, 3, 0}}};
  struct Case {
    const char* kind;
    // Plain function pointers accept only lambdas that capture nothing, which is why kPalette
    // above is static and not an ordinary local.
    HGDIOBJ (*make)();
    // Each row carries its own way to free, because DeleteObject refuses a context and only
    // DeleteDC takes it.
    BOOL (*destroy)(HGDIOBJ);
  };
  const Case cases[] = {
      {"pen", [] { return HGDIOBJ(CreatePen(PS_DASH, 1, 0)); }, DeleteObject},
      {"brush", [] { return HGDIOBJ(CreateSolidBrush(RGB(4, 5, 6))); }, DeleteObject},
      {"bitmap", [] { return HGDIOBJ(CreateBitmap(4, 4, 1, 32, nullptr)); }, DeleteObject},
      {"palette", [] { return HGDIOBJ(CreatePalette(&kPalette)); }, DeleteObject},
      {"font",
       [] {
         return HGDIOBJ(
             CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
       },
       DeleteObject},
      {"region", [] { return HGDIOBJ(CreateRectRgn(0, 0, 4, 4)); }, DeleteObject},
      {"memory context", [] { return HGDIOBJ(CreateCompatibleDC(nullptr)); },
       [](HGDIOBJ h) { return DeleteDC(static_cast<HDC>(h)); }},
  };
  // Each row starts and ends at 9,999. Its first object brings the count to 10,000, a second of
  // the same kind is refused, then a brush is refused too, showing that the limit is shared
  // between kinds. Freeing the first restores the one free slot for the next row.
  for (const Case& k : cases) {
    HGDIOBJ last = k.make();
    ASSERT_NE(last, nullptr) << k.kind << " as the 10,000th object";
    EXPECT_EQ(live_drawing_objects(), kWin32Quota) << k.kind;
    SetLastError(0);
    HGDIOBJ over = k.make();
    EXPECT_EQ(over, nullptr) << k.kind << " as the 10,001st object";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)) << k.kind;
    // If the limit failed to hold, the extra object is freed here so that the rows after it still
    // start from the right count.
    if (over) k.destroy(over);
    SetLastError(0);
    EXPECT_EQ(CreateSolidBrush(0), nullptr) << "after a " << k.kind;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)) << "after a " << k.kind;
    EXPECT_TRUE(k.destroy(last)) << k.kind;
    EXPECT_EQ(live_drawing_objects(), kWin32Quota - 1) << k.kind;
  }

  // Freeing one of the full table lets exactly one more be made.
  HGDIOBJ last = CreatePen(PS_SOLID, 1, 0);
  ASSERT_NE(last, nullptr);
  filler.objects.push_back(last);
  EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), nullptr);
  EXPECT_TRUE(DeleteObject(filler.objects.front()));
  // The freed handle is dropped from the list so that neither the loop at the end nor the Filler
  // destructor deletes it again.
  filler.objects.erase(filler.objects.begin());
  HGDIOBJ again = CreatePen(PS_SOLID, 1, 0);
  EXPECT_NE(again, nullptr) << "room after one was freed";
  if (again) filler.objects.push_back(again);
  EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), nullptr);
  EXPECT_EQ(live_drawing_objects(), kWin32Quota);

  for (HGDIOBJ h : filler.objects) DeleteObject(h);
  // Emptying the list leaves the destructor nothing to do, since the loop above has already
  // deleted every handle in it.
  filler.objects.clear();
  EXPECT_EQ(live_drawing_objects(), at_start);
}

// The records GetObject gives, field by field: an extended pen's runs to its
// last style entry; a brush's and a font's are cut to a short buffer, the
// others refused.
TEST(GdiObjects, RecordsOfEveryKind) {
  const DWORD entries[3] = {4, 2, 6};
  LOGBRUSH hatch{BS_HATCHED, RGB(1, 2, 3), HS_CROSS};
  const DWORD style = PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER;
  HPEN ext = ExtCreatePen(style, 5, &hatch, 3, entries);
  ASSERT_NE(ext, nullptr);
  // EXTLOGPEN declares its style entries as a trailing array, so the record's length is the offset
  // of that array plus 4 bytes for each of the three entries, not sizeof the structure.
  const int need = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + 3 * sizeof(DWORD));
  EXPECT_EQ(GetObjectA(ext, 0, nullptr), need);
  unsigned char buffer[128];
  // The 0xAB fill makes untouched bytes visible: a refused call must leave the first byte as it
  // was, and a successful one must leave the byte just after the record.
  std::memset(buffer, 0xAB, sizeof buffer);
  EXPECT_EQ(GetObjectA(ext, need - 1, buffer), 0);
  EXPECT_EQ(buffer[0], 0xAB);
  EXPECT_EQ(GetObjectA(ext, sizeof(LOGPEN), buffer), 0);
  EXPECT_EQ(GetObjectW(ext, sizeof buffer, buffer), need);
  const auto* e = reinterpret_cast<const EXTLOGPEN*>(buffer);
  EXPECT_EQ(e->elpPenStyle, style);
  EXPECT_EQ(e->elpWidth, 5u);
  EXPECT_EQ(e->elpBrushStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(e->elpColor, RGB(1, 2, 3));
  EXPECT_EQ(e->elpHatch, static_cast<ULONG_PTR>(HS_CROSS));
  ASSERT_EQ(e->elpNumEntries, 3u);
  EXPECT_EQ(e->elpStyleEntry[0], 4u);
  EXPECT_EQ(e->elpStyleEntry[2], 6u);
  EXPECT_EQ(buffer[need], 0xAB);  // nothing past the record
  DeleteObject(ext);
  LOGBRUSH solid{BS_SOLID, RGB(7, 8, 9), 0};
  HPEN dash = ExtCreatePen(PS_GEOMETRIC | PS_DASH, 4, &solid, 0, nullptr);
  // A pen without a user style has no entries, so its record ends exactly where the array would
  // begin.
  EXPECT_EQ(GetObjectA(dash, 0, nullptr), static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry)));
  DeleteObject(dash);

  HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(4, 5, 6));
  LOGBRUSH lb;
  std::memset(&lb, 0xAB, sizeof lb);
  EXPECT_EQ(GetObjectA(brush, 6, &lb), 6);  // as much as fits
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
  // Six bytes cover the 4-byte style and the low two bytes of the colour. The upper two bytes of
  // the colour keep the 0xAB fill, which proves that the copy stopped there.
  EXPECT_EQ(lb.lbColor & 0xFFFF0000u, 0xABAB0000u);
  EXPECT_EQ(GetObjectW(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_DIAGCROSS));
  DeleteObject(brush);

  // Starting from zeros matters for the memcmp below, which compares the whole record including
  // the unused tail of the face name after "Arial".
  LOGFONTA asked{};
  asked.lfHeight = -13;
  asked.lfWeight = FW_BOLD;
  asked.lfItalic = 1;
  asked.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(asked.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&asked);
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  // The narrow record is five 4-byte numbers, eight single-byte fields and a 32-byte face name: 20
  // + 8 + 32 = 60. The wide form differs in size because its face name holds wide characters.
  EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
  EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
  LOGFONTA a;
  std::memset(&a, 0xAB, sizeof a);
  EXPECT_EQ(GetObjectA(font, sizeof a, &a), 60);
  EXPECT_EQ(std::memcmp(&a, &asked, sizeof a), 0);
  std::memset(&a, 0xAB, sizeof a);
  EXPECT_EQ(GetObjectA(font, 8, &a), 8);
  EXPECT_EQ(a.lfHeight, -13);
  // Eight bytes hold the height and width, so the escapement that follows at offset 8 must still
  // carry the fill.
  EXPECT_EQ(static_cast<DWORD>(a.lfEscapement), 0xABABABABu);
  LOGFONTW w;
  std::memset(&w, 0xAB, sizeof w);
  EXPECT_EQ(GetObjectW(font, sizeof w, &w), static_cast<int>(sizeof w));
  EXPECT_EQ(w.lfWeight, FW_BOLD);
  EXPECT_EQ(w.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
  EXPECT_EQ(std::wstring(w.lfFaceName), L"Arial");
  DeleteObject(font);

  // Contexts and regions have no record; UnrealizeObject takes the objects
  // a context realises.
  HDC dc = CreateCompatibleDC(nullptr);
  HRGN region = CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(GetObjectA(dc, sizeof buffer, buffer), 0);
  EXPECT_EQ(GetObjectA(region, sizeof buffer, buffer), 0);
  EXPECT_FALSE(UnrealizeObject(dc));
  EXPECT_FALSE(UnrealizeObject(region));
  EXPECT_TRUE(UnrealizeObject(GetStockObject(GRAY_BRUSH)));
  EXPECT_TRUE(UnrealizeObject(GetStockObject(DEFAULT_PALETTE)));
  DeleteObject(region);
  DeleteDC(dc);
}

TEST(GdiObjects, ExtCreatePenNullStylesAndCounts) {
  LOGBRUSH solid{BS_SOLID, RGB(1, 2, 3), 0};
  HGDIOBJ null_pen = GetStockObject(NULL_PEN);
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_NULL, 1, &solid, 0, nullptr), null_pen);
  // A cosmetic pen of width 6 would be refused in a solid style, as width 3 is in the earlier
  // table, but PS_NULL gives the stock pen whatever the width. The record read below must
  // therefore still say width 1.
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_NULL, 6, &solid, 0, nullptr), null_pen);
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_NULL, 6, &solid, 0, nullptr), null_pen);
  LOGPEN lp{};
  ASSERT_EQ(GetObjectA(null_pen, sizeof lp, &lp), (int)sizeof lp);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
  EXPECT_EQ(lp.lopnWidth.x, 1);
  EXPECT_EQ(lp.lopnColor, 0u);

  DWORD ones[17];
  for (DWORD& one : ones) one = 1;
  struct Case {
    DWORD count;
    DWORD first;
    DWORD error;  // 0: the error is left alone
  };
  // Counts from 0x80000000 up behave like a zero count, as if read as signed and found negative:
  // null with the error untouched. 0x7FFFFFFF is a large positive count and fails as 17 does. A
  // length of 0xFFFFFFFF is refused too. The array holds only 17 entries, so the huge counts must
  // be rejected without reading that far.
  const Case cases[] = {{2, 0xFFFFFFFF, ERROR_INVALID_PARAMETER},
                        {17, 1, ERROR_INVALID_PARAMETER},
                        {0x7FFFFFFF, 1, ERROR_INVALID_PARAMETER},
                        {0x80000000, 1, 0},
                        {0xFFFFFFFF, 1, 0},
                        {0, 1, 0}};
  for (const Case& k : cases) {
    ones[0] = k.first;
    // A non-zero marker tells "left alone" apart from "set to 0", which clearing the error first
    // could not do.
    SetLastError(0xBEEF);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &solid, k.count, ones), nullptr)
        << std::hex << k.count;
    EXPECT_EQ(GetLastError(), k.error ? k.error : 0xBEEFu) << std::hex << k.count;
  }

  // A geometric pen with a hollow brush is made and draws nothing.
  LOGBRUSH hollow{BS_NULL, RGB(1, 2, 3), 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &hollow, 0, nullptr);
  ASSERT_NE(pen, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(6, 3, 1, 32, nullptr);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 0, 1, nullptr);
  LineTo(dc, 6, 1);
  // A solid line from x = 0 to 6 would cover all six of these pixels, and the brush colour RGB(1,
  // 2, 3) is not black, so anything drawn would show.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(dc, x, 1), RGB(0, 0, 0)) << x;  // still clear
  // Both old objects go back before the deletions; otherwise the bitmap would be refused and the
  // pen merely marked.
  SelectObject(dc, old);
  SelectObject(dc, old_bitmap);
  DeleteObject(pen);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// Only the low 32 bits of a handle name its object, for drawing objects,
// contexts and windows alike; the context keeps the handle as made.
TEST(GdiObjects, HandlesWithUpperBitsNameTheSameObject) {
  // Sets the upper half of a 64-bit handle and keeps its type: 0x1234 would become
  // 0xFFFF000000001234. The shift by 32 needs pointers of 64 bits.
  auto high = [](auto h) {
    return reinterpret_cast<decltype(h)>(reinterpret_cast<uintptr_t>(h) |
                                         (uintptr_t{0xFFFF0000u} << 32));
  };
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(4, 1, 1, 32, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  EXPECT_EQ(GetObjectType(high(pen)), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetObjectType(high(dc)), static_cast<DWORD>(OBJ_MEMDC));
  HGDIOBJ old_bitmap = SelectObject(high(dc), high(bitmap));
  ASSERT_NE(old_bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, high(pen));
  // The pen was selected through its altered handle, yet the context must report the one CreatePen
  // returned, because callers compare handles for equality.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(high(dc), OBJ_BITMAP), bitmap);
  MoveToEx(high(dc), 0, 0, nullptr);
  LineTo(high(dc), 3, 0);
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
  // LineTo leaves out its end point, so the line from 0 to 3 stops at pixel 2 and pixel 3 is free
  // for this check.
  EXPECT_EQ(SetPixel(high(dc), 3, 0, RGB(0, 0, 255)), RGB(0, 0, 255));
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(high(pen)));
  EXPECT_EQ(GetObjectType(pen), 0u);
  SelectObject(dc, old_bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(high(dc)));
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(zorvic::gdi::get_dc(dc), nullptr);  // the fast index let go too

  // Windows are checked separately, so a class is registered and a window made purely to obtain a
  // handle. It must be found through its altered form while alive and not found after
  // DestroyWindow.
  WNDCLASSA c{};
  c.lpfnWndProc = DefWindowProcA;
  c.lpszClassName = "objects_high_bits";
  RegisterClassA(&c);
  HWND w = CreateWindowExA(0, "objects_high_bits", "", WS_OVERLAPPEDWINDOW, 0, 0, 40, 40, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(IsWindow(high(w)));
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(high(w)));
}

TEST(GdiObjects, SelectionNeedsAContextAndGetCurrentObjectKnowsFiveKinds) {
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  SetLastError(0);
  EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HDC dc = CreateCompatibleDC(nullptr);
  // The two failures differ: a bad context sets ERROR_INVALID_HANDLE, while a null object on a
  // good context leaves the last error as it was, which the marker value shows.
  SetLastError(0xBEEF);
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), 0xBEEFu);
  SelectObject(dc, pen);
  struct Case {
    UINT type;
    HGDIOBJ expected;
  };
  // OBJ_PEN and OBJ_EXTPEN both read the one pen slot, whichever call made the pen. The brush,
  // palette and font rows expect the defaults of a new context, and types that no context holds as
  // a selection give null.
  const Case cases[] = {{OBJ_PEN, pen},
                        {OBJ_EXTPEN, pen},
                        {OBJ_BRUSH, GetStockObject(WHITE_BRUSH)},
                        {OBJ_PAL, GetStockObject(DEFAULT_PALETTE)},
                        {OBJ_FONT, GetStockObject(SYSTEM_FONT)},
                        {OBJ_DC, nullptr},
                        {OBJ_MEMDC, nullptr},
                        {OBJ_REGION, nullptr},
                        {OBJ_METADC, nullptr},
                        {0, nullptr}};
  for (const Case& k : cases) EXPECT_EQ(GetCurrentObject(dc, k.type), k.expected) << k.type;
  // The default bitmap has no stock index to compare with, so only the type of the returned handle
  // is checked.
  EXPECT_EQ(GetObjectType(GetCurrentObject(dc, OBJ_BITMAP)), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(GetCurrentObject(nullptr, OBJ_PEN), nullptr);
  // Deleting the context first releases the pen, so the DeleteObject after it frees the pen at
  // once.
  DeleteDC(dc);
  DeleteObject(pen);
}

}  // namespace
