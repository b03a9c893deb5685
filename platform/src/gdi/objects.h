// The drawing objects the handle table owns (pens, brushes, bitmaps,
// palettes, regions) and the bookkeeping that keeps a selected object alive
// until no context holds it any more.  Internal to the drawing module.
#pragma once

#include <cstdint>
#include <vector>

#include "core/handles.h"
#include "core/surface.h"
#include "raster/bitmap_layout.h"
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
  UINT style = BS_SOLID;  // BS_SOLID, BS_NULL or BS_PATTERN
  COLORREF color = 0;     // BS_SOLID
  // BS_PATTERN: the bitmap's pixels copied, row by row, pattern_width wide.
  bool pattern_mono = false;  // 0 bits in the text colour, 1 bits in the background colour
  int pattern_width = 0;
  int pattern_height = 0;
  std::vector<uint32_t> pattern;
};

struct BitmapObject : Object {
  Surface surface;
  bool monochrome = false;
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

// Whether any live context has the object selected.
bool selected_anywhere(const void* handle);
// Frees an object marked for deletion once no context holds it.
void release_if_pending(const void* handle);

// Largest bitmap the module makes: 32767 pixels a side and 512 MiB of pixels.
bool bitmap_size_ok(int width, int height);
// A new bitmap object (zero-filled) with its handle, or null with the last
// error set.
HBITMAP make_bitmap(int width, int height, bool monochrome, const char* stock_name = nullptr);

}  // namespace zorvic::gdi
