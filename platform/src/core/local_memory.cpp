// The live local memory blocks, under a lock: any thread may allocate.
#include "core/local_memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace zorvic::local_memory {
namespace {

struct Blocks {
  std::mutex mutex;
  std::unordered_set<void*> live;
};
Blocks& blocks() {
  static auto* b = new Blocks;  // never destroyed: usable during exit
  return *b;
}

}  // namespace

// A zero-byte request gets a valid block of its own, as Win32 gives.
void* allocate(size_t bytes, bool zero) {
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return nullptr;
  if (zero) std::memset(block, 0, bytes);
  Blocks& b = blocks();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.live.insert(block);
  return block;
}

bool release(void* block) {
  Blocks& b = blocks();
  {
    std::lock_guard<std::mutex> lock(b.mutex);
    auto it = b.live.find(block);
    if (it == b.live.end()) return false;
    b.live.erase(it);
  }
  std::free(block);
  return true;
}

}  // namespace zorvic::local_memory
