// The XTest driver: every request is followed by XSync, so that when a call
// returns the server has queued the event for the program's connection.
#include "x_driver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace zorvic::corpus {
namespace {

using Clock = std::chrono::steady_clock;

void sleep_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The window's title: _NET_WM_NAME (UTF-8) when it has one, else WM_NAME.
std::string title_of(Display* d, Window w) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  // XGetWindowProperty counts its length in 32-bit units, so 1024 reads up to 4096 bytes of the
  // title. The data is used only when it really is UTF-8 in 8-bit units but is freed either way;
  // an empty result falls through to WM_NAME.
  if (XGetWindowProperty(d, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!title.empty()) return title;
  }
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// Silences errors about windows that went away between listing and asking.
int ignore_errors(Display*, XErrorEvent*) {
  // Xlib's default handler prints the error and exits the process; returning instead lets the
  // failed call report zero or null to its caller.
  return 0;
}

}  // namespace

void XDriver::init_threads() {
  XInitThreads();
}

XDriver::~XDriver() {
  if (display_) XCloseDisplay(display_);
}

bool XDriver::open(const std::string& display, std::string* why) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) {
    *why = "cannot connect to X display " + display;
    return false;
  }
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
    *why = "the X server has no XTest extension";
    return false;
  }
  // The handler belongs to the whole process, not to this connection, so it covers drivers on
  // other threads as well.
  XSetErrorHandler(ignore_errors);
  return true;
}

bool XDriver::find_window(const std::string& title, int timeout_ms, unsigned long* window,
                          ScreenRect* rect) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  const Window root = DefaultRootWindow(display_);
  // The windows are searched before the clock is looked at, so even a timeout of 0 gets one
  // search. With 120 ms the searches start at about 0, 50 and 100 ms, and a failure is returned at
  // about 150.
  do {
    Window root_back, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, root, &root_back, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window destroyed since XQueryTree fails here and is passed over, as is one that is not
        // mapped yet, which a later round may find.
        if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
        if (title_of(display_, children[i]) != title) continue;
        Window child;
        // The attributes place a window by the outer corner of its border; translating its own (0,
        // 0) gives the corner of the area inside, which goes with the width and height below.
        XTranslateCoordinates(display_, children[i], root, 0, 0, &rect->x, &rect->y, &child);
        rect->width = a.width;
        rect->height = a.height;
        *window = children[i];
        XFree(children);
        return true;
      }
      if (children) XFree(children);
    }
    sleep_ms(50);
  } while (Clock::now() < deadline);
  return false;
}

bool XDriver::window_exists(unsigned long window) {
  XWindowAttributes a;
  return XGetWindowAttributes(display_, window, &a) && a.map_state == IsViewable;
}

void XDriver::move(int x, int y) {
  // The last argument of the XTest calls is a delay in milliseconds; CurrentTime is 0, so the
  // event is made at once.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void XDriver::button(int number, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(number), down, CurrentTime);
  XSync(display_, False);
}

bool XDriver::key_code(unsigned long keysym, bool press_shift) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code == 0) return false;
  // A keysym found only in the shifted column of its key needs Shift.
  const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
                       XkbKeycodeToKeysym(display_, code, 0, 1) == keysym;
  // For 'A' the key's first column holds 'a' and the second 'A', so Shift goes down before the key
  // and comes up after it. A keysym in the first column, such as 'a' or Return, goes without.
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  if (shifted && press_shift) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shifted && press_shift) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  XSync(display_, False);
  return true;
}

bool XDriver::type(const std::string& text, int delay_ms) {
  for (char c : text) {
    char name[2] = {c, 0};
    // A letter or digit is its own keysym name, but ',' is named comma, so its lookup fails and
    // its code 0x2C serves as the keysym.
    KeySym sym = c == ' ' ? XK_space : XStringToKeysym(name);
    if (sym == NoSymbol) {
      // Punctuation has names of its own; Latin-1 keysyms equal their code.
      sym = static_cast<unsigned char>(c);
    }
    if (!key_code(sym, true)) return false;
    sleep_ms(delay_ms);
  }
  return true;
}

bool XDriver::key(const std::string& keysym_name) {
  const KeySym sym = XStringToKeysym(keysym_name.c_str());
  return sym != NoSymbol && key_code(sym, false);
}

bool XDriver::request_close(unsigned long window) {
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window. A true result means that the request was sent, not that the window has closed.
  const bool sent = XSendEvent(display_, window, False, NoEventMask, &e) != 0;
  XSync(display_, False);
  return sent;
}

void XDriver::focus(unsigned long window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void XDriver::resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

bool XDriver::capture(const ScreenRect& r, test::Image* out, std::string* why) {
  // Reading the root window gives what is on the screen, including any window lying over the
  // program's. A rectangle that reaches beyond the screen is an X error, which comes back as a
  // null image.
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), r.x, r.y, static_cast<unsigned>(r.width),
                static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
  if (!image) {
    *why = "XGetImage failed for " + std::to_string(r.width) + "x" + std::to_string(r.height) +
           "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
    return false;
  }
  // The 24-bit TrueColor visual of our servers: 8 bits a channel, in the
  // positions its masks give.
  auto shift_of = [](unsigned long mask) {
    int s = 0;
    // A mask of 0xFF0000 gives 16; a mask of 0 would never show a low bit, so the loop stops on
    // it.
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++s;
    }
    return s;
  };
  const int rs = shift_of(image->red_mask), gs = shift_of(image->green_mask),
            bs = shift_of(image->blue_mask);
  out->width = r.width;
  out->height = r.height;
  out->pixels.resize(static_cast<size_t>(r.width) * r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const uint32_t red = (p & image->red_mask) >> rs, green = (p & image->green_mask) >> gs,
                     blue = (p & image->blue_mask) >> bs;
      out->pixels[static_cast<size_t>(y) * r.width + x] = red << 16 | green << 8 | blue;
    }
  XDestroyImage(image);
  return true;
}

}  // namespace zorvic::corpus
