// Entry points of regions: making, combining, testing and painting them,
// and clipping a context by one.  Each checks its handles and hands the
// work to the driver (gdi/region.h, gdi/clip.h, gdi/draw.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/last_error.h"
#include "core/relay.h"
#include "core/screen.h"
#include "gdi/bitmaps.h"
#include "gdi/clip.h"
#include "gdi/dc.h"
#include "gdi/draw.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "gdi/region.h"
#include "gdi/shapes.h"
#include "user/user.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;
using gdi::Region;
using gdi::RegionObject;

namespace {

Region* region_of(HRGN handle) {
  RegionObject* r = gdi::region_object(handle);
  return r ? &r->region : nullptr;
}

// A point of a region record through a transform, to the nearest pixel.
POINT transformed(const XFORM& x, long long px, long long py) {
  const double fx = px * static_cast<double>(x.eM11) + py * static_cast<double>(x.eM21) + x.eDx;
  const double fy = px * static_cast<double>(x.eM12) + py * static_cast<double>(x.eM22) + x.eDy;
  auto held = [](double v) {
    return static_cast<LONG>(std::clamp(std::floor(v + 0.5), -2147483648.0, 2147483647.0));
  };
  return POINT{held(fx), held(fy)};
}

// The record's rectangles through the transform: upright rectangles stay
// rectangles (the corners moved and rounded); a turn or a shear makes each
// a four-sided polygon, and the region is what any of them covers.
Region transformed_rects(const RECT* rects, size_t count, const XFORM& x) {
  std::vector<RECT> moved(rects, rects + count);
  if (x.eM12 == 0 && x.eM21 == 0) {
    for (RECT& r : moved) {
      const POINT a = transformed(x, r.left, r.top), b = transformed(x, r.right, r.bottom);
      r = RECT{a.x, a.y, b.x, b.y};
    }
    return gdi::region_from_rects(moved.data(), moved.size());
  }
  Region out;
  for (const RECT& r : moved) {
    if (r.left == r.right || r.top == r.bottom) continue;
    const POINT corners[4] = {transformed(x, r.left, r.top), transformed(x, r.right, r.top),
                              transformed(x, r.right, r.bottom), transformed(x, r.left, r.bottom)};
    out = gdi::combine(out, gdi::polygon_region(corners, 4, WINDING), RGN_OR);
  }
  return out;
}

// A region given in logical units (FillRgn's and the other paintings') in
// device pixels: `region` itself, or its image through the context's
// transform in `store`.
const Region& device_region(const DeviceContext& dc, const Region& region, Region& store) {
  if (dc.mapping.identity) return region;
  std::vector<RECT> rects(region.rects.begin(), region.rects.end());
  if (dc.mapping.axis_aligned) {
    for (RECT& r : rects) {
      const RECT d = gdi::box_to_device(dc.mapping, r.left, r.top, r.right, r.bottom);
      r = RECT{std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right),
               std::max(d.top, d.bottom)};
    }
    store = gdi::region_from_rects(rects.data(), rects.size());
  } else {
    store = transformed_rects(rects.data(), rects.size(), gdi::xform(dc.mapping.to_device));
  }
  return store;
}

// A rectangle of device pixels in logical units, its corners as they come
// (a flipped axis gives GetClipBox an inverted rectangle, as on Win32).
RECT rect_to_logical(const DeviceContext& dc, const RECT& r) {
  if (dc.mapping.identity) return r;
  const POINT a = gdi::to_logical(dc.mapping, r.left, r.top);
  const POINT b = gdi::to_logical(dc.mapping, r.right, r.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

gdi::BrushObject* brush_of(HBRUSH& brush) {
  brush = gdi::resolve_brush(brush);
  return handles::get_as<gdi::BrushObject>(brush, Kind::brush);
}

}  // namespace

extern "C" {

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect) {
  return relay::entry(
      "CreateRectRgnIndirect",
      [&]() -> HRGN {
        if (!rect) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        return gdi::make_rect_region(rect->left, rect->top, rect->right, rect->bottom);
      },
      rect);
}

BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  return relay::entry(
      "SetRectRgn",
      [&]() -> BOOL {
        Region* r = region_of(region);
        if (!r) return FALSE;
        *r = gdi::region_from_rect(left, top, right, bottom);
        return TRUE;
      },
      region, left, top, right, bottom);
}

// The kind of the result; ERROR, the destination unchanged, for a handle
// that names no region (the second source is not read for RGN_COPY) or
// an unknown mode.
int WINAPI CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  return relay::entry(
      "CombineRgn",
      [&]() -> int {
        Region* d = region_of(dest);
        const Region* a = region_of(src1);
        const Region* b = mode == RGN_COPY ? a : region_of(src2);
        if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) return ERROR;
        *d = gdi::combine(*a, *b, mode);
        return d->kind();
      },
      dest, src1, src2, mode);
}

