// Regions: made from rectangles, ellipses and polygons, combined, tested
// and painted; clipping a context by a region; the update region of a
// window as a region.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif


#ifdef __cplusplus
}
#endif
