// The layer's one global record, graphics_state, with the global objects,
// configuration values and flag beside it, and the layer's inner operations
// that the interface operations of graphics.h are built from.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/char_queue.h"
#include "graphics/graphics.h"
#include "graphics/object_cache.h"

// The centre and end points of the last arc, in viewport coordinates.
struct arc_ends_record {
  int32_t x, y;
  int32_t start_x, start_y;
  int32_t end_x, end_y;
};

// The mouse as the window procedure last saw it, in client pixels: its
// position, the buttons held (bit 0 left, 1 right, 2 middle) and, for each
// button, whether a press waits to be taken and where it was.
struct mouse_record {
  int32_t x, y;
  int32_t buttons;
  int32_t clicked[3];
  POINT click_at[3];
};

// Plain data, all zero at load; its zero state is its initial state.
struct graphics_record {
  HDC window_dc;
  HDC memory_dc;
  HDC aux_dc[2];
  HPEN current_pen;
  HRGN clip_region;
  HFONT current_font;
  LOGPALETTE* logical_palette;
  PAINTSTRUCT paint_info;
  HWND window;
  HBRUSH fill_brushes[13];
  HBRUSH background_brush;
  HPALETTE palette;
  HBITMAP page_bitmaps[16];
  HBITMAP image_bitmap;
  int32_t timer_elapsed;
  int32_t screen_width;
  int32_t screen_height;
  int32_t width;
  int32_t height;
  palette_record palette_info;
  int32_t line_style;
  uint32_t line_pattern;
  int32_t line_thickness;
  int32_t fill_style;
  int32_t fill_color;
  int32_t draw_color;
  int32_t background_color;
  int32_t text_color_in_dc;
  int32_t aspect_x;
  int32_t aspect_y;
  int32_t text_font;
  int32_t text_direction;
  int32_t text_char_size;
  int32_t text_horiz;
  int32_t text_vert;
  int32_t viewport_left;
  int32_t viewport_top;
  int32_t viewport_right;
  int32_t viewport_bottom;
  int32_t user_mult_x;
  int32_t user_div_x;
  int32_t user_mult_y;
  int32_t user_div_y;
  int32_t write_mode;
  int32_t visual_page;
  int32_t active_page;
  PALETTEENTRY rgb_palette[16];
  uint32_t last_error;
  WNDCLASSA window_class;
  // Kept for the operations beyond the first nine; each open clears them.
  int32_t open_driver;  // driver and mode as the open resolved them
  int32_t open_mode;
  uint8_t fill_pattern[8];  // the user fill pattern, 1 bits drawn
  arc_ends_record last_arc;
  mouse_record mouse;
};

extern graphics_record graphics_state;

// Built by graphics_static_init before main, in this order: key_queue (256
// slots), pen_cache, font_cache.  They live in static storage that the init
// constructs in place, so the order is the init's, not the linker's.
extern char_queue& key_queue;
extern object_cache& pen_cache;
extern object_cache& font_cache;

// Fixed when the program is built.
constexpr int32_t mirror_to_memory = 1;  // every drawing also goes to memory_dc
constexpr int32_t default_mode = 2;      // mode for an unrecognised driver

// Raised by the palette-changed message, cleared by the focus rebuild.
extern uint8_t palette_changed;

// A setting as the layer reads it from the record: its value when inside
// 0..last, otherwise fallback (the reset's value).  The layer itself stores
// only values in range; a program that writes the record itself gets the
// reset's value for a setting out of range, so no table is read outside its
// entries.  Read once per operation, never per pixel.
inline int32_t setting_in_range(int32_t value, int32_t last, int32_t fallback) {
  return static_cast<uint32_t>(value) <= static_cast<uint32_t>(last) ? value : fallback;
}

// Page numbers name the sixteen page_bitmaps.
constexpr int32_t page_count = 16;
inline bool names_page(int32_t page) {
  return static_cast<uint32_t>(page) < static_cast<uint32_t>(page_count);
}

// The two-target rule: drawing goes into memory_dc when it mirrors the
// window or draws a hidden page, into window_dc when the active page is the
// one shown.
inline bool draws_to_memory() {
  return mirror_to_memory || graphics_state.active_page != graphics_state.visual_page;
}
inline bool draws_to_window() {
  return graphics_state.active_page == graphics_state.visual_page;
}
// One drawing call into each target, memory first.
template <typename Draw>
void draw_in_targets(Draw draw) {
  if (draws_to_memory()) draw(graphics_state.memory_dc);
  if (draws_to_window()) draw(graphics_state.window_dc);
}
// One selection or setting into both contexts, the window's first.
template <typename Set>
void set_in_both(Set set) {
  set(graphics_state.window_dc);
  set(graphics_state.memory_dc);
}

// Errors the operations record in last_error.
constexpr uint32_t error_bad_argument = ERROR_INVALID_PARAMETER;  // 87
constexpr uint32_t error_not_open = ERROR_INVALID_WINDOW_HANDLE;  // 1400

// Open from the first paint of a window until its destruction: the
// surfaces exist.
inline bool layer_is_open() {
  return graphics_state.window_dc != nullptr;
}
// True when open; otherwise records error_not_open.
inline bool require_open() {
  if (layer_is_open()) return true;
  graphics_state.last_error = error_not_open;
  return false;
}
// Records error_bad_argument; false, for `return reject_argument();`.
inline bool reject_argument() {
  graphics_state.last_error = error_bad_argument;
  return false;
}

// The palette slot of the pen lines are drawn with: entry n in the XOR and
// NOT write modes, 16 + n otherwise.
inline int line_pen_slot(int32_t write_mode) {
  return (write_mode == 1 || write_mode == 4) ? graphics_state.draw_color
                                                : graphics_state.draw_color + 16;
}

// Makes the contexts' text colour the fill colour, which pattern brushes
// paint their drawn bits in, and records it in text_color_in_dc, so text
// output sets the drawing colour again before it draws.
void use_fill_color();

void graphics_static_init();
void graphics_static_exit();
void reset_graphics_state();

// display_modes.cpp
void resolve_display_mode(int& driver, int& mode);

// palette.cpp
extern const PALETTEENTRY default_colors[16];
extern const uint8_t fill_patterns[11][16];
constexpr SIZE_T logical_palette_bytes = sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY);
void init_palette_and_brushes();
void load_default_palette();

// window_proc.cpp
LRESULT CALLBACK graphics_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Makes a new palette from logical_palette's entries as they stand, selects
// it into the four contexts (realised in the window's) and releases the old
// one.  The focus rebuild after a palette change, and palette edits.
void replace_palette();

// input.cpp
// The window went away while the layer dispatched its messages (the user
// closed it, or the quit message came): records error_not_open and posts
// the quit message again, so whatever loop the program waits in next still
// sees it.
void window_gone();
// Dispatches every message pending, without waiting.  False, after
// window_gone, when the window is gone once one was dispatched.
bool dispatch_pending();

// pens.cpp
extern const int pen_style_for_line_style[5];
constexpr int dash_lengths_capacity = 32;
int dash_lengths_from_pattern(DWORD* lengths, uint32_t pattern);
void select_pen(object_cache& cache, int slot);

// lines.cpp
extern const int rop_for_write_mode[5];

// fonts.cpp
struct font_size_pair {
  int32_t width;
  int32_t height;
};
extern const char* const font_faces[11];
extern const int font_weights[11];
extern const int font_pitch_family[11];
extern const font_size_pair font_sizes[11][11];
extern const int font_default_size[11];
void select_text_font();
void select_font(object_cache& cache, int font, int direction, int width, int height);
