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

// Closes the figure itself from last point to first, and neither uses nor moves the current
// position.
BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count);
// `points` is one flat array cut up by `counts`: with {3, 4}, points 0 to 2 form the first figure
// and 3 to 6 the second.
BOOL WINAPI PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int figures);
BOOL WINAPI PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD figures);
BOOL WINAPI PolylineTo(HDC hdc, const POINT* points, DWORD count);
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT position);
int WINAPI SetPolyFillMode(HDC hdc, int mode);
int WINAPI GetPolyFillMode(HDC hdc);
int WINAPI SetArcDirection(HDC hdc, int direction);
int WINAPI GetArcDirection(HDC hdc);
// The two points need not lie on the ellipse: each one sets a ray from the centre, and the arc
// runs between the rays in the current arc direction.
BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL WINAPI ArcTo(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                  int y2);
BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                  int y2);
BOOL WINAPI AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT start, FLOAT sweep);
// Needs 3n + 1 points, 4 for one curve and 7 for two. PolyBezierTo starts from the current
// position and so takes 3n.
BOOL WINAPI PolyBezier(HDC hdc, const POINT* points, DWORD count);
BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* points, DWORD count);

HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rect);
HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int mode);

#ifdef __cplusplus
}
#endif
