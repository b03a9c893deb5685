// The spoke figure against the recording graphics layer: the order of the
// leaves' calls, their count per depth, the directions and end pixels, and
// truncation toward zero.
#include "app/spoke_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/fake/fake_graphics.h"

namespace {

using fake_graphics::log;

// End pixel of a spoke from (200, 250) at k steps, for k = 0..6 (k >= 7
// repeats the row of k - 6).
const std::pair<int, int> end_pixel_for_k[7] = {{300, 250}, {250, 336}, {150, 336}, {100, 250},
                                                {149, 163}, {249, 163}, {299, 249}};

std::vector<std::string> leaf_calls(int x2, int y2) {
  const std::string end = std::to_string(x2) + ", " + std::to_string(y2);
  return {"put_pixel(" + end + ", 14)", "set_draw_color(14)", "draw_line(200, 250, " + end + ")"};
}

// The end pixels of all leaves recorded, checking that each leaf is exactly
// the three calls in their order.
std::vector<std::pair<int, int>> recorded_leaves() {
  const auto& calls = log();
  EXPECT_EQ(calls.size() % 3, 0u);
  std::vector<std::pair<int, int>> leaves;
  for (size_t i = 0; i + 2 < calls.size(); i += 3) {
    int x2 = 0, y2 = 0;
    EXPECT_EQ(std::sscanf(calls[i].c_str(), "put_pixel(%d, %d, 14)", &x2, &y2), 2) << calls[i];
    const auto expected = leaf_calls(x2, y2);
    EXPECT_EQ(calls[i + 1], expected[1]);
    EXPECT_EQ(calls[i + 2], expected[2]);
    leaves.emplace_back(x2, y2);
  }
  return leaves;
}

int ones_in_base3(long n) {
  int k = 0;
  for (; n > 0; n /= 3) k += (n % 3 == 1);
  return k;
}

class SpokeFigure : public ::testing::Test {
 protected:
  void SetUp() override { fake_graphics::clear(); }
  void TearDown() override { spoke_figure_depth = 500; }
};

TEST_F(SpokeFigure, FirstSixLeavesMakeTheirCallsInOrder) {
  spoke_branch(200.0, 250.0, 3, 0.0);
  std::vector<std::string> expected;
  for (int k : {0, 1, 0, 1, 2, 1}) {
    const auto leaf = leaf_calls(end_pixel_for_k[k].first, end_pixel_for_k[k].second);
    expected.insert(expected.end(), leaf.begin(), leaf.end());
  }
  ASSERT_GE(log().size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log().begin(), log().begin() + expected.size()), expected);
}

TEST_F(SpokeFigure, DepthDDrawsThreeToTheDSpokesAndNonPositiveDepthsOne) {
  const std::pair<int, size_t> cases[] = {{-100, 1}, {-1, 1}, {0, 1}, {1, 3}, {2, 9}, {5, 243}};
  for (const auto& [depth, spokes] : cases) {
    fake_graphics::clear();
    spoke_branch(200.0, 250.0, depth, 0.0);
    EXPECT_EQ(recorded_leaves().size(), spokes) << "depth " << depth;
  }
}

TEST_F(SpokeFigure, NonPositiveDepthDrawsAtTheAngleGiven) {
  spoke_branch(200.0, 250.0, -3, 4 * 1.047172);
  EXPECT_EQ(log(), leaf_calls(149, 163));
}

TEST_F(SpokeFigure, DepthTwoGivesTheKSequence) {
  spoke_branch(200.0, 250.0, 2, 0.0);
  std::vector<std::pair<int, int>> expected;
  for (int k : {0, 1, 0, 1, 2, 1, 0, 1, 0}) expected.push_back(end_pixel_for_k[k]);
  EXPECT_EQ(recorded_leaves(), expected);
}

// Every leaf n of a depth-6 figure points at k steps, k being the number of
// digits 1 of n - 1 in base 3; the first leaf with each k is (3^k + 1) / 2.
TEST_F(SpokeFigure, EveryLeafEndsAtThePixelOfItsStepCount) {
  spoke_branch(200.0, 250.0, 6, 0.0);
  const auto leaves = recorded_leaves();
  ASSERT_EQ(leaves.size(), 729u);
  std::map<int, long> first_leaf_with_k;
  for (long n = 1; n <= 729; ++n) {
    const int k = ones_in_base3(n - 1);
    EXPECT_EQ(leaves[n - 1], end_pixel_for_k[k]) << "leaf " << n << " k " << k;
    first_leaf_with_k.emplace(k, n);
  }
  const std::map<int, long> expected = {{0, 1},  {1, 2},   {2, 5},  {3, 14},
                                        {4, 41}, {5, 122}, {6, 365}};
  EXPECT_EQ(first_leaf_with_k, expected);
}

TEST_F(SpokeFigure, RadiusChangesNothing) {
  spoke_figure_depth = 2;
  spoke_branch(200.0, 250.0, 2, 0.0);
  const auto reference = log();
  for (double radius : {50.0, 0.0, -7.5, 1e9}) {
    fake_graphics::clear();
    draw_spoke_figure(200.0, 250.0, radius);
    EXPECT_EQ(log(), reference) << "radius " << radius;
  }
}

TEST_F(SpokeFigure, CoordinatesTruncateTowardZero) {
  struct Case {
    double x, y, angle;
    std::vector<std::string> calls;
  };
  const double four_steps = ((1.047172 + 1.047172) + 1.047172) + 1.047172;
  const Case cases[] = {
      // x2 = 149.9911..., y2 = 163.40...: 149 and 163, not 150.
      {200.0,
       250.0,
       four_steps,
       {"put_pixel(149, 163, 14)", "set_draw_color(14)", "draw_line(200, 250, 149, 163)"}},
      // The centre truncates too, and negative values go up toward zero.
      {10.9,
       20.9,
       0.0,
       {"put_pixel(110, 20, 14)", "set_draw_color(14)", "draw_line(10, 20, 110, 20)"}},
      {-10.9,
       -0.5,
       0.0,
       {"put_pixel(89, 0, 14)", "set_draw_color(14)", "draw_line(-10, 0, 89, 0)"}},
      {-150.5,
       0.0,
       0.0,
       {"put_pixel(-50, 0, 14)", "set_draw_color(14)", "draw_line(-150, 0, -50, 0)"}},
  };
  for (const Case& c : cases) {
    fake_graphics::clear();
    draw_spoke(c.x, c.y, c.angle);
    EXPECT_EQ(log(), c.calls) << c.x << ", " << c.y;
  }
}

TEST_F(SpokeFigure, TheProgramsDepthIs500) {
  EXPECT_EQ(spoke_figure_depth, 500);
}

}  // namespace
