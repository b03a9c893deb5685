// Entry points of the filled shapes and the hatched brushes.  The shapes
// check their context and hand the box to the driver (gdi/shapes.h); they
// succeed for any box, an empty one drawing nothing.
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/shapes.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;

extern "C" {

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return relay::entry(
      "Rectangle",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) gdi::rectangle(*dc, left, top, right, bottom);
        return dc != nullptr;
      },
      hdc, left, top, right, bottom);
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return relay::entry(
      "Ellipse",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) gdi::ellipse(*dc, left, top, right, bottom);
        return dc != nullptr;
      },
      hdc, left, top, right, bottom);
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return relay::entry(
      "RoundRect",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        if (dc) gdi::round_rect(*dc, left, top, right, bottom, width, height);
        return dc != nullptr;
      },
      hdc, left, top, right, bottom, width, height);
}

// HS_HORIZONTAL .. HS_DIAGCROSS; the styles after them up to 11 give a
// solid brush of the colour, any other style fails with no error set.
HBRUSH WINAPI CreateHatchBrush(int style, COLORREF color) {
  return relay::entry(
      "CreateHatchBrush", [&] { return gdi::make_hatch_brush(style, color); }, style,
      relay::Color{color});
}

}  // extern "C"
