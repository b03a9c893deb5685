// Entry points of the kernel services: the thread's last-error code, fixed
// local memory blocks, the millisecond tick count and Sleep.
#include <chrono>
#include <thread>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/local_memory.h"
#include "core/relay.h"
#include "windows.h"

using namespace zorvic;

namespace {
// Larger requests are refused up front, as a 32-bit program's are, which
// also keeps huge requests away from the allocator.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;
}  // namespace

extern "C" {

DWORD WINAPI GetLastError(void) {
  return relay::entry("GetLastError", [] { return last_error(); });
}

void WINAPI SetLastError(DWORD code) {
  relay::entry(
      "SetLastError", [&] { set_last_error(code); }, code);
}

// Every block is fixed: LMEM_MOVEABLE is accepted and gives a fixed block
// too, since the subset has no LocalLock.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  return relay::entry<relay::NewBlock>(
      "LocalAlloc",
      [&]() -> HLOCAL {
        void* block =
            bytes <= kLargestBlock ? local_memory::allocate(bytes, flags & LMEM_ZEROINIT) : nullptr;
        if (!block) set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return block;
      },
      relay::Hex{flags}, bytes);
}

// Null on success (and for null); the block itself when it is no block of
// LocalAlloc, with ERROR_INVALID_HANDLE.
HLOCAL WINAPI LocalFree(HLOCAL mem) {
  return relay::entry<relay::Block>(
      "LocalFree",
      [&]() -> HLOCAL {
        if (!mem || local_memory::release(mem)) return nullptr;
        set_last_error(ERROR_INVALID_HANDLE);
        return mem;
      },
      relay::Block{mem});
}

// Milliseconds since the process started, wrapping at 2^32 as Win32's count
// does (Win32 counts from boot; no caller relies on the origin).
DWORD WINAPI GetTickCount(void) {
  return relay::entry("GetTickCount", [] { return clock::ticks(); });
}

void WINAPI Sleep(DWORD milliseconds) {
  relay::entry(
      "Sleep",
      [&] {
        if (milliseconds)
          std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        else
          std::this_thread::yield();
      },
      milliseconds);
}

}  // extern "C"
