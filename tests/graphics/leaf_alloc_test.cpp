// The demo's leaf allocates nothing: put_pixel, set_draw_color and draw_line
// at the seven spoke end points, 10^5 times through the real layer and the
// headless platform (call trace off, as the demo runs), make no heap
// allocation once the first spoke has created its pen.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/layer_fixture.h"
#include "support/alloc_counter.h"

namespace {

using layer_test::OpenWindow;

// One leaf exactly as the demo's draw_spoke makes it, k angle steps round.
void leaf(int k) {
  const double angle = k * 1.047172;
  const int ix2 = static_cast<int>(200.0 + std::cos(angle) * 100.0);
  const int iy2 = static_cast<int>(250.0 + std::sin(angle) * 100.0);
  put_pixel(ix2, iy2, 14);
  set_draw_color(14);
  draw_line(200, 250, ix2, iy2);
}

class LeafAlloc : public OpenWindow {};

TEST_F(LeafAlloc, TenToTheFiveLeavesAllocateNothing) {
  leaf(0);  // the first spoke creates and selects the yellow pen
  const std::size_t before = zorvic::test::allocation_count();
  for (int i = 0; i < 100000; ++i) leaf(i % 7);
  EXPECT_EQ(zorvic::test::allocation_count() - before, 0u);
  // The leaves did draw, into both surfaces: every spoke's end pixel (set
  // by put_pixel) and the centre (painted by every line) are yellow, the
  // pixels beside the first spoke's end are not.
  const COLORREF yellow = RGB(255, 255, 0);
  for (HDC hdc : {graphics_state.memory_dc, graphics_state.window_dc}) {
    EXPECT_EQ(GetPixel(hdc, 200, 250), yellow);
    for (const POINT& end : {POINT{300, 250}, POINT{250, 336}, POINT{150, 336}, POINT{100, 250},
                             POINT{149, 163}, POINT{249, 163}, POINT{299, 249}})
      EXPECT_EQ(GetPixel(hdc, end.x, end.y), yellow) << end.x << "," << end.y;
    EXPECT_NE(GetPixel(hdc, 301, 250), yellow);
    EXPECT_NE(GetPixel(hdc, 300, 251), yellow);
  }
}

}  // namespace
