// The messages a window procedure sees, in order, for the life of one
// window: registering, creating, showing, updating, invalidating and
// destroying it, and the order in which posted, sent, paint, timer and quit
// messages come out of the queue; then moving, sizing, maximising,
// minimising and restoring a window, the focus, the frame sizes of styles
// and the system metrics.  Only messages of the subset are logged (the
// system may send others, which a program of the subset never names).
#include <windows.h>

#include <stdio.h>

#include "report.h"

namespace {

std::string phase = "register";
int counter = 0;
// In the later phases a phase's messages make one line, "a | b | c", so
// that where the systems differ one key says how; and the update region of
// WM_NCPAINT is not described: what a move or size uncovers is the
// system's own region.
bool one_line = false;
std::string gathered;

void flush_phase() {
  if (one_line && !phase.empty()) report::line(phase + ".messages", gathered);
  gathered.clear();
}

void set_phase(const char* name) {
  flush_phase();
  phase = name;
  counter = 0;
}

void log(const std::string& text) {
  if (one_line) {
    gathered += (gathered.empty() ? "" : " | ") + text;
    return;
  }
  char key[64];
  snprintf(key, sizeof key, "%s.%02d", phase.c_str(), counter++);
  report::line(key, text);
}

// What the window procedure does with some messages itself, by phase.
bool handles_position_changed = false;
bool swallows_activate = false;

std::string lparam_text(LPARAM l) {
  return report::num(static_cast<long long>(l));
}

std::string point_text(LPARAM l) {
  return report::num(static_cast<SHORT>(LOWORD(l))) + "," +
         report::num(static_cast<SHORT>(HIWORD(l)));
}

std::string rect_text(const RECT& r) {
  return report::num(r.left) + "," + report::num(r.top) + "," + report::num(r.right) + "," +
         report::num(r.bottom);
}

const char* message_name(UINT m) {
  switch (m) {
    case WM_CREATE:
      return "WM_CREATE";
    case WM_DESTROY:
      return "WM_DESTROY";
    case WM_MOVE:
      return "WM_MOVE";
    case WM_SIZE:
      return "WM_SIZE";
    case WM_ACTIVATE:
      return "WM_ACTIVATE";
    case WM_SETFOCUS:
      return "WM_SETFOCUS";
    case WM_KILLFOCUS:
      return "WM_KILLFOCUS";
    case WM_PAINT:
      return "WM_PAINT";
    case WM_CLOSE:
      return "WM_CLOSE";
    case WM_QUIT:
      return "WM_QUIT";
    case WM_ERASEBKGND:
      return "WM_ERASEBKGND";
    case WM_SHOWWINDOW:
      return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP:
      return "WM_ACTIVATEAPP";
    case WM_GETMINMAXINFO:
      return "WM_GETMINMAXINFO";
    case WM_WINDOWPOSCHANGING:
      return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED:
      return "WM_WINDOWPOSCHANGED";
    case WM_NCCREATE:
      return "WM_NCCREATE";
    case WM_NCDESTROY:
      return "WM_NCDESTROY";
    case WM_NCCALCSIZE:
      return "WM_NCCALCSIZE";
    case WM_NCPAINT:
      return "WM_NCPAINT";
    case WM_NCACTIVATE:
      return "WM_NCACTIVATE";
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_KEYUP:
      return "WM_KEYUP";
    case WM_CHAR:
      return "WM_CHAR";
    case WM_TIMER:
      return "WM_TIMER";
    case WM_MOUSEMOVE:
      return "WM_MOUSEMOVE";
    case WM_PALETTECHANGED:
      return "WM_PALETTECHANGED";
    default:
      break;
  }
  return nullptr;
}

int create_param = 0;

// Window position flags (WINDOWPOS.flags) that Win32 documents, and those
// the system adds to the records it sends: the client area kept its size
// (0x0800), its place (0x1000); the window changed state (0x8000).
constexpr UINT kSwpNoSize = 0x0001;
constexpr UINT kSwpNoMove = 0x0002;
constexpr UINT kSwpDocumented = 0x07FF | 0x2000 | 0x4000 | 0x0800 | 0x1000 | 0x8000;

// The parameters of a message that do not change from run to run.
std::string describe(HWND window, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_USER && m < WM_USER + 100) {
    return "WM_USER+" + report::num(m - WM_USER) + " " + report::num(static_cast<long long>(w)) +
           " " + lparam_text(l);
  }
  const char* name = message_name(m);
  if (!name) return "";
  std::string text = name;
  switch (m) {
    case WM_NCCREATE:
    case WM_CREATE: {
      const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(l);
      text += " " + report::num(cs->x) + "," + report::num(cs->y) + " " + report::num(cs->cx) +
              "x" + report::num(cs->cy) + " style=" + report::hex(static_cast<DWORD>(cs->style)) +
              " param=" + (cs->lpCreateParams == &create_param ? "ok" : "other") +
              " class=" + (cs->lpszClass ? cs->lpszClass : "null") +
              " name=" + (cs->lpszName ? cs->lpszName : "null");
      break;
    }
    case WM_NCCALCSIZE:
    case WM_SHOWWINDOW:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_TIMER:
      text += " " + report::num(static_cast<long long>(w));
      if (m == WM_SHOWWINDOW) text += " " + lparam_text(l);
      break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
      // The position and size only where the flags do not say to ignore
      // them, and only the documented flags (the system may add its own).
      const WINDOWPOS* p = reinterpret_cast<const WINDOWPOS*>(l);
      if (!(p->flags & kSwpNoMove)) text += " pos=" + report::num(p->x) + "," + report::num(p->y);
      if (!(p->flags & kSwpNoSize))
        text += " size=" + report::num(p->cx) + "x" + report::num(p->cy);
      text += " flags=" + report::hex(p->flags & kSwpDocumented, 4);
      if (p->hwnd != window) text += " other-window";
      break;
    }
    case WM_ACTIVATE:
      text += " " + report::num(LOWORD(w)) + " minimized=" + report::num(HIWORD(w)) +
              " other=" + (l ? "window" : "null");
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      text += std::string(" other=") + (w ? "window" : "null");
      break;
    case WM_NCPAINT:
      if (!one_line) text += w == 1 ? " whole" : " region";
      break;
    case WM_ERASEBKGND:
      text += w ? " dc" : " null";
      break;
    case WM_SIZE:
      text += " " + report::num(static_cast<long long>(w)) + " " + report::num(LOWORD(l)) + "x" +
              report::num(HIWORD(l));
      break;
    case WM_MOVE:
      text += " " + point_text(l);
      break;
    default:
      break;
  }
  return text;
}

