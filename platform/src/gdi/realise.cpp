// Objects in device form: the selected pen as the rasteriser's line pen and
// a brush as cells of the context's surface format, each made from the
// context's colours, palette and format of the moment.
#include <algorithm>
#include <new>

#include "core/last_error.h"
#include "gdi/draw.h"
#include "gdi/fill.h"
#include "gdi/objects.h"
#include "raster/spans.h"

namespace zorvic::gdi {
namespace {

// The colour a reference names for the context, 0x00RRGGBB, before it
// becomes a cell of a monochrome surface (a DIB index is a cell already).
uint32_t named_pixel(const DeviceContext& dc, COLORREF color) {
  const uint32_t high = color >> 24;
  if (high & 0x01) {
    const uint32_t i = color & 0xFFFF;
    return dc.palette_count ? dc.palette_pixels[i < dc.palette_count ? i : 0] : 0;
  }
  if ((color >> 16) == 0x10FF) return resolve_color(dc, color);
  return pixel_from_colorref(color & 0x00FFFFFF);
}

// A pen's or a hatch's colour on a monochrome surface, so that lines stay
// seen against the background: black and white stand as they are, the
// background colour becomes its nearer of black and white, and every other
// colour the other one.
uint32_t monochrome_line_cell(const DeviceContext& dc, COLORREF color) {
  const uint32_t pixel = named_pixel(dc, color);
  if (pixel == 0 || pixel == 0xFFFFFF) return pixel;
  const uint32_t bk = named_pixel(dc, dc.bk_color);
  const uint32_t bk_cell = raster::cell(*dc.format, bk);
  return pixel == bk ? bk_cell : bk_cell ^ 0xFFFFFFu;
}

}  // namespace

void realise_pen(DeviceContext& dc) {
  raster::LinePen lp;
  const PenObject* pen = dc.pen_object;
  if (!pen || pen->style == PS_NULL) {
    lp.type = raster::LinePen::Type::null;
  } else {
    const COLORREF color = pen_color(dc, *pen);
    // A surface whose cells keep a fourth byte takes the mix on the whole
    // cell, as Win32 does; the line loops apply whichever masks they get.
    raster::Mix (*const mix_of)(int, uint32_t) =
        dc.format->fourth_byte ? raster::whole_cell_mix : raster::make_mix;
    lp.fg = mix_of(dc.rop2, dc.format->monochrome ? monochrome_line_cell(dc, color)
                                                  : resolve_color(dc, color));
    lp.bg = mix_of(dc.rop2, resolve_color(dc, dc.bk_color));
    lp.style = pen->style == PS_INSIDEFRAME ? PS_SOLID : pen->style;
    const int asked = static_cast<int>(pen->full_style & PS_STYLE_MASK);
    if (!pen->dashes.empty()) {
      lp.style = PS_USERSTYLE;
      lp.dashes = pen->dashes.data();
      lp.dash_count = static_cast<int>(pen->dashes.size());
    }
    // CreatePen's width of 1 is a logical unit too: wider than a pixel
    // under a scale, it draws as a wide pen of CreatePen's kind.
    const bool widened = !pen->geometric && !pen->extended && pen->logical_width == 1 &&
                         !dc.mapping.identity && length_to_device_x(dc.mapping, 1) > 1;
    if (widened) {
      lp.style = PS_SOLID;
      lp.dashes = nullptr;
      lp.dash_count = 0;
    }
    if (pen->geometric || widened) {
      lp.type = raster::LinePen::Type::geometric;
      // A width in logical units, scaled along x (at least a pixel).
      lp.width = dc.mapping.identity ? pen->width
                                     : std::max(1, length_to_device_x(dc.mapping, pen->width));
      // CreatePen's wide pens end and join round, whatever bits ride along.
      if (pen->extended) {
        lp.cap = static_cast<int>(pen->full_style & PS_ENDCAP_MASK);
        lp.join = static_cast<int>(pen->full_style & PS_JOIN_MASK);
      }
      lp.miter_limit = dc.miter_limit;
    } else {
      lp.type = raster::LinePen::Type::cosmetic;
      lp.width = 1;
      // A style of the pen's own counts each length as three pixels, as
      // the stock styles count theirs; PS_ALTERNATE is every other pixel.
      // Only the stock styles fill their gaps in the opaque mode.
      // An odd number of lengths runs twice a period, dashes and gaps
      // swapped the second time.
      if (asked == PS_USERSTYLE && lp.dashes) {
        const int n = lp.dash_count, total = n % 2 ? 2 * n : n;
        for (int i = 0; i < total; ++i) lp.realised_dashes[i] = 3 * lp.dashes[i % n];
        lp.dash_count = total;
        lp.dashes = nullptr;  // pointed at the context's copy below
      }
      lp.fill_gaps = dc.bk_mode == OPAQUE && asked >= PS_DASH && asked <= PS_DASHDOTDOT;
    }
  }
  dc.line_pen = lp;
  if (lp.type == raster::LinePen::Type::cosmetic && lp.style == PS_USERSTYLE && !lp.dashes)
    dc.line_pen.dashes = dc.line_pen.realised_dashes;
  dc.line_pen_stale = false;
  dc.line_gate = lp.type == raster::LinePen::Type::null || dc.complex_clip ||
                 dc.shadowed_surface || !dc.mapping.identity;
}

namespace {

void realise_brush_cells(const DeviceContext& dc, const BrushObject& brush, RealisedBrush& out) {
  out.two_colour = false;
  out.hatch_lines = nullptr;
  out.org_x = out.org_y = 0;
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
    const uint32_t line = dc.format->monochrome ? monochrome_line_cell(dc, brush.color)
                                                : resolve_color(dc, brush.color);
    const uint32_t gap = resolve_color(dc, dc.bk_color);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        out.cells[y * 8 + x] = (out.hatch_lines[y] >> (7 - x)) & 1 ? line : gap;
    return;
  }
  if (brush.style == BS_SOLID) {
    const COLORREF color = &brush == dc_brush_object() ? dc.dc_brush_color : brush.color;
    out.null = false;
    out.solid = true;
    out.width = out.height = 1;
    if (!dc.format->monochrome) {
      out.solid_cell = resolve_color(dc, color);
      return;
    }
    // On a monochrome surface a colour between black and white is dithered.
    const uint32_t pixel = named_pixel(dc, color);
    if (pixel == 0 || pixel == 0xFFFFFF) {
      out.solid_cell = pixel;
      return;
    }
    try {
      out.cells.resize(64);
    } catch (const std::bad_alloc&) {
      out.null = true;
      set_last_error(ERROR_NOT_ENOUGH_MEMORY);
      return;
    }
    out.solid = false;
    out.width = out.height = 8;
    raster::monochrome_dither(pixel, out.cells.data());
    return;
  }
  out.null = (brush.style != BS_PATTERN && brush.style != BS_DIBPATTERN) || brush.pattern.empty();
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
  if (brush.style == BS_DIBPATTERN && brush.color == DIB_PAL_COLORS) {
    // Palette indices: entries of the context's palette now (entry 0 for
    // an index past its end), then cells as a colour pattern's.
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const size_t i = static_cast<size_t>(y) * out.width + x;
        const uint32_t index = brush.pattern[i];
        const uint32_t pixel =
            dc.palette_count ? dc.palette_pixels[index < dc.palette_count ? index : 0] : 0;
        out.cells[i] = dc.format->monochrome ? raster::monochrome_pattern_cell(pixel, x, y)
                                             : to_surface_pixel(dc, pixel);
      }
  } else if (brush.pattern_mono) {
    out.two_colour = true;
    out.text_color = dc.text_color;
    out.bk_color = dc.bk_color;
    const uint32_t zero = resolve_color(dc, dc.text_color);
    const uint32_t one = resolve_color(dc, dc.bk_color);
    for (size_t i = 0; i < out.cells.size(); ++i) out.cells[i] = brush.pattern[i] ? one : zero;
  } else if (dc.format->monochrome) {
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const size_t i = static_cast<size_t>(y) * out.width + x;
        out.cells[i] = raster::monochrome_pattern_cell(brush.pattern[i] & 0x00FFFFFF, x, y);
      }
  } else {
    for (size_t i = 0; i < out.cells.size(); ++i)
      out.cells[i] = to_surface_pixel(dc, brush.pattern[i]);
  }
}

}  // namespace

// A solid brush is one cell (DC_BRUSH's the context's own brush colour),
// or on a monochrome surface the 8 x 8 dither of a colour that is neither
// black nor white; a hatch 8 x 8 cells of its colour (on a monochrome
// surface as a pen's) and the background colour; a monochrome
// pattern paints its 0 bits in the text colour and its 1 bits in the
// background colour; a colour pattern (device-independent ones included)
// its own pixels, in the surface's format (dithered on a monochrome one);
// a device-independent pattern of palette indices the entries of the
// context's palette.
// Every pattern repeats from the context's brush origin.  A pattern whose
// cells cannot be had paints nothing, and the drawing call sets
// ERROR_NOT_ENOUGH_MEMORY.
void realise_brush(const DeviceContext& dc, const BrushObject& brush, RealisedBrush& out) {
  realise_brush_cells(dc, brush, out);
  if (out.null) return;
  const raster::Pattern anchored =
      raster::anchored(out.pattern(), dc.brush_origin.x, dc.brush_origin.y);
  out.org_x = anchored.org_x;
  out.org_y = anchored.org_y;
}

}  // namespace zorvic::gdi
