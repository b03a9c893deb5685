// Window classes and windows: registration, creation with its synchronous
// messages, show/update/destroy, client and frame sizes, the client surface
// the window's context draws into, painting state (update area, BeginPaint)
// and GetDC.  Default message handling (DefWindowProcA) lives here too,
// since it is mostly about a window's own state.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/last_error.h"
#include "core/screen.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "user/user.h"
#include "zorvic/trace.h"

namespace zorvic::user {
namespace {

constexpr DWORD kErrorResourceNameNotFound = 1813;
constexpr int kCaption = 19;  // caption bar height, its bottom line included

struct Insets {
  int left, top, right, bottom;
};

// The non-client frame of a style.  Overlapped windows always have a
// caption, as Win32 gives them; a sizing frame is 4 pixels, a dialog frame
// 3, a thin border 1.
Insets insets_for(DWORD style) {
  if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION;
  int border = 0;
  if (style & WS_THICKFRAME)
    border = 4;
  else if (style & WS_DLGFRAME)
    border = 3;
  else if (style & WS_BORDER)
    border = 1;
  int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
  return {border, border + caption, border, border};
}

RECT client_of(const RECT& frame, DWORD style) {
  Insets in = insets_for(style);
  RECT r{frame.left + in.left, frame.top + in.top, frame.right - in.right,
         frame.bottom - in.bottom};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

int width_of(const RECT& r) {
  return r.right - r.left;
}
int height_of(const RECT& r) {
  return r.bottom - r.top;
}
bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct State {
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM next_atom = 0xC000;    // Win32's range for registered class atoms
  std::vector<HWND> windows;  // creation order
  HWND active = nullptr;      // the active window, which also has the focus
  int busy = 0;               // depth of platform calls that may call procedures
  std::vector<HWND> dead;     // destroyed windows whose records wait for busy == 0
};

State& state() {
  static State* s = new State;  // never destroyed: windows may be used during exit
  return *s;
}

WindowClass* find_class(LPCSTR name) {
  if (!name) return nullptr;
  auto value = reinterpret_cast<uintptr_t>(name);
  for (auto& c : state().classes) {
    if (value < 0x10000 ? c->atom == value : strcasecmp(c->name.c_str(), name) == 0) return c.get();
  }
  return nullptr;
}

LPARAM lparam_of_handle(const void* h) {
  return static_cast<LPARAM>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)));
}
WPARAM wparam_of_handle(const void* h) {
  return static_cast<WPARAM>(reinterpret_cast<uintptr_t>(h));
}

// Gives the client surface a new size.  Pixels that stay inside keep their
// value, new ones are black until the window erases or paints them.  Runs
// on the program's thread, under the lock the display's copy takes.
void resize_client(Window* w, int width, int height) {
  Surface& c = w->client;
  if (c.width == width && c.height == height && (c.pixels || width * height == 0)) return;
  std::unique_ptr<uint32_t[]> fresh;
  if (width > 0 && height > 0) fresh.reset(new uint32_t[static_cast<size_t>(width) * height]());
  {
    std::lock_guard<std::mutex> lock(display::surface_mutex());
    int keep_w = std::min(width, c.width), keep_h = std::min(height, c.height);
    for (int y = 0; y < keep_h && c.pixels; ++y)
      std::memcpy(fresh.get() + static_cast<size_t>(y) * width, c.row(y),
                  sizeof(uint32_t) * keep_w);
    w->pixels.swap(fresh);
    c.pixels = w->pixels.get();
    c.width = width;
    c.height = height;
    c.pitch = width;
    c.touch();
  }
  display::client_resized(w->shown, width, height);
}

void invalidate_all(Window* w, bool erase) {
  w->invalid = true;
  w->invalid_rect = RECT{0, 0, w->client.width, w->client.height};
  if (erase) w->erase_pending = true;
}

void activate(Window* w) {
  State& s = state();
  if (s.active == w->self) return;
  HWND previous = s.active;
  if (Window* old = get_window(previous)) {
    send(old, WM_NCACTIVATE, FALSE, 0);
    send(old, WM_ACTIVATE, WA_INACTIVE, lparam_of_handle(w->self));
    send(old, WM_KILLFOCUS, wparam_of_handle(w->self), 0);
  } else {
    send(w, WM_ACTIVATEAPP, TRUE, 0);
  }
  if (w->dead) return;  // destroyed by a procedure meanwhile
  s.active = w->self;
  send(w, WM_NCACTIVATE, TRUE, 0);
  send(w, WM_ACTIVATE, WA_ACTIVE, lparam_of_handle(previous));
  send(w, WM_SETFOCUS, wparam_of_handle(previous), 0);
}

