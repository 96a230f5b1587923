#include "core/util/two_threads.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace sheetline {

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
        while (!stop.stop_requested()) {
          int piece = next.load();
          if (piece >= count) return;
          // Taken only once its storage is free, when the piece `ahead` before it is used:
          // a piece taken is being made, and this thread is never waited for longer.
          if (used.load(std::memory_order_acquire) <= piece - ahead) {
            std::this_thread::yield();
            continue;
          }
          if (!next.compare_exchange_weak(piece, piece + 1)) continue;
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
    auto& made = state[static_cast<std::size_t>(piece)];
    // Until the piece is made, this thread makes what no thread has taken yet, this
    // piece or one after it whose storage is free: whatever it makes now it need not
    // wait for later, and neither thread waits for the other while there is work.
    while (made.load(std::memory_order_acquire) == kPending) {
      int unclaimed = next.load();
      if (unclaimed < count && unclaimed < piece + ahead && next.compare_exchange_weak(unclaimed, unclaimed + 1)) {
        make(unclaimed);
        state[static_cast<std::size_t>(unclaimed)].store(kMade, std::memory_order_relaxed);
      } else {
        std::this_thread::yield();
      }
    }
    if (made.load(std::memory_order_relaxed) == kFailed) make(piece);
    use(piece);
    used.store(piece + 1, std::memory_order_release);
  }
}

}  // namespace sheetline
