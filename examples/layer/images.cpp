// Images: get_image copies a block of the page into memory, put_image puts
// it back anywhere in one of five ways.  A saved block restores what a box
// drew over, and a sprite put with XOR moves over a background: putting it
// twice in the same place takes it away and leaves the background whole.
#include <cstdio>
#include <vector>

#include "example_run.h"
#include "graphics/graphics.h"

namespace {

// A background worth keeping: stripes of all sixteen colours.
void background() {
  for (int color = 0; color < 16; ++color) {
    set_fill_settings(1, color);
    fill_rectangle(0, 240 + color * 15, 639, 254 + color * 15);
  }
}

// The sprite: a face drawn on black at the top left, then kept.
std::vector<unsigned char> make_sprite() {
  set_draw_color(14);
  set_fill_settings(1, 14);
  fill_ellipse(30, 60, 24, 24);
  set_fill_settings(1, 0);
  fill_ellipse(22, 54, 4, 4);
  fill_ellipse(38, 54, 4, 4);
  set_draw_color(0);
  draw_arc(30, 62, 200, 340, 14);
  std::vector<unsigned char> sprite(image_size(4, 34, 56, 86));  // the bytes it needs
  get_image(4, 34, 56, 86, sprite.data());
  return sprite;
}

// Save what lies under a box, draw the box, then put the saved block back.
void save_and_restore() {
  std::vector<unsigned char> under(image_size(200, 300, 440, 380));
  get_image(200, 300, 440, 380, under.data());
  set_draw_color(15);
  set_fill_settings(1, 8);
  fill_rectangle(200, 300, 440, 380);
  draw_rectangle(200, 300, 440, 380);
  delay(300);                            // the box is seen for a moment...
  put_image(200, 300, under.data(), 0);  // ...and the stripes come back
}

}  // namespace

int main() {
  int driver = 9, mode = 2;  // 640 x 480, sixteen colours
  open_graphics(driver, mode, "");
  if (const int code = graphics_result()) {
    std::fprintf(stderr, "images: %s\n", graphics_error_text(code));
    return 1;
  }
  background();
  const std::vector<unsigned char> sprite = make_sprite();

  // The five operations over the stripes: copy, XOR, OR, AND, NOT.
  set_draw_color(15);
  draw_text_at(100, 10, "put_image: copy, XOR, OR, AND, NOT");
  for (int operation = 0; operation <= 4; ++operation)
    put_image(100 + operation * 100, 226, sprite.data(), operation);

  save_and_restore();

  // The sprite moves along the stripes: put with XOR, shown a moment, put
  // with XOR again in the same place to take it away; the last one stays.
  int x = 0;
  for (; x < 560; x += 20) {
    put_image(x, 400, sprite.data(), 1);
    delay(20);
    put_image(x, 400, sprite.data(), 1);
  }
  put_image(x, 400, sprite.data(), 1);

  wait_for_key();
  close_graphics();
  return 0;
}
