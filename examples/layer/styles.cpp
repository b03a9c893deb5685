// Fill styles, line styles and write modes: the thirteen fill styles side by
// side, the five line styles at thickness 1 and 3, and one line drawn in
// each of the five write modes over a two-coloured band.
#include <cstdio>

#include "example_run.h"
#include "graphics/graphics.h"

namespace {

// Fill styles 0..12: 0 paints nothing, 1 is solid, 2..11 are patterns and
// 12 is the user's own pattern (here a chequer of 2 x 2 squares).
void fill_styles() {
  set_draw_color(15);
  draw_text_at(10, 8, "fill styles 0 to 12");
  const unsigned char chequer[8] = {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33};
  for (int style = 0; style <= 12; ++style) {
    const int left = 10 + style * 48;
    if (style == 12)
      set_fill_pattern(chequer, 14);  // also selects style 12
    else
      set_fill_settings(style, 14);
    fill_rectangle(left, 28, left + 40, 108);
    draw_rectangle(left, 28, left + 40, 108);
  }
}

// Line styles 0 solid, 1 dotted, 2 dash-dot, 3 dashed and 4 the user
// pattern (16 bits, bit 0 first, a 1 bit drawn).
void line_styles() {
  set_draw_color(15);
  draw_text_at(10, 128, "line styles 0 to 4, thickness 1 and 3");
  const unsigned user_pattern = 0x3F0F;  // a long dash, a gap, a short dash, a gap
  for (int style = 0; style <= 4; ++style) {
    const int y = 156 + style * 22;
    set_draw_color(11);
    set_line_settings(style, user_pattern, 1);
    draw_line(10, y, 300, y);
    set_line_settings(style, user_pattern, 3);
    draw_line(330, y, 620, y);
  }
  set_line_settings(0, 0xFFFF, 1);
}

// Write modes 0 copy, 1 XOR, 2 OR, 3 AND and 4 NOT mix what a line draws with
// what is there.  Each panel: blue above, yellow below, and two light red
// lines (colour 12) across both.  In the XOR and NOT modes a line is drawn
// with palette entry 12 itself, not with colour 12: on a true-colour
// display that entry is black, so the XOR lines leave the panel as it was
// and the NOT lines are white.
void write_modes() {
  set_draw_color(15);
  draw_text_at(10, 280, "write modes 0 to 4 (copy, XOR, OR, AND, NOT)");
  for (int mode = 0; mode <= 4; ++mode) {
    const int left = 10 + mode * 124;
    set_fill_settings(1, 1);
    fill_rectangle(left, 300, left + 112, 360);
    set_fill_settings(1, 14);
    fill_rectangle(left, 361, left + 112, 420);
    set_write_mode(mode);
    set_draw_color(12);
    set_line_settings(0, 0xFFFF, 3);
    draw_line(left + 20, 310, left + 20, 410);
    draw_line(left + 8, 400, left + 104, 320);
    set_write_mode(0);
  }
  set_line_settings(0, 0xFFFF, 1);
}

}  // namespace

int main() {
  int driver = 9, mode = 2;  // 640 x 480, sixteen colours
  open_graphics(driver, mode, "");
  if (const int code = graphics_result()) {
    std::fprintf(stderr, "styles: %s\n", graphics_error_text(code));
    return 1;
  }
  fill_styles();
  line_styles();
  write_modes();
  wait_for_key();
  close_graphics();
  return 0;
}
