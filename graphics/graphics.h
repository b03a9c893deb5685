// The graphics layer's interface: one implicit 16-colour window, opened and
// closed by the caller, drawn into with colour numbers 0..15 (palette entry
// 16 + n), every drawing going to the memory surface and to the window.
//
// Conventions of every operation below the first nine:
// - Colours are colour numbers 0..15; coordinates are pixels relative to the
//   viewport's top-left corner, x to the right, y downwards.
// - Drawing goes first into the memory surface of the active page, then,
//   when the active page is the one shown, into the window; selections and
//   settings go to the window's context, then the memory context.
// - An argument outside its range changes nothing and records error 87
//   (ERROR_INVALID_PARAMETER); any operation while the layer is not open
//   (before a successful open_graphics, after close_graphics, or once the
//   user has closed the window) does nothing and records 1400
//   (ERROR_INVALID_WINDOW_HANDLE); a query then gives 0 and leaves its
//   outputs as they were.  graphics_result() reads and clears the record.
// - No operation raises an error of its own or reports one other than
//   through graphics_result().
#pragma once

#include <windows.h>

#include <cstdint>

// Colour count and colour numbers of the current palette.
struct palette_record {
  uint8_t color_count;
  uint8_t color_numbers[16];
};

// ---- Opening, closing and messages ----------------------------------------

// Opens the window.  driver and mode may be rewritten (an unrecognised
// driver becomes 9 with mode 2); path is never read.  The outcome is in
// graphics_state.last_error: 0, or the platform's code of the failed step.
void open_graphics(int& driver, int& mode, const char* path);

// Destroys the window and pumps messages until its quit message; false.
bool close_graphics();

// Takes one message and dispatches it: true when one was dispatched, false
// on the quit message (wait) or an empty queue (no wait).
bool pump_message(bool wait);

// ---- Errors ----------------------------------------------------------------

// The code last recorded (0 when none) and clears it.
int graphics_result();
// A short English sentence for a code graphics_result() can give; codes the
// layer never records give "Unknown error.".
const char* graphics_error_text(int code);

// ---- Colour, pixels and lines (the first operations) ----------------------

void set_draw_color(int color);
void put_pixel(int x, int y, int color);
void draw_line(int x1, int y1, int x2, int y2);
void draw_polyline(int count, const POINT* points);
void draw_text_at(int x, int y, const char* text);

// Gives page 0..15 a fresh screen-sized cleared bitmap and puts it into the
// memory context.  Only after the window's first paint.
void create_page_surface(int page);

// The drawing colour number.
int get_draw_color();

// ---- Line settings and write mode -----------------------------------------

// style 0 solid, 1 dotted, 2 dash-dot, 3 dashed, 4 the user pattern (its
// low 16 bits, bit 0 first, a 1 bit drawn); thickness >= 1 pixels.  The
// pattern is kept for every style and used by style 4.  The next line
// selects its pen through the pen cache.
void set_line_settings(int style, unsigned pattern, int thickness);
void get_line_settings(int& style, unsigned& pattern, int& thickness);

// 0 copy, 1 XOR, 2 OR, 3 AND, 4 NOT: how lines and outlines (everything the
// pen alone draws) mix with what is there.  Fills, text, pixels and images
// are not affected.
void set_write_mode(int mode);
int get_write_mode();

// ---- Fill settings ----------------------------------------------------------

// style 0..12 (0 paints nothing, 1 solid, 2..11 the patterns, 12 the user
// pattern) in colour number color: the brush of the style is selected into
// both contexts; fills paint a pattern's drawn bits in the fill colour and
// the others in the background colour.
void set_fill_settings(int style, int color);
// A user pattern: 8 rows, top first, the most significant bit leftmost, a 1
// bit drawn.  Rebuilds the brush of style 12 and selects style 12.
void set_fill_pattern(const unsigned char rows[8], int color);
void get_fill_settings(int& style, int& color);
// The user pattern last set (all bits drawn before any).
void get_fill_pattern(unsigned char rows[8]);

// ---- Colours and the palette ----------------------------------------------

// The background colour: what clear_viewport and clear_device paint, and
// the gaps of patterned fills, styled lines and text cells.
void set_background_color(int color);
int get_background_color();
// Colour number `number` takes the default colour of colour number `color`
// (set_palette_color) or the given red, green and blue values 0..255
// (set_rgb_color).  On a palette display everything drawn in that number
// changes at once; on a true-colour display (the usual one) what is
// already drawn keeps its colour and what is drawn next takes the new one.
void set_palette_color(int number, int color);
void set_rgb_color(int number, int red, int green, int blue);
// The colour count and the colour number each entry was last set from
// (set_rgb_color records the number itself).
void get_palette(palette_record& palette);
// The highest colour number, 15.
int max_color();

