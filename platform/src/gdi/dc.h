// Device contexts: the drawing state of one target surface (a window's
// client area or the bitmap selected into a memory context), its selected
// objects in device form, and how a handle finds its context.
//
// Stable for the rest of the driver (text drawing): the fields marked
// "shared" and the functions below.  The drawing module may add fields.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/handles.h"
#include "core/last_error.h"
#include "core/surface.h"
#include "gdi/driver.h"
#include "gdi/mapping.h"
#include "gdi/region.h"
#include "raster/blit.h"
#include "raster/format.h"
#include "raster/line.h"
#include "windows.h"

namespace zorvic::text {
class SizedFont;  // text/font_face.h
}

namespace zorvic::gdi {

struct PenObject;
struct BrushObject;

// A brush in device form for one context: its cells in the context's
// surface format, with a monochrome pattern's bits already in the text and
// background colours.  The cells are kept between realisations, so making
// it again allocates nothing once it has held a pattern that large.
struct RealisedBrush {
  bool null = true;  // paints nothing: BS_NULL, or a pattern with no pixels
  bool solid = true;
  uint32_t solid_cell = 0;
  std::vector<uint32_t> cells;  // a pattern's cells, row by row
  int width = 1;
  int height = 1;
  // A monochrome pattern: the text and background colours its cells were
  // made in, so that a change of either is seen where the brush is used.
  bool two_colour = false;
  COLORREF text_color = 0;
  COLORREF bk_color = 0;

  // A hatch: its lines (gdi/objects.h hatch_lines), so that a fill in
  // transparent background mode paints them and leaves the gaps; the
  // cells hold the lines and, in the background colour, the gaps.
  const uint8_t* hatch_lines = nullptr;
  // The context's brush origin it was made for (reduced to the pattern's
  // size): patterns and hatches repeat from there.
  int org_x = 0;
  int org_y = 0;

  raster::Pattern pattern() const {
    return {solid ? &solid_cell : cells.data(), width, height, org_x, org_y};
  }
};

struct DeviceContext : Object {
  // shared: where pixels go.  For a window context the window's client
  // surface, for a memory context the selected bitmap's surface.
  Surface* surface = nullptr;
  // shared: the window of a window context, null for a memory context.
  HWND window = nullptr;

  // shared: the selected objects (never null: stock objects at creation).
  HBITMAP bitmap = nullptr;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;

  // shared: attributes.
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  POINT position{0, 0};

  // shared: clipping in device coordinates (gdi/clip.h).  `clip` is the
  // bounding box of the effective clip; has_clip false means the whole
  // surface.  With complex_clip the clip has more than one rectangle:
  // clip_rects lists them, banded as a region's (gdi/region.h).
  bool has_clip = false;
  RECT clip{0, 0, 0, 0};
  bool complex_clip = false;
  std::vector<RECT> clip_rects;
  // shared: the surface is a DIB section's shadow, kept in step with the
  // section's bits around every operation (gdi/bitmaps.h sync_in/sync_out).
  bool shadowed_surface = false;
  // The single pixels and polylines of the demo's path leave their inline
  // code only when these say so (gdi/draw.h): pixel_slow for a clip of
  // many rectangles or a shadowed surface, line_gate for those or a null
  // pen (realise_pen sets it).  A single pixel is tested against
  // pixel_clip, the clip's box, or nothing when pixel_slow: then every
  // pixel misses it and takes the slow path (refresh_draw_paths keeps
  // these three).
  bool pixel_slow = false;
  bool pixel_has_clip = false;
  RECT pixel_clip{0, 0, 0, 0};
  bool line_gate = false;
  // Clipping only (gdi/clip.cpp): the program's own clip and the system's (a
  // paint's update region), which `clip` is the crossing of.
  bool has_program_clip = false;
  bool has_system_clip = false;
  Region program_clip;
  Region system_clip;

  // shared: the attributes of shapes, brushes, images and pens.
  POINT brush_origin{0, 0};                      // where patterns and hatches repeat from
  int poly_fill_mode = ALTERNATE;                // ALTERNATE or WINDING
  int arc_direction = AD_COUNTERCLOCKWISE;       // AD_COUNTERCLOCKWISE or AD_CLOCKWISE
  int stretch_mode = BLACKONWHITE;               // BLACKONWHITE .. HALFTONE
  float miter_limit = 10.0f;                     // geometric pens' PS_JOIN_MITER
  COLORREF dc_brush_color = RGB(255, 255, 255);  // the DC_BRUSH stock brush's colour here
  COLORREF dc_pen_color = RGB(0, 0, 0);          // the DC_PEN stock pen's colour here
  // Logical to device coordinates (gdi/mapping.h); change it only through
  // mapping_changed's callers, which keep the drawing paths in step.
  Mapping mapping;

