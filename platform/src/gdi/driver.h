// The drawing driver as the window services use it: a window's context, made
// and destroyed with its window, reset at the end of a paint, and the fill
// that default erasing does.  Nothing here reports to the call trace: these
// are the platform's own work, not a program's calls.
#pragma once

#include "core/surface.h"
#include "gdi/region.h"
#include "windows.h"

namespace zorvic::gdi {

// A context drawing into a window's client surface.  Owned by the window
// services, which destroy it with destroy_window_dc when the window goes.
HDC create_window_dc(HWND window, Surface* surface);
void destroy_window_dc(HDC hdc);

// A context drawing into the whole screen: GetDC(NULL)'s one (kept for the
// life of the process) or, `deletable`, one of CreateDC's, which DeleteDC
// deletes.  All of them share one surface of the screen's size, made when
// first asked for; what is drawn there is kept but never shown, since the
// screen shows windows only.  Null, with ERROR_NOT_ENOUGH_MEMORY, when the
// surface or the context cannot be had.
HDC create_screen_dc(bool deletable);

// Gives a window's context back its stock selections and default
// attributes (objects whose deletion waited for it go now); it keeps drawing
// into its window.
void reset_window_dc(HDC hdc);

// FillRect's work: fills `rect` in `hdc` with `brush` (a brush handle, or
// a system colour as (HBRUSH)(COLOR_x + 1)).  False for a bad context or
// brush.
bool fill_rect(HDC hdc, const RECT& rect, HBRUSH brush);
// The same for the pixels of a region (default erasing of an update area).
bool fill_region(HDC hdc, const Region& region, HBRUSH brush);

// A paint's clip: drawing into a window's context keeps to `region` (its
// client coordinates) until the paint ends and it is lifted (null).  The
// program's own clip is apart from it and crossed with it.
void set_paint_clip(HDC hdc, const Region* region);

// The system colours (gdi/system_colors.cpp): COLOR_SCROLLBAR (0) up to
// COLOR_MENUBAR (30) in the classic Windows scheme, and a solid stock brush
// of each, the same handle every time.  Out of range: 0 and null.
constexpr int kSystemColors = 31;
COLORREF system_color(int index);
HBRUSH system_color_brush(int index);
// A brush value as Win32 takes one: 1 .. 31 stand for the system colour
// brushes (COLOR_x + 1); anything else is taken as a handle.
HBRUSH resolve_brush(HBRUSH brush);

// The caret's drawing: inverts `rect` (client coordinates, cut to the
// surface) of a window context's surface, ignoring the context's state;
// `grey` inverts every other pixel.  Drawn twice, it leaves the pixels as
// they were.
void invert_caret(HDC hdc, const RECT& rect, bool grey);

}  // namespace zorvic::gdi
