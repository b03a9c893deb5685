// Entry points of the drawing objects: stock objects, selection, deletion,
// type and record queries, and the making of palettes, brushes, pens and
// regions (bitmaps: api/gdi_bitmap.cpp).  Each checks its handles and
// values, sets the last error where Win32 does, and hands the work to the
// driver (gdi/).
// Selection and deletion hold the handle table's lock: whether an object
// may go depends on every context, and any thread may select or delete.
#include <climits>
#include <mutex>

#include "core/handles.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "raster/format.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;
using gdi::get_dc;

namespace {

gdi::PaletteObject* palette_of(HPALETTE palette) {
  return handles::get_as<gdi::PaletteObject>(palette, Kind::palette);
}

gdi::BitmapObject* bitmap_of(HBITMAP bitmap) {
  return handles::get_as<gdi::BitmapObject>(bitmap, Kind::bitmap);
}

}  // namespace

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index) {
  return relay::entry(
      "GetStockObject", [&] { return gdi::stock_object(index); }, index);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
  return relay::entry<relay::Selected>(
      "SelectObject",
      [&]() -> HGDIOBJ {
        DeviceContext* dc = checked_dc(hdc);
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        return dc ? gdi::select_object(*dc, object) : nullptr;
      },
      hdc, object);
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  return relay::entry(
      "DeleteObject",
      [&]() -> BOOL {
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        return gdi::delete_object(object);
      },
      object);
}

// 0 with ERROR_INVALID_HANDLE for a handle that names no object.
DWORD WINAPI GetObjectType(HGDIOBJ object) {
  return relay::entry(
      "GetObjectType",
      [&] {
        const DWORD type = gdi::object_type(object);
        if (!type) set_last_error(ERROR_INVALID_HANDLE);
        return type;
      },
      object);
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  return relay::entry(
      "GetCurrentObject",
      [&]() -> HGDIOBJ {
        DeviceContext* dc = get_dc(hdc);
        return dc ? gdi::current_object(*dc, type) : nullptr;
      },
      hdc, type);
}

// A null buffer asks for the record's size; a buffer too small gives 0
// (gdi/objects.h).  The wide form differs only in a font's LOGFONTW.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  return relay::entry(
      "GetObjectA", [&] { return gdi::describe_object(object, size, buffer, false); }, object, size,
      relay::Data{buffer});
}

int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
  return relay::entry(
      "GetObjectW", [&] { return gdi::describe_object(object, size, buffer, true); }, object, size,
      relay::Data{buffer});
}

// A handle that names no object fails with no error set.
BOOL WINAPI UnrealizeObject(HGDIOBJ object) {
  return relay::entry(
      "UnrealizeObject", [&]() -> BOOL { return gdi::unrealize_object(object); }, object);
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette) {
  return relay::entry(
      "CreatePalette",
      [&]() -> HPALETTE {
        if (palette && palette->palNumEntries)
          return gdi::make_palette(palette->palPalEntry, palette->palNumEntries);
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
      },
      palette);
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL force_background) {
  return relay::entry(
      "SelectPalette",
      [&]() -> HPALETTE {
        DeviceContext* dc = checked_dc(hdc);
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        auto* p = handles::get_as<gdi::PaletteObject>(palette, Kind::palette);
        return dc && p ? gdi::select_palette(*dc, handles::canonical_as(palette), *p) : nullptr;
      },
      hdc, palette, force_background);
}

// A true-colour display has no hardware palette to map entries into.  A
// handle that names no context fails with GDI_ERROR.
UINT WINAPI RealizePalette(HDC hdc) {
  return relay::entry(
      "RealizePalette", [&] { return checked_dc(hdc) ? 0u : 0xFFFFFFFFu; }, hdc);
}

// Nothing to remap on a true-colour display: no pixel changes.
BOOL WINAPI UpdateColors(HDC hdc) {
  return relay::entry(
      "UpdateColors", [&]() -> BOOL { return get_dc(hdc) ? TRUE : FALSE; }, hdc);
}

