// Fills and brushes: framing and inverting rectangles, pattern transfers,
// flood fills, brushes made from records and device-independent patterns,
// the brush origin, and the colours of the DC_BRUSH and DC_PEN objects.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif


#ifdef __cplusplus
}
#endif
