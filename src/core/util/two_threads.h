#pragma once

#include <functional>

namespace sheetline {

// Calls `make` once for every piece from 0 to count - 1 and then `use` for it, on
// this thread in order. Both this thread and one more make the pieces, taking them in
// turn, this thread whenever the piece it is to use next is not yet made; no piece is
// made more than `ahead` pieces before its use, so that a piece's storage can serve the
// piece `ahead` after it. A piece that failed on the other thread this thread makes
// afresh. `make` must touch nothing that `use` touches but its own piece's storage.
// What this thread's calls throw reaches the caller once the other thread is done.
void MakeAheadAndUseInOrder(int count, int ahead, const std::function<void(int piece)>& make,
                            const std::function<void(int piece)>& use);

}  // namespace sheetline
