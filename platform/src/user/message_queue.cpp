// The thread's message queue: posted messages in a fixed ring of 10,000
// (Win32's quota), the quit flag, WM_PAINT and WM_TIMER synthesised when
// nothing is posted, desktop input turned into messages, timers, and the
// work of GetMessageA, PeekMessageA and DispatchMessageA.
//
// Priority when a message is taken, as Win32: posted messages (desktop
// input joins them as it is drained), then the quit message, then WM_PAINT
// for a window with an update area, then a due timer.  Every time here
// (message times, timer periods) is read from the platform's one clock.
#include <algorithm>
#include <vector>

#include "core/clock.h"
#include "core/relay.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

constexpr int kPostedCapacity = 10000;
constexpr UINT kMinimumElapse = 10;  // USER_TIMER_MINIMUM
constexpr UINT kMaximumElapse = 0x7FFFFFFF;

struct Entry {
  MSG msg;
  Origin origin;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  int64_t due;
  uint32_t cookie;  // LPARAM of its WM_TIMER when it has a TIMERPROC
};

struct Queue {
  // The ring is allocated once, so a flood of messages never grows memory.
  Entry* ring = new Entry[kPostedCapacity];
  int head = 0;
  int count = 0;
  bool quit = false;
  int exit_code = 0;
  std::vector<Timer> timers;
  UINT_PTR next_thread_timer = 1;
  uint32_t next_cookie = 1;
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

// Turns the desktop's waiting events into posted messages.  Input that
// finds the queue full is dropped, as Win32 drops it.
void drain_input() {
  display::InputEvent e;
  while (display::take_input(&e)) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(e.window));
    Window* w = get_window(hwnd);
    if (!w) continue;
    using T = display::InputEvent::Type;
    LPARAM key_bits = static_cast<LPARAM>(1u | (static_cast<uint32_t>(e.scan & 0xFF) << 16) |
                                          (e.extended ? 1u << 24 : 0u));
    switch (e.type) {
      case T::key_down: {
        LPARAM lp = key_bits | (e.repeat ? static_cast<LPARAM>(1u << 30) : 0);
        DWORD time = clock::ticks();
        if (post(hwnd, WM_KEYDOWN, static_cast<WPARAM>(e.vk), lp, Origin::program, time) &&
            e.text_known) {
          MSG m{hwnd, WM_KEYDOWN, static_cast<WPARAM>(e.vk), lp, time, {0, 0}};
          remember_key_text(m, e.text[0] ? windows1252_from_utf8(e.text) : -1);
        }
        break;
      }
      case T::key_up:
        post(hwnd, WM_KEYUP, static_cast<WPARAM>(e.vk), key_bits | static_cast<LPARAM>(3u << 30),
             Origin::program);
        break;
      case T::character: {
        int c = windows1252_from_utf8(e.text);
        if (c > 0) post(hwnd, WM_CHAR, static_cast<WPARAM>(c), 1, Origin::program);
        break;
      }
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
      case T::close:
        post(hwnd, WM_CLOSE, 0, 0, Origin::program);
        break;
    }
  }
}

enum class Found { nothing, message, quit };

Found find_message(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  Queue& q = queue();
  drain_input();
  for (int i = 0; i < q.count; ++i) {
    Entry& e = at(q, i);
    if (!window_matches(e.msg.hwnd, filter) || !in_range(e.msg.message, min, max)) continue;
    *out = e.msg;
    if (remove) {
      Origin origin = e.origin;
      erase_at(q, i);
      if (origin == Origin::display_size)
        if (Window* w = get_window(out->hwnd))
          apply_display_size(w, LOWORD(out->lParam), HIWORD(out->lParam));
      note_retrieved_key(*out);
    }
    return Found::message;
  }
  if (q.quit && in_range(WM_QUIT, min, max)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.exit_code), 0, clock::ticks(), {0, 0}};
    if (remove) q.quit = false;
    return Found::quit;
  }
  if (in_range(WM_PAINT, min, max) && filter != thread_messages_only()) {
    if (Window* w = find_invalid(filter)) {
      *out = MSG{w->self, WM_PAINT, 0, 0, clock::ticks(), {0, 0}};
      return Found::message;  // it stays until the window validates its area
    }
  }
  if (in_range(WM_TIMER, min, max)) {
    int64_t now = clock::now_ms();
    for (Timer& t : q.timers) {
      if (t.due > now || !window_matches(t.hwnd, filter)) continue;
      *out = MSG{t.hwnd,
                 WM_TIMER,
                 static_cast<WPARAM>(t.id),
                 t.proc ? static_cast<LPARAM>(t.cookie) : 0,
                 clock::ticks(),
                 {0, 0}};
      if (remove) t.due = now + t.elapse;  // late ticks coalesce into this one
      return Found::message;
    }
  }
  return Found::nothing;
}

