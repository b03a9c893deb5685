// Colours and the palette: the background colour of both contexts, palette
// edits (an entry of the logical palette block, the current colours and the
// colour numbers, then a new platform palette), and reading a pixel back as
// the colour number nearest to it.
#include <cstdint>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

bool names_color(int value) {
  return static_cast<unsigned>(value) <= 15u;
}

bool is_component(int value) {
  return static_cast<unsigned>(value) <= 255u;
}

// Colour number `number` becomes `entry` everywhere the layer keeps it, and
// the platform gets a palette built from the block as it now stands.
void change_color(int number, PALETTEENTRY entry, int color_number) {
  graphics_record& g = graphics_state;
  g.logical_palette->palPalEntry[16 + number] = entry;
  g.rgb_palette[number] = entry;
  g.palette_info.color_numbers[number] = static_cast<uint8_t>(color_number);
  replace_palette();
}

// Palette edits need the block the platform palette is built from; an open
// that could not allocate it keeps the platform's default palette, so the
// edit is refused as the allocation was.
bool require_palette_block() {
  if (graphics_state.logical_palette) return true;
  graphics_state.last_error = ERROR_NOT_ENOUGH_MEMORY;
  return false;
}

int64_t squared_distance(COLORREF pixel, const PALETTEENTRY& entry) {
  const int64_t r = int64_t{GetRValue(pixel)} - entry.peRed;
  const int64_t g = int64_t{GetGValue(pixel)} - entry.peGreen;
  const int64_t b = int64_t{GetBValue(pixel)} - entry.peBlue;
  return r * r + g * g + b * b;
}

}  // namespace

void set_background_color(int color) {
  if (!require_open()) return;
  if (!names_color(color)) {
    reject_argument();
    return;
  }
  graphics_state.background_color = color;
  set_in_both([&](HDC dc) { SetBkColor(dc, PALETTEINDEX(16 + color)); });
}

int get_background_color() {
  if (!require_open()) return 0;
  return graphics_state.background_color;
}

void set_palette_color(int number, int color) {
  if (!require_open()) return;
  if (!names_color(number) || !names_color(color)) {
    reject_argument();
    return;
  }
  if (!require_palette_block()) return;
  PALETTEENTRY entry = default_colors[color];
  entry.peFlags = PC_NOCOLLAPSE;
  change_color(number, entry, color);
}

void set_rgb_color(int number, int red, int green, int blue) {
  if (!require_open()) return;
  if (!names_color(number) || !is_component(red) || !is_component(green) || !is_component(blue)) {
    reject_argument();
    return;
  }
  if (!require_palette_block()) return;
  const PALETTEENTRY entry = {static_cast<BYTE>(red), static_cast<BYTE>(green),
                              static_cast<BYTE>(blue), PC_NOCOLLAPSE};
  change_color(number, entry, number);
}

void get_palette(palette_record& palette) {
  if (!require_open()) return;
  palette = graphics_state.palette_info;
}

int max_color() {
  if (!require_open()) return 0;
  return 15;
}

int get_pixel(int x, int y) {
  if (!require_open()) return 0;
  const COLORREF pixel = GetPixel(graphics_state.memory_dc, x, y);
  if (pixel == CLR_INVALID) return -1;
  // An exact match has distance 0, which no other number beats; the
  // strict comparison keeps the lowest number of a tie.
  int nearest = 0;
  int64_t best = squared_distance(pixel, graphics_state.rgb_palette[0]);
  for (int number = 1; number < 16 && best != 0; ++number) {
    const int64_t d = squared_distance(pixel, graphics_state.rgb_palette[number]);
    if (d < best) {
      best = d;
      nearest = number;
    }
  }
  return nearest;
}
