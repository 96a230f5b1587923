/*
 * Finds a parameter's step by scanning the lines from the top, and lets a lookup skip that scan
 * while the list's change count still matches the one packed beside its remembered position.
 */
#include "engine/parameters.h"

#include "engine/all_steps.h"

namespace sheetline {
namespace {

bool NamesParameter(const TStepBasic* step, std::string_view name) {
  return step && step->Id == name && step->Id.find('?') != std::string::npos;
}

int ParameterPosition(const TAllSteps& steps, std::string_view name) {
  for (int i = 0; i < steps.Count(); ++i)
    if (NamesParameter(steps.Line(i).Step.get(), name)) return i;
  return -1;
}

}  // namespace

TStepBasic* FindParameter(const TAllSteps& steps, std::string_view name) {
  return const_cast<TStepBasic*>(StepAt(steps, ParameterPosition(steps, name)));
}

TStepBasic* TParameterLookup::Find(const TAllSteps& steps, std::string_view name) const {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kPositionBits) - 1;
  // Drops the count's top 24 bits, as the shift at the store does; otherwise a large count would
  // never match.
  const std::uint64_t version = steps.Changes() & (~std::uint64_t{0} >> kPositionBits);
  const std::uint64_t cached = Cached.load(std::memory_order_relaxed);
  if ((cached >> kPositionBits) == version) {
    const int position = static_cast<int>(cached & kMask) - 1;
    if (position < 0) return nullptr;
    TStepBasic* step = const_cast<TStepBasic*>(StepAt(steps, position));
    // A remembered line that no longer fits the name falls through to a new scan.
    if (NamesParameter(step, name)) return step;
  }
  const int position = ParameterPosition(steps, name);
  // Position 4 at count 7 is kept as (7 << 24) | 5; a position too big for its bits would spill
  // into the count, so it is scanned for each time.
  if (position + 1 <= static_cast<int>(kMask))
    Cached.store((version << kPositionBits) | static_cast<std::uint64_t>(position + 1), std::memory_order_relaxed);
  return const_cast<TStepBasic*>(StepAt(steps, position));
}

}  // namespace sheetline
