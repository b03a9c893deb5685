// The thread's timers: SetTimer's and KillTimer's work and the due timer
// the message queue turns into WM_TIMER when nothing is posted.
//
// A timer is found by its window and identifier, and kept in order of the
// time it falls due (ties: the timer made first), both among all timers and
// among its window's (or the thread's own), so that making, replacing and
// killing a timer and finding the next due one for any filter cost a
// logarithm of the number of timers.  Of the timers that are due, the one
// that fell due first is taken.  The process may have kTimerLimit timers at
// once; SetTimer makes no more past that.  Every time here is read from the
// platform's one clock.
#include <algorithm>
#include <map>
#include <set>

#include "core/clock.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

constexpr UINT kMinimumElapse = 10;  // USER_TIMER_MINIMUM
constexpr UINT kMaximumElapse = 0x7FFFFFFF;

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  int64_t due;
  uint64_t made;    // order of making, which breaks ties of `due`
  uint32_t cookie;  // LPARAM of its WM_TIMER when it has a TIMERPROC
};

struct ByDue {
  bool operator()(const Timer* a, const Timer* b) const {
    return a->due != b->due ? a->due < b->due : a->made < b->made;
  }
};
using DueOrder = std::set<Timer*, ByDue>;

struct Timers {
  std::map<std::pair<HWND, UINT_PTR>, Timer> by_key;  // nodes never move
  DueOrder all;
  std::map<HWND, DueOrder> by_window;  // null: the thread's own timers
  std::map<uint32_t, Timer*> by_cookie;
  UINT_PTR next_thread_timer = 1;
  uint32_t next_cookie = 1;
  uint64_t next_made = 1;
};

Timers& timers() {
  static Timers* t = new Timers;  // never destroyed: timers may be set during exit
  return *t;
}

// The timers a GetMessageA or PeekMessageA filter lets through, or null
// when it lets none through.
const DueOrder* order_for(Timers& ts, HWND filter) {
  if (!filter) return &ts.all;
  auto it = ts.by_window.find(filter == thread_messages_only() ? nullptr : filter);
  return it == ts.by_window.end() ? nullptr : &it->second;
}

// Takes a timer out of the due orders before its due time changes...
void unschedule(Timers& ts, Timer* t) {
  ts.all.erase(t);
  ts.by_window[t->hwnd].erase(t);
}

// ...and puts it back after.
void schedule(Timers& ts, Timer* t) {
  ts.all.insert(t);
  ts.by_window[t->hwnd].insert(t);
}

void remove(Timers& ts, std::map<std::pair<HWND, UINT_PTR>, Timer>::iterator it) {
  Timer* t = &it->second;
  ts.all.erase(t);
  auto w = ts.by_window.find(t->hwnd);
  w->second.erase(t);
  if (w->second.empty()) ts.by_window.erase(w);
  ts.by_cookie.erase(t->cookie);
  ts.by_key.erase(it);
}

uint32_t fresh_cookie(Timers& ts) {
  // Zero means "no procedure"; a number still in use after the counter
  // wraps is skipped.
  while (ts.next_cookie == 0 || ts.by_cookie.count(ts.next_cookie)) ++ts.next_cookie;
  return ts.next_cookie++;
}

UINT_PTR fresh_thread_id(Timers& ts) {
  while (ts.next_thread_timer == 0 || ts.by_key.count({nullptr, ts.next_thread_timer}))
    ++ts.next_thread_timer;
  return ts.next_thread_timer++;
}

}  // namespace

UINT_PTR set_timer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  hwnd = window_key(hwnd);
  Timers& ts = timers();
  elapse = std::clamp(elapse, kMinimumElapse, kMaximumElapse);
  auto it = (hwnd || id) ? ts.by_key.find({hwnd, id}) : ts.by_key.end();
  Timer* t;
  if (it != ts.by_key.end()) {
    t = &it->second;  // replaced: reset, keeping its place among equals
    unschedule(ts, t);
  } else {
    if (ts.by_key.size() >= kTimerLimit) return 0;
    // A thread timer gets a fresh number unless it names one of its own.
    if (!hwnd) id = fresh_thread_id(ts);
    uint32_t cookie = fresh_cookie(ts);
    Timer made{hwnd, id, 0, nullptr, 0, ts.next_made++, cookie};
    t = &ts.by_key.emplace(std::make_pair(hwnd, id), made).first->second;
    ts.by_cookie.emplace(cookie, t);
  }
  t->elapse = elapse;
  t->proc = proc;
  t->due = clock::now_ms() + elapse;
  schedule(ts, t);
  return hwnd ? (id ? id : 1) : t->id;
}

bool kill_timer(HWND hwnd, UINT_PTR id) {
  hwnd = window_key(hwnd);
  Timers& ts = timers();
  auto it = ts.by_key.find({hwnd, id});
  if (it == ts.by_key.end()) return false;
  remove(ts, it);
  return true;
}

void kill_window_timers(HWND hwnd) {
  hwnd = window_key(hwnd);
  Timers& ts = timers();
  auto it = ts.by_key.lower_bound({hwnd, 0});
  while (it != ts.by_key.end() && it->first.first == hwnd) remove(ts, it++);
}

bool due_timer(MSG* out, HWND filter, bool remove) {
  Timers& ts = timers();
  const DueOrder* order = order_for(ts, filter);
  if (!order || order->empty()) return false;
  Timer* t = *order->begin();
  int64_t now = clock::now_ms();
  if (t->due > now) return false;
  *out = MSG{t->hwnd,
             WM_TIMER,
             static_cast<WPARAM>(t->id),
             t->proc ? static_cast<LPARAM>(t->cookie) : 0,
             clock::ticks(),
             {0, 0}};
  if (remove) {  // late ticks coalesce into this one
    unschedule(ts, t);
    t->due = now + t->elapse;
    schedule(ts, t);
  }
  return true;
}

int time_to_next_timer(HWND filter) {
  Timers& ts = timers();
  const DueOrder* order = order_for(ts, filter);
  if (!order || order->empty()) return -1;
  int64_t wait = std::max<int64_t>((*order->begin())->due - clock::now_ms(), 0);
  return static_cast<int>(std::min<int64_t>(wait, kMaximumElapse));
}

TIMERPROC timer_procedure(LPARAM cookie) {
  Timers& ts = timers();
  auto it = ts.by_cookie.find(static_cast<uint32_t>(cookie));
  if (it == ts.by_cookie.end() || static_cast<LPARAM>(it->first) != cookie) return nullptr;
  return it->second->proc;
}

}  // namespace zorvic::user
