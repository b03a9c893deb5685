// The text settings: font, direction and character size, the justification
// and the user factors of character size 0.  They are only recorded; the
// next text selects its font through select_text_font and the font cache.
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

bool inside(int value, int first, int last) {
  return value >= first && value <= last;
}

}  // namespace

void set_text_settings(int font, int direction, int size) {
  if (!require_open()) return;
  if (!inside(font, 0, 10) || !inside(direction, 0, 1) || !inside(size, 0, 10)) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  g.text_font = font;
  g.text_direction = direction;
  g.text_char_size = size;
}

void set_text_justify(int horizontal, int vertical) {
  if (!require_open()) return;
  if (!inside(horizontal, 0, 2) || !inside(vertical, 0, 2)) {
    reject_argument();
    return;
  }
  graphics_state.text_horiz = horizontal;
  graphics_state.text_vert = vertical;
}

void set_user_char_size(int mult_x, int div_x, int mult_y, int div_y) {
  if (!require_open()) return;
  if (mult_x < 1 || div_x < 1 || mult_y < 1 || div_y < 1) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  g.user_mult_x = mult_x;
  g.user_div_x = div_x;
  g.user_mult_y = mult_y;
  g.user_div_y = div_y;
  g.text_char_size = 0;
}

void get_text_settings(int& font, int& direction, int& size, int& horizontal, int& vertical) {
  if (!require_open()) return;
  const graphics_record& g = graphics_state;
  font = g.text_font;
  direction = g.text_direction;
  size = g.text_char_size;
  horizontal = g.text_horiz;
  vertical = g.text_vert;
}
