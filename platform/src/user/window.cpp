// Window classes and windows: registration, creation with its synchronous
// messages, show/hide/destroy, client and frame sizes and the client surface
// the window's context draws into; and the one place where the platform
// calls a window procedure, so that every such call reaches the trace.
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/last_error.h"
#include "core/relay.h"
#include "core/screen.h"
#include "gdi/driver.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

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

// The largest frame a window tracks to unless its procedure says otherwise
// (GetSystemMetrics' SM_CXMAXTRACK and SM_CYMAXTRACK): the screen with a
// sizing frame on each side.  A screen smaller than 1024 x 768, the least
// Win32 runs on, counts as that size, so that windows of the classic sizes
// are made whole on small headless screens.
POINT default_max_track() {
  ScreenSize screen = screen_size();
  return POINT{std::max(screen.width, 1024) + 12, std::max(screen.height, 768) + 12};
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
  HWND active = nullptr;      // the active window, which also has the focus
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
  return true;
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

// False, with the window where it was, when its new surface cannot be had.
bool move_to(Window* w, const RECT& frame) {
  RECT client = client_of(frame, w->style);
  if (!resize_client(w, width_of(client), height_of(client))) return false;
  w->frame = frame;
  w->client_area = client;
  return true;
}

void remove_from(std::vector<HWND>& list, HWND hwnd) {
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Brings the window to the top of the z-order; false when it was there
// already (the z-order does not change) or is destroyed.
bool raise(Window* w) {
  std::vector<HWND>& z = state().z_order;
  if (w->dead || (!z.empty() && z.front() == w->self)) return false;
  remove_from(z, w->self);
  z.insert(z.begin(), w->self);
  return true;
}

// The size and position a window has not been told yet, once it is first
// shown: ShowWindow itself sends them, whatever the procedure did with
// WM_WINDOWPOSCHANGED.
void send_unsent_size(Window* w) {
  std::vector<HWND>& unsized = state().unsized;
  auto it = std::find(unsized.begin(), unsized.end(), w->self);
  if (it == unsized.end()) return;
  unsized.erase(it);
  send(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
       MAKELONG(w->client.width, w->client.height));
  send(w, WM_MOVE, 0,
       MAKELONG(static_cast<WORD>(w->client_area.left), static_cast<WORD>(w->client_area.top)));
}

// Showing, maximising or restoring.  The WINDOWPOS flags say what changes,
// as Win32 gives them: a plain show keeps size and position
// (SWP_NOSIZE | SWP_NOMOVE), a change of state redraws the frame
// (SWP_FRAMECHANGED), a show without activation leaves the z-order alone;
// WM_WINDOWPOSCHANGED adds SWP_NOZORDER when the window was on top already.
void show(Window* w, bool maximized, bool activating) {
  bool showing = !w->visible;
  RECT target = maximized ? maximized_frame(w->style) : (w->maximized ? w->normal_frame : w->frame);
  bool state_change = maximized != w->maximized;
  if (!showing && !state_change && same_rect(target, w->frame)) {
    if (activating) activate(w);
    return;
  }
  bool resized = width_of(target) != width_of(w->frame) ||
                 height_of(target) != height_of(w->frame) || state_change;
  bool moved = target.left != w->frame.left || target.top != w->frame.top;

  if (showing) send(w, WM_SHOWWINDOW, TRUE, 0);
  MessageRecord<WINDOWPOS> pos;
  pos->hwnd = w->self;
  pos->x = target.left;
  pos->y = target.top;
  pos->cx = width_of(target);
  pos->cy = height_of(target);
  pos->flags = (showing ? kSwpShowWindow : 0) | (resized ? 0 : kSwpNoSize) |
               (moved ? 0 : kSwpNoMove) | (state_change ? kSwpFrameChanged : 0) |
               (activating ? 0 : kSwpNoActivate | kSwpNoZOrder);
  bool same_z_order = !activating || !raise(w);
  send(w, WM_WINDOWPOSCHANGING, 0, pos.lparam());
  if (same_z_order) pos->flags |= kSwpNoZOrder;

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
  send_unsent_size(w);
}

// Hiding keeps size and position.  SW_HIDE asks to bring the window to
// the top as well (neither SWP_NOACTIVATE nor SWP_NOZORDER), so
// WM_WINDOWPOSCHANGED adds SWP_NOZORDER only when it was on top already;
// destruction leaves both alone.
void hide(Window* w, bool destroying) {
  if (!w->visible) return;
  if (!destroying) send(w, WM_SHOWWINDOW, FALSE, 0);
  MessageRecord<WINDOWPOS> pos;
  pos->hwnd = w->self;
  pos->x = w->frame.left;
  pos->y = w->frame.top;
  pos->cx = width_of(w->frame);
  pos->cy = height_of(w->frame);
  pos->flags =
      kSwpHideWindow | kSwpNoSize | kSwpNoMove | (destroying ? kSwpNoZOrder | kSwpNoActivate : 0);
  bool same_z_order = destroying || !raise(w);
  send(w, WM_WINDOWPOSCHANGING, 0, pos.lparam());
  if (same_z_order) pos->flags |= kSwpNoZOrder;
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
Window* make_window(WindowClass& window_class, const CREATESTRUCTA& request, const RECT& frame) {
  std::unique_ptr<Window> owned(new (std::nothrow) Window);
  Window* w = owned.get();
  HWND hwnd = nullptr;
  try {
    if (w) w->title = request.lpszName ? request.lpszName : "";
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
  w->style = static_cast<DWORD>(request.style) & ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE);
  w->ex_style = request.dwExStyle;
  w->frame = frame;
  w->normal_frame = frame;
  w->client_area = client_of(frame, w->style);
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
      wanted.x = frame.left;
      wanted.y = frame.top;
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
bool send_creation_messages(Window* w, const CREATESTRUCTA& request) {
  {
    MessageRecord<MINMAXINFO> mmi;
    RECT max = maximized_frame(w->style);
    mmi->ptMaxSize = POINT{width_of(max), height_of(max)};
    mmi->ptMaxPosition = POINT{max.left, max.top};
    mmi->ptMinTrackSize = POINT{112, 27};
    mmi->ptMaxTrackSize = default_max_track();
    send(w, WM_GETMINMAXINFO, 0, mmi.lparam());
    RECT frame = placed_frame(request, w->style, mmi->ptMaxTrackSize);
    if (!w->dead && !same_rect(frame, w->frame)) {
      if (!move_to(w, frame)) {
        set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return false;
      }
      w->normal_frame = frame;
    }
  }
  MessageRecord<CREATESTRUCTA> cs;
  *cs = request;
  if (!send(w, WM_NCCREATE, 0, cs.lparam())) {
    send(w, WM_NCDESTROY, 0, 0);
    return false;
  }
  {
    MessageRecord<RECT> rect;
    *rect = w->frame;
    send(w, WM_NCCALCSIZE, FALSE, rect.lparam());
  }
  if (send(w, WM_CREATE, 0, cs.lparam()) == -1) {
    send(w, WM_DESTROY, 0, 0);
    send(w, WM_NCDESTROY, 0, 0);
    return false;
  }
  return true;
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
      relay::SentParams{message, wparam, lparam});
}

LRESULT deliver(Window* w, UINT message, WPARAM wparam, LPARAM lparam) {
  if (w->dead) return 0;
  Busy busy;
  return relay::callback(
      "WindowProc", [&] { return w->proc(w->self, message, wparam, lparam); }, w->self,
      relay::Params{message, wparam, lparam});
}

WindowClass* find_class(LPCSTR name) {
  if (!name) return nullptr;
  auto value = reinterpret_cast<uintptr_t>(name);
  for (auto& c : state().classes) {
    if (value < 0x10000 ? c->atom == value : strcasecmp(c->name.c_str(), name) == 0) return c.get();
  }
  return nullptr;
}

ATOM add_class(const WNDCLASSA& record) {
  State& s = state();
  auto c = std::make_unique<WindowClass>();
  c->record = record;
  c->name = record.lpszClassName;
  c->record.lpszClassName = c->name.c_str();
  c->record.lpszMenuName = nullptr;  // menus are not part of the subset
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

HWND create_window(WindowClass& window_class, const CREATESTRUCTA& request) {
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

  Window* w = make_window(window_class, placed, frame);
  if (!w) return nullptr;
  bool accepted = send_creation_messages(w, placed);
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
  if (request.style & WS_VISIBLE) show(w, (request.style & WS_MAXIMIZE) != 0, true);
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
      show(w, true, true);
      break;
    case SW_SHOWNOACTIVATE:
      show(w, w->maximized, false);
      break;
    case SW_SHOW:
      show(w, w->maximized, true);
      break;
    // Minimising is not modelled: the window is shown as it is.
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      show(w, w->maximized, false);
      break;
    default:
      show(w, false, true);
      break;  // SW_SHOWNORMAL, SW_RESTORE, ...
  }
  return was_visible;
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

RECT client_of(const RECT& frame, DWORD style) {
  Insets in = insets_for(style);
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
  Insets in = insets_for(w->style);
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
