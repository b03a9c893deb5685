// Pages: the active page is the bitmap memory_dc holds, the visual page the
// one the window's paint copies; a page gets its bitmap the first time
// either names it.
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

void set_active_page(int page) {
  if (!require_open()) return;
  if (!names_page(page)) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  // memory_dc keeps its viewport origin, clip region and selected objects
  // across the change of bitmap.
  if (g.page_bitmaps[page])
    SelectObject(g.memory_dc, g.page_bitmaps[page]);
  else
    create_page_surface(page);  // selects the new page
  g.active_page = page;
}

void set_visual_page(int page) {
  if (!require_open()) return;
  if (!names_page(page)) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  if (!g.page_bitmaps[page]) {
    create_page_surface(page);
    // Back to the active page (an active page outside 0..15, written into
    // the record by a program, keeps the new one).
    if (names_page(g.active_page)) SelectObject(g.memory_dc, g.page_bitmaps[g.active_page]);
  }
  g.visual_page = page;
  // The window shows the page at once: the paint copies it.
  InvalidateRect(g.window, nullptr, FALSE);
  UpdateWindow(g.window);
}

int active_page() {
  if (!require_open()) return 0;
  return graphics_state.active_page;
}

int visual_page() {
  if (!require_open()) return 0;
  return graphics_state.visual_page;
}
