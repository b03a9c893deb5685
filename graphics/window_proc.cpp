// The graphics window's procedure: builds the drawing surfaces at the first
// paint, repaints by one block copy from the memory surface, follows the
// client size and palette changes, queues typed characters and the keys that
// make none, follows the mouse and releases the surfaces when the window is
// destroyed.  Also create_page_surface.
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
  // A viewport's clip belongs to its window: the next window starts with the
  // whole client area, as its reset viewport says.
  if (g.clip_region) {
    DeleteObject(g.clip_region);
    g.clip_region = nullptr;
  }
  PostQuitMessage(0);
}

// The keys that make no character, by virtual key, with the PC scan code
// each puts into the key queue after a 0.
struct scan_code_entry {
  WPARAM virtual_key;
  uint8_t scan_code;
};

const scan_code_entry scan_codes[] = {
    {VK_UP, 72},    {VK_DOWN, 80}, {VK_LEFT, 75},   {VK_RIGHT, 77},  {VK_HOME, 71}, {VK_END, 79},
    {VK_PRIOR, 73}, {VK_NEXT, 81}, {VK_INSERT, 82}, {VK_DELETE, 83}, {VK_F1, 59},   {VK_F2, 60},
    {VK_F3, 61},    {VK_F4, 62},   {VK_F5, 63},     {VK_F6, 64},     {VK_F7, 65},   {VK_F8, 66},
    {VK_F9, 67},    {VK_F10, 68},  {VK_F11, 133},   {VK_F12, 134},
};

// The scan code of a key that makes no character; 0 for any other key.
int scan_code_of(WPARAM virtual_key) {
  for (const scan_code_entry& e : scan_codes)
    if (e.virtual_key == virtual_key) return e.scan_code;
  return 0;
}

// A mouse message's position (signed 16-bit client coordinates, so a
// captured mouse left of or above the window gives negative ones) and the
// buttons its wParam says are held.
void follow_mouse(WPARAM wparam, LPARAM lparam) {
  mouse_record& m = graphics_state.mouse;
  m.x = static_cast<short>(LOWORD(lparam));
  m.y = static_cast<short>(HIWORD(lparam));
  m.buttons = ((wparam & MK_LBUTTON) ? 1 : 0) | ((wparam & MK_RBUTTON) ? 2 : 0) |
              ((wparam & MK_MBUTTON) ? 4 : 0);
}

// A press of button 0 left, 1 right or 2 middle waits, at the mouse's
// position, until it is taken; a later press replaces it.
void press_button(int button) {
  mouse_record& m = graphics_state.mouse;
  m.clicked[button] = 1;
  m.click_at[button].x = m.x;
  m.click_at[button].y = m.y;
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
    case WM_KEYDOWN: {
      // Each press (and each auto-repeat) of a key that makes no character
      // queues 0 and its scan code; other keys make their characters through
      // the translation of the message, and take the default handling.
      const int scan_code = scan_code_of(wparam);
      if (scan_code == 0) return DefWindowProcA(window, message, wparam, lparam);
      key_queue.put(0);
      key_queue.put(scan_code);
      return 0;
    }
    case WM_SYSKEYDOWN:
      // F10 comes as a system key (it would open a menu bar); without Alt
      // held it is queued as the other function keys are.  Other system
      // keys take the default handling.
      if (wparam == VK_F10 && !(lparam & (LPARAM{1} << 29))) {
        key_queue.put(0);
        key_queue.put(scan_code_of(VK_F10));
        return 0;
      }
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      follow_mouse(wparam, lparam);
      return 0;
    case WM_LBUTTONDOWN:
      follow_mouse(wparam, lparam);
      press_button(0);
      return 0;
    case WM_RBUTTONDOWN:
      follow_mouse(wparam, lparam);
      press_button(1);
      return 0;
    case WM_MBUTTONDOWN:
      follow_mouse(wparam, lparam);
      press_button(2);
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
