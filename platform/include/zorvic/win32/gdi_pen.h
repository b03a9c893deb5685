// Pens beyond the basic styles: the miter limit of geometric joins.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif


#ifdef __cplusplus
}
#endif
