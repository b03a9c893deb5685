// Lists of the object cache.  Nothing here allocates; a walk, hit, store or
// eviction touches at most eight entries.
#include "graphics/object_cache.h"

object_cache::object_cache() : cache_link(), free_list(&entries[0]) {
  for (int i = 0; i + 1 < object_cache_capacity; ++i) entries[i].next = &entries[i + 1];
  entries[object_cache_capacity - 1].next = nullptr;
}

void unlink(cache_link* entry) {
  entry->prev->next = entry->next;
  entry->next->prev = entry->prev;
}

void insert_front(cache_link* entry, object_cache& cache) {
  entry->next = cache.next;
  cache.next->prev = entry;
  entry->prev = &cache;
  cache.next = entry;
}

void move_to_front(cache_link* entry, object_cache& cache) {
  unlink(entry);
  insert_front(entry, cache);
}

cache_entry* take_entry(object_cache& cache) {
  if (cache.free_list) {
    cache_entry* entry = cache.free_list;
    cache.free_list = static_cast<cache_entry*>(entry->next);
    return entry;
  }
  cache_entry* victim = static_cast<cache_entry*>(cache.prev);
  unlink(victim);
  DeleteObject(victim->object);  // result ignored; a null object releases nothing
  return victim;
}
