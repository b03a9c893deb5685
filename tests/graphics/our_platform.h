// What only our own platform can show a layer test: its call trace (the
// Win32 calls the layer made, in order, with their arguments) and its handle
// table (live objects of each kind, whether a handle is still an object).
//
// The layer's tests are also built for Windows, against the system's own
// user32 and gdi32, where neither exists.  A test that needs them starts with
// NEEDS_OUR_PLATFORM(): on Linux that does nothing and every assertion runs;
// on Windows the test is skipped, saying why.  So that such a test still
// compiles there, Windows gets stand-ins of the same names which record
// nothing and fail the test that reaches them: a test that uses the trace
// without the guard shows up as a failure under Windows, never as a pass.
//
// SKIP_UNDER_WINE("difference") skips the rest of a test under Wine alone,
// where Wine is known to differ from Windows' documented behaviour (the
// difference is named as tests/reference/wine_differences.md lists it); on
// Windows and on Linux the test runs to its end.
#pragma once

#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#define NEEDS_OUR_PLATFORM()                                                                    \
  GTEST_SKIP() << "needs our platform's call trace or handle table, which Windows' own user32 " \
                  "and gdi32 do not have"

namespace zorvic {

enum class Kind : uint8_t { none = 0, dc, pen, brush, bitmap, palette, font, region, window };

namespace our_platform {
inline void reached(const char* what) {
  ADD_FAILURE() << what << " is our platform's own; a test that uses it starts with "
                << "NEEDS_OUR_PLATFORM()";
}
}  // namespace our_platform

namespace handles {
inline Kind kind_of(const void*) {
  our_platform::reached("the handle table");
  return Kind::none;
}
inline int live_count(Kind) {
  our_platform::reached("the handle table");
  return -1;
}
}  // namespace handles

namespace trace {
inline std::string handle_name(const void*) {
  our_platform::reached("the call trace");
  return "";
}
class Recorder {
 public:
  Recorder() { our_platform::reached("the call trace"); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& text() const { return lines_; }
  void clear() {}
  std::vector<std::string> only(std::initializer_list<std::string_view>) const { return {}; }

 private:
  std::vector<std::string> lines_;
};
}  // namespace trace

// Wine, which runs the Windows build's tests in CI, sets itself apart by an
// export of its ntdll.
inline bool under_wine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace zorvic

#define SKIP_UNDER_WINE(difference)                               \
  if (!zorvic::under_wine()) {                                    \
  } else                                                          \
    GTEST_SKIP() << "Wine differs from Windows here (" difference \
                    "), as listed in "                            \
                    "tests/reference/wine_differences.md"

#else

#include "core/handles.h"
#include "zorvic/trace.h"

#define NEEDS_OUR_PLATFORM() static_cast<void>(0)
#define SKIP_UNDER_WINE(difference) static_cast<void>(0)

#endif
