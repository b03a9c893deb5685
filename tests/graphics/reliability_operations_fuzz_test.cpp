// Seeded random use of the whole interface, as a program written against it
// might: every setting, shape, fill, text, viewport, page and image
// operation with arguments from the whole 32-bit range and just outside
// each range.  Nothing crashes or hangs, an open layer records no error but
// 87 (and 8 for an object the platform cannot make), a refused call leaves
// the record as it was, the objects the layer holds stay bounded, and the
// close leaves nothing.  ZORVIC_SEED=n reruns one seed (see support/seed.h).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"
#include "support/seed.h"

namespace {

using zorvic::Kind;

TEST(ReliabilityOperations, RandomCallsOfEveryOperationStaySoundAndBounded) {
  NEEDS_OUR_PLATFORM();
  const uint64_t seed = zorvic::test::test_seed();
  std::printf("random layer operations: seed %llu (rerun with ZORVIC_SEED=%llu)\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  std::mt19937_64 rng(seed);
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  // Mostly values near the window, often each range's edges and beyond,
  // sometimes anything at all.
  auto any_int = [&]() -> int {
    static const int edges[] = {INT_MIN, INT_MAX, 0, -1, 1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16,
                                255, 256, 359, 360, 639, 640, 479, 480, 1023, 1024, 65535};
    switch (below(5)) {
      case 0:
        return edges[below(static_cast<int>(std::size(edges)))];
      case 1:
        return static_cast<int>(static_cast<uint32_t>(rng()));
      default:
        return below(760) - 60;
    }
  };
  auto small = [&] { return below(18) - 2; };  // -2..15: ranges and just past them

  int driver = 0, mode = 0;
  open_graphics(driver, mode, " ");
  close_graphics();
  const std::vector<int> before = layer_test::live_counts();
  open_graphics(driver, mode, " ");
  ASSERT_NE(graphics_state.window_dc, nullptr);

  std::string failure;
  std::vector<POINT> points(32);
  std::vector<unsigned char> image;
  long calls = 0;
  for (; calls < 20000 && failure.empty(); ++calls) {
    const int op = below(40);
    // A refused call changes nothing: the record is compared around every
    // call that records 87.
    graphics_record saved;
    std::memcpy(&saved, &graphics_state, sizeof saved);
    graphics_result();
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    unsigned u = 0;
    bool flag = false;
    switch (op) {
      case 0:
        // Thicknesses up to a few hundred: a pen wider than the window
        // already covers it, and the platform's outlines of curves cost in
        // proportion to their length at any width (a pie outline a billion
        // pixels wide takes seconds).
        set_line_settings(small() % 6, static_cast<unsigned>(rng()),
                          below(3) ? below(4) : below(8) ? below(400) - 1 : INT_MIN);
        break;
      case 1:
        set_write_mode(small() % 6);
        break;
      case 2:
        set_fill_settings(small(), small());
        break;
      case 3: {
        unsigned char rows[8];
        for (unsigned char& r : rows) r = static_cast<unsigned char>(rng());
        set_fill_pattern(below(10) ? rows : nullptr, small());
        break;
      }
      case 4:
        set_background_color(small());
        break;
      case 5:
        set_palette_color(small(), small());
        break;
      case 6:
        set_rgb_color(small(), below(260) - 2, below(260) - 2, below(260) - 2);
        break;
      case 7:
        set_text_settings(below(13) - 1, below(4) - 1, below(13) - 1);
        break;
      case 8:
        set_text_justify(below(5) - 1, below(5) - 1);
        break;
      case 9:
        set_user_char_size(below(5) - 1, below(5) - 1, below(5) - 1, below(5) - 1);
        break;
      case 10:
        text_width(below(8) ? "Wg|" : nullptr);
        break;
      case 11:
        text_height("x");
        break;
      case 12:
        move_to(any_int(), any_int());
        break;
      case 13:
        move_relative(any_int(), any_int());
        break;
      case 14:
        line_to(any_int(), any_int());
        break;
      case 15:
        line_relative(any_int() / 8, any_int() / 8);
        break;
      case 16:
        draw_text(below(8) ? "text" : nullptr);
        break;
      case 17:
        draw_text_at(any_int(), any_int(), "Ab");
        break;
      case 18:
        draw_rectangle(any_int(), any_int(), any_int(), any_int());
        break;
      case 19:
        fill_rectangle(any_int(), any_int(), any_int(), any_int());
        break;
      case 20:
        draw_circle(any_int(), any_int(), any_int());
        break;
      case 21:
        draw_arc(any_int(), any_int(), any_int(), any_int(), any_int());
        break;
      case 22:
        draw_ellipse(any_int(), any_int(), any_int(), any_int(), any_int(), any_int());
        break;
      case 23:
        fill_ellipse(any_int(), any_int(), any_int(), any_int());
        break;
      case 24:
        fill_pie(any_int(), any_int(), any_int(), any_int(), any_int());
        break;
      case 25:
        fill_elliptic_pie(any_int(), any_int(), any_int(), any_int(), any_int(), any_int());
        break;
      case 26:
      case 27: {
        const int count = below(34) - 1;
        for (POINT& p : points) p = {any_int(), any_int()};
        if (op == 26)
          draw_polygon(count, below(10) ? points.data() : nullptr);
        else
          fill_polygon(count, below(10) ? points.data() : nullptr);
        break;
      }
      case 28:
        // Small floods: a whole-page flood costs milliseconds, and the
        // random shapes above leave few borders.
        if (below(8) == 0) flood_fill(below(700) - 30, below(540) - 30, small());
        break;
      case 29:
        set_aspect_ratio(below(4) ? below(20000) - 2 : any_int(), below(20000) - 2);
        break;
      case 30:
        set_viewport(below(700) - 30, below(540) - 30, below(1100) - 30, below(800) - 30,
                     below(2) == 0);
        break;
      case 31:
        if (below(4) == 0) clear_viewport();
        if (below(8) == 0) clear_device();
        break;
      case 32:
        set_active_page(small() + (below(4) ? 0 : 3));
        break;
      case 33:
        set_visual_page(small() + (below(4) ? 0 : 3));
        break;
      case 34: {
        a = below(700) - 30, b = below(540) - 30;
        c = a + below(80) - 4, d = b + below(80) - 4;
        u = image_size(a, b, c, d);
        if (u != 0 && u < (1u << 22)) {
          image.assign(u, 0);
          get_image(a, b, c, d, image.data());
        }
        break;
      }
      case 35:
        if (!image.empty()) {
          std::vector<unsigned char> put = image;
          // A changed tag, or changed pixels; a larger width or height would
          // count pixels the buffer does not hold (the caller's promise).
          if (below(6) == 0) put[8 + below(static_cast<int>(put.size()) - 8)] ^= 0x5A;
          if (below(6) == 0) put[below(8)] = 0;  // a width or height of 0 or smaller
          put_image(any_int() % 700, any_int() % 540, put.data(), below(7) - 1);
        }
        break;
      case 36:
        get_pixel(any_int(), any_int());
        break;
      case 37:
        key_waiting();
        mouse_x();
        mouse_clicked(below(5) - 1);
        take_mouse_click(below(5) - 1, a, b);
        break;
      case 38:
        get_line_settings(a, u, b);
        get_fill_settings(a, b);
        get_text_settings(a, b, c, d, e);
        get_viewport(a, b, c, d, flag);
        last_arc_ends(a, b, c, d, e, e);
        break;
      case 39:
        put_pixel(any_int(), any_int(), any_int());
        set_draw_color(any_int());
        break;
    }
    const int code = graphics_result();
    if (code != 0 && code != 87 && code != 8) {
      failure = "operation " + std::to_string(op) + " recorded " + std::to_string(code);
    } else if (code == 87 && std::memcmp(&saved, &graphics_state, sizeof saved) != 0) {
      failure = "operation " + std::to_string(op) + " was refused but changed the record";
    } else if (!layer_is_open()) {
      failure = "operation " + std::to_string(op) + " closed the layer";
    } else if (zorvic::handles::live_count(Kind::pen) > before[1] + 8 ||
               zorvic::handles::live_count(Kind::font) > before[5] + 8 ||
               zorvic::handles::live_count(Kind::region) > before[6] + 1 ||
               zorvic::handles::live_count(Kind::bitmap) > before[3] + 16 + 1) {
      failure = "operation " + std::to_string(op) + " left objects behind";
    }
  }
  EXPECT_EQ(failure, "") << "after " << calls << " calls, seed " << seed;
  set_viewport(0, 0, 639, 479, false);
  close_graphics();
  const std::vector<int> after = layer_test::live_counts();
  // Pens and fonts stay in their caches, and a user pattern's brush stays
  // as the layer's brush 12 (made once per process): the windows, contexts,
  // bitmaps, palettes and regions are all gone.
  for (size_t kind : {0u, 3u, 4u, 6u, 7u})
    EXPECT_EQ(after[kind], before[kind]) << "kind " << kind << ", seed " << seed;
}

}  // namespace