// Deactivation when the active window is hidden or destroyed; no other
// window is activated in its place, so the application loses activation.
void deactivate(Window* w) {
  State& s = state();
  if (s.active != w->self) return;
  send(w, WM_NCACTIVATE, FALSE, 0);
  send(w, WM_ACTIVATE, WA_INACTIVE, 0);
  send(w, WM_ACTIVATEAPP, FALSE, 0);
  s.active = nullptr;
  send(w, WM_KILLFOCUS, 0, 0);
}

// The frame of a maximised window: the client area covers the screen below
// the caption, the borders lie outside the screen.
RECT maximized_frame(DWORD style) {
  ScreenSize screen = screen_size();
  Insets in = insets_for(style);
  return RECT{-in.left, -in.left, screen.width + in.right, screen.height + in.bottom};
}

void move_to(Window* w, const RECT& frame) {
  w->frame = frame;
  w->client_area = client_of(frame, w->style);
  resize_client(w, width_of(w->client_area), height_of(w->client_area));
}

void show(Window* w, bool maximized, bool activating) {
  bool showing = !w->visible;
  RECT target = maximized ? maximized_frame(w->style) : (w->maximized ? w->normal_frame : w->frame);
  bool state_change = maximized != w->maximized;
  if (!showing && !state_change && same_rect(target, w->frame)) {
    if (activating) activate(w);
    return;
  }
  bool resized = width_of(target) != width_of(w->frame) ||
                 height_of(target) != height_of(w->frame) || showing || state_change;
  bool moved = target.left != w->frame.left || target.top != w->frame.top || showing;

  if (showing) send(w, WM_SHOWWINDOW, TRUE, 0);
  LowRecord<WINDOWPOS> pos;
  pos->hwnd = w->self;
  pos->x = target.left;
  pos->y = target.top;
  pos->cx = width_of(target);
  pos->cy = height_of(target);
  pos->flags = (showing ? kSwpShowWindow : 0) | (resized ? 0 : kSwpNoSize) |
               (moved ? 0 : kSwpNoMove) | (activating ? 0 : kSwpNoActivate);
  send(w, WM_WINDOWPOSCHANGING, 0, pos.lparam());

  if (maximized && !w->maximized) w->normal_frame = w->frame;
  w->maximized = maximized;
  w->style =
      (w->style & ~static_cast<DWORD>(WS_MAXIMIZE)) | WS_VISIBLE | (maximized ? WS_MAXIMIZE : 0);
  move_to(w, target);
  w->visible = true;
  display::show_window(w->shown, true, maximized);

  if (activating) activate(w);
  send(w, WM_NCPAINT, 1, 0);
  invalidate_all(w, true);
  send(w, WM_ERASEBKGND, wparam_of_handle(w->dc), 0);
  w->erase_pending = false;
  send(w, WM_WINDOWPOSCHANGED, 0, pos.lparam());
}

void hide(Window* w, bool destroying) {
  if (!w->visible) return;
  if (!destroying) send(w, WM_SHOWWINDOW, FALSE, 0);
  LowRecord<WINDOWPOS> pos;
  pos->hwnd = w->self;
  pos->x = w->frame.left;
  pos->y = w->frame.top;
  pos->cx = width_of(w->frame);
  pos->cy = height_of(w->frame);
  pos->flags = kSwpHideWindow | kSwpNoSize | kSwpNoMove | kSwpNoZOrder | kSwpNoActivate;
  send(w, WM_WINDOWPOSCHANGING, 0, pos.lparam());
  w->visible = false;
  w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  w->invalid = false;
  display::show_window(w->shown, false, w->maximized);
  send(w, WM_WINDOWPOSCHANGED, 0, pos.lparam());
  deactivate(w);
}

// Frees everything of a window once its last message has been sent.
void retire(Window* w) {
  State& s = state();
  HWND hwnd = w->self;
  if (s.active == hwnd) s.active = nullptr;
  display::close_window(w->shown);
  w->shown = nullptr;
  forget_window_messages(hwnd);
  if (w->dc) gdi::destroy_window_dc(w->dc);
  w->dc = nullptr;
  if (w->window_class) w->window_class->windows--;
  s.windows.erase(std::remove(s.windows.begin(), s.windows.end(), hwnd), s.windows.end());
  {
    // The display thread no longer sees the window (close_window), so the
    // surface may go without the lock; taking it keeps that obvious.
    std::lock_guard<std::mutex> lock(display::surface_mutex());
    w->client.pixels = nullptr;
  }
  w->dead = true;
  if (s.busy == 0)
    handles::remove(hwnd);
  else
    s.dead.push_back(hwnd);
}

}  // namespace

