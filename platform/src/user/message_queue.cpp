// The thread's message queue: posted messages in a fixed ring of 10,000
// (Win32's quota), the quit flag, WM_PAINT and WM_TIMER synthesised when
// nothing is posted, desktop input turned into messages, and the calls
// GetMessageA, PeekMessageA, DispatchMessageA, SendMessageA, PostMessageA,
// PostQuitMessage, SetTimer and KillTimer.
//
// Priority when a message is taken, as Win32: posted messages (desktop
// input joins them as it is drained), then the quit message, then WM_PAINT
// for a window with an update area, then a due timer.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "core/last_error.h"
#include "user/user.h"
#include "zorvic/trace.h"

namespace zorvic::user {
namespace {

constexpr int kPostedCapacity = 10000;
constexpr UINT kMinimumElapse = 10;  // USER_TIMER_MINIMUM
constexpr UINT kMaximumElapse = 0x7FFFFFFF;

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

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
  if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;  // thread messages only
  return hwnd == filter;
}

DWORD tick_count() {
  return static_cast<DWORD>(now_ms());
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
        DWORD time = tick_count() | 1;  // never 0, which means "now"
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

Found next_message(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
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
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.exit_code), 0, tick_count(), {0, 0}};
    if (remove) q.quit = false;
    return Found::quit;
  }
  if (in_range(WM_PAINT, min, max) && filter != reinterpret_cast<HWND>(-1)) {
    if (Window* w = find_invalid(filter)) {
      *out = MSG{w->self, WM_PAINT, 0, 0, tick_count(), {0, 0}};
      return Found::message;  // it stays until the window validates its area
    }
  }
  if (in_range(WM_TIMER, min, max)) {
    int64_t now = now_ms();
    for (Timer& t : q.timers) {
      if (t.due > now || !window_matches(t.hwnd, filter)) continue;
      *out = MSG{t.hwnd,
                 WM_TIMER,
                 static_cast<WPARAM>(t.id),
                 t.proc ? static_cast<LPARAM>(t.cookie) : 0,
                 tick_count(),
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
  int64_t now = now_ms(), best = -1;
  for (const Timer& t : queue().timers) {
    if (!window_matches(t.hwnd, filter)) continue;
    int64_t wait = std::max<int64_t>(t.due - now, 0);
    if (best < 0 || wait < best) best = wait;
  }
  return static_cast<int>(best);
}

void trace_message_call(const char* name, const MSG* m, HWND filter, UINT min, UINT max,
                        const UINT* remove, BOOL result) {
  trace::Call call(name);
  if (m && result) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{%s, %u, %u, %d}", trace::handle_name(m->hwnd).c_str(),
                  m->message, m->wParam, m->lParam);
    call.raw(buffer);
  } else {
    call.raw(m ? "{}" : "null");
  }
  call.handle(filter).unum(min).unum(max);
  if (remove) call.unum(*remove);
  call.ret_num(result);
}

}  // namespace

bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin, DWORD time) {
  Queue& q = queue();
  if (q.count == kPostedCapacity) return false;
  Entry& e = at(q, q.count);
  e.msg = MSG{hwnd, message, wparam, lparam, time ? time : tick_count(), {0, 0}};
  e.origin = origin;
  ++q.count;
  return true;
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

}  // namespace zorvic::user

using namespace zorvic;

