// Font selection: the eleven text fonts in eleven character sizes, found in
// font_cache or created with CreateFontA, selected into window_dc and then
// memory_dc.
#include <cstdint>

#include "graphics/graphics_state.h"

// Turns the recorded text settings into a platform font that both device contexts hold.
// select_text_font reads graphics_state, picks a width and height from the size tables or scales
// the font's default size, and passes them to select_font. That function looks for the same font,
// direction, width and height in the cache, and calls CreateFontA only when no entry matches. The
// tables are parallel and indexed by font number, so a change to one font's row has to be matched
// in the others. g.current_font records the handle last selected and lets a repeated request skip
// the selection.
const char* const font_faces[11] = {
    "Console",     "Times New Roman", "Small Fonts",      "MS Sans Serif",
    "Arial",       "Script",          "Times New Roman",  "Script",
    "Courier New", "Times New Roman", "Courier New Bold",
};
const int font_weights[11] = {FW_BOLD,   FW_NORMAL, FW_NORMAL, FW_NORMAL, FW_NORMAL, FW_NORMAL,
                              FW_NORMAL, FW_NORMAL, FW_NORMAL, FW_NORMAL, FW_BOLD};
const int font_pitch_family[11] = {
    FIXED_PITCH | FF_DONTCARE,    VARIABLE_PITCH | FF_ROMAN,    VARIABLE_PITCH | FF_MODERN,
    VARIABLE_PITCH | FF_DONTCARE, VARIABLE_PITCH | FF_SWISS,    VARIABLE_PITCH | FF_SCRIPT,
    VARIABLE_PITCH | FF_DONTCARE, VARIABLE_PITCH | FF_SCRIPT,   VARIABLE_PITCH | FF_DONTCARE,
    VARIABLE_PITCH | FF_DONTCARE, VARIABLE_PITCH | FF_DONTCARE,
};
// An index into the font's size row, used when the character size is 0: font 0 starts from size 1,
// {8, 8}, and font 1 from size 4, {22, 31}. No entry may be 0, since that would read the {0, 0}
// placeholder.
const int font_default_size[11] = {1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

// The five size rows, (width, height) for sizes 0..10; size 0 is never read.
#define ZORVIC_ROW_A                                                                      \
  {                                                                                       \
    {0, 0}, {8, 8}, {16, 16}, {24, 24}, {32, 32}, {40, 40}, {48, 48}, {56, 56}, {64, 64}, \
        {72, 72}, {                                                                       \
      80, 80                                                                              \
    }                                                                                     \
  }
#define ZORVIC_ROW_B                                                                        \
  {                                                                                         \
    {0, 0}, {13, 18}, {14, 20}, {16, 23}, {22, 31}, {29, 41}, {36, 51}, {44, 62}, {55, 77}, \
        {66, 93}, {                                                                         \
      88, 124                                                                               \
    }                                                                                       \
  }
#define ZORVIC_ROW_C                                                                           \
  {                                                                                            \
    {0, 0}, {3, 5}, {4, 6}, {4, 6}, {6, 9}, {8, 12}, {10, 15}, {12, 18}, {15, 22}, {18, 27}, { \
      24, 36                                                                                   \
    }                                                                                          \
  }
#define ZORVIC_ROW_D                                                                        \
  {                                                                                         \
    {0, 0}, {11, 19}, {12, 21}, {14, 24}, {19, 32}, {25, 42}, {31, 53}, {38, 64}, {47, 80}, \
        {57, 96}, {                                                                         \
      76, 128                                                                               \
    }                                                                                       \
  }
#define ZORVIC_ROW_E                                                                        \
  {                                                                                         \
    {0, 0}, {13, 19}, {14, 21}, {16, 24}, {22, 32}, {29, 42}, {36, 53}, {44, 64}, {55, 80}, \
        {66, 96}, {                                                                         \
      88, 128                                                                               \
    }                                                                                       \
  }
// The outer index is the font number and the inner one the size, so the order of the rows assigns
// them: fonts 1 and 7 share one row, and font_sizes[2][4] is {6, 9}.
const font_size_pair font_sizes[11][11] = {
    ZORVIC_ROW_A, ZORVIC_ROW_B, ZORVIC_ROW_C, ZORVIC_ROW_D, ZORVIC_ROW_E, ZORVIC_ROW_D,
    ZORVIC_ROW_D, ZORVIC_ROW_B, ZORVIC_ROW_D, ZORVIC_ROW_D, ZORVIC_ROW_D,
};
#undef ZORVIC_ROW_A
#undef ZORVIC_ROW_B
#undef ZORVIC_ROW_C
#undef ZORVIC_ROW_D
#undef ZORVIC_ROW_E

namespace {

// Scales a default-size dimension by the user factors.  A zero divisor (the
// factors have no writer and stay 0) leaves the dimension unscaled.  The
// result saturates at -INT32_MAX..INT32_MAX, so that its negation, the
// height CreateFontA is given, stays in range too.
int32_t scaled(int32_t value, int32_t mult, int32_t div) {
  if (div == 0) return value;
  // The product is formed in 64 bits, where two 32-bit factors cannot overflow, and division
  // truncates toward zero: 31 scaled by 3 / 2 is 93 / 2, giving 46.
  const int64_t v = static_cast<int64_t>(value) * mult / div;
  constexpr int64_t limit = INT32_MAX;
  return static_cast<int32_t>(v > limit ? limit : v < -limit ? -limit : v);
}

// The font and direction as the tables read them: a font outside 0..10
// reads as font 0, a direction other than 0 (horizontal) or 1 (vertical) as
// horizontal.
int32_t font_index(int32_t font) {
  return setting_in_range(font, 10, 0);
}
int32_t text_direction_of(int32_t direction) {
  return setting_in_range(direction, 1, 0);
}

// Both contexts get the same handle, so they draw text in the same font. The handles SelectObject
// returns are dropped because the cache entries keep track of the fonts.
void select_in_both(HGDIOBJ object) {
  SelectObject(graphics_state.window_dc, object);
  SelectObject(graphics_state.memory_dc, object);
}

}  // namespace

void select_text_font() {
  const graphics_record& g = graphics_state;
  const int32_t font = font_index(g.text_font);
  // A character size outside 0..10 reads as size 1.
  const int32_t size = setting_in_range(g.text_char_size, 10, 1);
  int32_t width;
  int32_t height;
  if (size != 0) {
    width = font_sizes[font][size].width;
    height = font_sizes[font][size].height;
  } else {
    // Width and height scale independently, each with its own pair of factors. Font 1 with 3 / 2
    // on y and 1 / 1 on x goes from {22, 31} to {22, 46}.
    const font_size_pair& pair = font_sizes[font][font_default_size[font]];
    height = scaled(pair.height, g.user_mult_y, g.user_div_y);
    width = scaled(pair.width, g.user_mult_x, g.user_div_x);
  }
  select_font(font_cache, font, g.text_direction, width, height);
}

// Entries are matched on pixel dimensions, not on the size number: sizes 2 and 3 of font 2 are
// both {4, 6} and share one entry.
void select_font(object_cache& cache, int font, int direction, int width, int height) {
  graphics_record& g = graphics_state;
  // Normalising before the search keeps the table indexes in range and the keys canonical: a
  // request for font 42 finds or creates the entry of font 0.
  font = font_index(font);
  direction = text_direction_of(direction);
  // Negating INT32_MIN would overflow. The clamp comes before the search so that the key compared
  // and the key stored are the same value.
  if (height == INT32_MIN) height = -INT32_MAX;  // negated below
  // The list is circular and the cache itself is its head, so reaching &cache again means no
  // match. The head is not a cache_entry, which is why the cast comes only after that test.
  for (cache_link* link = cache.next; link != &cache; link = link->next) {
    cache_entry* e = static_cast<cache_entry*>(link);
    if (e->key1 != font || e->key2 != direction || e->key3 != width || e->key4 != height) continue;
    // Keeps the list in order of last use. The loop returns after this relinking, so it never
    // follows the moved entry's next pointer.
    move_to_front(e, cache);
    HFONT f = static_cast<HFONT>(e->object);
    // Selection is skipped when the font is already current, which holds only while every change
    // of the contexts' font also updates current_font.
    if (f != g.current_font) {
      g.current_font = f;
      select_in_both(f);
    }
    return;
  }
  // A negative height asks the font mapper for that character height rather than a cell height.
  // Angles are in tenths of a degree, so direction 1 gives 900, a quarter turn counter-clockwise,
  // for both the line of text and its characters.
  g.current_font =
      CreateFontA(-height, width, direction * 900, (direction & 1) ? 900 : 0, font_weights[font], 0,
                  0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  static_cast<DWORD>(font_pitch_family[font]), font_faces[font]);
  // This has to come before take_entry: the font being replaced may belong to the entry that gets
  // evicted, and a GDI font must not be deleted while a context holds it.
  select_in_both(g.current_font);
  cache_entry* e = take_entry(cache);  // an evicted font is selected nowhere by now
  e->object = g.current_font;
  e->key1 = font;
  e->key2 = direction;
  e->key3 = width;
  e->key4 = height;
  insert_front(e, cache);
}
