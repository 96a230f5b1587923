#pragma once

#include <memory>
#include <string>
#include <string_view>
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
  // Each keyword's position, case not counting, in a table of a power of two slots
  // (-1 free) found from the keyword's hash: looked up once per line of a file, as the
  // line has it, without a copy in capitals or a division.
  static std::size_t KeywordHash(std::string_view keyword);
  void PlaceKeywords();
  // Each prototype's keyword, trimmed.
  std::vector<std::string> KeywordTexts;
  std::vector<int> Slots;
};

// The prototype of the end marker line; it is never registered.
const TStepBasic& EndMarkerPrototype();

}  // namespace sheetline