// The handle a window procedure was called with for WM_USER + 12.
HWND called_with = nullptr;

LRESULT CALLBACK window_proc(HWND window, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 12) {
    called_with = window;
    return 12;
  }
  const std::string text = describe(window, m, w, l);
  // Moving a window under the pointer gives mouse messages that depend on
  // where the pointer happens to be.
  if (!text.empty() && !(one_line && m == WM_MOUSEMOVE)) log(text);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    log(std::string("  BeginPaint dc=") + (dc ? "ok" : "null") +
        " erase=" + report::num(ps.fErase) + " rect=" + rect_text(ps.rcPaint));
    EndPaint(window, &ps);
    return 0;
  }
  if (m == WM_USER + 5) return 55;
  if (handles_position_changed && m == WM_WINDOWPOSCHANGED) return 0;
  if (swallows_activate && m == WM_ACTIVATE) return 0;
  return DefWindowProcA(window, m, w, l);
}

std::string message_text(const MSG& msg, HWND window) {
  std::string who = msg.hwnd == window ? "window" : (msg.hwnd ? "other" : "null");
  std::string text = describe(window, msg.message, msg.wParam, msg.lParam);
  if (text.empty()) text = "unlisted";
  if (msg.message == WM_QUIT) text += " " + report::num(static_cast<long long>(msg.wParam));
  return who + " " + text;
}

