// The drawing operations that are not on the hot path: reading a pixel,
// the current position, rectangle fills and block transfers.  Extents are
// normalised and clipped in 64-bit arithmetic before any cell is addressed,
// so no extent can overflow or reach outside a surface; the raster tier
// then gets rectangles inside its surfaces.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "gdi/bitmaps.h"
#include "gdi/clip.h"
#include "gdi/dc.h"
#include "gdi/draw.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "raster/blit.h"
#include "raster/format.h"
#include "raster/spans.h"
#include "windows.h"

namespace zorvic::gdi {
namespace {

struct Span {
  long long left, top, right, bottom;
  bool empty() const { return right <= left || bottom <= top; }
};

Span cross(const Span& a, const RECT& b) {
  return {std::max<long long>(a.left, b.left), std::max<long long>(a.top, b.top),
          std::min<long long>(a.right, b.right), std::min<long long>(a.bottom, b.bottom)};
}

RECT to_rect(const Span& s) {
  return {static_cast<LONG>(s.left), static_cast<LONG>(s.top), static_cast<LONG>(s.right),
          static_cast<LONG>(s.bottom)};
}

// How a source of the other format reads in the destination: monochrome
// 0 cells in the destination's text colour and 1 cells in its background
// colour; colour cells white where they are the source's background colour.
raster::Recolour recolour(const DeviceContext& dest, const DeviceContext& src) {
  if (src.format->monochrome)
    return {0, resolve_color(dest, dest.text_color), resolve_color(dest, dest.bk_color)};
  return {resolve_color(src, src.bk_color), 0x00FFFFFFu, 0};
}

// FillRect's painting of one rectangle inside the drawable area: not
// affected by the mix; a hatch in transparent mode paints its lines only.
void paint_box(DeviceContext& dc, const RealisedBrush& fill, const RECT& r) {
  if (fill.hatch_lines && dc.bk_mode == TRANSPARENT) {
    const raster::Target target{dc.surface->pixels, dc.surface->pitch, r};
    raster::fill_box(target, {fill.pattern(), fill.hatch_lines, R2_COPYPEN}, r.left, r.top, r.right,
                     r.bottom);
  } else {
    dc.format->fill_pattern(*dc.surface, r, fill.pattern());
  }
}

// Calls fn(const RECT&) for each rectangle of the region crossed with the
// drawable area.
template <class Fn>
void for_each_region_rect(const DeviceContext& dc, const Region& region, Fn&& fn) {
  const RECT d = drawable_rect(dc);
  for (size_t i = first_band_below(region.rects, d.top);
       i < region.rects.size() && region.rects[i].top < d.bottom; ++i)
    for_each_clip_rect(dc, region.rects[i], fn);
}

// The region's pixels in `fill` through the context's mix.
void mix_region(DeviceContext& dc, const Region& region, const RealisedBrush& fill) {
  const raster::SpanBrush span_brush{
      fill.pattern(), fill.hatch_lines && dc.bk_mode == TRANSPARENT ? fill.hatch_lines : nullptr,
      dc.rop2, dc.format->fourth_byte};
  for_each_region_rect(dc, region, [&](const RECT& r) {
    const raster::Target target{dc.surface->pixels, dc.surface->pitch, r};
    raster::fill_box(target, span_brush, r.left, r.top, r.right, r.bottom);
  });
  dc.surface->touch();
}

}  // namespace

COLORREF get_pixel(const DeviceContext& dc, int lx, int ly) {
  const POINT p = to_device(dc.mapping, lx, ly);
  const int x = p.x, y = p.y;
  if (!clip_contains(dc, x, y)) return CLR_INVALID;
  return colorref_from_pixel(raster::load(*dc.surface, x, y));
}

COLORREF set_pixel_slow(DeviceContext& dc, int lx, int ly, COLORREF color) {
  const POINT p = to_device(dc.mapping, lx, ly);
  const int x = p.x, y = p.y;
  if (!clip_contains(dc, x, y)) return CLR_INVALID;
  sync_in(dc);
  raster::store(*dc.surface, x, y, resolve_color(dc, color));
  dc.surface->touch();
  sync_out(dc);
  // What the surface holds now: a shadowed section keeps only its depth.
  return colorref_from_pixel(raster::load(*dc.surface, x, y));
}

void polyline_slow(DeviceContext& dc, const POINT* points, int count) {
  if (dc.line_pen.type == raster::LinePen::Type::null) return;
  std::vector<POINT> device;
  if (!dc.mapping.identity) {
    device.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      device[static_cast<size_t>(i)] = to_device(dc.mapping, points[i].x, points[i].y);
    points = device.data();
  }
  const RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  sync_in(dc);
  for_each_clip_rect(dc, everything, [&](const RECT& r) {
    const raster::Target target{dc.surface->pixels, dc.surface->pitch, r};
    raster::polyline(target, dc.line_pen, points, count);
  });
  dc.surface->touch();
  sync_out(dc);
}

void move_to(DeviceContext& dc, int x, int y, POINT* previous) {
  if (previous) *previous = dc.position;
  dc.position = {x, y};
}

void line_to(DeviceContext& dc, int x, int y) {
  POINT points[2] = {dc.position, {x, y}};
  polyline(dc, points, 2);
  dc.position = {x, y};
}

void fill_rect(DeviceContext& dc, const RECT& rect, HBRUSH handle, const BrushObject& brush) {
  Span span{};
  fill_edges(rect.left, rect.right, span.left, span.right);
  fill_edges(rect.top, rect.bottom, span.top, span.bottom);
  span = cross(span, drawable_rect(dc));
  if (span.empty()) return;
  const RealisedBrush* fill = &dc.spare_fill;
  if (handle == dc.brush)
    fill = &selected_fill(dc);
  else
    realise_brush(dc, brush, dc.spare_fill);
  if (fill->null) return;
  for_each_clip_rect(dc, to_rect(span), [&](const RECT& r) { paint_box(dc, *fill, r); });
  dc.surface->touch();
}

bool fill_rect(HDC hdc, const RECT& rect, HBRUSH brush) {
  brush = resolve_brush(brush);
  DeviceContext* dc = get_dc(hdc);
  auto* b = handles::get_as<BrushObject>(brush, Kind::brush);
  if (!dc || !b) return false;
  fill_rect(*dc, rect, brush, *b);
  return true;
}

bool fill_region(HDC hdc, const Region& region, HBRUSH brush) {
  brush = resolve_brush(brush);
  DeviceContext* dc = get_dc(hdc);
  auto* b = handles::get_as<BrushObject>(brush, Kind::brush);
  if (!dc || !b) return false;
  fill_region(*dc, region, brush, *b);
  return true;
}

void bit_blt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext* src,
             int src_x, int src_y, uint8_t code) {
  long long x0 = x, y0 = y, w = width, h = height;
  long long ox = static_cast<long long>(src_x) - x, oy = static_cast<long long>(src_y) - y;
  // A negative extent covers x + width + 1 .. x, as PatBlt does; the source
  // moves with the destination, so the offset stays.
  if (w < 0) x0 += w + 1, w = -w;
  if (h < 0) y0 += h + 1, h = -h;
  Span span = cross({x0, y0, x0 + w, y0 + h}, drawable_rect(dest));
  if (src) {
    const Surface* s = src->surface;
    if (!s || !s->pixels) return;
    // The destination cells whose source cell (x + ox, y + oy) is inside it.
    span = {std::max(span.left, -ox), std::max(span.top, -oy),
            std::min<long long>(span.right, s->width - ox),
            std::min<long long>(span.bottom, s->height - oy)};
  }
  const RealisedBrush* fill = nullptr;
  if (raster::rop_uses_pattern(code)) {
    fill = &selected_fill(dest);
    if (fill->null) return;
  }
  if (span.empty()) return;
  const raster::Pattern pattern = fill ? fill->pattern() : raster::Pattern{nullptr, 1, 1};
  const bool convert = src && raster::converts(*src->format, *dest.format);
  const raster::Recolour map = convert ? recolour(dest, *src) : raster::Recolour{};
  const Surface* from = src ? src->surface : nullptr;
  // Through a clip of many rectangles a transfer within one surface is
  // made piece by piece: the pieces read the source as it was before the
  // first, from a copy.
  std::vector<uint32_t> copy;
  Surface held;
  if (from == dest.surface && from && dest.complex_clip) {
    const RECT r = to_rect(span);
    held.width = r.right - r.left;
    held.height = r.bottom - r.top;
    held.pitch = held.width;
    copy.resize(static_cast<size_t>(held.width) * held.height);
    for (int row = 0; row < held.height; ++row)
      std::copy_n(from->row(static_cast<int>(r.top + row + oy)) + r.left + ox, held.width,
                  copy.data() + static_cast<size_t>(row) * held.width);
    held.pixels = copy.data();
    from = &held;
    ox = -span.left;
    oy = -span.top;
  }
  // A 32-bit section's fourth bytes travel to another such section, as on
  // Win32, but never into cells that hold red, green and blue only.
  const bool strip = src && !convert && has_fourth_byte(*src) && !has_fourth_byte(dest);
  for_each_clip_rect(dest, to_rect(span), [&](const RECT& r) {
    raster::Transfer t{code, dest.surface, r, from, static_cast<int>(ox), static_cast<int>(oy),
                       convert ? &map : nullptr, fill ? &pattern : nullptr,
                       // a hatch in transparent mode: its lines only
                       fill && dest.bk_mode == TRANSPARENT ? fill->hatch_lines : nullptr};
    dest.format->transfer(t);
    if (strip)
      for (LONG row = r.top; row < r.bottom; ++row) {
        uint32_t* cells = dest.surface->row(row);
        for (LONG x = r.left; x < r.right; ++x) cells[x] &= 0x00FFFFFF;
      }
  });
  dest.surface->touch();
}

