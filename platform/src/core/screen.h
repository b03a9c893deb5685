// The screen the program sees: its size and pixel format.  The display layer
// sets it once, when a display starts, from what its back end reports; until
// then it is the headless screen of the ZORVIC_SCREEN setting.  Reading it
// never starts a display, so memory-only drawing needs none.
#pragma once

namespace zorvic {

struct ScreenSize {
  int width;
  int height;
};

// How a screen stores a pixel.  Every screen the platform shows is true
// colour at 32 bits per pixel, 0x00RRGGBB, the format of client surfaces.
enum class PixelFormat {
  xrgb8888,
};

inline int bits_per_pixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::xrgb8888:
      return 32;
  }
  return 32;
}

struct Screen {
  ScreenSize size;
  PixelFormat format;
};

// The screen of the display in use; before a display has started, the
// configured headless screen.  Any thread; no side effect.
Screen screen();
// Shorthand for screen().size.
ScreenSize screen_size();

// Records the screen of the display that has just started (display layer).
void set_screen(const Screen& screen);

}  // namespace zorvic
