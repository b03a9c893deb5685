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
#include "gdi/region.h"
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
constexpr UINT kSwpNoRedraw = 0x0008;
constexpr UINT kSwpNoCopyBits = 0x0100;
constexpr UINT kSwpNoOwnerZOrder = 0x0200;
constexpr UINT kSwpNoSendChanging = 0x0400;
// Flags the system adds to the WINDOWPOS records it sends, never the
// program: the client area kept its size, its place; the window changed
// between the minimised, maximised and normal states.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;
constexpr UINT kSwpStateChanged = 0x8000;
// The flags a program may pass to SetWindowPos.
constexpr UINT kSwpProgramFlags = 0x07FF | 0x2000 | 0x4000;

// The frame the platform gives windows, in pixels (GetSystemMetrics reports
// these): the caption bar (its bottom line included) and the small one of
// tool windows, a sizing frame, a dialog frame, a thin border, a client
// edge; and the least size a window tracks to.
constexpr int kCaption = 19;
constexpr int kSmallCaption = 16;
constexpr int kSizingFrame = 4;
constexpr int kDialogFrame = 3;
constexpr int kThinBorder = 1;
constexpr int kClientEdge = 2;
constexpr int kMinTrackWidth = 112;
constexpr int kMinTrackHeight = 27;

// Which form of the entry points a procedure, message or window speaks:
// ANSI (Windows-1252 bytes) or wide (UTF-16 units).
enum class Form : uint8_t { ansi, wide };

struct WindowClass {
  WNDCLASSA record{};      // lpszClassName points at `name`
  std::string name;        // the ANSI form of the name
  std::wstring wide_name;  // the name as registered, compared case-insensitively
  ATOM atom = 0;
  int windows = 0;       // live windows of the class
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

  bool unicode = false;              // its procedure takes wide messages (WM_CHAR in UTF-16)
  LONG_PTR user_data = 0;            // GWLP_USERDATA
  HINSTANCE instance = nullptr;      // GWLP_HINSTANCE
  LONG_PTR id = 0;                   // GWLP_ID: hMenu at creation
  std::vector<unsigned char> extra;  // cbWndExtra bytes, zeroed

