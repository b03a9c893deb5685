// Window classes and windows: registration, creation with its synchronous
// messages, show/hide/destroy, client and frame sizes and the client surface
// the window's context draws into; and the one place where the platform
// calls a window procedure, so that every such call reaches the trace.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include "core/code_page.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "core/screen.h"
#include "gdi/driver.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

// The non-client frame of a window made with a style: overlapped windows
// always have a caption, as Win32 gives them.
Insets insets_for(DWORD style, DWORD ex_style = 0) {
  if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION;
  return frame_insets(style, ex_style);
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

// A coordinate as Win32 keeps it: a sum past the int range stays at its end.
LONG saturated(long long v) {
  return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Whether the window's size is held within its tracking sizes, as Win32
// holds it: overlapped windows and windows with a sizing frame.  Other
// pop-ups may be as large as asked.
bool tracks_size(DWORD style) {
  return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
}

// The frame of a window placed at (x, y) with a size of cx by cy, both at
// least 0: a window that tracks its size gets no more than `max_track`.
RECT placed_frame(const CREATESTRUCTA& placed, DWORD style, POINT max_track) {
  long long cx = placed.cx, cy = placed.cy;
  if (tracks_size(style)) {
    cx = std::min<long long>(cx, std::max<LONG>(max_track.x, 0));
    cy = std::min<long long>(cy, std::max<LONG>(max_track.y, 0));
  }
  return RECT{placed.x, placed.y, saturated(placed.x + cx), saturated(placed.y + cy)};
}

// The largest client surface a window may have, the limits of a bitmap:
// 32767 pixels a side and 512 MiB.  A window asking for more (a pop-up,
// which tracks no size) cannot be made, as a bitmap that large cannot.
bool surface_size_ok(int width, int height) {
  return width <= 32767 && height <= 32767 &&
         static_cast<long long>(width) * height * 4 <= (512ll << 20);
}

// How deeply window creations nest (a window made inside the WM_CREATE of
// another, and so on): the creation one deeper fails before its procedure
// hears of it, and the windows already made are kept.
constexpr int kMaxCreationNesting = 65;

struct State {
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM next_atom = 0xC000;    // Win32's range for registered class atoms
  std::vector<HWND> windows;  // creation order
  std::vector<HWND> z_order;  // top first: a new window goes on top, so does one activated
  std::vector<HWND> unsized;  // not yet sent WM_SIZE and WM_MOVE: until first shown
  HWND active = nullptr;      // the active window
  HWND focus = nullptr;       // the window with the keyboard focus
  int busy = 0;               // depth of platform calls that may call procedures
  std::vector<HWND> dead;     // destroyed windows whose records wait for busy == 0
  int creating = 0;           // window creations under way, nested in one another
};

State& state() {
  static State* s = new State;  // never destroyed: windows may be used during exit
  return *s;
}

// Gives the client surface a new size.  Pixels that stay inside keep their
// value, new ones are black until the window erases or paints them.  Runs
// on the program's thread, under the lock the display's copy takes.  False,
// with the surface as it was, when a surface that large cannot be had.
bool resize_client(Window* w, int width, int height) {
  Surface& c = w->client;
  if (c.width == width && c.height == height &&
      (c.pixels || static_cast<long long>(width) * height == 0))
    return true;
  if (!surface_size_ok(width, height)) return false;
  std::unique_ptr<uint32_t[]> fresh;
  if (width > 0 && height > 0) {
    fresh.reset(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]());
    if (!fresh) return false;
  }
  {
    std::lock_guard<std::mutex> lock(display::surface_mutex());
    int keep_w = std::min(width, c.width), keep_h = std::min(height, c.height);
    for (int y = 0; y < keep_h && c.pixels && fresh; ++y)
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
  return true;
}

// The keyboard focus moves to `to` (null: no window): WM_KILLFOCUS to the
// window that had it, then WM_SETFOCUS to the new one, each naming the
// other.  Returns the window that had it.
HWND move_focus(HWND to) {
  State& s = state();
  HWND from = s.focus;
  if (from == to) return from;
  s.focus = to;
  if (Window* old = get_window(from)) send(old, WM_KILLFOCUS, wparam_of_handle(to), 0);
  if (Window* now = get_window(to))
    if (s.focus == to) send(now, WM_SETFOCUS, wparam_of_handle(from), 0);
  return from;
}

// WM_ACTIVATE's wParam: the state, and in the high word whether the
// window is minimised.
WPARAM activation(const Window* w, WORD state_code) {
  return static_cast<WPARAM>(MAKELONG(state_code, w->minimized ? 1 : 0));
}

// Makes `w` the active window.  The focus follows from the default
// handling of WM_ACTIVATE: a procedure that does not pass WM_ACTIVATE on
// gets no focus, and the window that had it loses it all the same.
void activate(Window* w) {
  State& s = state();
  if (s.active == w->self) return;
  HWND previous = s.active;
  if (Window* old = get_window(previous)) {
    send(old, WM_NCACTIVATE, FALSE, 0);
    send(old, WM_ACTIVATE, activation(old, WA_INACTIVE), lparam_of_handle(w->self));
  } else {
    send(w, WM_ACTIVATEAPP, TRUE, 0);
  }
  if (w->dead) return;  // destroyed by a procedure meanwhile
  s.active = w->self;
  send(w, WM_NCACTIVATE, TRUE, 0);
  send(w, WM_ACTIVATE, activation(w, WA_ACTIVE), lparam_of_handle(previous));
  if (s.focus && s.focus != w->self && s.active == w->self) move_focus(nullptr);
}

// Deactivation when the active window is hidden, minimised or destroyed; no
// other window is activated in its place, so the application loses
// activation, and the focus with it.
void deactivate(Window* w) {
  State& s = state();
  if (s.active != w->self) return;
  send(w, WM_NCACTIVATE, FALSE, 0);
  send(w, WM_ACTIVATE, activation(w, WA_INACTIVE), 0);
  send(w, WM_ACTIVATEAPP, FALSE, 0);
  s.active = nullptr;
  if (s.focus) move_focus(nullptr);
}

// The frame of a maximised window: the client area covers the screen below
// the caption, the borders lie outside the screen.
RECT maximized_frame(DWORD style, DWORD ex_style) {
  ScreenSize screen = screen_size();
  Insets in = insets_for(style, ex_style);
  return RECT{-in.left, -in.left, screen.width + in.right, screen.height + in.bottom};
}

// Where a minimised window goes, and its size (SM_CXMINIMIZED by
// SM_CYMINIMIZED): off the screen, as Win32 keeps minimised windows that
// have no place of their own on the desktop.
constexpr RECT kMinimizedFrame{-32000, -32000, -32000 + 160, -32000 + 24};

// The client rectangle of a frame for the window's style and state: none
// when minimised.
RECT client_rect_of(const Window* w, const RECT& frame) {
  if (w->minimized) return RECT{frame.left, frame.top, frame.left, frame.top};
  return client_of(frame, w->style, w->ex_style);
}

// False, with the window where it was, when its new surface cannot be had.
bool move_to(Window* w, const RECT& frame) {
  RECT client = client_rect_of(w, frame);
  if (!resize_client(w, width_of(client), height_of(client))) return false;
  bool moved = client.left != w->client_area.left || client.top != w->client_area.top;
  w->frame = frame;
  w->client_area = client;
  // The update area lies within the client area: what a shrink cut off
  // needs no painting.
  RECT& u = w->invalid_rect;
  u.right = std::min<LONG>(u.right, w->client.width);
  u.bottom = std::min<LONG>(u.bottom, w->client.height);
  if (u.right <= u.left || u.bottom <= u.top) w->invalid = false;
  if (moved && !w->minimized) display::move_window(w->shown, client.left, client.top);
  return true;
}

void remove_from(std::vector<HWND>& list, HWND hwnd) {
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Puts the window at its new place in the z-order (`after`: HWND_TOP, or
// HWND_TOPMOST, which the z-order keeps no apart, on top; HWND_BOTTOM at
// the bottom; a window, just below it); false when the z-order does not
// change or the window is destroyed.
bool restack(Window* w, HWND after) {
  std::vector<HWND>& z = state().z_order;
  if (w->dead) return false;
  std::vector<HWND> before = z;
  remove_from(z, w->self);
  if (after == HWND_BOTTOM) {
    z.push_back(w->self);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST ||
             !get_window(after) || get_window(after) == w) {
    z.insert(z.begin(), w->self);
  } else {
    // The z-order holds handles as the table gave them out: a handle with
    // upper bits set names the same window.
    auto at = std::find(z.begin(), z.end(), get_window(after)->self);
    z.insert(at == z.end() ? z.end() : at + 1, w->self);
  }
  return z != before;
}

// The size and position a window has not been told yet, once it is first
// shown: ShowWindow itself sends them, whatever the procedure did with
// WM_WINDOWPOSCHANGED.
void send_unsent_size(Window* w) {
  std::vector<HWND>& unsized = state().unsized;
  auto it = std::find(unsized.begin(), unsized.end(), w->self);
  if (it == unsized.end()) return;
  unsized.erase(it);
  send(w, WM_SIZE, size_kind(w), MAKELONG(w->client.width, w->client.height));
  send(w, WM_MOVE, 0,
       MAKELONG(static_cast<WORD>(w->client_area.left), static_cast<WORD>(w->client_area.top)));
}

// Marks for painting what a change of size uncovers: the whole client area
// when the class asks for it (CS_HREDRAW, CS_VREDRAW) or the window is new
// on the screen, else the strips it gained.  True when something was marked.
bool invalidate_uncovered(Window* w, int old_width, int old_height, bool whole) {
  int width = w->client.width, height = w->client.height;
  if (width <= 0 || height <= 0) return false;
  UINT class_style = w->window_class ? w->window_class->record.style : 0;
  if ((class_style & CS_HREDRAW) && width != old_width) whole = true;
  if ((class_style & CS_VREDRAW) && height != old_height) whole = true;
  if (whole) {
    invalidate_all(w, true);
    return true;
  }
  bool marked = false;
  if (width > old_width) {
    RECT strip{std::max(old_width, 0), 0, width, height};
    invalidate(w, &strip, true);
    marked = true;
  }
  if (height > old_height) {
    RECT strip{0, std::max(old_height, 0), width, height};
    invalidate(w, &strip, true);
    marked = true;
  }
  return marked;
}

// SetWindowPos's work, and the one path by which every show, hide, move,
// size and change of state goes: WM_WINDOWPOSCHANGING (whose default
// handling holds the size within the tracking sizes), WM_NCCALCSIZE when
// the size or the frame changes, activation, the frame and the background
// of what is uncovered, then WM_WINDOWPOSCHANGED, whose default handling
// sends WM_MOVE and WM_SIZE.  The flags WM_WINDOWPOSCHANGED carries say
// what did not change (SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER, and
// SWP_NOCLIENTSIZE and SWP_NOCLIENTMOVE for the client area).
bool reposition(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  MessageRecord<WINDOWPOS> pos;
  *pos = WINDOWPOS{w->self, after, x, y, cx, cy, flags};
  if (!(flags & kSwpNoSendChanging)) send(w, WM_WINDOWPOSCHANGING, 0, pos.lparam());
  if (w->dead) return false;
  // Showing a shown window or hiding a hidden one changes nothing.
  flags = pos->flags;
  if (w->visible) flags &= ~kSwpShowWindow;
  if (!w->visible || (flags & kSwpShowWindow)) flags &= ~kSwpHideWindow;
  const RECT old_frame = w->frame, old_client = w->client_area;
  const int old_width = w->client.width, old_height = w->client.height;
  RECT frame = old_frame;
  if (!(flags & kSwpNoMove)) {
    frame = RECT{pos->x, pos->y, saturated(static_cast<long long>(pos->x) + width_of(old_frame)),
                 saturated(static_cast<long long>(pos->y) + height_of(old_frame))};
  }
  if (!(flags & kSwpNoSize)) {
    frame.right = saturated(static_cast<long long>(frame.left) + std::max(pos->cx, 0));
    frame.bottom = saturated(static_cast<long long>(frame.top) + std::max(pos->cy, 0));
  }
  if (width_of(frame) == width_of(old_frame) && height_of(frame) == height_of(old_frame))
    flags |= kSwpNoSize;
  if (frame.left == old_frame.left && frame.top == old_frame.top) flags |= kSwpNoMove;
  bool same_z_order = (flags & kSwpNoZOrder) || !restack(w, after);

  if (!(flags & kSwpNoSize) || (flags & kSwpFrameChanged)) {
    MessageRecord<NCCALCSIZE_PARAMS> calc;
    calc->rgrc[0] = frame;
    calc->rgrc[1] = old_frame;
    calc->rgrc[2] = old_client;
    calc->lppos = &*pos;
    send(w, WM_NCCALCSIZE, TRUE, calc.lparam());
    if (w->dead) return false;
  }
  if (!move_to(w, frame)) {
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  bool showing = (flags & kSwpShowWindow) != 0;
  if (showing) {
    w->visible = true;
    w->style |= WS_VISIBLE;
    display::show_window(w->shown, true, w->maximized, w->minimized);
  } else if (flags & kSwpHideWindow) {
    w->visible = false;
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    w->invalid = false;
    display::show_window(w->shown, false, w->maximized);
  } else if (flags & kSwpStateChanged) {
    display::show_window(w->shown, w->visible, w->maximized, w->minimized);
  }

  if (!(flags & kSwpNoActivate) && w->visible) activate(w);
  bool redraw = showing || !(flags & kSwpNoSize) || (flags & kSwpFrameChanged);
  if (w->visible && !w->minimized && !w->dead && redraw && !(flags & kSwpNoRedraw)) {
    send(w, WM_NCPAINT, 1, 0);
    if (invalidate_uncovered(w, old_width, old_height, showing)) {
      send(w, WM_ERASEBKGND, wparam_of_handle(w->dc), 0);
      w->erase_pending = false;
    }
  }
  if (same_z_order) flags |= kSwpNoZOrder;
  if (w->client.width == old_width && w->client.height == old_height) flags |= kSwpNoClientSize;
  if (w->client_area.left == old_client.left && w->client_area.top == old_client.top)
    flags |= kSwpNoClientMove;
  *pos = WINDOWPOS{
      w->self, after, w->frame.left, w->frame.top, width_of(w->frame), height_of(w->frame), flags};
  send(w, WM_WINDOWPOSCHANGED, 0, pos.lparam());
  return !w->dead;
}

// Hiding keeps size and position.  SW_HIDE asks to bring the window to
// the top as well (neither SWP_NOACTIVATE nor SWP_NOZORDER), so
// WM_WINDOWPOSCHANGED adds SWP_NOZORDER only when it was on top already;
// destruction leaves both alone.  The window loses activation after.
void hide(Window* w, bool destroying) {
  if (!w->visible) return;
  if (!destroying) send(w, WM_SHOWWINDOW, FALSE, 0);
  reposition(
      w, HWND_TOP, 0, 0, 0, 0,
      kSwpHideWindow | kSwpNoSize | kSwpNoMove | (destroying ? kSwpNoZOrder | kSwpNoActivate : 0));
  if (!w->dead || destroying) deactivate(w);
}

// Showing as the window is (SW_SHOW, SW_SHOWNA, ...): size and position
// stay (SWP_NOSIZE | SWP_NOMOVE); without activation the z-order stays too.
void show_as_is(Window* w, bool activating) {
  if (w->visible) {
    if (activating) activate(w);
    return;
  }
  send(w, WM_SHOWWINDOW, TRUE, 0);
  if (w->dead) return;
  reposition(
      w, HWND_TOP, 0, 0, 0, 0,
      kSwpShowWindow | kSwpNoSize | kSwpNoMove | (activating ? 0 : kSwpNoActivate | kSwpNoZOrder));
}

// Maximising: ShowWindow asks the procedure for the maximised place
// (WM_GETMINMAXINFO) first; no WM_SHOWWINDOW, the change of state shows it.
void maximize(Window* w) {
  if (w->maximized && w->visible) {
    activate(w);
    return;
  }
  MINMAXINFO mmi = minmax_info(w);
  if (w->dead) return;
  if (!w->maximized && !w->minimized) w->normal_frame = w->frame;
  w->maximized = true;
  w->minimized = false;
  w->style = (w->style & ~static_cast<DWORD>(WS_MINIMIZE)) | WS_MAXIMIZE;
  reposition(w, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
             mmi.ptMaxSize.y,
             kSwpFrameChanged | kSwpStateChanged | (w->visible ? 0 : kSwpShowWindow));
}

// Minimising: the focus goes first, then the window takes its minimised
// place with an empty client area; SW_MINIMIZE then gives up activation,
// SW_SHOWMINIMIZED keeps the window active.
void minimize(Window* w, bool activating) {
  if (w->minimized && w->visible) return;
  if (state().focus == w->self) move_focus(nullptr);
  if (!w->maximized && !w->minimized) w->normal_frame = w->frame;
  w->restore_maximized = w->maximized;
  w->minimized = true;
  w->maximized = false;
  w->style = (w->style & ~static_cast<DWORD>(WS_MAXIMIZE)) | WS_MINIMIZE;
  reposition(w, HWND_TOP, kMinimizedFrame.left, kMinimizedFrame.top, width_of(kMinimizedFrame),
             height_of(kMinimizedFrame),
             kSwpNoCopyBits | kSwpShowWindow | kSwpFrameChanged | kSwpStateChanged |
                 (activating ? 0 : kSwpNoActivate | kSwpNoZOrder));
  if (!activating && !w->dead) deactivate(w);
}

// Restoring a minimised or maximised window to its normal place (a window
// minimised from the maximised state goes back to that); a window in
// neither state is shown as it is.
void restore(Window* w) {
  if (!w->minimized && !w->maximized) {
    show_as_is(w, true);
    return;
  }
  if (w->minimized && w->restore_maximized) {
    w->minimized = false;
    w->restore_maximized = false;
    maximize(w);
    return;
  }
  UINT flags = kSwpFrameChanged | kSwpStateChanged | (w->minimized ? kSwpNoCopyBits : 0) |
               (w->visible ? 0 : kSwpShowWindow);
  w->minimized = false;
  w->maximized = false;
  w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
  const RECT& n = w->normal_frame;
  reposition(w, HWND_TOP, n.left, n.top, width_of(n), height_of(n), flags);
}

// Frees everything of a window once its last message has been sent.
void retire(Window* w) {
  State& s = state();
  HWND hwnd = w->self;
  if (s.active == hwnd) s.active = nullptr;
  if (s.focus == hwnd) s.focus = nullptr;
  display::close_window(w->shown);
  w->shown = nullptr;
  forget_window_messages(hwnd);
  if (w->dc) gdi::destroy_window_dc(w->dc);
  w->dc = nullptr;
  if (w->window_class) w->window_class->windows--;
  remove_from(s.windows, hwnd);
  remove_from(s.z_order, hwnd);
  remove_from(s.unsized, hwnd);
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

// The window's record, surfaces, context and presence on the screen, for
// `frame`; null with the last error set when any of them cannot be made.
Window* make_window(WindowClass& window_class, const CREATESTRUCTA& request, const RECT& frame,
                    const CREATESTRUCTW* wide) {
  std::unique_ptr<Window> owned(new (std::nothrow) Window);
  Window* w = owned.get();
  HWND hwnd = nullptr;
  try {
    // The title as UTF-8 and the extra bytes, zeroed.
    if (w && wide && reinterpret_cast<uintptr_t>(wide->lpszName) >= 0x10000)
      w->title = code_page::utf8_from_wide(wide->lpszName, std::wcslen(wide->lpszName));
    else if (w && reinterpret_cast<uintptr_t>(request.lpszName) >= 0x10000)
      w->title = code_page::utf8_from_ansi(request.lpszName, std::strlen(request.lpszName));
    if (w) w->extra.assign(static_cast<size_t>(std::max(window_class.record.cbWndExtra, 0)), 0);
    if (w) hwnd = static_cast<HWND>(handles::add(Kind::window, std::move(owned)));
  } catch (const std::bad_alloc&) {
    hwnd = nullptr;
  }
  if (!hwnd) {
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  w->self = hwnd;
  w->window_class = &window_class;
  w->proc = window_class.record.lpfnWndProc;
  w->unicode = window_class.unicode;
  w->instance = request.hInstance;
  w->id = reinterpret_cast<LONG_PTR>(request.hMenu);
  w->style = static_cast<DWORD>(request.style) &
             ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  w->ex_style = request.dwExStyle;
  w->frame = frame;
  w->normal_frame = frame;
  w->client_area = client_of(frame, w->style, w->ex_style);
  // Without memory for its surface or its lists the window is not made.
  bool made = resize_client(w, width_of(w->client_area), height_of(w->client_area));
  w->dc = gdi::create_window_dc(hwnd, &w->client);
  window_class.windows++;
  State& s = state();
  std::string why;
  try {
    s.windows.push_back(hwnd);
    s.z_order.insert(s.z_order.begin(), hwnd);
    s.unsized.push_back(hwnd);
    if (made && w->dc) {
      display::WindowSpec wanted;
      wanted.title = w->title;
      // The desktop draws no frame of its own where there is no window
      // manager: the client area goes where the window's client area is.
      wanted.x = w->client_area.left;
      wanted.y = w->client_area.top;
      wanted.width = w->client.width;
      wanted.height = w->client.height;
      w->shown = display::open_window(
          wanted, &w->client, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)), &why);
      if (!w->shown)
        std::fprintf(stderr, "zorvic: the window \"%s\" cannot be created: %s\n", w->title.c_str(),
                     why.c_str());
    } else if (made) {
      std::fprintf(stderr, "zorvic: the window \"%s\" cannot be created: %s\n", w->title.c_str(),
                   "no drawing context for it");
    }
  } catch (const std::bad_alloc&) {
    made = false;
  }
  if (!made || !w->shown || !w->dc) {
    retire(w);
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return w;
}

// WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE, with the
// procedure's refusals; false when the procedure refused the window.
// The window's size is held to the largest tracking size the procedure
// answers WM_GETMINMAXINFO with; a window whose surface cannot be had at
// that size fails with ERROR_NOT_ENOUGH_MEMORY.
bool send_creation_messages(Window* w, const CREATESTRUCTA& request, const CREATESTRUCTW* wide) {
  {
    MINMAXINFO mmi = minmax_info(w);
    RECT frame = placed_frame(request, w->style, mmi.ptMaxTrackSize);
    if (!w->dead && !same_rect(frame, w->frame)) {
      if (!move_to(w, frame)) {
        set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return false;
      }
      w->normal_frame = frame;
    }
  }
  // The record in the form of the window's procedure: a wide window gets
  // the names CreateWindowExW gave, or the ANSI ones converted.
  MessageRecord<CREATESTRUCTA> cs;
  *cs = request;
  MessageRecord<CREATESTRUCTW> csw;
  std::wstring name, class_name;
  LPARAM record = cs.lparam();
  if (w->unicode) {
    std::memcpy(&*csw, &request, sizeof request);  // the same fields, names aside
    auto is_text = [](const void* p) { return reinterpret_cast<uintptr_t>(p) >= 0x10000; };
    if (wide) {
      csw->lpszName = wide->lpszName;
      csw->lpszClass = wide->lpszClass;
    } else {
      if (is_text(request.lpszName))
        name = code_page::wide_from_ansi(request.lpszName, std::strlen(request.lpszName));
      if (is_text(request.lpszClass))
        class_name = code_page::wide_from_ansi(request.lpszClass, std::strlen(request.lpszClass));
      csw->lpszName =
          is_text(request.lpszName) ? name.c_str() : reinterpret_cast<LPCWSTR>(request.lpszName);
      csw->lpszClass = is_text(request.lpszClass) ? class_name.c_str()
                                                  : reinterpret_cast<LPCWSTR>(request.lpszClass);
    }
    record = csw.lparam();
  }
  // The title is the default handling's to keep: a procedure that takes
  // WM_NCCREATE itself leaves the window without one, as on Win32.  The
  // desktop was given the asked-for title when the window was opened.
  set_title(w, nullptr, Form::ansi);
  if (!send(w, WM_NCCREATE, 0, record)) {
    send(w, WM_NCDESTROY, 0, 0);
    return false;
  }
  {
    MessageRecord<RECT> rect;
    *rect = w->frame;
    send(w, WM_NCCALCSIZE, FALSE, rect.lparam());
  }
  if (send(w, WM_CREATE, 0, record) == -1) {
    send(w, WM_DESTROY, 0, 0);
    send(w, WM_NCDESTROY, 0, 0);
    return false;
  }
  return true;
}

}  // namespace

Insets frame_insets(DWORD style, DWORD ex_style) {
  int border = 0;
  if (style & WS_THICKFRAME)
    border = kSizingFrame;
  else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
    border = kDialogFrame;
  else if (style & WS_BORDER)
    border = kThinBorder;
  if (ex_style & WS_EX_CLIENTEDGE) border += kClientEdge;
  if (ex_style & WS_EX_STATICEDGE) border += kThinBorder;
  int caption = 0;
  if ((style & WS_CAPTION) == WS_CAPTION)
    caption = ex_style & WS_EX_TOOLWINDOW ? kSmallCaption : kCaption;
  return {border, border + caption, border, border};
}

// The screen and 12 pixels more each way, as Win32 gives it (a sizing
// frame on each side and a little room).  A screen smaller than 1024 x 768,
// the least Win32 runs on, counts as that size, so that windows of the
// classic sizes are made whole on small headless screens.
POINT default_max_track() {
  ScreenSize screen = screen_size();
  return POINT{std::max(screen.width, 1024) + 12, std::max(screen.height, 768) + 12};
}

MINMAXINFO minmax_info(Window* w) {
  MessageRecord<MINMAXINFO> mmi;
  RECT max = maximized_frame(w->style, w->ex_style);
  mmi->ptMaxSize = POINT{width_of(max), height_of(max)};
  mmi->ptMaxPosition = POINT{max.left, max.top};
  mmi->ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
  mmi->ptMaxTrackSize = default_max_track();
  send(w, WM_GETMINMAXINFO, 0, mmi.lparam());
  return *mmi;
}

void note_size_sent(Window* w) {
  remove_from(state().unsized, w->self);
}

bool tracks_size(const Window* w) {
  return tracks_size(w->style);
}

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

Window* checked_window(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w) set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

const std::vector<HWND>& windows() {
  return state().windows;
}

LRESULT send(Window* w, UINT message, WPARAM wparam, LPARAM lparam) {
  if (w->dead) return 0;
  return relay::callback(
      "WindowProc", [&] { return w->proc(w->self, message, wparam, lparam); }, w->self,
      relay::SentParams{message, wparam, lparam, w->unicode});
}

LRESULT deliver(Window* w, UINT message, WPARAM wparam, LPARAM lparam, HWND as) {
  if (w->dead) return 0;
  Busy busy;
  const HWND named = as ? as : w->self;
  return relay::callback(
      "WindowProc", [&] { return w->proc(named, message, wparam, lparam); }, w->self,
      relay::Params{message, wparam, lparam});
}

namespace {

// Class names compare as Win32 compares them, without regard to case: the
// ASCII letters and those of Latin-1, Greek and Cyrillic.
uint32_t folded(uint32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

bool same_name(const std::wstring& a, const wchar_t* b) {
  size_t n = std::wcslen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (folded(static_cast<uint32_t>(a[i])) != folded(static_cast<uint32_t>(b[i]))) return false;
  return true;
}

}  // namespace

WindowClass* find_class(LPCWSTR name) {
  if (!name) return nullptr;
  auto value = reinterpret_cast<uintptr_t>(name);
  for (auto& c : state().classes) {
    if (value < 0x10000 ? c->atom == value : same_name(c->wide_name, name)) return c.get();
  }
  return nullptr;
}

WindowClass* find_class(LPCSTR name) {
  if (!name) return nullptr;
  if (reinterpret_cast<uintptr_t>(name) < 0x10000)
    return find_class(reinterpret_cast<LPCWSTR>(name));  // an atom
  std::wstring wide = code_page::wide_from_ansi(name, std::strlen(name));
  return find_class(wide.c_str());
}

ATOM add_class(const WNDCLASSA& record, const wchar_t* wide_name, HICON small_icon, Form form) {
  State& s = state();
  auto c = std::make_unique<WindowClass>();
  c->record = record;
  if (wide_name) {
    c->wide_name = wide_name;
    c->name = code_page::ansi_from_wide(wide_name, c->wide_name.size());
  } else {
    c->name = record.lpszClassName;
    c->wide_name = code_page::wide_from_ansi(c->name.data(), c->name.size());
  }
  c->record.lpszClassName = c->name.c_str();
  c->record.lpszMenuName = nullptr;  // menus are not part of the subset
  c->unicode = form == Form::wide;
  c->small_icon = small_icon;
  c->extra.assign(static_cast<size_t>(std::max(record.cbClsExtra, 0)), 0);
  note_procedure(record.lpfnWndProc, form);
  c->atom = s.next_atom++;
  ATOM atom = c->atom;
  s.classes.push_back(std::move(c));
  return atom;
}

void remove_class(WindowClass* window_class) {
  auto& list = state().classes;
  list.erase(std::find_if(list.begin(), list.end(),
                          [window_class](auto& p) { return p.get() == window_class; }));
}

HWND create_window(WindowClass& window_class, const CREATESTRUCTA& request,
                   const CREATESTRUCTW* wide) {
  note_queue_thread();  // a thread that makes a window has a message queue
  State& s = state();
  if (s.creating >= kMaxCreationNesting) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);  // as Win32 fails it
    return nullptr;
  }
  struct Creating {
    int& depth;
    explicit Creating(int& d) : depth(++d) {}
    ~Creating() { --depth; }
  } creating(s.creating);
  Busy busy;
  CREATESTRUCTA placed = request;
  display::start();  // the desktop's size places a CW_USEDEFAULT window
  ScreenSize screen = screen_size();
  if (placed.x == CW_USEDEFAULT) placed.x = placed.y = 0;
  if (placed.cx == CW_USEDEFAULT) {
    placed.cx = screen.width * 3 / 4;
    placed.cy = screen.height * 3 / 4;
  }
  placed.cx = std::max(placed.cx, 0);
  placed.cy = std::max(placed.cy, 0);
  RECT frame = placed_frame(placed, static_cast<DWORD>(placed.style), default_max_track());

  Window* w = make_window(window_class, placed, frame, wide);
  if (!w) return nullptr;
  CREATESTRUCTW wide_placed{};
  if (wide) {
    std::memcpy(&wide_placed, &placed, sizeof placed);
    wide_placed.lpszName = wide->lpszName;
    wide_placed.lpszClass = wide->lpszClass;
  }
  bool accepted = send_creation_messages(w, placed, wide ? &wide_placed : nullptr);
  if (w->dead) {
    // The procedure destroyed the window while it was being created.
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!accepted) {
    // As Win32: the last-error code stays what the window procedure left.
    retire(w);
    return nullptr;
  }
  HWND hwnd = w->self;
  // A visible style shows the window as ShowWindow would, in the state the
  // style asks for.
  if (request.style & WS_VISIBLE) {
    if (request.style & WS_MINIMIZE)
      show_window(w, SW_SHOWMINIMIZED);
    else
      show_window(w, request.style & WS_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOW);
  }
  return hwnd;
}

bool show_window(Window* w, int command) {
  Busy busy;
  bool was_visible = w->visible;
  switch (command) {
    case SW_HIDE:
      hide(w, false);
      break;
    case SW_SHOWMAXIMIZED:
      maximize(w);
      break;
    case SW_SHOWMINIMIZED:
      minimize(w, true);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      minimize(w, false);
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      show_as_is(w, false);
      break;
    case SW_SHOW:
      show_as_is(w, true);
      break;
    default:  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWDEFAULT, ...
      restore(w);
      break;
  }
  if (!w->dead && w->visible) send_unsent_size(w);
  return was_visible;
}

bool set_window_pos(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Busy busy;
  return reposition(w, after, x, y, cx, cy, flags & kSwpProgramFlags);
}

bool set_minimized(Window* w, bool minimized) {
  if (w->dead || minimized == w->minimized) return false;
  Busy busy;
  if (minimized)
    minimize(w, false);
  else
    restore(w);
  return true;
}

HWND active_window() {
  return state().active;
}

HWND focus_window() {
  return state().focus;
}

HWND set_focus(Window* w) {
  Busy busy;
  State& s = state();
  if (w && s.active != w->self) {
    HWND previous = s.focus;
    activate(w);  // whose default handling gives it the focus
    if (s.focus == w->self || w->dead) return previous;
  }
  return move_focus(w ? w->self : nullptr);
}

void update_window(Window* w) {
  Busy busy;
  if (w->visible && w->invalid) send(w, WM_PAINT, 0, 0);
}

bool destroy_window(Window* w) {
  if (w->destroying) return false;
  Busy busy;
  w->destroying = true;
  hide(w, true);
  send(w, WM_DESTROY, 0, 0);
  send(w, WM_NCDESTROY, 0, 0);
  retire(w);
  return true;
}

RECT client_of(const RECT& frame, DWORD style, DWORD ex_style) {
  Insets in = insets_for(style, ex_style);
  RECT r{saturated(static_cast<long long>(frame.left) + in.left),
         saturated(static_cast<long long>(frame.top) + in.top),
         saturated(static_cast<long long>(frame.right) - in.right),
         saturated(static_cast<long long>(frame.bottom) - in.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void apply_display_size(Window* w, int width, int height) {
  // The desktop resizes no further than the largest tracking size.
  Insets in = insets_for(w->style, w->ex_style);
  POINT max = default_max_track();
  width = std::clamp(width, 0, std::max(0, max.x - in.left - in.right));
  height = std::clamp(height, 0, std::max(0, max.y - in.top - in.bottom));
  if (width == w->client.width && height == w->client.height) return;
  if (!resize_client(w, width, height)) return;  // no memory: the window keeps its size
  long long left = w->client_area.left, top = w->client_area.top;
  w->client_area.right = saturated(left + width);
  w->client_area.bottom = saturated(top + height);
  w->frame = RECT{saturated(left - in.left), saturated(top - in.top),
                  saturated(w->client_area.right + static_cast<long long>(in.right)),
                  saturated(w->client_area.bottom + static_cast<long long>(in.bottom))};
  invalidate_all(w, true);
}

}  // namespace zorvic::user
