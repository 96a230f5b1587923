/*
 * Answers from one packed atomic word while its change count matches the list's, and otherwise
 * asks the name index and repacks the word.
 */
#include "core/engine/model/cached_lookup.h"

#include "core/engine/model/all_steps.h"
#include "core/engine/model/name_index.h"

namespace sheetline {

int TCachedLookup::Position(const TAllSteps& steps, std::string_view name, TFind find) const {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kPositionBits) - 1;
  // Only the count's low 40 bits fit above the 24 position bits, so both sides compare truncated.
  const std::uint64_t version = steps.Changes() & (~std::uint64_t{0} >> kPositionBits);
  const std::uint64_t cached = Cached.load(std::memory_order_relaxed);
  // Every change of the lines, a new Id among them, moves the count.
  if ((cached >> kPositionBits) == version) return static_cast<int>(cached & kMask) - 1;
  const int position = (*steps.Names().*find)(name);
  // A position from 16777215 up would spill into the count's bits, so it is returned uncached.
  if (position + 1 <= static_cast<int>(kMask))
    Cached.store((version << kPositionBits) | static_cast<std::uint64_t>(position + 1), std::memory_order_relaxed);
  return position;
}

}  // namespace sheetline
