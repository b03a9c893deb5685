// Shapes and curves: arcs, pies, chords, polygons, polylines and Bezier
// curves, with the fill mode and arc direction they are drawn by, and the
// current position.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif

// Polygon fill modes.
#define ALTERNATE 1
#define WINDING 2

// Arc directions.
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2

#ifdef __cplusplus
}
#endif
