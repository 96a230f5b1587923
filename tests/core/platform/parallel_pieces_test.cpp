/*
 * Exercises two ways of spreading numbered pieces over threads: ForEachPieceInParallel, which runs
 * one callback per piece, and MakeInParallelUseInOrder, which makes pieces in parallel and hands
 * finished runs to a second callback in order. The tests count or record pieces from inside the
 * callbacks and compare once the call has returned or thrown. Sleeps in some callbacks shift the
 * timing between threads, so that order and completion do not hold by luck.
 */
#include "core/platform/parallel_pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sheetline {
namespace {

TEST(ParallelPieces, EveryPieceIsDoneOnceAndDoneBeforeTheCallReturns) {
  // With 0 the callback must not run at all; only 100 and 5000 are large enough to reach a slow
  // piece, the first being 96.
  for (const int count : {0, 1, 2, 7, 8, 9, 100, 5000}) {
    std::vector<std::atomic<int>> done(static_cast<std::size_t>(count));
    ForEachPieceInParallel(count, [&](int piece) {
      // Slow pieces at the end of each run, so that the other threads take some.
      if (piece % 97 == 96) std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++done[static_cast<std::size_t>(piece)];
    });
    for (int piece = 0; piece < count; ++piece)
      ASSERT_EQ(done[static_cast<std::size_t>(piece)], 1) << count << " " << piece;
  }
}

// A call made inside a piece, or beside another caller, does its pieces itself, in order.
TEST(ParallelPieces, CallsWhileTheHelpersAreBusyAreDoneOnTheCallersThread) {
  // The outer call keeps its pieces spinning until `let_go`, so the helpers stay busy while both
  // calls below run. It must be set before the join, or the outer thread would not end.
  std::atomic<bool> outer_started{false};
  std::atomic<bool> let_go{false};
  std::thread outer([&] {
    ForEachPieceInParallel(64, [&](int) {
      outer_started = true;
      while (!let_go) std::this_thread::yield();
    });
  });
  while (!outer_started) std::this_thread::yield();
  for (const bool nested : {false, true}) {
    // Plain vectors without a lock: this relies on the pieces running on the calling thread, which
    // the ids recorded beside them confirm.
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    const auto record = [&](int piece) {
      order.push_back(piece);
      threads.push_back(std::this_thread::get_id());
    };
    if (nested)
      ForEachPieceInParallel(1, [&](int) { ForEachPieceInParallel(50, record); });
    else
      ForEachPieceInParallel(50, record);
    ASSERT_EQ(order.size(), 50u) << nested;
    for (int piece = 0; piece < 50; ++piece) EXPECT_EQ(order[static_cast<std::size_t>(piece)], piece) << nested;
    for (const std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id()) << nested;
  }
  let_go = true;
  outer.join();
}

TEST(ParallelPieces, TheFirstFailureReachesTheCallerAndStopsThePiecesNotYetTaken) {
  std::atomic<int> done{0};
  EXPECT_THROW(ForEachPieceInParallel(100000,
                                      [&](int piece) {
                                        if (piece == 0) throw std::runtime_error("piece 0");
                                        ++done;
                                        std::this_thread::sleep_for(std::chrono::microseconds(10));
                                      }),
               std::runtime_error);
  // Piece 0 throws before it counts, so 99999 is the most that could be done; a smaller count
  // shows that pieces were left untaken.
  const int after_return = done;
  EXPECT_LT(after_return, 100000 - 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // No helper is still at work on the call that failed.
  EXPECT_EQ(done, after_return);
}

// Each piece is used once, in order, after it was made; the runs given to `use` are
// those made when it is called.
TEST(ParallelPieces, PiecesMadeInParallelAreUsedInOrder) {
  for (const int count : {0, 1, 2, 9, 300}) {
    std::vector<std::atomic<bool>> made(static_cast<std::size_t>(count));
    std::vector<int> used;
    MakeInParallelUseInOrder(
        count,
        [&](int piece) {
          // Pieces 0, 5, 10 and so on finish late, often after their successors, so a use that did
          // not wait for them would find `made` still false.
          if (piece % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
          made[static_cast<std::size_t>(piece)] = true;
        },
        [&](int first, int end) {
          ASSERT_LT(first, end);
          // Runs are half-open and must join up: after a run of 0 to 4, the next has to start at
          // 4. A gap or a repeat fails here.
          ASSERT_EQ(first, static_cast<int>(used.size()));
          for (int piece = first; piece < end; ++piece) {
            EXPECT_TRUE(made[static_cast<std::size_t>(piece)]) << piece;
            used.push_back(piece);
          }
        });
    ASSERT_EQ(used.size(), static_cast<std::size_t>(count));
  }
}

TEST(ParallelPieces, AFailureToMakeOrToUseEndsTheUse) {
  constexpr int kPieces = 200;
  for (const bool in_use : {false, true}) {
    int used_to = 0;
    EXPECT_THROW(MakeInParallelUseInOrder(
                     kPieces,
                     [&](int piece) {
                       // Piece 100 is never made, so a run may end at 100 at most, having used
                       // pieces 0 to 99.
                       if (!in_use && piece == kPieces / 2) throw std::runtime_error("made");
                     },
                     [&](int first, int end) {
                       // Thrown before `used_to` is set: a run from 90 to 120 would leave it at
                       // 90, so the limit of 100 holds for both kinds of failure.
                       if (in_use && end > kPieces / 2) throw std::runtime_error("used");
                       used_to = end;
                       (void)first;
                     }),
                 std::runtime_error)
        << in_use;
    EXPECT_LE(used_to, kPieces / 2) << in_use;
  }
}

}  // namespace
}  // namespace sheetline
