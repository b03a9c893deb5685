// The values a program reads before it changes anything: the system colours
// of the colour scheme, the caret's blink time, the double-click time, the
// cursor's display counter, and what posting to a thread that does not
// exist gives.
#include <windows.h>

#include "report.h"

namespace {

void colors() {
  const int named[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                       15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30};
  for (int i : named) report::line("syscolor." + report::num(i), report::color(GetSysColor(i)));
}

void timings() {
  report::line("caret.blink_time", report::num(GetCaretBlinkTime()));
  report::line("mouse.double_click_time", report::num(GetDoubleClickTime()));
  const int shown = ShowCursor(TRUE);
  report::line("cursor.counter_after_show", report::num(shown));
  ShowCursor(FALSE);
}

void thread_messages() {
  report::arm();
  // Thread ids are multiples of four on Windows; this one names no thread.
  const BOOL posted = PostThreadMessageA(0x7FFFFFF0, WM_USER, 0, 0);
  report::outcome("post_thread.unknown", report::num(posted));
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  colors();
  timings();
  thread_messages();
  return 0;
}
