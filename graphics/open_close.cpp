// Opening and closing the graphics window: the first open registers the
// class and makes the palette block and brushes, every open makes a palette,
// sizes, resets and shows a new window whose first paint builds the surfaces;
// the close destroys it and pumps messages until its quit message.
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

const char class_name[] = "Zorviclibrary";
const char window_title[] = "Windows Zorvic";

// Fills and registers the class record.  The class name stays in the record
// only when registration succeeded, so a later open retries the first-open
// steps after a failure.  False when registration failed.
bool register_window_class() {
  graphics_record& g = graphics_state;
  WNDCLASSA& c = g.window_class;
  c.style = CS_SAVEBITS;
  c.lpfnWndProc = graphics_window_proc;
  c.cbClsExtra = 0;
  c.cbWndExtra = 0;
  c.hInstance = nullptr;
  c.hIcon = nullptr;
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  c.lpszMenuName = nullptr;
  c.lpszClassName = class_name;
  if (RegisterClassA(&c) == 0) {
    g.last_error = GetLastError();
    c.lpszClassName = nullptr;
    return false;
  }
  return true;
}

}  // namespace

void open_graphics(int& driver, int& mode, const char* path) {
  (void)path;  // never read
  graphics_record& g = graphics_state;
  g.last_error = 0;
  if (!g.window_class.lpszClassName || !g.window_class.lpszClassName[0]) {
    if (!register_window_class()) return;
    init_palette_and_brushes();
  }
  load_default_palette();
  resolve_display_mode(driver, mode);
  reset_graphics_state();
  g.open_driver = driver;
  g.open_mode = mode;
  g.last_arc = arc_ends_record{};
  g.mouse = mouse_record{};
  // The previous window's contexts, in which these were selected, are gone;
  // the new window's contexts hold the platform's defaults, so the first line
  // and the first text must select their objects again.
  g.current_pen = nullptr;
  g.current_font = nullptr;
  g.window = CreateWindowExA(WS_EX_LEFT, class_name, window_title, WS_OVERLAPPEDWINDOW, 0, 0,
                             g.width + 8, g.height + 27, nullptr, nullptr, nullptr, nullptr);
  if (!g.window) {
    g.last_error = GetLastError();
    return;
  }
  ShowWindow(g.window, mode == 3 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(g.window);
}

bool pump_message(bool wait) {
  MSG message;
  if (wait) {
    if (GetMessageA(&message, nullptr, 0, 0) == 0) return false;
  } else {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) == 0) return false;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return true;
}

bool close_graphics() {
  graphics_record& g = graphics_state;
  // No window (the open failed or never ran, or the user closed it): no
  // destroy message would post the quit message, and the wait for it would
  // never end.  A closed window's quit message may still be queued: what is
  // pending is taken without waiting, so that the next window's first wait
  // does not meet it.
  if (!g.window || !IsWindow(g.window)) {
    while (pump_message(false)) {
    }
    return false;
  }
  DestroyWindow(g.window);
  bool dispatched;
  do {
    dispatched = pump_message(true);
  } while (dispatched);
  return dispatched;
}
