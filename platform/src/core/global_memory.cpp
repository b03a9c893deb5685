// The live global memory blocks by handle, under a lock.
#include "core/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace zorvic::global_memory {
namespace {

// The record owns `data`, and `size` is the size asked for, which may be 0. `locks` is only
// counted for moveable blocks.
struct Block {
  void* data = nullptr;
  size_t size = 0;
  bool moveable = false;
  unsigned locks = 0;
};
struct Blocks {
  std::mutex mutex;
  // Keyed by the data address for a fixed block and by the Block's own address for a moveable one.
  std::unordered_map<const void*, Block*> by_handle;
};
Blocks& blocks() {
  static auto* b = new Blocks;  // never destroyed: usable during exit
  return *b;
}
Block* find(Blocks& b, const void* handle) {
  auto it = b.by_handle.find(handle);
  return it == b.by_handle.end() ? nullptr : it->second;
}

}  // namespace

// A zero-byte request gets a block of its own.
void* allocate(size_t bytes, bool moveable, bool zero) {
  // malloc(0) may return null, which would look like a failed allocation.
  void* data = std::malloc(bytes ? bytes : 1);
  auto* block = data ? new (std::nothrow) Block : nullptr;
  // Reached when either allocation fails; `data` may be null here, which free accepts.
  if (!block) {
    std::free(data);
    return nullptr;
  }
  if (zero) std::memset(data, 0, bytes);
  block->data = data;
  block->size = bytes;
  block->moveable = moveable;
  // A moveable block's handle is its record's address: never a block's.
  const void* handle = moveable ? static_cast<const void*>(block) : data;
  Blocks& b = blocks();
  std::lock_guard<std::mutex> lock(b.mutex);
  b.by_handle[handle] = block;
  return const_cast<void*>(handle);
}

void* address(const void* handle, bool lock, size_t* size) {
  Blocks& b = blocks();
  std::lock_guard<std::mutex> guard(b.mutex);
  Block* block = find(b, handle);
  if (!block) return nullptr;
  // The count is only bookkeeping for unlock: the data never moves, and release doesn't look at
  // it.
  if (lock && block->moveable) ++block->locks;
  if (size) *size = block->size;
  return block->data;
}

// Returns -2 for an unknown handle, -1 for a moveable block that isn't locked, 0 when the last
// lock goes, and 1 while locks remain or for a fixed block.
int unlock(const void* handle) {
  Blocks& b = blocks();
  std::lock_guard<std::mutex> guard(b.mutex);
  Block* block = find(b, handle);
  if (!block) return -2;
  if (!block->moveable) return 1;
  if (!block->locks) return -1;
  return --block->locks ? 1 : 0;
}

bool release(const void* handle) {
  Block* block = nullptr;
  {
    Blocks& b = blocks();
    std::lock_guard<std::mutex> guard(b.mutex);
    block = find(b, handle);
    if (!block) return false;
    // Once the entry is erased under the lock, no other call can find the block, so it can be
    // freed after the lock is dropped.
    b.by_handle.erase(handle);
  }
  std::free(block->data);
  delete block;
  return true;
}

}  // namespace zorvic::global_memory
