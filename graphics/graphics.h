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
// driver becomes 9 with mode 2); path is never read.  The outcome is what
// graphics_result() gives next: 0, or the platform's code of the failed
// step.  Every open resets the drawing settings (colours, line, fill, text,
// write mode, pages, viewport, aspect) and the palette's colours; the user
// character size and the user fill pattern of a previous window stay.
void open_graphics(int& driver, int& mode, const char* path);

// Destroys the window and pumps messages until its quit message; false.
// When the user has already closed the window, it takes what is pending
// (that window's quit message among it) and returns.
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
// These take the low four bits of a colour and check nothing else: they are
// the demo's hot path, and a call while the layer is not open reaches the
// platform with no context and draws nothing.

// The colour of lines, outlines and text.
void set_draw_color(int color);
// One pixel in the given colour, whatever the write mode.
void put_pixel(int x, int y, int color);
// A line from (x1, y1) towards (x2, y2) in the line settings, the drawing
// colour and the write mode; like the platform's lines it leaves its last
// pixel, (x2, y2), unpainted.  In the XOR and NOT write modes colour number
// n is palette entry n itself, not 16 + n: entries 0..9 are the display's
// own first colours and 10..15 are black, so XOR with colours 10..15
// changes nothing.
void draw_line(int x1, int y1, int x2, int y2);
void draw_polyline(int count, const POINT* points);
// Text in the current text settings and the drawing colour, its character
// cells filled with the background colour; with the default justification
// (left, top) (x, y) is the top-left corner of the first cell.
void draw_text_at(int x, int y, const char* text);

// Gives page 0..15 a fresh screen-sized cleared bitmap and puts it into the
// memory context.  Only after the window's first paint.
void create_page_surface(int page);

// The drawing colour number.
int get_draw_color();

// ---- Line settings and write mode -----------------------------------------

// style 0 solid, 1 dotted, 2 dash-dot, 3 dashed, 4 the user pattern (its
// low 16 bits, bit 0 first, a 1 bit drawn); thickness >= 1 pixels, with no
// upper bound of the layer's own.  The pattern, any 32-bit value, is kept
// as given for every style and used by style 4.  Only the record changes:
// the next line selects its pen through the pen cache.
void set_line_settings(int style, unsigned pattern, int thickness);
void get_line_settings(int& style, unsigned& pattern, int& thickness);

// 0 copy, 1 XOR, 2 OR, 3 AND, 4 NOT: how lines and outlines (everything the
// pen alone draws: lines, line_to, draw_rectangle, draw_circle, draw_arc,
// draw_ellipse, draw_polygon) mix with what is there.  Fills, filled shapes
// (their outlines too), text, pixels and images are drawn in copy mode.
void set_write_mode(int mode);
int get_write_mode();

// ---- Fill settings ----------------------------------------------------------

// style 0..12 (0 paints nothing, 1 solid, 2..11 the patterns, 12 the user
// pattern) in colour number color 0..15: the brush of the style is selected
// into both contexts at once; the colour is recorded and given to the
// contexts when a fill draws.  Fills paint a pattern's drawn bits in the
// fill colour and the others in the background colour; patterns keep to
// the page's 8 x 8 pixel grid wherever the fill lies.
void set_fill_settings(int style, int color);
// A user pattern: 8 rows, top first, the most significant bit leftmost, a 1
// bit drawn; colour 0..15.  Makes a new brush of style 12, selects it and
// style 12, then releases the brush it replaces.  rows null records 87;
// when the platform cannot make the brush nothing changes and
// ERROR_NOT_ENOUGH_MEMORY (8) is recorded.  Pattern and brush outlive the
// window: a later open finds them as they were left.
void set_fill_pattern(const unsigned char rows[8], int color);
void get_fill_settings(int& style, int& color);
// The user pattern last set (all bits drawn before any); rows null records
// 87.
void get_fill_pattern(unsigned char rows[8]);

// ---- Colours and the palette ----------------------------------------------

// The background colour 0..15, set in both contexts: what clear_viewport
// and clear_device paint, and the gaps of patterned fills, styled lines and
// text cells.
void set_background_color(int color);
int get_background_color();
// Colour number `number` 0..15 takes the default colour of colour number
// `color` 0..15 (set_palette_color) or the given red, green and blue values
// 0..255 (set_rgb_color); the platform gets a new palette at once.  On a
// palette display everything drawn in that number changes at once; on a
// true-colour display (the usual one) what is already drawn keeps its
// colour and everything drawn next takes the new one, the pens, brushes,
// text and background colours already set included.  An open resets the
// sixteen colours.  Without the palette block (its allocation failed at the
// first open) nothing changes and ERROR_NOT_ENOUGH_MEMORY (8) is recorded.
void set_palette_color(int number, int color);
void set_rgb_color(int number, int red, int green, int blue);
// The colour count and the colour number each entry was last set from
// (set_rgb_color records the number itself).
void get_palette(palette_record& palette);
// The highest colour number, 15.
int max_color();

