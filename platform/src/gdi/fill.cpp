// Fills that are not FillRect: frames, inversions, pattern transfers and
// flood fills, each written through the clip's rectangles; the brush
// origin and the DC_BRUSH and DC_PEN colours.  Extents are worked out in
// 64-bit arithmetic and cut to the drawable area before any cell is
// addressed.
#include "gdi/fill.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/handles.h"
#include "core/last_error.h"
#include "gdi/bitmaps.h"
#include "gdi/clip.h"
#include "gdi/dc.h"
#include "gdi/draw.h"
#include "gdi/objects.h"
#include "raster/blit.h"
#include "raster/flood.h"
#include "raster/spans.h"
#include "windows.h"

namespace zorvic::gdi {
namespace {

// A rectangle of 64-bit edges cut to the range of a RECT; what lies
// outside that range is outside every surface too.
RECT to_rect(long long left, long long top, long long right, long long bottom) {
  auto cut = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  };
  return {cut(left), cut(top), cut(right), cut(bottom)};
}

// The brush in device form: the selected one's, kept between calls, or
// another made for this call.
const RealisedBrush& realised(DeviceContext& dc, HBRUSH handle, const BrushObject& brush) {
  if (handle == dc.brush) return selected_fill(dc);
  realise_brush(dc, brush, dc.spare_fill);
  return dc.spare_fill;
}

// The hatch lines that limit a brush's painting: a hatch in transparent
// background mode paints its lines only.
const uint8_t* limiting_lines(const DeviceContext& dc, const RealisedBrush& fill) {
  return dc.bk_mode == TRANSPARENT ? fill.hatch_lines : nullptr;
}

// The brush copied into one rectangle of the drawable area, not through
// the mix.
void paint_pattern(DeviceContext& dc, const RealisedBrush& fill, const RECT& r) {
  if (const uint8_t* lines = limiting_lines(dc, fill)) {
    const raster::Target target{dc.surface->pixels, dc.surface->pitch, r};
    raster::fill_box(target, {fill.pattern(), lines, R2_COPYPEN}, r.left, r.top, r.right, r.bottom);
  } else {
    dc.format->fill_pattern(*dc.surface, r, fill.pattern());
  }
}

}  // namespace

const BrushObject* dc_brush_object() {
  static const BrushObject* brush = handles::get_as<BrushObject>(stock().dc_brush, Kind::brush);
  return brush;
}

const PenObject* dc_pen_object() {
  static const PenObject* pen = handles::get_as<PenObject>(stock().dc_pen, Kind::pen);
  return pen;
}

COLORREF set_dc_brush_color(DeviceContext& dc, COLORREF color) {
  const COLORREF previous = dc.dc_brush_color;
  dc.dc_brush_color = color;
  if (dc.brush_object == dc_brush_object()) dc.fill_stale = true;
  return previous;
}

COLORREF set_dc_pen_color(DeviceContext& dc, COLORREF color) {
  const COLORREF previous = dc.dc_pen_color;
  dc.dc_pen_color = color;
  if (dc.pen_object == dc_pen_object()) dc.line_pen_stale = true;
  return previous;
}

void set_brush_origin(DeviceContext& dc, int x, int y, POINT* previous) {
  if (previous) *previous = dc.brush_origin;
  dc.brush_origin = {x, y};
  dc.fill_stale = true;  // the selected brush is anchored again
}

bool frame_rect(DeviceContext& dc, const RECT& rect, HBRUSH handle, const BrushObject& brush,
                int across, int down) {
  const long long l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  if (r <= l || b <= t) return false;
  const RealisedBrush& fill = realised(dc, handle, brush);
  if (fill.null) return true;
  // The top and bottom rows, then the columns between them; a frame as
  // wide or high as its rectangle paints cells twice, with the same result.
  const long long w = across < 1 ? 1 : across, h = down < 1 ? 1 : down;
  const RECT sides[4] = {to_rect(l, t, r, std::min(t + h, b)), to_rect(l, std::max(b - h, t), r, b),
                         to_rect(l, t + h, std::min(l + w, r), b - h),
                         to_rect(std::max(r - w, l), t + h, r, b - h)};
  for (const RECT& side : sides)
    for_each_clip_rect(dc, side, [&](const RECT& piece) { paint_pattern(dc, fill, piece); });
  if (dc.surface) dc.surface->touch();
  return true;
}

