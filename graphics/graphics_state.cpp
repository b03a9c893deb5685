// The global record, the key queue and the two object caches, with the
// start-up and exit routines that build and release the global objects and
// the reset that gives the drawing settings their defaults at every open.
#include "graphics/graphics_state.h"

#include <new>

graphics_record graphics_state;
uint8_t palette_changed;

namespace {

// Raw static storage, constructed in place by graphics_static_init so that
// the three objects come to life in exactly the order it states.
alignas(char_queue) unsigned char key_queue_storage[sizeof(char_queue)];
alignas(object_cache) unsigned char pen_cache_storage[sizeof(object_cache)];
alignas(object_cache) unsigned char font_cache_storage[sizeof(object_cache)];

}  // namespace

char_queue& key_queue = *reinterpret_cast<char_queue*>(key_queue_storage);
object_cache& pen_cache = *reinterpret_cast<object_cache*>(pen_cache_storage);
object_cache& font_cache = *reinterpret_cast<object_cache*>(font_cache_storage);

void graphics_static_init() {
  new (key_queue_storage) char_queue(256);
  new (pen_cache_storage) object_cache();
  new (font_cache_storage) object_cache();
}

// Only the key queue's buffer is released: the caches have no teardown, and
// the pens and fonts they hold go with the process.
void graphics_static_exit() {
  key_queue.~char_queue();
}

namespace {

// Runs graphics_static_init before main and graphics_static_exit after it
// returns.  It lives in the translation unit of graphics_state, which every
// part of the layer uses, so a program that links the layer gets it.
struct graphics_lifetime {
  graphics_lifetime() { graphics_static_init(); }
  ~graphics_lifetime() { graphics_static_exit(); }
} lifetime;

}  // namespace

void reset_graphics_state() {
  graphics_record& g = graphics_state;
  g.text_color_in_dc = 15;
  g.draw_color = 15;
  g.background_color = 0;
  g.line_thickness = 1;
  g.line_style = 0;
  g.line_pattern = 0xFFFFFFFFu;
  g.fill_style = 1;
  g.fill_color = 15;
  g.write_mode = 0;
  g.text_direction = 0;
  g.text_font = 0;
  g.text_char_size = 1;
  g.text_horiz = 0;
  g.text_vert = 2;
  g.visual_page = 0;
  g.active_page = 0;
  g.viewport_left = 0;
  g.viewport_top = 0;
  g.viewport_right = g.width - 1;
  g.viewport_bottom = g.height - 1;
  g.aspect_y = 10000;
  g.aspect_x = 10000;
}