// Takes every message now in the queue, logging and dispatching each;
// messages the subset does not name are dispatched without a line.
void drain(HWND window) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!describe(window, msg.message, msg.wParam, msg.lParam).empty())
      log("got " + message_text(msg, window));
    DispatchMessageA(&msg);
  }
}

// Takes every message now in the queue, dispatching each and logging only
// the paints (see window_proc for the mouse).
void drain_paints(HWND window) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT) log("got " + message_text(msg, window));
    DispatchMessageA(&msg);
  }
}

std::string window_state(HWND w) {
  RECT frame, client;
  GetWindowRect(w, &frame);
  GetClientRect(w, &client);
  return "frame=" + rect_text(frame) + " client=" + report::num(client.right) + "x" +
         report::num(client.bottom) + " visible=" + report::num(IsWindowVisible(w)) +
         " zoomed=" + report::num(IsZoomed(w)) + " iconic=" + report::num(IsIconic(w)) + " focus=" +
         (GetFocus() == w ? "window"
          : GetFocus()    ? "other"
                          : "null") +
         " active=" +
         (GetActiveWindow() == w ? "window"
          : GetActiveWindow()    ? "other"
                                 : "null");
}

// One step of the geometry phases: its messages on one line, then the
// window's state while it lives.
template <typename Step>
void step(const char* name, HWND w, Step work) {
  set_phase(name);
  work();
  set_phase("");
  if (IsWindow(w)) report::line(std::string(name) + ".state", window_state(w));
}

HWND make_window(const char* name) {
  return CreateWindowExA(0, "reference_messages", name, WS_OVERLAPPEDWINDOW, 10, 20, 200, 120,
                         nullptr, nullptr, nullptr, &create_param);
}

// A window handle with its upper 32 bits set (as a handle sign-extended
// from a 32-bit value is) names the same window: posting, filtering,
// timers, sending and dispatching with either form, and the form of the
// handle each gives back.
std::string form_of(HWND got, HWND plain, HWND wide) {
  return got == plain ? "plain" : got == wide ? "wide" : got ? "other" : "null";
}

