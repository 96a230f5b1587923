#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace sheetline {

class TAllSteps;
class TNameIndex;

// The position of the first line of a name, looked up on every arrival at a step: the
// position found in the lines' index of names is remembered until the list changes
// (see TAllSteps::Changes). Safe to use from several program threads at once.
class TCachedLookup {
 public:
  // Which of the index's names: TNameIndex::JumpTarget, Parameter or Program.
  using TFind = int (TNameIndex::*)(std::string_view name) const;

  int Position(const TAllSteps& steps, std::string_view name, TFind find) const;

 private:
  // The list's change count and the position + 1 (0: not found), in one word so that
  // threads never see one without the other.
  static constexpr int kPositionBits = 24;
  mutable std::atomic<std::uint64_t> Cached{~std::uint64_t{0}};
};

}  // namespace sheetline
