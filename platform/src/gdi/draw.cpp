// Output of the drawing services: pixels, lines through the rasteriser,
// rectangle fills and block transfers.  Coordinates are clipped in 64-bit
// arithmetic before any pixel is addressed, so no extent can overflow or
// write outside a surface.  SetPixel and Polyline are the demo's hot path:
// they allocate nothing and resolve their colour and clip once per call.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/dc.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "raster/blit.h"
#include "raster/line.h"
#include "windows.h"
#include "zorvic/trace.h"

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

// The pen as the rasteriser wants it, for the context's current mix,
// background and palette.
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

void draw_polyline(DeviceContext& dc, const POINT* points, int count) {
  if (dc.line_pen_stale) realise_pen(dc);
  if (dc.line_pen.type == raster::LinePen::Type::null) return;
  RECT clip = drawable_rect(dc);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  raster::Target target{dc.surface->pixels, dc.surface->pitch, clip};
  raster::polyline(target, dc.line_pen, points, count);
  dc.surface->touch();
}

// The brush's pixels for this context: a solid brush as one pixel, a
// monochrome pattern in the text (0 bits) and background (1 bits) colours.
// False for the null brush.
bool brush_pixels(const DeviceContext& dc, const BrushObject& brush, std::vector<uint32_t>& out,
                  int& width, int& height) {
  if (brush.style == BS_SOLID) {
    out.assign(1, resolve_color(dc, brush.color));
    width = height = 1;
    return true;
  }
  if (brush.style != BS_PATTERN || brush.pattern.empty()) return false;
  width = brush.pattern_width;
  height = brush.pattern_height;
  out.resize(brush.pattern.size());
  if (brush.pattern_mono) {
    uint32_t zero = resolve_color(dc, dc.text_color);
    uint32_t one = resolve_color(dc, dc.bk_color);
    for (size_t i = 0; i < out.size(); ++i) out[i] = brush.pattern[i] ? one : zero;
  } else {
    for (size_t i = 0; i < out.size(); ++i) out[i] = to_surface_pixel(dc, brush.pattern[i]);
  }
  return true;
}

std::vector<uint32_t>& scratch(int which) {
  static std::vector<uint32_t> buffers[3];  // single-threaded drawing; kept between calls
  return buffers[which];
}

}  // namespace
}  // namespace zorvic::gdi

using namespace zorvic;
using namespace zorvic::gdi;

extern "C" {

// Not affected by the raster operation.  The result is the pixel as set, or
// CLR_INVALID outside the surface and clip.
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  COLORREF result = CLR_INVALID;
  if (DeviceContext* dc = get_dc(hdc)) {
    RECT r = drawable_rect(*dc);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      uint32_t pixel = resolve_color(*dc, color);
      dc->surface->row(y)[x] = pixel;
      dc->surface->touch();
      result = colorref_from_pixel(pixel);
    }
  }
  if (trace::active())
    trace::Call("SetPixel").handle(hdc).num(x).num(y).color(color).ret_color(result);
  return result;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  COLORREF result = CLR_INVALID;
  if (DeviceContext* dc = get_dc(hdc)) {
    RECT r = drawable_rect(*dc);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      result = colorref_from_pixel(dc->surface->row(y)[x] & 0x00FFFFFF);
  }
  if (trace::active()) trace::Call("GetPixel").handle(hdc).num(x).num(y).ret_color(result);
  return result;
}

// At least two points; the current position is neither used nor moved.
BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
  BOOL result = FALSE;
  DeviceContext* dc = get_dc(hdc);
  if (dc && points && count >= 2) {
    draw_polyline(*dc, points, count);
    result = TRUE;
  }
  if (trace::active())
    trace::Call("Polyline").handle(hdc).points(points, count).num(count).ret_num(result);
  return result;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  BOOL result = FALSE;
  if (DeviceContext* dc = get_dc(hdc)) {
    if (previous) *previous = dc->position;
    dc->position = {x, y};
    result = TRUE;
  }
  if (trace::active())
    trace::Call("MoveToEx")
        .handle(hdc)
        .num(x)
        .num(y)
        .hex(reinterpret_cast<uintptr_t>(previous))
        .ret_num(result);
  return result;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  BOOL result = FALSE;
  if (DeviceContext* dc = get_dc(hdc)) {
    POINT points[2] = {dc->position, {x, y}};
    draw_polyline(*dc, points, 2);
    dc->position = {x, y};
    result = TRUE;
  }
  if (trace::active()) trace::Call("LineTo").handle(hdc).num(x).num(y).ret_num(result);
  return result;
}

// Fills left..right-1 by top..bottom-1.  An inverted rectangle is taken as
// Win32 takes it: left 30, right 10 covers x = 11..30.
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  int result = rect && fill_rect(hdc, *rect, brush) ? 1 : 0;
  if (trace::active()) trace::Call("FillRect").handle(hdc).rect(rect).handle(brush).ret_num(result);
  return result;
}

}  // extern "C"

