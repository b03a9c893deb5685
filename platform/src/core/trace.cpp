// The call trace: the nesting of calls into lines, the in-process sink and
// recorder, and the ZORVIC_TRACE file.  The relay (core/relay.h) formats
// each call and hands it here on entry and on return.
#include "zorvic/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/relay.h"

#include "core/handles.h"
#include "core/settings.h"
#include "windows.h"

namespace zorvic::trace {
namespace detail {
bool active = false;
}

namespace {

struct State {
  std::mutex mutex;  // guards everything below: calls may come from any thread
  Sink sink;
  std::FILE* file = nullptr;
  std::string path;  // of the file, as ZORVIC_TRACE names it
  Recorder* recorder = nullptr;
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
        st->path = path;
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

void update_active(State& s) {
  detail::active = s.file != nullptr || static_cast<bool>(s.sink) || s.recorder != nullptr;
}

// One open call of this thread.
struct Open {
  std::string call;    // "Name(args)"
  bool written;        // its opening line went out (a call was made inside it)
  Recorder* recorder;  // the recorder that holds its entry, if any
  size_t slot;         // that entry's index
};

thread_local std::vector<Open> open_calls;

}  // namespace

struct RecorderAccess {
  static std::vector<std::string>& lines(Recorder& r) { return r.lines_; }
  static std::vector<std::string>& text(Recorder& r) { return r.text_; }
  static Recorder*& previous(Recorder& r) { return r.previous_; }
};

namespace {

// Writes one line at a depth, under the state lock.
void write_line(State& s, size_t depth, const std::string& text) {
  std::string line(depth * 2, ' ');
  line += text;
  if (s.recorder) RecorderAccess::text(*s.recorder).push_back(line);
  if (s.sink) s.sink(line);
  if (s.file) {
    errno = 0;
    bool failed = std::fputs(line.c_str(), s.file) < 0;
    failed = std::fputc('\n', s.file) == EOF || failed;
    failed = std::fflush(s.file) != 0 || failed;
    if (failed) {
      // A full disk or a closed pipe: told once, and no more lines are tried.
      // Standard error that fails has nowhere to be told.
      int error = errno;
      if (s.file != stderr) {
        std::fprintf(stderr,
                     "zorvic: ZORVIC_TRACE: cannot write '%s' (%s); no more trace is written\n",
                     settings::printable(s.path.c_str(), 200).c_str(),
                     error ? std::strerror(error) : "write error");
        std::fclose(s.file);
      }
      s.file = nullptr;
      update_active(s);
    }
  }
}

// The opening line of the innermost open call, once a call is made inside it.
void write_pending_opening(State& s) {
  if (open_calls.empty() || open_calls.back().written) return;
  Open& parent = open_calls.back();
  write_line(s, open_calls.size() - 1, parent.call + " {");
  parent.written = true;
}

}  // namespace

}  // namespace zorvic::trace

namespace zorvic::relay::detail {

void enter(std::string&& call, Role role) {
  trace::State& s = trace::state();
  std::lock_guard<std::mutex> lock(s.mutex);
  trace::write_pending_opening(s);
  trace::Open open{std::move(call), false, nullptr, 0};
  if (s.recorder && role == Role::entry) {
    auto& lines = trace::RecorderAccess::lines(*s.recorder);
    open.recorder = s.recorder;
    open.slot = lines.size();
    lines.emplace_back();
  }
  trace::open_calls.push_back(std::move(open));
}

void leave(std::string&& result) {
  trace::State& s = trace::state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (trace::open_calls.empty()) return;
  trace::Open open = std::move(trace::open_calls.back());
  trace::open_calls.pop_back();
  size_t depth = trace::open_calls.size();
  std::string tail = result.empty() ? std::string() : " " + result;
  if (open.written)
    trace::write_line(s, depth, "}" + tail);
  else
    trace::write_line(s, depth, open.call + tail);
  // The entry is filled in only while the recorder that reserved it lives.
  for (trace::Recorder* r = s.recorder; r; r = trace::RecorderAccess::previous(*r))
    if (r == open.recorder) {
      auto& lines = trace::RecorderAccess::lines(*r);
      if (open.slot < lines.size()) lines[open.slot] = open.call + tail;
      break;
    }
}

}  // namespace zorvic::relay::detail

namespace zorvic::trace {

Sink set_sink(Sink sink) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Sink previous = std::move(s.sink);
  s.sink = std::move(sink);
  update_active(s);
  return previous;
}

std::string handle_name(const void* handle) {
  return handles::name(handle);
}

// ---- Recorder -----------------------------------------------------------------

Recorder::Recorder() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  previous_ = s.recorder;
  s.recorder = this;
  update_active(s);
}

Recorder::~Recorder() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Recorders nest; one that outlives a later one unlinks itself wherever it is.
  for (Recorder** r = &s.recorder; *r; r = &(*r)->previous_)
    if (*r == this) {
      *r = previous_;
      break;
    }
  update_active(s);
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
