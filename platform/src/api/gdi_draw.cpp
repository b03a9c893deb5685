// Entry points of drawing: pixels, lines, the current position, rectangle
// fills and block transfers.  Each checks its handles and arguments and
// hands the work to the driver (gdi/draw.h); SetPixel and Polyline are the
// demo's hot path, inline down to the rasteriser.
#include "core/handles.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/draw.h"
#include "gdi/objects.h"
#include "gdi/transfer.h"
#include "raster/blit.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;
using gdi::get_dc;

extern "C" {

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  return relay::entry<relay::Color>(
      "SetPixel",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::set_pixel(*dc, x, y, color) : CLR_INVALID;
      },
      hdc, x, y, relay::Color{color});
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  return relay::entry<relay::Color>(
      "GetPixel",
      [&] {
        DeviceContext* dc = get_dc(hdc);
        if (!dc) return CLR_INVALID;
        gdi::SurfaceRead use(*dc);
        return gdi::get_pixel(*dc, x, y);
      },
      hdc, x, y);
}

// At least two points; fewer fail with no error set.
BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
  return relay::entry(
      "Polyline",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !points || count < 2) return FALSE;
        gdi::polyline(*dc, points, count);
        return TRUE;
      },
      hdc, relay::Points{points, count}, count);
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  return relay::entry(
      "MoveToEx",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) gdi::move_to(*dc, x, y, previous);
        return dc != nullptr;
      },
      hdc, x, y, relay::Out<POINT>{previous});
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  return relay::entry(
      "LineTo",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return FALSE;
        gdi::SurfaceUse use(*dc);
        gdi::line_to(*dc, x, y);
        return TRUE;
      },
      hdc, x, y);
}

// 0 when nothing was filled: a context that is gone (ERROR_INVALID_HANDLE),
// or a brush that is gone or a missing rectangle (no error set).  A system
// colour, (HBRUSH)(COLOR_x + 1), fills with that colour's brush.
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  return relay::entry(
      "FillRect",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return 0;
        const HBRUSH fill = gdi::resolve_brush(brush);
        auto* b = handles::get_as<gdi::BrushObject>(fill, Kind::brush);
        if (!b || !rect) return 0;
        gdi::SurfaceUse use(*dc);
        gdi::fill_rect(*dc, gdi::rect_to_device(dc->mapping, *rect), fill, *b);
        return 1;
      },
      hdc, rect, brush);
}

// Any ternary raster operation: its index byte decides, the low word is not
// examined.  The source context must be valid when the operation reads it
// (no error is set when it is not; a destination that is gone sets
// ERROR_INVALID_HANDLE).
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                   DWORD rop) {
  return relay::entry(
      "BitBlt",
      [&]() -> BOOL {
        const uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
        DeviceContext* d = checked_dc(dest);
        if (!d) return FALSE;
        DeviceContext* s = raster::rop_uses_source(code) ? get_dc(src) : nullptr;
        if (raster::rop_uses_source(code) && !s) return FALSE;
        gdi::SurfaceUse use(*d);
        if (s && s != d) gdi::SurfaceRead source(*s);
        if (d->mapping.identity && (!s || s->mapping.identity)) {
          gdi::bit_blt(*d, x, y, width, height, s, src_x, src_y, code);
          return TRUE;
        }
        // Each rectangle through its own context's transform; where the
        // two come out of different sizes the block is stretched.
        const RECT to = gdi::extent_to_device(d->mapping, x, y, width, height);
        const RECT from = s ? gdi::extent_to_device(s->mapping, src_x, src_y, width, height) : to;
        const int w = to.right - to.left, h = to.bottom - to.top;
        if (!s || (from.right - from.left == w && from.bottom - from.top == h))
          gdi::bit_blt(*d, to.left, to.top, w, h, s, from.left, from.top, code);
        else
          gdi::stretch_blt(*d, to.left, to.top, w, h, s, from.left, from.top,
                           from.right - from.left, from.bottom - from.top, code);
        return TRUE;
      },
      dest, x, y, width, height, src, src_x, src_y, relay::Hex{rop});
}

// The limit is taken as given (no lower bound is enforced); `old`, when not
// null, receives the one it replaces.  A context that is gone sets
// ERROR_INVALID_HANDLE.
BOOL WINAPI SetMiterLimit(HDC hdc, FLOAT limit, PFLOAT old) {
  return relay::entry(
      "SetMiterLimit",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return FALSE;
        if (old) *old = dc->miter_limit;
        if (dc->miter_limit != limit) {
          dc->miter_limit = limit;
          dc->line_pen_stale = true;
        }
        return TRUE;
      },
      hdc, relay::Real{limit}, relay::Data{old});
}

// A null `limit` asks nothing and succeeds.
BOOL WINAPI GetMiterLimit(HDC hdc, PFLOAT limit) {
  return relay::entry(
      "GetMiterLimit",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return FALSE;
        if (limit) *limit = dc->miter_limit;
        return TRUE;
      },
      hdc, relay::Data{limit});
}

}  // extern "C"
