// The thread's message queue: posted messages in a fixed ring of 10,000
// (Win32's quota), the quit flag, WM_PAINT and WM_TIMER synthesised when
// nothing is posted (the timers themselves live in user/timers.cpp),
// desktop input turned into messages, and the work of GetMessageA,
// PeekMessageA and DispatchMessageA.
//
// Priority when a message is taken, as Win32: posted messages (desktop
// input joins them as it is drained), then the quit message, then WM_PAINT
// for a window with an update area, then a due timer.  Every time here
// (message times, timer periods) is read from the platform's one clock.
//
// The process has this one queue, which the windows' thread reads.  Any
// thread may post into it (each sender's messages arrive once and in the
// order it posted them) and may send to a window of another thread: the
// message waits here until the window's thread takes it in GetMessageA or
// PeekMessageA, or while that thread waits in a send of its own, and the
// sender waits for the procedure's result.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "core/relay.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

constexpr int kPostedCapacity = 10000;

// How long the windows' thread sleeps at most while the display runs, whose
// input wakes it but whose wait does not see this queue: a message from
// another thread is seen within this time.
constexpr int kWaitSliceMs = 10;

struct Entry {
  MSG msg;
  Origin origin;
};

// How deep this thread is in messages other threads sent it (InSendMessage).
thread_local int g_in_send = 0;

// A message sent from another thread, on its sender's stack until answered.
struct Sent {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  std::thread::id receiver;  // the window's thread
  LRESULT result = 0;
  bool answered = false;
};

struct Queue {
  std::mutex mutex;                 // guards everything below but last_time
  std::condition_variable changed;  // posted, sent or answered
  uint64_t arrivals = 0;            // messages posted or sent so far
  std::vector<Sent*> sent;          // oldest first
  // The ring is allocated once, so a flood of messages never grows memory.
  Entry* ring = new Entry[kPostedCapacity];
  int head = 0;
  int count = 0;
  bool quit = false;
  int exit_code = 0;
  DWORD last_time = 0;  // of the last message retrieved
};

Queue& queue() {
  static Queue* q = new Queue;  // never destroyed: messages may be posted during exit
  return *q;
}

Entry& at(Queue& q, int i) {
  return q.ring[(q.head + i) % kPostedCapacity];
}

void erase_at(Queue& q, int i) {
  if (i == 0) {  // the usual case: the oldest message
    q.head = (q.head + 1) % kPostedCapacity;
    --q.count;
    return;
  }
  for (int j = i; j + 1 < q.count; ++j) at(q, j) = at(q, j + 1);
  --q.count;
}

