// Entry points of fills and brushes: frames, inversions, pattern
// transfers, flood fills, brushes from records and device-independent
// patterns, the brush origin and the DC_BRUSH and DC_PEN colours.  A
// handle that names no context fails them with ERROR_INVALID_HANDLE.
// Rectangles and points are in logical units, the brush origin in device
// pixels.
#include "core/global_memory.h"
#include "core/handles.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/draw.h"
#include "gdi/driver.h"
#include "gdi/fill.h"
#include "gdi/objects.h"
#include "raster/blit.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;

extern "C" {

// 0 for an empty or inverted rectangle (nothing drawn), a context or brush
// that is gone, or no rectangle.  A system colour, (HBRUSH)(COLOR_x + 1),
// frames in that colour's brush.
int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  return relay::entry(
      "FrameRect",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        const HBRUSH frame = gdi::resolve_brush(brush);
        auto* b = handles::get_as<gdi::BrushObject>(frame, Kind::brush);
        if (!dc || !b || !rect) return 0;
        gdi::SurfaceUse use(*dc);
        if (dc->mapping.identity) return gdi::frame_rect(*dc, *rect, frame, *b) ? 1 : 0;
        // The device pixels FillRect would cover, framed one logical unit
        // thick.
        const RECT d = gdi::rect_to_device(dc->mapping, *rect);
        long long l, t, r, bottom;
        gdi::fill_edges(d.left, d.right, l, r);
        gdi::fill_edges(d.top, d.bottom, t, bottom);
        const RECT box{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r),
                       static_cast<LONG>(bottom)};
        return gdi::frame_rect(*dc, box, frame, *b, gdi::length_to_device_x(dc->mapping, 1),
                               gdi::length_to_device_y(dc->mapping, 1))
                   ? 1
                   : 0;
      },
      hdc, rect, brush);
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect) {
  return relay::entry(
      "InvertRect",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !rect) return FALSE;
        gdi::SurfaceUse use(*dc);
        gdi::invert_rect(*dc, gdi::rect_to_device(dc->mapping, *rect));
        return TRUE;
      },
      hdc, rect);
}

// Any ternary raster operation that reads no source (its index byte
// decides); one that reads a source fails, with no error set.
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  return relay::entry(
      "PatBlt",
      [&]() -> BOOL {
        const uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || raster::rop_uses_source(code)) return FALSE;
        gdi::SurfaceUse use(*dc);
        const RECT to = gdi::extent_to_device(dc->mapping, x, y, width, height);
        gdi::pat_blt(*dc, to.left, to.top, to.right - to.left, to.bottom - to.top, code);
        return TRUE;
      },
      hdc, x, y, width, height, relay::Hex{rop});
}

BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  return relay::entry(
      "ExtFloodFill",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE)) return FALSE;
        gdi::SurfaceUse use(*dc);
        const POINT at = gdi::to_device(dc->mapping, x, y);
        return gdi::flood_fill(*dc, at.x, at.y, color, type) ? TRUE : FALSE;
      },
      hdc, x, y, relay::Color{color}, type);
}

BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color) {
  return relay::entry(
      "FloodFill",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return FALSE;
        gdi::SurfaceUse use(*dc);
        const POINT at = gdi::to_device(dc->mapping, x, y);
        return gdi::flood_fill(*dc, at.x, at.y, color, FLOODFILLBORDER) ? TRUE : FALSE;
      },
      hdc, x, y, relay::Color{color});
}

// BS_SOLID, BS_NULL (the stock NULL_BRUSH), BS_HATCHED (HS_ styles up to
// 11, the ones after HS_DIAGCROSS solid), BS_PATTERN and BS_PATTERN8X8 (a
// bitmap handle in lbHatch), BS_DIBPATTERNPT (a packed DIB in lbHatch, its
// colour table's use in lbColor's low word) and BS_DIBPATTERN (the same
// in a global block).  Anything else fails with no error set.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush) {
  return relay::entry(
      "CreateBrushIndirect",
      [&]() -> HBRUSH {
        if (!brush) return nullptr;
        if (brush->lbStyle == BS_PATTERN || brush->lbStyle == BS_PATTERN8X8) {
          auto* bitmap = handles::get_as<gdi::BitmapObject>(
              reinterpret_cast<HBITMAP>(brush->lbHatch), Kind::bitmap);
          if (bitmap) gdi::sync_in(*bitmap);  // a section's bits as the program left them
        }
        if (brush->lbStyle == BS_DIBPATTERN) {  // lbHatch a global block holding a packed DIB
          const void* dib =
              global_memory::address(reinterpret_cast<const void*>(brush->lbHatch), false);
          return dib ? gdi::make_dib_pattern_brush(dib, brush->lbColor & 0xFFFF) : nullptr;
        }
        return gdi::make_brush_indirect(*brush);
      },
      brush);
}

// A packed DIB: its header, colour table (RGBQUADs for DIB_RGB_COLORS,
// WORD indices into the default palette for DIB_PAL_COLORS) and bits.
HBRUSH WINAPI CreateDIBPatternBrushPt(const void* packed_dib, UINT usage) {
  return relay::entry(
      "CreateDIBPatternBrushPt",
      [&]() -> HBRUSH { return gdi::make_dib_pattern_brush(packed_dib, usage); },
      relay::Data{packed_dib}, usage);
}

// The same for a packed DIB in a global block (GlobalAlloc); a handle that
// names no block fails with no error set.  The brush keeps its own copy.
HBRUSH WINAPI CreateDIBPatternBrush(HGLOBAL packed_dib, UINT usage) {
  return relay::entry(
      "CreateDIBPatternBrush",
      [&]() -> HBRUSH {
        const void* dib = global_memory::address(packed_dib, false);
        return dib ? gdi::make_dib_pattern_brush(dib, usage) : nullptr;
      },
      relay::Data{packed_dib}, usage);
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return relay::entry(
      "SetBrushOrgEx",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) gdi::set_brush_origin(*dc, x, y, previous);
        return dc != nullptr;
      },
      hdc, x, y, relay::Out<POINT>{previous});
}

BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT origin) {
  return relay::entry(
      "GetBrushOrgEx",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !origin) return FALSE;
        *origin = dc->brush_origin;
        return TRUE;
      },
      hdc, relay::Out<POINT>{origin});
}

// The colours are kept as given (a palette index stays one) and resolved
// when the DC object paints.  A handle that names no context gives
// CLR_INVALID.
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color) {
  return relay::entry<relay::Color>(
      "SetDCBrushColor",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::set_dc_brush_color(*dc, color) : CLR_INVALID;
      },
      hdc, relay::Color{color});
}

COLORREF WINAPI GetDCBrushColor(HDC hdc) {
  return relay::entry<relay::Color>(
      "GetDCBrushColor",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? dc->dc_brush_color : CLR_INVALID;
      },
      hdc);
}

COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color) {
  return relay::entry<relay::Color>(
      "SetDCPenColor",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::set_dc_pen_color(*dc, color) : CLR_INVALID;
      },
      hdc, relay::Color{color});
}

COLORREF WINAPI GetDCPenColor(HDC hdc) {
  return relay::entry<relay::Color>(
      "GetDCPenColor",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? dc->dc_pen_color : CLR_INVALID;
      },
      hdc);
}

}  // extern "C"
