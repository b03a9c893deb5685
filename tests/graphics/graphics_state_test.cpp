// The record's reset and the global objects built before main: the reset
// writes exactly its own fields, takes the viewport from the current size,
// and gives the same result twice.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "graphics/graphics_state.h"

namespace {

#define FIELD(name) \
  { offsetof(graphics_record, name), sizeof(graphics_record::name) }
struct field_span {
  size_t offset, size;
};
// The fields that the reset writes.
const field_span reset_fields[] = {
    FIELD(text_color_in_dc), FIELD(draw_color),     FIELD(background_color), FIELD(line_thickness),
    FIELD(line_style),       FIELD(line_pattern),   FIELD(fill_style),       FIELD(fill_color),
    FIELD(write_mode),       FIELD(text_direction), FIELD(text_font),        FIELD(text_char_size),
    FIELD(text_horiz),       FIELD(text_vert),      FIELD(visual_page),      FIELD(active_page),
    FIELD(viewport_left),    FIELD(viewport_top),   FIELD(viewport_right),   FIELD(viewport_bottom),
    FIELD(aspect_y),         FIELD(aspect_x),
};
#undef FIELD

TEST(GraphicsState, ResetSetsTheDefaultsAndTouchesNothingElse) {
  const graphics_record saved = graphics_state;
  // Every byte of the record set to a pattern the reset must leave alone.
  std::memset(&graphics_state, 0xA5, sizeof graphics_state);
  graphics_state.width = 640;
  graphics_state.height = 480;
  palette_changed = 0x5A;
  std::vector<unsigned char> before(sizeof graphics_state);
  std::memcpy(before.data(), &graphics_state, sizeof graphics_state);

  reset_graphics_state();
  const graphics_record& g = graphics_state;
  EXPECT_EQ(g.text_color_in_dc, 15);
  EXPECT_EQ(g.draw_color, 15);
  EXPECT_EQ(g.background_color, 0);
  EXPECT_EQ(g.line_thickness, 1);
  EXPECT_EQ(g.line_style, 0);
  EXPECT_EQ(g.line_pattern, 0xFFFFFFFFu);
  EXPECT_EQ(g.fill_style, 1);
  EXPECT_EQ(g.fill_color, 15);
  EXPECT_EQ(g.write_mode, 0);
  EXPECT_EQ(g.text_direction, 0);
  EXPECT_EQ(g.text_font, 0);
  EXPECT_EQ(g.text_char_size, 1);
  EXPECT_EQ(g.text_horiz, 0);
  EXPECT_EQ(g.text_vert, 2);
  EXPECT_EQ(g.visual_page, 0);
  EXPECT_EQ(g.active_page, 0);
  EXPECT_EQ(g.viewport_left, 0);
  EXPECT_EQ(g.viewport_top, 0);
  EXPECT_EQ(g.viewport_right, 639);
  EXPECT_EQ(g.viewport_bottom, 479);
  EXPECT_EQ(g.aspect_x, 10000);
  EXPECT_EQ(g.aspect_y, 10000);
  EXPECT_EQ(palette_changed, 0x5A);

  std::vector<unsigned char> after(sizeof graphics_state);
  std::memcpy(after.data(), &graphics_state, sizeof graphics_state);
  std::vector<bool> written(sizeof graphics_state, false);
  for (const field_span& f : reset_fields)
    for (size_t i = 0; i < f.size; ++i) written[f.offset + i] = true;
  for (size_t i = 0; i < after.size(); ++i)
    if (!written[i]) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i << " of the record changed";
    }

  reset_graphics_state();  // a second reset changes nothing
  EXPECT_EQ(std::memcmp(after.data(), &graphics_state, sizeof graphics_state), 0);

  // The viewport follows the size as it stands at the reset.
  graphics_state.width = 1024;
  graphics_state.height = 768;
  reset_graphics_state();
  EXPECT_EQ(g.viewport_right, 1023);
  EXPECT_EQ(g.viewport_bottom, 767);

  graphics_state = saved;
  palette_changed = 0;
}

TEST(GraphicsState, GlobalObjectsAreBuiltBeforeMain) {
  EXPECT_EQ(key_queue.size, 256);
  EXPECT_EQ(key_queue.put_index, key_queue.get_index);
  for (const object_cache* cache : {&pen_cache, &font_cache}) {
    EXPECT_EQ(cache->next, cache);
    EXPECT_EQ(cache->prev, cache);
    EXPECT_EQ(cache->free_list, &cache->entries[0]);
  }
  EXPECT_EQ(mirror_to_memory, 1);
  EXPECT_EQ(default_mode, 2);
}

}  // namespace