  // Drawing module only.
  HDC self = nullptr;
  bool memory = false;     // a memory context (OBJ_MEMDC)
  bool deletable = false;  // a screen context of CreateDC: DeleteDC deletes it
  // The format of the surface: colour for a window, the selected bitmap's
  // for a memory context.  Chosen when the bitmap is selected.
  const raster::Format* format = &raster::colour_format;
  // The selected objects themselves.  They stay valid while selected: a
  // selected pen or brush is only marked for deletion, a selected palette
  // cannot be deleted.
  PenObject* pen_object = nullptr;
  BrushObject* brush_object = nullptr;
  const uint32_t* palette_pixels = nullptr;  // the selected palette's entries as pixels
  uint32_t palette_count = 0;                // >= 1 once a palette is selected
  // The selected pen realised for the rasteriser, rebuilt only when the pen,
  // the mix, the background colour or mode, the palette or the surface
  // format changed.
  raster::LinePen line_pen{};
  bool line_pen_stale = true;
  // The selected brush realised as a span filler, rebuilt when another
  // brush, palette or surface format is selected, or (a monochrome pattern)
  // when the text or background colour is not the one it was made in.
  RealisedBrush fill;
  bool fill_stale = true;
  // FillRect's brush when it is not the selected one, made for each call.
  RealisedBrush spare_fill;

  // Text drawing only (gdi/text_draw.cpp): the selected font realised as
  // the context's glyph source, made when text first needs it (creating a
  // context does no font work).  It belongs to the font object whose serial
  // is `glyph_font_serial` (0: none yet); any other font selected, or a new
  // font reusing the old one's handle, has another serial.
  text::SizedFont* glyph_source = nullptr;
  uint64_t glyph_font_serial = 0;

  // The attributes of text output (gdi/text_draw.h): SetTextAlign's flags,
  // SetTextCharacterExtra's extra added to every advance, and
  // SetTextJustification's break extra: `break_count` break characters of
  // the line share `break_extra`, each taking `break_extra / break_count`
  // and the first `break_remainder` of them one pixel more (less when the
  // extra is negative).  Output consumes the remainder as it hands it out.
  UINT text_align = 0;
  int char_extra = 0;
  int break_extra = 0;
  int break_count = 0;
  int break_remainder = 0;
};

namespace detail {
// Index of the live contexts by the handle table's slot (the low 16 bits of
// their handle), so that the drawing calls of the hot path find their
// context without leaving the caller or taking a lock.  It covers every
// slot the table has and is never moved or freed, so a lookup on any thread
// reads memory that stays valid; its entries are written only under the
// table's lock.  Untouched entries cost no memory.  A miss falls back to
// the handle table.
struct DcSlot {
  std::atomic<const void*> handle;  // written after `dc`, cleared before it
  std::atomic<DeviceContext*> dc;
};
constexpr size_t kDcSlots = 0x10000;
extern DcSlot dc_index[kDcSlots];
DeviceContext* get_dc_slow(HDC hdc);
}  // namespace detail

// The context a handle names, or null.  A context deleted on another thread
// while this one still uses its handle is the program's fault, as on Win32.
// A null handle needs no test of its own: entry 0 stays empty (no handle
// has slot bits 0), so it finds a null context there.  Only the low 32 bits
// of the handle are compared: the upper ones name nothing (core/handles.h).
inline DeviceContext* get_dc(HDC hdc) {
  const auto value = reinterpret_cast<uintptr_t>(hdc);
  const detail::DcSlot& slot = detail::dc_index[value & 0xFFFF];
  const auto held = reinterpret_cast<uintptr_t>(slot.handle.load(std::memory_order_acquire));
  if (static_cast<uint32_t>(held) == static_cast<uint32_t>(value))
    return slot.dc.load(std::memory_order_relaxed);
  return detail::get_dc_slow(hdc);
}

// get_dc as an entry point takes its context: null, with
// ERROR_INVALID_HANDLE, for a handle that names none.
inline DeviceContext* checked_dc(HDC hdc) {
  DeviceContext* dc = get_dc(hdc);
  if (!dc) set_last_error(ERROR_INVALID_HANDLE);
  return dc;
}

// A memory context (of the display's format until a bitmap is selected),
// or null when the handle quota is spent.  Window contexts come and go with
// their windows (gdi/driver.h).
HDC create_memory_dc();
// DeleteDC's work: false for a handle that names no memory context and no
// context of CreateDC.
bool delete_memory_dc(HDC hdc);

// A pixel (0x00RRGGBB) as a cell of the context's surface format:
// monochrome surfaces hold black or white only (raster/format.h).
inline uint32_t to_surface_pixel(const DeviceContext& dc, uint32_t pixel) {
  return raster::cell(*dc.format, pixel);
}

// After the clip, the kind of surface or the mapping changed: which paths
// the single pixels and polylines take (the pen's realisation sets
// line_gate).  Logical coordinates that are not device coordinates take
// the slow paths, which convert them.
inline void refresh_draw_paths(DeviceContext& dc) {
  dc.pixel_slow = dc.complex_clip || dc.shadowed_surface || !dc.mapping.identity;
  dc.pixel_has_clip = dc.has_clip || dc.pixel_slow;
  dc.pixel_clip = dc.pixel_slow ? RECT{0, 0, 0, 0} : dc.clip;
  dc.line_pen_stale = true;
}

// The current position in device pixels while a ...To form or text output
// works with it, and back in logical units after: the position the work
// leaves goes through the inverse transform, one it left where it was keeps
// its logical value exactly, and end(last) puts the logical point the call
// names itself.
class DevicePosition {
 public:
  explicit DevicePosition(DeviceContext& dc)
      : dc_(dc), logical_(dc.position), device_(to_device(dc.mapping, logical_.x, logical_.y)) {
    dc_.position = device_;
  }
  ~DevicePosition() { end(nullptr); }
  DevicePosition(const DevicePosition&) = delete;
  DevicePosition& operator=(const DevicePosition&) = delete;

