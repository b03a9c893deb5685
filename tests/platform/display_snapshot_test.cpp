// PNG snapshots of the headless display (ZORVIC_SNAPSHOT): the file follows
// what is drawn, is written once more when the window goes or the process
// is ended by SIGTERM, and a file that cannot be written is reported once
// while the run goes on.  Also the headless screen size (ZORVIC_SCREEN).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/screen.h"
#include "support/png.h"
#include "support/sanitizers.h"
#include "support/xvfb.h"
#include "user/user.h"
#include "windows.h"

namespace {

// Draws into headless windows and reads back the PNG the display writes. The binary plays two
// parts: the initialiser of child runs before main and either sets the environment for the tests
// or, when ZORVIC_TEST_CHILD is set, draws as a child process and never reaches them. The drawing
// test polls the file, because snapshots appear some time after a change; the tests of SIGTERM and
// of an unwritable path spawn children and judge them by their output, status and file. The
// process id in the path keeps simultaneous runs apart.
std::string snapshot_path() {
  return "/tmp/zorvic-snapshot-test-" + std::to_string(getpid()) + ".png";
}

HWND open_window() {
  // A window class name can be registered only once in a process, so the result is kept for later
  // calls; registering again would fail and make them return null.
  static bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "SnapshotClass";
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  // The outer size is chosen for a 640 x 480 client area: the frame takes 8 columns and 27 rows.
  HWND hwnd = CreateWindowExA(0, "SnapshotClass", "snap", WS_OVERLAPPEDWINDOW, 0, 0, 648, 507,
                              nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  return hwnd;
}

// Child modes: this binary run again by a test, doing one thing and ending.
[[maybe_unused]] const bool child = [] {
  const char* mode = std::getenv("ZORVIC_TEST_CHILD");
  if (!mode) {
    setenv("ZORVIC_DISPLAY", "headless", 1);
    setenv("ZORVIC_SCREEN", "800x600", 1);
    setenv("ZORVIC_SNAPSHOT", snapshot_path().c_str(), 1);
    return false;
  }
  HWND hwnd = open_window();
  HDC dc = GetDC(hwnd);
  // Drawn before "ready" is printed, so a parent that has read that line can count on this red
  // pixel being in the last snapshot.
  SetPixel(dc, 3, 3, RGB(255, 0, 0));
  if (std::string(mode) == "draw") {
    std::printf("ready\n");
    // Standard output to a pipe is buffered in full, so without the flush the parent would wait
    // for the line until its timeout.
    std::fflush(stdout);
    // Has no end of its own: the picture keeps changing until a signal stops the process. The mask
    // makes blue run from 0 to 255 and start again.
    for (unsigned i = 0;; ++i) {
      SetPixel(dc, 5, 5, RGB(0, 0, i & 0xFF));
      usleep(1000);
    }
  }
  // "unwritable": several snapshot attempts, then a normal end.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  DestroyWindow(hwnd);
  // Ends the child inside static initialisation, before main could run the tests in it.
  std::exit(0);
}();

// Waits until the snapshot holds what `check` wants.
bool wait_for_snapshot(const std::string& path, zorvic::test::Image* image,
                       bool (*check)(const zorvic::test::Image&), int timeout_ms = 3000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    // A file that is missing or does not read as a PNG counts as not ready yet and is tried again
    // until the deadline. On a timeout, image may hold an earlier picture.
    if (zorvic::test::read_png(path, image) && check(*image)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class SnapshotTest : public ::testing::Test {
 protected:
  // Removed after each test so that the next one cannot take an old picture for its own; a missing
  // file does no harm.
  void TearDown() override { unlink(snapshot_path().c_str()); }
};

TEST_F(SnapshotTest, SnapshotMatchesTheClientSurfaceAndFollowsDrawing) {
  HWND hwnd = open_window();
  ASSERT_NE(hwnd, nullptr);
  HDC dc = GetDC(hwnd);
  for (int i = 0; i < 100; ++i) SetPixel(dc, i, i / 2, RGB(i, 255 - i, 7));
  zorvic::test::Image image;
  ASSERT_TRUE(wait_for_snapshot(snapshot_path(), &image, [](const zorvic::test::Image& im) {
    // Pixel (99, 49) is the last one the loop draws, with i = 99: RGB(99, 156, 7) is 0x639C07.
    // Once it is in the file, the earlier ones are too.
    return im.width == 640 && im.at(99, 49) == 0x639C07;
  }));
  EXPECT_EQ(image.height, 480);
  const zorvic::Surface& s = zorvic::user::get_window(hwnd)->client;
  int differing = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) differing += image.at(x, y) != s.row(y)[x];
  EXPECT_EQ(differing, 0) << "the PNG is the client area, pixel for pixel";

  SetPixel(dc, 600, 400, RGB(1, 2, 3));
  EXPECT_TRUE(wait_for_snapshot(snapshot_path(), &image, [](const zorvic::test::Image& im) {
    return im.at(600, 400) == 0x010203;
  })) << "a later change reaches the file too";

  // The last change before the window goes is written by DestroyWindow,
  // without waiting for the next periodic snapshot.
  SetPixel(dc, 1, 1, RGB(9, 9, 9));
  // The file is read once below, with no polling, so the snapshot has to be complete when this
  // call returns.
  DestroyWindow(hwnd);
  ASSERT_TRUE(zorvic::test::read_png(snapshot_path(), &image));
  EXPECT_EQ(image.at(1, 1), 0x090909u);
  EXPECT_EQ(access((snapshot_path() + ".tmp" + std::to_string(getpid())).c_str(), F_OK), -1)
      << "no temporary file is left behind";
}

TEST_F(SnapshotTest, ScreenSizeComesFromTheSetting) {
  zorvic::ScreenSize s = zorvic::screen_size();
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  HWND hwnd = open_window();
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  RECT r;
  GetClientRect(hwnd, &r);
  EXPECT_EQ(r.right, 800);
  // The maximised client area has the screen's full width but 19 rows less than its height: 600 -
  // 19 = 581.
  EXPECT_EQ(r.bottom, 581);
  DestroyWindow(hwnd);
}

TEST_F(SnapshotTest, SigtermWritesTheLastSnapshotAndEndsAtOnce) {
  // A name apart from this process's own snapshot, so that the two displays do not write the same
  // file.
  std::string path = snapshot_path() + ".child.png";
  zorvic::test::Child c = zorvic::test::spawn_self(
      "none",
      {{"ZORVIC_TEST_CHILD", "draw"}, {"ZORVIC_DISPLAY", "headless"}, {"ZORVIC_SNAPSHOT", path}});
  ASSERT_GT(c.pid, 0);
  std::string line;
  ASSERT_TRUE(zorvic::test::read_line(c.out, 10000, &line));
  EXPECT_EQ(line, "ready");
  // Drops the snapshots written so far, so the file read at the end must date from after this
  // point.
  unlink(path.c_str());
  kill(c.pid, SIGTERM);
  int status = 0;
  auto start = std::chrono::steady_clock::now();
  bool ended = zorvic::test::wait_child(c, 2000, &status);
  if (!ended) {
    // The drawing loop would run for ever, so a child that outlasts SIGTERM is killed and reaped
    // before the assertion below leaves the test.
    kill(c.pid, SIGKILL);
    zorvic::test::wait_child(c, 2000, &status);
  }
  ASSERT_TRUE(ended);
  // ThreadSanitizer slows the last snapshot's encoding several times over.
  const auto at_once = std::chrono::milliseconds(zorvic::test::kThreadSanitizer ? 1500 : 500);
  EXPECT_LT(std::chrono::steady_clock::now() - start, at_once);
  // The child must die of the signal itself; a handler that wrote the file and then called exit
  // would fail here.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  zorvic::test::Image image;
  ASSERT_TRUE(zorvic::test::read_png(path, &image)) << "the snapshot written on SIGTERM";
  EXPECT_EQ(image.at(3, 3), 0xFF0000u);
  unlink(path.c_str());
  close(c.out);
  close(c.err);
}

TEST_F(SnapshotTest, UnwritableSnapshotIsReportedOnceAndTheRunGoesOn) {
  zorvic::test::Child c =
      zorvic::test::spawn_self("none", {{"ZORVIC_TEST_CHILD", "unwritable"},
                                        {"ZORVIC_DISPLAY", "headless"},
                                        {"ZORVIC_SNAPSHOT", "/nonexistent-dir/zorvic/x.png"}});
  ASSERT_GT(c.pid, 0);
  int status = 0;
  ASSERT_TRUE(zorvic::test::wait_child(c, 10000, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string err = zorvic::test::read_rest(c.err);
  size_t first = err.find("ZORVIC_SNAPSHOT");
  ASSERT_NE(first, std::string::npos) << err;
  // Searching on from just past the first mention finds any second report; the child's 600 ms
  // sleep leaves time for several attempts.
  EXPECT_EQ(err.find("ZORVIC_SNAPSHOT", first + 1), std::string::npos) << "only once:\n" << err;
  close(c.out);
  close(c.err);
}

}  // namespace
