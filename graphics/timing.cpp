// delay: the program waits on the window's timer 1 while the layer
// dispatches its messages, so the window repaints and takes keys and the
// mouse meanwhile.
#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

void delay(int milliseconds) {
  graphics_record& g = graphics_state;
  if (!require_open()) return;
  if (milliseconds < 0) {
    reject_argument();
    return;
  }
  if (milliseconds == 0) {
    dispatch_pending();
    return;
  }
  g.timer_elapsed = 0;
  if (!SetTimer(g.window, 1, static_cast<UINT>(milliseconds), nullptr)) {
    g.last_error = GetLastError();
    return;
  }
  // The window procedure kills the timer at its first message and raises
  // timer_elapsed.
  while (g.timer_elapsed != 1) {
    if (!pump_message(true) || !layer_is_open()) {
      g.timer_elapsed = 0;
      window_gone();
      return;
    }
  }
  g.timer_elapsed = 0;
}
