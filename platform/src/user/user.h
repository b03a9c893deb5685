// The window services: windows and their classes, painting, the thread's
// message queue and key translation, as the entry points (api/user_*.cpp)
// and default message handling use them.  Nothing here reports to the call
// trace except the calls into a program's window and timer procedures.
// Everything runs on the thread that owns the windows, except posting and
// sending, which any thread may do (user/message_queue.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/handles.h"
#include "core/surface.h"
#include "display/display.h"
#include "windows.h"

namespace zorvic::user {

// Win32's SetWindowPos flags, as carried in WINDOWPOS records.
constexpr UINT kSwpNoSize = 0x0001;
constexpr UINT kSwpNoMove = 0x0002;
constexpr UINT kSwpNoZOrder = 0x0004;
constexpr UINT kSwpNoActivate = 0x0010;
constexpr UINT kSwpFrameChanged = 0x0020;
constexpr UINT kSwpShowWindow = 0x0040;
constexpr UINT kSwpHideWindow = 0x0080;

struct WindowClass {
  WNDCLASSA record{};  // lpszClassName points at `name`
  std::string name;
  ATOM atom = 0;
  int windows = 0;  // live windows of the class
  bool unicode = false;  // registered through a W entry point
  HICON small_icon = nullptr;
  std::vector<unsigned char> extra;  // cbClsExtra bytes, zeroed
};

struct Window : Object {
  HWND self = nullptr;
  // The thread that made the window: its procedure runs there only.
  std::thread::id owner = std::this_thread::get_id();
  WindowClass* window_class = nullptr;
  WNDPROC proc = nullptr;
  std::string title;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT frame{};         // the outer frame, screen coordinates
  RECT client_area{};   // the client area, screen coordinates
  RECT normal_frame{};  // the frame to return to from the maximised state

  // The client surface: a stable address for the window's context; its
  // pixels change only on the program's thread, under the surface lock.
  Surface client;
  std::unique_ptr<uint32_t[]> pixels;

  HDC dc = nullptr;  // the window's one context, made with the window
  display::Window* shown = nullptr;

  bool unicode = false;  // its procedure takes wide messages (WM_CHAR in UTF-16)
  LONG_PTR user_data = 0;            // GWLP_USERDATA
  std::vector<unsigned char> extra;  // cbWndExtra bytes, zeroed

  bool visible = false;
  bool maximized = false;
  bool minimized = false;
  bool destroying = false;
  bool dead = false;           // destroyed; the record lingers until the outermost call returns
  bool invalid = false;        // the update area is not empty
  RECT invalid_rect{};         // its bounding rectangle, client coordinates
  bool erase_pending = false;  // WM_ERASEBKGND still owed for the update area
};

// Held by every platform call that may call a window procedure.  A window
// destroyed from inside a procedure is dead at once (its handle fails every
// call), but its record is freed only when the outermost such call
// returns, so that the calls still unwinding never touch freed memory; a
// dead window's procedure is not called again.
struct Busy {
  Busy();
  ~Busy();
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// A handle as a message value: WPARAM of WM_ERASEBKGND and WM_SETFOCUS,
// LPARAM of WM_ACTIVATE.
inline WPARAM wparam_of_handle(const void* h) {
  return static_cast<WPARAM>(reinterpret_cast<uintptr_t>(h));
}
inline LPARAM lparam_of_handle(const void* h) {
  return reinterpret_cast<LPARAM>(h);
}

// ---- Windows and classes (user/window.cpp) ----------------------------------

// The window a handle names, or null (no error set).
Window* get_window(HWND hwnd);
// The same, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* checked_window(HWND hwnd);
// Live windows in creation order.
const std::vector<HWND>& windows();

// Calls the window procedure with a message the platform makes itself;
// the trace shows the call with the records behind lParam followed.
LRESULT send(Window* w, UINT message, WPARAM wparam, LPARAM lparam);
// Calls it with a message the program made (SendMessageA, DispatchMessageA):
// lParam is only a number, never followed.
LRESULT deliver(Window* w, UINT message, WPARAM wparam, LPARAM lparam);

// The class a name or atom names, or null.
WindowClass* find_class(LPCSTR name);
// Registers a class whose record has been checked (a procedure and a free
// name); returns its atom.
ATOM add_class(const WNDCLASSA& record);
// Removes a class that has no windows.
void remove_class(WindowClass* window_class);

// Makes a window of a class as `request` describes it (x, y, cx, cy may be
// CW_USEDEFAULT) and sends its creation messages; shows it too when the
// style has WS_VISIBLE.  An overlapped window or one with a sizing frame
// is no larger than its largest tracking size.  Null with the last error
// set when the display cannot make it, its surface cannot be had
// (ERROR_NOT_ENOUGH_MEMORY), creations nest too deeply
// (ERROR_INVALID_WINDOW_HANDLE) or the procedure refuses or destroys it.
HWND create_window(WindowClass& window_class, const CREATESTRUCTA& request);
// ShowWindow's work: true when the window was visible before.
bool show_window(Window* w, int command);
// Sends WM_PAINT when the window is visible and has an update area.
void update_window(Window* w);
// Hides the window, sends WM_DESTROY and WM_NCDESTROY and frees it.
// False when it is being destroyed already.
bool destroy_window(Window* w);

// The client rectangle of a non-client frame rectangle, by the window's style.
RECT client_of(const RECT& frame, DWORD style);
// The desktop changed a client size: applied when the program retrieves
// the WM_SIZE message that reports it.  No larger than the largest tracking
// size; the window keeps its size when the new surface cannot be had.
void apply_display_size(Window* w, int width, int height);

// ---- Painting (user/paint.cpp) -------------------------------------------------

// Marks the whole client area for painting (and erasing, when `erase`).
void invalidate_all(Window* w, bool erase);
// Adds a rectangle (client coordinates; null: the whole area) to the update area.
void invalidate(Window* w, const RECT* rect, bool erase);
// Takes a rectangle (null: everything) out of the update area.
void validate(Window* w, const RECT* rect);
// The first visible window in creation order with an update area and
// matching the filter (null: any); null when none.
Window* find_invalid(HWND filter);
// BeginPaint's work: sends the erase still owed, fills `paint` and empties
// the update area.  Null with ERROR_INVALID_WINDOW_HANDLE when the erase
// destroyed the window.
HDC begin_paint(Window* w, PAINTSTRUCT* paint);
// EndPaint's work: the context goes back to its defaults unless the class
// owns its context.
void end_paint(Window* w);
// GetDC(NULL)'s context: the whole screen, of the screen's size when first
// asked for.  What is drawn into it is kept but never shown: the screen shows
// windows only.  Null, with ERROR_NOT_ENOUGH_MEMORY, when it cannot be made;
// null too when it has not been made and `make` is false.
HDC screen_dc(bool make = true);

// ---- Default message handling (user/default_proc.cpp) --------------------------

// DefWindowProcA's work.
LRESULT default_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam);

// ---- The message queue (user/message_queue.cpp) --------------------------------

// GetMessageA's and PeekMessageA's window filter for thread messages only.
inline HWND thread_messages_only() {
  return reinterpret_cast<HWND>(-1);
}
// GetMessageA's work, once its arguments are checked: waits for a message
// the filters let through; 1, or 0 for WM_QUIT.
BOOL get_message(MSG* out, HWND filter, UINT min, UINT max);
// PeekMessageA's work: true when a message was there.
bool peek_message(MSG* out, HWND filter, UINT min, UINT max, UINT remove);
// DispatchMessageA's work: the procedure's result.
LRESULT dispatch(const MSG& message);
enum class Origin : uint8_t { program, display_size };
// Queues a message with the time it happened; false when the queue is full.
bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin, DWORD time);
// The same, happening now.
bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin);
void post_quit(int exit_code);
// The time of the last message retrieved.
LONG message_time();
// SendMessageA's work for a window of another thread: waits until that
// thread takes the message and returns its procedure's result (0 when the
// window goes first).  Messages sent to this thread meanwhile are taken.
LRESULT send_from_other_thread(Window* w, UINT message, WPARAM wparam, LPARAM lparam);
void forget_window_messages(HWND hwnd);  // posted messages and timers

