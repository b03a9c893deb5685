// The contract between the generic display layer (display/screen.cpp) and a
// display back end: a struct of operations plus the back end's private data,
// and a small registration record per back end.  A back end only moves
// pixels and events; every policy (when to present, what an event means as a
// message) belongs to the generic layers.
#pragma once

#include <cstdint>
#include <string>

#include "core/screen.h"
#include "core/surface.h"

namespace zorvic::display {

// What a window looks like when it is created.
struct WindowSpec {
  std::string title;
  int x = 0, y = 0;           // client area's top-left on the screen
  int width = 0, height = 0;  // client size
  bool maximized = false;
};

// One event of the desktop, reported by the back end (or put in by a test
// through display::inject) and queued for the program's thread, which turns
// it into messages.
struct InputEvent {
  // character: text typed with no key press of its own (an input method).
  // moved: the desktop placed the window's client area elsewhere (a window
  // manager's frame, the user dragging it).  minimized, restored: the user
  // minimised the window on the desktop, or brought it back.
  enum class Type : uint8_t {
    key_down,
    key_up,
    character,
    resized,
    focus_gained,
    focus_lost,
    close,
    mouse_move,
    button_down,
    button_up,
    wheel,
    moved,
    minimized,
    restored
  };
  // Mouse buttons as the desktop numbers them.
  enum Button : uint8_t { no_button = 0, left = 1, middle = 2, right = 3 };
  Type type = Type::key_down;
  uint32_t window = 0;  // the id the window was created with
  uint32_t time = 0;    // when it happened, on the platform's clock; 0: when it is queued
  // Keys: the Win32 virtual key, whose left and right forms (VK_LSHIFT,
  // VK_RCONTROL, VK_RMENU...) tell which of the two keys it was; `keypad`
  // for a key of the numeric keypad (its Enter, or its editing keys with
  // Num Lock off, which share their virtual keys with the editing block);
  // whether it is an automatic repeat; and (key_down) the text the key
  // produced as UTF-8 when the back end knows it: text_known with an empty
  // text means "produced nothing".  The set-1 scan code and the extended
  // flag follow from the key; a back end that knows them better may set
  // `scan` (0: look it up).
  int vk = 0;
  uint16_t scan = 0;
  bool repeat = false;
  bool extended = false;
  bool keypad = false;
  bool text_known = false;
  char text[8] = {};
  // resized: the new client size.
  int width = 0, height = 0;
  // Mouse events: the pointer in the window's client coordinates (outside
  // the client area, even negative, while a button is held or the mouse is
  // captured); `button` for button_down and button_up; wheel: the distance
  // turned, 120 a notch, positive away from the user.  moved: the client
  // area's new top-left on the screen.
  int x = 0, y = 0;
  Button button = no_button;
  int wheel = 0;
};

// The desktop's pointer shapes, one for each standard cursor.
enum class PointerShape : uint8_t {
  arrow,
  ibeam,
  wait,
  crosshair,
  up_arrow,
  size_nwse,
  size_nesw,
  size_we,
  size_ns,
  size_all,
  no,
  hand,
  arrow_wait,
  help,
  hidden
};

// Receives events from pump(); `exposed` asks for a present of the window
// (the generic layer decides when).
struct EventSink {
  void (*deliver)(void* context, const InputEvent& event);
  void (*exposed)(void* context, uint32_t window);
  void* context;
};

struct BackendWindow;  // private to each back end

// All operations are called on one thread (the display thread when there
// is one).  `present` is called with the surface lock held, so the client
// surface does not change size under it; its pixels may still be written
// by drawing meanwhile (a torn frame, put right by the next present).
struct Backend {
  const char* name;
  int tick_ms;  // how often the generic layer should pump and present; 0: never
  // The screen's size and pixel format, asked once, when the display starts.
  Screen (*screen)(Backend* self);
  // Null (and a reason in `why`) when the window cannot be made.
  BackendWindow* (*create_window)(Backend* self, const WindowSpec& wanted, uint32_t id,
                                  std::string* why);
  // The window's state: hidden, or shown normal, maximised or minimised.
  void (*show)(Backend* self, BackendWindow* window, bool visible, bool maximized,
               bool minimized);
  void (*resize)(Backend* self, BackendWindow* window, int width, int height);
  void (*present)(Backend* self, BackendWindow* window, const Surface& client);
  void (*pump)(Backend* self, const EventSink& sink);
  // Places the window's client area's top-left at (x, y) on the screen.
  void (*move)(Backend* self, BackendWindow* window, int x, int y);
  // The window's title, UTF-8.
  void (*set_title)(Backend* self, BackendWindow* window, const std::string& title);
  // The pointer's shape over the program's windows.
  void (*set_cursor)(Backend* self, PointerShape shape);
  // Mouse events go to `window` wherever the pointer is (null: back to the
  // window under it).
  void (*capture)(Backend* self, BackendWindow* window);
  void (*destroy_window)(Backend* self, BackendWindow* window);
  void (*shutdown)(Backend* self);  // frees the back end itself
  void* data;
};

// A back end's registration: create() returns null when it cannot run here,
// so "is it available?" and "build it" are one call.
struct BackendEntry {
  const char* name;  // matched case-insensitively against ZORVIC_DISPLAY
  const char* description;
  Backend* (*create)(std::string* why);
};

extern const BackendEntry headless_entry;
#ifdef ZORVIC_HAVE_SDL
extern const BackendEntry sdl_entry;
#endif

}  // namespace zorvic::display
