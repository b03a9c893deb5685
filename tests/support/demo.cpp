// Judging the demo's window in the end-to-end tests.
#include "support/demo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zorvic::test {

// The seventh end is one pixel left of and above the first, so those two spokes nearly coincide
// while their end pixels are still checked separately.
const int kSpokeEnds[7][2] = {{300, 250}, {250, 336}, {150, 336}, {100, 250},
                              {149, 163}, {249, 163}, {299, 249}};

namespace {

constexpr uint32_t kYellow = 0xFFFF00;

// Distance from pixel centre (px, py) to the segment from the centre to an end.
double distance_to_spoke(double px, double py, const int end[2]) {
  const double ax = 200, ay = 250, bx = end[0], by = end[1];
  const double dx = bx - ax, dy = by - ay;
  // t is the projection onto the segment, 0 at the centre and 1 at the end. Clamping measures
  // points past an end to the end itself: for (310, 250) and the end (300, 250), t is 1.1, becomes
  // 1, and the distance is 10.
  double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

bool shows_the_spokes(const Image& image, int left, int top, std::string* why) {
  char buffer[160];
  auto fail = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  // Image::at does no bounds check, so the whole client area must be known to fit before any pixel
  // is read.
  if (left < 0 || top < 0 || left + 640 > image.width || top + 480 > image.height)
    return fail("the client area lies outside the image");
  auto at = [&](int x, int y) { return image.at(left + x, top + y); };
  for (const auto& end : kSpokeEnds) {
    if (at(end[0], end[1]) != kYellow) {
      std::snprintf(buffer, sizeof buffer, "end pixel (%d, %d) is 0x%06X, not yellow", end[0],
                    end[1], at(end[0], end[1]));
      return fail(buffer);
    }
    // Pixels along the spoke, one per step of its major axis, away from the
    // centre where the spokes crowd together and from rounding ties.
    const int dx = end[0] - 200, dy = end[1] - 250;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const int steps = x_major ? std::abs(dx) : std::abs(dy);
    // For the end (250, 336), dx is 50 and dy 86, so y is the major axis with 86 steps, and i runs
    // 21, 31 and so on to 81. At i = 21 the minor value is 212.2, which gives pixel (212, 271).
    // The stride needs at least 8 steps, since a smaller count would make it zero.
    for (int i = steps / 4; i < steps; i += steps / 8) {
      const double minor = x_major ? 250 + static_cast<double>(dy) * i / steps
                                   : 200 + static_cast<double>(dx) * i / steps;
      // Near a half, either neighbouring pixel is a fair choice. On the spoke to (299, 249), i =
      // 48 gives 249.515, which is within 0.05 of the tie and is skipped.
      if (std::fabs(minor - std::floor(minor) - 0.5) < 0.05) continue;
      const int m = static_cast<int>(std::lround(minor));
      const int x = x_major ? 200 + (dx > 0 ? i : -i) : m;
      const int y = x_major ? m : 250 + (dy > 0 ? i : -i);
      if (at(x, y) != kYellow) {
        std::snprintf(buffer, sizeof buffer, "pixel (%d, %d) on the spoke to (%d, %d) is 0x%06X", x,
                      y, end[0], end[1], at(x, y));
        return fail(buffer);
      }
    }
  }
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t p = at(x, y);
      if (p == 0) continue;
      bool near = false;
      for (const auto& end : kSpokeEnds) near = near || distance_to_spoke(x, y, end) <= 1.0;
      // A colour other than black or yellow fails even on a spoke, so blended edge pixels are
      // refused; yellow passes only within one pixel of some spoke.
      if (p != kYellow || !near) {
        std::snprintf(buffer, sizeof buffer,
                      "pixel (%d, %d) is 0x%06X: only black and the yellow "
                      "spokes belong in the window",
                      x, y, p);
        return fail(buffer);
      }
    }
  return true;
}

}  // namespace zorvic::test
