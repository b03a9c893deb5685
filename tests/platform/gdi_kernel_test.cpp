// Kernel services beside the drawing services: the thread's last error,
// fixed local blocks, the tick count and Sleep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "windows.h"

namespace {

TEST(GdiKernel, LastErrorBelongsToTheThread) {
  SetLastError(1234);
  DWORD other = 0;
  // Joining before the checks orders the write to other ahead of its read, and makes sure the 99
  // was set before this thread looks for its own 1234.
  std::thread([&] {
    other = GetLastError();
    SetLastError(99);
  }).join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(GetLastError(), 1234u);
}

TEST(GdiKernel, LocalAllocGivesFixedBlocksAndFailsCleanly) {
  // LPTR includes LMEM_ZEROINIT, so only the second pass checks for zeros.
  for (UINT flags : {UINT(LMEM_FIXED), UINT(LPTR)}) {
    auto* block = static_cast<unsigned char*>(LocalAlloc(flags, 1032));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
    if (flags & LMEM_ZEROINIT) {
      for (int i = 0; i < 1032; ++i) ASSERT_EQ(block[i], 0) << i;
    }
    std::memset(block, 0xAB, 1032);  // writable all through
    EXPECT_EQ(LocalFree(block), nullptr);
  }
  // A zero-byte request still yields a block, which has to be freed.
  HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(LocalFree(empty), nullptr);
  SetLastError(0);
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, SIZE_MAX), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  // A stack address stands for a handle LocalAlloc never gave out; LocalFree reports failure by
  // returning its argument, and success by returning null.
  int not_a_block = 0;
  SetLastError(0);
  EXPECT_EQ(LocalFree(&not_a_block), &not_a_block);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(GdiKernel, SleepAdvancesTheTickCount) {
  DWORD start = GetTickCount();
  Sleep(20);
  // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x0000000A gives 26.
  DWORD elapsed = GetTickCount() - start;
  // One millisecond of slack below, and plenty above for a busy machine, yet 20 seconds would
  // fail.
  EXPECT_GE(elapsed, 19u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
