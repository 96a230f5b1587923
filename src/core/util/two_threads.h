#pragma once

#include <functional>

namespace sheetline {

// Calls `make` once for every piece from 0 to count - 1, the pieces taken in turn by
// this thread and one more, so that neither waits for the other whatever its core's
// speed. Without the other thread (none could be started, or a piece failed on it)
// this thread makes what it left, a failed piece again: `make` makes its piece afresh
// every time. What this thread's own pieces throw reaches the caller once the other
// thread is done.
void ForEachPieceOnTwoThreads(int count, const std::function<void(int piece)>& make);

// Calls `make` once for every piece from 0 to count - 1 and then `use` for it, on
// this thread in order; one more thread makes the pieces ahead of their use, so that
// this thread mostly only uses them. No piece is made more than `ahead` pieces before
// its use: a piece's storage can serve the piece `ahead` after it. A piece that thread
// has not taken yet when its turn comes, this thread makes itself; one that failed
// there, it makes afresh. `make` must touch nothing that `use` touches but its own
// piece's storage. What this thread's calls throw reaches the caller once the other
// thread is done.
void MakeAheadAndUseInOrder(int count, int ahead, const std::function<void(int piece)>& make,
                            const std::function<void(int piece)>& use);

}  // namespace sheetline
