// The most-recently-used cache of up to eight platform drawing objects of one
// kind (pens or fonts), each with the four key values it was made from.  The
// cache only keeps order and evicts; its users compare and fill the keys.
#pragma once

#include <windows.h>

#include <cstdint>

// The two links that begin the cache (as the use list's sentinel) and every
// entry.  A new link points at itself: an empty list.
struct cache_link {
  cache_link() : next(this), prev(this) {}
  cache_link* next;
  cache_link* prev;
};

// One slot.  It adds no constructor: the object and keys are written when the
// slot is first taken.
struct cache_entry : cache_link {
  HGDIOBJ object;
  int32_t key1;
  int32_t key2;
  int32_t key3;
  int32_t key4;
};

constexpr int object_cache_capacity = 8;

// Use list: from the cache's next (most recent) to its prev (least recent).
// Free list: entries never used yet, linked through next, null-terminated.
struct object_cache : cache_link {
  object_cache();
  cache_entry* free_list;
  cache_entry entries[object_cache_capacity];
};

void unlink(cache_link* entry);
void insert_front(cache_link* entry, object_cache& cache);
// Move to front: unlink then insert_front, also when already first.
void move_to_front(cache_link* entry, object_cache& cache);
// A free entry when one is left, otherwise the least recently used entry,
// unlinked and with its object released by DeleteObject.  The caller writes
// the object and keys, then calls insert_front.
cache_entry* take_entry(object_cache& cache);