void wide_handles(HWND w) {
  set_phase("wide");
  const HWND wide = reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(w) |
                                           (static_cast<UINT_PTR>(0xFFFFFFFFu) << 32));
  report::line("wide.is_window", report::num(IsWindow(wide)));
  MSG msg;
  struct Post {
    const char* name;
    HWND to, filter;
  };
  const Post posts[] = {{"post_wide_filter_plain", wide, w},
                        {"post_plain_filter_wide", w, wide},
                        {"post_wide_filter_wide", wide, wide},
                        {"post_wide_filter_any", wide, nullptr}};
  for (const Post& p : posts) {
    const std::string key = std::string("wide.") + p.name;
    report::arm();
    report::outcome(key + ".post", report::num(PostMessageA(p.to, WM_USER + 10, 1, 2)));
    msg = MSG{};
    report::arm();
    const BOOL got = PeekMessageA(&msg, p.filter, WM_USER + 10, WM_USER + 10, PM_REMOVE);
    report::outcome(key + ".peek", report::num(got) + " " + form_of(msg.hwnd, w, wide));
    while (PeekMessageA(&msg, nullptr, WM_USER + 10, WM_USER + 10, PM_REMOVE)) {
    }
  }
  // GetMessage with the wide form as its filter.
  PostMessageA(w, WM_USER + 10, 3, 4);
  msg = MSG{};
  const BOOL got = GetMessageA(&msg, wide, WM_USER + 10, WM_USER + 10);
  report::line("wide.get_filter_wide", report::num(got) + " " + form_of(msg.hwnd, w, wide));

  struct Timer {
    const char* name;
    HWND set, peek, kill;
  };
  const Timer timers[] = {{"set_wide", wide, w, w},
                          {"set_plain_kill_wide", w, w, wide},
                          {"set_wide_filter_wide", wide, wide, wide}};
  for (const Timer& t : timers) {
    const std::string key = std::string("wide.timer.") + t.name;
    report::arm();
    report::outcome(key + ".set",
                    report::num(static_cast<long long>(SetTimer(t.set, 77, 10, nullptr))));
    Sleep(40);
    msg = MSG{};
    const BOOL due = PeekMessageA(&msg, t.peek, WM_TIMER, WM_TIMER, PM_REMOVE);
    report::line(key + ".peek", report::num(due) + " " + form_of(msg.hwnd, w, wide) + " id " +
                                    report::num(static_cast<long long>(msg.wParam)));
    report::arm();
    report::outcome(key + ".kill", report::num(KillTimer(t.kill, 77)));
    report::arm();
    report::outcome(key + ".kill_again", report::num(KillTimer(w, 77)));
  }
  // Setting a timer again through the other form replaces it.
  SetTimer(w, 78, 10, nullptr);
  SetTimer(wide, 78, 10, nullptr);
  Sleep(40);
  int ticks = 0;
  while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ++ticks;
  report::line("wide.timer.replaced_ticks", report::num(ticks));
  const BOOL killed = KillTimer(w, 78);
  const BOOL killed_again = KillTimer(wide, 78);
  report::line("wide.timer.replaced_kill", report::num(killed) + " " + report::num(killed_again));

  called_with = nullptr;
  const LRESULT sent = SendMessageA(wide, WM_USER + 12, 0, 0);
  report::line("wide.send",
               report::num(static_cast<long long>(sent)) + " " + form_of(called_with, w, wide));
  called_with = nullptr;
  msg = MSG{wide, WM_USER + 12, 0, 0, 0, {0, 0}};
  const LRESULT dispatched = DispatchMessageA(&msg);
  report::line("wide.dispatch", report::num(static_cast<long long>(dispatched)) + " " +
                                    form_of(called_with, w, wide));
}

