// The screen record: set by the display layer when a display starts, read
// by the drawing and window services.  A small lock guards it: it is read
// now and then (device capabilities, window placement), never per pixel.
#include "core/screen.h"

#include <mutex>

#include "core/settings.h"

namespace zorvic {
namespace {

struct Record {
  std::mutex mutex;
  bool set = false;
  Screen screen{{0, 0}, PixelFormat::xrgb8888};
};

Record& record() {
  static Record* r = new Record;  // never destroyed: read until the process ends
  return *r;
}

}  // namespace

Screen screen() {
  Record& r = record();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.set) return r.screen;
  }
  return Screen{settings::get().screen, PixelFormat::xrgb8888};
}

ScreenSize screen_size() {
  return screen().size;
}

void set_screen(const Screen& s) {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.screen = s;
  r.set = true;
}

}  // namespace zorvic
