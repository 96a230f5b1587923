#pragma once

#include <functional>

namespace sheetline {

// Calls `work` once for every piece from 0 to count - 1, on this thread and on the
// threads the process keeps for such work (one fewer than the cores, at most
// kPieceHelpers), and returns when every piece is done. The pieces are dealt out in
// runs of consecutive pieces, one run a thread, always in the same way: the same
// helper does the same run of a count at every call, so that what it made of those
// pieces at one call (and its caches still hold) serves it at the next. A thread done
// with its run takes pieces from the end of the others' runs, so that a helper slow to
// wake, or on a busy core, holds nobody up.
// The helpers serve one caller at a time: a call made while they are busy (from
// another thread, or from inside `work`) does all its pieces on its own thread, in
// order.
// The first exception a piece throws reaches the caller once the pieces under way are
// done; the pieces nobody had taken yet are left undone.
inline constexpr int kPieceHelpers = 7;
void ForEachPieceInParallel(int count, const std::function<void(int piece)>& work);

// The same with the pieces taken in order, each by the next thread free, while this
// thread uses them in order as soon as they are made: `use` is given each time the
// pieces from `first` up to `end` that are made and next in turn (at least one), and
// this thread makes a piece itself only when it is due and nobody has taken it. What
// `use` throws reaches the caller the same way, and nothing is used after it.
void MakeInParallelUseInOrder(int count, const std::function<void(int piece)>& make,
                              const std::function<void(int first, int end)>& use);

}  // namespace sheetline
