// The graphics layer's input on both systems: the window procedure's
// results and the key queue's contents for a table of key, character and
// mouse messages (sent to the procedure, and posted to the window so that
// they are translated and dispatched), the mouse as the operations give it,
// delay's timer and what it dispatches meanwhile, and the window closed
// while the program waits for a key.  No durations are reported.
#include <windows.h>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"
#include "report.h"

namespace {

// A key message's lParam as the keyboard makes it: repeat count 1, the
// key's scan code, the extended-key flag, and the previous-state flag of an
// auto-repeat.
LPARAM key_lparam(int scan_code, bool extended, bool repeat = false) {
  return static_cast<LPARAM>(1 | (scan_code << 16) | (extended ? 1 << 24 : 0) |
                             (repeat ? 1 << 30 : 0));
}

LPARAM point(int x, int y) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// Everything the layer has not dispatched yet is dispatched, the key queue
// emptied and the mouse forgotten, so that each case starts alike.
void settle() {
  while (pump_message(false)) {
  }
  graphics_state.mouse = mouse_record{};
  key_queue.get_index = key_queue.put_index;
  graphics_result();
}

// The key queue's contents, taken without dispatching anything.
std::string queue_contents() {
  std::string keys;
  while (key_queue.get_index != key_queue.put_index)
    keys += (keys.empty() ? "" : " ") + report::num(key_queue.get());
  return keys.empty() ? "empty" : keys;
}

// The keys the operations give, read until none waits.
std::string read_keys() {
  std::string keys;
  while (key_waiting()) keys += (keys.empty() ? "" : " ") + report::num(read_key());
  return keys.empty() ? "empty" : keys;
}

// Elapsed milliseconds on the performance counter.
double since(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// Takes every message pending; whether the quit message was among them.
bool quit_pending() {
  bool quit = false;
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) quit = true;
  }
  return quit;
}

struct key_case {
  const char* name;
  WPARAM virtual_key;
  int scan_code;
  bool extended;
};

const key_case key_cases[] = {
    {"up", VK_UP, 0x48, true},           {"down", VK_DOWN, 0x50, true},
    {"left", VK_LEFT, 0x4B, true},       {"right", VK_RIGHT, 0x4D, true},
    {"home", VK_HOME, 0x47, true},       {"end", VK_END, 0x4F, true},
    {"page_up", VK_PRIOR, 0x49, true},   {"page_down", VK_NEXT, 0x51, true},
    {"insert", VK_INSERT, 0x52, true},   {"delete", VK_DELETE, 0x53, true},
    {"f1", VK_F1, 0x3B, false},          {"f5", VK_F5, 0x3F, false},
    {"f10", VK_F10, 0x44, false},        {"f11", VK_F11, 0x57, false},
    {"f12", VK_F12, 0x58, false},        {"a", 'A', 0x1E, false},
    {"digit_1", '1', 0x02, false},       {"space", VK_SPACE, 0x39, false},
    {"return", VK_RETURN, 0x1C, false},  {"escape", VK_ESCAPE, 0x01, false},
    {"backspace", VK_BACK, 0x0E, false}, {"tab", VK_TAB, 0x0F, false},
    {"shift", VK_SHIFT, 0x2A, false},    {"f13", VK_F13, 0x64, false},
};

struct mouse_case {
  const char* name;
  UINT message;
  WPARAM wparam;
  int x, y;
};

