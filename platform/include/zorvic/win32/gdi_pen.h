// Pens beyond the basic styles: the miter limit of geometric joins.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef FLOAT* PFLOAT;

// The longest a PS_JOIN_MITER join may reach, as a multiple of half the
// pen's width from its vertex; longer miters are drawn beveled.  10 in a
// new context.
BOOL WINAPI SetMiterLimit(HDC hdc, FLOAT limit, PFLOAT old);
BOOL WINAPI GetMiterLimit(HDC hdc, PFLOAT limit);

#ifdef __cplusplus
}
#endif
