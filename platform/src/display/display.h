// What the window services use of the display: opening, showing, resizing
// and closing a window's presence on the screen, and the desktop's input
// events.  Implemented by display/screen.cpp, which chooses the back end
// (ZORVIC_DISPLAY), runs the display thread and writes snapshots.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "core/surface.h"
#include "display/backend.h"

namespace zorvic::display {

struct Window;  // the generic layer's record of one shown window

// Starts the display if it has not started: chooses the back end, starts the
// display thread when one is needed and records the back end's screen in
// core's screen record (core/screen.h).  Opening a window starts it too;
// nothing else does.  Called again, it does nothing.
void start();
// Whether the display has started.  No side effect.
bool started();

// Null with a reason when the back end cannot make the window.
Window* open_window(const WindowSpec& wanted, Surface* client, uint32_t id, std::string* why);
void show_window(Window* window, bool visible, bool maximized);
// Tells the back end that the client surface has a new size (after the
// window services resized it under surface_mutex()).
void client_resized(Window* window, int width, int height);
// Writes the last snapshot when it is the snapshot's window, then closes it.
void close_window(Window* window);

// The lock under which the client surfaces change size and are copied to
// the screen.  Drawing does not take it.  Does not start the display.
std::mutex& surface_mutex();

// Input from the desktop, for the program's thread.  take_input never
// blocks; wait_input blocks until input arrives or timeout_ms passes
// (negative: no limit); pump_now asks the back end for its events at once.
// None of them starts the display: before it starts no input can come.
bool take_input(InputEvent* out);
void wait_input(int timeout_ms);
void pump_now();

// The chosen back end's name ("headless", "window"); starts the display.
const char* backend_name();

}  // namespace zorvic::display
