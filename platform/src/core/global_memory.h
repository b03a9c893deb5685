// Global memory blocks (GlobalAlloc): fixed ones, whose handle is their
// address, and moveable ones, whose handle names a record that GlobalLock
// turns into the address.  The blocks handed out are known, so that a bad
// handle is refused as Win32 refuses it, instead of corrupting the heap.
// Any thread may use them.
#pragma once

#include <cstddef>

namespace zorvic::global_memory {

// The new block's handle; null when out of memory.
void* allocate(size_t bytes, bool moveable, bool zero);
// The block's address and size, with one lock more for a moveable block
// when `lock`; null for a handle that names no block.
void* address(const void* handle, bool lock, size_t* size = nullptr);
// One lock less: 1 still locked (or fixed), 0 unlocked now, -1 not locked,
// -2 no block.
int unlock(const void* handle);
bool release(const void* handle);  // false: not a live block

}  // namespace zorvic::global_memory
