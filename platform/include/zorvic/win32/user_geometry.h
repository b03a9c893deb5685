// Window placement and geometry: moving and sizing windows, their state
// (visible, maximised, minimised), focus and activation, the system metrics of
// the frame the platform draws, and screen and client coordinates.
#pragma once

#include "zorvic/win32/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
