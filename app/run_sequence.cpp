// The four calls of the demo, in their order.  No result is examined: a
// failed open, a missing "pause" command or the close's result change
// nothing, and the sequence always returns 0.
#include "app/run_sequence.h"

#include "app/spoke_figure.h"
#include "graphics/graphics.h"

int run_sequence(command_runner run_command) {
  int driver = 0;
  int mode = 0;  // its incoming value is never read: driver 0 rewrites it
  open_graphics(driver, mode, " ");
  draw_spoke_figure(200.0, 250.0, 50.0);
  run_command("pause");
  close_graphics();
  return 0;
}
