// The generic display layer: chooses the back end (ZORVIC_DISPLAY), owns the
// display thread that makes every back-end call, keeps the screen current
// while the program draws without taking messages, queues desktop input for
// the program's thread, writes PNG snapshots (ZORVIC_SNAPSHOT) and ends the
// process on a close request the program never takes.
//
// The display starts when the first window is opened (or on start()), never
// sooner: memory-only drawing needs no display.  Starting it records the back
// end's screen in core's screen record, which every later query reads.
//
// Threads: the display thread (when there is one) alone calls the back end
// and touches the window list; the program's thread reaches it through
// run(), which hands over one command and waits for it.  The input ring has
// its own lock; client surfaces change size and are copied under
// surface_mutex().  Drawing writes pixels without any lock while a copy may
// be running (torn_frame_copy): a frame may then show half of an operation
// (a torn frame), which the next present, at most one tick later, puts right.
#include <strings.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/clock.h"
#include "core/screen.h"
#include "core/settings.h"
#include "display/display.h"
#include "display/snapshot.h"
#include "display/torn_copy.h"

namespace zorvic::display {

struct Window {
  BackendWindow* backend_window = nullptr;
  Surface* client = nullptr;
  uint32_t id = 0;
  bool visible = false;
  bool shown_once = false;
  bool present_due = true;
  uint32_t presented_changes = 0;
  int presented_width = -1, presented_height = -1;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kInputCapacity = 1024;      // desktop events waiting for the program
constexpr int kSnapshotIntervalMs = 250;  // at most four snapshots a second
constexpr int kHeadlessTickMs = 33;       // headless ticks only for snapshots and signals
constexpr int kCloseGraceMs = 5000;       // an untaken close request ends the process after this

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

struct InputRing {
  std::mutex mutex;
  std::condition_variable arrived;
  InputEvent events[kInputCapacity];
  int head = 0;
  int count = 0;
  std::atomic<int64_t> close_since{-1};  // when the oldest untaken close request came
};

// Set by the signal handler on whichever thread the signal arrives, read by
// the display thread: a lock-free atomic is safe in a handler and between
// threads alike.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);
void on_signal(int sig) {
  g_signal.store(sig, std::memory_order_relaxed);
}

struct State {
  Backend* backend = nullptr;
  std::vector<Window*> windows;  // display thread only

  bool has_thread = false;
  std::thread thread;
  std::thread::id thread_id;
  std::mutex command_mutex;
  std::condition_variable command_cv;
  std::condition_variable done_cv;
  const std::function<void()>* command = nullptr;
  uint64_t issued = 0, completed = 0;
  bool stop = false;

  std::string snapshot_path;
  Window* snapshot_window = nullptr;
  uint32_t snapshot_changes = 0;
  int snapshot_width = -1, snapshot_height = -1;
  int64_t last_snapshot_ms = 0;
  bool snapshot_failure_told = false;
  std::vector<uint32_t> snapshot_pixels;

  Window* captured = nullptr;  // display thread only