void invert_rect(DeviceContext& dc, const RECT& rect) {
  long long l, t, r, b;
  fill_edges(rect.left, rect.right, l, r);
  fill_edges(rect.top, rect.bottom, t, b);
  for_each_clip_rect(dc, to_rect(l, t, r, b), [&](const RECT& piece) {
    raster::Transfer invert{0x55, dc.surface, piece, nullptr, 0, 0, nullptr, nullptr};
    dc.format->transfer(invert);
  });
  if (dc.surface) dc.surface->touch();
}

void pat_blt(DeviceContext& dc, int x, int y, int width, int height, uint8_t code) {
  const long long l = width < 0 ? static_cast<long long>(x) + width + 1 : x;
  const long long r = width < 0 ? static_cast<long long>(x) + 1 : static_cast<long long>(x) + width;
  const long long t = height < 0 ? static_cast<long long>(y) + height + 1 : y;
  const long long b =
      height < 0 ? static_cast<long long>(y) + 1 : static_cast<long long>(y) + height;
  const RealisedBrush* fill = nullptr;
  if (raster::rop_uses_pattern(code)) {
    fill = &selected_fill(dc);
    if (fill->null) return;
  }
  const raster::Pattern pattern = fill ? fill->pattern() : raster::Pattern{nullptr, 1, 1};
  const uint8_t* lines = fill ? limiting_lines(dc, *fill) : nullptr;
  for_each_clip_rect(dc, to_rect(l, t, r, b), [&](const RECT& piece) {
    raster::Transfer t{code, dc.surface, piece, nullptr, 0, 0, nullptr, fill ? &pattern : nullptr,
                       lines};
    dc.format->transfer(t);
  });
  if (dc.surface) dc.surface->touch();
}

bool flood_fill(DeviceContext& dc, int x, int y, COLORREF color, UINT type) {
  if (!clip_contains(dc, x, y)) return false;
  const bool equal = type == FLOODFILLSURFACE;
  // A 32-bit section's cells keep the fourth byte the program wrote, and
  // the colour test takes the whole cell: the colour given has a fourth
  // byte of 0, so a cell of the same colour with another fourth byte is a
  // different colour.  Every other surface's cells are 0x00RRGGBB.
  const uint32_t compared = has_fourth_byte(dc) ? 0xFFFFFFFFu : 0x00FFFFFFu;
  const uint32_t key = resolve_color(dc, color) & 0x00FFFFFF;
  const Surface& s = *dc.surface;
  if (((s.row(y)[x] & compared) == key) != equal) return false;
  const RealisedBrush& fill = selected_fill(dc);
  if (fill.null) return true;
  // The open cells of the drawable area, a bit each; a row's are found
  // when the area first reaches it, before any of its cells is painted, so
  // painting never changes which cells belong to the area.
  const RECT area = drawable_rect(dc);
  raster::CellMask open;
  if (!open.reset(area.right - area.left, area.bottom - area.top)) {
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  auto mark_row = [&](int row) {
    const RECT line{area.left, area.top + row, area.right, area.top + row + 1};
    for_each_clip_rect(dc, line, [&](const RECT& piece) {
      raster::mark_open(open, s.pixels, s.pitch, piece, area.left, area.top, key, compared, equal);
    });
  };
  // Only cells inside the clip are ever open, so each run found lies in
  // one clip rectangle already and is painted with one call.  The brush's
  // plain copy is the pattern fill of a one-row rectangle; the rest go
  // through the mix a cell at a time.
  const raster::Pattern pattern = fill.pattern();
  const raster::SpanBrush brush{pattern, limiting_lines(dc, fill), dc.rop2, has_fourth_byte(dc)};
  const bool copy = !brush.lines && brush.rop2 == R2_COPYPEN;
  const raster::Target target{s.pixels, s.pitch, area};
  raster::FloodStats stats;
  const bool whole = raster::flood(
      open, x - area.left, y - area.top, stats,
      [&](int row, int x0, int x1) {
        const int top = area.top + row;
        if (copy) {
          raster::fill_pattern(s, RECT{area.left + x0, top, area.left + x1, top + 1}, pattern);
        } else {
          raster::fill_span(target, brush, top, area.left + x0, area.left + x1);
        }
      },
      mark_row);
  dc.surface->touch();
  if (!whole) set_last_error(ERROR_NOT_ENOUGH_MEMORY);
  return whole;
}

}  // namespace zorvic::gdi
