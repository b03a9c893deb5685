// Seeded random use of the layer's drawing interface, as a program building
// its own drawing on it would: pixels, colours, lines, polylines and texts
// with coordinates and colour numbers from the whole 32-bit range, null and
// odd texts, page surfaces, paints and sizes in between.  Nothing crashes,
// every pixel set inside the window reads back in its colour, the object
// caches stay within their eight entries, and the close leaves nothing.
// ZORVIC_SEED=n reruns one seed (see support/seed.h).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/seed.h"
#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using zorvic::Kind;

// Up to 200000 random drawing calls run against a 640 by 480 window, stopping at the first
// failure. Each pixel put inside the window is read back from both contexts, and the live pens and
// fonts are counted after every call. The starting counts are taken after one open and close, so
// objects the layer keeps across a close do not count as leaks. All choices come from one seeded
// generator, so the same build repeats a run from its seed.
TEST(ReliabilityLayer, RandomDrawingThroughTheLayerStaysSoundAndBounded) {
  NEEDS_OUR_PLATFORM();
  const uint64_t seed = zorvic::test::test_seed();
  std::printf("random layer drawing: seed %llu (rerun with ZORVIC_SEED=%llu)\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  // Flushed now, so that the seed is still printed if a later call crashes the process.
  std::fflush(stdout);
  std::mt19937_64 rng(seed);
  // Gives 0 to n - 1; n must be above 0, as it is the divisor.
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  // A quarter of the values are edge cases and a quarter span all 32 bits. The remaining half run
  // from -30 to 669, so that many calls really hit the window.
  auto any_int = [&]() -> int {
    static const int edges[] = {INT_MIN, INT_MAX, 0, -1, 1, 639, 640, 479, 480, 65535, -65536};
    switch (below(4)) {
      case 0:
        return edges[below(static_cast<int>(std::size(edges)))];
      case 1:
        return static_cast<int>(static_cast<uint32_t>(rng()));
      default:
        return below(700) - 30;
    }
  };

  int driver = 0, mode = 0;
  open_graphics(driver, mode, " ");
  close_graphics();
  const int pens_before = zorvic::handles::live_count(Kind::pen);
  const int fonts_before = zorvic::handles::live_count(Kind::font);
  const int dcs_before = zorvic::handles::live_count(Kind::dc);
  const int bitmaps_before = zorvic::handles::live_count(Kind::bitmap);
  open_graphics(driver, mode, " ");
  ASSERT_NE(graphics_state.window, nullptr);

  std::string failure;
  std::vector<POINT> points(64);
  std::string text;
  long calls = 0;
  for (; calls < 200000 && failure.empty(); ++calls) {
    switch (below(20)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const int x = any_int(), y = any_int(), color = any_int();
        put_pixel(x, y, color);
        // Outside the window there is no pixel to read back, so such calls only have to survive.
        if (x >= 0 && x < 640 && y >= 0 && y < 480) {
          // The low four bits choose the colour, for negative numbers too: -1 gives 15.
          const PALETTEENTRY& e = default_colors[color & 15];
          const COLORREF want = RGB(e.peRed, e.peGreen, e.peBlue);
          for (HDC hdc : {graphics_state.memory_dc, graphics_state.window_dc})
            if (GetPixel(hdc, x, y) != want)
              failure = "put_pixel(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                        std::to_string(color) + ") did not read back";
        }
        break;
      }
      case 4:
      case 5:
        set_draw_color(any_int());
        break;
      case 6:
      case 7:
      case 8:
      case 9:
        draw_line(any_int(), any_int(), any_int(), any_int());
        break;
      case 10:
      case 11: {
        for (POINT& p : points) p = POINT{any_int(), any_int()};
        // Seven times in eight the count is 0 to 64, never more than points holds. Otherwise it is
        // 0 to -99 or INT_MIN, which must not make the layer read the array.
        int count = below(8) ? below(static_cast<int>(points.size()) + 1)
                             : (below(2) ? -below(100) : INT_MIN);
        // One call in ten passes null, whatever the count is.
        draw_polyline(count, below(10) ? points.data() : nullptr);
        break;
      }
      case 12: {
        text.assign(below(4) ? below(20) : below(300), 'x');
        // Characters run from 1 to 255. Zero is left out because it would end the text early.
        for (char& c : text) c = static_cast<char>(1 + below(255));
        draw_text_at(any_int(), any_int(), below(10) ? text.c_str() : nullptr);
        break;
      }
      case 13:
        // Kept rare, about one call in 4000, since every page bitmap is as large as the screen.
        if (!below(200)) create_page_surface(below(16));
        break;
      case 14:
        // Paints at an extreme size, each side 0 or 65535, then returns to 640 by 480, which the
        // read-back of later pixels relies on.
        graphics_window_proc(graphics_state.window, WM_SIZE, 0,
                             MAKELONG(below(2) ? 0 : 65535, below(2) ? 0 : 65535));
        graphics_window_proc(graphics_state.window, WM_PAINT, 0, 0);
        graphics_window_proc(graphics_state.window, WM_SIZE, 0, MAKELONG(640, 480));
        break;
      default:
        // Both ends lie inside the window, so a good share of the lines is really drawn.
        draw_line(200, 250, below(640), below(480));
        break;
    }
    // Eight is the cache's capacity. The count is taken between calls, when a pen pushed out must
    // already be deleted.
    if (zorvic::handles::live_count(Kind::pen) > pens_before + 8)
      failure = "more pens live than the pen cache holds";
    if (zorvic::handles::live_count(Kind::font) > fonts_before + 8)
      failure = "more fonts live than the font cache holds";
  }
  close_graphics();
  std::printf("random layer drawing: %ld calls\n", calls);
  EXPECT_EQ(failure, "") << "after " << calls << " calls; seed " << seed;
  // After the close, contexts and bitmaps must be back at their starting counts, including those
  // of pages made along the way.
  EXPECT_EQ(zorvic::handles::live_count(Kind::dc), dcs_before) << "seed " << seed;
  EXPECT_EQ(zorvic::handles::live_count(Kind::bitmap), bitmaps_before) << "seed " << seed;
}

}  // namespace
