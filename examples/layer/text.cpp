// Text: the eleven fonts, character sizes (fixed and the user's own scale),
// text turned a quarter turn, and the six justifications, each against a
// small cross at the point draw_text_at is given.
#include <cstdio>

#include "example_run.h"
#include "graphics/graphics.h"

namespace {

// Every font once, in the given size (1..10; each font has its own scale).
void fonts() {
  const int sizes[11] = {2, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int font = 0; font <= 10; ++font) {
    char line[40];
    std::snprintf(line, sizeof line, "font %d, size %d", font, sizes[font]);
    set_draw_color(9 + font % 7);
    set_text_settings(font, 0, sizes[font]);
    draw_text_at(10, 8 + font * 28, line);
  }
}

// One font in sizes 1 to 5, and size 0 scaled by the user's factors: here
// twice as wide and three times as high as font 0's usual 8 x 8.
void sizes() {
  set_draw_color(14);
  int x = 10;
  for (int size = 1; size <= 5; ++size) {
    set_text_settings(4, 0, size);
    draw_text_at(x, 330, "Ag");
    x += text_width("Ag") + 12;  // the text's extent in the current settings
  }
  set_draw_color(10);
  set_text_settings(0, 0, 0);
  set_user_char_size(2, 1, 3, 1);
  draw_text_at(10, 400, "user size");
}

// Direction 1 turns the text a quarter turn counter-clockwise: it reads
// upwards.
void turned() {
  set_draw_color(13);
  set_text_settings(1, 1, 2);
  draw_text_at(600, 460, "read upwards");
}

void cross(int x, int y) {
  set_draw_color(12);
  draw_line(x - 4, y, x + 4, y);
  draw_line(x, y - 4, x, y + 4);
}

// Justification places the text's box against the point: horizontally to
// its left, centre or right; vertically below, across or above it.
void justifications() {
  set_text_settings(3, 0, 1);
  const char* horizontal[3] = {"left", "centre", "right"};
  for (int h = 0; h <= 2; ++h) {
    const int y = 40 + h * 40;
    set_draw_color(15);
    set_text_justify(h, 2);
    draw_text_at(450, y, horizontal[h]);
    cross(450, y);  // after the text, whose cell is painted in the background colour
  }
  const char* vertical[3] = {"bottom", "centre", "top"};
  for (int v = 0; v <= 2; ++v) {
    const int x = 340 + v * 90;
    set_draw_color(15);
    set_text_justify(0, v);
    draw_text_at(x, 220, vertical[v]);
    cross(x, 220);
  }
  set_text_justify(0, 2);  // back to the usual: left, top
}

}  // namespace

int main() {
  int driver = 9, mode = 2;  // 640 x 480, sixteen colours
  open_graphics(driver, mode, "");
  if (const int code = graphics_result()) {
    std::fprintf(stderr, "text: %s\n", graphics_error_text(code));
    return 1;
  }
  fonts();
  sizes();
  turned();
  justifications();
  wait_for_key();
  close_graphics();
  return 0;
}
