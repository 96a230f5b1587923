#include "core/engine/model/name_index.h"

#include "core/engine/model/all_steps.h"

namespace sheetline {

TNameIndex::TNameIndex(const TAllSteps& steps) : MadeAt(steps.Changes()) {
  for (int i = 0; i < steps.Count(); ++i) {
    const TStepBasic* step = steps.Line(i).Step.get();
    if (!step) continue;
    if (IsParameter(*step)) Parameters.try_emplace(step->Id, i);
    // Comments are never jump targets. An empty name is one: a jump without a target
    // lands on the first line without a name.
    if (step->IsComment()) continue;
    JumpTargets.try_emplace(step->Id, i);
    if (step->CompiledForm() == TCompiledForm::ProgramHeader) Programs.try_emplace(step->Id, i);
  }
}

int TNameIndex::Find(const TPositions& positions, std::string_view name) {
  const auto found = positions.find(name);
  return found == positions.end() ? -1 : found->second;
}

}  // namespace sheetline
