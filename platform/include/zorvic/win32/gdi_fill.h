// Fills and brushes: framing and inverting rectangles, pattern transfers,
// flood fills, brushes made from records and device-independent patterns,
// the brush origin, and the colours of the DC_BRUSH and DC_PEN objects.
#pragma once

#include "zorvic/win32/gdi.h"
#include "zorvic/win32/kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

// Brush styles beyond solid, null, hatched and pattern (LOGBRUSH.lbStyle).
#define BS_INDEXED 4
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define BS_PATTERN8X8 7
#define BS_DIBPATTERN8X8 8
#define BS_MONOPATTERN 9

// ExtFloodFill: fill up to a border colour, or over a surface colour.
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1

// Framing and inverting rectangles.
int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL WINAPI InvertRect(HDC hdc, const RECT* rect);

// Pattern transfers: the selected brush and the destination, no source.
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// Flood fills in the selected brush.
BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color);
BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// Brushes from a record and from a packed device-independent bitmap.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);
HBRUSH WINAPI CreateDIBPatternBrushPt(const void* packed_dib, UINT usage);
HBRUSH WINAPI CreateDIBPatternBrush(HGLOBAL packed_dib, UINT usage);

// Where patterns and hatches repeat from, in device coordinates.
BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT origin);

// The colours of the DC_BRUSH and DC_PEN stock objects in one context.
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetDCBrushColor(HDC hdc);
COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetDCPenColor(HDC hdc);

#ifdef __cplusplus
}
#endif
