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

// One event of the desktop, reported by the back end and queued for the
// program's thread, which turns it into messages.
struct InputEvent {
  // character: text typed with no key press of its own (an input method).
  enum class Type : uint8_t {
    key_down,
    key_up,
    character,
    resized,
    focus_gained,
    focus_lost,
    close
  };
  Type type = Type::key_down;
  uint32_t window = 0;  // the id the window was created with
  // Keys: the Win32 virtual key, the scan code, whether it is an automatic
  // repeat, and (key_down) the text the key produced as UTF-8 when the back
  // end knows it: text_known with an empty text means "produced nothing".
  int vk = 0;
  uint16_t scan = 0;
  bool repeat = false;
  bool extended = false;
  bool text_known = false;
  char text[8] = {};
  // resized: the new client size.
  int width = 0, height = 0;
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
  void (*show)(Backend* self, BackendWindow* window, bool visible, bool maximized);
  void (*resize)(Backend* self, BackendWindow* window, int width, int height);
  void (*present)(Backend* self, BackendWindow* window, const Surface& client);
  void (*pump)(Backend* self, const EventSink& sink);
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