void geometry() {
  set_phase("");
  one_line = true;
  // A procedure that handles WM_WINDOWPOSCHANGED itself still gets WM_SIZE
  // and WM_MOVE the first time its window is shown.
  handles_position_changed = true;
  HWND w = make_window("geometry");
  step("first_show_handled", w, [&] { ShowWindow(w, SW_SHOWNORMAL); });
  handles_position_changed = false;
  step("hide", w, [&] { ShowWindow(w, SW_HIDE); });
  step("show_hidden", w, [&] { ShowWindow(w, SW_SHOW); });
  step("show_drain", w, [&] { drain_paints(w); });

  step("move", w, [&] { MoveWindow(w, 30, 40, 300, 200, TRUE); });
  step("move_drain", w, [&] { drain_paints(w); });
  step("move_no_repaint", w, [&] { MoveWindow(w, 50, 60, 300, 200, FALSE); });
  step("size_only", w,
       [&] { SetWindowPos(w, nullptr, 0, 0, 310, 210, SWP_NOMOVE | SWP_NOZORDER); });
  step("size_drain", w, [&] { drain_paints(w); });
  step("move_only", w, [&] { SetWindowPos(w, HWND_TOP, 70, 80, 0, 0, SWP_NOSIZE); });
  step("frame_changed", w, [&] {
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  });
  step("too_large", w,
       [&] { SetWindowPos(w, nullptr, 0, 0, 5000, 5000, SWP_NOMOVE | SWP_NOZORDER); });
  step("too_narrow", w, [&] { SetWindowPos(w, nullptr, 0, 0, 10, 60, SWP_NOMOVE | SWP_NOZORDER); });
  step("back", w, [&] { MoveWindow(w, 30, 40, 300, 200, TRUE); });
  step("back_drain", w, [&] { drain_paints(w); });

  POINT p = {5, 6};
  report::line("coordinates.client_to_screen", report::num(ClientToScreen(w, &p)) + " " +
                                                   report::num(p.x) + "," + report::num(p.y));
  report::line("coordinates.screen_to_client", report::num(ScreenToClient(w, &p)) + " " +
                                                   report::num(p.x) + "," + report::num(p.y));
  report::line("coordinates.foreground", GetForegroundWindow() == w ? "window"
                                         : GetForegroundWindow()    ? "other"
                                                                    : "null");

  step("maximize", w, [&] { ShowWindow(w, SW_SHOWMAXIMIZED); });
  step("maximize_drain", w, [&] { drain_paints(w); });
  step("restore_maximized", w, [&] { ShowWindow(w, SW_RESTORE); });
  step("restore_drain", w, [&] { drain_paints(w); });
  step("minimize", w, [&] { ShowWindow(w, SW_MINIMIZE); });
  step("restore_minimized", w, [&] { ShowWindow(w, SW_RESTORE); });
  step("destroy_geometry", w, [&] { DestroyWindow(w); });

  // Maximising a window that was never shown.
  HWND h = make_window("hidden_maximized");
  step("maximize_hidden", h, [&] { ShowWindow(h, SW_SHOWMAXIMIZED); });
  step("destroy_hidden_maximized", h, [&] { DestroyWindow(h); });

  // A procedure that does not pass WM_ACTIVATE on.
  swallows_activate = true;
  HWND a = make_window("no_activate");
  step("show_no_activate", a, [&] { ShowWindow(a, SW_SHOWNORMAL); });
  swallows_activate = false;
  step("set_focus", a, [&] { SetFocus(a); });
  step("destroy_no_activate", a, [&] { DestroyWindow(a); });
  one_line = false;

  set_phase("quit_posted");
  PostMessageA(nullptr, WM_QUIT, 5, 0);
  MSG msg;
  const BOOL quit = GetMessageA(&msg, nullptr, 0, 0);
  report::line("quit_posted.get", report::num(quit) + " " + message_text(msg, nullptr));
}

