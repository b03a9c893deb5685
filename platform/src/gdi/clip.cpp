// A context's two clips (the program's and the system's) and their crossing.
#include "gdi/clip.h"

#include <algorithm>

namespace zorvic::gdi {
namespace {

// Keeps the program's and the system's clip apart and derives from them the one clip that drawing
// reads. Each change edits one region and its flag, then calls update, which rebuilds the crossed
// box and rectangle list before refreshing the draw paths; an edit without that call would leave
// drawing on the old clip. Queries about what may be drawn go through drawable_region, which cuts
// the crossed clip to the surface.
Region surface_region(const DeviceContext& dc) {
  if (!dc.surface || !dc.surface->pixels) return Region{};
  return region_from_rect(0, 0, dc.surface->width, dc.surface->height);
}

// Makes the context's effective clip again from its two clips.
void cross_clips(DeviceContext& dc) {
  dc.clip_rects.clear();
  dc.complex_clip = false;
  if (!dc.has_program_clip && !dc.has_system_clip) {
    dc.has_clip = false;
    dc.clip = RECT{0, 0, 0, 0};
    return;
  }
  Region both;
  // Points at whichever region applies, so a lone clip is not copied first; `both` is declared
  // outside the branch because this pointer may refer to it until the end.
  const Region* effective = &dc.program_clip;
  if (dc.has_program_clip && dc.has_system_clip) {
    both = combine(dc.program_clip, dc.system_clip, RGN_AND);
    effective = &both;
  } else if (dc.has_system_clip) {
    effective = &dc.system_clip;
  }
  dc.has_clip = true;
  dc.clip = effective->box;
  // An empty crossing also stays out of this branch: has_clip remains true, which keeps it
  // distinct from having no clip.
  if (effective->rects.size() > 1) {
    dc.complex_clip = true;
    dc.clip_rects = effective->rects;
  }
}

void update(DeviceContext& dc) {
  cross_clips(dc);
  refresh_draw_paths(dc);
}

}  // namespace

ClipState save_clip(const DeviceContext& dc) {
  return ClipState{dc.has_program_clip, dc.program_clip};
}

// Only the program's clip comes back; the system's clip stays as it is now and is crossed in
// again.
void restore_clip(DeviceContext& dc, const ClipState& state) {
  dc.has_program_clip = state.has_clip;
  dc.program_clip = state.has_clip ? state.region : Region{};
  update(dc);
}

bool rects_contain(const std::vector<RECT>& rects, int x, int y) {
  // Relies on the rectangles being in band order: the walk stops at the first one starting below
  // y. Right edges are exclusive, so a rectangle from 2 to 5 holds x = 4 but not x = 5.
  for (size_t i = first_band_below(rects, y); i < rects.size() && rects[i].top <= y; ++i)
    if (x >= rects[i].left && x < rects[i].right) return true;
  return false;
}

Region drawable_region(const DeviceContext& dc) {
  Region surface = surface_region(dc);
  if (!dc.has_clip) return surface;
  if (!dc.complex_clip) return combine(surface, region_from_rect(dc.clip), RGN_AND);
  Region clip;
  clip.rects = dc.clip_rects;
  clip.box = dc.clip;
  return combine(surface, clip, RGN_AND);
}

int clip_box(const DeviceContext& dc, RECT& box) {
  const Region r = drawable_region(dc);
  box = r.box;
  return r.kind();
}

int select_clip(DeviceContext& dc, const Region* region, int mode) {
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (!region) {
    if (mode != RGN_COPY) return ERROR;
    dc.has_program_clip = false;
    dc.program_clip = Region{};
  } else if (mode == RGN_COPY || (mode == RGN_AND && !dc.has_program_clip)) {
    // A first RGN_AND stores the region uncut by the surface, so a later offset_clip can bring its
    // outlying parts into view.
    dc.has_program_clip = true;
    dc.program_clip = *region;
  } else {
    // With no clip yet, the other modes start from the surface: RGN_DIFF of its left half leaves
    // the right half.
    const Region current = dc.has_program_clip ? dc.program_clip : surface_region(dc);
    dc.program_clip = combine(current, *region, mode);
    dc.has_program_clip = true;
  }
  update(dc);
  RECT box;
  return clip_box(dc, box);
}

int intersect_clip_rect(DeviceContext& dc, const RECT& rect) {
  const Region r = region_from_rect(rect);
  return select_clip(dc, &r, RGN_AND);
}

int exclude_clip_rect(DeviceContext& dc, const RECT& rect) {
  const Region r = region_from_rect(rect);
  return select_clip(dc, &r, RGN_DIFF);
}

int offset_clip(DeviceContext& dc, int dx, int dy) {
  if (dc.has_program_clip) {
    offset(dc.program_clip, dx, dy);
    update(dc);
  }
  RECT box;
  return clip_box(dc, box);
}

int program_clip(const DeviceContext& dc, Region& out) {
  if (!dc.has_program_clip) return 0;
  out = dc.program_clip;
  return 1;
}

void set_system_clip(DeviceContext& dc, const Region* region) {
  dc.has_system_clip = region != nullptr;
  dc.system_clip = region ? *region : Region{};
  update(dc);
}

Region system_region(const DeviceContext& dc) {
  // Unlike surface_region, this does not ask for pixels, so a surface without them still counts at
  // its full size.
  const Region surface =
      dc.surface ? region_from_rect(0, 0, dc.surface->width, dc.surface->height) : Region{};
  return dc.has_system_clip ? combine(surface, dc.system_clip, RGN_AND) : surface;
}

void set_paint_clip(HDC hdc, const Region* region) {
  if (DeviceContext* dc = get_dc(hdc)) set_system_clip(*dc, region);
}

void reset_clip(DeviceContext& dc) {
  dc.has_program_clip = false;
  dc.program_clip = Region{};
  update(dc);
}

}  // namespace zorvic::gdi
