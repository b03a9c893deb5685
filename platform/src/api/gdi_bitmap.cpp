// Entry points of bitmaps and device-independent bitmaps: making bitmaps of
// each depth, their bits, DIB sections, DIB transfers and loading .bmp
// files.  Each checks its handles and values, sets the last error where
// Win32 does, and hands the work to the driver (gdi/bitmaps.h).
#include <climits>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>

#include "core/code_page.h"
#include "core/handles.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "raster/dib.h"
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

// CreateBitmap's work: one plane; a depth up to 32 bits, rounded up to the
// next of 1, 4, 8, 16, 24 and 32 (none at all standing for 4).
HBITMAP create_bitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  const raster::Format* format = raster::format_for_depth(bits_per_pixel);
  if (planes != 1 || !format) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!bitmap_extent(width) || !bitmap_extent(height)) return nullptr;
  return new_bitmap(width, height, *format, bits);
}

// A DIB header read for a context (DIB_PAL_COLORS through its palette).
bool read_info(const DeviceContext* dc, const BITMAPINFO* info, UINT usage,
               raster::DibLayout& layout) {
  const uint32_t* palette = dc ? dc->palette_pixels : nullptr;
  const uint32_t count = dc ? dc->palette_count : 0;
  return raster::read_dib_info(info, usage, palette, count, layout);
}

// LoadImage's work for either form of the name; `path` gives it as UTF-8.
template <typename Char, typename Path>
HANDLE load_image(HINSTANCE instance, const Char* name, UINT type, int cx, int cy, UINT flags,
                  Path path) {
  if (!name) {
    set_last_error(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  if (type != IMAGE_BITMAP) return nullptr;
  if (!(flags & LR_LOADFROMFILE)) {
    set_last_error(instance ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (reinterpret_cast<uintptr_t>(name) < 0x10000) {
    set_last_error(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return gdi::load_bmp_file(path(), cx, cy, flags);
}

}  // namespace

extern "C" {

// A zero extent gives the stock bitmap whatever the context; otherwise a
// handle that names no context is an invalid parameter.  A context holding
// a DIB section gives a section of its format.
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
        gdi::BitmapObject* selected = dc->memory ? bitmap_of(dc->bitmap) : nullptr;
        if (selected && selected->dib) {
          raster::DibLayout layout = selected->dib->layout;
          layout.width = width;
          layout.height = height;
          layout.stride = (static_cast<size_t>(width) * layout.bits + 31) / 32 * 4;
          layout.image_size = layout.stride * static_cast<size_t>(height);
          void* bits = nullptr;
          HBITMAP section = gdi::make_dib_section(std::move(layout), &bits);
          if (!section) set_last_error(ERROR_NOT_ENOUGH_MEMORY);
          return section;
        }
        return new_bitmap(width, height, *dc->format, nullptr);
      },
      hdc, width, height);
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel,
                            const void* bits) {
  return relay::entry(
      "CreateBitmap", [&] { return create_bitmap(width, height, planes, bits_per_pixel, bits); },
      width, height, planes, bits_per_pixel, relay::Data{bits});
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bitmap) {
  return relay::entry(
      "CreateBitmapIndirect",
      [&]() -> HBITMAP {
        if (!bitmap) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        return create_bitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes,
                             bitmap->bmBitsPixel, bitmap->bmBits);
      },
      relay::Data{bitmap});
}

// Whole rows of the bitmap's bits, then part of one, as far as `size`
// goes; with null bits the size of them all.
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  return relay::entry(
      "GetBitmapBits",
      [&]() -> LONG {
        gdi::BitmapObject* b = bitmap_of(bitmap);
        if (!b) {
          set_last_error(ERROR_INVALID_HANDLE);
          return 0;
        }
        if (size < 0) return 0;
        return gdi::get_bitmap_bits(*b, size, static_cast<uint8_t*>(bits));
      },
      bitmap, size, relay::Data{bits});
}

LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  return relay::entry(
      "SetBitmapBits",
      [&]() -> LONG {
        gdi::BitmapObject* b = bitmap_of(bitmap);
        if (!b) {
          set_last_error(ERROR_INVALID_HANDLE);
          return 0;
        }
        if (!bits || size > static_cast<DWORD>(LONG_MAX)) return 0;
        return gdi::set_bitmap_bits(*b, static_cast<long>(size), static_cast<const uint8_t*>(bits));
      },
      bitmap, size, relay::Data{bits});
}

