// The drawing objects the handle table owns (pens, brushes, bitmaps,
// palettes, regions), the driver work of making, selecting, describing and
// deleting them, and the bookkeeping that keeps a selected object alive
// until no context holds it any more.  Arguments arrive checked; nothing
// here reports to the call trace.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/handles.h"
#include "core/surface.h"
#include "gdi/region.h"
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
  // ExtCreatePen's brush and user style as given (its EXTLOGPEN).
  UINT brush_style = BS_SOLID;
  ULONG_PTR brush_hatch = 0;
  std::vector<DWORD> style_entries;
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

struct DibSection;  // gdi/bitmaps.h

struct BitmapObject : Object {
  Surface surface;
  const raster::Format* format = &raster::colour_format;
  raster::PixelBlock block;
  HDC selected_in = nullptr;  // the memory context holding it (not tracked for the stock bitmap)
  std::shared_ptr<DibSection> dib;  // a DIB section's bits and layout; null for other bitmaps
};

struct PaletteObject : Object {
  std::vector<PALETTEENTRY> entries;  // never empty
  std::vector<uint32_t> pixels;       // each entry's red, green, blue as 0x00RRGGBB
};

struct RegionObject : Object {
  Region region;  // gdi/region.h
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
// GetObjectA's and (`wide`) GetObjectW's work: the object's record
// (BITMAP, LOGPEN, EXTLOGPEN, LOGBRUSH, LOGFONTA or LOGFONTW, a palette's
// entry count) copied into `buffer`, or with a null buffer its size.  A
// buffer too small gets 0, except that a brush's and a font's record is
// cut to the buffer (its size is then the answer).  0 for contexts and
// regions, which have no record.
int describe_object(HGDIOBJ object, int size, void* buffer, bool wide);
// UnrealizeObject's work: true for a live brush, pen, palette or font
// (nothing is realised ahead of its use, so there is nothing to undo).
bool unrealize_object(HGDIOBJ object);

// Whether any live context has the object selected.
bool selected_anywhere(const void* handle);
// Frees an object marked for deletion once no context holds it.
void release_if_pending(const void* handle);

// Saved states (gdi/saved_state.cpp), under the handle table's lock.
// SaveDC's work: the new level (1 for the first), 0 when it cannot be kept.
int save_state(DeviceContext& dc);
// RestoreDC's work: a level 1 .. the deepest, or negative a count of levels
// back from the deepest; that state comes back and it and those above it
// go.  False (nothing changed) for 0 or a level that is not there.
bool restore_state(DeviceContext& dc, int level);
// Drops the context's saved states (a context deleted or given back its
// defaults), freeing objects only they held that wait for deletion.
void drop_saved_states(DeviceContext& dc);
// Whether a saved state of any context holds the object.
bool saved_anywhere(const void* handle);

// Largest bitmap the module makes: 32767 pixels a side and 512 MiB of pixels.
bool bitmap_size_ok(int width, int height);
// A new bitmap object of the format (zero-filled, or holding `bits` laid
// out as the format's bitmap bits) with its handle; null when the size is
// too large, its pixels cannot be had or the handle quota is spent.
HBITMAP make_bitmap(int width, int height, const raster::Format& format,
                    const uint8_t* bits = nullptr, const char* stock_name = nullptr);

HPALETTE make_palette(const PALETTEENTRY* entries, int count);

// Palettes (gdi/palette.cpp).  Counts past the end of the palette are cut
// to it; a start at or past the end does nothing and gives 0.
// GetPaletteEntries' work; with null `out`, the palette's size.
UINT palette_entries(const PaletteObject& palette, UINT start, UINT count, PALETTEENTRY* out);
// SetPaletteEntries' work: the number of entries set (0 for a stock palette).
UINT set_palette_entries(PaletteObject& palette, UINT start, UINT count,
                         const PALETTEENTRY* entries);
// AnimatePalette's work: entries that are PC_RESERVED now take the new
// colour and flags, the others stay.  False for a start past the end.
bool animate_palette(PaletteObject& palette, UINT start, UINT count, const PALETTEENTRY* entries);
// ResizePalette's work: 1 .. kMaxPaletteEntries entries, new ones black
// with no flags.  False for another count or a stock palette.
constexpr UINT kMaxPaletteEntries = 1024;
bool resize_palette(PaletteObject& palette, UINT count);
// GetNearestPaletteIndex's work: the first entry nearest the colour's red,
// green and blue (its high byte ignored).
UINT nearest_palette_index(const PaletteObject& palette, COLORREF color);
// GetNearestColor's work on the true-colour display: the colour the context
// paints for the reference.
COLORREF nearest_color(const DeviceContext& dc, COLORREF color);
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
// CreatePen's work: styles past PS_INSIDEFRAME give a PS_SOLID pen, a
// negative width is taken by its magnitude, and PS_NULL gives the stock
// NULL_PEN whatever the width and colour.
HPEN make_pen(int style, int width, COLORREF color);
// Why ExtCreatePen refuses its arguments, if it does.
enum class ExtPenFault {
  none,
  invalid,   // ERROR_INVALID_PARAMETER
  no_error,  // fails with the last error left alone
};
// Whether ExtCreatePen takes these: cosmetic pens take solid brushes only,
// geometric ones hollow and hatched brushes too; a user style needs 1..16
// lengths, not all zero and none of all ones (a count of 0 or past the
// largest int fails with no error set); cosmetic pens are one pixel wide
// and not PS_INSIDEFRAME, geometric ones not PS_ALTERNATE.  PS_NULL is
// taken whatever the rest.
ExtPenFault ext_pen_fault(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count,
                          const DWORD* style_lengths);
// ExtCreatePen's work, for arguments ext_pen_fault takes.  PS_NULL gives
// the stock NULL_PEN.
HPEN make_ext_pen(DWORD style, DWORD width, const LOGBRUSH& brush, DWORD style_count,
                  const DWORD* style_lengths);
HRGN make_rect_region(int left, int top, int right, int bottom);
// A region object holding `region`, or null when the handle quota is spent.
HRGN make_region(Region region);
// The region object a handle names, or null.
RegionObject* region_object(HRGN handle);

}  // namespace zorvic::gdi