  bool visible = false;
  bool maximized = false;
  bool minimized = false;
  bool restore_maximized = false;  // minimised from the maximised state
  bool destroying = false;
  bool dead = false;           // destroyed; the record lingers until the outermost call returns
  bool invalid = false;        // the update area is not empty
  RECT invalid_rect{};         // its bounding rectangle, client coordinates
  bool erase_pending = false;  // WM_ERASEBKGND still owed for the update area
  // The update area itself (user/paint.cpp), client coordinates: only the
  // part inside invalid_rect counts, so that cutting the rectangle (as a
  // shrink of the client area does) cuts the region with it.
  gdi::Region update;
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
// lParam is only a number, never followed.  The procedure gets the window's
// handle as the program gave it (`as`, upper 32 bits and all), or as the
// window was made when that is null.
LRESULT deliver(Window* w, UINT message, WPARAM wparam, LPARAM lparam, HWND as = nullptr);

// The class a name or atom names, or null.
WindowClass* find_class(LPCSTR name);
WindowClass* find_class(LPCWSTR name);
// Registers a class whose record has been checked (a procedure and a free
// name); returns its atom.  `wide_name` is the name as a W entry point
// gave it (null: the record's ANSI name); `form` the procedure's form.
ATOM add_class(const WNDCLASSA& record, const wchar_t* wide_name = nullptr,
               HICON small_icon = nullptr, Form form = Form::ansi);
// Removes a class that has no windows.
void remove_class(WindowClass* window_class);

// Makes a window of a class as `request` describes it (x, y, cx, cy may be
// CW_USEDEFAULT) and sends its creation messages; shows it too when the
// style has WS_VISIBLE.  An overlapped window or one with a sizing frame
// is no larger than its largest tracking size.  Null with the last error
// set when the display cannot make it, its surface cannot be had
// (ERROR_NOT_ENOUGH_MEMORY), creations nest too deeply
// (ERROR_INVALID_WINDOW_HANDLE) or the procedure refuses or destroys it.
// `wide` is the request as CreateWindowExW gave it, names in their wide
// form (null for CreateWindowExA); the window's procedure gets the record in
// its own form either way.
HWND create_window(WindowClass& window_class, const CREATESTRUCTA& request,
                   const CREATESTRUCTW* wide = nullptr);
// ShowWindow's work: true when the window was visible before.
bool show_window(Window* w, int command);
// Sends WM_PAINT when the window is visible and has an update area.
void update_window(Window* w);
// Hides the window, sends WM_DESTROY and WM_NCDESTROY and frees it.
// False when it is being destroyed already.
bool destroy_window(Window* w);

// The client rectangle of a non-client frame rectangle, by the window's style.
RECT client_of(const RECT& frame, DWORD style, DWORD ex_style = 0);

// The non-client frame of a style exactly as given (AdjustWindowRectEx's
// reading: an overlapped style without WS_CAPTION has none), menus aside.
struct Insets {
  int left, top, right, bottom;
};
Insets frame_insets(DWORD style, DWORD ex_style);
// The largest frame a window tracks to unless its procedure says otherwise
// (SM_CXMAXTRACK, SM_CYMAXTRACK).
POINT default_max_track();
// Whether a window's size is held within its tracking sizes: overlapped
// windows and windows with a sizing frame.
bool tracks_size(const Window* w);
// Sends WM_GETMINMAXINFO with the platform's defaults and returns the
// record as the procedure left it.
MINMAXINFO minmax_info(Window* w);
// WM_SIZE's kind for the window's state.
inline WPARAM size_kind(const Window* w) {
  return w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}
// The window has been sent WM_SIZE and WM_MOVE (the default handling of
// WM_WINDOWPOSCHANGED): ShowWindow need not send them.
void note_size_sent(Window* w);
// SetWindowPos's work, every change of place, size, visibility or z-order
// with its messages; false with the last error set when the window's
// surface cannot be had at the new size, false too when the procedure
// destroyed the window.
bool set_window_pos(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags);
// The desktop minimised or restored the window's presence: the window
// goes through the messages of SW_MINIMIZE or SW_RESTORE.  False when it
// was in that state already.
bool set_minimized(Window* w, bool minimized);
// The active window and the one with the keyboard focus (null: none).
HWND active_window();
HWND focus_window();
// SetFocus's work (null: no window); activates a window that is not
// active.  Returns the window that had the focus.
HWND set_focus(Window* w);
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
// The same for a region in client coordinates (null: the whole area;
// for validating, everything).
void invalidate_region(Window* w, const gdi::Region* region, bool erase);
void validate_region(Window* w, const gdi::Region* region);
// The update area as it stands (empty when there is none).
const gdi::Region& update_region(Window* w);
// GetUpdateRect's and GetUpdateRgn's erase: sends the WM_ERASEBKGND still
// owed.  False when the window went in it.
bool erase_now(Window* w);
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
// GetDC(NULL)'s and ReleaseDC(NULL, ...)'s work on the screen's context:
// each GetDC(NULL) takes it, each ReleaseDC gives it back (false when it was
// not taken); the last one given back returns it to its defaults.
HDC take_screen_dc();
bool release_screen_dc(HDC hdc);

// ---- Shared services (user/system.cpp) -----------------------------------------

// The shared system icon of a resource number (IDI_APPLICATION ...), made
// on first use and the same every time; null for any other number.
HICON standard_icon(uintptr_t id);
// Whether a handle names one of those icons.
bool is_standard_icon(HICON icon);
// MessageBox's work, with its text and caption as UTF-8 (a null caption
// reads "Error"): the button chosen, or 0 with the last error set for a
// type that names no buttons (ERROR_INVALID_MSGBOX_STYLE).
int message_box(const std::string& text, const std::string* caption, UINT type);

// ---- Default message handling (user/default_proc.cpp) --------------------------

// DefWindowProcA's work (DefWindowProcW's with Form::wide: the text of
// WM_SETTEXT, WM_GETTEXT and the creation record is wide).
LRESULT default_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, Form form = Form::ansi);

// ---- Window data and text (user/window_data.cpp) -------------------------------

// The window's title in a form: what WM_SETTEXT's and WM_GETTEXT's default
// handling keep and copy out.  The title is kept as UTF-8, the desktop's
// encoding.  set_title takes a NUL-terminated string (null: empty); false,
// with the title unchanged, when the text cannot be read.  The text and
// the buffer are the program's: an address that cannot be read or written
// fails the call instead of faulting.
bool set_title(Window* w, const void* text, Form form);
// Copies at most `size` - 1 characters and a NUL; returns those copied.
LRESULT copy_title(Window* w, WPARAM size, LPARAM buffer, Form form);
LRESULT title_length(Window* w, Form form);
// The title as UTF-8, safe to read from any thread.
std::string title_of(Window* w);
// Notes the form of a procedure a class or window was given, so that
// CallWindowProcA/W convert messages for it.
void note_procedure(WNDPROC proc, Form form);
Form form_of_procedure(WNDPROC proc, Form otherwise);
// Calls a procedure of form `to` with a message an entry point of form
// `from` passes (CallWindowProcA/W): the text of WM_SETTEXT and WM_GETTEXT
// and the characters of WM_CHAR and WM_SYSCHAR are converted (WM_GETTEXT's
// copied back), the result counted in the sender's form.
LRESULT call_procedure(WNDPROC proc, Form to, Form from, HWND hwnd, UINT message, WPARAM wparam,
                       LPARAM lparam);
// The character of WM_CHAR or WM_SYSCHAR in form `to` (a character with
// no ANSI form becomes '?').  Posted character messages wait in the form of
// their window and are converted as they are retrieved and dispatched.
WPARAM character_in(WPARAM character, Form from, Form to);
inline bool is_character_message(UINT message) {
  return message == WM_CHAR || message == WM_SYSCHAR;
}
inline Form form_of(const Window* w) {
  return w->unicode ? Form::wide : Form::ansi;
}
// A message from an entry point of form `from` to a window: delivered on
// the window's thread (another thread's window takes it there), converted
// when the forms differ.  `as`: the handle the program named the window by,
// which a procedure of this thread is called with (see deliver).
LRESULT send_from(Window* w, Form from, UINT message, WPARAM wparam, LPARAM lparam,
                  HWND as = nullptr);

