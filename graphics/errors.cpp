// The layer's error record: graphics_result() reads and clears last_error,
// graphics_error_text() names each code the layer can record (its own two,
// and the platform's codes a failed open stores).
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

struct error_text {
  int code;
  const char* text;
};

const error_text error_texts[] = {
    {0, "No error."},
    {ERROR_INVALID_PARAMETER, "An argument is outside its range."},
    {ERROR_INVALID_WINDOW_HANDLE, "The graphics window is not open."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory."},
    {ERROR_OUTOFMEMORY, "Not enough memory."},
    {ERROR_CLASS_ALREADY_EXISTS, "The window class is already registered."},
    {ERROR_CANNOT_FIND_WND_CLASS, "The window class is not registered."},
};

}  // namespace

int graphics_result() {
  const int code = static_cast<int>(graphics_state.last_error);
  graphics_state.last_error = 0;
  return code;
}

const char* graphics_error_text(int code) {
  for (const error_text& e : error_texts)
    if (e.code == code) return e.text;
  return "Unknown error.";
}

int get_draw_color() {
  if (!require_open()) return 0;
  return graphics_state.draw_color;
}

void use_fill_color() {
  graphics_record& g = graphics_state;
  // Always set: set_draw_color changes the contexts' text colour without
  // changing text_color_in_dc, so the record cannot tell what they hold.
  const int32_t color = g.fill_color & 15;
  g.text_color_in_dc = color;
  set_in_both([&](HDC dc) { SetTextColor(dc, PALETTEINDEX(16 + color)); });
}