void metrics() {
  struct Metric {
    const char* name;
    int index;
  };
  const Metric list[] = {
      {"SM_CXSCREEN", SM_CXSCREEN},
      {"SM_CYSCREEN", SM_CYSCREEN},
      {"SM_CXFRAME", SM_CXFRAME},
      {"SM_CYFRAME", SM_CYFRAME},
      {"SM_CXBORDER", SM_CXBORDER},
      {"SM_CYBORDER", SM_CYBORDER},
      {"SM_CXDLGFRAME", SM_CXDLGFRAME},
      {"SM_CYDLGFRAME", SM_CYDLGFRAME},
      {"SM_CYCAPTION", SM_CYCAPTION},
      {"SM_CYMENU", SM_CYMENU},
      {"SM_CXSIZE", SM_CXSIZE},
      {"SM_CYSIZE", SM_CYSIZE},
      {"SM_CXICON", SM_CXICON},
      {"SM_CYICON", SM_CYICON},
      {"SM_CXSMICON", SM_CXSMICON},
      {"SM_CYSMICON", SM_CYSMICON},
      {"SM_CXCURSOR", SM_CXCURSOR},
      {"SM_CYCURSOR", SM_CYCURSOR},
      {"SM_CXMAXTRACK", SM_CXMAXTRACK},
      {"SM_CYMAXTRACK", SM_CYMAXTRACK},
      {"SM_CXMINTRACK", SM_CXMINTRACK},
      {"SM_CYMINTRACK", SM_CYMINTRACK},
      {"SM_CXMIN", SM_CXMIN},
      {"SM_CYMIN", SM_CYMIN},
      {"SM_CXMAXIMIZED", SM_CXMAXIMIZED},
      {"SM_CYMAXIMIZED", SM_CYMAXIMIZED},
      {"SM_CXFULLSCREEN", SM_CXFULLSCREEN},
      {"SM_CYFULLSCREEN", SM_CYFULLSCREEN},
      {"SM_CXMINIMIZED", SM_CXMINIMIZED},
      {"SM_CYMINIMIZED", SM_CYMINIMIZED},
      {"SM_CMOUSEBUTTONS", SM_CMOUSEBUTTONS},
      {"SM_MOUSEWHEELPRESENT", SM_MOUSEWHEELPRESENT},
      {"SM_CXDOUBLECLK", SM_CXDOUBLECLK},
      {"SM_CYDOUBLECLK", SM_CYDOUBLECLK},
      {"SM_CXVSCROLL", SM_CXVSCROLL},
      {"SM_CYHSCROLL", SM_CYHSCROLL},
      {"SM_CXEDGE", SM_CXEDGE},
      {"SM_CXSMSIZE", SM_CXSMSIZE},
      {"SM_CYSMCAPTION", SM_CYSMCAPTION},
      {"SM_CXDRAG", SM_CXDRAG},
      {"SM_CMONITORS", SM_CMONITORS},
      {"SM_CXVIRTUALSCREEN", SM_CXVIRTUALSCREEN},
      {"SM_unknown", 9999},
  };
  for (const Metric& m : list)
    report::line(std::string("metrics.") + m.name, report::num(GetSystemMetrics(m.index)));

  // The window rectangle of a 640 x 480 client area at (10,10), by style,
  // extended style and menu bar.
  struct Frame {
    const char* name;
    DWORD style, ex_style;
    BOOL menu;
  };
  const Frame frames[] = {
      {"overlappedwindow", WS_OVERLAPPEDWINDOW, 0, FALSE},
      {"overlappedwindow_menu", WS_OVERLAPPEDWINDOW, 0, TRUE},
      {"overlapped", WS_OVERLAPPED, 0, FALSE},
      {"caption", WS_CAPTION, 0, FALSE},
      {"caption_sysmenu", WS_CAPTION | WS_SYSMENU, 0, FALSE},
      {"popup", WS_POPUP, 0, FALSE},
      {"popup_border", WS_POPUP | WS_BORDER, 0, FALSE},
      {"popup_caption", WS_POPUP | WS_CAPTION, 0, FALSE},
      {"popup_dlgframe", WS_POPUP | WS_DLGFRAME, 0, FALSE},
      {"popupwindow", WS_POPUPWINDOW, 0, FALSE},
      {"child", WS_CHILD, 0, FALSE},
      {"child_border", WS_CHILD | WS_BORDER, 0, FALSE},
      {"overlappedwindow_clientedge", WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE, FALSE},
      {"overlappedwindow_windowedge", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, FALSE},
      {"overlappedwindow_tool", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, FALSE},
      {"popup_clientedge", WS_POPUP, WS_EX_CLIENTEDGE, FALSE},
      {"popup_staticedge", WS_POPUP, WS_EX_STATICEDGE, FALSE},
      {"popup_dlgmodalframe", WS_POPUP, WS_EX_DLGMODALFRAME, FALSE},
  };
  for (const Frame& f : frames) {
    RECT r = {10, 10, 650, 490};
    const BOOL ok = f.ex_style ? AdjustWindowRectEx(&r, f.style, f.menu, f.ex_style)
                               : AdjustWindowRect(&r, f.style, f.menu);
    report::line(std::string("adjust.") + f.name, report::num(ok) + " " + rect_text(r));
  }
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  WNDCLASSA c = {};
  c.lpfnWndProc = window_proc;
  c.lpszClassName = "reference_messages";
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  report::line("register.atom", RegisterClassA(&c) ? "nonzero" : "0");

  set_phase("create");
  HWND w = CreateWindowExA(0, "reference_messages", "messages", WS_OVERLAPPEDWINDOW, 10, 20, 200,
                           120, nullptr, nullptr, nullptr, &create_param);
  report::line("create.window", report::handle(w));
  RECT r;
  GetClientRect(w, &r);
  report::line("create.client", rect_text(r));
  GetWindowRect(w, &r);
  report::line("create.window_rect", rect_text(r));

  set_phase("show");
  report::line("show.result", report::num(ShowWindow(w, SW_SHOWNORMAL)));
  set_phase("show_again");
  report::line("show_again.result", report::num(ShowWindow(w, SW_SHOWNORMAL)));
  set_phase("update");
  report::line("update.result", report::num(UpdateWindow(w)));
  set_phase("update_again");
  UpdateWindow(w);  // nothing is invalid: no paint
  set_phase("drain_after_show");
  drain(w);

  set_phase("invalidate");
  const RECT a = {5, 6, 20, 30};
  const RECT b = {40, 10, 50, 12};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, TRUE);
  UpdateWindow(w);
  set_phase("invalidate_no_erase");
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);

  // Posted messages come out in the order they were posted, before the
  // paint; a filter takes a later one first; a sent message is handled at
  // once.
  set_phase("queue");
  PostMessageA(w, WM_USER + 1, 1, 10);
  PostMessageA(w, WM_USER + 2, 2, -20);
  PostMessageA(nullptr, WM_USER + 3, 3, 30);
  PostMessageA(w, WM_USER + 4, 4, 40);
  InvalidateRect(w, nullptr, FALSE);
  report::line("queue.send_result",
               report::num(static_cast<long long>(SendMessageA(w, WM_USER + 5, 5, 50))));
  MSG msg;
  BOOL got = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  log("peek_noremove " + report::num(got) + " " + message_text(msg, w));
  got = PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE);
  log("peek_filtered " + report::num(got) + " " + message_text(msg, w));
  got = PeekMessageA(&msg, w, WM_USER + 3, WM_USER + 3, PM_REMOVE);
  log("peek_thread_message_by_window " + report::num(got));
  drain(w);
  got = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
  log("empty " + report::num(got));

  // The quit message comes after every posted message, even those posted
  // after it, and before the paint.
  set_phase("quit");
  PostMessageA(w, WM_USER + 6, 6, 60);
  PostQuitMessage(7);
  PostMessageA(w, WM_USER + 7, 7, 70);
  InvalidateRect(w, nullptr, FALSE);
  drain(w);

  set_phase("get_quit");
  PostQuitMessage(9);
  const BOOL quit = GetMessageA(&msg, nullptr, 0, 0);
  log("get " + report::num(quit) + " " + message_text(msg, w));

  // A timer that fell due several times gives one message, after posted
  // ones.
  set_phase("timer");
  report::line("timer.set", report::num(static_cast<long long>(SetTimer(w, 42, 10, nullptr))));
  Sleep(60);
  PostMessageA(w, WM_USER + 8, 8, 80);
  drain(w);
  report::line("timer.kill", report::num(KillTimer(w, 42)));

  wide_handles(w);

  set_phase("close");
  SendMessageA(w, WM_CLOSE, 0, 0);  // the default handling destroys the window
  report::line("close.is_window", report::num(IsWindow(w)));

  // Messages posted to a window that is then destroyed never come out.
  set_phase("second");
  HWND second = CreateWindowExA(0, "reference_messages", "second", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                80, nullptr, nullptr, nullptr, nullptr);
  set_phase("destroy");
  PostMessageA(second, WM_USER + 9, 9, 90);
  report::line("destroy.result", report::num(DestroyWindow(second)));
  report::line("destroy.is_window", report::num(IsWindow(second)));
  set_phase("after_destroy");
  drain(second);

  geometry();
  metrics();
  report::line("unregister", report::num(UnregisterClassA("reference_messages", nullptr)));
  return 0;
}
