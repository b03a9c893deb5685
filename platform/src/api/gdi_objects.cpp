// Entry points of the drawing objects: stock objects, selection, deletion,
// type and record queries, and the making of bitmaps, palettes, brushes,
// pens and regions.  Each checks its handles and values, sets the last
// error where Win32 does, and hands the work to the driver (gdi/).
// Selection and deletion hold the handle table's lock: whether an object
// may go depends on every context, and any thread may select or delete.
#include <climits>
#include <mutex>

#include "core/handles.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "raster/format.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;
using gdi::get_dc;

namespace {

gdi::BitmapObject* bitmap_of(HBITMAP bitmap) {
  return handles::get_as<gdi::BitmapObject>(bitmap, Kind::bitmap);
}

// A bitmap extent as Win32 takes it: a negative one by its magnitude.  The
// most negative int has none: false, with ERROR_INVALID_PARAMETER.
bool bitmap_extent(int& extent) {
  if (extent == INT_MIN) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (extent < 0) extent = -extent;
  return true;
}

// A new bitmap, or null with the last error set.  A zero extent gives the
// 1 x 1 monochrome stock bitmap, as on Win32.
HBITMAP new_bitmap(int width, int height, const raster::Format& format, const void* bits) {
  if (width == 0 || height == 0) return gdi::stock().bitmap;
  HBITMAP bitmap = gdi::make_bitmap(width, height, format, static_cast<const uint8_t*>(bits));
  if (!bitmap) set_last_error(ERROR_NOT_ENOUGH_MEMORY);
  return bitmap;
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

// A null buffer asks for the record's size; a buffer too small gives 0.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  return relay::entry(
      "GetObjectA", [&] { return gdi::describe_object(object, size, buffer); }, object, size,
      relay::Data{buffer});
}

// A zero extent gives the stock bitmap whatever the context; otherwise a
// handle that names no context is an invalid parameter.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
  return relay::entry(
      "CreateCompatibleBitmap",
      [&]() -> HBITMAP {
        if (width == 0 || height == 0) return gdi::stock().bitmap;
        DeviceContext* dc = get_dc(hdc);
        if (!dc) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        if (!bitmap_extent(width) || !bitmap_extent(height)) return nullptr;
        return new_bitmap(width, height, *dc->format, nullptr);
      },
      hdc, width, height);
}

// One plane of 1 bit or of 32 bits (raster/format.h lays out their bits);
// other depths fail with ERROR_INVALID_PARAMETER.  A negative extent is
// taken by its magnitude.
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel,
                            const void* bits) {
  return relay::entry(
      "CreateBitmap",
      [&]() -> HBITMAP {
        if (planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        if (!bitmap_extent(width) || !bitmap_extent(height)) return nullptr;
        return new_bitmap(width, height,
                          bits_per_pixel == 1 ? raster::monochrome_format : raster::colour_format,
                          bits);
      },
      width, height, planes, bits_per_pixel, relay::Data{bits});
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
        return dc && p ? gdi::select_palette(*dc, palette, *p) : nullptr;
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
        return b ? gdi::make_pattern_brush(*b) : nullptr;
      },
      bitmap);
}

// Styles PS_SOLID .. PS_INSIDEFRAME, any width (gdi/objects.h); any other
// style gives a solid pen, which the pen's record reports as PS_SOLID.
HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  return relay::entry(
      "CreatePen",
      [&]() -> HPEN {
        const bool known = style >= PS_SOLID && style <= PS_INSIDEFRAME;
        return gdi::make_pen(known ? style : PS_SOLID, width, color);
      },
      style, width, relay::Color{color});
}

HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count,
                         const DWORD* style_lengths) {
  return relay::entry(
      "ExtCreatePen",
      [&]() -> HPEN {
        if (gdi::ext_pen_ok(style, width, brush, style_count, style_lengths))
          return gdi::make_ext_pen(style, width, brush->lbColor, style_count, style_lengths);
        // A user style with no entries at all fails with no error set.
        const bool no_entries = (style & PS_STYLE_MASK) == PS_USERSTYLE && style_count == 0;
        if (!no_entries) set_last_error(ERROR_INVALID_PARAMETER);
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