// The colour number whose current colour the pixel of the active page
// holds (the nearest one, by squared distance of red, green and blue, when
// none holds it exactly; the lowest number on a tie); -1 for a pixel
// outside the page, or, with clipping on, outside the viewport (the
// platform reads no pixel outside the clip region).
int get_pixel(int x, int y);

// ---- Text settings ----------------------------------------------------------

// font 0..10, direction 0 horizontal or 1 turned a quarter turn
// counter-clockwise (running up the screen, the characters' tops to the
// left), size 0..10 (0: the font's default size scaled by the user
// factors).  Only recorded: the next text selects its font.
void set_text_settings(int font, int direction, int size);
// horizontal 0 left, 1 centre, 2 right; vertical 0 bottom, 1 centre, 2 top,
// of the text's box against the point draw_text_at is given: horizontal
// along the run, vertical across it, in both directions (turned text's
// start is its lower end, its top the left side), so centre and centre put
// the box's middle on the point.  Centre moves the box by half its extent,
// rounded down.  The reset's 0 and 2 put the box's top-left corner (turned:
// the start of the run at the characters' tops) on the point.
void set_text_justify(int horizontal, int vertical);
// Character size 0 scales the font's default size by mult / div on each
// axis (rounded toward zero); every factor >= 1.  Also selects size 0.
void set_user_char_size(int mult_x, int div_x, int mult_y, int div_y);
void get_text_settings(int& font, int& direction, int& size, int& horizontal, int& vertical);
// The text's extent in the current font (selected in both contexts), as
// the platform measures it: text_width the length of the run, text_height
// the height of its character cells, whatever the direction (a turned
// text's width runs up the screen).  A null text gives 0 and records 87.
int text_width(const char* text);
int text_height(const char* text);

// ---- The current position --------------------------------------------------

// The position is the contexts' own current position, kept the same in
// both.  The relative forms add to it; a sum outside the int range records
// 87 and changes nothing.
void move_to(int x, int y);
void move_relative(int dx, int dy);
// A line from the current position, which then moves to its end, drawn as
// draw_line draws (write mode, line settings, its last pixel left out).
void line_to(int x, int y);
void line_relative(int dx, int dy);
// draw_text_at at the current position; left-justified horizontal text
// moves the position past it (by text_width), any other leaves it.  A null
// text draws nothing and records 87.
void draw_text(const char* text);
int current_x();
int current_y();

// ---- Shapes -----------------------------------------------------------------
// Outlines in the line settings, the drawing colour and the write mode;
// filled shapes paint their interior in the fill settings and their outline
// in the line settings and the drawing colour, both in copy mode whatever
// the write mode.  Fill style 0 paints no interior.
// Angles in degrees, counter-clockwise from three o'clock, any int (taken
// modulo 360); an end equal to the start modulo 360 is the whole circle
// when the end is the greater (0..360), otherwise only the end point.  The
// end point at angle a is (x + round(rx cos a), y - round(ry sin a)),
// halves rounded away from 0; an arc runs counter-clockwise from its start
// point to its end point and, as a line, leaves its last pixel out.  An arc
// whose two ends round to one pixel is the whole circle when it turns half
// a circle or more, otherwise that pixel; an arc of an ellipse with one
// radius 0 is the line of pixels it passes through, both ends included.  An
// outline of radii rx, ry spans the columns x - rx..x + rx and the rows
// y - ry..y + ry.  A circle's
// vertical radius is its radius x aspect_x / aspect_y, to the nearest whole
// number.  Radii are >= 0 (87 otherwise); radii 0 draw the centre pixel.

