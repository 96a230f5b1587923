#include "core/engine/model/line_walk.h"

#include <algorithm>

#include "core/platform/parallel_pieces.h"

namespace sheetline {

void FetchLinesAhead(const TLineVector& lines, std::size_t index, std::size_t end) {
  constexpr std::size_t kLineAhead = 16;
  constexpr std::size_t kStepAhead = 8;
  if (index + kLineAhead < end) {
    const TOneProgStep& ahead = *lines[index + kLineAhead];
    __builtin_prefetch(&ahead);
  }
  if (index + kStepAhead < end) {
    // A step spans up to three cache lines.
    if (const auto* step = reinterpret_cast<const char*>(lines[index + kStepAhead]->Step.get()))
      for (std::size_t offset = 0; offset < 192; offset += 64) __builtin_prefetch(step + offset);
  }
}

void WalkLinesInParallel(std::size_t count, std::size_t lines_a_piece,
                         const std::function<void(std::size_t begin, std::size_t end)>& walk) {
  ForEachPieceInParallel(static_cast<int>((count + lines_a_piece - 1) / lines_a_piece), [&](int piece) {
    const std::size_t begin = static_cast<std::size_t>(piece) * lines_a_piece;
    walk(begin, std::min(count, begin + lines_a_piece));
  });
}

void ReleaseLines(TLineVector& lines) {
  // Small enough that each thread's run is close to the lines it made, dealt out the
  // same way by stretches of the file.
  constexpr std::size_t kLinesAPiece = 1024;
  WalkLinesInParallel(lines.size(), kLinesAPiece, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      FetchLinesAhead(lines, i, end);
      lines[i].reset();
    }
  });
  lines.clear();
}

}  // namespace sheetline
