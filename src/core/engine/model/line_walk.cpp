/*
 * Memory is fetched in two stages, the line and later its step, and the release walks front to
 * back behind them.
 */
#include "core/engine/model/line_walk.h"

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

void ReleaseLines(TLineVector& lines) {
  const std::size_t end = lines.size();
  for (std::size_t i = 0; i < end; ++i) {
    FetchLinesAhead(lines, i, end);
    // Safe to empty now: later fetches dereference only higher indexes.
    lines[i].reset();
  }
  lines.clear();
}

}  // namespace sheetline