// The closed outline through the four corners, both corners included:
// columns left..right, rows top..bottom.  Corners may come in any order.
void draw_rectangle(int left, int top, int right, int bottom);
// The interior alone, both corners included, in the fill settings; no
// outline.  Corners may come in any order.
void fill_rectangle(int left, int top, int right, int bottom);
void draw_circle(int x, int y, int radius);
void draw_arc(int x, int y, int start_angle, int end_angle, int radius);
void draw_ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
void fill_ellipse(int x, int y, int x_radius, int y_radius);
// The slice between the radii to the arc's two end points (the whole
// ellipse for a whole circle; the radius to the end point alone for an arc
// shorter than a pixel).
void fill_pie(int x, int y, int start_angle, int end_angle, int radius);
void fill_elliptic_pie(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
// count points; the outline is closed from the last point to the first.
// draw_polygon takes count >= 2, fill_polygon count >= 3 (the interior by
// the alternate rule); a smaller count or a null points records 87.
void draw_polygon(int count, const POINT* points);
void fill_polygon(int count, const POINT* points);
// Fills outward from (x, y) up to pixels of colour number border (0..15),
// in the fill settings; each target fills by what it holds itself.
void flood_fill(int x, int y, int border);
// The centre and both end points of the last arc drawn (draw_arc,
// draw_ellipse, fill_pie, fill_elliptic_pie, draw_circle, whose ends are
// both at angle 0), in viewport coordinates; all 0 after an open.
void last_arc_ends(int& x, int& y, int& start_x, int& start_y, int& end_x, int& end_y);

// Both factors > 0 (87 otherwise); 10000:10000 after an open.
void set_aspect_ratio(int x, int y);
void get_aspect_ratio(int& x, int& y);

// ---- Viewport and pages -----------------------------------------------------

// The viewport's corners in window pixels, both included; every drawing's
// coordinates are relative to its top-left corner, and with clip set
// drawing stops at its edges.  0 <= left <= right < the screen's width and
// 0 <= top <= bottom < its height (the corners may lie beyond the window).
// The current position moves to the viewport's (0, 0).
void set_viewport(int left, int top, int right, int bottom, bool clip);
void get_viewport(int& left, int& top, int& right, int& bottom, bool& clip);
// Paint the viewport, or the whole page (all of the screen-sized page,
// whatever the viewport's clip), in the background colour; both move the
// current position to the viewport's (0, 0) and keep the viewport.
void clear_viewport();
void clear_device();

// Pages 0..15: drawing goes into the active page, the window shows the
// visual page.  A page gets its bitmap, cleared, when first named.  The
// viewport, the current position and every setting stay as they are when
// the active page changes.  set_visual_page repaints the window at once,
// so drawing into a hidden page and then showing it changes the window in
// one step.
void set_active_page(int page);
void set_visual_page(int page);
int active_page();
int visual_page();

// ---- Images -------------------------------------------------------------------
// An image buffer holds a 16-byte header, then width x height pixels of 32
// bits, rows top first, each row left to right.  The header, little-endian:
// int32 width, int32 height, uint32 image_format_tag ("ZIMG"), uint32 0.
// A pixel is 0x00RRGGBB (bytes blue, green, red, 0).

constexpr uint32_t image_format_tag = 0x474D495A;

// The bytes get_image writes for the rectangle (corners included):
// 16 + 4 x width x height.  0, recording 87, when right < left, bottom <
// top, or the total does not fit in 32 bits.
unsigned image_size(int left, int top, int right, int bottom);
// Copies the rectangle of the active page (viewport coordinates, corners
// included, clipping not applied) into buffer, image_size bytes.  Pixels
// off the page come back black.  A null buffer records 87.
void get_image(int left, int top, int right, int bottom, void* buffer);
// Draws the image with its top-left corner at (x, y) into the targets,
// within the viewport's clip.  operation 0 copy, 1 XOR, 2 OR, 3 AND, 4 NOT
// (the image inverted).  A null buffer, a header with another tag, a width
// or height below 1, or a size that does not fit in 32 bits records 87
// and draws nothing.  Write modes do not apply.  The buffer must hold the
// pixels its header counts: the header is checked, not the buffer's size,
// which the layer cannot know.
void put_image(int x, int y, const void* buffer, int operation);

// ---- Input and timing -------------------------------------------------------
// The window procedure queues each typed character, and for each press (and
// each auto-repeat) of a key that makes no character a 0 and then the key's
// PC scan code: 72 up, 80 down, 75 left, 77 right, 71 Home, 79 End, 73 Page
// Up, 81 Page Down, 82 Insert, 83 Delete, 59..68 F1..F10, 133 F11, 134 F12.
// It follows the mouse from its messages in the window.  Every operation of
// this group first dispatches the messages pending (read_key and delay also
// wait for more), so a loop that polls any of them sees new keys, clicks
// and paints.  When the window goes away during that (the user closed it,
// or the quit message came) the operation stops, records 1400, gives 0 and
// posts the quit message again for the program's next wait.

// Whether a key is waiting; does not wait.
bool key_waiting();
// The next key, waiting for one when none is queued.
int read_key();
// The mouse's position at its last message in the window, in viewport
// coordinates (so a program draws where the mouse is; negative left of or
// above the viewport), and the buttons held (bit 0 left, bit 1 right, bit 2
// middle).  Before its first message the mouse is at the window's (0, 0)
// with no button held.
int mouse_x();
int mouse_y();
int mouse_buttons();
// Button 0 left, 1 right, 2 middle: whether it was pressed since its last
// press was taken; take_mouse_click gives that press's position (viewport
// coordinates of now) and takes it, or is false with x and y unchanged when
// no press waits.  A later press of the button replaces one not yet taken.
bool mouse_clicked(int button);
bool take_mouse_click(int button, int& x, int& y);

// Waits milliseconds >= 0 on the window's timer 1 while the window repaints
// and takes keys and the mouse; 0 only dispatches what is pending.  The wait
// is at least the platform's shortest timer (10 ms) and ends at the
// window's first timer message (that of any timer the program gave the
// window too), so it runs up to one timer tick over.
void delay(int milliseconds);

// ---- Queries ------------------------------------------------------------------

int max_x();  // width - 1, of the client area
int max_y();  // height - 1
// The driver and mode the open resolved.
int graphics_driver();
int graphics_mode();
// The screen's size, which is every page's size.
void screen_size(int& width, int& height);
