// Out of memory is a failed call: under a limit on its address space, a
// child of this test makes pattern brushes of the largest bitmap and
// default-size windows until a call fails, and reports what it saw.  The
// failing call returns null with ERROR_NOT_ENOUGH_MEMORY, the process goes
// on, and once the objects are freed the same call succeeds again.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/sanitizers.h"
#include "support/xvfb.h"
#include "windows.h"

namespace {

// The sanitizers reserve far more address space than RLIMIT_AS allows.
#if !defined(ZORVIC_TEST_ADDRESS_SANITIZER) && !defined(ZORVIC_TEST_THREAD_SANITIZER)

// The process's address space now, in bytes.
long long address_space() {
  long long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * sysconf(_SC_PAGESIZE);
}

// Allows `more` bytes beyond what the process has mapped now.
bool limit_address_space(long long more) {
  long long now = address_space();
  if (now <= 0) return false;
  rlimit limit{static_cast<rlim_t>(now + more), static_cast<rlim_t>(now + more)};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The child's work: "made N error E again A" on standard output, where N
// calls succeeded before one failed with E, and A says whether the call
// succeeds once the N objects are freed.  For brushes, "fill F error E"
// follows: drawing with a brush whose device form no longer fits.
void pattern_brushes() {
  HBITMAP bitmap = CreateBitmap(4000, 4000, 1, 32, nullptr);  // 61 MiB of pixels
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(64, 64, 1, 32, nullptr);
  if (!bitmap || !dc || !target || !SelectObject(dc, target)) std::_Exit(2);
  limit_address_space(200ll << 20);  // room for three copies of its pixels, not four
  std::vector<HBRUSH> brushes;
  for (int i = 0; i < 16; ++i) {
    SetLastError(0);
    HBRUSH b = CreatePatternBrush(bitmap);
    if (!b) break;
    brushes.push_back(b);
  }
  DWORD error = GetLastError();
  size_t made = brushes.size();
  if (made == 0) std::_Exit(3);
  SelectObject(dc, brushes[0]);
  RECT all{0, 0, 64, 64};
  SetLastError(0);
  int filled = FillRect(dc, &all, brushes[0]);
  DWORD fill_error = GetLastError();
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  for (HBRUSH b : brushes) DeleteObject(b);
  HBRUSH again = CreatePatternBrush(bitmap);
  std::printf("made %zu error %lu again %d\n", made, static_cast<unsigned long>(error),
              again ? 1 : 0);
  std::printf("fill %d error %lu\n", filled, static_cast<unsigned long>(fill_error));
}

void default_windows() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = plain_proc;
  wc.lpszClassName = "OutOfMemoryClass";
  if (!RegisterClassA(&wc)) std::_Exit(2);
  auto make = [] {
    return CreateWindowExA(0, "OutOfMemoryClass", "w", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr,
                           nullptr);
  };
  HWND first = make();  // starts the display and its thread before the limit
  if (!first) std::_Exit(2);
  DestroyWindow(first);
  limit_address_space(192ll << 20);  // about a hundred surfaces of 768 x 576
  std::vector<HWND> windows;
  for (int i = 0; i < 4000; ++i) {
    SetLastError(0);
    HWND h = make();
    if (!h) break;
    windows.push_back(h);
  }
  DWORD error = GetLastError();
  size_t made = windows.size();
  for (HWND h : windows) DestroyWindow(h);
  HWND again = make();
  std::printf("made %zu error %lu again %d\n", made, static_cast<unsigned long>(error),
              again ? 1 : 0);
}

[[maybe_unused]] const bool child = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  unsetenv("ZORVIC_TRACE");
  const char* mode = std::getenv("ZORVIC_TEST_CHILD");
  if (!mode) return false;
  if (std::string(mode) == "brushes") pattern_brushes();
  if (std::string(mode) == "windows") default_windows();
  std::fflush(stdout);
  std::_Exit(0);
}();

struct Outcome {
  bool ended = false;  // the child ended normally, with status 0
  unsigned long made = 0, error = 0;
  int again = 0;
  std::string out, err;
};

Outcome run_child(const char* mode) {
  Outcome o;
  zorvic::test::Child c = zorvic::test::spawn_self("none", {{"ZORVIC_TEST_CHILD", mode}});
  if (c.pid <= 0) return o;
  int status = 0;
  bool done = zorvic::test::wait_child(c, 30000, &status);
  if (!done) kill(c.pid, SIGKILL), waitpid(c.pid, &status, 0);
  std::string out = zorvic::test::read_rest(c.out);
  o.out = out;
  o.err = zorvic::test::read_rest(c.err);
  close(c.out);
  close(c.err);
  o.ended = done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (std::sscanf(out.c_str(), "made %lu error %lu again %d", &o.made, &o.error, &o.again) != 3)
    o.ended = false;
  return o;
}

TEST(OutOfMemory, APatternBrushBeyondTheLimitFailsTheCall) {
  Outcome o = run_child("brushes");
  ASSERT_TRUE(o.ended) << o.err;
  EXPECT_GE(o.made, 1u);
  EXPECT_LT(o.made, 16u);
  EXPECT_EQ(o.error, static_cast<unsigned long>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(o.again, 1) << "the memory of the deleted brushes is there again";
  // Drawing with one of them needs one more copy, in the context's form:
  // the fill paints nothing and says why.
  EXPECT_NE(o.out.find("\nfill 1 error 8\n"), std::string::npos) << o.out;
}

TEST(OutOfMemory, AWindowBeyondTheLimitFailsTheCall) {
  Outcome o = run_child("windows");
  ASSERT_TRUE(o.ended) << o.err;
  EXPECT_GE(o.made, 10u);
  EXPECT_LT(o.made, 4000u);
  EXPECT_EQ(o.error, static_cast<unsigned long>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(o.again, 1) << "the memory of the destroyed windows is there again";
}

#else
TEST(OutOfMemory, NeedsAnAddressSpaceLimit) {
  GTEST_SKIP() << "a sanitizer's runtime cannot run under RLIMIT_AS";
}
#endif

}  // namespace
