// Device contexts: creation and deletion of memory and window contexts, the
// fast handle-to-context index, device capabilities, attributes and the
// clip rectangle.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/screen.h"
#include "gdi/dc.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace zorvic::gdi {

namespace detail {
DcIndex dc_index{nullptr, 0};  // constant-initialised: usable before main

DeviceContext* get_dc_slow(HDC hdc) {
  return handles::get_as<DeviceContext>(hdc, Kind::dc);
}
}  // namespace detail

namespace {

void index_add(HDC hdc, DeviceContext* dc) {
  size_t i = reinterpret_cast<uintptr_t>(hdc) & 0xFFFF;
  detail::DcIndex& index = detail::dc_index;
  if (i >= index.size) {
    size_t size = std::max<size_t>(64, index.size);
    while (size <= i) size *= 2;
    auto* slots = new detail::DcSlot[size]();
    if (index.size) std::memcpy(slots, index.slots, index.size * sizeof(detail::DcSlot));
    delete[] index.slots;
    index.slots = slots;
    index.size = size;
  }
  index.slots[i] = {hdc, dc};
}

void index_remove(HDC hdc) {
  size_t i = reinterpret_cast<uintptr_t>(hdc) & 0xFFFF;
  detail::DcIndex& index = detail::dc_index;
  if (i < index.size && index.slots[i].handle == hdc) index.slots[i] = {nullptr, nullptr};
}

HDC new_context(bool memory, HWND window, Surface* surface) {
  auto owned = std::make_unique<DeviceContext>();
  DeviceContext* dc = owned.get();
  dc->memory = memory;
  dc->window = window;
  HDC hdc = static_cast<HDC>(handles::add(Kind::dc, std::move(owned)));
  if (!hdc) return nullptr;
  dc->self = hdc;
  all_contexts().push_back(dc);
  index_add(hdc, dc);
  select_defaults(*dc);
  if (!memory) dc->surface = surface;
  return hdc;
}

void delete_context(HDC hdc, DeviceContext* dc) {
  auto& all = all_contexts();
  all.erase(std::remove(all.begin(), all.end(), dc), all.end());
  index_remove(hdc);
  release_selections(*dc);
  handles::remove(hdc);
}

}  // namespace

std::vector<DeviceContext*>& all_contexts() {
  static auto* list = new std::vector<DeviceContext*>;  // never destroyed: usable during exit
  return *list;
}

HDC create_window_dc(HWND window, Surface* surface) {
  return new_context(false, window, surface);
}

void destroy_window_dc(HDC hdc) {
  DeviceContext* dc = get_dc(hdc);
  if (dc && !dc->memory) delete_context(hdc, dc);
}

void reset_window_dc(HDC hdc) {
  DeviceContext* dc = get_dc(hdc);
  if (!dc || dc->memory) return;
  Surface* client = dc->surface;  // a window context always draws into its window
  release_selections(*dc);
  select_defaults(*dc);
  dc->surface = client;
}

int set_clip(DeviceContext& dc, HRGN region) {
  if (!region) {
    dc.has_clip = false;
    return SIMPLEREGION;
  }
  auto* r = handles::get_as<RegionObject>(region, Kind::region);
  if (!r) return ERROR;
  dc.has_clip = true;
  dc.clip = r->rect;
  bool empty = r->rect.right <= r->rect.left || r->rect.bottom <= r->rect.top;
  return empty ? NULLREGION : SIMPLEREGION;
}

}  // namespace zorvic::gdi

using namespace zorvic;
using namespace zorvic::gdi;

extern "C" {

// A memory context of the display's format, whatever context (or none) it
// is made compatible with; a handle that names no context fails.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
  HDC result = nullptr;
  if (!hdc || get_dc(hdc)) result = new_context(true, nullptr, nullptr);
  if (trace::active()) trace::Call("CreateCompatibleDC").handle(hdc).ret_handle(result);
  return result;
}

// Only memory contexts: a window's context belongs to its window.
BOOL WINAPI DeleteDC(HDC hdc) {
  std::string name;
  if (trace::active()) name = trace::handle_name(hdc);
  BOOL result = FALSE;
  DeviceContext* dc = get_dc(hdc);
  if (dc && dc->memory) {
    delete_context(hdc, dc);
    result = TRUE;
  }
  if (trace::active()) trace::Call("DeleteDC").raw(name).ret_num(result);
  return result;
}

