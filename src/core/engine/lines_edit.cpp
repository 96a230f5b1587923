/*
 * Holds the lines exclusively from a TLinesEdit's construction to its destruction, while its
 * methods insert, delete, replace and edit them. Deleted lines and replaced steps are parked in
 * RemovedLines and RemovedSteps, and the destructor destroys them only after it has released the
 * lock.
 */
#include "core/engine/lines_edit.h"

#include "core/engine/step_program.h"

namespace sheetline {
namespace {

// Counted per thread: TerminateAll throws when its own thread still holds an edit, as it would
// wait for threads that may need the lines.
thread_local int edits_held = 0;

}  // namespace

TLinesEdit::TLinesEdit(TAllSteps& steps) : Steps(steps), Lock(steps.LinesLock) { ++edits_held; }

TLinesEdit::~TLinesEdit() {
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

TOneProgStep& TLinesEdit::InsertLine(int index, int command_index) { return Steps.InsertLine(index, command_index); }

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

// Nothing is checked here: the index must be in the list and its line must have a step.
TStepBasic& TLinesEdit::Step(int index) { return *Steps.Line(index).Step; }

bool TLinesEdit::Edit(int index) {
  if (index < 0 || index >= Steps.Count() || !Steps.Line(index).Edit()) return false;
  Steps.SetModified();
  return true;
}

bool TLinesEdit::EditCommentAndId(int index) {
  TStepBasic* step = StepAt(Steps, index);
  if (!step || !step->EditCommentAndId()) return false;
  Steps.SetModified();
  return true;
}

}  // namespace sheetline
