// Entry points of the regions of shapes: ellipses, rounded rectangles and
// polygons, each made by the driver (gdi/shapes.h) and held in a new
// region object.  Null when the handle quota is spent.
#include "core/relay.h"
#include "gdi/objects.h"
#include "gdi/shapes.h"
#include "windows.h"

using namespace zorvic;

extern "C" {

HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom) {
  return relay::entry(
      "CreateEllipticRgn",
      [&] { return gdi::make_region(gdi::elliptic_region(left, top, right, bottom)); }, left, top,
      right, bottom);
}

// A missing rectangle fails with no error set.
HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rect) {
  return relay::entry(
      "CreateEllipticRgnIndirect",
      [&]() -> HRGN {
        if (!rect) return nullptr;
        return gdi::make_region(
            gdi::elliptic_region(rect->left, rect->top, rect->right, rect->bottom));
      },
      rect);
}

HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return relay::entry(
      "CreateRoundRectRgn",
      [&] {
        return gdi::make_region(gdi::round_rect_region(left, top, right, bottom, width, height));
      },
      left, top, right, bottom, width, height);
}

// Any count of points makes a region (fewer than three an empty one); a
// missing list or a negative count fails with no error set.
HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int mode) {
  return relay::entry(
      "CreatePolygonRgn",
      [&]() -> HRGN {
        if (count < 0 || (count > 0 && !points)) return nullptr;
        return gdi::make_region(gdi::polygon_region(points, count, mode));
      },
      relay::Points{points, count}, count, mode);
}

}  // extern "C"