  void end(const POINT* last) {
    if (ended_) return;
    ended_ = true;
    if (last)
      dc_.position = *last;
    else if (dc_.position.x == device_.x && dc_.position.y == device_.y)
      dc_.position = logical_;
    else
      dc_.position = to_logical(dc_.mapping, dc_.position.x, dc_.position.y);
  }

 private:
  DeviceContext& dc_;
  POINT logical_, device_;
  bool ended_ = false;
};

// After the mapping changed: pens' widths and fonts' sizes depend on it.
inline void mapping_changed(DeviceContext& dc) {
  refresh_draw_paths(dc);
  dc.glyph_font_serial = 0;  // the font is realised again at the new scale
}

// A colour reference with a high byte (a palette index, a DIB index or
// flags to ignore) resolved for the context (gdi/palette.cpp).
uint32_t resolve_flagged_color(const DeviceContext& dc, COLORREF color);

// A colour reference resolved for the context at this moment (palette
// indices through its selected palette), as a cell of its surface.
// As on a true-colour display: RGB values stand as they are; a high byte
// with bit 0 set (PALETTEINDEX) takes the red, green and blue bytes of
// entry `color & 0xFFFF` whatever its flags (entry 0 when past the end);
// DIBINDEX(i) takes entry i of a DIB section's colour table (black where
// the surface has none, white for index 1 on a monochrome one); any other
// high byte (PALETTERGB among them) is ignored.
//
// resolve_common_color is its inline part: the cell of an RGB value or a
// palette index into `cell`, or false for any other high byte.
inline bool resolve_common_color(const DeviceContext& dc, COLORREF color, uint32_t& cell) {
  const uint32_t high = color >> 24;
  uint32_t pixel;
  if (high == 0x01 && dc.palette_count) {  // PALETTEINDEX, the graphics layer's every colour
    const uint32_t i = color & 0xFFFF;
    pixel = dc.palette_pixels[i < dc.palette_count ? i : 0];
  } else if (high == 0) {
    pixel = pixel_from_colorref(color);
  } else {
    return false;
  }
  cell = to_surface_pixel(dc, pixel);
  return true;
}
inline uint32_t resolve_color(const DeviceContext& dc, COLORREF color) {
  uint32_t cell;
  return resolve_common_color(dc, color, cell) ? cell : resolve_flagged_color(dc, color);
}

// The rectangle drawing may touch: the surface crossed with the clip
// region.  Empty (right <= left) when nothing may be drawn.
inline RECT drawable_rect(const DeviceContext& dc) {
  RECT r{0, 0, 0, 0};
  if (!dc.surface || !dc.surface->pixels) return r;
  r.right = dc.surface->width;
  r.bottom = dc.surface->height;
  if (dc.has_clip) {
    if (dc.clip.left > r.left) r.left = dc.clip.left;
    if (dc.clip.top > r.top) r.top = dc.clip.top;
    if (dc.clip.right < r.right) r.right = dc.clip.right;
    if (dc.clip.bottom < r.bottom) r.bottom = dc.clip.bottom;
  }
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Calls fn(const RECT&) for each rectangle of the context's drawable area
// (the surface crossed with its clip) that meets `bounds`, crossed with
// `bounds`, top to bottom and left to right; none when nothing may be
// drawn.  Every drawing operation that is not a single pixel writes
// through this, one raster call a rectangle, so that a clip of many
// rectangles is honoured everywhere.
template <class Fn>
inline void for_each_clip_rect(const DeviceContext& dc, const RECT& bounds, Fn&& fn) {
  RECT r = drawable_rect(dc);
  if (bounds.left > r.left) r.left = bounds.left;
  if (bounds.top > r.top) r.top = bounds.top;
  if (bounds.right < r.right) r.right = bounds.right;
  if (bounds.bottom < r.bottom) r.bottom = bounds.bottom;
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (!dc.complex_clip) {
    fn(static_cast<const RECT&>(r));
    return;
  }
  const std::vector<RECT>& rects = dc.clip_rects;
  for (size_t i = first_band_below(rects, r.top); i < rects.size() && rects[i].top < r.bottom;
       ++i) {
    const RECT& c = rects[i];
    RECT piece{c.left > r.left ? c.left : r.left, c.top > r.top ? c.top : r.top,
               c.right < r.right ? c.right : r.right, c.bottom < r.bottom ? c.bottom : r.bottom};
    if (piece.right > piece.left && piece.bottom > piece.top) fn(static_cast<const RECT&>(piece));
  }
}

}  // namespace zorvic::gdi