namespace zorvic::gdi {

bool fill_rect(HDC hdc, const RECT& area, HBRUSH brush) {
  const RECT* rect = &area;
  int result = 0;
  DeviceContext* dc = get_dc(hdc);
  auto* b = handles::get_as<BrushObject>(brush, Kind::brush);
  if (dc && b && rect) {
    result = 1;
    auto edge = [](long long a, long long b, long long& lo, long long& hi) {
      if (a <= b) {
        lo = a;
        hi = b;
      } else {
        lo = b + 1;
        hi = a + 1;
      }
    };
    Span span{};
    edge(rect->left, rect->right, span.left, span.right);
    edge(rect->top, rect->bottom, span.top, span.bottom);
    span = cross(span, drawable_rect(*dc));
    std::vector<uint32_t>& pattern = scratch(0);
    int pw = 0, ph = 0;
    if (!span.empty() && brush_pixels(*dc, *b, pattern, pw, ph)) {
      RECT r = to_rect(span);
      if (pw == 1 && ph == 1)
        raster::fill_solid(dc->surface->pixels, dc->surface->pitch, r, pattern[0]);
      else
        raster::fill_pattern(dc->surface->pixels, dc->surface->pitch, r, pattern.data(), pw, ph);
      dc->surface->touch();
    }
  }
  return result != 0;
}

}  // namespace zorvic::gdi

extern "C" {

// Any ternary raster operation (its index byte decides; the low word is
// not examined).  A negative extent puts the rectangle on the other side of
// x (or y), for source and destination alike, with no mirroring.  A
// monochrome source paints its 0 bits in the destination's text colour and
// its 1 bits in its background colour; a colour source into a monochrome
// destination gives white where it equals the source's background colour.
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                   DWORD rop) {
  BOOL result = FALSE;
  DeviceContext* d = get_dc(dest);
  uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  bool uses_src = raster::rop_uses_source(code);
  bool uses_pat = raster::rop_uses_pattern(code);
  DeviceContext* s = uses_src ? get_dc(src) : nullptr;
  if (d && (!uses_src || s)) {
    result = TRUE;
    long long x0 = x, y0 = y, sx0 = src_x, sy0 = src_y, w = width, h = height;
    if (w < 0) {
      x0 += w;
      sx0 += w;
      w = -w;
    }
    if (h < 0) {
      y0 += h;
      sy0 += h;
      h = -h;
    }
    Span span = cross({x0, y0, x0 + w, y0 + h}, drawable_rect(*d));
    long long ox = sx0 - x0, oy = sy0 - y0;  // source = destination + offset
    bool have_src = true;
    if (uses_src) {
      if (!s->surface || !s->surface->pixels)
        have_src = false;
      else
        span = Span{std::max(span.left, -ox), std::max(span.top, -oy),
                    std::min(span.right, s->surface->width - ox),
                    std::min(span.bottom, s->surface->height - oy)};
    }
    std::vector<uint32_t>& pattern = scratch(0);
    int pw = 0, ph = 0;
    bool have_pat =
        !uses_pat || (d->brush_object && brush_pixels(*d, *d->brush_object, pattern, pw, ph));
    if (!span.empty() && have_src && have_pat) {
      RECT r = to_rect(span);
      int n = r.right - r.left;
      Surface& ds = *d->surface;
      const Surface* ss = uses_src ? s->surface : nullptr;
      bool same = ss == &ds;
      bool convert = uses_src && s->monochrome != d->monochrome;
      // Rows run bottom-up when the source lies above within the same
      // surface, so that no source row is overwritten before it is read.
      bool upward = same && oy < 0;
      std::vector<uint32_t>& srow = scratch(1);
      std::vector<uint32_t>& prow = scratch(2);
      if (uses_src) srow.resize(n);
      if (uses_pat) prow.resize(n);
      uint32_t zero = 0, one = 0, src_bk = 0;
      if (convert && s->monochrome) {
        zero = resolve_color(*d, d->text_color);
        one = resolve_color(*d, d->bk_color);
      } else if (convert) {
        src_bk = resolve_color(*s, s->bk_color);
      }
      for (int i = 0; i < r.bottom - r.top; ++i) {
        int row = upward ? r.bottom - 1 - i : r.top + i;
        uint32_t* out = ds.row(row) + r.left;
        const uint32_t* in = nullptr;
        if (uses_src) {
          in = ss->row(static_cast<int>(row + oy)) + (r.left + ox);
          if (code == 0xCC && !convert) {  // plain copy: memmove takes care of overlap
            std::memmove(out, in, static_cast<size_t>(n) * 4);
            continue;
          }
          if (!convert) {
            std::memcpy(srow.data(), in, static_cast<size_t>(n) * 4);
          } else if (s->monochrome) {
            for (int k = 0; k < n; ++k) srow[k] = (in[k] & 0x00FFFFFF) ? one : zero;
          } else {
            for (int k = 0; k < n; ++k) srow[k] = (in[k] & 0x00FFFFFF) == src_bk ? 0x00FFFFFFu : 0u;
          }
        }
        if (uses_pat) {
          const uint32_t* pr = pattern.data() + static_cast<size_t>(row % ph) * pw;
          int px = r.left % pw;
          for (int k = 0; k < n; ++k) {
            prow[k] = pr[px];
            if (++px == pw) px = 0;
          }
        }
        raster::rop3_row(code, out, uses_src ? srow.data() : nullptr,
                         uses_pat ? prow.data() : nullptr, n);
      }
      ds.touch();
    }
  }
  if (trace::active())
    trace::Call("BitBlt")
        .handle(dest)
        .num(x)
        .num(y)
        .num(width)
        .num(height)
        .handle(src)
        .num(src_x)
        .num(src_y)
        .hex(rop)
        .ret_num(result);
  return result;
}

}  // extern "C"
