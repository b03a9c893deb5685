// Regions: made from rectangles, ellipses and polygons, combined, tested
// and painted; clipping a context by a region; the update region of a
// window as a region.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif

// How CombineRgn and ExtSelectClipRgn join two regions.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define RGN_MIN RGN_AND
#define RGN_MAX RGN_COPY

// GetRegionData's record: a header, then nCount rectangles.
#define RDH_RECTANGLES 1

typedef struct _RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
} RGNDATA, *PRGNDATA, *NPRGNDATA, *LPRGNDATA;

// GetRandomRgn's region: the system's clip of the context.
#define SYSRGN 4

// Regions.
HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int WINAPI CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int WINAPI OffsetRgn(HRGN region, int x, int y);
int WINAPI GetRgnBox(HRGN region, LPRECT rect);
BOOL WINAPI PtInRegion(HRGN region, int x, int y);
BOOL WINAPI RectInRegion(HRGN region, const RECT* rect);
BOOL WINAPI EqualRgn(HRGN region1, HRGN region2);
DWORD WINAPI GetRegionData(HRGN region, DWORD count, LPRGNDATA data);
// `xform` (a transform, zorvic/win32/gdi_mapping.h) may be null: no transform.
struct tagXFORM;
HRGN WINAPI ExtCreateRegion(const struct tagXFORM* xform, DWORD count, const RGNDATA* data);

// Painting regions.
BOOL WINAPI FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL WINAPI FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);
BOOL WINAPI PaintRgn(HDC hdc, HRGN region);
BOOL WINAPI InvertRgn(HDC hdc, HRGN region);

// Clipping.
int WINAPI ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI OffsetClipRgn(HDC hdc, int x, int y);
int WINAPI GetClipRgn(HDC hdc, HRGN region);
int WINAPI GetRandomRgn(HDC hdc, HRGN region, INT which);
int WINAPI GetClipBox(HDC hdc, LPRECT rect);
BOOL WINAPI PtVisible(HDC hdc, int x, int y);
BOOL WINAPI RectVisible(HDC hdc, const RECT* rect);

// The update region of a window.
BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL WINAPI ValidateRgn(HWND hwnd, HRGN region);
int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);

#ifdef __cplusplus
}
#endif
