// The graphics layer's interface: one implicit 16-colour window, opened and
// closed by the caller, drawn into with colour numbers 0..15 (palette entry
// 16 + n), every drawing going to the memory surface and to the window.
#pragma once

#include <windows.h>

// Opens the window.  driver and mode may be rewritten (an unrecognised
// driver becomes 9 with mode 2); path is never read.  The outcome is in
// graphics_state.last_error: 0, or the platform's code of the failed step.
void open_graphics(int& driver, int& mode, const char* path);

// Destroys the window and pumps messages until its quit message; false.
bool close_graphics();

// Takes one message and dispatches it: true when one was dispatched, false
// on the quit message (wait) or an empty queue (no wait).
bool pump_message(bool wait);

void set_draw_color(int color);
void put_pixel(int x, int y, int color);
void draw_line(int x1, int y1, int x2, int y2);
void draw_polyline(int count, const POINT* points);
void draw_text_at(int x, int y, const char* text);

// Gives page 0..15 a fresh screen-sized cleared bitmap and puts it into the
// memory context.  Only after the window's first paint.
void create_page_surface(int page);