// Sections live in the process's memory: a file-mapping section is not
// taken (ERROR_INVALID_PARAMETER).  A header Win32 refuses gives null with
// the bits pointer null.
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD offset) {
  return relay::entry(
      "CreateDIBSection",
      [&]() -> HBITMAP {
        if (bits) *bits = nullptr;
        raster::DibLayout layout;
        const DeviceContext* dc = get_dc(hdc);
        if (section || !read_info(dc, info, usage, layout) || (usage == DIB_PAL_COLORS && !dc)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        (void)offset;
        void* out = nullptr;
        HBITMAP bitmap = gdi::make_dib_section(std::move(layout), &out);
        if (!bitmap) {
          set_last_error(ERROR_NOT_ENOUGH_MEMORY);
          return nullptr;
        }
        if (bits) *bits = out;
        return bitmap;
      },
      hdc, relay::Data{info}, usage, relay::Data{bits}, section, offset);
}

// A bitmap of the context's format (monochrome for a memory context still
// holding its first bitmap, as on Win32; the display's without a context),
// the header's size; with CBM_INIT the DIB's rows in it.
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  return relay::entry(
      "CreateDIBitmap",
      [&]() -> HBITMAP {
        if (!header) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        long long width, height;
        if (header->biSize == sizeof(BITMAPCOREHEADER)) {
          const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
          width = core->bcWidth;
          height = core->bcHeight;
        } else {
          width = header->biWidth;
          height = header->biHeight;
        }
        if (height < 0) height = -height;
        if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        DeviceContext* dc = get_dc(hdc);
        raster::DibLayout layout;
        if ((init & CBM_INIT) && bits && !read_info(dc, info, usage, layout)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        const raster::Format& format = dc ? *dc->format : raster::colour_format;
        HBITMAP bitmap =
            gdi::make_bitmap(static_cast<int>(width), static_cast<int>(height), format);
        if (!bitmap) {
          set_last_error(ERROR_NOT_ENOUGH_MEMORY);
          return nullptr;
        }
        if ((init & CBM_INIT) && bits)
          gdi::set_dib_bits(*bitmap_of(bitmap), 0, static_cast<UINT>(layout.height), bits, layout);
        return bitmap;
      },
      hdc, relay::Data{header}, relay::Hex{init}, relay::Data{bits}, relay::Data{info}, usage);
}

// With null bits: a header of bit count 0 is filled in (the lines of the
// bitmap reported); one with a bit count gets its colour table or masks.
// With bits: the rows asked for, converted, and the rows copied.
int WINAPI GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                     LPBITMAPINFO info, UINT usage) {
  return relay::entry(
      "GetDIBits",
      [&]() -> int {
        DeviceContext* dc = get_dc(hdc);
        gdi::BitmapObject* b = bitmap_of(bitmap);
        if (!dc || !b || !info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        if (info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
        if (!bits) return gdi::query_dib_header(*b, info);
        raster::DibLayout layout;
        if (!read_info(dc, info, usage, layout)) return 0;
        return gdi::get_dib_bits(*b, start, lines, bits, info, layout);
      },
      hdc, bitmap, start, lines, relay::Data{bits}, relay::Data{info}, usage);
}

int WINAPI SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                     const BITMAPINFO* info, UINT usage) {
  return relay::entry(
      "SetDIBits",
      [&]() -> int {
        DeviceContext* dc = get_dc(hdc);
        gdi::BitmapObject* b = bitmap_of(bitmap);
        raster::DibLayout layout;
        if (!b || !bits || !read_info(dc, info, usage, layout)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        return gdi::set_dib_bits(*b, start, lines, bits, layout);
      },
      hdc, bitmap, start, lines, relay::Data{bits}, relay::Data{info}, usage);
}

int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int src_x, int src_y,
                             UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                             UINT usage) {
  return relay::entry(
      "SetDIBitsToDevice",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return 0;
        raster::DibLayout layout;
        if (!bits || !read_info(dc, info, usage, layout)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        const int w = width > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(width);
        const int h = height > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(height);
        // The origin in logical units; the extent in the DIB's pixels.
        const POINT at = gdi::to_device(dc->mapping, x, y);
        return gdi::set_dib_bits_to_device(*dc, at.x, at.y, w, h, src_x, src_y, start, lines, bits,
                                           layout);
      },
      hdc, x, y, width, height, src_x, src_y, start, lines, relay::Data{bits}, relay::Data{info},
      usage);
}

UINT WINAPI GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  return relay::entry(
      "GetDIBColorTable",
      [&]() -> UINT {
        DeviceContext* dc = get_dc(hdc);
        if (!dc || !colors) return 0;
        return gdi::dib_color_table(*dc, start, count, colors, false);
      },
      hdc, start, count, relay::Data{colors});
}

UINT WINAPI SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  return relay::entry(
      "SetDIBColorTable",
      [&]() -> UINT {
        DeviceContext* dc = get_dc(hdc);
        if (!dc || !colors) return 0;
        return gdi::dib_color_table(*dc, start, count, const_cast<RGBQUAD*>(colors), true);
      },
      hdc, start, count, relay::Data{colors});
}

// Drawing is done when its call returns; what GdiFlush adds is the
// exchange between DIB sections' bits and the cells drawing uses.
BOOL WINAPI GdiFlush(void) {
  return relay::entry("GdiFlush", [&]() -> BOOL {
    gdi::flush_all_sections();
    return TRUE;
  });
}

// Bitmaps from files (LR_LOADFROMFILE) only: no program has resources here,
// so a resource name fails as for a module without them; icons and cursors
// are not loaded from files (null).
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  return relay::entry(
      "LoadImageA",
      [&] {
        return load_image(instance, name, type, cx, cy, flags,
                          [&] { return code_page::utf8_from_ansi(name, std::strlen(name)); });
      },
      instance, name, type, cx, cy, relay::Hex{flags});
}

HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  return relay::entry(
      "LoadImageW",
      [&] {
        return load_image(instance, name, type, cx, cy, flags,
                          [&] { return code_page::utf8_from_wide(name, std::wcslen(name)); });
      },
      instance, name, type, cx, cy, relay::Hex{flags});
}

// LoadBitmap takes a bitmap resource, never a file: the program's module
// holds none (ERROR_RESOURCE_DATA_NOT_FOUND), and the system's own OBM_
// bitmaps are not among this platform's (ERROR_RESOURCE_NAME_NOT_FOUND).
HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  return relay::entry(
      "LoadBitmapA",
      [&]() -> HBITMAP {
        set_last_error(instance ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
      },
      instance, name);
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  return relay::entry(
      "LoadBitmapW",
      [&]() -> HBITMAP {
        set_last_error(instance ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
      },
      instance, name);
}

}  // extern "C"
