// A small X client that plays a user at a desktop: it finds a program's
// top-level window by its title, moves the pointer, presses buttons and
// types keys through the XTest extension, asks windows to close as a window
// manager would (WM_DELETE_WINDOW), and reads back screen pixels.
#pragma once

#include <string>

#include "support/png.h"

struct _XDisplay;  // Xlib's connection, kept out of this header

namespace zorvic::corpus {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class XDriver {
 public:
  XDriver() = default;
  XDriver(const XDriver&) = delete;
  XDriver& operator=(const XDriver&) = delete;
  ~XDriver();

  // Call once, before any driver opens, when drivers run on several threads.
  static void init_threads();

  // Connects to `display`; false (and a reason) when that fails or the
  // server has no XTest extension.
  bool open(const std::string& display, std::string* why);

  // The top-level window (a child of the root) whose name is `title`, with
  // its rectangle on the screen; waits up to timeout_ms for it to be mapped.
  bool find_window(const std::string& title, int timeout_ms, unsigned long* window,
                   ScreenRect* rect);
  bool window_exists(unsigned long window);

  // Input, in screen coordinates.  Each call waits until the server has
  // handled it.
  void move(int x, int y);
  void button(int number, bool down);
  // Types `text` (ASCII), pressing Shift for the characters that need it.
  bool type(const std::string& text, int delay_ms);
  // Presses and releases one key given by its X keysym name ("Return").
  bool key(const std::string& keysym_name);

  // Asks the window to close, as a window manager's close button does.
  bool request_close(unsigned long window);
  // Gives the window the keyboard focus, as a window manager does to a
  // window it maps.
  void focus(unsigned long window);
  // Resizes the window on the screen.
  void resize(unsigned long window, int width, int height);

  // The pixels of a rectangle of the screen.
  bool capture(const ScreenRect& rect, test::Image* out, std::string* why);

 private:
  bool key_code(unsigned long keysym, bool press_shift);
  _XDisplay* display_ = nullptr;
};

}  // namespace zorvic::corpus
