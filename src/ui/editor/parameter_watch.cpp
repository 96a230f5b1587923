/*
 * Turns a line's parameter into display text. TextFor keeps a table with one pointer per line,
 * null where the line uses no known parameter, and renews it when the list, its change count or
 * its number of lines differs from the last call. The value itself is read afresh on each call.
 */
#include "ui/editor/parameter_watch.h"

#include <unordered_map>

#include "core/engine/model/all_steps.h"
#include "core/util/number_text.h"

namespace sheetline {

std::string TParameterWatch::TextFor(const TAllSteps& steps, int index) {
  // The table points into the list's own steps, so this test has to come before any entry is used.
  if (Watched != &steps || SeenChanges != steps.Changes() || Parameters.size() != std::size_t(steps.Count())) {
    Watched = &steps;
    SeenChanges = steps.Changes();
    // The first line of a name is the parameter, as the steps find it.
    std::unordered_map<std::string, const TStepBasic*> first;
    for (int i = 0; i < steps.Count(); ++i)
      if (const TStepBasic* step = StepAt(steps, i); step && IsParameter(*step)) first.emplace(step->Id, step);
    Parameters.assign(std::size_t(steps.Count()), nullptr);
    for (int i = 0; i < steps.Count(); ++i) {
      const TStepBasic* step = StepAt(steps, i);
      const std::string name = step ? step->UsedParameter() : std::string();
      if (const auto found = name.empty() ? first.end() : first.find(name); found != first.end())
        Parameters[std::size_t(i)] = found->second;
    }
  }
  if (index < 0 || index >= static_cast<int>(Parameters.size()) || !Parameters[std::size_t(index)]) return {};
  const TStepBasic& parameter = *Parameters[std::size_t(index)];
  return parameter.Id + " = " + FormatDisplayNumber(-1, parameter.GetValue());
}

}  // namespace sheetline
