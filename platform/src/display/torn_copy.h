// The one place where the display reads a client surface's pixels while the
// program's thread may be writing them: presents and snapshots copy through
// it.  Kept apart so that the race checker lets this race pass and no other.
#pragma once

#include <cstdint>

#include "core/surface.h"

namespace zorvic::display {

// Copies the top-left width x height pixels of `from` to `to` (rows `to_pitch`
// pixels apart).  Call with surface_mutex() held, so that the surface keeps
// its size and pixel block; drawing may still write pixels meanwhile, by
// design: a copy may show half of an operation (a torn frame), and the next
// copy, taken because drawing bumped `changes` afterwards, puts it right.
void torn_frame_copy(const Surface& from, int width, int height, uint32_t* to, int to_pitch);

}  // namespace zorvic::display
