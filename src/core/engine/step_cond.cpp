/*
 * Decides whether a condition waits until it is true or passes its result to a next step that
 * reads it; Prepare settles this before DecideNext runs.
 */
#include "core/engine/step_cond.h"

#include "core/engine/all_steps.h"
#include "core/engine/step_program.h"

namespace sheetline {

void TStepCond::Prepare(TStepValue& context) {
  TStepDouble::Prepare(context);
  const TStepBasic* next = Steps ? StepAt(*Steps, NextIndex()) : nullptr;
  WaitUntilTrue = !(next && next->ReadsCondition());
}

int TStepCond::DecideNext(TStepValue& context) {
  if (WaitUntilTrue && CanWaitInDriver()) {
    if (context.Program) context.Program->ResetEvent();
    context.Condition = WaitInDriver(context);
    return NextIndex();
  }
  context.Condition = Test(context);
  // Returning Index keeps the program on this line, so the test runs again.
  return (context.Condition || !WaitUntilTrue) ? NextIndex() : Index;
}

}  // namespace sheetline
