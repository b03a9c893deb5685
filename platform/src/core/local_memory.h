// Fixed local memory blocks (LocalAlloc): the blocks handed out, so that
// freeing anything else is refused as Win32 refuses a bad handle, instead of
// corrupting the heap.
#pragma once

#include <cstddef>

namespace zorvic::local_memory {

// A 64-bit program may ask for any size the allocator grants.
void* allocate(size_t bytes, bool zero);  // null when out of memory
bool release(void* block);                // false: not a live block

}  // namespace zorvic::local_memory