Busy::Busy() {
  ++state().busy;
}

Busy::~Busy() {
  State& s = state();
  if (--s.busy > 0) return;
  std::vector<HWND> dead;
  dead.swap(s.dead);
  for (HWND h : dead) handles::remove(h);
}

Window* get_window(HWND hwnd) {
  Window* w = handles::get_as<Window>(hwnd, Kind::window);
  return w && !w->dead ? w : nullptr;
}

LRESULT send(Window* w, UINT message, WPARAM wparam, LPARAM lparam) {
  if (w->dead) return 0;
  return w->proc(w->self, message, wparam, lparam);
}

Window* find_invalid(HWND filter) {
  for (HWND h : state().windows) {
    Window* w = get_window(h);
    if (w && w->visible && w->invalid && (!filter || filter == h)) return w;
  }
  return nullptr;
}

void apply_display_size(Window* w, int width, int height) {
  if (width == w->client.width && height == w->client.height) return;
  w->client_area.right = w->client_area.left + width;
  w->client_area.bottom = w->client_area.top + height;
  Insets in = insets_for(w->style);
  w->frame = RECT{w->client_area.left - in.left, w->client_area.top - in.top,
                  w->client_area.right + in.right, w->client_area.bottom + in.bottom};
  resize_client(w, width, height);
  invalidate_all(w, true);
}

}  // namespace zorvic::user

using namespace zorvic;
using zorvic::user::Window;

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  ATOM atom = 0;
  auto& s = user::state();
  auto name_is_text = [](LPCSTR n) { return n && reinterpret_cast<uintptr_t>(n) >= 0x10000; };
  if (!wc || !wc->lpfnWndProc || !name_is_text(wc->lpszClassName) || !*wc->lpszClassName) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else if (user::find_class(wc->lpszClassName)) {
    set_last_error(ERROR_CLASS_ALREADY_EXISTS);
  } else {
    auto c = std::make_unique<user::WindowClass>();
    c->record = *wc;
    c->name = wc->lpszClassName;
    c->record.lpszClassName = c->name.c_str();
    c->record.lpszMenuName = nullptr;  // menus are not part of the subset
    c->atom = atom = s.next_atom++;
    s.classes.push_back(std::move(c));
  }
  if (trace::active())
    trace::Call("RegisterClassA").text(wc ? wc->lpszClassName : nullptr).ret_num(atom);
  return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE instance) {
  BOOL ok = FALSE;
  user::WindowClass* c = user::find_class(class_name);
  if (!c) {
    set_last_error(ERROR_CLASS_DOES_NOT_EXIST);
  } else if (c->windows > 0) {
    set_last_error(ERROR_CLASS_HAS_WINDOWS);
  } else {
    auto& list = user::state().classes;
    list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
    ok = TRUE;
  }
  if (trace::active())
    trace::Call("UnregisterClassA").text(class_name).handle(instance).ret_num(ok);
  return ok;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursor_name) {
  // Cursors are never drawn: a standard cursor is an opaque constant (kind
  // bits zero, so the handle table never takes it for one of its objects).
  HCURSOR cursor = nullptr;
  auto id = reinterpret_cast<uintptr_t>(cursor_name);
  if (!instance && id != 0 && id < 0x10000)
    cursor = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x0F000000u | id));
  else
    set_last_error(user::kErrorResourceNameNotFound);
  if (trace::active())
    trace::Call("LoadCursorA")
        .handle(instance)
        .text(cursor_name)
        .ret_hex(reinterpret_cast<uintptr_t>(cursor));
  return cursor;
}

HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  user::Busy busy;
  HWND result = nullptr;
  auto trace_it = [&] {
    if (trace::active())
      trace::Call("CreateWindowExA")
          .hex(ex_style)
          .text(class_name)
          .text(window_name)
          .hex(style)
          .num(x)
          .num(y)
          .num(width)
          .num(height)
          .handle(parent)
          .handle(menu)
          .handle(instance)
          .hex(reinterpret_cast<uintptr_t>(param))
          .ret_handle(result);
  };
  user::WindowClass* cls = user::find_class(class_name);
  if (!cls) {
    set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
    trace_it();
    return nullptr;
  }
  ScreenSize screen = screen_size();
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = screen.width * 3 / 4;
    height = screen.height * 3 / 4;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);

  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  HWND hwnd = static_cast<HWND>(handles::add(Kind::window, std::move(owned)));
  if (!hwnd) {
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    trace_it();
    return nullptr;
  }
  w->self = hwnd;
  w->window_class = cls;
  w->proc = cls->record.lpfnWndProc;
  w->title = window_name ? window_name : "";
  bool visible_at_once = style & WS_VISIBLE;
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE);
  w->ex_style = ex_style;
  w->frame = RECT{x, y, x + width, y + height};
  w->normal_frame = w->frame;
  w->client_area = user::client_of(w->frame, w->style);
  user::resize_client(w, user::width_of(w->client_area), user::height_of(w->client_area));
  w->dc = gdi::create_window_dc(hwnd, &w->client);
  cls->windows++;
  user::state().windows.push_back(hwnd);

  display::WindowSpec wanted;
  wanted.title = w->title;
  wanted.x = x;
  wanted.y = y;
  wanted.width = w->client.width;
  wanted.height = w->client.height;
  std::string why;
  w->shown = display::open_window(wanted, &w->client,
                                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)), &why);
  if (!w->shown || !w->dc) {
    std::fprintf(stderr, "zorvic: the window \"%s\" cannot be created: %s\n", w->title.c_str(),
                 w->shown ? "no drawing context for it" : why.c_str());
    user::retire(w);
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    trace_it();
    return nullptr;
  }
  {
    user::LowRecord<MINMAXINFO> mmi;
    ScreenSize scr = screen_size();
    RECT max = user::maximized_frame(w->style);
    mmi->ptMaxSize = POINT{user::width_of(max), user::height_of(max)};
    mmi->ptMaxPosition = POINT{max.left, max.top};
    mmi->ptMinTrackSize = POINT{112, 27};
    mmi->ptMaxTrackSize = POINT{scr.width + 12, scr.height + 12};
    user::send(w, WM_GETMINMAXINFO, 0, mmi.lparam());
  }
  user::LowRecord<CREATESTRUCTA> cs;
  cs->lpCreateParams = param;
  cs->hInstance = instance;
  cs->hMenu = menu;
  cs->hwndParent = parent;
  cs->cy = height;
  cs->cx = width;
  cs->y = y;
  cs->x = x;
  cs->style = static_cast<LONG>(style);
  cs->lpszName = window_name;
  cs->lpszClass = class_name;
  cs->dwExStyle = ex_style;
  bool refused = false;
  if (!user::send(w, WM_NCCREATE, 0, cs.lparam())) {
    user::send(w, WM_NCDESTROY, 0, 0);
    refused = true;
  } else {
    {
      user::LowRecord<RECT> rect;
      *rect = w->frame;
      user::send(w, WM_NCCALCSIZE, FALSE, rect.lparam());
    }
    if (user::send(w, WM_CREATE, 0, cs.lparam()) == -1) {
      user::send(w, WM_DESTROY, 0, 0);
      user::send(w, WM_NCDESTROY, 0, 0);
      refused = true;
    }
  }
  if (w->dead) {
    // The procedure destroyed the window while it was being created.
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    trace_it();
    return nullptr;
  }
  if (refused) {
    // As Win32: the last-error code stays what the window procedure left.
    user::retire(w);
    trace_it();
    return nullptr;
  }
  result = hwnd;
  if (visible_at_once) user::show(w, (style & WS_MAXIMIZE) != 0, true);
  trace_it();
  return result;
}

