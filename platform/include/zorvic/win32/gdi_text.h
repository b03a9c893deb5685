// Text beyond TextOut: fonts and their metrics, alignment and output
// options, and laying text out in rectangles.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif

// --- Fonts and metrics ---

// --- Output and alignment ---

// --- Text in rectangles ---

#ifdef __cplusplus
}
#endif
