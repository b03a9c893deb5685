// The filled shapes of a context: Rectangle, Ellipse and RoundRect, each
// outlined in the selected pen and filled with the selected brush through
// the context's mix.  The box arrives as the program gave it (corners in
// any order); the current position is neither used nor moved.
#pragma once

#include "gdi/dc.h"

namespace zorvic::gdi {

void rectangle(DeviceContext& dc, int left, int top, int right, int bottom);
void ellipse(DeviceContext& dc, int left, int top, int right, int bottom);
// Corners of `width` x `height` (each cut to the box's own size).
void round_rect(DeviceContext& dc, int left, int top, int right, int bottom, int width, int height);

}  // namespace zorvic::gdi
