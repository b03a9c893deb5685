// The display-mode table: a driver code and a mode code become the logical
// drawing size with which the window is created.  An unrecognised driver is
// rewritten to driver 9 with the default mode.
#include "graphics/graphics_state.h"

namespace {

void set_size(int width, int height) {
  graphics_state.width = width;
  graphics_state.height = height;
}

}  // namespace

void resolve_display_mode(int& driver, int& mode) {
  if (driver < 1 || driver > 10) {
    driver = 9;
    mode = default_mode;
  }
  // Each mode test is an equality test on the whole mode value, so negative
  // and unlisted modes fall under a driver's "any other" row.
  switch (driver) {
    case 1:
      mode == 4 ? set_size(640, 200) : set_size(320, 200);
      break;
    case 2:
      mode == 4 ? set_size(640, 200) : mode == 5 ? set_size(640, 480) : set_size(320, 200);
      break;
    case 3:
    case 4:
      mode == 0 ? set_size(640, 200) : set_size(640, 350);
      break;
    case 5:
      set_size(640, 350);
      break;
    case 6:
      mode == 0 ? set_size(640, 480) : set_size(1024, 768);
      break;
    case 7:
      set_size(720, 348);
      break;
    case 8:
      mode == 4 ? set_size(640, 200) : mode == 5 ? set_size(640, 400) : set_size(320, 200);
      break;
    case 9:
      mode == 0 ? set_size(640, 200) : mode == 1 ? set_size(640, 350) : set_size(640, 480);
      break;
    default:  // 10
      set_size(720, 350);
      break;
  }
}
