#include "core/station/command_table.h"

#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/comment_steps.h"
#include "core/engine/steps/component_steps.h"
#include "core/engine/steps/flow_steps.h"
#include "core/engine/steps/label_step.h"
#include "core/engine/steps/param_steps.h"
#include "core/engine/steps/post_msgs.h"
#include "core/engine/steps/stack_steps.h"
#include "core/io/io_steps.h"

namespace sheetline {
namespace {

template <class TStepClass>
void Register() {
  AvailableSteps().RegisterStep(std::make_unique<TStepClass>());
}

}  // namespace

// The order is the command index of every line the editor shows: never reorder, only
// add each command at its place.
void RegisterCommandTable() {
  if (AvailableSteps().Count() > 0) return;
  Register<TStepBlockComment>();     // ---         Comment for many programs
  Register<TStepProgComment>();      // --          Comment for one program
  Register<TStepComment>();          // -           Pure comment
  Register<TStepLabel>();            // Label       Place where to jump
  Register<TStepProgram>();          // Program     Program to run
  Register<TStepGoto>();             // Goto        Command to jump
  Register<TStepIfTrueGoto>();       // IfTrueGoto  Jump if previous condition true
  Register<TStepIfFalseGoto>();      // IfFalseGoto Jump if previous condition false
  Register<TStepRepeat>();           // Repeat      Repeat the program from start!
  Register<TStepPause>();            // Pause       Stop the program!
  Register<TStepRun>();              // Run         Continue the program!
  Register<TStepStart>();            // Start       Start and run the program!
  Register<TStepWait>();             // Wait        Waits choosen amount of seconds!
  Register<TStepCall>();             // Call        Subroutine to go
  Register<TStepDouble>();           // Double      Real number as a variable
  Register<TStepCondAInpOn>();       // CondAInpOn  True when selected input is on  (state).
  Register<TStepCondAInpOff>();      // CondAInpOff True when selected input is off (state).
  Register<TStepDoAOutOn>();         // DoAOutOn    Set selected output on (perm).
  Register<TStepDoAOutOff>();        // DoAOutOff   Set selected output off (perm).
  Register<TStepCondMeasureGT>();    // CondMeas>   True when measure is > chosen value
  Register<TStepCondMeasureLT>();    // CondMeas<   True when measure is < chosen value
  Register<TStepCondMove>();         // CondMove    True when line has gone this much forward(+) or backward(-)
  Register<TStepPost>();             // Post        Message to post
  Register<TStepCalc>();             // Calc        Operates to the parameter
  Register<TStepParamCondition>();   // ParamCond   Condition for parameter
  Register<TStepCalcStack>();        // CalcStack   Operates to the stack
  Register<TStepStackCondition>();   // StackCond   Condition for stack
  Register<TStepCalcParam>();        // CalcVParam  Operates to the VParam
  Register<TStepParamVCondition>();  // VParamCond  Condition for VParam
}

}  // namespace sheetline
