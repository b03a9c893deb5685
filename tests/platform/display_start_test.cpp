// When the display starts: a program that only draws into memory contexts
// (bitmaps, pens, brushes, text, copies, device capabilities, the screen's
// context) starts none and sees the configured headless screen; its first
// window starts the display.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/screen.h"
#include "display/display.h"
#include "windows.h"

namespace {

std::string snapshot_path() {
  return "/tmp/zorvic-start-test-" + std::to_string(getpid()) + ".png";
}

// Before the first platform call: the settings are read then.  With a
// snapshot to write, a started headless display runs a thread of its own.
[[maybe_unused]] const bool configured = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "720x360", 1);
  setenv("ZORVIC_SNAPSHOT", snapshot_path().c_str(), 1);
  return true;
}();

int thread_count() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

TEST(DisplayStart, MemoryDrawingStartsNoneAndTheFirstWindowStartsIt) {
  int threads = thread_count();
  ASSERT_GT(threads, 0);

  HDC dc = CreateCompatibleDC(nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
  HBITMAP copy = CreateBitmap(32, 32, 1, 32, nullptr);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HGDIOBJ old_copy = SelectObject(other, copy);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  HGDIOBJ old_pen = SelectObject(dc, pen);

  RECT box{0, 0, 8, 8};
  EXPECT_TRUE(FillRect(dc, &box, brush));
  EXPECT_EQ(SetPixel(dc, 20, 20, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_TRUE(MoveToEx(dc, 0, 30, nullptr));
  EXPECT_TRUE(LineTo(dc, 31, 30));
  SetBkMode(dc, TRANSPARENT);
  EXPECT_TRUE(TextOutA(dc, 10, 10, "x", 1));
  EXPECT_TRUE(BitBlt(other, 0, 0, 32, 32, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(other, 3, 3), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(other, 20, 20), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(other, 15, 30), RGB(0, 0, 255));

  // The configured headless screen, read without starting anything.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 720);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 360);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  zorvic::Screen screen = zorvic::screen();
  EXPECT_EQ(screen.size.width, 720);
  EXPECT_EQ(screen.size.height, 360);
  EXPECT_EQ(zorvic::bits_per_pixel(screen.format), 32);

  // The screen's own context: the screen's size and format, drawn into and
  // read back, and still no display.
  HDC screen_dc = GetDC(nullptr);
  ASSERT_NE(screen_dc, nullptr);
  EXPECT_EQ(GetDC(nullptr), screen_dc);
  EXPECT_EQ(GetDeviceCaps(screen_dc, HORZRES), 720);
  EXPECT_EQ(GetDeviceCaps(screen_dc, BITSPIXEL), 32);
  EXPECT_EQ(SetPixel(screen_dc, 719, 359, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(screen_dc, 719, 359), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(screen_dc, 720, 359), CLR_INVALID);
  HBITMAP compatible = CreateCompatibleBitmap(screen_dc, 4, 4);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(compatible, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 32);
  DeleteObject(compatible);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "a memory context is not the screen's";
  EXPECT_EQ(ReleaseDC(nullptr, screen_dc), 1);

  EXPECT_FALSE(zorvic::display::started());
  EXPECT_EQ(thread_count(), threads) << "no display thread";
  EXPECT_EQ(access(snapshot_path().c_str(), F_OK), -1) << "no snapshot";

  SelectObject(dc, old_pen);
  SelectObject(dc, old_bitmap);
  SelectObject(other, old_copy);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(bitmap);
  DeleteObject(copy);
  DeleteDC(dc);
  DeleteDC(other);
  EXPECT_FALSE(zorvic::display::started());

  // The first window starts the display (and its thread) before it is
  // placed: a default-sized window takes three quarters of the screen.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "DisplayStartClass";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "DisplayStartClass", "start", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(zorvic::display::started());
  // One thread more: the display's, which writes the snapshots (a sanitizer's
  // runtime may start one of its own with the first thread).
  const int with_display = thread_count();
  EXPECT_GT(with_display, threads) << "the display thread writes the snapshots";
  RECT frame;
  ASSERT_TRUE(GetWindowRect(hwnd, &frame));
  EXPECT_EQ(frame.right - frame.left, 540);
  EXPECT_EQ(frame.bottom - frame.top, 270);
  EXPECT_STREQ(zorvic::display::backend_name(), "headless");
  zorvic::display::start();  // again: nothing more starts
  EXPECT_EQ(thread_count(), with_display);
  DestroyWindow(hwnd);
  std::remove(snapshot_path().c_str());
}

}  // namespace