// Milliseconds until a timer the filter lets through is due; -1: none.
int time_to_next_timer(HWND filter, UINT min, UINT max) {
  if (!in_range(WM_TIMER, min, max)) return -1;
  int64_t now = clock::now_ms(), best = -1;
  for (const Timer& t : queue().timers) {
    if (!window_matches(t.hwnd, filter)) continue;
    int64_t wait = std::max<int64_t>(t.due - now, 0);
    if (best < 0 || wait < best) best = wait;
  }
  return static_cast<int>(best);
}

// The next message for GetMessageA or PeekMessageA; its time becomes the
// thread's message time.
Found next_message(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  Found f = find_message(out, filter, min, max, remove);
  if (f != Found::nothing) queue().last_time = out->time;
  return f;
}

}  // namespace

bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin, DWORD time) {
  Queue& q = queue();
  if (q.count == kPostedCapacity) return false;
  Entry& e = at(q, q.count);
  e.msg = MSG{hwnd, message, wparam, lparam, time, {0, 0}};
  e.origin = origin;
  ++q.count;
  return true;
}

bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin) {
  return post(hwnd, message, wparam, lparam, origin, clock::ticks());
}

void forget_window_messages(HWND hwnd) {
  Queue& q = queue();
  int kept = 0;
  for (int i = 0; i < q.count; ++i)
    if (at(q, i).msg.hwnd != hwnd) at(q, kept++) = at(q, i);
  q.count = kept;
  q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(),
                                [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 q.timers.end());
}

BOOL get_message(MSG* out, HWND filter, UINT min, UINT max) {
  for (;;) {
    Found f = next_message(out, filter, min, max, true);
    if (f != Found::nothing) return f == Found::quit ? 0 : 1;
    // Nothing yet: fetch the desktop's events, then sleep until input or
    // the next timer.  Headless with no timer, this sleeps until the
    // process ends, as a Win32 program waiting for input would.
    display::pump_now();
    f = next_message(out, filter, min, max, true);
    if (f != Found::nothing) return f == Found::quit ? 0 : 1;
    display::wait_input(time_to_next_timer(filter, min, max));
  }
}

bool peek_message(MSG* out, HWND filter, UINT min, UINT max, UINT remove) {
  bool take = (remove & PM_REMOVE) != 0;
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
    for (const Timer& t : queue().timers)
      if (t.proc && static_cast<LPARAM>(t.cookie) == m.lParam) {
        TIMERPROC proc = t.proc;
        relay::callback(
            "TimerProc", [&] { proc(m.hwnd, WM_TIMER, m.wParam, m.time); }, m.hwnd,
            relay::Msg{WM_TIMER}, m.wParam, m.time);
        break;
      }
    return 0;
  }
  if (!m.hwnd) return 0;
  Window* w = checked_window(m.hwnd);
  return w ? deliver(w, m.message, m.wParam, m.lParam) : 0;
}

void post_quit(int exit_code) {
  Queue& q = queue();
  q.quit = true;
  q.exit_code = exit_code;
}

UINT_PTR set_timer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  Queue& q = queue();
  elapse = std::clamp(elapse, kMinimumElapse, kMaximumElapse);
  Timer* t = nullptr;
  for (Timer& existing : q.timers)
    if (existing.hwnd == hwnd && existing.id == id && (hwnd || id)) t = &existing;
  if (!t) {
    // A thread timer gets a fresh number unless it names one of its own.
    if (!hwnd) id = q.next_thread_timer++;
    q.timers.push_back(Timer{hwnd, id, 0, nullptr, 0, q.next_cookie++});
    t = &q.timers.back();
  }
  t->elapse = elapse;
  t->proc = proc;
  t->due = clock::now_ms() + elapse;
  return hwnd ? (id ? id : 1) : t->id;
}

bool kill_timer(HWND hwnd, UINT_PTR id) {
  Queue& q = queue();
  auto it = std::find_if(q.timers.begin(), q.timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q.timers.end()) return false;
  q.timers.erase(it);
  return true;
}

LONG message_time() {
  return static_cast<LONG>(queue().last_time);
}

}  // namespace zorvic::user