// ---- Timers (user/timers.cpp) --------------------------------------------------

// The most timers the process may have at once, as Win32 bounds its window
// manager objects; SetTimer makes no timer past it.
constexpr size_t kTimerLimit = 10000;
// SetTimer's work for a live window or none: the timer's identifier, or 0
// when a new timer would pass the limit (replacing one is not new).
UINT_PTR set_timer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
bool kill_timer(HWND hwnd, UINT_PTR id);
void kill_window_timers(HWND hwnd);
// The timer the filter (null: any; thread_messages_only(): thread timers;
// else that window) lets through that fell due first, as its WM_TIMER
// message; false when none is due.  Taking it (`remove`) starts its next
// period now, so late ticks coalesce into this one.
bool due_timer(MSG* out, HWND filter, bool remove);
// Milliseconds until a timer the filter lets through is due; -1: none.
int time_to_next_timer(HWND filter);
// The procedure of the timer whose WM_TIMER carries `cookie` in LPARAM; null
// when that timer has none or is gone.
TIMERPROC timer_procedure(LPARAM cookie);

// ---- Key translation (user/keyboard.cpp) ---------------------------------------

// TranslateMessage's work: true when it posted a character message.
bool translate(const MSG& message);
// The key state as the retrieved key messages left it, and the characters
// the desktop reported for key presses.
void note_retrieved_key(const MSG& message);
void remember_key_text(const MSG& message, int character);  // -1: none produced
// A character of Windows-1252 for UTF-8 text, or -1 when it has no such form.
int windows1252_from_utf8(const char* text);
// A character of a US layout for a virtual key, or -1.
int us_layout_character(int vk, bool shift, bool caps_lock, bool control);

// ---- Message records (user/message_records.cpp) -------------------------------

// The records the platform's own messages point at through LPARAM, listed
// while they live so that default handling reads a record only when it is
// one of them: a forged LPARAM (a message a program sends with a number of
// its own) is never followed.
void note_record(const void* p, size_t bytes);
void forget_record(const void* p);
bool holds_record(const void* p, size_t bytes);

template <typename T>
class MessageRecord {
 public:
  MessageRecord() { note_record(&value_, sizeof value_); }
  ~MessageRecord() { forget_record(&value_); }
  MessageRecord(const MessageRecord&) = delete;
  MessageRecord& operator=(const MessageRecord&) = delete;
  T* operator->() { return &value_; }
  T& operator*() { return value_; }
  LPARAM lparam() const { return reinterpret_cast<LPARAM>(&value_); }

 private:
  T value_{};
};

}  // namespace zorvic::user
