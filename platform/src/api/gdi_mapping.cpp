// Entry points of coordinate spaces: the mapping mode, the window and
// viewport, LPtoDP/DPtoLP, and the world transform of GM_ADVANCED.  Each
// checks its context and values and works on the context's Mapping
// (gdi/mapping.h); a change of mapping marks the context's drawing paths
// for refreshing.  As in Win32, a bad context sets ERROR_INVALID_HANDLE
// for the mode, origin and extent calls only; a bad value fails the call
// without setting the last error.
#include <cmath>
#include <utility>

#include "core/handles.h"
#include "core/relay.h"
#include "gdi/attributes.h"
#include "gdi/dc.h"
#include "gdi/mapping.h"
#include "windows.h"

using namespace zorvic;
using gdi::DeviceContext;
using gdi::Mapping;

namespace {

// Pixel sizes come first and millimetre sizes second, the order the aggregate takes. The values
// are queried again at each call, and the mode and extent setters below receive them as an
// argument.
gdi::DeviceSize device_size() {
  return {gdi::device_caps(HORZRES), gdi::device_caps(VERTRES), gdi::device_caps(HORZSIZE),
          gdi::device_caps(VERTSIZE)};
}

// Runs `change` on the mapping of a valid context, then refreshes what
// depends on it.  Nothing (0, FALSE) for a bad handle, whose error it sets.
template <typename Change>
auto on_mapping(HDC hdc, Change change) -> decltype(change(std::declval<Mapping&>())) {
  DeviceContext* dc = gdi::checked_dc(hdc);
  // The empty braces give a zero of whatever type the change returns, so int callers get 0 and
  // BOOL callers FALSE. The change never runs here, so an old-value pointer it would have filled
  // stays untouched.
  if (!dc) return {};
  auto result = change(dc->mapping);
  // Comes after the change so that the refresh sees the new mapping. It runs even when the change
  // itself returned FALSE.
  gdi::mapping_changed(*dc);
  return result;
}

// For optional out-parameters: a null pointer means the caller does not want the value, and the
// call still goes on.
template <typename T>
void give(T* out, const T& value) {
  if (out) *out = value;
}

// Shared by the window and viewport origins; the member pointer picks which one is changed. The
// old value is handed out before the write: an origin of (10, 20) offset by (5, -5) gives old (10,
// 20) and becomes (15, 15).
BOOL set_origin(HDC hdc, POINT Mapping::*origin, int x, int y, bool offset, LPPOINT old) {
  return on_mapping(hdc, [&](Mapping& m) -> BOOL {
    give(old, m.*origin);
    POINT& o = m.*origin;
    // The sum is formed in long long because adding two large LONGs directly could overflow, which
    // is undefined for signed types. The cast back wraps instead: 2147483647 + 1 becomes
    // -2147483648.
    o = offset ? POINT{static_cast<LONG>(static_cast<long long>(o.x) + x),
                       static_cast<LONG>(static_cast<long long>(o.y) + y)}
               : POINT{x, y};
    m.update();
    return TRUE;
  });
}

// Reads the field directly rather than through on_mapping, since nothing changes and no drawing
// path needs refreshing. A null out pointer still succeeds.
BOOL get_point(HDC hdc, POINT Mapping::*field, LPPOINT out) {
  DeviceContext* dc = gdi::checked_dc(hdc);
  if (!dc) return FALSE;
  give(out, dc->mapping.*field);
  return TRUE;
}

// The counterpart of get_point for the extents, which are SIZE fields and so need a member pointer
// of another type.
BOOL get_size(HDC hdc, SIZE Mapping::*field, LPSIZE out) {
  DeviceContext* dc = gdi::checked_dc(hdc);
  if (!dc) return FALSE;
  give(out, dc->mapping.*field);
  return TRUE;
}

}  // namespace

int WINAPI SetMapMode(HDC hdc, int mode) {
  return relay::entry(
      "SetMapMode",
      [&]() -> int {
        if (mode < MM_MIN || mode > MM_MAX) {
          // Called only for its side effect. on_mapping is not reached for a bad mode, so without
          // this a bad handle passed along with a bad mode would leave no error set.
          gdi::checked_dc(hdc);  // the handle's error, if any
          return 0;
        }
        return on_mapping(hdc, [&](Mapping& m) {
          // Read before set_map_mode overwrites it. Win32 mapping modes start at 1, so a returned
          // old mode cannot be mistaken for the 0 of a failure.
          const int old = m.mode;
          gdi::set_map_mode(m, mode, device_size());
          return old;
        });
      },
      hdc, mode);
}

int WINAPI GetMapMode(HDC hdc) {
  return relay::entry(
      "GetMapMode",
      [&]() -> int {
        DeviceContext* dc = gdi::checked_dc(hdc);
        return dc ? dc->mapping.mode : 0;
      },
      hdc);
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return relay::entry(
      "SetWindowOrgEx", [&] { return set_origin(hdc, &Mapping::window_org, x, y, false, old); },
      hdc, x, y, relay::Out<POINT>{old});
}

BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return relay::entry(
      "OffsetWindowOrgEx",
      [&] { return set_origin(hdc, &Mapping::window_org, dx, dy, true, old); }, hdc, dx, dy,
      relay::Out<POINT>{old});
}

BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT origin) {
  return relay::entry(
      "GetWindowOrgEx", [&] { return get_point(hdc, &Mapping::window_org, origin); }, hdc,
      relay::Out<POINT>{origin});
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return relay::entry(
      "SetViewportOrgEx",
      [&] { return set_origin(hdc, &Mapping::viewport_org, x, y, false, old); }, hdc, x, y,
      relay::Out<POINT>{old});
}

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return relay::entry(
      "OffsetViewportOrgEx",
      [&] { return set_origin(hdc, &Mapping::viewport_org, dx, dy, true, old); }, hdc, dx, dy,
      relay::Out<POINT>{old});
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  return relay::entry(
      "GetViewportOrgEx", [&] { return get_point(hdc, &Mapping::viewport_org, origin); }, hdc,
      relay::Out<POINT>{origin});
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old) {
  return relay::entry(
      "SetWindowExtEx",
      [&] {
        return on_mapping(hdc, [&](Mapping& m) -> BOOL {
          // Handed out before the new extent is tried, so the caller receives the current extent
          // even when set_window_ext refuses the values and the call returns FALSE.
          give(old, m.window_ext);
          return gdi::set_window_ext(m, cx, cy, device_size());
        });
      },
      hdc, cx, cy, relay::Out<SIZE>{old});
}

BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE extent) {
  return relay::entry(
      "GetWindowExtEx", [&] { return get_size(hdc, &Mapping::window_ext, extent); }, hdc,
      relay::Out<SIZE>{extent});
}

BOOL WINAPI ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  return relay::entry(
      "ScaleWindowExtEx",
      [&] {
        // As in Win32, the factors are a numerator and a denominator for each axis: where the mode
        // lets extents change, 200 scaled by 3 over 2 becomes 300. The extent before scaling goes
        // to the caller first.
        return on_mapping(hdc, [&](Mapping& m) -> BOOL {
          give(old, m.window_ext);
          return gdi::scale_window_ext(m, xn, xd, yn, yd, device_size());
        });
      },
      hdc, xn, xd, yn, yd, relay::Out<SIZE>{old});
}

BOOL WINAPI SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old) {
  return relay::entry(
      "SetViewportExtEx",
      [&] {
        return on_mapping(hdc, [&](Mapping& m) -> BOOL {
          give(old, m.viewport_ext);
          return gdi::set_viewport_ext(m, cx, cy, device_size());
        });
      },
      hdc, cx, cy, relay::Out<SIZE>{old});
}

BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE extent) {
  return relay::entry(
      "GetViewportExtEx", [&] { return get_size(hdc, &Mapping::viewport_ext, extent); }, hdc,
      relay::Out<SIZE>{extent});
}

BOOL WINAPI ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  return relay::entry(
      "ScaleViewportExtEx",
      [&] {
        return on_mapping(hdc, [&](Mapping& m) -> BOOL {
          give(old, m.viewport_ext);
          return gdi::scale_viewport_ext(m, xn, xd, yn, yd, device_size());
        });
      },
      hdc, xn, xd, yn, yd, relay::Out<SIZE>{old});
}

namespace {

// Converts the array in place, in either direction. A count of 0 succeeds on a valid context even
// with null points; a negative count, or a null array with a positive count, fails before any
// point is touched.
BOOL convert(HDC hdc, LPPOINT points, int count, bool to_device) {
  DeviceContext* dc = gdi::get_dc(hdc);
  if (!dc) return FALSE;
  if (count < 0 || (count > 0 && !points)) return FALSE;
  const Mapping& m = dc->mapping;
  // Both coordinates of a point are read before it is overwritten, which matters because a world
  // transform may mix x and y.
  for (int i = 0; i < count; ++i)
    points[i] = to_device ? gdi::to_device(m, points[i].x, points[i].y)
                          : gdi::to_logical(m, points[i].x, points[i].y);
  return TRUE;
}

}  // namespace

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count) {
  // The relay record gets a count of 0 when the array is null, so it never pairs a null pointer
  // with a nonzero count. convert still judges the count the caller passed.
  return relay::entry(
      "LPtoDP", [&] { return convert(hdc, points, count, true); }, hdc,
      relay::Points{points, points ? count : 0}, count);
}

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count) {
  return relay::entry(
      "DPtoLP", [&] { return convert(hdc, points, count, false); }, hdc,
      relay::Points{points, points ? count : 0}, count);
}

