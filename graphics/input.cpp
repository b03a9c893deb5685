// Keys and the mouse as programs read them: the key queue the window
// procedure fills, waited for or polled, and the mouse record it keeps, in
// viewport coordinates.  Every read first dispatches what is pending.
#include <cstdint>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

void window_gone() {
  graphics_state.last_error = error_not_open;
  PostQuitMessage(0);
}

bool dispatch_pending() {
  while (pump_message(false)) {
    if (!layer_is_open()) {
      window_gone();
      return false;
    }
  }
  return true;
}

namespace {

bool key_in_queue() {
  return key_queue.put_index != key_queue.get_index;
}

bool names_button(int button) {
  return static_cast<unsigned>(button) < 3u;
}

// A client coordinate made relative to the viewport's edge at `origin`,
// worked out in 64 bits and saturated, so no viewport value overflows it.
int relative_to(int32_t client, int32_t origin) {
  const int64_t v = int64_t{client} - origin;
  return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

}  // namespace

bool key_waiting() {
  if (!require_open()) return false;
  if (!dispatch_pending()) return false;
  return key_in_queue();
}

int read_key() {
  if (!require_open()) return 0;
  while (!key_in_queue()) {
    // false: the quit message, which the window's destruction posts.
    if (!pump_message(true) || !layer_is_open()) {
      window_gone();
      return 0;
    }
  }
  return key_queue.get();
}

int mouse_x() {
  if (!require_open() || !dispatch_pending()) return 0;
  return relative_to(graphics_state.mouse.x, graphics_state.viewport_left);
}

int mouse_y() {
  if (!require_open() || !dispatch_pending()) return 0;
  return relative_to(graphics_state.mouse.y, graphics_state.viewport_top);
}

int mouse_buttons() {
  if (!require_open() || !dispatch_pending()) return 0;
  return graphics_state.mouse.buttons;
}

bool mouse_clicked(int button) {
  if (!require_open()) return false;
  if (!names_button(button)) return reject_argument();
  if (!dispatch_pending()) return false;
  return graphics_state.mouse.clicked[button] != 0;
}

bool take_mouse_click(int button, int& x, int& y) {
  if (!require_open()) return false;
  if (!names_button(button)) return reject_argument();
  if (!dispatch_pending()) return false;
  mouse_record& m = graphics_state.mouse;
  if (!m.clicked[button]) return false;
  m.clicked[button] = 0;
  x = relative_to(m.click_at[button].x, graphics_state.viewport_left);
  y = relative_to(m.click_at[button].y, graphics_state.viewport_top);
  return true;
}
