// The platform's call trace: every Win32 operation of the subset can report
// each call as one line, "Name(arg, arg, ...) = result", to a sink installed
// in-process (tests) and to the file named by ZORVIC_TRACE ("-" for standard
// error).  Handles appear as stable small names ("hdc2", "hpen1", "hwnd1",
// stock objects by their stock name), colour references in hex, points as
// "[(x,y),(x,y)]", texts quoted.  With no sink and no file the cost of a
// call is one predictable branch.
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

// Builds one trace line.  Use only when active():
//   if (trace::active()) trace::Call("SetPixel").handle(hdc).num(x).num(y).color(c).ret_color(r);
class Call {
 public:
  explicit Call(const char* name);
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  ~Call();  // emits the line

  Call& num(long long value);
  Call& unum(unsigned long long value);
  Call& hex(unsigned long long value);
  Call& handle(const void* handle);
  Call& color(unsigned value) { return hex(value); }
  Call& text(const char* text);                 // null prints as null
  Call& text(const char* text, int length);     // at most length bytes, never past them
  Call& points(const void* points, int count);  // POINT array
  Call& rect(const void* rect);                 // RECT or null
  Call& message(const void* msg);               // MSG or null: {hwnd, message, wParam, lParam}
  Call& raw(std::string_view text);             // anything else, preformatted

  void ret_num(long long value);
  void ret_hex(unsigned long long value);
  void ret_handle(const void* handle);
  void ret_color(unsigned value) { ret_hex(value); }
  void ret_void();

 private:
  void sep();
  std::string line_;
  bool first_ = true;
  bool done_ = false;
};

// Collects trace lines while alive (tests): the lines of the calls made
// between construction and destruction, oldest first.
class Recorder {
 public:
  Recorder();
  ~Recorder();
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // Lines whose call name (text before '(') is one of the given names.
  std::vector<std::string> only(std::initializer_list<std::string_view> names) const;

 private:
  std::vector<std::string> lines_;
  Sink previous_;
};

}  // namespace zorvic::trace
