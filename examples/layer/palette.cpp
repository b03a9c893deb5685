// The palette: the sixteen colour numbers as a bar of their default colours,
// then some numbers given other colours and the bar drawn again.  On a
// true-colour display, what is already drawn keeps its colour; what is drawn
// next in a changed number takes the new one.
#include <cstdio>

#include "example_run.h"
#include "graphics/graphics.h"

namespace {

// A bar of the sixteen colour numbers, each cell 40 pixels wide with its
// number under it.
void color_bar(int top, const char* title) {
  set_draw_color(15);
  draw_text_at(0, top, title);
  set_draw_color(7);  // a frame, which shows where colour 0's black cell is
  draw_rectangle(0, top + 15, 639, top + 97);
  for (int color = 0; color <= max_color(); ++color) {
    const int left = color * 40;
    set_fill_settings(1, color);
    fill_rectangle(left + 1, top + 16, left + 39, top + 96);
    char number[12];
    std::snprintf(number, sizeof number, "%d", color);
    set_draw_color(15);
    draw_text_at(left + 12, top + 102, number);
  }
}

}  // namespace

int main() {
  int driver = 9, mode = 2;  // 640 x 480, sixteen colours
  open_graphics(driver, mode, "");
  if (const int code = graphics_result()) {
    std::fprintf(stderr, "palette: %s\n", graphics_error_text(code));
    return 1;
  }
  color_bar(20, "the default colours");

  // A number can take another number's default colour...
  set_palette_color(1, 9);   // blue becomes light blue
  set_palette_color(4, 14);  // red becomes yellow
  // ...or any red, green and blue values 0..255.
  set_rgb_color(2, 255, 128, 0);                // green becomes orange
  for (int number = 8; number <= 14; ++number)  // a ramp of blue-greys; 15 stays white
    set_rgb_color(number, 0x20 + (number - 8) * 36, 0x20 + (number - 8) * 36, 0x80);
  color_bar(170, "after set_palette_color and set_rgb_color");

  // What each number was last set from.
  palette_record palette;
  get_palette(palette);
  char line[80];
  std::snprintf(line, sizeof line, "%d colours; number 1 is set from %d, number 4 from %d",
                palette.color_count, palette.color_numbers[1], palette.color_numbers[4]);
  set_draw_color(7);
  draw_text_at(0, 330, line);

  wait_for_key();
  close_graphics();
  return 0;
}
