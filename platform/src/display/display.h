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
void show_window(Window* window, bool visible, bool maximized, bool minimized = false);
// Tells the back end that the client surface has a new size (after the
// window services resized it under surface_mutex()).
void client_resized(Window* window, int width, int height);
// Moves the window's presence so that its client area's top-left is at
// (x, y) on the screen.
void move_window(Window* window, int x, int y);
// The window's title as the desktop shows it, UTF-8.
void set_title(Window* window, const std::string& title);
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

// Queues an event exactly as the back end delivers the desktop's own: the
// way tests type keys and move the mouse on any display, the headless one
// included.  Any thread; does not start the display.
void inject(const InputEvent& event);

// The pointer's shape over the program's windows, and mouse capture (null:
// none).  Nothing happens before the display starts.
void set_cursor(PointerShape shape);
void capture_mouse(Window* window);

// The chosen back end's name ("headless", "window"); starts the display.
const char* backend_name();

// A message box (display/message_box.cpp): the caption, the text (UTF-8)
// and the buttons, each with the value it gives.  In a desktop session (the
// desktop window is the display, or would be when it starts) a modal dialog
// on the desktop; otherwise, or when the desktop cannot show one, one line
// "caption: text" on standard error and the default button at once.
struct MessageBoxButton {
  int id;
  const char* label;
};
struct MessageBoxRequest {
  enum class Icon : uint8_t { none, error, warning, information, question };
  std::string caption;
  std::string text;
  Icon icon = Icon::none;
  const MessageBoxButton* buttons = nullptr;
  int count = 0;
  int default_button = 0;  // index of the button Enter presses
  int cancel_button = 0;   // index of the button Escape and closing press
};
// The id of the button chosen.
int message_box(const MessageBoxRequest& box);

}  // namespace zorvic::display
