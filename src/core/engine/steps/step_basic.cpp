/*
 * Gives steps their default behaviour: do nothing, go on to the next line, and reach dialogs and
 * components through the list that holds the step, with a fallback for a step in no list.
 */
#include "core/engine/steps/step_basic.h"

#include "core/engine/model/all_steps.h"
#include "core/engine/steps/dialog_service.h"

namespace sheetline {

bool TStepBasic::ProgramsMayRun() const { return Steps && Steps->ProgramsStarted(); }

std::string TStepBasic::UsedParameter() const { return IsParameter(*this) ? Id : std::string(); }

int TStepBasic::NextIndex() const { return Index + 1; }

int TStepBasic::Execute(TStepValue&) { return NextIndex(); }

// Condition is left alone here so that an IfTrueGoto further on can still read it.
void TStepBasic::Prepare(TStepValue& context) {
  context.Value = 0;
  context.Reference = 0;
}

TDialogService& TStepBasic::Dialogs() const { return Steps ? Steps->Dialogs() : NobodyAnswers(); }

TComponentAccess* TStepBasic::Components() const { return Steps ? Steps->Components() : nullptr; }

bool TStepBasic::EditCommentAndId() { return Dialogs().AskCommentAndId("Give the comment and Id", Comment, Id); }

}  // namespace sheetline
