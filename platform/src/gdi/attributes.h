// A context's attributes (text and background colours, background mode,
// mix) and the device's capabilities, as the driver sets and reads them.
// Each setter returns the previous value and marks what was realised from
// it; the entry points check the values first.
#pragma once

#include "gdi/dc.h"
#include "windows.h"

namespace zorvic::gdi {

// The realised brush notices a new text or background colour itself (a
// monochrome pattern remembers the colours it was made in), so setting the
// text colour, which the demo does twice a leaf, stays a plain store.
inline COLORREF set_text_color(DeviceContext& dc, COLORREF color) {
  COLORREF previous = dc.text_color;
  dc.text_color = color;
  return previous;
}

// The pen's gaps are drawn in the background colour.
inline COLORREF set_bk_color(DeviceContext& dc, COLORREF color) {
  COLORREF previous = dc.bk_color;
  dc.bk_color = color;
  dc.line_pen_stale = true;
  return previous;
}

// TRANSPARENT or OPAQUE.
inline int set_bk_mode(DeviceContext& dc, int mode) {
  int previous = dc.bk_mode;
  dc.bk_mode = mode;
  dc.line_pen_stale = true;
  return previous;
}

// R2_BLACK .. R2_WHITE.
inline int set_rop2(DeviceContext& dc, int rop2) {
  int previous = dc.rop2;
  if (rop2 != dc.rop2) {
    dc.rop2 = rop2;
    dc.line_pen_stale = true;
  }
  return previous;
}

// GetDeviceCaps's answer for an index, the same for every context: the
// screen as core/screen.h gives it; 0 for an index it does not know.
int device_caps(int index);

}  // namespace zorvic::gdi
