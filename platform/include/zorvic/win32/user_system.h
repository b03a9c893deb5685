// Shared services of the window manager: the rectangle helpers, the system
// colours and their brushes, icons and cursors, and message boxes.
#pragma once

#include "zorvic/win32/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
