// Input from a real X server (our own Xvfb) while the program takes no
// messages: what waits is bounded, the newest input is what is dropped (the
// characters that arrive later are the oldest ones typed), input that meets
// a full message queue is dropped too, resident memory does not grow, and
// typing works again once messages are taken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "support/demo_process.h"
#include "support/xvfb.h"
#include "windows.h"

#if defined(__SANITIZE_ADDRESS__)
// This test watches its own resident memory: freed blocks must not wait in
// the sanitizer's quarantine.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=0";
}
#endif

namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Zorvic input flood";
std::string g_typed;

LRESULT CALLBACK typing_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CHAR) g_typed += static_cast<char>(wparam);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Takes every message there is until none has come for `quiet`.
long pump_until_quiet(std::chrono::milliseconds quiet) {
  long taken = 0;
  MSG m;
  auto last = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - last < quiet) {
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
      ++taken;
      last = std::chrono::steady_clock::now();
    } else {
      std::this_thread::sleep_for(2ms);
    }
  }
  return taken;
}

class InputFlood : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!zorvic::test::have_program(tool)) {
        why_ = std::string(tool) + " is not installed";
        return;
      }
    server_ = new zorvic::test::Xvfb;
    if (!server_->start(800, 600, &why_)) return;
    // Before the first platform call: the settings are read then.
    setenv("DISPLAY", server_->display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("ZORVIC_DISPLAY", "window", 1);
    unsetenv("ZORVIC_SNAPSHOT");
    WNDCLASSA wc{};
    wc.lpfnWndProc = typing_proc;
    wc.lpszClassName = "InputFloodClass";
    if (!RegisterClassA(&wc)) return;
    hwnd_ = CreateWindowExA(0, "InputFloodClass", kTitle, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                            nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    started_ = hwnd_ != nullptr &&
               zorvic::test::run_shell(
                   std::string("xdotool search --sync --name '") + kTitle + "' windowfocus --sync",
                   server_->display()) == 0;
    if (!started_) why_ = "the window could not be focused";
  }
  // The display thread talks to the server until the process ends, so the
  // server is left for the process's end, as the other X tests do.
  void SetUp() override {
    if (!started_) GTEST_SKIP() << why_;
    pump_until_quiet(200ms);
    g_typed.clear();
  }
  // Types `text` from a file, as fast as the server takes it.
  static void type(const std::string& text) {
    zorvic::test::TempFolder folder;
    std::ofstream(folder / "typed.txt") << text;
    ASSERT_EQ(zorvic::test::run_shell("xdotool type --delay 0 --file " + (folder / "typed.txt"),
                                      server_->display()),
              0);
  }
  static zorvic::test::Xvfb* server_;
  static bool started_;
  static std::string why_;
  static HWND hwnd_;
};
zorvic::test::Xvfb* InputFlood::server_ = nullptr;
bool InputFlood::started_ = false;
std::string InputFlood::why_;
HWND InputFlood::hwnd_ = nullptr;

// A text in which every prefix is told apart: "0000 0001 0002 ...".
std::string numbered(int words) {
  std::string text;
  char word[8];
  for (int i = 0; i < words; ++i) {
    std::snprintf(word, sizeof word, "%04d ", i);
    text += word;
  }
  return text;
}

TEST_F(InputFlood, WaitingInputIsBoundedAndKeepsTheOldest) {
  const std::string text = numbered(1500);  // 7,500 keys: 15,000 events
  // Twice: the first flood may leave the libraries' own pools larger; the
  // second must cost nothing more.
  long before = 0, flooded = 0;
  for (int round = 0; round < 2; ++round) {
    g_typed.clear();
    before = zorvic::test::resident_kib(getpid());
    type(text);
    std::this_thread::sleep_for(500ms);
    flooded = zorvic::test::resident_kib(getpid());
    pump_until_quiet(300ms);
    std::printf(
        "input flood %d: %zu of %zu typed characters kept; resident %ld KiB before, %ld "
        "after\n",
        round + 1, g_typed.size(), text.size(), before, flooded);
    EXPECT_LT(g_typed.size(), text.size()) << "nothing was dropped";
    EXPECT_GT(g_typed.size(), 100u);
    EXPECT_EQ(g_typed, text.substr(0, g_typed.size())) << "the kept input is not the oldest";
  }
  // Under ThreadSanitizer every byte touched has its shadow, several bytes
  // more, and its slower display thread lets a longer backlog build up.
  EXPECT_LE(flooded - before, zorvic::test::kThreadSanitizer ? 4096 : 1024);

  g_typed.clear();
  type("back again");
  for (auto deadline = std::chrono::steady_clock::now() + 3s;
       g_typed.size() < 10 && std::chrono::steady_clock::now() < deadline;)
    pump_until_quiet(50ms);
  EXPECT_EQ(g_typed, "back again");
}

TEST_F(InputFlood, InputThatMeetsAFullQueueIsDropped) {
  int posted = 0;
  while (PostMessageA(hwnd_, WM_USER, posted, 0)) ++posted;
  EXPECT_EQ(posted, 10000);
  EXPECT_EQ(GetLastError(), 1816u);
  type("lost");
  std::this_thread::sleep_for(500ms);
  long taken = pump_until_quiet(300ms);
  EXPECT_GE(taken, 10000);
  EXPECT_EQ(g_typed, "");
  type("kept");
  for (auto deadline = std::chrono::steady_clock::now() + 3s;
       g_typed.size() < 4 && std::chrono::steady_clock::now() < deadline;)
    pump_until_quiet(50ms);
  EXPECT_EQ(g_typed, "kept");
}

}  // namespace
