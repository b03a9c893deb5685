// Time to the demo's first frame on an X server: starts the demo, then polls
// the screen (the root window's pixels, what the server shows) until the
// seven spokes are there, and prints the milliseconds from just before the
// process was started.  Used by bench/first_frame.sh under its own Xvfb.
//
// A spoke counts as shown when its end pixel (set by put_pixel) and the last
// pixel its line paints, one step back towards the centre, are both yellow
// at the client position of the window titled "Windows Zorvic".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

struct Pixel {
  int x, y;
};

constexpr Pixel kCentre{200, 250};
constexpr Pixel kEnds[7] = {{300, 250}, {250, 336}, {150, 336}, {100, 250},
                            {149, 163}, {249, 163}, {299, 249}};

// The last pixel a one-pixel line from `a` to `b` paints (it leaves `b`
// out): the platform's rule, nearest minor coordinate, a half to the
// smaller one.
Pixel last_painted(Pixel a, Pixel b) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool x_major = adx >= ady;
  const int n = x_major ? adx : ady, dm = x_major ? dy : dx;
  const int sM = (x_major ? dx : dy) > 0 ? 1 : -1, sm = dm >= 0 ? 1 : -1;
  const int add = 2 * (dm < 0 ? -dm : dm), sub = 2 * n;
  int err = dm >= 0 ? -n : 1 - n;
  Pixel p = a, last = a;
  for (int i = 0; i < n; ++i) {
    last = p;
    (x_major ? p.x : p.y) += sM;
    err += add;
    if (err > 0) {
      (x_major ? p.y : p.x) += sm;
      err -= sub;
    }
  }
  return last;
}

int ignore_x_errors(Display*, XErrorEvent*) {
  return 0;
}

// The window with this title, searched depth-first from `w`; 0 if none.
Window find_titled(Display* d, Window w, const char* title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = find_titled(d, children[i], title);
  if (children) XFree(children);
  return found;
}

bool yellow(unsigned long pixel, const XImage* image) {
  auto channel = [&](unsigned long mask) {
    unsigned long v = pixel & mask;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      v >>= 1;
    }
    return mask ? static_cast<unsigned>(v * 255 / mask) : 0u;
  };
  return channel(image->red_mask) >= 200 && channel(image->green_mask) >= 200 &&
         channel(image->blue_mask) <= 100;
}

// True when all fourteen pixels are yellow on the screen, the client's
// top-left being at (ox, oy) of the root window.
bool spokes_shown(Display* d, Window root, int ox, int oy) {
  const int left = 100, top = 163, width = 201, height = 174;  // covers every probed pixel
  XImage* image = XGetImage(d, root, ox + left, oy + top, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool all = true;
  for (const Pixel& end : kEnds) {
    const Pixel probes[2] = {end, last_painted(kCentre, end)};
    for (const Pixel& p : probes)
      all = all && yellow(XGetPixel(image, p.x - left, p.y - top), image);
  }
  XDestroyImage(image);
  return all;
}

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame_probe DEMO_BINARY [TIMEOUT_MS]\n");
    return 2;
  }
  const double timeout_ms = argc > 2 ? std::atof(argv[2]) : 5000.0;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_frame_probe: cannot open the X display\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);  // the window may come and go under a query
  const Window root = DefaultRootWindow(d);

  const auto t0 = std::chrono::steady_clock::now();
  const pid_t demo = fork();
  if (demo == 0) {
    setenv("ZORVIC_DISPLAY", "window", 1);
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  if (demo < 0) return 2;

  double seen_ms = -1, window_ms = -1;
  Window w = 0;
  while (ms_since(t0) < timeout_ms) {
    int status;
    if (waitpid(demo, &status, WNOHANG) == demo) {
      std::fprintf(stderr, "first_frame_probe: the demo ended before its first frame\n");
      return 1;
    }
    if (!w) {
      w = find_titled(d, root, "Windows Zorvic");
      if (w) window_ms = ms_since(t0);
    }
    // A window may be made and dropped again before the one that shows
    // (toolkits do that): a window that is gone is searched for anew.
    int ox = 0, oy = 0;
    Window child;
    XWindowAttributes a;
    if (w && (!XGetWindowAttributes(d, w, &a) ||
              !XTranslateCoordinates(d, w, root, 0, 0, &ox, &oy, &child))) {
      w = 0;
      continue;
    }
    if (w && a.map_state == IsViewable && spokes_shown(d, root, ox, oy)) {
      seen_ms = ms_since(t0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(demo, SIGTERM);
  waitpid(demo, nullptr, 0);
  XCloseDisplay(d);
  if (seen_ms < 0) {
    std::fprintf(stderr, "first_frame_probe: no complete frame within %.0f ms (window %s)\n",
                 timeout_ms, w ? "found" : "not found");
    return 1;
  }
  std::printf("window in the tree after %.1f ms; seven spokes on the screen after %.1f ms\n",
              window_ms, seen_ms);
  return 0;
}
