#include "core/util/two_threads.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace sheetline {

void ForEachPieceOnTwoThreads(int count, const std::function<void(int piece)>& make) {
  std::atomic<int> next{0};
  // Each piece's own byte: the two threads never write the same memory.
  std::vector<char> made(static_cast<std::size_t>(count > 0 ? count : 0), 0);
  const auto take = [&] {
    for (int piece; (piece = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
      make(piece);
      made[static_cast<std::size_t>(piece)] = 1;
    }
  };
  {
    std::jthread helper;
    if (count > 1) {
      try {
        helper = std::jthread([&] {
          try {
            take();
          } catch (...) {
            // Made again below: a fault that was not the helper's alone reaches the caller from there.
          }
        });
      } catch (const std::system_error&) {
      }
    }
    take();
  }
  for (int piece = 0; piece < count; ++piece)
    if (!made[static_cast<std::size_t>(piece)]) make(piece);
}

void MakeAheadAndUseInOrder(int count, int ahead, const std::function<void(int piece)>& make,
                            const std::function<void(int piece)>& use) {
  enum : char { kPending, kMade, kFailed };
  std::atomic<int> next{0};
  std::atomic<int> used{0};
  std::vector<std::atomic<char>> state(static_cast<std::size_t>(count > 0 ? count : 0));
  std::jthread helper;
  if (count > 1) {
    try {
      helper = std::jthread([&](const std::stop_token& stop) {
        for (int piece; !stop.stop_requested() && (piece = next.fetch_add(1)) < count;) {
          // Its storage is free once the piece `ahead` before it is used.
          while (used.load(std::memory_order_acquire) <= piece - ahead)
            if (stop.stop_requested())
              return;
            else
              std::this_thread::yield();
          auto& made = state[static_cast<std::size_t>(piece)];
          try {
            make(piece);
            made.store(kMade, std::memory_order_release);
          } catch (...) {
            // Made afresh where it is used: a fault that was not this thread's alone reaches the caller from there.
            made.store(kFailed, std::memory_order_release);
            return;
          }
        }
      });
    } catch (const std::system_error&) {
    }
  }
  for (int piece = 0; piece < count; ++piece) {
    int unclaimed = piece;
    if (next.compare_exchange_strong(unclaimed, piece + 1)) {
      make(piece);
    } else {
      // Taken by the other thread, which is making it now or will once its storage is free.
      char made;
      while ((made = state[static_cast<std::size_t>(piece)].load(std::memory_order_acquire)) == kPending)
        std::this_thread::yield();
      if (made == kFailed) make(piece);
    }
    use(piece);
    used.store(piece + 1, std::memory_order_release);
  }
}

}  // namespace sheetline
