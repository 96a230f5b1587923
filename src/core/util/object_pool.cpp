#include "core/util/object_pool.h"

#include <array>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace sheetline {
namespace {

constexpr std::size_t kGrain = 16;
// Larger objects are few: the general allocator serves them.
constexpr std::size_t kLargest = 512;
constexpr std::size_t kBlockBytes = std::size_t{256} * 1024;

// GCC says so by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
constexpr bool kPooled = !__has_feature(address_sanitizer);
#else
constexpr bool kPooled = true;
#endif

struct TFreeObject {
  TFreeObject* Next;
};

constexpr std::size_t kSizes = kLargest / kGrain + 1;
// Objects move between a thread's own lists and the pool's this many at a time.
constexpr int kBatch = 64;
// A thread keeps up to this many bytes of free objects of each size: the threads that
// free a file's lines make the next file's lines of them, which their own cores' caches
// may still hold, instead of objects that other cores freed.
constexpr std::size_t kKeptBytes = std::size_t{4} << 20;

std::size_t Grains(std::size_t size) { return (size + kGrain - 1) / kGrain; }

// Held for a few instructions only: waiting threads give up their core rather than sleep.
class TLock {
 public:
  explicit TLock(std::atomic_flag& flag) : Flag(flag) {
    while (Flag.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  ~TLock() { Flag.clear(std::memory_order_release); }
  TLock(const TLock&) = delete;
  TLock& operator=(const TLock&) = delete;

 private:
  std::atomic_flag& Flag;
};

// Free objects of one size, linked.
struct TBatch {
  TFreeObject* First = nullptr;
  int Count = 0;
};

// Keeps what threads give back as the batches they gave, so that a thread takes a
// batch whole without going through its objects: each would be a miss of the cache.
class TObjectPool {
 public:
  // A batch given back, or `most` objects made from a block when none is.
  TBatch Take(std::size_t grains, int most) {
    const TLock lock(Busy);
    std::vector<TBatch>& given = Given[grains];
    if (!given.empty()) {
      const TBatch batch = given.back();
      given.pop_back();
      return batch;
    }
    const std::size_t size = grains * kGrain;
    const std::size_t bytes = size * static_cast<std::size_t>(most);
    if (Left < bytes) {
      // What is left of the block is too small for a batch of this size: it stays unused.
      Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockBytes));
      Cursor = Blocks.back().get();
      Left = kBlockBytes;
    }
    // Linked in the order of their addresses, so that a batch is used front to back.
    TBatch batch{nullptr, most};
    for (int n = most - 1; n >= 0; --n) {
      auto* object = reinterpret_cast<TFreeObject*>(Cursor + static_cast<std::size_t>(n) * size);
      object->Next = batch.First;
      batch.First = object;
    }
    Cursor += bytes;
    Left -= bytes;
    return batch;
  }

  void Give(std::size_t grains, TBatch batch) {
    const TLock lock(Busy);
    Given[grains].push_back(batch);
  }

 private:
  std::atomic_flag Busy;
  std::array<std::vector<TBatch>, kSizes> Given;
  std::vector<std::unique_ptr<std::byte[]>> Blocks;
  std::byte* Cursor = nullptr;
  std::size_t Left = 0;
};

// Never destroyed: objects may still be freed while static objects go at exit.
TObjectPool& Pool() {
  static TObjectPool* pool = new TObjectPool;
  return *pool;
}

// A thread's own free objects of each size, taken and given without the lock. Plain
// data, so that it stays usable to the thread's very end: static objects destroyed
// after the main thread's caches were given back still free theirs.
struct TThreadCache {
  std::array<TBatch, kSizes> Lists;
  // Given back to the pool: from then on the thread takes and gives one object at a time.
  bool GivenBack;
  bool WillGiveBack;
};
thread_local constinit TThreadCache Cache{};

// Gives what the thread keeps back to the pool when the thread ends.
struct TGiveBack {
  TGiveBack() = default;
  TGiveBack(const TGiveBack&) = delete;
  TGiveBack& operator=(const TGiveBack&) = delete;
  ~TGiveBack() {
    Cache.GivenBack = true;
    for (std::size_t grains = 0; grains < kSizes; ++grains)
      if (const TBatch kept = std::exchange(Cache.Lists[grains], TBatch()); kept.First) Pool().Give(grains, kept);
  }
};
thread_local TGiveBack GiveBack;

// Before a thread keeps its first object, whether it made it or only frees it.
void WillGiveBack() {
  if (Cache.WillGiveBack) return;
  // Its first use makes it, and so has it run at the thread's end.
  static_cast<void>(&GiveBack);
  Cache.WillGiveBack = true;
}

void* Allocate(std::size_t grains) {
  TBatch& list = Cache.Lists[grains];
  if (!list.First) {
    if (Cache.GivenBack) {
      TBatch taken = Pool().Take(grains, 1);
      TFreeObject* object = taken.First;
      if (--taken.Count > 0) Pool().Give(grains, {object->Next, taken.Count});
      return object;
    }
    WillGiveBack();
    list = Pool().Take(grains, kBatch);
  }
  TFreeObject* object = list.First;
  list.First = object->Next;
  // The next one's memory is on its way while this one is made.
  if (list.First) __builtin_prefetch(list.First, 1);
  --list.Count;
  return object;
}

// Beyond kKeptBytes, the batch freed last goes back: a thread that only frees what
// others made keeps no more than that.
void Free(void* memory, std::size_t grains) {
  auto* object = static_cast<TFreeObject*>(memory);
  if (Cache.GivenBack) {
    object->Next = nullptr;
    Pool().Give(grains, {object, 1});
    return;
  }
  WillGiveBack();
  TBatch& list = Cache.Lists[grains];
  object->Next = list.First;
  list.First = object;
  if (static_cast<std::size_t>(++list.Count) * grains * kGrain < kKeptBytes) return;
  TFreeObject* last = object;
  for (int i = 1; i < kBatch; ++i) last = last->Next;
  list.First = last->Next;
  list.Count -= kBatch;
  last->Next = nullptr;
  Pool().Give(grains, {object, kBatch});
}

}  // namespace

void* PoolAllocate(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  return Allocate(Grains(size));
}

void PoolFree(void* object, std::size_t size) {
  if (!object) return;
  if (!kPooled || size > kLargest) {
    ::operator delete(object);
    return;
  }
  Free(object, Grains(size));
}

}  // namespace sheetline
