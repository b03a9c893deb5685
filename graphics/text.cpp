// Text output: the current text font, the drawing colour (set only when text
// output has not set it already), into memory_dc then window_dc under the
// two-target rule.  No alignment or background mode is set.
#include <cstring>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

void draw_text_at(int x, int y, const char* text) {
  graphics_record& g = graphics_state;
  select_text_font();
  if (g.draw_color != g.text_color_in_dc) {
    g.text_color_in_dc = g.draw_color;
    SetTextColor(g.window_dc, PALETTEINDEX(16 + g.text_color_in_dc));
    SetTextColor(g.memory_dc, PALETTEINDEX(16 + g.text_color_in_dc));
  }
  // A null text draws nothing (the platform refuses it) rather than crash.
  const int length = text ? static_cast<int>(std::strlen(text)) : 0;
  if (mirror_to_memory || g.active_page != g.visual_page) TextOutA(g.memory_dc, x, y, text, length);
  if (g.active_page == g.visual_page) TextOutA(g.window_dc, x, y, text, length);
}
