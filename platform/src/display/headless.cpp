// The headless display: windows live only in memory.  The screen has the
// ZORVIC_SCREEN size; a window's context draws into its client surface and
// nothing else needs copying, so present and pump do nothing.  Its input
// comes only through display::inject.
#include <new>

#include "core/settings.h"
#include "display/backend.h"

namespace zorvic::display {
namespace {

struct HeadlessWindow {
  bool visible = false;
};

Screen screen(Backend*) {
  return Screen{settings::get().screen, PixelFormat::xrgb8888};
}

BackendWindow* create_window(Backend*, const WindowSpec&, uint32_t, std::string*) {
  return reinterpret_cast<BackendWindow*>(new HeadlessWindow);
}

void show(Backend*, BackendWindow* w, bool visible, bool, bool) {
  reinterpret_cast<HeadlessWindow*>(w)->visible = visible;
}

void resize(Backend*, BackendWindow*, int, int) {}
void present(Backend*, BackendWindow*, const Surface&) {}
void pump(Backend*, const EventSink&) {}
void move(Backend*, BackendWindow*, int, int) {}
void set_title(Backend*, BackendWindow*, const std::string&) {}
void set_cursor(Backend*, PointerShape) {}
void capture(Backend*, BackendWindow*) {}

void destroy_window(Backend*, BackendWindow* w) {
  delete reinterpret_cast<HeadlessWindow*>(w);
}

void shutdown(Backend* self) {
  delete self;
}

Backend* create(std::string*) {
  return new Backend{"headless", 0,          screen,     create_window, show,
                     resize,     present,    pump,       move,          set_title,
                     set_cursor, capture,    destroy_window, shutdown,  nullptr};
}

}  // namespace

const BackendEntry headless_entry{"headless", "windows in memory only, no screen needed", create};

}  // namespace zorvic::display