// The palette entry points below fail with no error set for a handle that
// names no palette; their counts are cut to the palette (gdi/objects.h).
// A palette changed while selected is seen by the next drawing call.
UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries) {
  return relay::entry(
      "GetPaletteEntries",
      [&]() -> UINT {
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        auto* p = palette_of(palette);
        return p ? gdi::palette_entries(*p, start, count, entries) : 0;
      },
      palette, start, count, relay::Data{entries});
}

UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                              const PALETTEENTRY* entries) {
  return relay::entry(
      "SetPaletteEntries",
      [&]() -> UINT {
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        auto* p = palette_of(palette);
        return p && entries ? gdi::set_palette_entries(*p, start, count, entries) : 0;
      },
      palette, start, count, relay::Data{entries});
}

BOOL WINAPI AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  return relay::entry(
      "AnimatePalette",
      [&]() -> BOOL {
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        auto* p = palette_of(palette);
        return p && gdi::animate_palette(*p, start, entries ? count : 0, entries);
      },
      palette, start, count, relay::Data{entries});
}

BOOL WINAPI ResizePalette(HPALETTE palette, UINT count) {
  return relay::entry(
      "ResizePalette",
      [&]() -> BOOL {
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        auto* p = palette_of(palette);
        return p && gdi::resize_palette(*p, count);
      },
      palette, count);
}

// CLR_INVALID, with no error set, for a handle that names no palette.
UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  return relay::entry(
      "GetNearestPaletteIndex",
      [&]() -> UINT {
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        auto* p = palette_of(palette);
        return p ? gdi::nearest_palette_index(*p, color) : CLR_INVALID;
      },
      palette, relay::Color{color});
}

// CLR_INVALID, with no error set, for a handle that names no context.
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color) {
  return relay::entry<relay::Color>(
      "GetNearestColor",
      [&]() -> COLORREF {
        DeviceContext* dc = get_dc(hdc);
        return dc ? gdi::nearest_color(*dc, color) : CLR_INVALID;
      },
      hdc, relay::Color{color});
}

// A true-colour display has no system palette: 0 for every context, with
// no error set and the buffer untouched.
UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries) {
  return relay::entry(
      "GetSystemPaletteEntries", [&]() -> UINT { return 0; }, hdc, start, count,
      relay::Data{entries});
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  return relay::entry(
      "CreateSolidBrush", [&] { return gdi::make_solid_brush(color); }, relay::Color{color});
}

// The brush keeps its own copy of the bitmap's pixels, so the bitmap may be
// deleted at once.  A handle that names no bitmap fails with no error set.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
  return relay::entry(
      "CreatePatternBrush",
      [&]() -> HBRUSH {
        gdi::BitmapObject* b = bitmap_of(bitmap);
        if (!b) return nullptr;
        gdi::sync_in(*b);  // a section's bits as the program left them
        return gdi::make_pattern_brush(*b);
      },
      bitmap);
}

// Any style and width (gdi/objects.h make_pen).
HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  return relay::entry(
      "CreatePen", [&]() -> HPEN { return gdi::make_pen(style, width, color); }, style, width,
      relay::Color{color});
}

// CreatePen with the record's style, width (its x) and colour.
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
  return relay::entry(
      "CreatePenIndirect",
      [&]() -> HPEN {
        if (!pen) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        return gdi::make_pen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
      },
      relay::Data{pen});
}

HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count,
                         const DWORD* style_lengths) {
  return relay::entry(
      "ExtCreatePen",
      [&]() -> HPEN {
        switch (gdi::ext_pen_fault(style, width, brush, style_count, style_lengths)) {
          case gdi::ExtPenFault::none:
            return gdi::make_ext_pen(style, width, *brush, style_count, style_lengths);
          case gdi::ExtPenFault::invalid:
            set_last_error(ERROR_INVALID_PARAMETER);
            return nullptr;
          case gdi::ExtPenFault::no_error:
            break;
        }
        return nullptr;
      },
      relay::Hex{style}, width, brush, style_count, relay::Entries{style_lengths, style_count});
}

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  return relay::entry(
      "CreateRectRgn", [&] { return gdi::make_rect_region(left, top, right, bottom); }, left, top,
      right, bottom);
}

}  // extern "C"
