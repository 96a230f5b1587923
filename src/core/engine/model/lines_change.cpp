#include "core/engine/model/lines_change.h"

#include "core/engine/model/lines_edit.h"
#include "core/engine/model/one_prog_step.h"
#include "core/engine/steps/step_double.h"

namespace sheetline {

TLineState TLineState::Of(const TOneProgStep& line) {
  TLineState state = OfStep(*line.Step);
  state.CommandIndex = line.CommandIndex;
  state.ParamCache = line.Extras().ParamCache;
  state.KeptBefore = line.Extras().KeptBefore;
  return state;
}

TLineState TLineState::OfStep(const TStepBasic& step) {
  TLineState state;
  state.Id = step.Id;
  state.Comment = step.Comment;
  state.Params = step.GetParams();
  if (const auto* number = dynamic_cast<const TStepDouble*>(&step)) {
    state.Number = static_cast<double>(number->StepNumber.Kept);
    state.FromStack = number->StepNumber.FromStack.load();
  }
  return state;
}

void TLineState::ApplyTo(TStepBasic& step) const {
  // The text first: formulas are read from it whole, then the number exactly.
  step.SetParams(Params);
  step.Id = Id;
  step.Comment = Comment;
  if (auto* number = dynamic_cast<TStepDouble*>(&step); number && Number) {
    number->StepNumber.Set(*Number);
    number->StepNumber.FromStack = FromStack;
  }
}

int TLinesChange::FirstLine() const { return Steps.empty() ? 0 : Steps.front().Index; }

// Each step is undone in the reverse order it was made, so that every index means
// the line it meant when the step was made.
void TLinesChange::Undo(TLinesEdit& edit) const {
  for (auto step = Steps.rbegin(); step != Steps.rend(); ++step) {
    switch (step->Kind) {
      case TKind::Added:
        edit.TakeLine(step->Index, false);
        break;
      case TKind::Removed:
        edit.PutLine(step->Index, step->Before, true);
        break;
      case TKind::Changed:
        edit.SetLine(step->Index, step->Before);
        break;
    }
  }
}

int TLinesChange::LineAfter(int line, bool redo) const {
  const auto move = [&line](bool added, int index) {
    if (line < 0) return;
    if (added)
      line += line >= index ? 1 : 0;
    else
      line = line == index ? -1 : line - (line > index ? 1 : 0);
  };
  // In the order the steps are made or undone; undone, an added line goes away.
  if (redo) {
    for (const TStep& step : Steps)
      if (step.Kind != TKind::Changed) move(step.Kind == TKind::Added, step.Index);
  } else {
    for (auto step = Steps.rbegin(); step != Steps.rend(); ++step)
      if (step->Kind != TKind::Changed) move(step->Kind == TKind::Removed, step->Index);
  }
  return line;
}

void TLinesChange::Redo(TLinesEdit& edit) const {
  for (const TStep& step : Steps) {
    switch (step.Kind) {
      case TKind::Added:
        edit.PutLine(step.Index, step.After, false);
        break;
      case TKind::Removed:
        edit.TakeLine(step.Index, true);
        break;
      case TKind::Changed:
        edit.SetLine(step.Index, step.After);
        break;
    }
  }
}

}  // namespace sheetline