const mouse_case mouse_cases[] = {
    {"move", WM_MOUSEMOVE, 0, 100, 200},
    {"move_left_held", WM_MOUSEMOVE, MK_LBUTTON, 3, 4},
    {"left_down", WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
    {"right_down", WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 30, 40},
    {"middle_down", WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT | MK_CONTROL, 5, 6},
    {"all_held", WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1, 7, 8},
    {"left_up", WM_LBUTTONUP, 0, 11, 12},
    {"right_up", WM_RBUTTONUP, MK_MBUTTON, 13, 14},
    {"middle_up", WM_MBUTTONUP, 0, 15, 16},
    {"negative", WM_MOUSEMOVE, 0, -5, -7},
    {"extremes", WM_MOUSEMOVE, 0, 32767, -32768},
};

void report_mouse(const std::string& key) {
  report::line(key + ".position", report::num(mouse_x()) + "," + report::num(mouse_y()));
  report::line(key + ".buttons", report::num(mouse_buttons()));
  std::string clicks;
  for (int b = 0; b < 3; ++b) {
    int x = -1, y = -1;
    const bool waiting = mouse_clicked(b);
    const bool taken = take_mouse_click(b, x, y);
    clicks += (b ? " " : "") + report::num(waiting) + "/" + report::num(taken) + "@" +
              report::num(x) + "," + report::num(y);
  }
  report::line(key + ".clicks", clicks);
  report::line(key + ".error", report::num(graphics_result()));
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  int driver = 9, mode = 2;
  open_graphics(driver, mode, "");
  graphics_record& g = graphics_state;
  report::line("open.last_error", report::num(g.last_error));
  settle();

  // Keys sent to the procedure itself: its result and what it queues.
  for (const key_case& c : key_cases) {
    const std::string key = std::string("send.") + c.name;
    const LRESULT result = graphics_window_proc(g.window, WM_KEYDOWN, c.virtual_key,
                                                key_lparam(c.scan_code, c.extended));
    report::line(key + ".result", report::num(result));
    report::line(key + ".queue", queue_contents());
  }

  // Keys posted to the window: translated (characters as WM_CHAR) and
  // dispatched, then read through the operations; an auto-repeat too.
  for (const key_case& c : key_cases) {
    settle();
    PostMessageA(g.window, WM_KEYDOWN, c.virtual_key, key_lparam(c.scan_code, c.extended));
    PostMessageA(g.window, WM_KEYDOWN, c.virtual_key, key_lparam(c.scan_code, c.extended, true));
    PostMessageA(g.window, WM_KEYUP, c.virtual_key,
                 key_lparam(c.scan_code, c.extended) | static_cast<LPARAM>(0xC0000000u));
    report::line(std::string("post.") + c.name, read_keys());
  }

  // Characters between keys, in the order posted.
  settle();
  PostMessageA(g.window, WM_KEYDOWN, VK_LEFT, key_lparam(0x4B, true));
  PostMessageA(g.window, WM_CHAR, 'a', key_lparam(0x1E, false));
  PostMessageA(g.window, WM_KEYDOWN, VK_F12, key_lparam(0x58, false));
  PostMessageA(g.window, WM_CHAR, 0x1E2, 1);
  PostMessageA(g.window, WM_KEYDOWN, VK_DELETE, key_lparam(0x53, true));
  report::line("post.sequence", read_keys());
  // A translated character against the messages posted after its key.
  settle();
  PostMessageA(g.window, WM_KEYDOWN, 'B', key_lparam(0x30, false));
  PostMessageA(g.window, WM_KEYDOWN, VK_UP, key_lparam(0x48, true));
  PostMessageA(g.window, WM_CHAR, 'z', 1);
  report::line("post.translated_order", read_keys());
  settle();
  report::line("key_waiting.empty", report::num(key_waiting()));

  // The mouse: each message posted and dispatched by the first query.
  for (const mouse_case& c : mouse_cases) {
    settle();
    PostMessageA(g.window, c.message, c.wparam, point(c.x, c.y));
    report_mouse(std::string("mouse.") + c.name);
  }
  for (const mouse_case& c : mouse_cases) {
    settle();
    const LRESULT result = graphics_window_proc(g.window, c.message, c.wparam, point(c.x, c.y));
    report::line(std::string("mouse.send.") + c.name, report::num(result));
  }
  // In viewport coordinates of now, and the latest press of a button counts.
  settle();
  graphics_window_proc(g.window, WM_LBUTTONDOWN, MK_LBUTTON, point(60, 70));
  graphics_window_proc(g.window, WM_LBUTTONUP, 0, point(61, 71));
  graphics_window_proc(g.window, WM_LBUTTONDOWN, MK_LBUTTON, point(100, 80));
  g.viewport_left = 40;
  g.viewport_top = 30;
  report_mouse("mouse.viewport");
  g.viewport_left = 0;
  g.viewport_top = 0;
  settle();
  for (int button : {-1, 3}) {
    int x = 9, y = 9;
    const std::string key = "mouse.bad_button." + report::num(button);
    report::line(key + ".clicked", report::num(mouse_clicked(button)));
    report::line(key + ".clicked_error", report::num(graphics_result()));
    report::line(key + ".take", report::num(take_mouse_click(button, x, y)) + "@" + report::num(x) +
                                    "," + report::num(y));
    report::line(key + ".take_error", report::num(graphics_result()));
  }

  // delay: the timer is gone afterwards, and what was pending (keys, a
  // paint) was dispatched during the wait.
  for (int ms : {1, 30}) {
    settle();
    const std::string key = "delay." + report::num(ms);
    PostMessageA(g.window, WM_KEYDOWN, VK_UP, key_lparam(0x48, true));
    PostMessageA(g.window, WM_CHAR, 'd', 1);
    InvalidateRect(g.window, nullptr, FALSE);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    delay(ms);
    const double took = since(start);
    report::line(key + ".error", report::num(graphics_result()));
    report::line(key + ".at_least_requested", took >= ms - 1 ? "yes" : "no");
    report::line(key + ".at_least_shortest_timer", took >= 9 ? "yes" : "no");
    report::line(key + ".timer_elapsed", report::num(g.timer_elapsed));
    report::line(key + ".timer_left", report::num(KillTimer(g.window, 1)));
    report::line(key + ".queue", queue_contents());
    RECT update;
    report::line(key + ".update_left", report::num(GetUpdateRect(g.window, &update, FALSE)));
  }
  settle();
  PostMessageA(g.window, WM_CHAR, 'n', 1);
  delay(0);
  report::line("delay.0.error", report::num(graphics_result()));
  report::line("delay.0.queue", queue_contents());
  settle();
  PostMessageA(g.window, WM_CHAR, 'm', 1);
  delay(-1);
  report::line("delay.negative.error", report::num(graphics_result()));
  report::line("delay.negative.queue", queue_contents());
  settle();
  {
    SetTimer(g.window, 7, 20, nullptr);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    delay(5000);
    report::line("delay.other_timer.ended_early", since(start) < 2500 ? "yes" : "no");
    report::line("delay.other_timer.kill_7", report::num(KillTimer(g.window, 7)));
    report::line("delay.other_timer.kill_1", report::num(KillTimer(g.window, 1)));
  }

  // The quit message while a key is awaited: 0, 1400, posted again.
  settle();
  PostQuitMessage(0);
  report::line("quit.read_key", report::num(read_key()));
  report::line("quit.error", report::num(graphics_result()));
  report::line("quit.window", report::num(IsWindow(g.window)));
  report::line("quit.pending", report::num(quit_pending()));

  // The window closed while a key is awaited.
  settle();
  PostMessageA(g.window, WM_CLOSE, 0, 0);
  PostMessageA(g.window, WM_CHAR, 'z', 1);
  report::line("closed.read_key", report::num(read_key()));
  report::line("closed.error", report::num(graphics_result()));
  report::line("closed.window", report::num(IsWindow(g.window)));
  report::line("closed.close", report::num(close_graphics()));
  report::line("closed.quit_pending", report::num(quit_pending()));
  report::line("closed.key_waiting", report::num(key_waiting()));
  report::line("closed.key_waiting_error", report::num(graphics_result()));
  return 0;
}
