// Saved states of contexts: the levels SaveDC gives and RestoreDC takes,
// every attribute and selection a state brings back, the objects a saved
// state keeps alive, and the states a reset or deleted context drops.
#include <gtest/gtest.h>

#include "core/handles.h"
#include "gdi/dc.h"
#include "gdi/driver.h"
#include "windows.h"

namespace {

using zorvic::Kind;
using zorvic::gdi::DeviceContext;
using zorvic::gdi::get_dc;

struct MemoryDc {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(8, 4, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ~MemoryDc() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST(GdiSavedState, LevelsCountUpAndRestoreByLevelOrCountBack) {
  MemoryDc m;
  SetLastError(0xBEEF);
  EXPECT_FALSE(RestoreDC(m.dc, -1));  // nothing saved
  for (int level = 1; level <= 4; ++level) {
    SetTextColor(m.dc, RGB(level, 0, 0));
    EXPECT_EQ(SaveDC(m.dc), level);
  }
  SetTextColor(m.dc, RGB(9, 9, 9));
  struct Step {
    int level;
    bool ok;
    COLORREF text;  // the text colour after the step
    int next;       // the level SaveDC would give now, less one
  };
  const Step steps[] = {
      {0, false, RGB(9, 9, 9), 4}, {5, false, RGB(9, 9, 9), 4},  {-5, false, RGB(9, 9, 9), 4},
      {-1, true, RGB(4, 0, 0), 3}, {-2, true, RGB(2, 0, 0), 1},  {2, false, RGB(2, 0, 0), 1},
      {1, true, RGB(1, 0, 0), 0},  {-1, false, RGB(1, 0, 0), 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(RestoreDC(m.dc, s.level) != FALSE, s.ok) << s.level;
    EXPECT_EQ(GetTextColor(m.dc), s.text) << s.level;
  }
  EXPECT_EQ(GetLastError(), 0xBEEFu);  // a missing level sets no error
  EXPECT_EQ(SaveDC(m.dc), 1);
  EXPECT_TRUE(RestoreDC(m.dc, 1));
  EXPECT_EQ(SaveDC(nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(RestoreDC(nullptr, 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Every attribute a program sets comes back, those without an entry point
// of their own set on the context directly.
TEST(GdiSavedState, EveryAttributeAndSelectionComesBack) {
  MemoryDc m;
  DeviceContext* dc = get_dc(m.dc);
  ASSERT_NE(dc, nullptr);
  const DeviceContext before = *dc;
  HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  HBITMAP other = CreateBitmap(3, 3, 1, 1, nullptr);
  LOGPALETTE lp{0x300, 1, {{7, 8, 9, 0}}};
  HPALETTE palette = CreatePalette(&lp);

  ASSERT_EQ(SaveDC(m.dc), 1);
  SelectObject(m.dc, pen);
  SelectObject(m.dc, brush);
  SelectObject(m.dc, font);
  SelectObject(m.dc, other);
  SelectPalette(m.dc, palette, FALSE);
  SetTextColor(m.dc, RGB(10, 11, 12));
  SetBkColor(m.dc, RGB(13, 14, 15));
  SetBkMode(m.dc, TRANSPARENT);
  SetROP2(m.dc, R2_XORPEN);
  MoveToEx(m.dc, 5, 6, nullptr);
  dc->brush_origin = POINT{3, 4};
  dc->poly_fill_mode = WINDING;
  dc->arc_direction = AD_CLOCKWISE;
  dc->stretch_mode = HALFTONE;
  dc->miter_limit = 3.5f;
  dc->dc_brush_color = RGB(1, 1, 1);
  dc->dc_pen_color = RGB(2, 2, 2);
  HRGN clip = CreateRectRgn(1, 1, 3, 3);
  SelectClipRgn(m.dc, clip);

  ASSERT_TRUE(RestoreDC(m.dc, -1));
  EXPECT_EQ(dc->pen, before.pen);
  EXPECT_EQ(dc->brush, before.brush);
  EXPECT_EQ(dc->font, before.font);
  EXPECT_EQ(dc->bitmap, m.bitmap);
  EXPECT_EQ(dc->surface->width, 8);  // drawing goes to the restored bitmap
  EXPECT_EQ(dc->palette, before.palette);
  EXPECT_EQ(dc->palette_count, 20u);
  EXPECT_EQ(dc->text_color, before.text_color);
  EXPECT_EQ(dc->bk_color, before.bk_color);
  EXPECT_EQ(dc->bk_mode, before.bk_mode);
  EXPECT_EQ(dc->rop2, before.rop2);
  EXPECT_EQ(dc->position.x, 0);
  EXPECT_EQ(dc->position.y, 0);
  EXPECT_EQ(dc->brush_origin.x, 0);
  EXPECT_EQ(dc->poly_fill_mode, ALTERNATE);
  EXPECT_EQ(dc->arc_direction, AD_COUNTERCLOCKWISE);
  EXPECT_EQ(dc->stretch_mode, BLACKONWHITE);
  EXPECT_EQ(dc->miter_limit, 10.0f);
  EXPECT_EQ(dc->dc_brush_color, RGB(255, 255, 255));
  EXPECT_EQ(dc->dc_pen_color, RGB(0, 0, 0));
  EXPECT_FALSE(dc->has_clip);
  // The pen and brush are realised again: a line is drawn in the stock
  // black pen, not in the dotted one.
  MoveToEx(m.dc, 0, 0, nullptr);
  LineTo(m.dc, 4, 0);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(m.dc, x, 0), RGB(0, 0, 0)) << x;

  // And the other way: a state saved with the changes brings them back.
  SelectObject(m.dc, pen);
  SelectClipRgn(m.dc, clip);
  dc->miter_limit = 3.5f;
  SetROP2(m.dc, R2_XORPEN);
  ASSERT_EQ(SaveDC(m.dc), 1);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  SelectClipRgn(m.dc, nullptr);
  dc->miter_limit = 10.0f;
  SetROP2(m.dc, R2_COPYPEN);
  ASSERT_TRUE(RestoreDC(m.dc, 1));
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), pen);
  EXPECT_EQ(dc->miter_limit, 3.5f);
  EXPECT_EQ(GetROP2(m.dc), R2_XORPEN);
  EXPECT_EQ(SetPixel(m.dc, 0, 3, RGB(9, 9, 9)), CLR_INVALID);  // clipped again
  EXPECT_EQ(SetPixel(m.dc, 1, 1, RGB(9, 9, 9)), RGB(9, 9, 9));
  SelectClipRgn(m.dc, nullptr);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  DeleteObject(clip);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(other);
  DeleteObject(palette);
}

// A saved selection holds its object as a selection does, and lets go of it
// when the state goes, by a restore past it, a reset or the context's end.
TEST(GdiSavedState, SavedSelectionsKeepTheirObjectsUntilTheStateGoes) {
  MemoryDc m;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBITMAP other = CreateBitmap(2, 2, 1, 32, nullptr);
  LOGPALETTE lp{0x300, 1, {{7, 8, 9, 0}}};
  HPALETTE palette = CreatePalette(&lp);
  SelectObject(m.dc, pen);
  SelectPalette(m.dc, palette, FALSE);
  HGDIOBJ mine = SelectObject(m.dc, other);
  ASSERT_EQ(SaveDC(m.dc), 1);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  SelectPalette(m.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  SelectObject(m.dc, mine);

  EXPECT_TRUE(DeleteObject(pen));  // only marked
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  EXPECT_FALSE(DeleteObject(palette));
  EXPECT_FALSE(DeleteObject(other));
  ASSERT_EQ(SaveDC(m.dc), 2);
  ASSERT_TRUE(RestoreDC(m.dc, 1));  // brings the pen back: still alive
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PAL), palette);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BITMAP), other);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetObjectType(pen), 0u);  // its last holder let go
  SelectPalette(m.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  SelectObject(m.dc, mine);
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_TRUE(DeleteObject(other));

  // Deleting the context lets go of what its saved states held.
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dc, brush);
  SaveDC(dc);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  DeleteDC(dc);
  EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(GdiSavedState, AResetWindowContextDropsItsSavedStates) {
  WNDCLASSA c{};
  c.lpfnWndProc = DefWindowProcA;
  c.lpszClassName = "saved_state_test";
  RegisterClassA(&c);
  HWND w = CreateWindowExA(0, "saved_state_test", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  HDC dc = GetDC(w);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  SelectObject(dc, pen);
  EXPECT_EQ(SaveDC(dc), 1);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  zorvic::gdi::reset_window_dc(dc);  // as EndPaint and ReleaseDC give the context back
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_FALSE(RestoreDC(dc, -1));
  EXPECT_EQ(SaveDC(dc), 1);
  ReleaseDC(w, dc);
  DestroyWindow(w);
}

}  // namespace
