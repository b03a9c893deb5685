// The stock font objects (OEM_FIXED_FONT, SYSTEM_FONT, ...), made once by the
// text module and handed out by GetStockObject; new device contexts select
// the SYSTEM_FONT one.  Each is realised only when text first needs it.
#pragma once

#include "windows.h"

namespace zorvic::text {

// The stock font of a GetStockObject font index (OEM_FIXED_FONT 10 ..
// DEFAULT_GUI_FONT 17), created on first use (as a request only: no face is
// matched or loaded yet); null for any other index.
HFONT stock_font(int index);

}  // namespace zorvic::text
