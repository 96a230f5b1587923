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

template <class TStepClass, class... TBound>
void Register(TAvailableSteps& registry, TBound&... bound) {
  registry.RegisterStep(std::make_unique<TStepClass>(bound...));
}

}  // namespace

// The order is the command index of every line the editor shows: never reorder, only
// add each command at its place.
void RegisterCommandTable(TAvailableSteps& r, TStationIo& io, TPostMsgs& posts) {
  Register<TStepBlockComment>(r);       // ---         Comment for many programs
  Register<TStepProgComment>(r);        // --          Comment for one program
  Register<TStepComment>(r);            // -           Pure comment
  Register<TStepLabel>(r);              // Label       Place where to jump
  Register<TStepProgram>(r);            // Program     Program to run
  Register<TStepGoto>(r);               // Goto        Command to jump
  Register<TStepIfTrueGoto>(r);         // IfTrueGoto  Jump if previous condition true
  Register<TStepIfFalseGoto>(r);        // IfFalseGoto Jump if previous condition false
  Register<TStepRepeat>(r);             // Repeat      Repeat the program from start!
  Register<TStepPause>(r);              // Pause       Stop the program!
  Register<TStepRun>(r);                // Run         Continue the program!
  Register<TStepStart>(r);              // Start       Start and run the program!
  Register<TStepWait>(r);               // Wait        Waits choosen amount of seconds!
  Register<TStepCall>(r);               // Call        Subroutine to go
  Register<TStepDouble>(r);             // Double      Real number as a variable
  Register<TStepCondAInpOn>(r, io);     // CondAInpOn  True when selected input is on  (state).
  Register<TStepCondAInpOff>(r, io);    // CondAInpOff True when selected input is off (state).
  Register<TStepDoAOutOn>(r, io);       // DoAOutOn    Set selected output on (perm).
  Register<TStepDoAOutOff>(r, io);      // DoAOutOff   Set selected output off (perm).
  Register<TStepCondMeasureGT>(r, io);  // CondMeas>   True when measure is > chosen value
  Register<TStepCondMeasureLT>(r, io);  // CondMeas<   True when measure is < chosen value
  Register<TStepCondMove>(r, io);       // CondMove    True when line has gone this much forward(+) or backward(-)
  Register<TStepPost>(r, posts);        // Post        Message to post
  Register<TStepCalc>(r);               // Calc        Operates to the parameter
  Register<TStepParamCondition>(r);     // ParamCond   Condition for parameter
  Register<TStepCalcStack>(r);          // CalcStack   Operates to the stack
  Register<TStepStackCondition>(r);     // StackCond   Condition for stack
  Register<TStepCalcParam>(r);          // CalcVParam  Operates to the VParam
  Register<TStepParamVCondition>(r);    // VParamCond  Condition for VParam
}

}  // namespace sheetline
