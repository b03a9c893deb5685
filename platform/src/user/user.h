// Internal interfaces of the window services, shared by the window module
// (user/window.cpp), the thread's message queue (user/message_queue.cpp),
// key translation (user/keyboard.cpp) and the low record arena
// (user/low_records.cpp).  Everything here runs on the program's thread.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>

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
};

struct Window : Object {
  HWND self = nullptr;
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

  bool visible = false;
  bool maximized = false;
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

// The window a handle names, or null (no error set).
Window* get_window(HWND hwnd);
// Calls the window procedure (no trace line; the public calls trace).
LRESULT send(Window* w, UINT message, WPARAM wparam, LPARAM lparam);
// The first visible window, after `after` in creation order, with an update
// area and matching the filter (null: any); null when none.
Window* find_invalid(HWND filter);
// The desktop changed a client size: applied when the program retrieves
// the WM_SIZE message that reports it.
void apply_display_size(Window* w, int width, int height);

// Message queue services for the window module.
void forget_window_messages(HWND hwnd);  // posted messages and timers
enum class Origin : uint8_t { program, display_size };
// `time` 0: now.
bool post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Origin origin, DWORD time = 0);

// Key translation: the key state as the retrieved key messages left it,
// and the characters the desktop reported for key presses.
void note_retrieved_key(const MSG& message);
void remember_key_text(const MSG& message, int character);  // -1: none produced
// A character of Windows-1252 for UTF-8 text, or -1 when it has no such form.
int windows1252_from_utf8(const char* text);
// A character of a US layout for a virtual key, or -1.
int us_layout_character(int vk, bool shift, bool caps_lock, bool control);

// Records that messages point at through LPARAM, at addresses below 2 GiB
// so that they fit the 32-bit value.  Taken and given back in stack order.
void* low_take(size_t bytes);
void low_give_back(void* p);
// Whether [p, p + bytes) is a record taken from the arena and not given
// back: default handling reads a record only then, so a forged LPARAM
// (a message a program sends with a number of its own) is never followed.
bool low_holds(const void* p, size_t bytes);

template <typename T>
class LowRecord {
 public:
  LowRecord() : p_(new (low_take(sizeof(T))) T{}) {}
  ~LowRecord() {
    p_->~T();
    low_give_back(p_);
  }
  LowRecord(const LowRecord&) = delete;
  LowRecord& operator=(const LowRecord&) = delete;
  T* operator->() { return p_; }
  T& operator*() { return *p_; }
  LPARAM lparam() const { return static_cast<LPARAM>(reinterpret_cast<uintptr_t>(p_)); }

 private:
  T* p_;
};

}  // namespace zorvic::user
