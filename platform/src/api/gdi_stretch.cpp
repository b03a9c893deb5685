// Entry points of the stretching, masked, colour-keyed and alpha-blended
// transfers: they check handles and arguments and hand the work to the
// driver (gdi/transfer.h).  Each rectangle is in its own context's logical
// units and goes through that context's transform here (a mask's and a
// DIB's source are in their own pixels).
#include "core/handles.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/draw.h"
#include "gdi/objects.h"
#include "gdi/transfer.h"
#include "raster/blit.h"
#include "raster/dib.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;
using gdi::get_dc;

namespace {

// An origin and extent through a context's transform, in device pixels.
struct DeviceBox {
  // The extents are signed: a transform that mirrors an axis leaves w or h negative, with x or y
  // at the edge the drawing starts from.
  int x, y, w, h;
};
// Shared by every entry point here that scales. The identity case returns the caller's numbers
// untouched, signs included, so a negative extent survives either way.
DeviceBox device_box(const DeviceContext& dc, int x, int y, int w, int h) {
  if (dc.mapping.identity) return {x, y, w, h};
  const RECT r = gdi::extent_to_device(dc.mapping, x, y, w, h);
  // The extents are differences of mapped edges, so they carry both the scale and the direction.
  // Edges mapped to left 100 and right 70 give x 100 and w -30.
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
// The same put upright (no mirroring), for the blends and colour keys.
DeviceBox upright_box(const DeviceContext& dc, int x, int y, int w, int h) {
  DeviceBox b = device_box(dc, x, y, w, h);
  // The origin moves before the sign flips, because the shift needs the still negative extent: x
  // 100, w -30 becomes x 70, w 30, covering the same span. In the other order the box would move
  // the wrong way.
  if (b.w < 0) b.x += b.w, b.w = -b.w;
  if (b.h < 0) b.y += b.h, b.h = -b.h;
  return b;
}

// Puts the four bytes into one number for the relay argument, BlendOp lowest and AlphaFormat
// highest: op 0, flags 0, constant alpha 128 and format 1 give 0x01800000. AlphaFormat is made
// unsigned first, since a value of 0x80 or more shifted as an int would reach the sign bit and
// spread over the upper half of the 64-bit result.
unsigned long long packed(const BLENDFUNCTION& b) {
  return static_cast<unsigned long long>(b.BlendOp) | (b.BlendFlags << 8) |
         (b.SourceConstantAlpha << 16) | (static_cast<unsigned>(b.AlphaFormat) << 24);
}

// AlphaBlend refuses negative extents, a source rectangle reaching outside
// the source surface, and a source overlapping the destination rectangle
// on one surface, with ERROR_INVALID_PARAMETER.
bool blend_arguments_ok(const DeviceContext& d, int x, int y, int width, int height,
                        const DeviceContext& s, int src_x, int src_y, int src_width,
                        int src_height) {
  // The signs are tested first, so the two rectangle tests only see extents of zero or more. Zero
  // extents are not refused by the sign test, and the overlap test matters only when both contexts
  // draw on one surface.
  if (width < 0 || height < 0 || src_width < 0 || src_height < 0 ||
      !gdi::inside_surface(s, src_x, src_y, src_width, src_height) ||
      (d.surface == s.surface &&
       gdi::rects_overlap(x, y, width, height, src_x, src_y, src_width, src_height))) {
    // The error is set here, so the caller only has to return FALSE.
    set_last_error(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// The common body of AlphaBlend and GdiAlphaBlend. Every check comes before the surface is
// touched, so a refused call draws nothing.
BOOL alpha_blend(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                 int src_width, int src_height, BLENDFUNCTION blend) {
  DeviceContext* d = checked_dc(dest);
  if (!d) return FALSE;
  DeviceContext* s = checked_dc(src);
  if (!s) return FALSE;
  if (!blend_arguments_ok(*d, x, y, width, height, *s, src_x, src_y, src_width, src_height))
    return FALSE;
  // Lives until the function returns, so it spans the driver call below.
  gdi::SurfaceUse use(*d);
  if (s != d) gdi::SurfaceRead source(*s);
  const DeviceBox to = upright_box(*d, x, y, width, height);
  const DeviceBox from = upright_box(*s, src_x, src_y, src_width, src_height);
  // Of the blend record, only the constant alpha and the AC_SRC_ALPHA bit reach the driver;
  // BlendOp and BlendFlags do not affect the result.
  gdi::alpha_blend(*d, to.x, to.y, to.w, to.h, *s, from.x, from.y, from.w, from.h,
                   blend.SourceConstantAlpha, (blend.AlphaFormat & AC_SRC_ALPHA) != 0);
  return TRUE;
}

// The common body of TransparentBlt and GdiTransparentBlt. Unlike alpha_blend it makes no overlap
// test, and the key goes to the driver unchanged.
BOOL transparent_blt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                     int src_width, int src_height, UINT key) {
  DeviceContext* d = checked_dc(dest);
  if (!d) return FALSE;
  DeviceContext* s = checked_dc(src);
  if (!s) return FALSE;
  // Negative extents fail, setting no error; a source reaching outside its
  // surface transfers what lies inside.
  if (width < 0 || height < 0 || src_width < 0 || src_height < 0) return FALSE;
  gdi::SurfaceUse use(*d);
  if (s != d) gdi::SurfaceRead source(*s);
  const DeviceBox to = upright_box(*d, x, y, width, height);
  const DeviceBox from = upright_box(*s, src_x, src_y, src_width, src_height);
  gdi::transparent_blt(*d, to.x, to.y, to.w, to.h, *s, from.x, from.y, from.w, from.h, key);
  return TRUE;
}

}  // namespace

extern "C" {

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  return relay::entry(
      "SetStretchBltMode",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return 0;
        // The accepted modes run from 1 to 4, so a return of 0 can't be mistaken for a previous
        // mode. A refused mode leaves the stored one as it was.
        if (mode < BLACKONWHITE || mode > HALFTONE) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        const int previous = dc->stretch_mode;
        dc->stretch_mode = mode;
        return previous;
      },
      hdc, mode);
}

int WINAPI GetStretchBltMode(HDC hdc) {
  return relay::entry(
      "GetStretchBltMode",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        // Zero stands for a failed handle check, as it does in SetStretchBltMode.
        return dc ? dc->stretch_mode : 0;
      },
      hdc);
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                       int src_width, int src_height, DWORD rop) {
  return relay::entry(
      "StretchBlt",
      [&]() -> BOOL {
        // Only bits 16 to 23 of the code select the operation: SRCCOPY, 0x00CC0020, gives 0xCC.
        const uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
        DeviceContext* d = checked_dc(dest);
        if (!d) return FALSE;
        DeviceContext* s = nullptr;
        // The source handle is looked at only if the operation reads a source, so a pattern fill
        // such as PATCOPY (0xF0) works with a null source.
        if (raster::rop_uses_source(code)) {
          s = checked_dc(src);
          if (!s) return FALSE;
        }
        gdi::SurfaceUse use(*d);
        if (s && s != d) gdi::SurfaceRead source(*s);
        // The signs are kept, not put upright as for the blends, so the driver sees a mirrored
        // transfer as a negative extent.
        const DeviceBox to = device_box(*d, x, y, width, height);
        // With no source context there is no transform to apply, and the driver gets a null source
        // beside these numbers.
        const DeviceBox from = s ? device_box(*s, src_x, src_y, src_width, src_height)
                                 : DeviceBox{src_x, src_y, src_width, src_height};
        gdi::stretch_blt(*d, to.x, to.y, to.w, to.h, s, from.x, from.y, from.w, from.h, code);
        return TRUE;
      },
      dest, x, y, width, height, src, src_x, src_y, src_width, src_height, relay::Hex{rop});
}

int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int src_x, int src_y,
                         int src_width, int src_height, const void* bits, const BITMAPINFO* info,
                         UINT usage, DWORD rop) {
  return relay::entry(
      "StretchDIBits",
      [&]() -> int {
        DeviceContext* dc = checked_dc(hdc);
        if (!dc) return 0;
        const uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
        raster::DibLayout layout;
        // The null tests come first, so the header is read only when both pointers are given. The
        // context's palette is passed along for reading the colour table, and layout is used only
        // after this succeeds.
        if (!bits || !info ||
            !raster::read_dib_info(info, usage, dc->palette_pixels, dc->palette_count, layout,
                                   true)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        gdi::SurfaceUse use(*dc);
        const DeviceBox to = device_box(*dc, x, y, width, height);
        // The driver's result is returned as it is; the early exits above return 0.
        return gdi::stretch_dib(*dc, to.x, to.y, to.w, to.h, src_x, src_y, src_width, src_height,
                                bits, layout, code);
      },
      hdc, x, y, width, height, src_x, src_y, src_width, src_height, relay::Data{bits},
      relay::Data{info}, usage, relay::Hex{rop});
}

BOOL WINAPI MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                    HBITMAP mask, int mask_x, int mask_y, DWORD rop) {
  return relay::entry(
      "MaskBlt",
      [&]() -> BOOL {
        // The code holds two operations: bits 16 to 23 for the foreground, 24 to 31 for the
        // background. MAKEROP4(SRCCOPY, PATCOPY) is 0xF0CC0020, which gives fore 0xCC and back
        // 0xF0.
        const uint8_t fore = static_cast<uint8_t>((rop >> 16) & 0xFF);
        const uint8_t back = static_cast<uint8_t>((rop >> 24) & 0xFF);
        DeviceContext* d = checked_dc(dest);
        if (!d) return FALSE;
        // Either operation reading the source is enough to require a valid source handle, even
        // when no mask is given and the background operation goes unused.
        const bool uses_source = raster::rop_uses_source(fore) || raster::rop_uses_source(back);
        DeviceContext* s = nullptr;
        if (uses_source) {
          s = checked_dc(src);
          if (!s) return FALSE;
        }
        gdi::SurfaceUse use(*d);
        if (s && s != d) gdi::SurfaceRead source(*s);
        const DeviceBox to = device_box(*d, x, y, width, height);
        // Only the source's origin is mapped, since MaskBlt has no source extent and so does not
        // stretch.
        if (s) {
          const POINT at = gdi::to_device(s->mapping, src_x, src_y);
          src_x = at.x, src_y = at.y;
        }
        x = to.x, y = to.y, width = to.w, height = to.h;
        // The source may have been fetched for the background operation alone, so it is passed on
        // only if the foreground one reads it.
        if (!mask) {
          // No mask: a block transfer of the foreground operation.
          gdi::bit_blt(*d, x, y, width, height, raster::rop_uses_source(fore) ? s : nullptr, src_x,
                       src_y, fore);
          return TRUE;
        }
        // A handle that is no bitmap and a bitmap that is not monochrome fail alike, before
        // anything is drawn.
        auto* bitmap = handles::get_as<gdi::BitmapObject>(mask, Kind::bitmap);
        if (!bitmap || !bitmap->format->monochrome) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        gdi::sync_in(*bitmap);
        // The source is null here when neither operation reads one. The mask offsets go through
        // without a transform.
        gdi::mask_blt(*d, x, y, width, height, s, src_x, src_y, bitmap->surface, mask_x, mask_y,
                      fore, back);
        return TRUE;
      },
      dest, x, y, width, height, src, src_x, src_y, mask, mask_x, mask_y, relay::Hex{rop});
}

