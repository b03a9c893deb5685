// The copy of a client surface that races with drawing, on purpose: drawing
// takes no lock, so that SetPixel and Polyline stay as fast as plain stores.
//
// This is the one race ThreadSanitizer is told to let pass.  It is told here,
// in the copy itself, rather than in a suppressions file: a suppressed race is
// still found and reported internally first, at every row the program draws
// into while a copy is being taken, which slows a drawing program under the
// checker so much that it never gets to show a frame.  Only the pixel reads
// of this copy go unchecked; the surface's size and pixel block are still
// checked, since the copy holds the surface lock.
#include "display/torn_copy.h"

#include <cstring>

#if defined(__SANITIZE_THREAD__)
#define ZORVIC_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZORVIC_THREAD_SANITIZER 1
#endif
#endif

#ifdef ZORVIC_THREAD_SANITIZER
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace zorvic::display {

void torn_frame_copy(const Surface& from, int width, int height, uint32_t* to, int to_pitch) {
#ifdef ZORVIC_THREAD_SANITIZER
  __tsan_ignore_thread_begin();
#endif
  for (int y = 0; y < height; ++y)
    std::memcpy(to + static_cast<intptr_t>(y) * to_pitch, from.row(y), sizeof(uint32_t) * width);
#ifdef ZORVIC_THREAD_SANITIZER
  __tsan_ignore_thread_end();
#endif
}

}  // namespace zorvic::display
