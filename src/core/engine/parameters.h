#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace sheetline {

class TAllSteps;
class TStepBasic;

// The step of the first line, in file order, whose Id holds "?" and is exactly the name.
TStepBasic* FindParameter(const TAllSteps& steps, std::string_view name);

// FindParameter repeated on every arrival at a step, at a cost that does not grow with
// the file: the line found is remembered until the list changes, and checked again
// on each use. Safe to use from several program threads at once.
class TParameterLookup {
 public:
  TStepBasic* Find(const TAllSteps& steps, std::string_view name) const;

 private:
  // The list's change count and the line's position + 1 (0: not found), in one word
  // so that threads never see one without the other.
  static constexpr int kPositionBits = 24;
  mutable std::atomic<std::uint64_t> Cached{~std::uint64_t{0}};
};

}  // namespace sheetline
