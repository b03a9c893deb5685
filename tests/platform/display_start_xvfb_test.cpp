// The desktop's screen reaches the program when the display starts, and
// only then: on our own X server with a screen unlike the headless setting,
// memory drawing sees the setting and starts no display, and the first
// window, placed by default, is sized from the desktop's screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/screen.h"
#include "display/display.h"
#include "support/xvfb.h"
#include "windows.h"

namespace {

class DesktopStartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = zorvic::test::start_desktop_for_this_process(1280, 720, &why_);
    unsetenv("ZORVIC_SCREEN");  // the headless screen: 1024 x 768
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "no X server for this test: " << why_;
  }
  static zorvic::test::Xvfb* server_;
  static std::string why_;
};
zorvic::test::Xvfb* DesktopStartTest::server_ = nullptr;
std::string DesktopStartTest::why_;

TEST_F(DesktopStartTest, TheFirstWindowIsPlacedOnTheDesktopsScreen) {
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 1024);
  EXPECT_EQ(GetDeviceCaps(memory, VERTRES), 768);
  EXPECT_FALSE(zorvic::display::started());

  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "DesktopStartClass";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "DesktopStartClass", "desktop start", WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_STREQ(zorvic::display::backend_name(), "window");
  RECT frame;
  ASSERT_TRUE(GetWindowRect(hwnd, &frame));
  EXPECT_EQ(frame.right - frame.left, 960);
  EXPECT_EQ(frame.bottom - frame.top, 540);
  // Every context now reads the desktop's screen.
  EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 1280);
  EXPECT_EQ(GetDeviceCaps(memory, VERTRES), 720);
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 32);
  DestroyWindow(hwnd);
  DeleteDC(memory);
}

}  // namespace
