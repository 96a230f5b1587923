#include "core/engine/steps/available_steps.h"

#include "core/engine/steps/step_dummy.h"
#include "core/util/text_fields.h"

namespace sheetline {

void TAvailableSteps::RegisterStep(const TCommandInfo& command, std::unique_ptr<TStepBasic> prototype) {
  prototype->Command = &command;
  // A keyword registered twice stays the first one's.
  Positions.try_emplace(UpperCase(Trim(prototype->GetKeyword())), Count());
  Prototypes.push_back(std::move(prototype));
}

int TAvailableSteps::IndexOfKeyword(std::string_view keyword) const {
  const auto found = Positions.find(UpperCase(Trim(keyword)));
  return found == Positions.end() ? -1 : found->second;
}

const TStepBasic* TAvailableSteps::At(int index) const {
  return (index < 0 || index >= Count()) ? nullptr : Prototypes[static_cast<std::size_t>(index)].get();
}

std::vector<std::string> TAvailableSteps::Keywords() const {
  std::vector<std::string> keywords;
  for (const auto& prototype : Prototypes) keywords.push_back(prototype->GetKeyword());
  return keywords;
}

const TStepBasic& EndMarkerPrototype() {
  static const TStepDummy prototype;
  return prototype;
}

}  // namespace sheetline
