#include "core/engine/model/lines_edit.h"

#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/step_double.h"

namespace sheetline {
namespace {

thread_local int edits_held = 0;

// What a step's dialogs answer: the parameter text read again (formulas are replaced
// whole), the Id and comment, and a number exactly as entered.
void CopyAnswer(const TStepBasic& from, TStepBasic& to) { TLineState::OfStep(from).ApplyTo(to); }

}  // namespace

TLinesEdit::TLinesEdit(TAllSteps& steps, std::string what) : Steps(steps), Lock(steps.LinesLock) {
  Change.What = std::move(what);
  ++edits_held;
}

TLinesEdit::~TLinesEdit() {
  Close();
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
  if (!Change.Empty() && Steps.Form) Steps.Form->LinesEdited(std::move(Change));
}

bool TLinesEdit::HeldByThisThread() { return edits_held > 0; }

TOneProgStep& TLinesEdit::InsertLine(int index, int command_index) {
  return InsertLine(index, std::make_unique<TOneProgStep>(command_index, &Steps));
}

TOneProgStep& TLinesEdit::InsertLine(int index, std::unique_ptr<TOneProgStep> line) {
  Close();
  TOneProgStep& inserted = Steps.InsertLine(index, std::move(line));
  // Its fields may still be set by the caller: its state is taken at the next change.
  Change.Steps.push_back({TLinesChange::TKind::Added, inserted.Index, {}, {}});
  Open = static_cast<int>(Change.Steps.size()) - 1;
  return inserted;
}

bool TLinesEdit::EditNewLine(TOneProgStep& line) { return line.Edit(); }

bool TLinesEdit::DeleteLine(int index) {
  Close();
  if (index < 0 || index >= Steps.Count() - 1) return false;
  TLineState before = TLineState::Of(Steps.Line(index));
  std::unique_ptr<TOneProgStep> deleted = Steps.DeleteLine(index);
  if (!deleted) return false;
  Change.Steps.push_back({TLinesChange::TKind::Removed, index, std::move(before), {}});
  RemovedLines.push_back(std::move(deleted));
  return true;
}

void TLinesEdit::SetCommand(int index, int command_index) {
  if (index < 0 || index >= Steps.Count()) return;
  Close();
  OpenChange(index);
  if (std::unique_ptr<TStepBasic> replaced = Steps.Line(index).SetCommand(command_index))
    RemovedSteps.push_back(std::move(replaced));
}

TStepBasic& TLinesEdit::Step(int index) {
  const bool open_here = Open >= 0 &&
                         Change.Steps[static_cast<std::size_t>(Open)].Kind == TLinesChange::TKind::Changed &&
                         Change.Steps[static_cast<std::size_t>(Open)].Index == index;
  if (!open_here) {
    Close();
    OpenChange(index);
  }
  return *Steps.Line(index).Step;
}

void TLinesEdit::NoteChanged(int index, const TLineState& before) {
  if (index < 0 || index >= Steps.Count()) return;
  Close();
  Steps.Line(index).ForgetNumberNotes();
  Change.Steps.push_back({TLinesChange::TKind::Changed, index, before, {}});
  Open = static_cast<int>(Change.Steps.size()) - 1;
  Close();
}

void TLinesEdit::OpenChange(int index) {
  // What the reader noted of its numbers is no longer what the line says.
  Steps.Line(index).ForgetNumberNotes();
  Change.Steps.push_back({TLinesChange::TKind::Changed, index, TLineState::Of(Steps.Line(index)), {}});
  Open = static_cast<int>(Change.Steps.size()) - 1;
}

void TLinesEdit::Close() {
  if (Open < 0) return;
  TLinesChange::TStep& step = Change.Steps[static_cast<std::size_t>(Open)];
  Open = -1;
  step.After = TLineState::Of(Steps.Line(step.Index));
  if (step.Kind == TLinesChange::TKind::Changed && step.After == step.Before) Change.Steps.pop_back();
}

void TLinesEdit::TakeLine(int index, bool notes_stay) {
  if (index < 0 || index >= Steps.Count() - 1) return;
  const std::size_t notes = Steps.Line(index).Extras().KeptBefore.size();
  RemovedLines.push_back(Steps.DeleteLine(index));
  if (!notes_stay && notes > 0) Steps.Line(index).ChangeExtras().KeptBefore.erase(0, notes);
}

void TLinesEdit::PutLine(int index, const TLineState& state, bool notes_from_next) {
  if (notes_from_next && index >= 0 && index < Steps.Count() && !state.KeptBefore.empty())
    Steps.Line(index).ChangeExtras().KeptBefore.erase(0, state.KeptBefore.size());
  SetLine(Steps.InsertLine(index, std::make_unique<TOneProgStep>(state.CommandIndex, &Steps)).Index, state);
}

void TLinesEdit::SetLine(int index, const TLineState& state) {
  if (std::unique_ptr<TStepBasic> replaced = Steps.Line(index).TakeState(state))
    RemovedSteps.push_back(std::move(replaced));
}

bool TLinesEdit::EditLine(TAllSteps& steps, int index, TDialog dialog,
                          const std::function<void(TLinesEdit&)>& applied) {
  if (index < 0 || index >= steps.Count() || steps.Line(index).IsEnd()) return false;
  const TOneProgStep* line = &steps.Line(index);
  TOneProgStep copy(line->CommandIndex, &steps);
  CopyAnswer(*line->Step, *copy.Step);
  if (!(dialog == TDialog::Edit ? copy.Edit() : copy.Step->EditCommentAndId())) return false;
  TLinesEdit edit(steps, dialog == TDialog::Edit ? "Edit" : "Comment");
  // The dialog's event loop ran: the line must still be there.
  if (index >= steps.Count() || &steps.Line(index) != line) return false;
  CopyAnswer(*copy.Step, edit.Step(index));
  steps.SetModified();
  applied(edit);
  return true;
}

}  // namespace sheetline
