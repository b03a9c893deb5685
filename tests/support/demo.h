// Judging what the demo's window shows: the seven yellow spokes from
// (200, 250) on black and nothing else.
#pragma once

#include <string>

#include "support/png.h"

namespace zorvic::test {

// The end pixels of the seven spokes, in the order the figure first draws them.
extern const int kSpokeEnds[7][2];

// True when the 640 x 480 client area whose top-left is at (left, top) of
// `image` shows exactly the seven yellow spokes on black: every end pixel
// and a sample of pixels along each spoke yellow (255, 255, 0), every other
// pixel black, and every yellow pixel on a spoke.  `why` says what is off.
bool shows_the_spokes(const Image& image, int left, int top, std::string* why);

}  // namespace zorvic::test