BOOL WINAPI ShowWindow(HWND hwnd, int command) {
  user::Busy busy;
  BOOL was_visible = FALSE;
  Window* w = user::get_window(hwnd);
  if (!w) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  } else {
    was_visible = w->visible ? TRUE : FALSE;
    switch (command) {
      case SW_HIDE:
        user::hide(w, false);
        break;
      case SW_SHOWMAXIMIZED:
        user::show(w, true, true);
        break;
      case SW_SHOWNOACTIVATE:
        user::show(w, w->maximized, false);
        break;
      case SW_SHOW:
        user::show(w, w->maximized, true);
        break;
      // Minimising is not modelled: the window is shown as it is.
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
        user::show(w, w->maximized, false);
        break;
      default:
        user::show(w, false, true);
        break;  // SW_SHOWNORMAL, SW_RESTORE, ...
    }
  }
  if (trace::active()) trace::Call("ShowWindow").handle(hwnd).num(command).ret_num(was_visible);
  return was_visible;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
  user::Busy busy;
  Window* w = user::get_window(hwnd);
  BOOL ok = FALSE;
  if (!w) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  } else {
    if (w->visible && w->invalid) user::send(w, WM_PAINT, 0, 0);
    ok = TRUE;
  }
  if (trace::active()) trace::Call("UpdateWindow").handle(hwnd).ret_num(ok);
  return ok;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  user::Busy busy;
  Window* w = user::get_window(hwnd);
  BOOL ok = FALSE;
  if (!w || w->destroying) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  } else {
    w->destroying = true;
    user::hide(w, true);
    user::send(w, WM_DESTROY, 0, 0);
    user::send(w, WM_NCDESTROY, 0, 0);
    user::retire(w);
    ok = TRUE;
  }
  if (trace::active()) trace::Call("DestroyWindow").handle(hwnd).ret_num(ok);
  return ok;
}

BOOL WINAPI IsWindow(HWND hwnd) {
  BOOL ok = user::get_window(hwnd) ? TRUE : FALSE;
  if (trace::active()) trace::Call("IsWindow").handle(hwnd).ret_num(ok);
  return ok;
}

namespace {

// GetClientRect and GetWindowRect: one rectangle of a live window.
BOOL copy_window_rect(const char* name, HWND hwnd, LPRECT rect, RECT (*pick)(const Window&)) {
  Window* w = user::get_window(hwnd);
  BOOL ok = FALSE;
  if (!w)
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  else if (!rect)
    set_last_error(ERROR_INVALID_PARAMETER);
  else {
    *rect = pick(*w);
    ok = TRUE;
  }
  if (trace::active()) trace::Call(name).handle(hwnd).rect(ok ? rect : nullptr).ret_num(ok);
  return ok;
}

}  // namespace

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  return copy_window_rect("GetClientRect", hwnd, rect, [](const Window& w) {
    return RECT{0, 0, w.client.width, w.client.height};
  });
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  return copy_window_rect("GetWindowRect", hwnd, rect, [](const Window& w) { return w.frame; });
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  user::Busy busy;
  Window* w = user::get_window(hwnd);
  HDC hdc = nullptr;
  if (!w) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  } else if (!paint) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else {
    BOOL erase = FALSE;
    if (w->erase_pending) {
      w->erase_pending = false;
      erase = user::send(w, WM_ERASEBKGND, user::wparam_of_handle(w->dc), 0) == 0;
    }
    if (w->dead) {  // the erase destroyed the window
      set_last_error(ERROR_INVALID_WINDOW_HANDLE);
      if (trace::active()) trace::Call("BeginPaint").handle(hwnd).rect(nullptr).ret_handle(nullptr);
      return nullptr;
    }
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = w->dc;
    paint->fErase = erase;
    if (w->invalid) paint->rcPaint = w->invalid_rect;
    w->invalid = false;
    hdc = w->dc;
  }
  if (trace::active())
    trace::Call("BeginPaint").handle(hwnd).rect(hdc ? &paint->rcPaint : nullptr).ret_handle(hdc);
  return hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  Window* w = user::get_window(hwnd);
  BOOL ok = w ? TRUE : FALSE;
  if (!ok) set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  // As Win32 releases a common context at the end of a paint, the window's
  // context goes back to its stock selections and default attributes
  // (objects whose deletion waited for it go now); a CS_OWNDC class keeps
  // them.  Between BeginPaint and EndPaint, and through GetDC, the
  // selections persist.
  if (w && w->dc && !(w->window_class->record.style & CS_OWNDC))
    if (gdi::DeviceContext* dc = gdi::get_dc(w->dc)) {
      Surface* client = dc->surface;  // a window context always draws into its window
      gdi::release_selections(*dc);
      gdi::select_defaults(*dc);
      dc->surface = client;
    }
  if (trace::active())
    trace::Call("EndPaint").handle(hwnd).handle(paint ? paint->hdc : nullptr).ret_num(ok);
  return ok;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  BOOL ok = TRUE;
  auto mark = [&](Window* w) {
    RECT r{0, 0, w->client.width, w->client.height};
    if (rect)
      r = RECT{std::max<LONG>(rect->left, 0), std::max<LONG>(rect->top, 0),
               std::min(rect->right, r.right), std::min(rect->bottom, r.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (w->invalid) {
      RECT& u = w->invalid_rect;
      u = RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
               std::max(u.bottom, r.bottom)};
    } else {
      w->invalid = true;
      w->invalid_rect = r;
    }
    if (erase) w->erase_pending = true;
  };
  if (!hwnd) {
    for (HWND h : user::state().windows)
      if (Window* w = user::get_window(h)) mark(w);
  } else if (Window* w = user::get_window(hwnd)) {
    mark(w);
  } else {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    ok = FALSE;
  }
  if (trace::active()) trace::Call("InvalidateRect").handle(hwnd).rect(rect).num(erase).ret_num(ok);
  return ok;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = user::get_window(hwnd);
  BOOL ok = FALSE;
  if (!w) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  } else {
    ok = TRUE;
    RECT& u = w->invalid_rect;
    if (!rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right &&
                  rect->bottom >= u.bottom)) {
      w->invalid = false;
    } else if (w->invalid) {
      // The update area is kept as one rectangle: a band cut off one edge
      // shrinks it; any other hole leaves it whole.
      if (rect->left <= u.left && rect->right >= u.right) {
        if (rect->top <= u.top && rect->bottom > u.top)
          u.top = rect->bottom;
        else if (rect->bottom >= u.bottom && rect->top < u.bottom)
          u.bottom = rect->top;
      } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
        if (rect->left <= u.left && rect->right > u.left)
          u.left = rect->right;
        else if (rect->right >= u.right && rect->left < u.right)
          u.right = rect->left;
      }
      if (u.right <= u.left || u.bottom <= u.top) w->invalid = false;
    }
    if (!w->invalid) w->erase_pending = false;
  }
  if (trace::active()) trace::Call("ValidateRect").handle(hwnd).rect(rect).ret_num(ok);
  return ok;
}