extern "C" {

BOOL WINAPI GetMessageA(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max) {
  BOOL result;
  if (!message) {
    set_last_error(ERROR_INVALID_PARAMETER);
    result = -1;
  } else if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !user::get_window(hwnd)) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    result = -1;
  } else {
    for (;;) {
      user::Found f = user::next_message(message, hwnd, filter_min, filter_max, true);
      if (f != user::Found::nothing) {
        result = f == user::Found::quit ? 0 : 1;
        break;
      }
      // Nothing yet: fetch the desktop's events, then sleep until input or
      // the next timer.  Headless with no timer, this sleeps until the
      // process ends, as a Win32 program waiting for input would.
      display::pump_now();
      if (user::next_message(message, hwnd, filter_min, filter_max, true) != user::Found::nothing) {
        result = message->message == WM_QUIT ? 0 : 1;
        break;
      }
      display::wait_input(user::time_to_next_timer(hwnd, filter_min, filter_max));
    }
  }
  if (trace::active())
    user::trace_message_call("GetMessageA", message, hwnd, filter_min, filter_max, nullptr, result);
  return result;
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  BOOL result = FALSE;
  if (!message) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !user::get_window(hwnd)) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  } else {
    bool take = (remove & PM_REMOVE) != 0;
    user::Found f = user::next_message(message, hwnd, filter_min, filter_max, take);
    if (f == user::Found::nothing) {
      display::pump_now();
      f = user::next_message(message, hwnd, filter_min, filter_max, take);
    }
    result = f != user::Found::nothing ? TRUE : FALSE;
  }
  if (trace::active())
    user::trace_message_call("PeekMessageA", message, hwnd, filter_min, filter_max, &remove,
                             result);
  return result;
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
  user::Busy busy;
  LRESULT result = 0;
  if (message) {
    if (message->message == WM_TIMER && message->lParam != 0) {
      // A timer with its own procedure: call that instead of the window's.
      for (const user::Timer& t : user::queue().timers)
        if (t.proc && static_cast<LPARAM>(t.cookie) == message->lParam) {
          TIMERPROC proc = t.proc;
          proc(message->hwnd, WM_TIMER, message->wParam, user::tick_count());
          break;
        }
    } else if (message->hwnd) {
      if (user::Window* w = user::get_window(message->hwnd))
        result = user::send(w, message->message, message->wParam, message->lParam);
      else
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    }
  }
  if (trace::active()) trace::Call("DispatchMessageA").message(message).ret_num(result);
  return result;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  user::Busy busy;
  LRESULT result = 0;
  if (user::Window* w = user::get_window(hwnd))
    result = user::send(w, message, wparam, lparam);
  else
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  if (trace::active())
    trace::Call("SendMessageA").handle(hwnd).num(message).unum(wparam).num(lparam).ret_num(result);
  return result;
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  BOOL ok = FALSE;
  if (hwnd && !user::get_window(hwnd))
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  else if (!user::post(hwnd, message, wparam, lparam, user::Origin::program))
    set_last_error(ERROR_NOT_ENOUGH_QUOTA);
  else
    ok = TRUE;
  if (trace::active())
    trace::Call("PostMessageA").handle(hwnd).num(message).unum(wparam).num(lparam).ret_num(ok);
  return ok;
}

void WINAPI PostQuitMessage(int exit_code) {
  user::Queue& q = user::queue();
  q.quit = true;
  q.exit_code = exit_code;
  if (trace::active()) trace::Call("PostQuitMessage").num(exit_code).ret_void();
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback) {
  UINT_PTR result = 0;
  user::Queue& q = user::queue();
  if (hwnd && !user::get_window(hwnd)) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  } else {
    elapse = std::clamp(elapse, user::kMinimumElapse, user::kMaximumElapse);
    user::Timer* t = nullptr;
    for (user::Timer& existing : q.timers)
      if (existing.hwnd == hwnd && existing.id == id && (hwnd || id)) t = &existing;
    if (!t) {
      if (!hwnd) {
        // A thread timer gets a fresh number unless it names one of its own.
        id = q.next_thread_timer++;
      }
      q.timers.push_back(user::Timer{hwnd, id, 0, nullptr, 0, q.next_cookie++});
      t = &q.timers.back();
    }
    t->elapse = elapse;
    t->proc = callback;
    t->due = user::now_ms() + elapse;
    result = hwnd ? (id ? id : 1) : t->id;
  }
  if (trace::active())
    trace::Call("SetTimer")
        .handle(hwnd)
        .unum(id)
        .unum(elapse)
        .hex(reinterpret_cast<uintptr_t>(callback))
        .ret_num(static_cast<long long>(result));
  return result;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  BOOL ok = FALSE;
  user::Queue& q = user::queue();
  if (hwnd && !user::get_window(hwnd)) {
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  } else {
    auto it = std::find_if(q.timers.begin(), q.timers.end(),
                           [&](const user::Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != q.timers.end()) {
      q.timers.erase(it);
      ok = TRUE;
    }
  }
  if (trace::active()) trace::Call("KillTimer").handle(hwnd).unum(id).ret_num(ok);
  return ok;
}

}  // extern "C"
