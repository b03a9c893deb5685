// Bitmaps and device-independent bitmaps: their headers, DIB sections,
// reading and writing their bits, and loading .bmp files.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif


#ifdef __cplusplus
}
#endif
