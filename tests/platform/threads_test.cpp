// Drawing objects and messages used from several threads at once, as Win32
// allows: objects made, selected and deleted on four threads together;
// messages posted from four threads into the main thread's queue; and
// SendMessageA from a worker to a window of the main thread, which waits
// until the main thread takes the message.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/handles.h"
#include "windows.h"

namespace {

using zorvic::Kind;
using zorvic::handles::live_count;

// Ends the process with a message when a test has not finished in time: a
// message loop that is never woken would otherwise wait for ever.
class Watchdog {
 public:
  explicit Watchdog(const char* what, int seconds = 30) {
    thread_ = std::thread([this, what, seconds] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
        std::fprintf(stderr, "threads_test: %s did not finish in %d s\n", what, seconds);
        std::_Exit(1);
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

TEST(Threads, PensAndBrushesAreMadeSelectedAndDeletedOnFourThreadsAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 3000;
  // The stock objects exist before the threads start, as do the contexts:
  // each thread draws into a context of its own.
  for (int i = WHITE_BRUSH; i <= DC_PEN; ++i) GetStockObject(i);
  const int pens = live_count(Kind::pen), brushes = live_count(Kind::brush);
  HDC dcs[kThreads];
  for (HDC& dc : dcs) ASSERT_NE(dc = CreateCompatibleDC(nullptr), nullptr);

  std::atomic<int> faults{0};
  auto work = [&](int t) {
    HDC dc = dcs[t];
    for (int i = 0; i < kRounds; ++i) {
      // A colour of this thread and round, read back through the handle, so
      // that a handle naming another thread's object is caught.
      const COLORREF colour = RGB(t, i & 0xFF, (i >> 8) & 0xFF);
      HPEN pen = CreatePen(PS_SOLID, 1 + (i & 1), colour);
      HBRUSH brush = CreateSolidBrush(colour);
      if (!pen || !brush) {
        ++faults;
        continue;
      }
      HGDIOBJ old_pen = SelectObject(dc, pen);
      HGDIOBJ old_brush = SelectObject(dc, brush);
      LOGPEN lp{};
      LOGBRUSH lb{};
      if (GetObjectA(pen, sizeof lp, &lp) != sizeof lp || lp.lopnColor != colour) ++faults;
      if (GetObjectA(brush, sizeof lb, &lb) != sizeof lb || lb.lbColor != colour) ++faults;
      if (GetCurrentObject(dc, OBJ_PEN) != pen || GetCurrentObject(dc, OBJ_BRUSH) != brush)
        ++faults;
      if (i & 2) {
        // Deleted while selected: it lives until the context lets go of it.
        if (!DeleteObject(pen) || GetObjectType(pen) != OBJ_PEN) ++faults;
        if (SelectObject(dc, old_pen) != pen || GetObjectType(pen) != 0) ++faults;
        if (SelectObject(dc, old_brush) != brush || !DeleteObject(brush)) ++faults;
      } else {
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        if (!DeleteObject(pen) || !DeleteObject(brush)) ++faults;
        if (GetObjectType(pen) != 0 || GetObjectType(brush) != 0) ++faults;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
  for (std::thread& th : threads) th.join();

  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(live_count(Kind::pen), pens);
  EXPECT_EQ(live_count(Kind::brush), brushes);
  for (HDC dc : dcs) EXPECT_TRUE(DeleteDC(dc));
}

TEST(Threads, ContextsBitmapsAndFontsAreMadeUsedAndDeletedOnFourThreadsAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 1000;
  constexpr int kSide = 16;
  // Made before the threads start, as a program's first call would make
  // them: the stock objects every new context selects.
  GetStockObject(SYSTEM_FONT);
  const int dcs = live_count(Kind::dc), bitmaps = live_count(Kind::bitmap);
  const int fonts = live_count(Kind::font), pens = live_count(Kind::pen);
  static const char* const kFaces[] = {"Arial", "Courier New", "Times New Roman", ""};

  std::atomic<int> faults{0};
  auto work = [&](int t) {
    for (int i = 0; i < kRounds; ++i) {
      // Colours of this thread and round, read back through the context, so
      // that a handle naming another thread's object is caught; fonts of
      // several faces and sizes, so that faces and sizes are matched and
      // made on all threads.
      const COLORREF dot = RGB(1 + t, i & 0xFF, (i >> 8) & 0xFF);
      const COLORREF ink = RGB(0x80 + t, (i >> 8) & 0xFF, i & 0xFF);
      const int height = 8 + (t * 7 + i) % 40;
      HDC dc = CreateCompatibleDC(nullptr);
      HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 32, nullptr);
      HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                               kFaces[(t + i) % 4]);
      HPEN pen = CreatePen(PS_SOLID, 1, ink);
      if (!dc || !bitmap || !font || !pen) {
        ++faults;
        continue;
      }
      HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
      HGDIOBJ old_font = SelectObject(dc, font);
      HGDIOBJ old_pen = SelectObject(dc, pen);
      if (GetCurrentObject(dc, OBJ_BITMAP) != bitmap || GetCurrentObject(dc, OBJ_FONT) != font)
        ++faults;
      if (GetObjectType(font) != OBJ_FONT || GetObjectType(dc) != OBJ_MEMDC) ++faults;
      SetPixel(dc, 3, 3, dot);
      MoveToEx(dc, 0, 8, nullptr);
      LineTo(dc, kSide, 8);
      if (GetPixel(dc, 3, 3) != dot) ++faults;
      for (int x = 0; x < kSide; ++x)
        if (GetPixel(dc, x, 8) != ink) ++faults;
      if (SelectObject(dc, old_pen) != pen || SelectObject(dc, old_font) != font ||
          SelectObject(dc, old_bitmap) != bitmap)
        ++faults;
      if (!DeleteObject(pen) || !DeleteObject(font) || !DeleteObject(bitmap) || !DeleteDC(dc))
        ++faults;
      if (GetObjectType(dc) != 0 || GetObjectType(font) != 0 || GetObjectType(bitmap) != 0)
        ++faults;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
  for (std::thread& th : threads) th.join();

  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(live_count(Kind::dc), dcs);
  EXPECT_EQ(live_count(Kind::bitmap), bitmaps);
  EXPECT_EQ(live_count(Kind::font), fonts);
  EXPECT_EQ(live_count(Kind::pen), pens);
}

// Text in shared fonts, drawn and measured on four threads at once, gives
// exactly the pixels and widths it gives on one: the faces, sizes and glyph
// caches are shared between the threads, which fill them together.
TEST(Threads, TextInSharedFontsIsDrawnOnFourThreadsAsOnOne) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 400;
  constexpr int kW = 96, kH = 40;
  HFONT fonts[] = {
      CreateFontA(17, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"),
      CreateFontA(23, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New"),
      CreateFontA(13, 0, 450, 0, FW_NORMAL, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman"),
      static_cast<HFONT>(GetStockObject(SYSTEM_FONT)),
  };
  // Each round draws a text of its own, so that glyphs are loaded and
  // flushed on every thread, not only read from the caches.
  auto text_of = [](int round) {
    std::string text;
    for (int k = 0; k < 8; ++k) text += static_cast<char>(33 + (round * 8 + k) % 200);
    return text;
  };
  auto draw = [&](HDC dc, int round, std::vector<COLORREF>* pixels, LONG* width) {
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(dc, fonts[round % 4]);
    const std::string text = text_of(round);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    *width = size.cx;
    TextOutA(dc, 2, 20, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, old);
    pixels->clear();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels->push_back(GetPixel(dc, x, y));
  };
  auto make_dc = [&](HBITMAP* bitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    *bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    SelectObject(dc, *bitmap);
    SetBkMode(dc, TRANSPARENT);
    return dc;
  };
  // The threads first, so that they load the glyphs; then one thread alone,
  // from the caches they filled.
  std::vector<std::vector<std::vector<COLORREF>>> drawn(
      kThreads, std::vector<std::vector<COLORREF>>(kRounds));
  std::vector<std::vector<LONG>> measured(kThreads, std::vector<LONG>(kRounds));
  std::atomic<int> ready{0};
  auto work = [&](int t) {
    HBITMAP bitmap;
    HDC dc = make_dc(&bitmap);
    ++ready;  // all threads draw at once
    while (ready.load() < kThreads) std::this_thread::yield();
    for (int n = 0; n < kRounds; ++n) {
      const int i = (n + t * 37) % kRounds;  // the threads in different rounds
      draw(dc, i, &drawn[t][i], &measured[t][i]);
    }
    DeleteDC(dc);
    DeleteObject(bitmap);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
  for (std::thread& th : threads) th.join();

  HBITMAP bitmap;
  HDC dc = make_dc(&bitmap);
  int differing = 0;
  std::vector<COLORREF> expected;
  for (int i = 0; i < kRounds; ++i) {
    LONG width = 0;
    draw(dc, i, &expected, &width);
    for (int t = 0; t < kThreads; ++t)
      if (drawn[t][i] != expected || measured[t][i] != width) ++differing;
  }
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(differing, 0) << "of " << kThreads * kRounds << " texts";
  for (int f = 0; f < 3; ++f) DeleteObject(fonts[f]);
}

// A window of the main thread that records the thread its procedure runs on.
std::thread::id g_proc_thread;
std::atomic<int> g_calls_elsewhere{0};

LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (std::this_thread::get_id() != g_proc_thread) ++g_calls_elsewhere;
  if (message == WM_USER + 2) return static_cast<LRESULT>(wparam * 3 + 1);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

HWND make_window() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "ThreadsTestClass";
    return RegisterClassA(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  g_proc_thread = std::this_thread::get_id();
  return CreateWindowExA(0, "ThreadsTestClass", "threads", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                         nullptr, nullptr, nullptr, nullptr);
}

TEST(Threads, MessagesPostedFromFourThreadsAllArriveOnceInOrderPerSender) {
  constexpr int kSenders = 4;
  constexpr int kEach = 25000;
  Watchdog watchdog("receiving 100,000 posted messages");
  HWND hwnd = make_window();
  ASSERT_NE(hwnd, nullptr);

  // The queue holds 10,000: a sender whose post is refused for a full queue
  // tries again, as a Win32 program must.
  std::atomic<int> refused{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < kSenders; ++t)
    senders.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        while (!PostMessageA(hwnd, WM_USER, static_cast<WPARAM>(t), i)) {
          ++refused;
          std::this_thread::yield();
        }
    });

  // The main thread takes them with GetMessageA, which must wake when a
  // message comes from another thread.
  int next[kSenders] = {};
  int received = 0, out_of_order = 0, strangers = 0;
  MSG m;
  while (received < kSenders * kEach && GetMessageA(&m, hwnd, WM_USER, WM_USER) > 0) {
    ++received;
    if (m.wParam >= static_cast<WPARAM>(kSenders)) {
      ++strangers;
      continue;
    }
    int& expected = next[m.wParam];
    if (m.lParam != expected) ++out_of_order;
    expected = static_cast<int>(m.lParam) + 1;
  }
  for (std::thread& th : senders) th.join();
  EXPECT_FALSE(PeekMessageA(&m, hwnd, WM_USER, WM_USER, PM_REMOVE)) << "more than were posted";

  std::printf(
      "messages received of 100,000 from four posting threads: %d (%d posts refused "
      "for a full queue and tried again)\n",
      received, refused.load());
  EXPECT_EQ(received, kSenders * kEach);
  EXPECT_EQ(out_of_order, 0);
  EXPECT_EQ(strangers, 0);
  for (int t = 0; t < kSenders; ++t) EXPECT_EQ(next[t], kEach) << "sender " << t;
  EXPECT_EQ(g_calls_elsewhere.load(), 0);
  DestroyWindow(hwnd);
}

TEST(Threads, SendMessageFromAnotherThreadWaitsForTheWindowsThreadAndReturnsItsResult) {
  constexpr int kSends = 50;
  Watchdog watchdog("sending from a worker thread");
  HWND hwnd = make_window();
  ASSERT_NE(hwnd, nullptr);
  g_calls_elsewhere = 0;

  std::atomic<bool> worker_started{false};
  std::atomic<int> wrong_results{0};
  std::thread worker([&] {
    worker_started = true;
    for (int i = 0; i < kSends; ++i)
      if (SendMessageA(hwnd, WM_USER + 2, static_cast<WPARAM>(i), 0) != i * 3 + 1) ++wrong_results;
    PostMessageA(hwnd, WM_USER + 1, 0, 0);  // done
  });
  // The first message waits until the main thread takes it: none of them
  // runs until the main thread asks for its messages.
  while (!worker_started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(g_calls_elsewhere.load(), 0) << "a sent message ran on the sending thread";

  // Sent messages are taken inside GetMessageA and never returned by it.
  MSG m;
  int other = 0;
  while (GetMessageA(&m, hwnd, 0, 0) > 0 && m.message != WM_USER + 1)
    if (m.message == WM_USER + 2) ++other;
  worker.join();

  EXPECT_EQ(wrong_results.load(), 0);
  EXPECT_EQ(other, 0) << "a sent message came back from GetMessageA";
  EXPECT_EQ(g_calls_elsewhere.load(), 0) << "a sent message ran on the sending thread";
  // Sent from its own thread, a message still goes straight to the procedure.
  EXPECT_EQ(SendMessageA(hwnd, WM_USER + 2, 7, 0), 22);
  DestroyWindow(hwnd);
}

}  // namespace
