// A context's clip: the program's own clip (SelectClipRgn, ExtSelectClipRgn,
// IntersectClipRect, ExcludeClipRect, OffsetClipRgn) and the system's clip
// (the update region of a paint, set at BeginPaint and lifted at EndPaint).
// Drawing honours their crossing, kept in the context as its bounding box
// (`clip`, read by drawable_rect) and, when it has more than one rectangle,
// as the list `clip_rects` that for_each_clip_rect walks.  It is made again
// only when either of them changes.  All in device coordinates.
#pragma once

#include <vector>

#include "gdi/dc.h"
#include "gdi/region.h"
#include "windows.h"

namespace zorvic::gdi {

// The program's own clip as SaveDC keeps it.
struct ClipState {
  bool has_clip = false;
  Region region;
};
ClipState save_clip(const DeviceContext& dc);
void restore_clip(DeviceContext& dc, const ClipState& state);

// Whether the banded rectangles hold (x, y).
bool rects_contain(const std::vector<RECT>& rects, int x, int y);

// Whether a pixel at (x, y) may be drawn: inside the surface and the clip.
inline bool clip_contains(const DeviceContext& dc, int x, int y) {
  const RECT r = drawable_rect(dc);
  if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
  return !dc.complex_clip || rects_contain(dc.clip_rects, x, y);
}

// ExtSelectClipRgn's work: `region` (null: none) joined to the program's
// clip by RGN_AND .. RGN_COPY, where no clip stands for the whole surface.
// A null region with RGN_COPY removes the clip.  The kind of what may now
// be drawn, or ERROR (the clip unchanged) for a null region with another
// mode or an unknown mode.
int select_clip(DeviceContext& dc, const Region* region, int mode);
// IntersectClipRect's and ExcludeClipRect's work (the edges in either order).
int intersect_clip_rect(DeviceContext& dc, const RECT& rect);
int exclude_clip_rect(DeviceContext& dc, const RECT& rect);
// OffsetClipRgn's work: moves the program's clip.
int offset_clip(DeviceContext& dc, int dx, int dy);
// GetClipRgn's work: 1 with the program's clip in `out`, 0 when there is none.
int program_clip(const DeviceContext& dc, Region& out);
// What may be drawn: the surface crossed with the clip.
Region drawable_region(const DeviceContext& dc);
// GetClipBox's work: the kind of what may be drawn, its box in `box`.
int clip_box(const DeviceContext& dc, RECT& box);

// The system's clip: the region of a paint (null: none).
void set_system_clip(DeviceContext& dc, const Region* region);
// The system's clip as a region (GetRandomRgn): the surface, crossed with
// a paint's update region while there is one.
Region system_region(const DeviceContext& dc);
// Drops the program's clip (a context given back its defaults).
void reset_clip(DeviceContext& dc);

}  // namespace zorvic::gdi
