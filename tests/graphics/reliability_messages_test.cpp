// Seeded random messages to the graphics window: every message number of
// the system range and random ones, with random values, sent straight to
// the window procedure and posted through the queue and pumped (the text
// messages with a real string or buffer, as their definition asks), among them
// size messages of 0 x 0 and 65535 x 65535, paint and focus messages before
// the first paint and after the destroy, and floods of characters.  The
// layer must not crash, keep the last 255 characters in order, and never
// reallocate a surface for a size message.  ZORVIC_SEED=n reruns one seed (see support/seed.h).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "support/seed.h"
#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

// The characters key_queue holds, oldest first, read from its ring.
std::vector<uint8_t> queued_characters() {
  std::vector<uint8_t> out;
  for (int i = key_queue.get_index; i != key_queue.put_index; i = (i + 1) % key_queue.size)
    out.push_back(key_queue.buffer[i]);
  return out;
}

class MessageFuzzer {
 public:
  explicit MessageFuzzer(uint64_t seed) : rng_(seed) {
    for (uint8_t c : queued_characters()) expected_.push_back(c);
  }

  // Runs until `messages` messages have reached the window procedure or
  // the queue.  Returns false with a reason in failure().
  bool run(long messages) {
    open();
    sweep();
    while (sent_ < messages && failure_.empty()) {
      switch (below(10)) {
        case 0:
          flood();
          break;
        case 1:
        case 2:
        case 3:
        case 4:
          direct_burst();
          break;
        default:
          posted_burst();
          break;
      }
      check_characters();
    }
    close();
    check_characters();
    return failure_.empty();
  }

  long sent() const { return sent_; }
  long posted() const { return posted_; }
  long refused() const { return refused_; }
  long reopened() const { return reopened_; }
  const std::string& failure() const { return failure_; }

 private:
  uint32_t u32() { return static_cast<uint32_t>(rng_()); }
  int below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

  void fail(const std::string& what) {
    if (failure_.empty()) failure_ = what + " (after " + std::to_string(sent_) + " messages)";
  }

  void open() {
    int driver = 0, mode = 0;
    open_graphics(driver, mode, " ");
    if (!graphics_state.window)
      fail("open_graphics failed: " + std::to_string(graphics_state.last_error));
  }

  // Destroys the window when it still exists and takes every message left,
  // the quit message included.
  void close() {
    if (IsWindow(graphics_state.window)) {
      drain();
      close_graphics();
    }
    drain();
  }

  // A window destroyed by a message (WM_CLOSE reaches DestroyWindow through
  // default handling): start again with a fresh window, as a program that
  // opens the layer again would.
  void reopen_when_gone() {
    if (IsWindow(graphics_state.window)) return;
    drain();
    open();
    ++reopened_;
  }

  // A message number: the system range 0..0x3FF, its most telling members
  // more often, or anything.
  UINT message() {
    static const UINT telling[] = {
        WM_SIZE,       WM_PAINT,          WM_SETFOCUS,         WM_CHAR,
        WM_TIMER,      WM_PALETTECHANGED, WM_KEYDOWN,          WM_KEYUP,
        WM_ERASEBKGND, WM_NCCALCSIZE,     WM_WINDOWPOSCHANGED, WM_GETMINMAXINFO};
    switch (below(8)) {
      case 0:
        return telling[below(static_cast<int>(std::size(telling)))];
      case 1:
        return u32();
      default:
        return static_cast<UINT>(below(0x400));
    }
  }

