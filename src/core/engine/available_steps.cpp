/*
 * Keeps the step prototypes and their upper-case keywords in two parallel lists, so registration
 * order gives the index that links a keyword to its prototype.
 */
#include "core/engine/available_steps.h"

#include "core/engine/step_dummy.h"
#include "core/util/text_fields.h"

namespace sheetline {

void TAvailableSteps::RegisterStep(std::unique_ptr<TStepBasic> prototype) {
  // Read the keyword before the move below empties the pointer.
  UpperKeywords.push_back(UpperCase(Trim(prototype->GetKeyword())));
  Prototypes.push_back(std::move(prototype));
}

int TAvailableSteps::IndexOfKeyword(std::string_view keyword) const {
  const std::string_view wanted = Trim(keyword);
  // With duplicate keywords the earliest registered wins.
  for (std::size_t i = 0; i < UpperKeywords.size(); ++i)
    if (SameTextIgnoringCase(UpperKeywords[i], wanted)) return static_cast<int>(i);
  return -1;
}

const TStepBasic* TAvailableSteps::At(int index) const {
  // The -1 of a failed keyword search comes out as null here.
  return (index < 0 || index >= Count()) ? nullptr : Prototypes[static_cast<std::size_t>(index)].get();
}

std::vector<std::string> TAvailableSteps::Keywords() const {
  std::vector<std::string> keywords;
  for (const auto& prototype : Prototypes) keywords.push_back(prototype->GetKeyword());
  return keywords;
}

TAvailableSteps& AvailableSteps() {
  static TAvailableSteps registry;
  return registry;
}

const TStepBasic& EndMarkerPrototype() {
  // Held outside the registry, so it takes up no command index.
  static const TStepDummy prototype;
  return prototype;
}

}  // namespace sheetline
