// The README's ten-line layer program as a program outside the tree builds
// it against an installed Zorvic, less its wait for a key (no one presses
// one here): closing the window writes the snapshot the test reads back.
#include <zorvic/graphics.h>

int main() {
  int driver = 9, mode = 2;  // a 640 x 480 window of sixteen colours
  open_graphics(driver, mode, "");
  if (graphics_result() != 0) return 1;
  set_draw_color(14);  // yellow
  draw_circle(320, 240, 100);
  set_fill_settings(1, 9);  // solid, light blue
  fill_rectangle(270, 215, 370, 265);
  draw_text_at(20, 20, "Hello, layer");
  close_graphics();
}