bool in_range(UINT message, UINT min, UINT max) {
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

bool window_matches(HWND hwnd, HWND filter) {
  if (!filter) return true;
  if (filter == thread_messages_only()) return hwnd == nullptr;
  return hwnd == filter;
}

// The desktop placed the window's client area at (x, y): its rectangles
// follow, and the window hears of the move as of any other.
void desktop_moved(Window* w, int x, int y) {
  const LONG dx = x - w->client_area.left, dy = y - w->client_area.top;
  if (dx == 0 && dy == 0) return;
  w->client_area = RECT{x, y, w->client_area.right + dx, w->client_area.bottom + dy};
  w->frame = RECT{w->frame.left + dx, w->frame.top + dy, w->frame.right + dx, w->frame.bottom + dy};
  MessageRecord<WINDOWPOS> pos;
  *pos = WINDOWPOS{w->self,
                   nullptr,
                   w->frame.left,
                   w->frame.top,
                   w->frame.right - w->frame.left,
                   w->frame.bottom - w->frame.top,
                   kSwpNoSize | kSwpNoZOrder | kSwpNoActivate};
  send(w, WM_WINDOWPOSCHANGED, 0, pos.lparam());
}

// Turns the desktop's waiting events into posted messages.  Input that
// finds the queue full is dropped, as Win32 drops it.
void drain_input() {
  display::InputEvent e;
  while (display::take_input(&e)) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(e.window));
    Window* w = get_window(hwnd);
    if (!w) continue;
    using T = display::InputEvent::Type;
    switch (e.type) {
      case T::key_down:
      case T::key_up:
        desktop_key(w, e);
        break;
      case T::character:
        desktop_character(w, e.text);
        break;
      case T::mouse_move:
      case T::button_down:
      case T::button_up:
      case T::wheel:
        desktop_mouse(w, e);
        break;
      // The desktop's own minimise and restore are the window menu's
      // commands, whose default handling shows the window so; one the
      // program's own ShowWindow caused finds the state already there.
      case T::minimized:
        if (!w->minimized) post(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0, Origin::program);
        break;
      case T::restored:
        if (w->minimized) post(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0, Origin::program);
        break;
      case T::moved:
        desktop_moved(w, e.x, e.y);
        break;
      case T::resized:
        if (e.width != w->client.width || e.height != w->client.height)
          post(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
               MAKELONG(e.width, e.height), Origin::display_size);
        break;
      case T::focus_gained:
        post(hwnd, WM_SETFOCUS, 0, 0, Origin::program);
        break;
      case T::focus_lost:
        post(hwnd, WM_KILLFOCUS, 0, 0, Origin::program);
        break;
      case T::close: {
        // The close box is the window menu's Close: default handling of
        // SC_CLOSE sends WM_CLOSE.  lParam: where the pointer is.
        POINT at = cursor_position();
        post(hwnd, WM_SYSCOMMAND, SC_CLOSE,
             MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y)), Origin::program);
        break;
      }
    }
  }
}

enum class Found { nothing, message, quit };

// The first posted message the filters let through, taken out when
// `remove`; else the quit message when it is due.
Found find_posted(MSG* out, Origin* origin, HWND filter, UINT min, UINT max, bool remove) {
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  for (int i = 0; i < q.count; ++i) {
    Entry& e = at(q, i);
    if (!window_matches(e.msg.hwnd, filter) || !in_range(e.msg.message, min, max)) continue;
    *out = e.msg;
    *origin = e.origin;
    if (remove) erase_at(q, i);
    return Found::message;
  }
  if (q.quit && in_range(WM_QUIT, min, max)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.exit_code), 0, clock::ticks(), {0, 0}};
    if (remove) q.quit = false;
    return Found::quit;
  }
  return Found::nothing;
}

Found find_message(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  drain_input();
  Origin origin = Origin::program;
  Found posted = find_posted(out, &origin, filter, min, max, remove);
  if (posted == Found::message && remove) {
    if (origin == Origin::display_size)
      if (Window* w = get_window(out->hwnd)) {
        apply_display_size(w, LOWORD(out->lParam), HIWORD(out->lParam));
        // The size the window took (no larger than its largest tracking
        // size, or its old one when memory ran out), not the desktop's.
        out->lParam = MAKELONG(w->client.width, w->client.height);
      }
    note_retrieved_key(*out);
    if (origin == Origin::mouse) mouse_message_retrieved(*out);
  }
  if (posted != Found::nothing) return posted;
  if (in_range(WM_PAINT, min, max) && filter != thread_messages_only()) {
    if (Window* w = find_invalid(filter)) {
      *out = MSG{w->self, WM_PAINT, 0, 0, clock::ticks(), {0, 0}};
      return Found::message;  // it stays until the window validates its area
    }
  }
  if (in_range(WM_TIMER, min, max) && due_timer(out, filter, remove)) return Found::message;
  return Found::nothing;
}

// The next message for GetMessageA or PeekMessageA; its time becomes the
// thread's message time.
Found next_message(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  Found f = find_message(out, filter, min, max, remove);
  if (f != Found::nothing) queue().last_time = out->time;
  return f;
}

uint64_t arrivals() {
  Queue& q = queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return q.arrivals;
}

