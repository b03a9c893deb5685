// The platform's one clock, on std::chrono::steady_clock.
#include "core/clock.h"

#include <chrono>

namespace zorvic::clock {

int64_t now_ms() {
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               origin)
      .count();
}

// Read before main, so that the origin is the process's start rather than
// the first program call that happens to read the clock.
[[maybe_unused]] const int64_t started = now_ms();

}  // namespace zorvic::clock