  WPARAM wparam(UINT msg) {
    if (msg == WM_GETTEXT) return static_cast<WPARAM>(below(static_cast<int>(sizeof text_buffer_) + 1));
    static const WPARAM edges[] = {0,      1,       0xFF,       0x100,       0x141,
                                   0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    return below(3) ? edges[below(static_cast<int>(std::size(edges)))] : u32();
  }

  LPARAM lparam(UINT msg) {
    // The text messages' lParam is a program's string or buffer by their
    // definition: a real one (or none), never a random number.
    if (msg == WM_SETTEXT) return below(4) ? reinterpret_cast<LPARAM>("random title") : 0;
    if (msg == WM_GETTEXT) return below(4) ? reinterpret_cast<LPARAM>(text_buffer_) : 0;
    if (msg == WM_SIZE) {
      static const LPARAM sizes[] = {MAKELONG(0, 0), MAKELONG(65535, 65535), MAKELONG(640, 480),
                                     MAKELONG(1, 65535), MAKELONG(65535, 0)};
      if (below(2)) return sizes[below(static_cast<int>(std::size(sizes)))];
    }
    static const LPARAM edges[] = {0, 1, -1, INT_MIN, INT_MAX, 0x10000, 0x7FFF0000};
    return below(3) ? edges[below(static_cast<int>(std::size(edges)))] : static_cast<LPARAM>(u32());
  }

  void note_character(WPARAM c) {
    expected_.push_back(static_cast<uint8_t>(c & 0xFF));
    if (expected_.size() > 255) expected_.pop_front();
  }

  // Straight to the procedure, as the window manager calls it; sometimes
  // with the window gone or before its first paint.
  void direct_burst() {
    reopen_when_gone();
    int n = 1 + below(200);
    for (int i = 0; i < n && failure_.empty(); ++i) {
      UINT msg = message();
      WPARAM wp = wparam(msg);
      LPARAM lp = lparam(msg);
      HWND target = graphics_state.window;
      if (!below(50)) target = nullptr;
      const bool sizing = msg == WM_SIZE;
      HDC memory_dc = graphics_state.memory_dc;
      HBITMAP pages[16];
      std::copy(std::begin(graphics_state.page_bitmaps), std::end(graphics_state.page_bitmaps),
                pages);
      HGDIOBJ selected = GetCurrentObject(memory_dc, OBJ_BITMAP);
      LRESULT r = graphics_window_proc(target, msg, wp, lp);
      ++sent_;
      if (msg == WM_CHAR) note_character(wp);
      if (sizing) {
        if (graphics_state.width != LOWORD(lp) || graphics_state.height != HIWORD(lp))
          fail("WM_SIZE did not set the size");
        if (graphics_state.memory_dc != memory_dc ||
            !std::equal(pages, pages + 16, graphics_state.page_bitmaps) ||
            GetCurrentObject(memory_dc, OBJ_BITMAP) != selected)
          fail("WM_SIZE reallocated a surface");
      }
      static const UINT handled[] = {WM_DESTROY, WM_SIZE,  WM_SETFOCUS,      WM_PAINT,
                                     WM_CHAR,    WM_TIMER, WM_PALETTECHANGED};
      if (std::find(std::begin(handled), std::end(handled), msg) != std::end(handled) && r != 0)
        fail("a handled message gave " + std::to_string(r));
      // A WM_DESTROY released the surfaces and posted the quit message;
      // what follows it is "after the destroy" until the next paint.
    }
  }

  // Every number of the system range once, straight to the procedure and
  // then through the queue, before the random part.
  void sweep() {
    for (UINT msg = 0; msg < 0x400 && failure_.empty(); ++msg) {
      reopen_when_gone();
      WPARAM wp = wparam(msg);
      graphics_window_proc(graphics_state.window, msg, wp, lparam(msg));
      ++sent_;
      if (msg == WM_CHAR) note_character(wp);
    }
    for (UINT msg = 0; msg < 0x400 && failure_.empty(); ++msg) {
      reopen_when_gone();
      post(msg, wparam(msg));
      pump();
    }
  }

  // Posted and then pumped by the layer's own pump_message.
  void posted_burst() {
    reopen_when_gone();
    int n = 1 + below(300);
    for (int i = 0; i < n; ++i) {
      UINT msg = message();
      post(msg, wparam(msg));
    }
    pump();
  }

  // Many characters at once, sometimes past the queue's bound.
  void flood() {
    reopen_when_gone();
    int n = below(4) ? 1 + below(2000) : 10000 + below(500);
    for (int i = 0; i < n; ++i) post(WM_CHAR, u32());
    pump();
  }

  void post(UINT msg, WPARAM wp) {
    HWND target = below(40) ? graphics_state.window : nullptr;
    LPARAM lp = lparam(msg);
    SetLastError(0);
    if (PostMessageA(target, msg, wp, lp)) {
      ++posted_;
    } else {
      ++refused_;
      if (GetLastError() != 1816)
        fail("PostMessageA failed with " + std::to_string(GetLastError()));
    }
  }

  // Takes every waiting message through pump_message(false), noting the
  // characters that reach the window before each is dispatched.
  void pump() {
    MSG next;
    int guard = 0;
    while (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE) && failure_.empty()) {
      if (next.message == WM_CHAR && next.hwnd && next.hwnd == graphics_state.window &&
          IsWindow(next.hwnd))
        note_character(next.wParam);
      if (!pump_message(false)) fail("pump_message found no message that PeekMessageA saw");
      ++sent_;
      if (++guard > 100000) fail("the queue never ran empty");
    }
  }

