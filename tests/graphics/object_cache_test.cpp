// The object cache: the free list, most-recent-first order, hits that move
// to the front, and eviction of exactly the least recently used object,
// released with DeleteObject (seen in the trace and in the handle table).
#include "graphics/object_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using layer_test::H;

// A user of the cache keyed by key1 alone, storing the object it is given.
// Returns the entry used.
cache_entry* use(object_cache& cache, int key, HGDIOBJ object_on_miss) {
  for (cache_link* l = cache.next; l != &cache; l = l->next) {
    cache_entry* e = static_cast<cache_entry*>(l);
    if (e->key1 == key) {
      move_to_front(e, cache);
      return e;
    }
  }
  cache_entry* e = take_entry(cache);
  e->object = object_on_miss;
  e->key1 = key;
  e->key2 = e->key3 = e->key4 = 0;
  insert_front(e, cache);
  return e;
}

std::vector<int> order(const object_cache& cache) {
  std::vector<int> keys;
  for (const cache_link* l = cache.next; l != &cache; l = l->next)
    keys.push_back(static_cast<const cache_entry*>(l)->key1);
  return keys;
}

// Objects that the cache may release: solid brushes of the platform.
class ObjectCache : public ::testing::Test {
 protected:
  HGDIOBJ make() {
    HGDIOBJ b = CreateSolidBrush(RGB(1, 2, 3));
    made.push_back(b);
    return b;
  }
  void TearDown() override {
    for (HGDIOBJ b : made) DeleteObject(b);  // those still live
  }
  std::vector<HGDIOBJ> made;
  object_cache cache;
};

TEST_F(ObjectCache, NewCacheIsEmptyWithAllEntriesFree) {
  EXPECT_EQ(cache.next, &cache);
  EXPECT_EQ(cache.prev, &cache);
  EXPECT_EQ(order(cache), std::vector<int>{});
  int free_entries = 0;
  for (cache_link* l = cache.free_list; l; l = l->next) {
    EXPECT_EQ(l, &cache.entries[free_entries]);
    ++free_entries;
  }
  EXPECT_EQ(free_entries, 8);
}

TEST_F(ObjectCache, FirstEightTakeEntriesInOrderAndReleaseNothing) {
  NEEDS_OUR_PLATFORM();
  zorvic::trace::Recorder trace;
  for (int k = 0; k < 8; ++k) EXPECT_EQ(use(cache, 'A' + k, make()), &cache.entries[k]);
  EXPECT_EQ(cache.free_list, nullptr);
  EXPECT_TRUE(trace.only({"DeleteObject"}).empty());
  EXPECT_EQ(order(cache), (std::vector<int>{'H', 'G', 'F', 'E', 'D', 'C', 'B', 'A'}));
}

TEST_F(ObjectCache, HitOnTheFirstEntryLeavesTheOrder) {
  NEEDS_OUR_PLATFORM();
  for (int k = 0; k < 3; ++k) use(cache, 'A' + k, make());
  const auto before = order(cache);
  zorvic::trace::Recorder trace;
  use(cache, 'C', nullptr);
  EXPECT_EQ(order(cache), before);
  use(cache, 'A', nullptr);
  EXPECT_EQ(order(cache), (std::vector<int>{'A', 'C', 'B'}));
  EXPECT_TRUE(trace.lines().empty());
}

TEST_F(ObjectCache, NinthReleasesExactlyTheLeastRecentlyUsed) {
  NEEDS_OUR_PLATFORM();
  for (int k = 0; k < 8; ++k) use(cache, 'A' + k, make());
  use(cache, 'A', nullptr);  // A used again: B is now the least recent
  const HGDIOBJ b = made[1];
  const std::string b_name = H(b);
  const int live = zorvic::handles::live_count(zorvic::Kind::brush);

  zorvic::trace::Recorder trace;
  cache_entry* e = use(cache, 'I', make());
  const auto deletes = trace.only({"DeleteObject"});
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(layer_test::arg(deletes[0], 0), b_name);
  EXPECT_EQ(e, &cache.entries[1]);  // B's entry, reused
  EXPECT_EQ(zorvic::handles::kind_of(b), zorvic::Kind::none);
  for (size_t i = 0; i < made.size(); ++i) {
    if (i != 1) {
      EXPECT_EQ(zorvic::handles::kind_of(made[i]), zorvic::Kind::brush) << i;
    }
  }
  EXPECT_EQ(zorvic::handles::live_count(zorvic::Kind::brush), live);  // one made, one released
  EXPECT_EQ(order(cache), (std::vector<int>{'I', 'A', 'H', 'G', 'F', 'E', 'D', 'C'}));
  EXPECT_EQ(cache.free_list, nullptr);

  // From now on every miss evicts the then least recent: C, then D.
  use(cache, 'J', make());
  use(cache, 'K', make());
  EXPECT_EQ(zorvic::handles::kind_of(made[2]), zorvic::Kind::none);
  EXPECT_EQ(zorvic::handles::kind_of(made[3]), zorvic::Kind::none);
  EXPECT_EQ(zorvic::handles::kind_of(made[4]), zorvic::Kind::brush);
}

TEST_F(ObjectCache, EvictingANullObjectIsHarmless) {
  for (int k = 0; k < 8; ++k) use(cache, k, nullptr);
  use(cache, 100, nullptr);
  EXPECT_EQ(order(cache).front(), 100);
  EXPECT_EQ(order(cache).size(), 8u);
}

}  // namespace
