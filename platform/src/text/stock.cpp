// The stock fonts, made on first use and kept for the life of the process.
// Their looks follow Win32's: a bold proportional sans for the system font,
// a monospace for the fixed fonts, a small sans for the dialog fonts.
#include "text/stock.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "core/handles.h"
#include "text/font_object.h"

namespace zorvic::text {
namespace {

struct StockFont {
  int index;
  const char* stock_name;
  LONG height;
  LONG width;
  LONG weight;
  BYTE charset;
  BYTE pitch_and_family;
  const char* face;
};

// The records GetObject gives for them, as Windows keeps them: cell heights
// of 12 and 16 pixels, the system font's 7-pixel average width.  Their
// faces are the metric-compatible sans and monospace the matcher finds.
const StockFont kStock[] = {
    {OEM_FIXED_FONT, "OEM_FIXED_FONT", 12, 0, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN,
     "Terminal"},
    {ANSI_FIXED_FONT, "ANSI_FIXED_FONT", 12, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN,
     "Courier"},
    {ANSI_VAR_FONT, "ANSI_VAR_FONT", 12, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS,
     "MS Sans Serif"},
    {SYSTEM_FONT, "SYSTEM_FONT", 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {DEVICE_DEFAULT_FONT, "DEVICE_DEFAULT_FONT", 16, 0, FW_BOLD, ANSI_CHARSET,
     VARIABLE_PITCH | FF_SWISS, "System"},
    {SYSTEM_FIXED_FONT, "SYSTEM_FIXED_FONT", 16, 0, FW_NORMAL, ANSI_CHARSET,
     FIXED_PITCH | FF_MODERN, "Fixedsys"},
    {DEFAULT_GUI_FONT, "DEFAULT_GUI_FONT", -11, 0, FW_NORMAL, ANSI_CHARSET,
     VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"},
};

}  // namespace

HFONT stock_font(int index) {
  // Each made once whatever thread asks first: under the handle table's lock,
  // read with none once made.
  static std::atomic<HFONT> made[sizeof kStock / sizeof kStock[0]] = {};
  for (size_t i = 0; i < sizeof kStock / sizeof kStock[0]; ++i) {
    const StockFont& s = kStock[i];
    if (s.index != index) continue;
    if (HFONT font = made[i].load(std::memory_order_acquire)) return font;
    std::lock_guard<std::recursive_mutex> guard(handles::lock());
    if (!made[i].load(std::memory_order_relaxed)) {
      LOGFONTA lf{};
      lf.lfHeight = s.height;
      lf.lfWidth = s.width;
      lf.lfWeight = s.weight;
      lf.lfCharSet = s.charset;
      lf.lfPitchAndFamily = s.pitch_and_family;
      std::strncpy(lf.lfFaceName, s.face, LF_FACESIZE - 1);
      made[i].store(create_font(lf, s.stock_name), std::memory_order_release);
    }
    return made[i].load(std::memory_order_relaxed);
  }
  return nullptr;
}

}  // namespace zorvic::text
