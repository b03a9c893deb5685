// Objects in device form: the selected pen as the rasteriser's line pen and
// a brush as cells of the context's surface format, each made from the
// context's colours, palette and format of the moment.
#include <new>

#include "core/last_error.h"
#include "gdi/draw.h"
#include "gdi/objects.h"

namespace zorvic::gdi {

void realise_pen(DeviceContext& dc) {
  raster::LinePen lp;
  const PenObject* pen = dc.pen_object;
  if (!pen || pen->style == PS_NULL) {
    lp.type = raster::LinePen::Type::null;
  } else {
    lp.fg = raster::make_mix(dc.rop2, resolve_color(dc, pen->color));
    lp.bg = raster::make_mix(dc.rop2, resolve_color(dc, dc.bk_color));
    lp.style = pen->style == PS_INSIDEFRAME ? PS_SOLID : pen->style;
    if (!pen->dashes.empty()) {
      lp.style = PS_USERSTYLE;
      lp.dashes = pen->dashes.data();
      lp.dash_count = static_cast<int>(pen->dashes.size());
    }
    if (pen->geometric) {
      lp.type = raster::LinePen::Type::geometric;
      lp.width = pen->width;
    } else {
      lp.type = raster::LinePen::Type::cosmetic;
      lp.width = 1;
      lp.fill_gaps = dc.bk_mode == OPAQUE && lp.style != PS_SOLID;
    }
  }
  dc.line_pen = lp;
  dc.line_pen_stale = false;
}

// A solid brush is one cell; a hatch 8 x 8 cells of its colour and the
// background colour; a monochrome pattern paints its 0 bits in the
// text colour and its 1 bits in the background colour; a colour pattern its
// own pixels, in the surface's format.  A pattern whose cells cannot be
// had paints nothing, and the drawing call sets ERROR_NOT_ENOUGH_MEMORY.
void realise_brush(const DeviceContext& dc, const BrushObject& brush, RealisedBrush& out) {
  out.two_colour = false;
  out.hatch_lines = nullptr;
  if (brush.style == BS_HATCHED) {
    try {
      out.cells.resize(64);
    } catch (const std::bad_alloc&) {
      out.null = true;
      set_last_error(ERROR_NOT_ENOUGH_MEMORY);
      return;
    }
    out.null = false;
    out.solid = false;
    out.width = out.height = 8;
    out.two_colour = true;  // the gaps follow the background colour
    out.text_color = dc.text_color;
    out.bk_color = dc.bk_color;
    out.hatch_lines = hatch_lines(brush.hatch);
    const uint32_t line = resolve_color(dc, brush.color);
    const uint32_t gap = resolve_color(dc, dc.bk_color);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        out.cells[y * 8 + x] = (out.hatch_lines[y] >> (7 - x)) & 1 ? line : gap;
    return;
  }
  if (brush.style == BS_SOLID) {
    out.null = false;
    out.solid = true;
    out.solid_cell = resolve_color(dc, brush.color);
    out.width = out.height = 1;
    return;
  }
  out.null = brush.style != BS_PATTERN || brush.pattern.empty();
  if (out.null) return;
  out.solid = false;
  out.width = brush.pattern_width;
  out.height = brush.pattern_height;
  try {
    out.cells.resize(brush.pattern.size());  // keeps its capacity when it shrinks
  } catch (const std::bad_alloc&) {
    out.null = true;
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return;
  }
  if (brush.pattern_mono) {
    out.two_colour = true;
    out.text_color = dc.text_color;
    out.bk_color = dc.bk_color;
    const uint32_t zero = resolve_color(dc, dc.text_color);
    const uint32_t one = resolve_color(dc, dc.bk_color);
    for (size_t i = 0; i < out.cells.size(); ++i) out.cells[i] = brush.pattern[i] ? one : zero;
  } else {
    for (size_t i = 0; i < out.cells.size(); ++i)
      out.cells[i] = to_surface_pixel(dc, brush.pattern[i]);
  }
}

}  // namespace zorvic::gdi
