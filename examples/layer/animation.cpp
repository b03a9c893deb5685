// Flicker-free animation on two pages: each frame is drawn into the page
// that is not shown, then shown; the window never shows a frame half drawn.
// Runs until a key is pressed (a scripted run: 60 frames).
#include <cmath>
#include <cstdio>

#include "example_run.h"
#include "graphics/graphics.h"

namespace {

const double pi = 3.14159265358979323846;

// Frame n of the scene: a ball bouncing in a box and a hand going round,
// worked out from n alone.
void draw_frame(int n) {
  clear_device();  // the whole page in the background colour
  set_draw_color(15);
  draw_rectangle(20, 20, 619, 459);

  // The ball moves 7 pixels across and 5 down a frame, bouncing off the box.
  const int span_x = 619 - 20 - 2 * 30, span_y = 459 - 20 - 2 * 30;
  int x = (n * 7) % (2 * span_x), y = (n * 5) % (2 * span_y);
  if (x > span_x) x = 2 * span_x - x;
  if (y > span_y) y = 2 * span_y - y;
  set_draw_color(14);
  set_fill_settings(1, 12);
  fill_ellipse(50 + x, 50 + y, 30, 30);

  // The hand turns 6 degrees a frame.
  const double angle = n * 6 * pi / 180;
  set_draw_color(10);
  set_line_settings(0, 0xFFFF, 3);
  draw_line(320, 240, 320 + static_cast<int>(std::lround(100 * std::cos(angle))),
            240 - static_cast<int>(std::lround(100 * std::sin(angle))));
  set_line_settings(0, 0xFFFF, 1);

  char caption[32];
  std::snprintf(caption, sizeof caption, "frame %d", n);
  set_draw_color(7);
  draw_text_at(30, 30, caption);
}

}  // namespace

int main() {
  int driver = 9, mode = 2;  // 640 x 480, sixteen colours
  open_graphics(driver, mode, "");
  if (const int code = graphics_result()) {
    std::fprintf(stderr, "animation: %s\n", graphics_error_text(code));
    return 1;
  }
  const bool scripted = scripted_run();
  int shown = 0;  // the page the window shows
  for (int n = 0; scripted ? n < 60 : !key_waiting(); ++n) {
    if (window_closed()) break;
    const int hidden = 1 - shown;
    set_active_page(hidden);  // draw where it cannot be seen
    draw_frame(n);
    set_visual_page(hidden);  // then show it at once
    shown = hidden;
    delay(20);  // about 50 frames a second; the window repaints meanwhile
  }
  wait_for_key();  // the key that stopped the loop, or the one after the last frame
  close_graphics();
  return 0;
}
