// The platform's one clock: milliseconds on a monotonic source, counted from
// the first reading in the process.  GetTickCount, GetMessageTime, the time
// of every message and the timers all read it, so their values compare.
#pragma once

#include <cstdint>

namespace zorvic::clock {

// Milliseconds since the clock's origin (the first call of either function).
int64_t now_ms();

// The same as Win32's 32-bit tick count, wrapping at 2^32.
inline uint32_t ticks() {
  return static_cast<uint32_t>(static_cast<uint64_t>(now_ms()));
}

}  // namespace zorvic::clock