// The colour number whose current colour the pixel holds (the nearest one,
// by squared distance, when none holds it exactly; the lowest number on a
// tie); -1 for a pixel outside the page.
int get_pixel(int x, int y);

// ---- Text settings ----------------------------------------------------------

// font 0..10, direction 0 horizontal or 1 turned a quarter turn
// counter-clockwise, size 0..10 (0: the font's default size scaled by the
// user factors).
void set_text_settings(int font, int direction, int size);
// horizontal 0 left, 1 centre, 2 right; vertical 0 bottom, 1 centre, 2 top,
// of the text's box against the point draw_text_at is given.
void set_text_justify(int horizontal, int vertical);
// Character size 0 scales the font's default size by mult / div on each
// axis; every factor >= 1.  Also selects size 0.
void set_user_char_size(int mult_x, int div_x, int mult_y, int div_y);
void get_text_settings(int& font, int& direction, int& size, int& horizontal, int& vertical);
// The text's extent in the current text settings, in pixels along x and y.
int text_width(const char* text);
int text_height(const char* text);

// ---- The current position --------------------------------------------------

void move_to(int x, int y);
void move_relative(int dx, int dy);
// A line from the current position, which then moves to its end.
void line_to(int x, int y);
void line_relative(int dx, int dy);
// draw_text_at at the current position; left-justified horizontal text
// moves the position past it.
void draw_text(const char* text);
int current_x();
int current_y();

// ---- Shapes -----------------------------------------------------------------
// Outlines in the line settings and the drawing colour, interiors in the
// fill settings.  Angles in degrees, counter-clockwise from three o'clock.
// A circle's vertical radius is its radius x aspect_x / aspect_y.

void draw_rectangle(int left, int top, int right, int bottom);
void fill_rectangle(int left, int top, int right, int bottom);  // no outline
void draw_circle(int x, int y, int radius);
void draw_arc(int x, int y, int start_angle, int end_angle, int radius);
void draw_ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
void fill_ellipse(int x, int y, int x_radius, int y_radius);
void fill_pie(int x, int y, int start_angle, int end_angle, int radius);
void fill_elliptic_pie(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
// count points; the outline is closed from the last point to the first.
void draw_polygon(int count, const POINT* points);
void fill_polygon(int count, const POINT* points);
// Fills outward from (x, y) up to pixels of colour number border.
void flood_fill(int x, int y, int border);
// The centre and both end points of the last arc drawn (draw_arc,
// draw_ellipse, fill_pie, fill_elliptic_pie, draw_circle).
void last_arc_ends(int& x, int& y, int& start_x, int& start_y, int& end_x, int& end_y);

void set_aspect_ratio(int x, int y);
void get_aspect_ratio(int& x, int& y);

// ---- Viewport and pages -----------------------------------------------------

// The viewport's corners in window pixels, both included; every drawing's
// coordinates are relative to its top-left corner, and with clip set
// drawing stops at its edges.
void set_viewport(int left, int top, int right, int bottom, bool clip);
void get_viewport(int& left, int& top, int& right, int& bottom, bool& clip);
// Paint the viewport, or the whole page, in the background colour; both
// move the current position to (0, 0).
void clear_viewport();
void clear_device();

// Pages 0..15: drawing goes into the active page, the window shows the
// visual page.  A page gets its bitmap when first named.
void set_active_page(int page);
void set_visual_page(int page);
int active_page();
int visual_page();

// ---- Images -------------------------------------------------------------------

// The bytes get_image writes for the rectangle (corners included).
unsigned image_size(int left, int top, int right, int bottom);
void get_image(int left, int top, int right, int bottom, void* buffer);
// operation 0 copy, 1 XOR, 2 OR, 3 AND, 4 NOT (the image inverted).
void put_image(int x, int y, const void* buffer, int operation);

// ---- Input and timing -------------------------------------------------------

// Dispatches what is queued without waiting; whether a key is waiting.
bool key_waiting();
// Dispatches, waiting, until a key arrives, and returns it.  Keys that make
// no character give 0 and then their PC scan code.
int read_key();
// The mouse in viewport coordinates, and the buttons held (bit 0 left,
// bit 1 right, bit 2 middle).
int mouse_x();
int mouse_y();
int mouse_buttons();
// Button 0 left, 1 right, 2 middle: whether it was pressed since its last
// press was taken; take_mouse_click gives that press's position and takes it.
bool mouse_clicked(int button);
bool take_mouse_click(int button, int& x, int& y);

// Waits while the window repaints and takes keys.
void delay(int milliseconds);

// ---- Queries ------------------------------------------------------------------

int max_x();  // width - 1
int max_y();  // height - 1
int graphics_driver();
int graphics_mode();
// The screen's size, which is every page's size.
void screen_size(int& width, int& height);
