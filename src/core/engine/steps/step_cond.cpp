/*
 * Decides whether a condition holds the program on its line or just sets the flag for the jump
 * after it. Prepare makes that choice on arrival and DecideNext acts on it, so Prepare must run
 * first.
 */
#include "core/engine/steps/step_cond.h"

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/run_state.h"
#include "core/engine/runtime/step_program.h"

namespace sheetline {

void TStepCond::Prepare(TStepValue& context) {
  TStepDouble::Prepare(context);
  const TStepBasic* next = Steps ? StepAt(*Steps, NextIndex()) : nullptr;
  WaitUntilTrue = !(next && next->ReadsCondition());
}

int TStepCond::DecideNext(TStepValue& context) {
  if (WaitUntilTrue && CanWaitInDriver()) {
    const auto wait = [&](int event_fd, int timeout_ms) { return WaitInDriver(context, event_fd, timeout_ms); };
    const TWaitEnd end =
        context.Program ? context.Program->WaitInDriver(wait) : (wait(-1, -1) ? TWaitEnd::Done : TWaitEnd::Interrupted);
    // Left to an editor: the step runs again on the program's next cycle.
    if (end == TWaitEnd::LeftToEditor) return Index;
    // An interrupted wait clears the flag, and the program still moves on.
    context.Condition = end == TWaitEnd::Done;
    return NextIndex();
  }
  context.Condition = Test(context);
  return (context.Condition || !WaitUntilTrue) ? NextIndex() : Index;
}

}  // namespace sheetline
