// Stretching, masked, transparent and alpha-blended transfers.
#pragma once

#include "zorvic/win32/gdi.h"
#include "zorvic/win32/gdi_bitmap.h"

#ifdef __cplusplus
extern "C" {
#endif

// Stretch modes (SetStretchBltMode).
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
// After choosing this mode, call SetBrushOrgEx, or the brush pattern may be misaligned.
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// MaskBlt's operation pair: the foreground operation where the mask is 1,
// the background one where it is 0.
#define MAKEROP4(fore, back) ((DWORD)((((back) << 8) & 0xFF000000) | (fore)))

// AlphaBlend's blending.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

// Constant and per-pixel alpha multiply together; a SourceConstantAlpha of 255 leaves just the
// per-pixel one. With AC_SRC_ALPHA the source colours must already be multiplied by their alpha:
// red 200 at alpha 128 is stored as 200 * 128 / 255, about 100.
typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

int WINAPI SetStretchBltMode(HDC hdc, int mode);
int WINAPI GetStretchBltMode(HDC hdc);
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                       int src_width, int src_height, DWORD rop);
int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int src_x, int src_y,
                         int src_width, int src_height, const void* bits, const BITMAPINFO* info,
                         UINT usage, DWORD rop);
// `rop` comes from MAKEROP4. With SRCCOPY (0x00CC0020) in front and PATCOPY (0x00F00021) behind,
// the shift and mask leave 0xF0000000, and the result is 0xF0CC0020.
BOOL WINAPI MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                    HBITMAP mask, int mask_x, int mask_y, DWORD rop);
BOOL WINAPI AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                       int src_width, int src_height, BLENDFUNCTION blend);
BOOL WINAPI GdiAlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int src_x,
                          int src_y, int src_width, int src_height, BLENDFUNCTION blend);
// `key` is a colour, not an alpha: source pixels that match it are left out, and the others are
// copied opaque.
BOOL WINAPI TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x,
                           int src_y, int src_width, int src_height, UINT key);
BOOL WINAPI GdiTransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x,
                              int src_y, int src_width, int src_height, UINT key);

#ifdef __cplusplus
}
#endif