// Sleeps until desktop input, a message from another thread (one more than
// `seen` have arrived) or timeout_ms (-1: no limit).  Before the display
// starts no input can come, and this queue's own signal wakes the sleep.
void wait_for_messages(uint64_t seen, int timeout_ms) {
  Queue& q = queue();
  if (display::started()) {
    // Input ends the display's wait and, drained, arrives here as messages.
    const int64_t until = clock::now_ms() + timeout_ms;
    while (arrivals() == seen) {
      int slice = kWaitSliceMs;
      if (timeout_ms >= 0) {
        int64_t left = until - clock::now_ms();
        if (left <= 0) return;
        slice = static_cast<int>(std::min<int64_t>(left, kWaitSliceMs));
      }
      display::wait_input(slice);
      drain_input();
    }
    return;
  }
  std::unique_lock<std::mutex> lock(q.mutex);
  auto arrived = [&] { return q.arrivals != seen; };
  // Another thread may start the display meanwhile: looked at again now and then.
  int wait = timeout_ms < 0 ? 10 * kWaitSliceMs : std::min(timeout_ms, 10 * kWaitSliceMs);
  q.changed.wait_for(lock, std::chrono::milliseconds(wait), arrived);
}

// The oldest message another thread sent to a window of this thread.
std::vector<Sent*>::iterator first_sent_here(Queue& q) {
  const std::thread::id self = std::this_thread::get_id();
  return std::find_if(q.sent.begin(), q.sent.end(), [&](Sent* s) { return s->receiver == self; });
}

// The same, taken out of the list; null when there is none.
Sent* take_sent_locked(Queue& q) {
  if (q.sent.empty()) return nullptr;
  auto it = first_sent_here(q);
  if (it == q.sent.end()) return nullptr;
  Sent* s = *it;
  q.sent.erase(it);
  return s;
}

// Calls the window procedures of the messages other threads sent to this
// thread's windows, oldest first, and hands each sender its result.
void take_sent_messages() {
  Queue& q = queue();
  for (;;) {
    Sent* s;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      s = take_sent_locked(q);
    }
    if (!s) return;
    Window* w = get_window(s->hwnd);
    ++g_in_send;
    LRESULT result = w ? deliver(w, s->message, s->wparam, s->lparam) : 0;
    --g_in_send;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      s->result = result;
      s->answered = true;
    }
    q.changed.notify_all();
  }
}

}  // namespace

bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin, DWORD time) {
  Queue& q = queue();
  const POINT cursor = cursor_position();  // where the pointer was when it happened
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.count == kPostedCapacity) return false;
    Entry& e = at(q, q.count);
    e.msg = MSG{window_key(hwnd), message, wparam, lparam, time, cursor};
    e.origin = origin;
    ++q.count;
    ++q.arrivals;
  }
  q.changed.notify_all();
  return true;
}

bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin) {
  return post(hwnd, message, wparam, lparam, origin, clock::ticks());
}

void post_mouse_move(HWND hwnd, WPARAM wparam, LPARAM lparam, DWORD time) {
  Queue& q = queue();
  const POINT cursor = cursor_position();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // The newest desktop input still waiting, looked for among the last
    // few messages: when it is a move of the same window, this move
    // replaces it.
    constexpr int kLookBack = 64;
    for (int i = q.count - 1; i >= 0 && i >= q.count - kLookBack; --i) {
      Entry& e = at(q, i);
      if (e.origin != Origin::mouse && e.origin != Origin::key) continue;
      if (e.origin == Origin::mouse && e.msg.message == WM_MOUSEMOVE && e.msg.hwnd == hwnd) {
        e.msg.wParam = wparam;
        e.msg.lParam = lparam;
        e.msg.time = time;
        e.msg.pt = cursor;
        return;
      }
      break;
    }
  }
  post(hwnd, WM_MOUSEMOVE, wparam, lparam, Origin::mouse, time);
}

void take_desktop_input() {
  drain_input();
}

bool in_send_from_other_thread() {
  return g_in_send > 0;
}

