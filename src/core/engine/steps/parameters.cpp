/*
 * Finds the step that holds a named parameter, by a walk in which the first match wins or through
 * a remembered position.
 */
#include "core/engine/steps/parameters.h"

#include "core/engine/model/all_steps.h"

namespace sheetline {
namespace {

// "Speed?" matches a step with that Id; "Speed" matches none, even a label so named.
bool NamesParameter(const TStepBasic* step, std::string_view name) {
  return step && step->Id == name && step->Id.find('?') != std::string::npos;
}

}  // namespace

TStepBasic* FindParameter(const TAllSteps& steps, std::string_view name) {
  for (int i = 0; i < steps.Count(); ++i)
    if (NamesParameter(steps.Line(i).Step.get(), name)) return steps.Line(i).Step.get();
  return nullptr;
}

TStepBasic* TParameterLookup::Find(const TAllSteps& steps, std::string_view name) const {
  return const_cast<TStepBasic*>(StepAt(steps, Lookup.Position(steps, name, NamesParameter)));
}

}  // namespace sheetline
