#include "core/engine/model/lines_edit.h"

#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/step_double.h"

namespace sheetline {
namespace {

thread_local int edits_held = 0;

// What a step's dialogs answer: the parameter text read again (formulas are replaced
// whole), the Id and comment, and a number exactly as entered.
void CopyAnswer(const TStepBasic& from, TStepBasic& to) {
  to.SetParams(from.GetParams());
  to.Id = from.Id;
  to.Comment = from.Comment;
  const auto* number_from = dynamic_cast<const TStepDouble*>(&from);
  if (auto* number_to = dynamic_cast<TStepDouble*>(&to); number_from && number_to) {
    number_to->StepNumber.Value = static_cast<double>(number_from->StepNumber.Value);
    number_to->StepNumber.FromStack = number_from->StepNumber.FromStack.load();
  }
}

}  // namespace

TLinesEdit::TLinesEdit(TAllSteps& steps) : Steps(steps), Lock(steps.LinesLock) { ++edits_held; }

TLinesEdit::~TLinesEdit() {
  // Whatever was changed, names and formulas among it, what was looked up or
  // compiled from the lines is made again.
  ++Steps.ChangeVersion;
  Lock.unlock();
  --edits_held;
  // A removed program's thread ends only with the lines let go: it may be waiting for them.
  for (const auto& line : RemovedLines)
    if (TStepProgram* program = ProgramOf(line->Step.get())) program->AskThreadToEnd();
  for (const auto& step : RemovedSteps)
    if (TStepProgram* program = ProgramOf(step.get())) program->AskThreadToEnd();
  RemovedLines.clear();
  RemovedSteps.clear();
}

bool TLinesEdit::HeldByThisThread() { return edits_held > 0; }

TOneProgStep& TLinesEdit::InsertLine(int index, int command_index) {
  return Steps.InsertLine(index, std::make_unique<TOneProgStep>(command_index, &Steps));
}

TOneProgStep& TLinesEdit::InsertLine(int index, std::unique_ptr<TOneProgStep> line) {
  return Steps.InsertLine(index, std::move(line));
}

bool TLinesEdit::EditNewLine(TOneProgStep& line) { return line.Edit(); }

bool TLinesEdit::DeleteLine(int index) {
  std::unique_ptr<TOneProgStep> deleted = Steps.DeleteLine(index);
  if (!deleted) return false;
  RemovedLines.push_back(std::move(deleted));
  return true;
}

void TLinesEdit::SetCommand(int index, int command_index) {
  if (index < 0 || index >= Steps.Count()) return;
  if (std::unique_ptr<TStepBasic> replaced = Steps.Line(index).SetCommand(command_index))
    RemovedSteps.push_back(std::move(replaced));
}

TStepBasic& TLinesEdit::Step(int index) { return *Steps.Line(index).Step; }

bool TLinesEdit::EditLine(TAllSteps& steps, int index, TDialog dialog,
                          const std::function<void(TLinesEdit&)>& applied) {
  if (index < 0 || index >= steps.Count() || steps.Line(index).IsEnd()) return false;
  const TOneProgStep* line = &steps.Line(index);
  TOneProgStep copy(line->CommandIndex, &steps);
  CopyAnswer(*line->Step, *copy.Step);
  if (!(dialog == TDialog::Edit ? copy.Edit() : copy.Step->EditCommentAndId())) return false;
  TLinesEdit edit(steps);
  // The dialog's event loop ran: the line must still be there.
  if (index >= steps.Count() || &steps.Line(index) != line) return false;
  CopyAnswer(*copy.Step, edit.Step(index));
  steps.SetModified();
  applied(edit);
  return true;
}

}  // namespace sheetline
