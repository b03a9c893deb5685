// The graphics window's procedure: builds the drawing surfaces at the first
// paint, repaints by one block copy from the memory surface, follows the
// client size and palette changes, queues typed characters and releases the
// surfaces when the window is destroyed.  Also create_page_surface.
#include <cstdint>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

COLORREF palette_index(int entry) {
  return PALETTEINDEX(entry);
}

static_assert(sizeof graphics_state.page_bitmaps / sizeof graphics_state.page_bitmaps[0] ==
                  page_count,
              "one bitmap per page number");

// A coordinate worked out in 64 bits, saturated to the 32-bit range, so that
// no viewport value overflows the arithmetic.
LONG saturated(int64_t v) {
  return static_cast<LONG>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

// The page rectangle, offset by the viewport; right and bottom are one short
// of the screen edge, so the fill leaves the last column and row untouched.
RECT page_rectangle() {
  const graphics_record& g = graphics_state;
  RECT r;
  r.left = saturated(-int64_t{g.viewport_left});
  r.top = saturated(-int64_t{g.viewport_top});
  r.right = saturated(int64_t{g.screen_width} - g.viewport_left - 1);
  r.bottom = saturated(int64_t{g.screen_height} - g.viewport_top - 1);
  return r;
}

// The page that gets the first surface: a current page outside 0..15 reads
// as page 0.
int32_t first_surface_page() {
  return names_page(graphics_state.active_page) ? graphics_state.active_page : 0;
}

void build_surfaces(HWND window) {
  graphics_record& g = graphics_state;
  g.window_dc = BeginPaint(window, &g.paint_info);
  // A paint for a window that is gone gets no context: nothing is built,
  // since no destroy would come to release it (every such paint would
  // otherwise leave three memory contexts, and the palettes selected in
  // them, for the rest of the process).
  if (!g.window_dc) return;
  SelectPalette(g.window_dc, g.palette, FALSE);
  RealizePalette(g.window_dc);
  HDC* memory_contexts[3] = {&g.memory_dc, &g.aux_dc[0], &g.aux_dc[1]};
  for (HDC* dc : memory_contexts) {
    *dc = CreateCompatibleDC(g.window_dc);
    SelectPalette(*dc, g.palette, FALSE);
  }
  g.screen_width = GetDeviceCaps(g.window_dc, HORZRES);
  g.screen_height = GetDeviceCaps(g.window_dc, VERTRES);
  const int32_t page = first_surface_page();
  g.page_bitmaps[page] = CreateCompatibleBitmap(g.window_dc, g.screen_width, g.screen_height);
  SelectObject(g.memory_dc, g.page_bitmaps[page]);
  const COLORREF text = palette_index(16 + g.text_color_in_dc);
  SetTextColor(g.window_dc, text);
  SetTextColor(g.memory_dc, text);
  SetBkColor(g.window_dc, palette_index(16));
  SetBkColor(g.memory_dc, palette_index(16));
  // A fill style outside 0..12 reads as style 1, solid.
  const HBRUSH fill = g.fill_brushes[setting_in_range(g.fill_style, 12, 1)];
  SelectObject(g.window_dc, fill);
  SelectObject(g.memory_dc, fill);
  const RECT r = page_rectangle();
  FillRect(g.memory_dc, &r, g.background_brush);
}

void paint(HWND window) {
  graphics_record& g = graphics_state;
  if (!g.window_dc) build_surfaces(window);
  if (!g.window_dc) return;  // no window to paint (see build_surfaces)
  if (g.clip_region) SelectClipRgn(g.window_dc, nullptr);
  // Pages are switched only between two page numbers that name pages; with
  // either outside 0..15 the memory surface is copied as it stands.
  const bool switch_page =
      g.visual_page != g.active_page && names_page(g.visual_page) && names_page(g.active_page);
  if (switch_page) SelectObject(g.memory_dc, g.page_bitmaps[g.visual_page]);
  const LONG x = saturated(-int64_t{g.viewport_left});
  const LONG y = saturated(-int64_t{g.viewport_top});
  BitBlt(g.window_dc, x, y, g.width, g.height, g.memory_dc, x, y, SRCCOPY);
  if (g.clip_region) SelectClipRgn(g.window_dc, g.clip_region);
  if (switch_page) SelectObject(g.memory_dc, g.page_bitmaps[g.active_page]);
  ValidateRect(window, nullptr);
}

void rebuild_palette() {
  if (!palette_changed) return;
  replace_palette();
  palette_changed = 0;
}

void destroy(HWND window) {
  graphics_record& g = graphics_state;
  const HDC window_dc = g.window_dc;
  EndPaint(window, &g.paint_info);
  g.window_dc = nullptr;
  DeleteDC(g.memory_dc);
  DeleteDC(g.aux_dc[0]);
  DeleteDC(g.aux_dc[1]);
  // The memory contexts are left naming released handles: the next window's
  // first paint replaces them, and nothing uses them in between.
  if (g.image_bitmap) {
    DeleteObject(g.image_bitmap);
    g.image_bitmap = nullptr;
  }
  for (HBITMAP& bitmap : g.page_bitmaps) {
    if (bitmap) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
  }
  if (!DeleteObject(g.palette) && g.palette && window_dc) {
    // Still selected in the window's context: a destroy message delivered
    // for another window ends no paint of this one.  Taken out of that
    // context it can go, rather than being lost while selected.
    SelectPalette(window_dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(g.palette);
  }
  g.palette = nullptr;
  PostQuitMessage(0);
}

}  // namespace

void replace_palette() {
  graphics_record& g = graphics_state;
  // Without a logical palette block there is nothing to build from; the old
  // palette stays selected and in place.
  if (!g.logical_palette) return;
  HPALETTE fresh = CreatePalette(g.logical_palette);
  SelectPalette(g.window_dc, fresh, FALSE);
  RealizePalette(g.window_dc);
  SelectPalette(g.memory_dc, fresh, FALSE);
  SelectPalette(g.aux_dc[0], fresh, FALSE);
  SelectPalette(g.aux_dc[1], fresh, FALSE);
  DeleteObject(g.palette);  // now selected in no context
  g.palette = fresh;
}

LRESULT CALLBACK graphics_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  graphics_record& g = graphics_state;
  switch (message) {
    case WM_DESTROY:
      destroy(window);
      return 0;
    case WM_SIZE:
      g.width = LOWORD(lparam);
      g.height = HIWORD(lparam);
      return 0;
    case WM_SETFOCUS:
      rebuild_palette();
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_CHAR:
      key_queue.put(static_cast<int>(wparam & 0xFF));
      return 0;
    case WM_TIMER:
      KillTimer(window, 1);
      g.timer_elapsed = 1;
      return 0;
    case WM_PALETTECHANGED:
      RealizePalette(g.window_dc);
      UpdateColors(g.window_dc);
      palette_changed = 1;
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

void create_page_surface(int page) {
  graphics_record& g = graphics_state;
  // A page outside 0..15 has no bitmap to give: nothing is done.
  if (!names_page(page)) return;
  const RECT r = page_rectangle();
  // A page that already has a bitmap gets a new one; the old one is released
  // once the new one is selected in memory_dc, when no context holds it.
  HBITMAP old = g.page_bitmaps[page];
  g.page_bitmaps[page] = CreateCompatibleBitmap(g.window_dc, g.screen_width, g.screen_height);
  SelectObject(g.memory_dc, g.page_bitmaps[page]);
  if (old) DeleteObject(old);
  SelectClipRgn(g.memory_dc, nullptr);
  FillRect(g.memory_dc, &r, g.background_brush);
  SelectClipRgn(g.memory_dc, g.clip_region);
}