void fill_region(DeviceContext& dc, const Region& region, HBRUSH handle, const BrushObject& brush) {
  const RealisedBrush* fill = &dc.spare_fill;
  if (handle == dc.brush)
    fill = &selected_fill(dc);
  else
    realise_brush(dc, brush, dc.spare_fill);
  if (fill->null) return;
  mix_region(dc, region, *fill);
}

void paint_region(DeviceContext& dc, const Region& region) {
  const RealisedBrush& fill = selected_fill(dc);
  if (fill.null) return;
  mix_region(dc, region, fill);
}

void frame_region(DeviceContext& dc, const Region& region, HBRUSH handle, const BrushObject& brush,
                  int width, int height) {
  // The inside is what stays in the region when it moves by the frame's
  // width either way across and its height either way down.
  // Moving either way makes the sign of a size immaterial; the most
  // negative int has no positive twin and takes the largest one.
  const int w = width == INT_MIN ? INT_MAX : (width < 0 ? -width : width);
  const int h = height == INT_MIN ? INT_MAX : (height < 0 ? -height : height);
  Region inside = region;
  const int moves[4][2] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
  for (const auto& m : moves) {
    Region moved = region;
    offset(moved, m[0], m[1]);
    inside = combine(inside, moved, RGN_AND);
  }
  fill_region(dc, combine(region, inside, RGN_DIFF), handle, brush);
}

void invert_region(DeviceContext& dc, const Region& region) {
  const uint32_t cell = 0;
  const raster::SpanBrush invert{raster::Pattern{&cell, 1, 1}, nullptr, R2_NOT,
                                 dc.format->fourth_byte};
  for_each_region_rect(dc, region, [&](const RECT& r) {
    const raster::Target target{dc.surface->pixels, dc.surface->pitch, r};
    raster::fill_box(target, invert, r.left, r.top, r.right, r.bottom);
  });
  dc.surface->touch();
}

}  // namespace zorvic::gdi
