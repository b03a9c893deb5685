// The copy of a client surface that races with drawing, on purpose: drawing
// takes no lock, so that SetPixel and Polyline stay as fast as plain stores.
// Never inlined, so that it stays a frame of its own in race reports.
#include "display/torn_copy.h"

#include <cstring>

namespace zorvic::display {

__attribute__((noinline)) void torn_frame_copy(const Surface& from, int width, int height,
                                               uint32_t* to, int to_pitch) {
  for (int y = 0; y < height; ++y)
    std::memcpy(to + static_cast<intptr_t>(y) * to_pitch, from.row(y), sizeof(uint32_t) * width);
}

}  // namespace zorvic::display