// The display: true colour at 32 bits per pixel and 96 pixels per inch,
// the same for window and memory contexts.
int WINAPI GetDeviceCaps(HDC hdc, int index) {
  int result = 0;
  if (get_dc(hdc)) {
    ScreenSize screen = screen_size();
    switch (index) {
      case HORZRES:
        result = screen.width;
        break;
      case VERTRES:
        result = screen.height;
        break;
      case HORZSIZE:
        result = static_cast<int>((screen.width * 254LL + 480) / 960);
        break;
      case VERTSIZE:
        result = static_cast<int>((screen.height * 254LL + 480) / 960);
        break;
      case BITSPIXEL:
        result = 32;
        break;
      case PLANES:
        result = 1;
        break;
      case NUMCOLORS:
        result = -1;
        break;
      case NUMBRUSHES:
        result = -1;
        break;
      case NUMPENS:
        result = -1;
        break;
      case SIZEPALETTE:
        result = 0;
        break;
      case NUMRESERVED:
        result = 20;
        break;
      case COLORRES:
        result = 24;
        break;
      case LOGPIXELSX:
      case LOGPIXELSY:
        result = 96;
        break;
      case TECHNOLOGY:
        result = DT_RASDISPLAY;
        break;
      case RASTERCAPS:
        result = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
                 RC_STRETCHDIB | RC_FLOODFILL;
        break;
      default:
        break;
    }
  }
  if (trace::active()) trace::Call("GetDeviceCaps").handle(hdc).num(index).ret_num(result);
  return result;
}

int WINAPI SelectClipRgn(HDC hdc, HRGN region) {
  int result = ERROR;
  if (DeviceContext* dc = get_dc(hdc)) result = set_clip(*dc, region);
  if (trace::active()) trace::Call("SelectClipRgn").handle(hdc).handle(region).ret_num(result);
  return result;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  COLORREF result = CLR_INVALID;
  if (DeviceContext* dc = get_dc(hdc)) {
    result = dc->text_color;
    dc->text_color = color;
  }
  if (trace::active()) trace::Call("SetTextColor").handle(hdc).color(color).ret_color(result);
  return result;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  DeviceContext* dc = get_dc(hdc);
  COLORREF result = dc ? dc->text_color : CLR_INVALID;
  if (trace::active()) trace::Call("GetTextColor").handle(hdc).ret_color(result);
  return result;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  COLORREF result = CLR_INVALID;
  if (DeviceContext* dc = get_dc(hdc)) {
    result = dc->bk_color;
    dc->bk_color = color;
    dc->line_pen_stale = true;
  }
  if (trace::active()) trace::Call("SetBkColor").handle(hdc).color(color).ret_color(result);
  return result;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  DeviceContext* dc = get_dc(hdc);
  COLORREF result = dc ? dc->bk_color : CLR_INVALID;
  if (trace::active()) trace::Call("GetBkColor").handle(hdc).ret_color(result);
  return result;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  int result = 0;
  DeviceContext* dc = get_dc(hdc);
  if (dc && (mode == TRANSPARENT || mode == OPAQUE)) {
    result = dc->bk_mode;
    dc->bk_mode = mode;
    dc->line_pen_stale = true;
  }
  if (trace::active()) trace::Call("SetBkMode").handle(hdc).num(mode).ret_num(result);
  return result;
}

int WINAPI GetBkMode(HDC hdc) {
  DeviceContext* dc = get_dc(hdc);
  int result = dc ? dc->bk_mode : 0;
  if (trace::active()) trace::Call("GetBkMode").handle(hdc).ret_num(result);
  return result;
}

int WINAPI SetROP2(HDC hdc, int rop2) {
  int result = 0;
  DeviceContext* dc = get_dc(hdc);
  if (dc && rop2 >= R2_BLACK && rop2 <= R2_WHITE) {
    result = dc->rop2;
    if (rop2 != dc->rop2) {
      dc->rop2 = rop2;
      dc->line_pen_stale = true;
    }
  }
  if (trace::active()) trace::Call("SetROP2").handle(hdc).num(rop2).ret_num(result);
  return result;
}

int WINAPI GetROP2(HDC hdc) {
  DeviceContext* dc = get_dc(hdc);
  int result = dc ? dc->rop2 : 0;
  if (trace::active()) trace::Call("GetROP2").handle(hdc).ret_num(result);
  return result;
}

}  // extern "C"
