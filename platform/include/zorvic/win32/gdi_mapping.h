// Coordinate spaces: the mapping modes, the window and viewport that map a
// context's logical coordinates to its device's pixels, and the world
// transform of the advanced graphics mode applied before them.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8
#define MM_MIN MM_TEXT
#define MM_MAX MM_ANISOTROPIC
#define MM_MAX_FIXEDSCALE MM_TWIPS

#define GM_COMPATIBLE 1
#define GM_ADVANCED 2
#define GM_LAST 2

#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3

// A point (x, y) maps to (x eM11 + y eM21 + eDx, x eM12 + y eM22 + eDy).
typedef struct tagXFORM {
  FLOAT eM11;
  FLOAT eM12;
  FLOAT eM21;
  FLOAT eM22;
  FLOAT eDx;
  FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;

int WINAPI SetMapMode(HDC hdc, int mode);
int WINAPI GetMapMode(HDC hdc);
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT origin);
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL WINAPI SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old);
BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE extent);
BOOL WINAPI ScaleWindowExtEx(HDC hdc, int x_num, int x_denom, int y_num, int y_denom, LPSIZE old);
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT origin);
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL WINAPI SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old);
BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE extent);
BOOL WINAPI ScaleViewportExtEx(HDC hdc, int x_num, int x_denom, int y_num, int y_denom,
                               LPSIZE old);
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count);

int WINAPI SetGraphicsMode(HDC hdc, int mode);
int WINAPI GetGraphicsMode(HDC hdc);
BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* xform);
BOOL WINAPI ModifyWorldTransform(HDC hdc, const XFORM* xform, DWORD mode);
BOOL WINAPI GetWorldTransform(HDC hdc, LPXFORM xform);
BOOL WINAPI CombineTransform(LPXFORM result, const XFORM* first, const XFORM* second);

#ifdef __cplusplus
}
#endif