int WINAPI OffsetRgn(HRGN region, int x, int y) {
  return relay::entry(
      "OffsetRgn",
      [&]() -> int {
        Region* r = region_of(region);
        if (!r) return ERROR;
        gdi::offset(*r, x, y);
        return r->kind();
      },
      region, x, y);
}

int WINAPI GetRgnBox(HRGN region, LPRECT rect) {
  return relay::entry(
      "GetRgnBox",
      [&]() -> int {
        const Region* r = region_of(region);
        if (!r || !rect) return ERROR;
        *rect = r->box;
        return r->kind();
      },
      region, relay::Out<RECT>{rect});
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y) {
  return relay::entry(
      "PtInRegion",
      [&]() -> BOOL {
        const Region* r = region_of(region);
        return r && gdi::contains(*r, x, y);
      },
      region, x, y);
}

// The rectangle's edges in either order.  A rectangle with no width or
// no height still meets the region where its edges cross the inside of a
// band (RectVisible takes no such rectangle).
BOOL WINAPI RectInRegion(HRGN region, const RECT* rect) {
  return relay::entry(
      "RectInRegion",
      [&]() -> BOOL {
        const Region* r = region_of(region);
        if (!r || !rect) return FALSE;
        const RECT box{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                       std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
        return gdi::meets(*r, box);
      },
      region, rect);
}

BOOL WINAPI EqualRgn(HRGN region1, HRGN region2) {
  return relay::entry(
      "EqualRgn",
      [&]() -> BOOL {
        const Region* a = region_of(region1);
        const Region* b = region_of(region2);
        return a && b && gdi::equal(*a, *b);
      },
      region1, region2);
}

// The record's size for no buffer; `count` once it is filled; 0 for a
// buffer too small or a handle that names no region.
DWORD WINAPI GetRegionData(HRGN region, DWORD count, LPRGNDATA data) {
  return relay::entry(
      "GetRegionData",
      [&]() -> DWORD {
        const Region* r = region_of(region);
        if (!r) return 0;
        const DWORD rects = static_cast<DWORD>(r->rects.size());
        const DWORD size = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects * sizeof(RECT));
        if (!data) return size;
        if (count < size) return 0;
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = rects;
        data->rdh.nRgnSize = static_cast<DWORD>(rects * sizeof(RECT));
        data->rdh.rcBound = r->box;
        if (rects) std::memcpy(data->Buffer, r->rects.data(), rects * sizeof(RECT));
        return count;
      },
      region, count, relay::Data{data});
}

// The record must have a header of at least RGNDATAHEADER's size, of type
// RDH_RECTANGLES, with its nCount rectangles within the `count` bytes
// given (a record that fails these sets no error); rcBound and nRgnSize
// are not read.  A rectangle with no width or height, or whose edges are
// the wrong way round, adds nothing.
HRGN WINAPI ExtCreateRegion(const XFORM* xform, DWORD count, const RGNDATA* data) {
  return relay::entry(
      "ExtCreateRegion",
      [&]() -> HRGN {
        if (!data) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        const RGNDATAHEADER& h = data->rdh;
        if (count < sizeof(RGNDATAHEADER) || h.dwSize < sizeof(RGNDATAHEADER) ||
            h.iType != RDH_RECTANGLES || h.nCount > (count - sizeof(RGNDATAHEADER)) / sizeof(RECT))
          return nullptr;
        std::vector<RECT> rects;
        rects.reserve(h.nCount);
        for (DWORD i = 0; i < h.nCount; ++i) {
          RECT r;
          std::memcpy(&r, data->Buffer + i * sizeof(RECT), sizeof r);
          if (r.left < r.right && r.top < r.bottom) rects.push_back(r);
        }
        const XFORM identity{1, 0, 0, 1, 0, 0};
        return gdi::make_region(
            transformed_rects(rects.data(), rects.size(), xform ? *xform : identity));
      },
      relay::Data{xform}, count, relay::Data{data});
}

BOOL WINAPI FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  return relay::entry(
      "FillRgn",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        const Region* r = region_of(region);
        gdi::BrushObject* b = brush_of(brush);
        if (!dc || !r || !b) return FALSE;
        gdi::SurfaceUse use(*dc);
        Region store;
        gdi::fill_region(*dc, device_region(*dc, *r, store), brush, *b);
        return TRUE;
      },
      hdc, region, brush);
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
  return relay::entry(
      "FrameRgn",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        const Region* r = region_of(region);
        gdi::BrushObject* b = brush_of(brush);
        if (!dc || !r || !b) return FALSE;
        gdi::SurfaceUse use(*dc);
        Region store;
        gdi::frame_region(
            *dc, device_region(*dc, *r, store), brush, *b,
            dc->mapping.identity ? width : gdi::length_to_device_x(dc->mapping, width),
            dc->mapping.identity ? height : gdi::length_to_device_y(dc->mapping, height));
        return TRUE;
      },
      hdc, region, brush, width, height);
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN region) {
  return relay::entry(
      "PaintRgn",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        const Region* r = region_of(region);
        if (!dc || !r) return FALSE;
        gdi::SurfaceUse use(*dc);
        Region store;
        gdi::paint_region(*dc, device_region(*dc, *r, store));
        return TRUE;
      },
      hdc, region);
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN region) {
  return relay::entry(
      "InvertRgn",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        const Region* r = region_of(region);
        if (!dc || !r) return FALSE;
        gdi::SurfaceUse use(*dc);
        Region store;
        gdi::invert_region(*dc, device_region(*dc, *r, store));
        return TRUE;
      },
      hdc, region);
}

