// The display-mode table: every driver row, the "any other mode" rows with
// negative and unlisted modes, and the rewrite of unrecognised drivers.
#include <gtest/gtest.h>

#include "graphics/graphics_state.h"

namespace {

struct ModeCase {
  int driver, mode;
  int width, height;
  int driver_after, mode_after;
};

TEST(DisplayModes, ResolvesEveryRow) {
  const ModeCase cases[] = {
      // unrecognised drivers: driver 9, the default mode, 640 x 480
      {0, 0, 640, 480, 9, 2},
      {0, 3, 640, 480, 9, 2},
      {-1, 1, 640, 480, 9, 2},
      {11, 0, 640, 480, 9, 2},
      {-2147483647 - 1, 5, 640, 480, 9, 2},
      // recognised drivers keep their codes, listed or not
      {1, 4, 640, 200, 1, 4},
      {1, 5, 320, 200, 1, 5},
      {1, -4, 320, 200, 1, -4},
      {2, 4, 640, 200, 2, 4},
      {2, 5, 640, 480, 2, 5},
      {2, 0, 320, 200, 2, 0},
      {3, 0, 640, 200, 3, 0},
      {3, 1, 640, 350, 3, 1},
      {3, -1, 640, 350, 3, -1},
      {4, 0, 640, 200, 4, 0},
      {4, 9, 640, 350, 4, 9},
      {5, 0, 640, 350, 5, 0},
      {5, 77, 640, 350, 5, 77},
      {6, 0, 640, 480, 6, 0},
      {6, 1, 1024, 768, 6, 1},
      {6, 2, 1024, 768, 6, 2},
      {6, -1, 1024, 768, 6, -1},
      {7, 0, 720, 348, 7, 0},
      {7, 3, 720, 348, 7, 3},
      {8, 4, 640, 200, 8, 4},
      {8, 5, 640, 400, 8, 5},
      {8, 6, 320, 200, 8, 6},
      {9, 0, 640, 200, 9, 0},
      {9, 1, 640, 350, 9, 1},
      {9, 2, 640, 480, 9, 2},
      {9, 3, 640, 480, 9, 3},
      {9, 7, 640, 480, 9, 7},
      {9, -1, 640, 480, 9, -1},
      {10, 0, 720, 350, 10, 0},
      {10, 5, 720, 350, 10, 5},
  };
  for (const ModeCase& c : cases) {
    int driver = c.driver, mode = c.mode;
    graphics_state.width = -5;
    graphics_state.height = -5;
    resolve_display_mode(driver, mode);
    SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
    EXPECT_EQ(graphics_state.width, c.width);
    EXPECT_EQ(graphics_state.height, c.height);
    EXPECT_EQ(driver, c.driver_after);
    EXPECT_EQ(mode, c.mode_after);
  }
}

}  // namespace
