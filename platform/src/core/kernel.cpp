// Kernel services of the subset: the thread's last-error code, fixed local
// memory blocks, the millisecond tick count and Sleep.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unordered_set>

#include "core/last_error.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace {

thread_local DWORD last_error = ERROR_SUCCESS;

// The blocks LocalAlloc handed out, so that LocalFree of anything else is
// refused (as Win32 refuses a bad handle) instead of corrupting the heap.
std::unordered_set<void*>& live_blocks() {
  static auto* blocks = new std::unordered_set<void*>;  // never destroyed: usable during exit
  return *blocks;
}

// A 32-bit program cannot have a block of 2 GiB or more; refusing such sizes
// up front also keeps huge requests away from the allocator.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;

}  // namespace

void zorvic::set_last_error(DWORD code) {
  last_error = code;
}

extern "C" {

DWORD WINAPI GetLastError(void) {
  DWORD result = last_error;
  if (zorvic::trace::active()) zorvic::trace::Call("GetLastError").ret_num(result);
  return result;
}

void WINAPI SetLastError(DWORD code) {
  last_error = code;
  if (zorvic::trace::active()) zorvic::trace::Call("SetLastError").unum(code).ret_void();
}

// Every block is fixed: LMEM_MOVEABLE is accepted and gives a fixed block
// too, since the subset has no LocalLock.  A zero-byte request gets a valid
// block of its own, as Win32 gives.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  void* block = nullptr;
  if (bytes <= kLargestBlock) block = std::malloc(bytes ? bytes : 1);
  if (block) {
    if (flags & LMEM_ZEROINIT) std::memset(block, 0, bytes);
    live_blocks().insert(block);
  } else {
    last_error = ERROR_NOT_ENOUGH_MEMORY;
  }
  if (zorvic::trace::active())
    zorvic::trace::Call("LocalAlloc")
        .hex(flags)
        .unum(bytes)
        .ret_hex(reinterpret_cast<uintptr_t>(block));
  return block;
}

// Null on success (and for null); the block itself when it is no block of
// LocalAlloc, with ERROR_INVALID_HANDLE.
HLOCAL WINAPI LocalFree(HLOCAL mem) {
  HLOCAL result = nullptr;
  if (mem) {
    auto& blocks = live_blocks();
    auto it = blocks.find(mem);
    if (it != blocks.end()) {
      blocks.erase(it);
      std::free(mem);
    } else {
      last_error = ERROR_INVALID_HANDLE;
      result = mem;
    }
  }
  if (zorvic::trace::active())
    zorvic::trace::Call("LocalFree")
        .hex(reinterpret_cast<uintptr_t>(mem))
        .ret_hex(reinterpret_cast<uintptr_t>(result));
  return result;
}

// Milliseconds since the first call in this process, wrapping at 2^32 as
// Win32's count does (Win32 counts from boot; no caller relies on the origin).
DWORD WINAPI GetTickCount(void) {
  static const auto start = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start)
                .count();
  DWORD result = static_cast<DWORD>(static_cast<uint64_t>(ms));
  if (zorvic::trace::active()) zorvic::trace::Call("GetTickCount").ret_num(result);
  return result;
}

void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds)
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  else
    std::this_thread::yield();
  if (zorvic::trace::active()) zorvic::trace::Call("Sleep").unum(milliseconds).ret_void();
}

}  // extern "C"
