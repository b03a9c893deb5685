// Device contexts: the drawing state of one target surface (a window's
// client area or the bitmap selected into a memory context) and the
// functions the other platform modules use to reach it.
//
// Stable for other modules (window services, text): the fields marked
// "shared" and the functions below.  The drawing module may add fields.
#pragma once

#include "core/handles.h"
#include "core/surface.h"
#include "windows.h"

namespace zorvic::gdi {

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

  // shared: clipping in device coordinates; has_clip false means the whole
  // surface.
  bool has_clip = false;
  RECT clip{0, 0, 0, 0};
};

// The context a handle names, or null.
DeviceContext* get_dc(HDC hdc);

// A context drawing into a window's client surface.  Owned by the window
// module, which destroys it with destroy_window_dc when the window goes.
HDC create_window_dc(HWND window, Surface* surface);
void destroy_window_dc(HDC hdc);

// A colour reference resolved for the context at this moment (palette
// indices through its selected palette), as a surface pixel 0x00RRGGBB.
uint32_t resolve_color(const DeviceContext& dc, COLORREF color);

// The rectangle drawing may touch: the surface crossed with the clip
// region.  Empty (right <= left) when nothing may be drawn.
RECT drawable_rect(const DeviceContext& dc);

}  // namespace zorvic::gdi
