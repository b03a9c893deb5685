// The update area of a window as a region: what InvalidateRect,
// InvalidateRgn, ValidateRect and ValidateRgn leave, what GetUpdateRect and
// GetUpdateRgn report, and a paint: rcPaint the region's box, the context
// clipped to the region from the erase to EndPaint (drawing elsewhere
// leaves pixels alone, the default erase fills the region and not its box),
// the program's clip apart from it, and the clip lifted at EndPaint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace {

[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  setenv("ZORVIC_SCREEN", "1024x768", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

constexpr int W = 30, H = 20;

std::function<void(HWND)> g_on_paint;

LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT && g_on_paint) {
    g_on_paint(hwnd);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::string rects_of(HRGN region) {
  std::vector<char> buffer(GetRegionData(region, 0, nullptr));
  RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
  GetRegionData(region, static_cast<DWORD>(buffer.size()), data);
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  std::string out;
  for (DWORD i = 0; i < data->rdh.nCount; ++i) out += (i ? " " : "") + text(rects[i]);
  return out.empty() ? "none" : out;
}

// The client's pixels: '#' where colour c is, '.' elsewhere.
std::string map(HDC dc, COLORREF c) {
  std::string out;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) out += GetPixel(dc, x, y) == c ? '#' : '.';
    out += '\n';
  }
  return out;
}

class UpdateRegion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "UpdateRegionClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void SetUp() override {
    g_on_paint = nullptr;
    hwnd = CreateWindowExA(0, "UpdateRegionClass", "u", WS_POPUP | WS_VISIBLE, 0, 0, W, H, nullptr,
                           nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    UpdateWindow(hwnd);
    ValidateRect(hwnd, nullptr);
    HDC dc = GetDC(hwnd);
    RECT all{0, 0, W, H};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hwnd, dc);
  }
  void TearDown() override {
    g_on_paint = nullptr;
    DestroyWindow(hwnd);
  }
  // The update region the sequence of the regions reference makes: two
  // rectangles apart, a region added, a piece taken out.
  void invalidate_pieces() {
    RECT a{2, 2, 8, 6}, b{14, 10, 26, 16};
    InvalidateRect(hwnd, &a, TRUE);
    InvalidateRect(hwnd, &b, FALSE);
    HRGN extra = CreateRectRgn(4, 12, 8, 18), taken = CreateRectRgn(14, 10, 16, 16);
    EXPECT_TRUE(InvalidateRgn(hwnd, extra, FALSE));
    EXPECT_TRUE(ValidateRgn(hwnd, taken));
    DeleteObject(extra);
    DeleteObject(taken);
  }
  HWND hwnd = nullptr;
};

constexpr const char* kPieces = "2,2,8,6 16,10,26,12 4,12,8,16 16,12,26,16 4,16,8,18";
constexpr const char* kPiecesMap =
    "..............................\n..............................\n"
    "..######......................\n..######......................\n"
    "..######......................\n..######......................\n"
    "..............................\n..............................\n"
    "..............................\n..............................\n"
    "................##########....\n................##########....\n"
    "....####........##########....\n....####........##########....\n"
    "....####........##########....\n....####........##########....\n"
    "....####......................\n....####......................\n"
    "..............................\n..............................\n";

TEST_F(UpdateRegion, InvalidatingAndValidatingKeepTheExactRegion) {
  invalidate_pieces();
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(hwnd, update, FALSE), COMPLEXREGION);
  EXPECT_EQ(rects_of(update), kPieces);
  RECT r{-1, -1, -1, -1};
  EXPECT_TRUE(GetUpdateRect(hwnd, &r, FALSE));
  EXPECT_EQ(text(r), "2,2,26,18");
  EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE));

  // Parts outside the client area are not kept; a hole stays a hole.
  RECT beyond{25, -5, 60, 3};
  InvalidateRect(hwnd, &beyond, FALSE);
  RECT hole{2, 3, 8, 4};
  ValidateRect(hwnd, &hole);
  GetUpdateRgn(hwnd, update, FALSE);
  EXPECT_EQ(rects_of(update),
            "25,0,30,2 2,2,8,3 25,2,30,3 2,4,8,6 16,10,26,12 4,12,8,16 16,12,26,16 4,16,8,18");
  ValidateRgn(hwnd, nullptr);
  EXPECT_EQ(GetUpdateRgn(hwnd, update, FALSE), NULLREGION);
  EXPECT_FALSE(GetUpdateRect(hwnd, &r, FALSE));
  EXPECT_EQ(text(r), "0,0,0,0");
  InvalidateRgn(hwnd, nullptr, FALSE);  // the whole client area
  EXPECT_EQ(GetUpdateRgn(hwnd, update, FALSE), SIMPLEREGION);
  EXPECT_EQ(rects_of(update), "0,0,30,20");

  EXPECT_EQ(GetUpdateRgn(hwnd, nullptr, FALSE), ERROR);
  EXPECT_FALSE(InvalidateRgn(nullptr, update, FALSE));
  DeleteObject(update);
}

TEST_F(UpdateRegion, APaintIsClippedToTheRegionUntilEndPaint) {
  invalidate_pieces();
  bool painted = false;
  std::string erased, filled, rc_paint, clip_box;
  int clip_rgn = 7, after_begin = 7;
  g_on_paint = [&](HWND w) {
    painted = true;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    rc_paint = text(ps.rcPaint);
    RECT box{};
    const int kind = GetClipBox(dc, &box);
    clip_box = std::to_string(kind) + " " + text(box);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    clip_rgn = GetClipRgn(dc, clip);
    after_begin = GetUpdateRect(w, nullptr, FALSE);
    erased = map(dc, RGB(255, 255, 255));
    RECT all{0, 0, W, H};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    // A program clip crosses the paint's, not replaces it.
    SelectClipRgn(dc, nullptr);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT row{0, 3, W, 4};
    FillRect(dc, &row, green);
    filled = map(dc, RGB(255, 0, 0));
    EndPaint(w, &ps);
    DeleteObject(red);
    DeleteObject(green);
    DeleteObject(clip);
  };
  UpdateWindow(hwnd);
  ASSERT_TRUE(painted);
  EXPECT_EQ(rc_paint, "2,2,26,18");
  EXPECT_EQ(clip_box, "3 2,2,26,18");
  EXPECT_EQ(clip_rgn, 0);
  EXPECT_EQ(after_begin, 0);
  EXPECT_EQ(erased, kPiecesMap);
  std::string with_row = kPiecesMap;
  for (int x = 2; x < 8; ++x) with_row[3 * (W + 1) + x] = '.';  // the green row
  EXPECT_EQ(filled, with_row);

  // After EndPaint the context draws everywhere again.
  HDC dc = GetDC(hwnd);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(text(box), "0,0,30,20");
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  ReleaseDC(hwnd, dc);
}

// GetUpdateRect with its erase flag sends the erase still owed, once.
TEST_F(UpdateRegion, GetUpdateRectErasesWhenAsked) {
  RECT a{3, 3, 9, 9};
  InvalidateRect(hwnd, &a, TRUE);
  RECT r{};
  EXPECT_TRUE(GetUpdateRect(hwnd, &r, FALSE));
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 0, 0));
  EXPECT_TRUE(GetUpdateRect(hwnd, &r, TRUE));
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 2, 4), RGB(0, 0, 0));
  bool fErase = true;
  g_on_paint = [&](HWND w) {
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    fErase = ps.fErase;
    EndPaint(w, &ps);
  };
  UpdateWindow(hwnd);
  EXPECT_FALSE(fErase);  // erased already: nothing was left to erase
  ReleaseDC(hwnd, dc);
}

}  // namespace
