// The drawing operations that are not on the hot path: reading a pixel,
// the current position, rectangle fills and block transfers.  Extents are
// normalised and clipped in 64-bit arithmetic before any cell is addressed,
// so no extent can overflow or reach outside a surface; the raster tier
// then gets rectangles inside its surfaces.
#include <algorithm>
#include <cstdint>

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

// FillRect's edges: a..b-1 when a <= b, else b+1..a.
void edge(long long a, long long b, long long& lo, long long& hi) {
  if (a <= b) {
    lo = a;
    hi = b;
  } else {
    lo = b + 1;
    hi = a + 1;
  }
}

// How a source of the other format reads in the destination: monochrome
// 0 cells in the destination's text colour and 1 cells in its background
// colour; colour cells white where they are the source's background colour.
raster::Recolour recolour(const DeviceContext& dest, const DeviceContext& src) {
  if (src.format->monochrome)
    return {0, resolve_color(dest, dest.text_color), resolve_color(dest, dest.bk_color)};
  return {resolve_color(src, src.bk_color), 0x00FFFFFFu, 0};
}

}  // namespace

COLORREF get_pixel(const DeviceContext& dc, int x, int y) {
  RECT r = drawable_rect(dc);
  if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return CLR_INVALID;
  return colorref_from_pixel(raster::load(*dc.surface, x, y));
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
  edge(rect.left, rect.right, span.left, span.right);
  edge(rect.top, rect.bottom, span.top, span.bottom);
  span = cross(span, drawable_rect(dc));
  if (span.empty()) return;
  const RealisedBrush* fill = &dc.spare_fill;
  if (handle == dc.brush)
    fill = &selected_fill(dc);
  else
    realise_brush(dc, brush, dc.spare_fill);
  if (fill->null) return;
  if (fill->hatch_lines && dc.bk_mode == TRANSPARENT) {
    // A hatch in transparent mode paints its lines only.
    const RECT r = to_rect(span);
    const raster::Target target{dc.surface->pixels, dc.surface->pitch, r};
    raster::fill_box(target, {fill->pattern(), fill->hatch_lines, R2_COPYPEN}, r.left, r.top,
                     r.right, r.bottom);
  } else {
    dc.format->fill_pattern(*dc.surface, to_rect(span), fill->pattern());
  }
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

void bit_blt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext* src,
             int src_x, int src_y, uint8_t code) {
  long long x0 = x, y0 = y, w = width, h = height;
  long long ox = static_cast<long long>(src_x) - x, oy = static_cast<long long>(src_y) - y;
  if (w < 0) x0 += w, w = -w;  // the source moves with the destination: the offset stays
  if (h < 0) y0 += h, h = -h;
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
  const bool convert = src && src->format != dest.format;
  const raster::Recolour map = convert ? recolour(dest, *src) : raster::Recolour{};
  raster::Transfer t{code,
                     dest.surface,
                     to_rect(span),
                     src ? src->surface : nullptr,
                     static_cast<int>(ox),
                     static_cast<int>(oy),
                     convert ? &map : nullptr,
                     fill ? &pattern : nullptr};
  dest.format->transfer(t);
  dest.surface->touch();
}

}  // namespace zorvic::gdi
