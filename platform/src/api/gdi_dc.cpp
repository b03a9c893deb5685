// Entry points of device contexts: memory contexts, the device
// capabilities, the clip region and the context's attributes.  Each checks
// its handle and values and hands the work to the driver (gdi/).
#include <strings.h>

#include <mutex>
#include <string>

#include "core/code_page.h"
#include "core/handles.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/attributes.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "windows.h"

using namespace zorvic;
using gdi::checked_dc;
using gdi::DeviceContext;
using gdi::get_dc;

namespace {

// Whether a driver or device name names the screen: "DISPLAY" or the first
// display device, "\\.\DISPLAY1", in any case.
bool names_display(const std::string& name) {
  return strcasecmp(name.c_str(), "DISPLAY") == 0 ||
         strcasecmp(name.c_str(), "\\\\.\\DISPLAY1") == 0;
}

// CreateDC's work on UTF-8 names (null: not given).  A driver that names
// no display is a driver module that cannot be found: null with
// ERROR_MOD_NOT_FOUND.  With no driver the device decides; with neither,
// null.
HDC create_dc(const std::string* driver, const std::string* device) {
  const std::string* name = driver ? driver : device;
  if (!name) return nullptr;
  if (!names_display(*name) || (driver && device && !names_display(*device))) {
    set_last_error(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return gdi::create_screen_dc(true);
}

}  // namespace

extern "C" {

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode) {
  return relay::entry(
      "CreateDCA",
      [&] {
        std::string d, v;
        if (driver) d = code_page::utf8_from_ansi(driver, code_page::ansi_length(driver, -1));
        if (device) v = code_page::utf8_from_ansi(device, code_page::ansi_length(device, -1));
        return create_dc(driver ? &d : nullptr, device ? &v : nullptr);
      },
      driver, device, port, relay::Data{mode});
}

HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode) {
  return relay::entry(
      "CreateDCW",
      [&] {
        std::string d, v;
        if (driver) d = code_page::utf8_from_wide(driver, code_page::wide_length(driver, -1));
        if (device) v = code_page::utf8_from_wide(device, code_page::wide_length(device, -1));
        return create_dc(driver ? &d : nullptr, device ? &v : nullptr);
      },
      driver, device, port, relay::Data{mode});
}

// A memory context of the display's format, whatever context (or none) it
// is made compatible with; a handle that names no context fails.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
  return relay::entry(
      "CreateCompatibleDC",
      [&]() -> HDC { return !hdc || get_dc(hdc) ? gdi::create_memory_dc() : nullptr; }, hdc);
}

// Memory contexts and CreateDC's: a window's context belongs to its window,
// GetDC(NULL)'s to the window services.
BOOL WINAPI DeleteDC(HDC hdc) {
  return relay::entry(
      "DeleteDC",
      [&]() -> BOOL {
        return checked_dc(hdc) && gdi::delete_memory_dc(handles::canonical_as(hdc));
      },
      hdc);
}

// A handle that names no context fails with ERROR_INVALID_HANDLE; a level
// that is not there fails with no error set.
int WINAPI SaveDC(HDC hdc) {
  return relay::entry(
      "SaveDC",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        return dc ? gdi::save_state(*dc) : 0;
      },
      hdc);
}

BOOL WINAPI RestoreDC(HDC hdc, int saved) {
  return relay::entry(
      "RestoreDC",
      [&]() -> BOOL {
        DeviceContext* dc = checked_dc(hdc);
        std::lock_guard<std::recursive_mutex> objects(handles::lock());
        return dc && gdi::restore_state(*dc, saved);
      },
      hdc, saved);
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  return relay::entry(
      "GetDeviceCaps", [&] { return checked_dc(hdc) ? gdi::device_caps(index) : 0; }, hdc, index);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  return relay::entry<relay::Color>(
      "SetTextColor",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::set_text_color(*dc, color) : CLR_INVALID;
      },
      hdc, relay::Color{color});
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  return relay::entry<relay::Color>(
      "GetTextColor",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? dc->text_color : CLR_INVALID;
      },
      hdc);
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  return relay::entry<relay::Color>(
      "SetBkColor",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::set_bk_color(*dc, color) : CLR_INVALID;
      },
      hdc, relay::Color{color});
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  return relay::entry<relay::Color>(
      "GetBkColor",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? dc->bk_color : CLR_INVALID;
      },
      hdc);
}

// An unknown mode is refused before the context is looked at.
int WINAPI SetBkMode(HDC hdc, int mode) {
  return relay::entry(
      "SetBkMode",
      [&] {
        if (mode != TRANSPARENT && mode != OPAQUE) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::set_bk_mode(*dc, mode) : 0;
      },
      hdc, mode);
}

int WINAPI GetBkMode(HDC hdc) {
  return relay::entry(
      "GetBkMode",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? dc->bk_mode : 0;
      },
      hdc);
}

// An unknown mix mode is refused before the context is looked at.
int WINAPI SetROP2(HDC hdc, int rop2) {
  return relay::entry(
      "SetROP2",
      [&] {
        if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        DeviceContext* dc = checked_dc(hdc);
        return dc ? gdi::set_rop2(*dc, rop2) : 0;
      },
      hdc, rop2);
}

int WINAPI GetROP2(HDC hdc) {
  return relay::entry(
      "GetROP2",
      [&] {
        DeviceContext* dc = checked_dc(hdc);
        return dc ? dc->rop2 : 0;
      },
      hdc);
}

}  // extern "C"
