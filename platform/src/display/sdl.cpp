// The desktop window back end (SDL2 on X11 or Wayland).  Every SDL call is
// made on the display thread.  Pixels reach the screen by copying the
// client surface into the SDL window's own surface (converted by SDL when
// its format differs) and updating it; events become InputEvents for the
// program's thread.  A lost X connection ends the process at once with a note: Xlib
// cannot go on after it, and the program must not hang on a dead display.
#ifdef ZORVIC_HAVE_SDL

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/backend.h"
#include "display/torn_copy.h"
#include "windows.h"

namespace zorvic::display {
namespace {

struct SdlWindow {
  SDL_Window* window = nullptr;
  unsigned long x11_window = 0;  // its X window, 0 on other desktops
  uint32_t id = 0;               // the generic layer's id
  Uint32 sdl_id = 0;
  std::vector<uint32_t> staging;  // the client's pixels when SDL must convert them
};

struct SdlData {
  std::vector<SdlWindow*> windows;
  SDL_Cursor* cursors[static_cast<int>(PointerShape::hidden)] = {};  // made when first shown
};

SdlData* g_data = nullptr;  // the one SDL back end, for the X error handler (display thread)

SdlData& data_of(Backend* b) {
  return *static_cast<SdlData*>(b->data);
}

int on_x_io_error(Display*) {
  static const char note[] =
      "zorvic: the connection to the X display was lost; ending the program\n";
  ssize_t ignored = write(2, note, sizeof note - 1);
  (void)ignored;
  _exit(1);
}

// A protocol error.  BadWindow means that another program destroyed the
// window under us (the desktop gives no other sign of it): the program
// cannot show anything any more, so it ends as on a lost display.  Other
// errors are passed over: one failed request must not end the program.
int on_x_error(Display*, XErrorEvent* error) {
  bool ours = false;
  if (g_data)
    for (SdlWindow* w : g_data->windows) ours |= w->x11_window == error->resourceid;
  if (error->error_code == BadWindow && ours) {
    static const char note[] =
        "zorvic: the window was destroyed by another program; ending the program\n";
    ssize_t ignored = write(2, note, sizeof note - 1);
    (void)ignored;
    _exit(1);
  }
  return 0;
}

// Xlib's defaults print several lines and call exit() from the display
// thread, which would run the program's exit code under its feet; these
// handlers end the process in one line instead.  Xlib is reached through
// the library SDL loaded, so the platform does not link it itself.
void install_x_handlers() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return;
  using IoHandler = int (*)(Display*);
  using IoSetter = IoHandler (*)(IoHandler);
  using ErrorHandler = int (*)(Display*, XErrorEvent*);
  using ErrorSetter = ErrorHandler (*)(ErrorHandler);
  if (auto set = reinterpret_cast<IoSetter>(dlsym(lib, "XSetIOErrorHandler"))) set(on_x_io_error);
  if (auto set = reinterpret_cast<ErrorSetter>(dlsym(lib, "XSetErrorHandler"))) set(on_x_error);
  dlclose(lib);
}

// The Win32 virtual key of a physical key, with its left or right form for
// Shift, Control and Alt; `keypad` marks the numeric keypad's Enter and the
// keypad keys that, with Num Lock off, act as the editing keys.  Letters
// follow the layout (the key's symbol); the other keys their position.
int vk_of(const SDL_Keysym& k, bool* keypad) {
  *keypad = false;
  SDL_Keycode c = k.sym;
  if (c >= SDLK_a && c <= SDLK_z) return 'A' + (c - SDLK_a);
  SDL_Scancode s = k.scancode;
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  if (s == SDL_SCANCODE_0) return '0';
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return VK_F1 + (s - SDL_SCANCODE_F1);
  if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24) return VK_F13 + (s - SDL_SCANCODE_F13);
  // The keypad's digits and point: digits with Num Lock on, else the
  // editing keys they are labelled with.
  if ((s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) || s == SDL_SCANCODE_KP_PERIOD) {
    static const int editing[] = {VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,  VK_CLEAR,
                                  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR, VK_INSERT};
    const bool num_lock = (k.mod & KMOD_NUM) != 0;
    if (s == SDL_SCANCODE_KP_PERIOD) {
      *keypad = !num_lock;
      return num_lock ? VK_DECIMAL : VK_DELETE;
    }
    const int index = s - SDL_SCANCODE_KP_1;  // 1..9, then 0
    *keypad = !num_lock;
    if (num_lock) return index == 9 ? VK_NUMPAD0 : VK_NUMPAD0 + 1 + index;
    return editing[index];
  }
  if (s == SDL_SCANCODE_KP_ENTER) {
    *keypad = true;
    return VK_RETURN;
  }
  struct Pair {
    SDL_Scancode scancode;
    int vk;
  };
  static const Pair pairs[] = {
      {SDL_SCANCODE_RETURN, VK_RETURN},
      {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDL_SCANCODE_TAB, VK_TAB},
      {SDL_SCANCODE_SPACE, VK_SPACE},
      {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
      {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
      {SDL_SCANCODE_LCTRL, VK_LCONTROL},
      {SDL_SCANCODE_RCTRL, VK_RCONTROL},
      {SDL_SCANCODE_LALT, VK_LMENU},
      {SDL_SCANCODE_RALT, VK_RMENU},
      {SDL_SCANCODE_LGUI, VK_LWIN},
      {SDL_SCANCODE_RGUI, VK_RWIN},
      {SDL_SCANCODE_APPLICATION, VK_APPS},
      {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
      {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
      {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
      {SDL_SCANCODE_PAUSE, VK_PAUSE},
      {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
      {SDL_SCANCODE_LEFT, VK_LEFT},
      {SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDL_SCANCODE_UP, VK_UP},
      {SDL_SCANCODE_DOWN, VK_DOWN},
      {SDL_SCANCODE_HOME, VK_HOME},
      {SDL_SCANCODE_END, VK_END},
      {SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
      {SDL_SCANCODE_INSERT, VK_INSERT},
      {SDL_SCANCODE_DELETE, VK_DELETE},
      {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
      {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
      {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
      {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
      {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
      {SDL_SCANCODE_SLASH, VK_OEM_2},
      {SDL_SCANCODE_GRAVE, VK_OEM_3},
      {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
      {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
      {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
      {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
      {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
      {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
      {SDL_SCANCODE_KP_PLUS, VK_ADD},
      {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
      {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
  };
  for (const Pair& p : pairs)
    if (p.scancode == s) return p.vk;
  return 0;
}

SDL_SystemCursor system_cursor(PointerShape shape) {
  switch (shape) {
    case PointerShape::ibeam:
      return SDL_SYSTEM_CURSOR_IBEAM;
    case PointerShape::wait:
      return SDL_SYSTEM_CURSOR_WAIT;
    case PointerShape::crosshair:
      return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case PointerShape::size_nwse:
      return SDL_SYSTEM_CURSOR_SIZENWSE;
    case PointerShape::size_nesw:
      return SDL_SYSTEM_CURSOR_SIZENESW;
    case PointerShape::size_we:
      return SDL_SYSTEM_CURSOR_SIZEWE;
    case PointerShape::size_ns:
      return SDL_SYSTEM_CURSOR_SIZENS;
    case PointerShape::size_all:
      return SDL_SYSTEM_CURSOR_SIZEALL;
    case PointerShape::no:
      return SDL_SYSTEM_CURSOR_NO;
    case PointerShape::hand:
      return SDL_SYSTEM_CURSOR_HAND;
    case PointerShape::arrow_wait:
      return SDL_SYSTEM_CURSOR_WAITARROW;
    default:  // the up arrow and the help cursor have no desktop shape of their own
      return SDL_SYSTEM_CURSOR_ARROW;
  }
}

SdlWindow* find(Backend* b, Uint32 sdl_id) {
  for (SdlWindow* w : data_of(b).windows)
    if (w->sdl_id == sdl_id) return w;
  return nullptr;
}

// The desktop's size.  Whatever the desktop's own depth, the program sees
// 32-bit colour: present converts to the window surface's format.
Screen screen(Backend*) {
  SDL_Rect r;
  if (SDL_GetDisplayBounds(0, &r) != 0) return Screen{{1024, 768}, PixelFormat::xrgb8888};
  return Screen{{r.w, r.h}, PixelFormat::xrgb8888};
}

BackendWindow* create_window(Backend* b, const WindowSpec& wanted, uint32_t id, std::string* why) {
  SDL_Window* window =
      SDL_CreateWindow(wanted.title.c_str(), wanted.x, wanted.y, std::max(wanted.width, 1),
                       std::max(wanted.height, 1), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  auto* w = new SdlWindow;
  w->window = window;
  w->id = id;
  w->sdl_id = SDL_GetWindowID(window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    w->x11_window = info.info.x11.window;
  data_of(b).windows.push_back(w);
  return reinterpret_cast<BackendWindow*>(w);
}

void show(Backend*, BackendWindow* bw, bool visible, bool maximized, bool minimized) {
  auto* w = reinterpret_cast<SdlWindow*>(bw);
  if (!visible) {
    SDL_HideWindow(w->window);
    return;
  }
  SDL_ShowWindow(w->window);
  const Uint32 now = SDL_GetWindowFlags(w->window);
  if (minimized) {
    if (!(now & SDL_WINDOW_MINIMIZED)) SDL_MinimizeWindow(w->window);
  } else if (maximized) {
    SDL_SetWindowPosition(w->window, 0, 0);
    SDL_MaximizeWindow(w->window);
  } else if (now & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) {
    SDL_RestoreWindow(w->window);
  }
}

void resize(Backend*, BackendWindow* bw, int width, int height) {
  auto* w = reinterpret_cast<SdlWindow*>(bw);
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w->window, &cw, &ch);
  if (width > 0 && height > 0 && (cw != width || ch != height))
    SDL_SetWindowSize(w->window, width, height);
}

// The client's pixels go straight into the window surface when it has their
// format (the usual 24-bit desktop); otherwise through a copy of the window's
// own that SDL then converts.  Either way they are read by torn_frame_copy.
void present(Backend*, BackendWindow* bw, const Surface& client) {
  auto* w = reinterpret_cast<SdlWindow*>(bw);
  SDL_Surface* target = SDL_GetWindowSurface(w->window);  // renewed by SDL after a resize
  if (!target) return;
  int width = std::min(client.width, target->w), height = std::min(client.height, target->h);
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  if (width < target->w || height < target->h) SDL_FillRect(target, nullptr, 0);
  if (width > 0 && height > 0) {
    if (target->format->format == SDL_PIXELFORMAT_RGB888 && target->pitch % 4 == 0) {
      torn_frame_copy(client, width, height, static_cast<uint32_t*>(target->pixels),
                      target->pitch / 4);
    } else {
      w->staging.resize(static_cast<size_t>(width) * height);
      torn_frame_copy(client, width, height, w->staging.data(), width);
      SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, w->staging.data(), width * 4,
                        target->format->format, target->pixels, target->pitch);
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_UpdateWindowSurface(w->window);
}

void copy_text(char (&out)[8], const char* text) {
  size_t n = strnlen(text, sizeof out - 1);  // longer texts are cut (no single character)
  std::memcpy(out, text, n);
  out[n] = '\0';
}

void pump(Backend* b, const EventSink& sink) {
  // A key press and the text it produced arrive as two events; the press
  // is held back until the next event shows whether text came with it.
  InputEvent pending;
  bool has_pending = false;
  auto flush = [&] {
    if (has_pending) sink.deliver(sink.context, pending);
    has_pending = false;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_TEXTINPUT) {
      SdlWindow* w = find(b, e.text.windowID);
      if (has_pending) {
        pending.text_known = true;
        copy_text(pending.text, e.text.text);
        flush();
      } else if (w) {
        InputEvent c;
        c.type = InputEvent::Type::character;
        c.window = w->id;
        copy_text(c.text, e.text.text);
        sink.deliver(sink.context, c);
      }
      continue;
    }
    flush();
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        SdlWindow* w = find(b, e.key.windowID);
        bool keypad = false;
        int vk = vk_of(e.key.keysym, &keypad);
        if (!w || !vk) break;
        InputEvent k;
        k.type = e.type == SDL_KEYDOWN ? InputEvent::Type::key_down : InputEvent::Type::key_up;
        k.window = w->id;
        k.vk = vk;
        k.keypad = keypad;
        k.repeat = e.key.repeat != 0;
        if (k.type == InputEvent::Type::key_down) {
          pending = k;
          has_pending = true;
        } else {
          sink.deliver(sink.context, k);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        SdlWindow* w = find(b, e.motion.windowID);
        if (!w || e.motion.which == SDL_TOUCH_MOUSEID) break;
        InputEvent m;
        m.type = InputEvent::Type::mouse_move;
        m.window = w->id;
        m.x = e.motion.x;
        m.y = e.motion.y;
        sink.deliver(sink.context, m);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        SdlWindow* w = find(b, e.button.windowID);
        InputEvent m;
        m.button = e.button.button == SDL_BUTTON_LEFT     ? InputEvent::left
                   : e.button.button == SDL_BUTTON_MIDDLE ? InputEvent::middle
                   : e.button.button == SDL_BUTTON_RIGHT  ? InputEvent::right
                                                          : InputEvent::no_button;
        if (!w || m.button == InputEvent::no_button || e.button.which == SDL_TOUCH_MOUSEID) break;
        // While a button is held SDL keeps sending this window the mouse,
        // wherever the pointer goes, as Windows does.
        m.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::button_down
                                               : InputEvent::Type::button_up;
        m.window = w->id;
        m.x = e.button.x;
        m.y = e.button.y;
        sink.deliver(sink.context, m);
        break;
      }
      case SDL_MOUSEWHEEL: {
        SdlWindow* w = find(b, e.wheel.windowID);
        if (!w || e.wheel.y == 0 || e.wheel.which == SDL_TOUCH_MOUSEID) break;
        InputEvent m;
        m.type = InputEvent::Type::wheel;
        m.window = w->id;
        m.wheel = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
        SDL_GetMouseState(&m.x, &m.y);
        sink.deliver(sink.context, m);
        break;
      }
      case SDL_WINDOWEVENT: {
        SdlWindow* w = find(b, e.window.windowID);
        if (!w) break;
        InputEvent v;
        v.window = w->id;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            v.type = InputEvent::Type::resized;
            v.width = e.window.data1;
            v.height = e.window.data2;
            sink.deliver(sink.context, v);
            sink.exposed(sink.context, w->id);
            break;
          case SDL_WINDOWEVENT_MOVED:
            v.type = InputEvent::Type::moved;
            v.x = e.window.data1;
            v.y = e.window.data2;
            sink.deliver(sink.context, v);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            v.type = InputEvent::Type::focus_gained;
            sink.deliver(sink.context, v);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            v.type = InputEvent::Type::focus_lost;
            sink.deliver(sink.context, v);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            v.type = InputEvent::Type::close;
            sink.deliver(sink.context, v);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            v.type = InputEvent::Type::minimized;
            sink.deliver(sink.context, v);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            v.type = InputEvent::Type::restored;
            sink.deliver(sink.context, v);
            sink.exposed(sink.context, w->id);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
            sink.exposed(sink.context, w->id);
            break;
          default:
            break;
        }
        break;
      }
      default:
        break;  // SDL_QUIT follows the last window's close: the close is what counts
    }
  }
  flush();
}

void move(Backend*, BackendWindow* bw, int x, int y) {
  auto* w = reinterpret_cast<SdlWindow*>(bw);
  int cx = 0, cy = 0;
  SDL_GetWindowPosition(w->window, &cx, &cy);
  if (cx != x || cy != y) SDL_SetWindowPosition(w->window, x, y);
}

void set_title(Backend*, BackendWindow* bw, const std::string& title) {
  SDL_SetWindowTitle(reinterpret_cast<SdlWindow*>(bw)->window, title.c_str());
}

void set_cursor(Backend* b, PointerShape shape) {
  if (shape == PointerShape::hidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor*& made = data_of(b).cursors[static_cast<int>(shape)];
  if (!made) made = SDL_CreateSystemCursor(system_cursor(shape));
  if (made) SDL_SetCursor(made);
  SDL_ShowCursor(SDL_ENABLE);
}

// SDL holds the mouse for a window by itself while a button is down; a
// capture with no button held asks the desktop for it.
void capture(Backend*, BackendWindow* bw) {
  SDL_CaptureMouse(bw ? SDL_TRUE : SDL_FALSE);
}

void destroy_window(Backend* b, BackendWindow* bw) {
  auto* w = reinterpret_cast<SdlWindow*>(bw);
  auto& list = data_of(b).windows;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  SDL_DestroyWindow(w->window);
  delete w;
}

void shutdown(Backend* b) {
  for (SdlWindow* w : data_of(b).windows) {
    SDL_DestroyWindow(w->window);
    delete w;
  }
  for (SDL_Cursor* c : data_of(b).cursors)
    if (c) SDL_FreeCursor(c);
  delete static_cast<SdlData*>(b->data);
  g_data = nullptr;
  delete b;
  SDL_Quit();
}

Backend* create(std::string* why) {
  // The process's signals stay the program's (Ctrl+C ends it), and the
  // screen saver keeps working.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window surface is copied to the screen by the windowing system
  // itself: no OpenGL context (a software one costs threads and shader
  // compilation on machines without a GPU).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The click that brings a window to the front reaches the program, as
  // on Windows.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Without WAYLAND_DISPLAY only X11 can serve: asking SDL for it alone
  // keeps other drivers' probes from writing their own complaints.
  // (SDL_VIDEODRIVER, when the user set it, still wins.)
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!wayland || !*wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  install_x_handlers();
  SDL_StartTextInput();
  g_data = new SdlData;
  return new Backend{"window",  16,        screen,         create_window, show,
                     resize,    present,   pump,           move,          set_title,
                     set_cursor, capture,  destroy_window, shutdown,      g_data};
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define ZORVIC_LSAN_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVIC_LSAN_HOOK 1
#endif
#endif

const BackendEntry sdl_entry{"window", "a desktop window through SDL2 (X11 or Wayland)", create};

}  // namespace zorvic::display

#ifdef ZORVIC_LSAN_HOOK
// Sanitizer builds: SDL and the D-Bus library it loads keep a few blocks
// past SDL_Quit (their process-wide caches); they are not the platform's
// leaks, so the leak checker is told to pass over them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libdbus-1\nleak:libX11\n";
}
#endif

#endif  // ZORVIC_HAVE_SDL
