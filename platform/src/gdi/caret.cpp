// The caret's drawing: a rectangle of a window's client surface inverted in
// place, whatever the state of the window's context (its origin, clipping
// and selections are the program's and play no part).  Inverting twice
// gives the program's own pixels back, which is how the caret is removed.
#include <algorithm>

#include "gdi/dc.h"
#include "gdi/driver.h"

namespace zorvic::gdi {

void invert_caret(HDC hdc, const RECT& rect, bool grey) {
  DeviceContext* dc = get_dc(hdc);
  if (!dc || !dc->surface || !dc->surface->pixels) return;
  Surface& s = *dc->surface;
  RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
         std::min<LONG>(rect.right, s.width), std::min<LONG>(rect.bottom, s.height)};
  if (r.right <= r.left || r.bottom <= r.top) return;
  // PATINVERT: the pattern's set bits invert the destination.  The grey
  // caret's pattern is a checkerboard anchored at the surface origin.
  static const uint32_t kSolid[1] = {0x00FFFFFF};
  static const uint32_t kGrey[4] = {0x00FFFFFF, 0, 0, 0x00FFFFFF};
  const raster::Pattern pattern =
      grey ? raster::Pattern{kGrey, 2, 2} : raster::Pattern{kSolid, 1, 1};
  constexpr uint8_t kPatInvert = 0x5A;
  raster::Transfer t{kPatInvert, &s, r, nullptr, 0, 0, nullptr, &pattern};
  dc->format->transfer(t);
  s.touch();
}

}  // namespace zorvic::gdi