HDC WINAPI GetDC(HWND hwnd) {
  Window* w = user::get_window(hwnd);
  HDC hdc = w ? w->dc : nullptr;
  // No context for the whole screen exists in the subset: GetDC(NULL) fails too.
  if (!w) set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  if (trace::active()) trace::Call("GetDC").handle(hwnd).ret_handle(hdc);
  return hdc;
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
  Window* w = user::get_window(hwnd);
  int released = (w && hdc && w->dc == hdc) ? 1 : 0;
  if (trace::active()) trace::Call("ReleaseDC").handle(hwnd).handle(hdc).ret_num(released);
  return released;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  user::Busy busy;
  LRESULT result = 0;
  Window* w = user::get_window(hwnd);
  if (w) {
    auto record = [lparam](auto* type) {
      auto* p =
          reinterpret_cast<decltype(type)>(static_cast<uintptr_t>(static_cast<uint32_t>(lparam)));
      return user::low_holds(p, sizeof *p) ? p : nullptr;
    };
    switch (message) {
      case WM_CLOSE:
        DestroyWindow(hwnd);
        break;
      case WM_ERASEBKGND:
        if (HBRUSH brush = w->window_class ? w->window_class->record.hbrBackground : nullptr) {
          RECT r{0, 0, w->client.width, w->client.height};
          FillRect(reinterpret_cast<HDC>(static_cast<uintptr_t>(wparam)), &r, brush);
          result = 1;
        }
        break;
      case WM_WINDOWPOSCHANGED:
        if (WINDOWPOS* pos = record(static_cast<WINDOWPOS*>(nullptr))) {
          if (!(pos->flags & user::kSwpNoSize))
            user::send(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                       MAKELONG(w->client.width, w->client.height));
          if (!(pos->flags & user::kSwpNoMove))
            user::send(w, WM_MOVE, 0,
                       MAKELONG(static_cast<WORD>(w->client_area.left),
                                static_cast<WORD>(w->client_area.top)));
        }
        break;
      case WM_NCCALCSIZE:
        // The first form (wParam FALSE): the window rectangle becomes the
        // client rectangle.
        if (!wparam)
          if (RECT* r = record(static_cast<RECT*>(nullptr))) *r = user::client_of(*r, w->style);
        break;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        break;
      }
      case WM_NCCREATE:
      case WM_NCACTIVATE:
        result = TRUE;
        break;
      default:
        break;
    }
  }
  if (trace::active())
    trace::Call("DefWindowProcA")
        .handle(hwnd)
        .num(message)
        .unum(wparam)
        .num(lparam)
        .ret_num(result);
  return result;
}

}  // extern "C"
