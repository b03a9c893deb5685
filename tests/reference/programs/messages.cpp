// The messages a window procedure sees, in order, for the life of one
// window: registering, creating, showing, updating, invalidating and
// destroying it, and the order in which posted, sent, paint, timer and quit
// messages come out of the queue.  Only messages of the subset are logged
// (the system may send others, which a program of the subset never names).
#include <windows.h>

#include <stdio.h>

#include "report.h"

namespace {

std::string phase = "register";
int counter = 0;

void set_phase(const char* name) {
  phase = name;
  counter = 0;
}

void log(const std::string& text) {
  char key[64];
  snprintf(key, sizeof key, "%s.%02d", phase.c_str(), counter++);
  report::line(key, text);
}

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

// Window position flags (WINDOWPOS.flags) that Win32 documents.
constexpr UINT kSwpNoSize = 0x0001;
constexpr UINT kSwpNoMove = 0x0002;
constexpr UINT kSwpDocumented = 0x07FF | 0x2000 | 0x4000;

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
      text += w == 1 ? " whole" : " region";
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

LRESULT CALLBACK window_proc(HWND window, UINT m, WPARAM w, LPARAM l) {
  const std::string text = describe(window, m, w, l);
  if (!text.empty()) log(text);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    log(std::string("  BeginPaint dc=") + (dc ? "ok" : "null") +
        " erase=" + report::num(ps.fErase) + " rect=" + rect_text(ps.rcPaint));
    EndPaint(window, &ps);
    return 0;
  }
  if (m == WM_USER + 5) return 55;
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
  report::line("unregister", report::num(UnregisterClassA("reference_messages", nullptr)));
  return 0;
}