int WINAPI SetGraphicsMode(HDC hdc, int mode) {
  return relay::entry(
      "SetGraphicsMode",
      [&]() -> int {
        DeviceContext* dc = gdi::get_dc(hdc);
        if (!dc) return 0;
        if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
        Mapping& m = dc->mapping;
        // The test below compares exactly, so a world transform whose eM11 has drifted to
        // 0.9999999 still blocks the return to GM_COMPATIBLE. MWT_IDENTITY in ModifyWorldTransform
        // stores exact ones and zeros, which pass.
        const XFORM& w = m.world;
        // Back to GM_COMPATIBLE only once the world transform is the identity.
        if (mode == GM_COMPATIBLE &&
            !(w.eM11 == 1 && w.eM12 == 0 && w.eM21 == 0 && w.eM22 == 1 && w.eDx == 0 && w.eDy == 0))
          return 0;
        const int old = m.graphics_mode;
        m.graphics_mode = mode;
        m.update();
        gdi::mapping_changed(*dc);
        return old;
      },
      hdc, mode);
}

int WINAPI GetGraphicsMode(HDC hdc) {
  return relay::entry(
      "GetGraphicsMode",
      [&]() -> int {
        DeviceContext* dc = gdi::get_dc(hdc);
        return dc ? dc->mapping.graphics_mode : 0;
      },
      hdc);
}

namespace {

// A world transform a context takes: finite, with an inverse.
bool usable(const XFORM& x) {
  // Only whether inversion succeeds matters; the result is dropped. A matrix of 1, 2, 2, 4 is
  // refused, its determinant being 1*4 - 2*2 = 0. The offsets have no bearing on that, so they are
  // tested separately.
  gdi::Affine inverse;
  return gdi::invert(gdi::affine(x), inverse) && std::isfinite(x.eDx) && std::isfinite(x.eDy);
}

}  // namespace

BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* xform) {
  return relay::entry(
      "SetWorldTransform",
      [&]() -> BOOL {
        DeviceContext* dc = gdi::get_dc(hdc);
        if (!dc) return FALSE;
        // The null test must precede usable, which dereferences the pointer. All checks come
        // before the write, so a refused transform leaves the current one in force.
        if (!xform || dc->mapping.graphics_mode != GM_ADVANCED || !usable(*xform)) return FALSE;
        dc->mapping.world = *xform;
        dc->mapping.update();
        gdi::mapping_changed(*dc);
        return TRUE;
      },
      hdc, relay::Data{xform});
}

BOOL WINAPI ModifyWorldTransform(HDC hdc, const XFORM* xform, DWORD mode) {
  return relay::entry(
      "ModifyWorldTransform",
      [&]() -> BOOL {
        DeviceContext* dc = gdi::get_dc(hdc);
        if (!dc) return FALSE;
        Mapping& m = dc->mapping;
        if (m.graphics_mode != GM_ADVANCED) return FALSE;
        // Built aside so that the context keeps its present transform if a later check fails.
        XFORM next;
        switch (mode) {
          // The xform argument is ignored here and may be null.
          case MWT_IDENTITY:
            next = XFORM{1, 0, 0, 1, 0, 0};
            break;
          case MWT_LEFTMULTIPLY:
          case MWT_RIGHTMULTIPLY:
            if (!xform) return FALSE;
            // The left operand applies first. With a world that doubles x and an xform that adds
            // 10, left multiplication gives 2(x + 10) = 2x + 20, and right multiplication gives 2x
            // + 10.
            next = gdi::xform(mode == MWT_LEFTMULTIPLY
                                  ? gdi::combine(gdi::affine(*xform), gdi::affine(m.world))
                                  : gdi::combine(gdi::affine(m.world), gdi::affine(*xform)));
            break;
          default:
            return FALSE;
        }
        // The product needs its own check even if both factors were usable: shrinking by 1e-30
        // twice gives 1e-60, which a FLOAT can hold only as 0, leaving no inverse.
        if (!usable(next)) return FALSE;
        m.world = next;
        m.update();
        gdi::mapping_changed(*dc);
        return TRUE;
      },
      hdc, relay::Data{xform}, mode);
}

BOOL WINAPI GetWorldTransform(HDC hdc, LPXFORM xform) {
  return relay::entry(
      "GetWorldTransform",
      [&]() -> BOOL {
        DeviceContext* dc = gdi::get_dc(hdc);
        if (!dc) return FALSE;
        // Unlike the setters, this does not ask for GM_ADVANCED, so the transform can be read in
        // either graphics mode.
        if (!xform) return FALSE;
        *xform = dc->mapping.world;
        return TRUE;
      },
      hdc, relay::Data{xform});
}

BOOL WINAPI CombineTransform(LPXFORM result, const XFORM* first, const XFORM* second) {
  return relay::entry(
      "CombineTransform",
      [&]() -> BOOL {
        // Needs no context, and the product is not passed through usable: a result without an
        // inverse is returned here, though SetWorldTransform would refuse it. The product is
        // complete before it is stored, so result may point to either input.
        if (!result || !first || !second) return FALSE;
        *result = gdi::xform(gdi::combine(gdi::affine(*first), gdi::affine(*second)));
        return TRUE;
      },
      relay::Data{result}, relay::Data{first}, relay::Data{second});
}
