#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace sheetline {

class TAllSteps;
class TStepBasic;

// The position of the first line whose step matches a name, looked up on every arrival
// at a step but at a cost that does not grow with the file: the position found is
// remembered until the list changes (see TAllSteps::Changes). Safe to use from several
// program threads at once.
class TCachedLookup {
 public:
  using TMatch = bool (*)(const TStepBasic* step, std::string_view name);

  int Position(const TAllSteps& steps, std::string_view name, TMatch match) const;

 private:
  // The list's change count and the position + 1 (0: not found), in one word so that
  // threads never see one without the other.
  static constexpr int kPositionBits = 24;
  mutable std::atomic<std::uint64_t> Cached{~std::uint64_t{0}};
};

// A step a jump can land on by that name: comments never are.
bool IsJumpTarget(const TStepBasic* step, std::string_view name);

}  // namespace sheetline
