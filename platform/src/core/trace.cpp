// The call trace: line building, the in-process sink and the ZORVIC_TRACE
// file.
#include "zorvic/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/handles.h"
#include "core/settings.h"
#include "windows.h"

namespace zorvic::trace {
namespace detail {
bool active = false;
}

namespace {

struct State {
  Sink sink;
  std::FILE* file = nullptr;
};

State& state() {
  static State* s = [] {
    auto* st = new State;
    const char* path = std::getenv("ZORVIC_TRACE");
    if (path && !*path)
      std::fprintf(stderr,
                   "zorvic: ZORVIC_TRACE is empty; it takes a file path, or - for standard "
                   "error; no trace is written\n");
    if (path && *path) {
      if (std::strcmp(path, "-") == 0) {
        st->file = stderr;
      } else {
        st->file = std::fopen(path, "w");
        if (!st->file)
          std::fprintf(stderr, "zorvic: ZORVIC_TRACE: cannot write '%s'; no trace is written\n",
                       settings::printable(path, 200).c_str());
      }
    }
    detail::active = st->file != nullptr;
    return st;
  }();
  return *s;
}

// Reads ZORVIC_TRACE before main, so that the first platform call is traced.
[[maybe_unused]] const bool initialised = (state(), true);

void update_active() {
  State& s = state();
  detail::active = s.file != nullptr || static_cast<bool>(s.sink);
}

}  // namespace

Sink set_sink(Sink sink) {
  State& s = state();
  Sink previous = std::move(s.sink);
  s.sink = std::move(sink);
  update_active();
  return previous;
}

std::string handle_name(const void* handle) {
  return handles::name(handle);
}

Call::Call(const char* name) : line_(name) {
  line_ += '(';
}

void Call::sep() {
  if (!first_) line_ += ", ";
  first_ = false;
}

Call& Call::num(long long value) {
  sep();
  line_ += std::to_string(value);
  return *this;
}

Call& Call::unum(unsigned long long value) {
  sep();
  line_ += std::to_string(value);
  return *this;
}

Call& Call::hex(unsigned long long value) {
  sep();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%08llX", value);
  line_ += buffer;
  return *this;
}

Call& Call::handle(const void* h) {
  sep();
  line_ += handles::name(h);
  return *this;
}

Call& Call::text(const char* t) {
  sep();
  if (!t) {
    line_ += "null";
  } else if (reinterpret_cast<uintptr_t>(t) < 0x10000) {
    line_ += "#" + std::to_string(reinterpret_cast<uintptr_t>(t));  // resource number
  } else {
    line_ += '"';
    line_ += t;
    line_ += '"';
  }
  return *this;
}

Call& Call::text(const char* t, int length) {
  sep();
  if (!t) {
    line_ += "null";
    return *this;
  }
  line_ += '"';
  for (int i = 0; i < length; ++i) line_ += t[i];
  line_ += '"';
  return *this;
}

Call& Call::points(const void* p, int count) {
  sep();
  if (!p) {
    line_ += "null";
    return *this;
  }
  const POINT* pts = static_cast<const POINT*>(p);
  line_ += '[';
  for (int i = 0; i < count && i < 64; ++i) {
    if (i) line_ += ',';
    line_ += '(' + std::to_string(pts[i].x) + ',' + std::to_string(pts[i].y) + ')';
  }
  if (count > 64) line_ += ",...";
  line_ += ']';
  return *this;
}

Call& Call::rect(const void* r) {
  sep();
  if (!r) {
    line_ += "null";
    return *this;
  }
  const RECT* rc = static_cast<const RECT*>(r);
  line_ += '{' + std::to_string(rc->left) + ',' + std::to_string(rc->top) + ',' +
           std::to_string(rc->right) + ',' + std::to_string(rc->bottom) + '}';
  return *this;
}

Call& Call::message(const void* m) {
  sep();
  if (!m) {
    line_ += "null";
    return *this;
  }
  const MSG* msg = static_cast<const MSG*>(m);
  line_ += '{' + handles::name(msg->hwnd) + ", " + std::to_string(msg->message) + ", " +
           std::to_string(msg->wParam) + ", " + std::to_string(msg->lParam) + '}';
  return *this;
}

Call& Call::raw(std::string_view t) {
  sep();
  line_ += t;
  return *this;
}

void Call::ret_num(long long value) {
  line_ += ") = " + std::to_string(value);
  done_ = true;
}

void Call::ret_hex(unsigned long long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, ") = 0x%08llX", value);
  line_ += buffer;
  done_ = true;
}

void Call::ret_handle(const void* h) {
  line_ += ") = " + handles::name(h);
  done_ = true;
}

void Call::ret_void() {
  line_ += ')';
  done_ = true;
}

Call::~Call() {
  if (!done_) line_ += ')';
  State& s = state();
  if (s.sink) s.sink(line_);
  if (s.file) {
    std::fputs(line_.c_str(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
}

Recorder::Recorder() {
  previous_ = set_sink([this](std::string_view line) { lines_.emplace_back(line); });
}

Recorder::~Recorder() {
  set_sink(std::move(previous_));
}

std::vector<std::string> Recorder::only(std::initializer_list<std::string_view> names) const {
  std::vector<std::string> out;
  for (const auto& line : lines_) {
    std::string_view call(line);
    call = call.substr(0, call.find('('));
    for (auto n : names)
      if (call == n) {
        out.push_back(line);
        break;
      }
  }
  return out;
}

}  // namespace zorvic::trace