BOOL WINAPI AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                       int src_width, int src_height, BLENDFUNCTION blend) {
  return relay::entry(
      "AlphaBlend",
      [&] {
        return alpha_blend(dest, x, y, width, height, src, src_x, src_y, src_width, src_height,
                           blend);
      },
      dest, x, y, width, height, src, src_x, src_y, src_width, src_height,
      relay::Hex{packed(blend)});
}

// Differs from AlphaBlend only in the name given to the relay, so a change to alpha_blend reaches
// both.
BOOL WINAPI GdiAlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int src_x,
                          int src_y, int src_width, int src_height, BLENDFUNCTION blend) {
  return relay::entry(
      "GdiAlphaBlend",
      [&] {
        return alpha_blend(dest, x, y, width, height, src, src_x, src_y, src_width, src_height,
                           blend);
      },
      dest, x, y, width, height, src, src_x, src_y, src_width, src_height,
      relay::Hex{packed(blend)});
}

BOOL WINAPI TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x,
                           int src_y, int src_width, int src_height, UINT key) {
  return relay::entry(
      "TransparentBlt",
      [&] {
        return transparent_blt(dest, x, y, width, height, src, src_x, src_y, src_width, src_height,
                               key);
      },
      dest, x, y, width, height, src, src_x, src_y, src_width, src_height, relay::Color{key});
}

// Shares transparent_blt with TransparentBlt; only the relay name differs.
BOOL WINAPI GdiTransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x,
                              int src_y, int src_width, int src_height, UINT key) {
  return relay::entry(
      "GdiTransparentBlt",
      [&] {
        return transparent_blt(dest, x, y, width, height, src, src_x, src_y, src_width, src_height,
                               key);
      },
      dest, x, y, width, height, src, src_x, src_y, src_width, src_height, relay::Color{key});
}

}  // extern "C"
