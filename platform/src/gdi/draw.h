// The drawing operations of a context: pixels, lines, rectangle fills and
// block transfers, each over the raster tier, with the selected pen and
// brush realised for the context when first needed after a change.  The
// demo's hot path (set_pixel, polyline) is inline here.
#pragma once

#include <cstdint>

#include "gdi/clip.h"
#include "gdi/dc.h"
#include "raster/format.h"
#include "raster/line.h"
#include "windows.h"

namespace zorvic::gdi {

struct BrushObject;

// The pen as the rasteriser wants it, for the context's mix, background,
// palette and format (gdi/realise.cpp).
void realise_pen(DeviceContext& dc);
// `brush` in device form for the context's colours and format.
void realise_brush(const DeviceContext& dc, const BrushObject& brush, RealisedBrush& out);

// The selected brush in device form, made again when it went stale.
inline const RealisedBrush& selected_fill(DeviceContext& dc) {
  RealisedBrush& fill = dc.fill;
  if (dc.fill_stale ||
      (fill.two_colour && (fill.text_color != dc.text_color || fill.bk_color != dc.bk_color))) {
    if (dc.brush_object)
      realise_brush(dc, *dc.brush_object, fill);
    else
      fill.null = true;
    dc.fill_stale = false;
  }
  return fill;
}

// The whole of set_pixel, out of line: for a pixel outside the context's
// pixel_clip when pixel_slow (the test against a clip of many rectangles,
// a shadowed surface kept in step, logical coordinates to convert), and
// for a colour with a high byte other than a palette index's.  Reached only by tail calls, so that the
// inline path keeps no value across a call.
COLORREF set_pixel_slow(DeviceContext& dc, int x, int y, COLORREF color);

// SetPixel's work; not affected by the mix.  The pixel as set, or
// CLR_INVALID outside the surface and clip.
inline COLORREF set_pixel(DeviceContext& dc, int x, int y, COLORREF color) {
  const Surface* surface = dc.surface;
  // Inside the surface (one unsigned test an axis), then inside the clip.
  bool inside = surface && surface->pixels &&
                static_cast<unsigned>(x) < static_cast<unsigned>(surface->width) &&
                static_cast<unsigned>(y) < static_cast<unsigned>(surface->height);
  if (inside && dc.pixel_has_clip) {
    const RECT& c = dc.pixel_clip;
    inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
  }
  if (!inside) [[unlikely]] {
    if (!dc.pixel_slow) return CLR_INVALID;
    return set_pixel_slow(dc, x, y, color);
  }
  uint32_t cell;
  if (!resolve_common_color(dc, color, cell)) return set_pixel_slow(dc, x, y, color);
  raster::store(*dc.surface, x, y, cell);
  dc.surface->touch();
  return colorref_from_pixel(cell);
}

// GetPixel's work: CLR_INVALID outside the surface and clip.
COLORREF get_pixel(const DeviceContext& dc, int x, int y);

// polyline when its gate is up: a null pen draws nothing; the points are
// converted when logical coordinates are not device coordinates; through a
// clip of many rectangles the line is drawn once a rectangle, each time cut
// to it; a shadowed surface is brought in step around it.
void polyline_slow(DeviceContext& dc, const POINT* points, int count);

// Polyline's work for at least two points, in the selected pen; the
// current position is neither used nor moved.
inline void polyline(DeviceContext& dc, const POINT* points, int count) {
  if (dc.line_pen_stale) realise_pen(dc);
  if (dc.line_gate) {
    polyline_slow(dc, points, count);
    return;
  }
  RECT clip = drawable_rect(dc);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  raster::Target target{dc.surface->pixels, dc.surface->pitch, clip};
  raster::polyline(target, dc.line_pen, points, count);
  dc.surface->touch();
}

// MoveToEx's work: the previous position into `previous` when not null.
void move_to(DeviceContext& dc, int x, int y, POINT* previous);
// LineTo's work: from the current position to (x, y), which it becomes.
void line_to(DeviceContext& dc, int x, int y);

// The cells FillRect covers along one axis: a..b-1 when a <= b, else
// b+1..a (an inverted rectangle is taken as Win32 takes it).
inline void fill_edges(long long a, long long b, long long& lo, long long& hi) {
  if (a <= b) {
    lo = a;
    hi = b;
  } else {
    lo = b + 1;
    hi = a + 1;
  }
}

// FillRect's work: left..right-1 by top..bottom-1 in `brush` (the handle
// `handle`).  An inverted rectangle is taken as Win32 takes it: left 30,
// right 10 covers x = 11..30.
void fill_rect(DeviceContext& dc, const RECT& rect, HBRUSH handle, const BrushObject& brush);

// BitBlt's work for the ternary operation `code` (its index byte); `src` is
// null exactly when the operation reads no source.  A negative extent puts
// the rectangle on the other side of x (or y), for source and destination
// alike, with no mirroring.  A monochrome source paints its 0 bits in the
// destination's text colour and its 1 bits in its background colour; a
// colour source into a monochrome destination gives white where it equals
// the source's background colour.
void bit_blt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext* src,
             int src_x, int src_y, uint8_t code);

// The regions' paintings (FillRgn, PaintRgn, FrameRgn, InvertRgn): the
// region's pixels in `brush` (the handle `handle`) through the mix; in the
// selected brush through the mix; a frame `width` across and `height` down
// inside the region's edges in `brush` (as FillRgn paints it); inverted.
void fill_region(DeviceContext& dc, const Region& region, HBRUSH handle, const BrushObject& brush);
void paint_region(DeviceContext& dc, const Region& region);
void frame_region(DeviceContext& dc, const Region& region, HBRUSH handle, const BrushObject& brush,
                  int width, int height);
void invert_region(DeviceContext& dc, const Region& region);

}  // namespace zorvic::gdi