int WINAPI SelectClipRgn(HDC hdc, HRGN region) {
  return relay::entry(
      "SelectClipRgn",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::set_clip(*dc, region) : ERROR;
      },
      hdc, region);
}

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
  return relay::entry(
      "ExtSelectClipRgn",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return ERROR;
        const Region* r = nullptr;
        if (region && !(r = region_of(region))) return ERROR;
        return gdi::select_clip(*dc, r, mode);
      },
      hdc, region, mode);
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return relay::entry(
      "IntersectClipRect",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::intersect_clip_rect(
                        *dc, gdi::rect_to_device(dc->mapping, RECT{left, top, right, bottom}))
                  : ERROR;
      },
      hdc, left, top, right, bottom);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return relay::entry(
      "ExcludeClipRect",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::exclude_clip_rect(
                        *dc, gdi::rect_to_device(dc->mapping, RECT{left, top, right, bottom}))
                  : ERROR;
      },
      hdc, left, top, right, bottom);
}

int WINAPI OffsetClipRgn(HDC hdc, int x, int y) {
  return relay::entry(
      "OffsetClipRgn",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return ERROR;
        // A distance in logical units: the move of the origin's image.
        const POINT o = gdi::to_device(dc->mapping, 0, 0), p = gdi::to_device(dc->mapping, x, y);
        return gdi::offset_clip(*dc, p.x - o.x, p.y - o.y);
      },
      hdc, x, y);
}

// 1 with the program's clip copied into `region`, 0 when it selected
// none, -1 for a bad context or region.
int WINAPI GetClipRgn(HDC hdc, HRGN region) {
  return relay::entry(
      "GetClipRgn",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        Region* r = region_of(region);
        if (!dc || !r) return -1;
        return gdi::program_clip(*dc, *r);
      },
      hdc, region);
}

// The context's regions by number: SYSRGN, the system's clip in screen
// coordinates -- for a window context the window's client area where it
// lies on the screen (nothing while the window is hidden), crossed with a
// paint's update area; for a memory context its bitmap.  The program's
// clip by its numbers 1 (as GetClipRgn) and 3 (crossed with the meta
// region, which the platform never has: number 2, always none).  1 with
// the region copied, 0 for none (the region unchanged), -1 for another
// number or a handle that names no context or region (no error set).
int WINAPI GetRandomRgn(HDC hdc, HRGN region, INT which) {
  constexpr INT kClipRegion = 1, kMetaRegion = 2, kApiRegion = 3;
  return relay::entry(
      "GetRandomRgn",
      [&]() -> int {
        DeviceContext* dc = gdi::get_dc(hdc);
        Region* r = region_of(region);
        if (!dc || !r) return -1;
        switch (which) {
          case kClipRegion:
          case kApiRegion:
            return gdi::program_clip(*dc, *r);
          case kMetaRegion:
            return 0;
          case SYSRGN:
            break;
          default:
            return -1;
        }
        *r = gdi::system_region(*dc);
        if (dc->window) {
          const user::Window* w = user::get_window(dc->window);
          if (!w || !w->visible) {
            *r = Region{};
          } else {
            gdi::offset(*r, w->client_area.left, w->client_area.top);
            const ScreenSize size = screen_size();
            *r = gdi::combine(*r, gdi::region_from_rect(0, 0, size.width, size.height), RGN_AND);
          }
        }
        return 1;
      },
      hdc, region, which);
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect) {
  return relay::entry(
      "GetClipBox",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !rect) return ERROR;
        const int kind = gdi::clip_box(*dc, *rect);
        *rect = rect_to_logical(*dc, *rect);
        return kind;
      },
      hdc, relay::Out<RECT>{rect});
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
  return relay::entry(
      "PtVisible",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return FALSE;
        const POINT at = gdi::to_device(dc->mapping, x, y);
        return gdi::clip_contains(*dc, at.x, at.y);
      },
      hdc, x, y);
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* rect) {
  return relay::entry(
      "RectVisible",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc || !rect) return FALSE;
        const Region box = gdi::region_from_rect(gdi::rect_to_device(dc->mapping, *rect));
        return !box.empty() && gdi::meets(gdi::drawable_region(*dc), box.box);
      },
      hdc, rect);
}

}  // extern "C"
