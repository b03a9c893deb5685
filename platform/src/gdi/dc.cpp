// Device contexts: creation and deletion of memory and window contexts, the
// fast handle-to-context index and the device capabilities.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/screen.h"
#include "gdi/attributes.h"
#include "gdi/dc.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "windows.h"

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

HDC create_memory_dc() {
  return new_context(true, nullptr, nullptr);
}

bool delete_memory_dc(HDC hdc) {
  DeviceContext* dc = get_dc(hdc);
  if (!dc || !dc->memory) return false;
  delete_context(hdc, dc);
  return true;
}

// The display: true colour at 32 bits per pixel and 96 pixels per inch,
// the same for window and memory contexts.
int device_caps(int index) {
  ScreenSize screen = screen_size();
  switch (index) {
    case HORZRES:
      return screen.width;
    case VERTRES:
      return screen.height;
    case HORZSIZE:
      return static_cast<int>((screen.width * 254LL + 480) / 960);
    case VERTSIZE:
      return static_cast<int>((screen.height * 254LL + 480) / 960);
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
    case NUMBRUSHES:
    case NUMPENS:
      return -1;
    case SIZEPALETTE:
      return 0;
    case NUMRESERVED:
      return 20;
    case COLORRES:
      return 24;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             RC_FLOODFILL;
    default:
      return 0;
  }
}

}  // namespace zorvic::gdi
