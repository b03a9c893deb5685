// How the layer's examples run.  Run as they are, the interactive ones take
// the keyboard and mouse, and every one waits for a key, or the window's
// close, before it ends.  Tests and the README's pictures set
// ZORVIC_EXAMPLE_RUN:
//   scripted  the interactive ones play a fixed session instead of the
//             user's input (the animation a fixed number of frames, the
//             sketch pad a sequence of posted keys and mouse messages); the
//             wait at the end stays;
//   once      as scripted, and the example ends without the wait.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/graphics.h"

inline const char* example_run_setting() {
  const char* value = std::getenv("ZORVIC_EXAMPLE_RUN");
  return value ? value : "";
}

// Whether the interactive examples play their fixed session.
inline bool scripted_run() {
  return std::strcmp(example_run_setting(), "scripted") == 0 ||
         std::strcmp(example_run_setting(), "once") == 0;
}

// Whether the user has closed the window: every operation then records
// ERROR_INVALID_WINDOW_HANDLE (and graphics_result() clears the record).
inline bool window_closed() {
  return graphics_result() == ERROR_INVALID_WINDOW_HANDLE;
}

// Waits for a key or the window's close (read_key then gives 0), except in
// a run that ends by itself.
inline void wait_for_key() {
  if (std::strcmp(example_run_setting(), "once") != 0) read_key();
}
