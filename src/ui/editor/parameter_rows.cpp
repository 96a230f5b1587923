#include "ui/editor/parameter_rows.h"

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/step_double.h"
#include "core/station/program_check.h"
#include "core/util/number_text.h"

namespace sheetline {

std::vector<TParameterRow> ParameterRows(const TAllSteps& steps) {
  std::vector<TParameterRow> rows;
  const std::vector<int> file_lines = FileLines(steps);
  for (int i = 0; i < steps.Count(); ++i) {
    const TStepBasic* step = steps.Line(i).Step.get();
    if (!step || step->Id.find('?') == std::string::npos || step->ValueFromStack()) continue;
    rows.push_back({i, file_lines[static_cast<std::size_t>(i)], step->Id, FormatDisplayNumber(-1, step->GetValue()),
                    step->Comment});
  }
  return rows;
}

bool EditParameterValue(TAllSteps& steps, TParameterRow& row) {
  const int index = steps.IndexOfId(row.Id);
  if (index < 0) return false;
  TStepBasic& step = *steps.Line(index).Step;
  // A number step's value is shared safely with the programs, which keep running while
  // the operator types; any other step is changed with the lines held.
  if (dynamic_cast<TStepDouble*>(&step)) {
    const TLineState before = TLineState::Of(steps.Line(index));
    if (step.EditValue()) TLinesEdit(steps, "Parameter value").NoteChanged(index, before);
  } else {
    TLinesEdit(steps, "Parameter value").Step(index).EditValue();
  }
  if (row.Value == step.GetParams()) return false;
  row.Value = FormatDisplayNumber(-1, step.GetValue());
  return true;
}

}  // namespace sheetline