  void drain() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  void check_characters() {
    std::vector<uint8_t> got = queued_characters();
    if (got.size() > 255) fail("key_queue holds more than 255 characters");
    if (!std::equal(got.begin(), got.end(), expected_.begin(), expected_.end()))
      fail("key_queue does not hold the last " + std::to_string(expected_.size()) +
           " characters in order");
  }

  std::mt19937_64 rng_;
  std::deque<uint8_t> expected_;
  char text_buffer_[64] = {};  // where WM_GETTEXT copies the title
  long sent_ = 0;
  long posted_ = 0;
  long refused_ = 0;
  long reopened_ = 0;
  std::string failure_;
};

TEST(ReliabilityMessages, RandomMessagesNeverCrashKeepCharactersAndSurfaces) {
  NEEDS_OUR_PLATFORM();
  const uint64_t seed = zorvic::test::test_seed();
  std::printf("random messages: seed %llu (rerun with ZORVIC_SEED=%llu)\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  // A first open and close, so that what lives for the process (class,
  // brushes, palette block, stock objects) exists before the baseline.
  int driver = 0, mode = 0;
  open_graphics(driver, mode, " ");
  close_graphics();
  const std::vector<int> before = layer_test::live_counts();
  MessageFuzzer fuzzer(seed);
  bool ok = fuzzer.run(200000);
  std::printf(
      "random messages: %ld messages (%ld posted, %ld refused by the full queue), %ld "
      "reopens\n",
      fuzzer.sent(), fuzzer.posted(), fuzzer.refused(), fuzzer.reopened());
  ASSERT_TRUE(ok) << fuzzer.failure() << "; seed " << seed;
  EXPECT_GE(fuzzer.sent(), 200000);
  // A palette rebuilt by a focus message after the last destroy waits for
  // the next window; one more open and close is that next use.
  open_graphics(driver, mode, " ");
  close_graphics();
  // Pens and fonts cached by the layer may remain; nothing else.
  std::vector<int> after = layer_test::live_counts();
  after[1] = before[1];
  after[5] = before[5];
  EXPECT_EQ(after, before) << "objects or windows left behind; seed " << seed;
}

// The messages of a window with no surfaces: before any paint (a window
// whose paint never came) and after the destroy released them.
TEST(ReliabilityMessages, PaintAndFocusWithoutSurfacesMakeNothingThatStays) {
  NEEDS_OUR_PLATFORM();
  int driver = 0, mode = 0;
  open_graphics(driver, mode, " ");
  HWND window = graphics_state.window;
  ASSERT_NE(window, nullptr);
  graphics_window_proc(window, WM_DESTROY, 0, 0);  // surfaces released, window still there
  palette_changed = 1;
  graphics_window_proc(window, WM_SETFOCUS, 0, 0);  // rebuild with no window context
  EXPECT_EQ(palette_changed, 0);
  EXPECT_EQ(graphics_state.window_dc, nullptr);
  graphics_window_proc(window, WM_PAINT, 0, 0);  // first paint again: surfaces rebuilt
  EXPECT_NE(graphics_state.window_dc, nullptr);
  EXPECT_NE(graphics_state.memory_dc, nullptr);
  close_graphics();
  // After the window is gone, paints and focus messages for it build nothing.
  const std::vector<int> closed = layer_test::live_counts();
  for (int i = 0; i < 200; ++i) {
    palette_changed = 1;
    graphics_window_proc(window, WM_SETFOCUS, 0, 0);
    graphics_window_proc(window, WM_PAINT, 0, 0);
    graphics_window_proc(nullptr, WM_PAINT, 0, 0);
  }
  EXPECT_EQ(graphics_state.window_dc, nullptr);
  std::vector<int> after = layer_test::live_counts();
  EXPECT_EQ(after[0], closed[0]) << "paints after the destroy left contexts behind";
  EXPECT_EQ(after[3], closed[3]) << "paints after the destroy left bitmaps behind";
  EXPECT_LE(after[4], closed[4] + 1) << "focus messages after the destroy left palettes behind";
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace
