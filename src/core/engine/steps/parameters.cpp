/*
 * Resolves a parameter name to its step through the list's name index, either afresh on each call
 * or through a lookup the caller keeps.
 */
#include "core/engine/steps/parameters.h"

#include "core/engine/model/all_steps.h"
#include "core/engine/model/name_index.h"

namespace sheetline {

TStepBasic* FindParameter(const TAllSteps& steps, std::string_view name) {
  return const_cast<TStepBasic*>(StepAt(steps, steps.Names()->Parameter(name)));
}

TStepBasic* TParameterLookup::Find(const TAllSteps& steps, std::string_view name) const {
  return const_cast<TStepBasic*>(StepAt(steps, Lookup.Position(steps, name, &TNameIndex::Parameter)));
}

}  // namespace sheetline
