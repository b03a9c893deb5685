// The drawing driver as the window services use it: a window's context, made
// and destroyed with its window, reset at the end of a paint, and the fill
// that default erasing does.  Nothing here reports to the call trace: these
// are the platform's own work, not a program's calls.
#pragma once

#include "core/surface.h"
#include "windows.h"

namespace zorvic::gdi {

// A context drawing into a window's client surface.  Owned by the window
// services, which destroy it with destroy_window_dc when the window goes.
HDC create_window_dc(HWND window, Surface* surface);
void destroy_window_dc(HDC hdc);

// Gives a window's context back its stock selections and default
// attributes (objects whose deletion waited for it go now); it keeps drawing
// into its window.
void reset_window_dc(HDC hdc);

// FillRect's work: fills `rect` in `hdc` with `brush`.  False for a bad
// context or brush.
bool fill_rect(HDC hdc, const RECT& rect, HBRUSH brush);

}  // namespace zorvic::gdi
