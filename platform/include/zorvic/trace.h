// The platform's call trace.  Every Win32 call a program makes, and every
// call the platform makes into the program's window and timer procedures, is
// reported on entry; the calls it causes are indented under it, and its
// result follows on the same line (a call that caused none) or on a closing
// line:
//
//   SetPixel(hdc2, 300, 250, 0x0100001E) = 0x0000FFFF
//   UpdateWindow(hwnd1) {
//     WindowProc(hwnd1, WM_PAINT, 0, 0) {
//       BeginPaint(hwnd1, &PAINTSTRUCT) = hdc1 -> {hdc1, erase 1, {0,0,640,480}}
//       ...
//     } = 0
//   } = 1
//
// The lines go to a sink installed in-process and to the file named by
// ZORVIC_TRACE ("-" for standard error).  Handles appear as stable names
// ("hdc2", "hpen1", stock objects by their stock name), colour references in
// hex, message numbers by their WM_ names, records by their fields; no
// address is ever printed, so two identical runs give identical traces.
// With no sink, recorder or file the cost of a call is one predictable
// branch.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <initializer_list>

namespace zorvic::trace {

using Sink = std::function<void(std::string_view line)>;

// Installs a sink (an empty one removes it).  Returns the previous sink.
Sink set_sink(Sink sink);

// The name a handle has in trace lines ("null" for a null handle,
// "stale:0x..." for one that names no live object).
std::string handle_name(const void* handle);

namespace detail {
extern bool active;
}
inline bool active() noexcept {
  return __builtin_expect(detail::active, false);
}

// Collects the calls made while it is alive (tests).  lines() holds one
// entry per Win32 call, "Name(args) = result", in the order the calls were
// entered, whatever their depth; calls into window and timer procedures are
// left out of it.  text() holds the trace exactly as written to a file,
// those calls and the nesting included.
class Recorder {
 public:
  Recorder();
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& text() const { return text_; }
  void clear() {
    lines_.clear();
    text_.clear();
  }
  // Lines whose call name (text before '(') is one of the given names.
  std::vector<std::string> only(std::initializer_list<std::string_view> names) const;

 private:
  friend struct RecorderAccess;
  std::vector<std::string> lines_;
  std::vector<std::string> text_;
  Recorder* previous_ = nullptr;
};

}  // namespace zorvic::trace
