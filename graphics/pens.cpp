// Pen selection: the pen of a palette slot and the current line settings,
// found in pen_cache or created (a user-styled geometric pen for line style
// 4), selected into window_dc and then memory_dc.
#include "graphics/graphics_state.h"

const int pen_style_for_line_style[5] = {PS_SOLID, PS_DOT, PS_DASHDOT, PS_DASH, PS_DASHDOTDOT};

int dash_lengths_from_pattern(DWORD* lengths, uint32_t pattern) {
  // Bit 0 is the first pixel of the 16-pixel period; 1 bits are drawn.
  uint32_t bits = pattern & 0xFFFFu;
  int count = 0;
  DWORD sum = 0;
  for (;;) {
    DWORD dash = 0;
    while (bits & 1u) {
      ++dash;
      bits >>= 1;
    }
    lengths[count++] = dash;
    sum += dash;
    if (bits == 0) {
      lengths[count++] = 16 - sum;  // the 0 bits above the last dash
      return count;
    }
    DWORD gap = 0;
    while (!(bits & 1u)) {
      ++gap;
      bits >>= 1;
    }
    lengths[count++] = gap;
    sum += gap;
  }
}

namespace {

bool pen_matches(const cache_entry& e, int slot, int32_t style) {
  const graphics_record& g = graphics_state;
  return e.key1 == slot && e.key3 == style && e.key2 == g.line_thickness &&
         (style != 4 || static_cast<uint32_t>(e.key4) == g.line_pattern);
}

void select_in_both(HGDIOBJ object) {
  SelectObject(graphics_state.window_dc, object);
  SelectObject(graphics_state.memory_dc, object);
}

// Finds the pen of slot and style in the cache and makes it current; false
// when the cache has none.  Inlined, so that a line whose pen is cached
// makes no call for it.
[[gnu::always_inline]] inline bool select_cached_pen(object_cache& cache, int slot, int32_t style) {
  graphics_record& g = graphics_state;
  for (cache_link* link = cache.next; link != &cache; link = link->next) {
    cache_entry* e = static_cast<cache_entry*>(link);
    if (!pen_matches(*e, slot, style)) continue;
    move_to_front(e, cache);
    HPEN pen = static_cast<HPEN>(e->object);
    if (pen != g.current_pen) {
      g.current_pen = pen;
      select_in_both(pen);
    }
    return true;
  }
  return false;
}

// The pen of a slot the cache did not find under the style as stored: a
// style outside 0..4 draws as style 0, solid, whose pen may be cached;
// otherwise the pen is created, selected and cached.  Kept out of line, so
// that a line whose pen is cached runs only the walk of select_pen.
[[gnu::noinline]] void select_missing_pen(object_cache& cache, int slot) {
  graphics_record& g = graphics_state;
  const int32_t style = setting_in_range(g.line_style, 4, 0);
  if (style != g.line_style && select_cached_pen(cache, slot, style)) return;
  g.current_pen = nullptr;
  if (style == 4) {
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = PALETTEINDEX(slot);
    brush.lbHatch = 0;  // not used by a solid brush
    DWORD lengths[dash_lengths_capacity];
    const int count = dash_lengths_from_pattern(lengths, g.line_pattern);
    g.current_pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, static_cast<DWORD>(g.line_thickness),
                                 &brush, static_cast<DWORD>(count), lengths);
  }
  if (!g.current_pen)
    g.current_pen =
        CreatePen(pen_style_for_line_style[style], g.line_thickness, PALETTEINDEX(slot));
  select_in_both(g.current_pen);
  cache_entry* e = take_entry(cache);  // an evicted pen is selected nowhere by now
  e->object = g.current_pen;
  e->key1 = slot;
  e->key2 = g.line_thickness;
  e->key3 = style;
  e->key4 = static_cast<int32_t>(g.line_pattern);
  insert_front(e, cache);
}

}  // namespace

void select_pen(object_cache& cache, int slot) {
  // The cache holds pens of styles 0..4 only: the style as stored finds the
  // pen of every line drawn in a valid style, with no check on the way.
  if (select_cached_pen(cache, slot, graphics_state.line_style)) return;
  select_missing_pen(cache, slot);
}
