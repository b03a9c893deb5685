// Device contexts: creation and deletion of memory and window contexts, the
// fast handle-to-context index and the device capabilities.
#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

#include "core/screen.h"
#include "gdi/attributes.h"
#include "gdi/dc.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "text/stock.h"
#include "windows.h"

namespace zorvic::gdi {

namespace detail {
DcSlot dc_index[kDcSlots];  // zero-initialised: usable before main, never freed

DeviceContext* get_dc_slow(HDC hdc) {
  return handles::get_as<DeviceContext>(hdc, Kind::dc);
}
}  // namespace detail

namespace {

// Under the handle table's lock, as is everything below that makes or
// deletes a context: the list of contexts and the index change together
// with the table.
void index_add(HDC hdc, DeviceContext* dc) {
  detail::DcSlot& slot = detail::dc_index[reinterpret_cast<uintptr_t>(hdc) & 0xFFFF];
  slot.dc.store(dc, std::memory_order_relaxed);
  slot.handle.store(hdc, std::memory_order_release);  // from here on get_dc finds it
}

void index_remove(HDC hdc) {
  detail::DcSlot& slot = detail::dc_index[reinterpret_cast<uintptr_t>(hdc) & 0xFFFF];
  if (slot.handle.load(std::memory_order_relaxed) != hdc) return;
  slot.handle.store(nullptr, std::memory_order_release);
  slot.dc.store(nullptr, std::memory_order_relaxed);
}

// Null when the context or its place in the lists cannot be had.
HDC new_context(bool memory, HWND window, Surface* surface) {
  // The stock objects a new context selects, made before the lock is taken:
  // making them takes it too, from inside their one-time set-up.
  stock();
  text::stock_font(SYSTEM_FONT);
  std::unique_ptr<DeviceContext> owned(new (std::nothrow) DeviceContext);
  DeviceContext* dc = owned.get();
  if (!dc) return nullptr;
  dc->memory = memory;
  dc->window = window;
  std::lock_guard<std::recursive_mutex> guard(handles::lock());
  HDC hdc = nullptr;
  try {
    hdc = static_cast<HDC>(handles::add(Kind::dc, std::move(owned)));
    if (!hdc) return nullptr;
    dc->self = hdc;
    all_contexts().push_back(dc);
  } catch (const std::bad_alloc&) {
    if (hdc) handles::remove(hdc);
    return nullptr;
  }
  select_defaults(*dc);
  if (!memory) dc->surface = surface;
  index_add(hdc, dc);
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
  std::lock_guard<std::recursive_mutex> guard(handles::lock());
  DeviceContext* dc = get_dc(hdc);
  if (dc && !dc->memory) delete_context(hdc, dc);
}

void reset_window_dc(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(handles::lock());
  DeviceContext* dc = get_dc(hdc);
  if (!dc || dc->memory) return;
  Surface* client = dc->surface;  // a window context always draws into its window
  release_selections(*dc);
  select_defaults(*dc);
  dc->surface = client;
}

HDC create_screen_dc(bool deletable) {
  // Made once and kept for the life of the process, as the screen is.
  static std::mutex made;
  static Surface* surface = nullptr;
  {
    std::lock_guard<std::mutex> guard(made);
    if (!surface) {
      const ScreenSize size = screen_size();
      const size_t cells = static_cast<size_t>(size.width) * size.height;
      std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[cells]());
      auto* s = new (std::nothrow) Surface;
      if (!pixels || !s) {
        delete s;
        set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
      s->pixels = pixels.release();
      s->width = size.width;
      s->height = size.height;
      s->pitch = size.width;
      surface = s;
    }
  }
  HDC hdc = new_context(false, nullptr, surface);
  if (!hdc) return nullptr;
  if (deletable) get_dc(hdc)->deletable = true;
  return hdc;
}

HDC create_memory_dc() {
  return new_context(true, nullptr, nullptr);
}

bool delete_memory_dc(HDC hdc) {
  // Under the lock, so that two threads deleting one context cannot both
  // find it.
  std::lock_guard<std::recursive_mutex> guard(handles::lock());
  DeviceContext* dc = get_dc(hdc);
  if (!dc || (!dc->memory && !dc->deletable)) return false;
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
