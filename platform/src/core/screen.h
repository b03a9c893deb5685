// The size of the screen of the display in use: the desktop's screen for
// the desktop window, the ZORVIC_SCREEN setting (default 1024 x 768) for the
// headless display.  Implemented by the display layer.
#pragma once

namespace zorvic {

struct ScreenSize {
  int width;
  int height;
};

ScreenSize screen_size();

}  // namespace zorvic
