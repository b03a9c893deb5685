// The viewport and clearing: the viewport is both contexts' viewport origin
// and, with clipping, a rectangle region selected into both; the clears
// paint the viewport or the whole page in the background colour.
#include <cstdint>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

// The current position to the viewport's top-left corner, in both contexts.
void move_to_viewport_origin() {
  set_in_both([](HDC dc) { MoveToEx(dc, 0, 0, nullptr); });
}

// Paints rect (logical) in the background colour into the targets, with a
// solid brush made for the call; with whole_page the clip region is taken
// out of each target around its fill.  Records error 8 when the brush
// cannot be made, and paints nothing then.
void paint_background(const RECT& rect, bool whole_page) {
  graphics_record& g = graphics_state;
  const int32_t color = setting_in_range(g.background_color, 15, 0);
  const HBRUSH brush = CreateSolidBrush(PALETTEINDEX(16 + color));
  if (!brush) {
    g.last_error = ERROR_NOT_ENOUGH_MEMORY;
    return;
  }
  const bool unclip = whole_page && g.clip_region;
  draw_in_targets([&](HDC dc) {
    if (unclip) SelectClipRgn(dc, nullptr);
    FillRect(dc, &rect, brush);
    if (unclip) SelectClipRgn(dc, g.clip_region);
  });
  DeleteObject(brush);  // selected in no context
}

}  // namespace

void set_viewport(int left, int top, int right, int bottom, bool clip) {
  if (!require_open()) return;
  graphics_record& g = graphics_state;
  if (left < 0 || top < 0 || right < left || bottom < top || right >= g.screen_width ||
      bottom >= g.screen_height) {
    reject_argument();
    return;
  }
  // The region is made before anything changes, so a failure leaves the
  // viewport as it was.
  HRGN region = nullptr;
  if (clip) {
    region = CreateRectRgn(left, top, right + 1, bottom + 1);
    if (!region) {
      g.last_error = ERROR_NOT_ENOUGH_MEMORY;
      return;
    }
  }
  g.viewport_left = left;
  g.viewport_top = top;
  g.viewport_right = right;
  g.viewport_bottom = bottom;
  set_in_both([&](HDC dc) { SetViewportOrgEx(dc, left, top, nullptr); });
  // SelectClipRgn takes a copy: the layer keeps its region, for the paint
  // and new pages to select again, and releases the one it replaces.
  set_in_both([&](HDC dc) { SelectClipRgn(dc, region); });
  if (g.clip_region) DeleteObject(g.clip_region);
  g.clip_region = region;
  move_to_viewport_origin();
}

void get_viewport(int& left, int& top, int& right, int& bottom, bool& clip) {
  if (!require_open()) return;
  const graphics_record& g = graphics_state;
  left = g.viewport_left;
  top = g.viewport_top;
  right = g.viewport_right;
  bottom = g.viewport_bottom;
  clip = g.clip_region != nullptr;
}

void clear_viewport() {
  if (!require_open()) return;
  const graphics_record& g = graphics_state;
  const RECT rect = {0, 0, g.viewport_right - g.viewport_left + 1,
                     g.viewport_bottom - g.viewport_top + 1};
  paint_background(rect, false);
  move_to_viewport_origin();
}

void clear_device() {
  if (!require_open()) return;
  const graphics_record& g = graphics_state;
  const RECT rect = {-g.viewport_left, -g.viewport_top, g.screen_width - g.viewport_left,
                     g.screen_height - g.viewport_top};
  paint_background(rect, true);
  move_to_viewport_origin();
}
