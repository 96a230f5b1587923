#include "core/util/two_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace sheetline {
namespace {

constexpr int kPieces = 2000;

// The first piece the other thread takes fails for want of memory; the calling thread's
// first piece waits for that, so that the failure is sure to happen.
class TOtherThreadFailsOnce {
 public:
  void Make() {
    if (std::this_thread::get_id() != Caller) {
      if (!Failed.exchange(true)) throw std::bad_alloc();
    } else {
      while (!Failed) std::this_thread::yield();
    }
  }

 private:
  const std::thread::id Caller = std::this_thread::get_id();
  std::atomic<bool> Failed{false};
};

TEST(TwoThreads, EveryPieceIsMadeOnceThoughTheOtherThreadFails) {
  TOtherThreadFailsOnce other;
  std::vector<std::atomic<int>> made(kPieces);
  MakeAheadAndUseInOrder(
      kPieces, kPieces,
      [&](int piece) {
        other.Make();
        ++made[static_cast<std::size_t>(piece)];
      },
      [](int) {});
  for (const auto& times : made) EXPECT_EQ(times, 1);
}

// Each piece is used in order, after it was made and before its storage serves again.
TEST(TwoThreads, PiecesAreMadeAheadAndUsedInOrderThoughTheOtherThreadFails) {
  constexpr int kAhead = 3;
  TOtherThreadFailsOnce other;
  std::vector<int> storage(kAhead, -1);
  std::vector<int> used;
  MakeAheadAndUseInOrder(
      kPieces, kAhead,
      [&](int piece) {
        other.Make();
        storage[static_cast<std::size_t>(piece % kAhead)] = piece;
      },
      [&](int piece) { used.push_back(storage[static_cast<std::size_t>(piece % kAhead)]); });
  ASSERT_EQ(used.size(), static_cast<std::size_t>(kPieces));
  for (int piece = 0; piece < kPieces; ++piece) EXPECT_EQ(used[static_cast<std::size_t>(piece)], piece);
}

TEST(TwoThreads, WhatTheCallingThreadThrowsReachesTheCaller) {
  const auto fail_at = [](int at) {
    return [at](int piece) {
      if (piece == at) throw std::runtime_error("piece " + std::to_string(at));
    };
  };
  EXPECT_THROW(MakeAheadAndUseInOrder(
                   kPieces, 4, [](int) {}, fail_at(kPieces / 2)),
               std::runtime_error);
  EXPECT_THROW(MakeAheadAndUseInOrder(kPieces, 4, fail_at(0), [](int) {}), std::runtime_error);
  EXPECT_NO_THROW(MakeAheadAndUseInOrder(0, 4, fail_at(0), fail_at(0)));
}

}  // namespace
}  // namespace sheetline
