#include "core/util/object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace sheetline {
namespace {

bool Aligned(const void* object) { return reinterpret_cast<std::uintptr_t>(object) % 16 == 0; }

TEST(ObjectPool, ObjectsOfEverySizeAreAlignedApartAndReused) {
  std::vector<std::pair<void*, std::size_t>> objects;
  for (const std::size_t size : {1, 8, 16, 17, 100, 128, 500, 512, 513, 4096})
    for (int n = 0; n < 3; ++n) {
      void* object = PoolAllocate(size);
      ASSERT_TRUE(Aligned(object)) << size;
      std::memset(object, 0xAB, size);
      objects.emplace_back(object, size);
    }
  std::set<void*> distinct;
  for (const auto& [object, size] : objects) distinct.insert(object);
  EXPECT_EQ(distinct.size(), objects.size());
  for (const auto& [object, size] : objects) PoolFree(object, size);
  PoolFree(nullptr, 16);

  // A freed object of a size serves the next of that size, rounded to 16 bytes.
  void* first = PoolAllocate(100);
  PoolFree(first, 100);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(PoolAllocate(112), first);
#else
  PoolFree(PoolAllocate(112), 112);
#endif
}

struct TPooledThing : TPooled {
  virtual ~TPooledThing() = default;
  int Value = 1;
};
struct TLargerPooledThing : TPooledThing {
  char Rest[300] = {};
};

TEST(ObjectPool, ThreadsAllocateAndFreeAtOnce) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      std::vector<TPooledThing*> things;
      for (int round = 0; round < 20; ++round) {
        for (int n = 0; n < 500; ++n) things.push_back((n + t) % 3 ? new TPooledThing : new TLargerPooledThing);
        for (TPooledThing* thing : things) {
          EXPECT_EQ(thing->Value, 1);
          delete thing;  // by the size of its own class
        }
        things.clear();
      }
    });
  for (std::thread& thread : threads) thread.join();
}

// A thread that only frees what another made gives every object back, as it goes and
// as it ends: made again, they are those objects, none handed out twice. Made on
// threads of their own, which keep nothing of any other test.
TEST(ObjectPool, AThreadThatOnlyFreesGivesEveryObjectBack) {
  constexpr std::size_t kSize = 496;
  constexpr int kObjects = 64 * 50;  // whole batches: the makers keep none
  const auto make = [&] {
    std::vector<void*> made;
    std::thread([&] {
      for (int n = 0; n < kObjects; ++n) made.push_back(PoolAllocate(kSize));
    }).join();
    return made;
  };
  const std::vector<void*> made = make();
  std::thread([&] {
    for (void* object : made) PoolFree(object, kSize);
  }).join();
  const std::vector<void*> again = make();
  const std::set<void*> distinct(again.begin(), again.end());
  EXPECT_EQ(distinct.size(), again.size());
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(distinct, std::set<void*>(made.begin(), made.end()));
#endif
  for (void* object : again) PoolFree(object, kSize);
}

// Objects freed on another thread serve again: none is handed out twice, and each
// holds what it was given.
TEST(ObjectPool, ObjectsFreedOnAnotherThreadServeAgain) {
  constexpr int kThings = 5000;
  std::vector<TPooledThing*> things;
  for (int n = 0; n < kThings; ++n) things.push_back(new TPooledThing);
  std::thread([&] {
    for (TPooledThing* thing : things) delete thing;
  }).join();
  things.clear();
  std::set<TPooledThing*> distinct;
  for (int n = 0; n < kThings; ++n) {
    things.push_back(new TPooledThing);
    things.back()->Value = n;
    distinct.insert(things.back());
  }
  EXPECT_EQ(distinct.size(), things.size());
  for (int n = 0; n < kThings; ++n) EXPECT_EQ(things[static_cast<std::size_t>(n)]->Value, n);
  for (TPooledThing* thing : things) delete thing;
}

}  // namespace
}  // namespace sheetline