void forget_window_messages(HWND hwnd) {
  Queue& q = queue();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    int kept = 0;
    for (int i = 0; i < q.count; ++i)
      if (at(q, i).msg.hwnd != hwnd) at(q, kept++) = at(q, i);
    q.count = kept;
    // Senders still waiting on the window get 0, as from a window that is gone.
    auto gone = std::remove_if(q.sent.begin(), q.sent.end(), [&](Sent* s) {
      if (s->hwnd != hwnd) return false;
      s->answered = true;
      return true;
    });
    q.sent.erase(gone, q.sent.end());
  }
  q.changed.notify_all();
  kill_window_timers(hwnd);
}

LRESULT send_from_other_thread(Window* w, UINT message, WPARAM wparam, LPARAM lparam) {
  Queue& q = queue();
  Sent sent{w->self, message, wparam, lparam, w->owner};
  std::unique_lock<std::mutex> lock(q.mutex);
  q.sent.push_back(&sent);
  ++q.arrivals;
  q.changed.notify_all();
  while (!sent.answered) {
    // While it waits, the sender takes what other threads send to its own
    // windows, as on Win32, so that two threads sending to each other
    // never wait for ever.
    if (first_sent_here(q) != q.sent.end()) {
      lock.unlock();
      take_sent_messages();
      lock.lock();
      continue;
    }
    q.changed.wait(lock);
  }
  return sent.result;
}

namespace {

// The time to wait for: the next timer (when the filter takes WM_TIMER)
// or the caret's next blink, whichever comes first; -1: no limit.
int wait_limit(HWND filter, UINT min, UINT max) {
  int timer = in_range(WM_TIMER, min, max) ? time_to_next_timer(filter) : -1;
  int blink = time_to_caret_blink();
  if (timer < 0) return blink;
  if (blink < 0) return timer;
  return std::min(timer, blink);
}

}  // namespace

BOOL get_message(MSG* out, HWND filter, UINT min, UINT max) {
  filter = window_key(filter);
  note_queue_thread();
  for (;;) {
    caret_tick();
    // Messages sent from other threads are taken first and never returned.
    take_sent_messages();
    const uint64_t seen = arrivals();
    Found f = next_message(out, filter, min, max, true);
    // A WM_QUIT a program posted itself ends the loop as PostQuitMessage's does.
    if (f != Found::nothing) return f == Found::quit || out->message == WM_QUIT ? 0 : 1;
    // Nothing yet: fetch the desktop's events, then sleep until input, a
    // message from another thread or the next timer.  Headless with no
    // timer, this sleeps until the process ends, as a Win32 program
    // waiting for input would.
    display::pump_now();
    f = next_message(out, filter, min, max, true);
    if (f != Found::nothing) return f == Found::quit || out->message == WM_QUIT ? 0 : 1;
    wait_for_messages(seen, wait_limit(filter, min, max));
  }
}

bool peek_message(MSG* out, HWND filter, UINT min, UINT max, UINT remove) {
  filter = window_key(filter);
  bool take = (remove & PM_REMOVE) != 0;
  note_queue_thread();
  caret_tick();
  take_sent_messages();
  Found f = next_message(out, filter, min, max, take);
  if (f == Found::nothing) {
    display::pump_now();
    f = next_message(out, filter, min, max, take);
  }
  return f != Found::nothing;
}

LRESULT dispatch(const MSG& m) {
  Busy busy;
  if (m.message == WM_TIMER && m.lParam != 0) {
    // A timer with its own procedure: call that instead of the window's,
    // with the time of its message.
    if (TIMERPROC proc = timer_procedure(m.lParam))
      relay::callback(
          "TimerProc", [&] { proc(m.hwnd, WM_TIMER, m.wParam, m.time); }, m.hwnd,
          relay::Msg{WM_TIMER}, m.wParam, m.time);
    return 0;
  }
  if (!m.hwnd) return 0;
  Window* w = checked_window(m.hwnd);
  return w ? deliver(w, m.message, m.wParam, m.lParam, m.hwnd) : 0;
}

void post_quit(int exit_code) {
  Queue& q = queue();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.quit = true;
    q.exit_code = exit_code;
    ++q.arrivals;
  }
  q.changed.notify_all();
}

LONG message_time() {
  return static_cast<LONG>(queue().last_time);
}

}  // namespace zorvic::user