// ---- The message queue (user/message_queue.cpp) --------------------------------

// GetMessageA's and PeekMessageA's window filter for thread messages only.
inline HWND thread_messages_only() {
  return reinterpret_cast<HWND>(-1);
}
// A window handle as the queue, the timers and the filters keep and compare
// it: only its low 32 bits name the window (core/handles.h), so a handle
// with the upper ones set, as one sign-extended from a 32-bit value is,
// finds the same messages and timers, and messages carry the handle as the
// window was given it.  Null and thread_messages_only() stay as they are.
inline HWND window_key(HWND hwnd) {
  return hwnd == thread_messages_only() ? hwnd : handles::canonical_as(hwnd);
}
// GetMessageA's work, once its arguments are checked: waits for a message
// the filters let through; 1, or 0 for WM_QUIT.
BOOL get_message(MSG* out, HWND filter, UINT min, UINT max);
// PeekMessageA's work: true when a message was there.
bool peek_message(MSG* out, HWND filter, UINT min, UINT max, UINT remove);
// DispatchMessageA's work: the procedure's result.
LRESULT dispatch(const MSG& message);
// Where a queued message came from: the program, the desktop's resize, a
// key of the desktop, or the desktop's mouse (WM_NCHITTEST and WM_SETCURSOR
// are sent as it is retrieved; consecutive moves coalesce).
enum class Origin : uint8_t { program, display_size, key, mouse };
// Queues a message with the time it happened; false when the queue is full.
bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin, DWORD time);
// The same, happening now.
bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin);
// Queues a desktop mouse move, or updates the one still waiting when no
// other input came after it (moves coalesce, as on Windows).
void post_mouse_move(HWND hwnd, WPARAM wparam, LPARAM lparam, DWORD time);
// Takes the desktop's waiting events into the queue as messages.
void take_desktop_input();
// Whether this thread is handling a message another thread sent.
bool in_send_from_other_thread();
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

// ---- Input (user/input.cpp) ----------------------------------------------------

// The desktop's key and mouse events as messages: queued for the window the
// event names (the mouse for the capture window while there is one).
void desktop_key(Window* w, const display::InputEvent& event);
void desktop_character(Window* w, const char* utf8);
void desktop_mouse(Window* w, const display::InputEvent& event);
// A mouse message of the desktop is being retrieved: WM_NCHITTEST and
// WM_SETCURSOR go to its window first, unless the mouse is captured.
void mouse_message_retrieved(const MSG& message);
// The key state (GetKeyState's: 0x80 down, 0x01 toggled) as retrieved
// messages left it, and as the desktop's events left it.
BYTE thread_key_state(int vk);
BYTE desktop_key_state(int vk);
// The same for every key, for GetKeyboardState.
void thread_key_states(BYTE out[256]);
// GetAsyncKeyState's low bit: pressed since the last question (asking clears it).
bool take_pressed_since(int vk);
// The pointer on the screen, as the last mouse event left it.
POINT cursor_position();
// Mouse capture: the window that has it (null when none or gone); set_capture
// returns the previous one; both send WM_CAPTURECHANGED to the window that
// loses it.
HWND capture_window();
HWND set_capture(Window* w);
bool release_capture();
// The double-click time (GetDoubleClickTime) and box (SM_CXDOUBLECLK).
constexpr UINT kDoubleClickMs = 500;
constexpr int kDoubleClickBox = 4;
// The cursor: SetCursor's work (the previous cursor), the current one, and
// ShowCursor's counter (the new count).
bool is_cursor(HCURSOR cursor);
HCURSOR set_cursor(HCURSOR cursor);
HCURSOR current_cursor();
int show_cursor(bool show);
// The thread's identifier as GetCurrentThreadId gives it; the queue of a
// thread with that identifier (the one queue of the process) exists once
// that thread has taken messages.
DWORD current_thread_id();
void note_queue_thread();
bool has_queue(DWORD thread_id);

// ---- The caret (user/input.cpp) --------------------------------------------------

constexpr UINT kDefaultCaretBlinkMs = 530;
// CreateCaret's work (replacing any caret); `grey` for the (HBITMAP)1 form.
void create_caret(Window* w, int width, int height, bool grey);
bool destroy_caret();
// The caret's owner, or null.
HWND caret_owner();
// ShowCaret/HideCaret's nesting count; false when there is no caret of `w`.
bool show_caret(Window* w);
bool hide_caret(Window* w);
bool set_caret_pos(int x, int y);
bool caret_pos(POINT* out);
UINT caret_blink_time();
void set_caret_blink_time(UINT ms);
// Blinks the caret when its time has come; the milliseconds until its next
// blink (-1: none due).
void caret_tick();
int time_to_caret_blink();
// BeginPaint hides the window's caret and EndPaint shows it again.
void hide_caret_for_paint(Window* w);
void show_caret_after_paint(Window* w);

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
