#include "core/util/object_pool.h"

#include <array>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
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

constexpr std::size_t kSizes = kLargest / kGrain + 1;

std::size_t Grains(std::size_t size) { return (size + kGrain - 1) / kGrain; }

struct TFreeObject {
  TFreeObject* Next;
};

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

// The free objects of each size, the last freed first, and the block new ones are
// carved from, in the order of their addresses.
class TObjectPool {
 public:
  void* Take(std::size_t grains) {
    const TLock lock(Busy);
    if (TFreeObject* object = Free[grains]) {
      Free[grains] = object->Next;
      return object;
    }
    const std::size_t size = grains * kGrain;
    if (Left < size) {
      // What is left of the block is too small for this size: it stays unused.
      Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockBytes));
      Cursor = Blocks.back().get();
      Left = kBlockBytes;
    }
    void* object = Cursor;
    Cursor += size;
    Left -= size;
    return object;
  }

  void Give(std::size_t grains, void* memory) {
    auto* object = static_cast<TFreeObject*>(memory);
    const TLock lock(Busy);
    object->Next = Free[grains];
    Free[grains] = object;
  }

 private:
  std::atomic_flag Busy;
  std::array<TFreeObject*, kSizes> Free{};
  std::vector<std::unique_ptr<std::byte[]>> Blocks;
  std::byte* Cursor = nullptr;
  std::size_t Left = 0;
};

// Never destroyed: objects may still be freed while static objects go at exit.
TObjectPool& Pool() {
  static TObjectPool* pool = new TObjectPool;
  return *pool;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  return Pool().Take(Grains(size));
}

void PoolFree(void* object, std::size_t size) {
  if (!object) return;
  if (!kPooled || size > kLargest) {
    ::operator delete(object);
    return;
  }
  Pool().Give(Grains(size), object);
}

}  // namespace sheetline
