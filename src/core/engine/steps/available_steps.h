#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/engine/steps/step_basic.h"

namespace sheetline {

// A station's command registry: one prototype per step class, in command-table order,
// bound to what the station's steps work on. The position is the command index the
// editor works with; files store keywords. Filled once at start-up, only read afterwards.
class TAvailableSteps {
 public:
  // `command` is the prototype's row of the command table; it outlives the registry.
  void RegisterStep(const TCommandInfo& command, std::unique_ptr<TStepBasic> prototype);
  // Case and surrounding blanks do not count; -1 when no command has the keyword.
  virtual int IndexOfKeyword(std::string_view keyword) const;
  virtual ~TAvailableSteps() = default;

  int Count() const { return static_cast<int>(Prototypes.size()); }
  const TStepBasic* At(int index) const;
  // The keywords in registry order: the editor's command list.
  std::vector<std::string> Keywords() const;

 private:
  std::vector<std::unique_ptr<TStepBasic>> Prototypes;
  // Each keyword in capitals and its position: looked up once per line of a file.
  struct TKeywordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, int, TKeywordHash, std::equal_to<>> Positions;
};

// The prototype of the end marker line; it is never registered.
const TStepBasic& EndMarkerPrototype();

}  // namespace sheetline
