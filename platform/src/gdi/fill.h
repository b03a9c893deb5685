// Fills and brushes in the driver: framing and inverting rectangles,
// pattern transfers, flood fills, the brush origin, the DC_BRUSH and DC_PEN
// colours of a context, and the brushes made from records and
// device-independent patterns.  Arguments arrive checked; nothing here
// reports to the call trace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "windows.h"

namespace zorvic::gdi {

// The DC_BRUSH and DC_PEN stock objects: they paint in each context's own
// brush and pen colour.
const BrushObject* dc_brush_object();
const PenObject* dc_pen_object();
// The colour a pen draws in within the context: DC_PEN's is the context's.
inline COLORREF pen_color(const DeviceContext& dc, const PenObject& pen) {
  return &pen == dc_pen_object() ? dc.dc_pen_color : pen.color;
}

// SetDCBrushColor / SetDCPenColor's work: the previous colour; the
// realised brush or pen is made again when the DC object is selected.
COLORREF set_dc_brush_color(DeviceContext& dc, COLORREF color);
COLORREF set_dc_pen_color(DeviceContext& dc, COLORREF color);

// SetBrushOrgEx's work: the previous origin into `previous` when not null.
void set_brush_origin(DeviceContext& dc, int x, int y, POINT* previous);

// FrameRect's work: the border of left..right-1 by top..bottom-1, `across`
// pixels wide at the sides and `down` high at the top and bottom (one
// logical unit), in `brush` (not through the mix).  False, drawing
// nothing, for an empty or inverted rectangle.
bool frame_rect(DeviceContext& dc, const RECT& rect, HBRUSH handle, const BrushObject& brush,
                int across = 1, int down = 1);

// InvertRect's work: every cell of the rectangle inverted; an inverted
// rectangle is taken as FillRect takes it (left 30, right 10 covers
// x = 11..30).
void invert_rect(DeviceContext& dc, const RECT& rect);

// PatBlt's work for an operation that reads no source (its index byte).
// A negative extent covers the cells from x + width + 1 to x (and so for
// y): the other side of x, x itself included.
void pat_blt(DeviceContext& dc, int x, int y, int width, int height, uint8_t code);

// ExtFloodFill's work: from (x, y), the 4-connected area of cells that are
// not `color` (FLOODFILLBORDER) or that are `color` (FLOODFILLSURFACE),
// within the clip, painted in the selected brush through the mix.  False
// when the start is outside the clip or not such a cell.
bool flood_fill(DeviceContext& dc, int x, int y, COLORREF color, UINT type);

// CreateBrushIndirect's work for a record the entry point has checked the
// style of: null for a hatch style past 11, a pattern whose bitmap or
// device-independent bitmap is not valid.  BS_NULL gives the stock
// NULL_BRUSH.
HBRUSH make_brush_indirect(const LOGBRUSH& record);
// CreateDIBPatternBrushPt's work: a packed device-independent bitmap (its
// BITMAPINFO, colour table and bits), read as `usage` says; null when it
// is not valid.  The brush keeps its own copy of the pixels.
HBRUSH make_dib_pattern_brush(const void* packed_dib, UINT usage);

}  // namespace zorvic::gdi
