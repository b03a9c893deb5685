// Fill settings: the fill style and colour, whose brush is selected into
// both contexts, and the user pattern, which rebuilds the brush of style 12
// and releases the one it replaces once no context holds it.
#include <cstring>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

constexpr int last_fill_style = 12;
constexpr int user_fill_style = 12;

bool names_color(int color) {
  return static_cast<unsigned>(color) <= 15u;
}

// The brush of a user pattern, or null when the platform could not make it.
// A monochrome pattern brush paints its 0 bits in the text colour, so each
// row's byte is inverted (the user's 1 bits are drawn), and each row is
// padded with 0xFF to the 16-bit word a monochrome bitmap row occupies.
HBRUSH make_user_brush(const unsigned char rows[8]) {
  uint8_t bits[16];
  for (int row = 0; row < 8; ++row) {
    bits[2 * row] = static_cast<uint8_t>(~rows[row]);
    bits[2 * row + 1] = 0xFF;
  }
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
  if (!bitmap) return nullptr;
  HBRUSH brush = CreatePatternBrush(bitmap);
  // The brush keeps its own copy of the pattern; the bitmap is not needed.
  DeleteObject(bitmap);
  return brush;
}

}  // namespace

void set_fill_settings(int style, int color) {
  if (!require_open()) return;
  if (static_cast<unsigned>(style) > static_cast<unsigned>(last_fill_style) ||
      !names_color(color)) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  g.fill_style = style;
  g.fill_color = color;
  const HBRUSH brush = g.fill_brushes[style];
  set_in_both([&](HDC dc) { SelectObject(dc, brush); });
}

void set_fill_pattern(const unsigned char rows[8], int color) {
  if (!require_open()) return;
  if (!rows || !names_color(color)) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  const HBRUSH brush = make_user_brush(rows);
  if (!brush) {
    g.last_error = ERROR_NOT_ENOUGH_MEMORY;
    return;
  }
  std::memcpy(g.fill_pattern, rows, sizeof g.fill_pattern);
  const HBRUSH old = g.fill_brushes[user_fill_style];
  g.fill_brushes[user_fill_style] = brush;
  g.fill_style = user_fill_style;
  g.fill_color = color;
  set_in_both([&](HDC dc) { SelectObject(dc, brush); });
  // Selected in neither context now, the old brush can go.
  DeleteObject(old);
}

void get_fill_settings(int& style, int& color) {
  if (!require_open()) return;
  style = graphics_state.fill_style;
  color = graphics_state.fill_color;
}

void get_fill_pattern(unsigned char rows[8]) {
  if (!require_open()) return;
  if (!rows) {
    reject_argument();
    return;
  }
  std::memcpy(rows, graphics_state.fill_pattern, sizeof graphics_state.fill_pattern);
}
