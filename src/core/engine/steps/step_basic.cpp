#include "core/engine/steps/step_basic.h"

#include "core/engine/model/all_steps.h"
#include "core/engine/steps/dialog_service.h"
#include "core/platform/services.h"

namespace sheetline {

bool TStepBasic::ProgramsMayRun() const { return Steps && Steps->ProgramsStarted(); }

std::string TStepBasic::UsedParameter() const { return IsParameter(*this) ? Id : std::string(); }

int TStepBasic::NextIndex() const { return Index + 1; }

int TStepBasic::Execute(TStepValue&) { return NextIndex(); }

void TStepBasic::Prepare(TStepValue& context) {
  context.Value = 0;
  context.Reference = 0;
}

bool TStepBasic::EditCommentAndId() { return DialogService().AskCommentAndId("Give the comment and Id", Comment, Id); }

}  // namespace sheetline