  InputRing input;
  std::mutex surface_mutex;
};

State& state();

// Runs fn where back-end calls belong: on the display thread, waiting for
// it, or here when there is no display thread.
void run(const std::function<void()>& fn) {
  State& s = state();
  if (!s.has_thread || std::this_thread::get_id() == s.thread_id) {
    fn();
    return;
  }
  std::unique_lock<std::mutex> lock(s.command_mutex);
  s.done_cv.wait(lock, [&] { return s.command == nullptr; });
  s.command = &fn;
  uint64_t mine = ++s.issued;
  s.command_cv.notify_all();
  s.done_cv.wait(lock, [&] { return s.completed >= mine; });
}

void deliver(void*, const InputEvent& reported) {
  InputEvent event = reported;
  if (!event.time) event.time = clock::ticks();
  InputRing& in = state().input;
  std::lock_guard<std::mutex> lock(in.mutex);
  if (event.type == InputEvent::Type::close && in.close_since.load() < 0)
    in.close_since.store(now_ms());
  if (in.count == kInputCapacity) return;  // the program is not taking input: drop it
  in.events[(in.head + in.count) % kInputCapacity] = event;
  ++in.count;
  in.arrived.notify_all();
}

void exposed(void*, uint32_t id) {
  for (Window* w : state().windows)
    if (w->id == id) w->present_due = true;
}

// Copies the snapshot window's client area and writes it.  Display thread
// (or the program's thread when there is none).
void write_snapshot(State& s, bool only_when_changed) {
  Window* w = s.snapshot_window;
  if (!w || !w->shown_once || s.snapshot_path.empty()) return;
  std::vector<uint32_t>& copy = s.snapshot_pixels;  // kept: no allocation per snapshot
  int width, height;
  {
    std::lock_guard<std::mutex> lock(s.surface_mutex);
    const Surface& c = *w->client;
    uint32_t changes = c.changes.load(std::memory_order_acquire);
    if (only_when_changed && changes == s.snapshot_changes && c.width == s.snapshot_width &&
        c.height == s.snapshot_height)
      return;
    width = c.width;
    height = c.height;
    copy.resize(static_cast<size_t>(width) * height);
    torn_frame_copy(c, width, height, copy.data(), width);
    s.snapshot_changes = changes;
    s.snapshot_width = width;
    s.snapshot_height = height;
  }
  std::string why;
  const bool written = write_png(s.snapshot_path, copy.data(), width, height, width, &why);
  // One line when writing starts failing and one when it works again,
  // however many snapshots fail in between.
  if (!written && !s.snapshot_failure_told) {
    s.snapshot_failure_told = true;
    std::fprintf(stderr, "zorvic: ZORVIC_SNAPSHOT: cannot write '%s' (%s); the run goes on\n",
                 settings::printable(s.snapshot_path.c_str(), 200).c_str(), why.c_str());
  } else if (written && s.snapshot_failure_told) {
    s.snapshot_failure_told = false;
    std::fprintf(stderr, "zorvic: ZORVIC_SNAPSHOT: writing '%s' works again\n",
                 settings::printable(s.snapshot_path.c_str(), 200).c_str());
  }
  // A picture that failed is tried again at the next interval, changed or
  // not: the file must catch up once writing works again.
  if (!written) s.snapshot_width = -1;
}

void present_changed(State& s) {
  EventSink sink{deliver, exposed, nullptr};
  s.backend->pump(s.backend, sink);
  for (Window* w : s.windows) {
    if (!w->visible) continue;
    std::lock_guard<std::mutex> lock(s.surface_mutex);
    const Surface& c = *w->client;
    uint32_t changes = c.changes.load(std::memory_order_acquire);
    if (!w->present_due && changes == w->presented_changes && c.width == w->presented_width &&
        c.height == w->presented_height)
      continue;
    s.backend->present(s.backend, w->backend_window, c);
    w->present_due = false;
    w->presented_changes = changes;
    w->presented_width = c.width;
    w->presented_height = c.height;
  }
}

void tick(State& s) {
  if (s.backend->tick_ms > 0) present_changed(s);
  if (int sig = g_signal.load(std::memory_order_relaxed)) {
    write_snapshot(s, false);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  int64_t since = s.input.close_since.load();
  if (since >= 0 && now_ms() - since > kCloseGraceMs) {
    std::fprintf(stderr,
                 "zorvic: the window was closed while the program was not taking messages; "
                 "ending it\n");
    write_snapshot(s, false);
    std::fflush(nullptr);
    _exit(0);
  }
  if (!s.snapshot_path.empty() && now_ms() - s.last_snapshot_ms >= kSnapshotIntervalMs) {
    s.last_snapshot_ms = now_ms();
    write_snapshot(s, true);
  }
}

int tick_interval(const State& s) {
  if (s.backend && s.backend->tick_ms > 0) return s.backend->tick_ms;
  return kHeadlessTickMs;
}

void display_thread(State* s) {
  int64_t next_tick = now_ms();
  std::unique_lock<std::mutex> lock(s->command_mutex);
  for (;;) {
    int64_t wait = next_tick - now_ms();
    if (!s->command && !s->stop && wait > 0)
      s->command_cv.wait_for(lock, std::chrono::milliseconds(wait),
                             [&] { return s->command != nullptr || s->stop; });
    if (s->command) {
      const std::function<void()>* c = s->command;
      lock.unlock();
      (*c)();
      lock.lock();
      s->command = nullptr;
      ++s->completed;
      s->done_cv.notify_all();
    }
    if (s->stop) return;
    if (now_ms() >= next_tick) {
      lock.unlock();
      tick(*s);
      lock.lock();
      next_tick = now_ms() + tick_interval(*s);
    }
  }
}

// Creates the back end on a new display thread; false (thread gone) when
// the back end cannot run.
bool start_with_thread(State& s, const BackendEntry& entry, std::string* why) {
  std::mutex m;
  std::condition_variable cv;
  bool ready = false;
  Backend* made = nullptr;
  s.thread = std::thread([&, entry] {
    Backend* b = entry.create(why);
    if (b) {
      // Published before the loop starts: the loop's ticks use them.
      s.backend = b;
      s.thread_id = std::this_thread::get_id();
      s.has_thread = true;
    }
    {
      std::lock_guard<std::mutex> lock(m);
      made = b;
      ready = true;
      cv.notify_all();
    }
    if (b) display_thread(&s);
  });
  std::unique_lock<std::mutex> lock(m);
  cv.wait(lock, [&] { return ready; });
  if (!made) {
    lock.unlock();
    s.thread.join();
    return false;
  }
  return true;
}

void at_exit() {
  State& s = state();
  if (!s.has_thread) return;
  // exit() called on the display thread (a library ending the process from
  // inside a back-end call) cannot wait for that thread: write what can be
  // written and leave the rest to the process's end.
  if (std::this_thread::get_id() == s.thread_id) {
    write_snapshot(s, true);
    return;
  }
  run([&] { write_snapshot(s, true); });
  {
    std::lock_guard<std::mutex> lock(s.command_mutex);
    s.stop = true;
    s.command_cv.notify_all();
  }
  s.thread.join();
  s.has_thread = false;
  s.backend->shutdown(s.backend);
  s.backend = nullptr;
}

const BackendEntry* find_entry(const char* name) {
  static const BackendEntry* const table[] = {
#ifdef ZORVIC_HAVE_SDL
      &sdl_entry,
#endif
      &headless_entry,
  };
  for (const BackendEntry* e : table)
    if (strcasecmp(e->name, name) == 0) return e;
  return nullptr;
}

void start(State& s) {
  const settings::Settings& set = settings::get();
  s.snapshot_path = set.snapshot;
  bool reachable = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const BackendEntry* window = find_entry("window");
  if (set.display != settings::Display::headless && window && reachable) {
    std::string why;
    if (start_with_thread(s, *window, &why)) return;
    if (set.display == settings::Display::window)
      std::fprintf(stderr,
                   "zorvic: ZORVIC_DISPLAY=window: no display could be reached (%s); "
                   "using the headless display\n",
                   why.c_str());
  } else if (set.display == settings::Display::window) {
    // Not even tried: with neither variable set no display can be reached.
    std::fprintf(
        stderr, "zorvic: ZORVIC_DISPLAY=window: %s; using the headless display\n",
        window ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : "this build has no desktop window");
  }
  // Headless: a display thread only when snapshots must be written.
  if (!s.snapshot_path.empty()) {
    std::string why;
    if (start_with_thread(s, headless_entry, &why)) return;
  }
  std::string why;
  s.backend = headless_entry.create(&why);
}

State& state() {
  static State* s = new State;  // never destroyed: used until the process ends
  return *s;
}

std::atomic<bool> g_started{false};

// The state of a started display: starts it on the first call.  (A static
// local's initialisation runs once, even when two threads arrive at once.)
State& running() {
  static State* s = [] {
    State& st = state();
    start(st);
    if (st.has_thread) {
      // With a snapshot to keep, SIGINT and SIGTERM end the process from
      // the display thread after the last snapshot (within one tick).
      if (!st.snapshot_path.empty()) {
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
      }
      std::atexit(at_exit);
    }
    // The back end tells its screen once; later queries read the record.
    Screen reported{};
    run([&] { reported = st.backend->screen(st.backend); });
    set_screen(reported);
    g_started.store(true, std::memory_order_release);
    return &st;
  }();
  return *s;
}

}  // namespace

void start() {
  running();
}

bool started() {
  return g_started.load(std::memory_order_acquire);
}

Window* open_window(const WindowSpec& wanted, Surface* client, uint32_t id, std::string* why) {
  State& s = running();
  Window* made = nullptr;
  run([&] {
    BackendWindow* bw = s.backend->create_window(s.backend, wanted, id, why);
    if (!bw) return;
    made = new Window;
    made->backend_window = bw;
    made->client = client;
    made->id = id;
    s.windows.push_back(made);
  });
  return made;
}

void show_window(Window* w, bool visible, bool maximized, bool minimized) {
  if (!w) return;
  State& s = running();
  run([&] {
    s.backend->show(s.backend, w->backend_window, visible, maximized, minimized);
    w->visible = visible;
    w->present_due = true;
    if (visible) {
      w->shown_once = true;
      if (s.snapshot_window != w) {
        s.snapshot_window = w;
        s.snapshot_width = -1;  // a new window's first snapshot is always written
      }
    }
  });
}

void client_resized(Window* w, int width, int height) {
  if (!w) return;
  State& s = running();
  run([&] {
    s.backend->resize(s.backend, w->backend_window, width, height);
    w->present_due = true;
  });
}

void move_window(Window* w, int x, int y) {
  if (!w) return;
  State& s = running();
  run([&] { s.backend->move(s.backend, w->backend_window, x, y); });
}

void set_title(Window* w, const std::string& title) {
  if (!w) return;
  State& s = running();
  run([&] { s.backend->set_title(s.backend, w->backend_window, title); });
}

void close_window(Window* w) {
  if (!w) return;
  State& s = running();
  run([&] {
    if (s.snapshot_window == w) {
      write_snapshot(s, false);
      s.snapshot_window = nullptr;
      for (Window* other : s.windows)
        if (other != w && other->shown_once) s.snapshot_window = other;
    }
    if (s.captured == w) {
      s.backend->capture(s.backend, nullptr);
      s.captured = nullptr;
    }
    s.backend->destroy_window(s.backend, w->backend_window);
    for (size_t i = 0; i < s.windows.size(); ++i)
      if (s.windows[i] == w) s.windows.erase(s.windows.begin() + static_cast<ptrdiff_t>(i));
    delete w;
  });
}

std::mutex& surface_mutex() {
  return state().surface_mutex;
}

bool take_input(InputEvent* out) {
  InputRing& in = state().input;
  std::lock_guard<std::mutex> lock(in.mutex);
  if (in.count == 0) return false;
  *out = in.events[in.head];
  in.head = (in.head + 1) % kInputCapacity;
  --in.count;
  if (out->type == InputEvent::Type::close) in.close_since.store(-1);
  return true;
}

void wait_input(int timeout_ms) {
  State& s = state();
  InputRing& in = s.input;
  std::unique_lock<std::mutex> lock(in.mutex);
  if (in.count > 0) return;
  if (timeout_ms < 0)
    in.arrived.wait(lock, [&] { return in.count > 0; });
  else
    in.arrived.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return in.count > 0; });
}

void pump_now() {
  if (!started()) return;  // no display, no desktop events
  State& s = running();
  if (!s.has_thread || s.backend->tick_ms == 0) return;
  run([&] {
    EventSink sink{deliver, exposed, nullptr};
    s.backend->pump(s.backend, sink);
  });
}

void inject(const InputEvent& event) {
  deliver(nullptr, event);
}

void set_cursor(PointerShape shape) {
  if (!started()) return;
  State& s = running();
  run([&] { s.backend->set_cursor(s.backend, shape); });
}

void capture_mouse(Window* w) {
  if (!started()) return;
  State& s = running();
  run([&] {
    if (s.captured == w) return;
    s.captured = w;
    s.backend->capture(s.backend, w ? w->backend_window : nullptr);
  });
}

const char* backend_name() {
  State& s = running();
  return s.backend->name;
}

}  // namespace zorvic::display
