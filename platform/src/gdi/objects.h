// The drawing objects the handle table owns (pens, brushes, bitmaps,
// palettes, regions), the driver work of making, selecting, describing and
// deleting them, and the bookkeeping that keeps a selected object alive
// until no context holds it any more.  Arguments arrive checked; nothing
// here reports to the call trace.
#pragma once

#include <cstdint>
#include <vector>

#include "core/handles.h"
#include "core/surface.h"
#include "raster/bitmap_layout.h"
#include "raster/format.h"
#include "windows.h"

namespace zorvic::gdi {

struct PenObject : Object {
  int style = PS_SOLID;   // PS_SOLID .. PS_ALTERNATE (the style bits only)
  DWORD full_style = 0;   // as created, type, cap and join bits included
  int width = 1;          // pixels; 1 for cosmetic pens
  int logical_width = 0;  // the width as asked for (GetObjectA)
  COLORREF color = 0;
  bool extended = false;         // made by ExtCreatePen (OBJ_EXTPEN)
  bool geometric = false;        // drawn wide with round caps and joins
  std::vector<uint32_t> dashes;  // user style, or a predefined style scaled by width
};

struct BrushObject : Object {
  UINT style = BS_SOLID;  // BS_SOLID, BS_NULL, BS_HATCHED or BS_PATTERN
  COLORREF color = 0;     // BS_SOLID, and the lines of BS_HATCHED
  int hatch = 0;          // BS_HATCHED: HS_HORIZONTAL .. HS_DIAGCROSS
  // BS_PATTERN: the bitmap's pixels copied, row by row, pattern_width wide.
  bool pattern_mono = false;  // 0 bits in the text colour, 1 bits in the background colour
  int pattern_width = 0;
  int pattern_height = 0;
  std::vector<uint32_t> pattern;
};

struct BitmapObject : Object {
  Surface surface;
  const raster::Format* format = &raster::colour_format;
  raster::PixelBlock block;
  HDC selected_in = nullptr;  // the memory context holding it (not tracked for the stock bitmap)
};

struct PaletteObject : Object {
  std::vector<PALETTEENTRY> entries;  // never empty
  std::vector<uint32_t> pixels;       // each entry's red, green, blue as 0x00RRGGBB
};

struct RegionObject : Object {
  RECT rect{0, 0, 0, 0};  // normalised; empty when right <= left or bottom <= top
};

// The stock objects, created once on first use.
struct StockObjects {
  HBRUSH brushes[6];  // WHITE_BRUSH .. NULL_BRUSH
  HPEN pens[3];       // WHITE_PEN, BLACK_PEN, NULL_PEN
  HPALETTE palette;
  HBITMAP bitmap;  // the 1 x 1 monochrome bitmap of new memory contexts
  HBRUSH dc_brush;
  HPEN dc_pen;
};
const StockObjects& stock();
// GetStockObject's work: null for an index that names no stock object.
HGDIOBJ stock_object(int index);

struct DeviceContext;
// Every live context, window and memory alike (a handful at a time).
std::vector<DeviceContext*>& all_contexts();
// Gives a new context the stock selections and default attributes.
void select_defaults(DeviceContext& dc);
// Undoes a context's selections before it goes (frees objects whose deletion
// waited for it).
void release_selections(DeviceContext& dc);

// SelectClipRgn's work: the region copied as the clip (null removes it).
// SIMPLEREGION, NULLREGION, or ERROR for a handle that is no region.
int set_clip(DeviceContext& dc, HRGN region);
// SelectObject's work: the previously selected object of the kind, or for a
// region the region's kind as SelectClipRgn gives it.  Null when the object
// cannot be selected (a bitmap into a window context or into a second
// memory context, a palette, a stale handle).
HGDIOBJ select_object(DeviceContext& dc, HGDIOBJ object);
// SelectPalette's work: the previous palette.
HPALETTE select_palette(DeviceContext& dc, HPALETTE handle, const PaletteObject& palette);

// DeleteObject's work.  Stock objects stay (and say yes); a selected pen,
// brush or font is marked and goes when its last context lets go; a
// selected bitmap or palette is refused.
bool delete_object(HGDIOBJ object);
// GetObjectType's work: OBJ_PEN, OBJ_MEMDC, ..., or 0.
DWORD object_type(HGDIOBJ object);
// GetCurrentObject's work: the selected object of an OBJ_ type, or null.
HGDIOBJ current_object(const DeviceContext& dc, UINT type);
// GetObjectA's work: the object's record (BITMAP, LOGPEN, LOGBRUSH, a
// palette's entry count) copied into `buffer`, or with a null buffer its
// size; 0 for a buffer too small and for objects with no record here.
int describe_object(HGDIOBJ object, int size, void* buffer);

// Whether any live context has the object selected.
bool selected_anywhere(const void* handle);
// Frees an object marked for deletion once no context holds it.
void release_if_pending(const void* handle);

// Largest bitmap the module makes: 32767 pixels a side and 512 MiB of pixels.
bool bitmap_size_ok(int width, int height);
// A new bitmap object of the format (zero-filled, or holding `bits` laid
// out as the format's bitmap bits) with its handle; null when the size is
// too large, its pixels cannot be had or the handle quota is spent.
HBITMAP make_bitmap(int width, int height, const raster::Format& format,
                    const uint8_t* bits = nullptr, const char* stock_name = nullptr);

HPALETTE make_palette(const PALETTEENTRY* entries, int count);
HBRUSH make_solid_brush(COLORREF color);
// CreateHatchBrush's work: HS_HORIZONTAL .. HS_DIAGCROSS give a hatch of
// lines in `color`; the styles after them, up to 11, a solid brush of it.
// Null for any other style.
HBRUSH make_hatch_brush(int style, COLORREF color);
// The 8 x 8 hatch of a style HS_HORIZONTAL .. HS_DIAGCROSS, a byte a row,
// bit 7 - x set where the line runs; it repeats from the surface origin.
const uint8_t* hatch_lines(int style);
// The brush keeps its own copy of the bitmap's pixels, its whole size.
HBRUSH make_pattern_brush(const BitmapObject& bitmap);
// CreatePen's work for a style PS_SOLID .. PS_INSIDEFRAME.
HPEN make_pen(int style, int width, COLORREF color);
// Whether ExtCreatePen takes these: only solid brushes; a user style needs
// 1..16 lengths, not all zero; cosmetic pens are one pixel wide and not
// PS_INSIDEFRAME, geometric ones not PS_ALTERNATE.
bool ext_pen_ok(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count,
                const DWORD* style_lengths);
// ExtCreatePen's work, for arguments ext_pen_ok takes.
HPEN make_ext_pen(DWORD style, DWORD width, COLORREF color, DWORD style_count,
                  const DWORD* style_lengths);
HRGN make_rect_region(int left, int top, int right, int bottom);

}  // namespace zorvic::gdi
