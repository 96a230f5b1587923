/*
 * Builds one station's command registry from a constant table. Each row pairs the facts of a
 * command with a function that makes its step, and registration walks the rows in order, so a
 * row's place becomes the command's index: "---" is 0, "Label" 3 and "Goto" 5. The three maker
 * templates differ only in what they hand to a step's constructor: nothing, the station's I/O or
 * its messages.
 */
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

using TMake = std::unique_ptr<TStepBasic>(TStationIo& io, TPostMsgs& posts);

// Makers share one signature so that a plain function pointer can hold any of them in a constexpr
// table; the parameters this one has no use for stay unnamed.
template <class TStepClass>
std::unique_ptr<TStepBasic> Plain(TStationIo&, TPostMsgs&) {
  return std::make_unique<TStepClass>();
}
// The step gets the station's own I/O, so its commands act on that station's card and no other's.
template <class TStepClass>
std::unique_ptr<TStepBasic> OnIo(TStationIo& io, TPostMsgs&) {
  return std::make_unique<TStepClass>(io);
}
template <class TStepClass>
std::unique_ptr<TStepBasic> OnPosts(TStationIo&, TPostMsgs& posts) {
  return std::make_unique<TStepClass>(posts);
}

// Step class and index belong together: the program checker notes by index which prototypes are
// jumps, posts or component steps, and then uses static_cast on a line's step on the strength of
// that note.
struct TCommandRow {
  // The keyword is more than display text: the program checker compares it with "Repeat", "Pause",
  // "Run" and "Start", and casts a "Repeat" or "Pause" step to TStepGoto.
  TCommandInfo Info;
  TMake* Make;
};

using enum TCompiledForm;

// Everything the station knows of a command, a row each. The order is the command
// index of every line the editor shows: never reorder, only add each command at its place.
constexpr TCommandRow kCommands[] = {
    {{"---", "Comment for many programs", PassedOver}, Plain<TStepBlockComment>},
    {{"--", "Comment for one program", PassedOver}, Plain<TStepProgComment>},
    {{"-", "Pure comment", PassedOver}, Plain<TStepComment>},
    {{"Label", "Place where to jump", PassedOver}, Plain<TStepLabel>},
    {{"Program", "Program to run", ProgramHeader}, Plain<TStepProgram>},
    {{"Goto", "Command to jump", Jump}, Plain<TStepGoto>},
    {{"IfTrueGoto", "Jump if previous condition true", JumpIfTrue}, Plain<TStepIfTrueGoto>},
    {{"IfFalseGoto", "Jump if previous condition false", JumpIfFalse}, Plain<TStepIfFalseGoto>},
    {{"Repeat", "Repeat the program from start!", OwnCode}, Plain<TStepRepeat>},
    {{"Pause", "Stop the program!", OwnCode}, Plain<TStepPause>},
    {{"Run", "Continue the program!", OwnCode}, Plain<TStepRun>},
    {{"Start", "Start and run the program!", OwnCode}, Plain<TStepStart>},
    {{"Wait", "Waits choosen amount of seconds!", OwnCode}, Plain<TStepWait>},
    {{"Call", "Subroutine to go", OwnCode}, Plain<TStepCall>},
    {{"Double", "Real number as a variable", Number}, Plain<TStepDouble>},
    {{"CondAInpOn", "True when selected input is on  (state).", TestCondition}, OnIo<TStepCondAInpOn>},
    {{"CondAInpOff", "True when selected input is off (state).", TestCondition}, OnIo<TStepCondAInpOff>},
    {{"DoAOutOn", "Set selected output on (perm).", OwnCode}, OnIo<TStepDoAOutOn>},
    {{"DoAOutOff", "Set selected output off (perm).", OwnCode}, OnIo<TStepDoAOutOff>},
    {{"CondMeas>", "True when measure is > chosen value", TestCondition}, OnIo<TStepCondMeasureGT>},
    {{"CondMeas<", "True when measure is < chosen value", TestCondition}, OnIo<TStepCondMeasureLT>},
    {{"CondMove", "True when line has gone this much forward(+) or backward(-)", OwnCode}, OnIo<TStepCondMove>},
    {{"Post", "Message to post", OwnCode}, OnPosts<TStepPost>},
    {{"Calc", "Operates to the parameter", Calculation}, Plain<TStepCalc>},
    {{"ParamCond", "Condition for parameter", Condition}, Plain<TStepParamCondition>},
    {{"CalcStack", "Operates to the stack", OwnCode}, Plain<TStepCalcStack>},
    {{"StackCond", "Condition for stack", OwnCode}, Plain<TStepStackCondition>},
    {{"CalcVParam", "Operates to the VParam", OwnCode}, Plain<TStepCalcParam>},
    {{"VParamCond", "Condition for VParam", OwnCode}, Plain<TStepParamVCondition>},
};

}  // namespace

void RegisterCommandTable(TAvailableSteps& registry, TStationIo& io, TPostMsgs& posts) {
  // Each call makes new steps, so two machines share none. TMachine declares the I/O and the
  // messages before its registry, so they outlive it.
  for (const TCommandRow& row : kCommands) registry.RegisterStep(row.Info, row.Make(io, posts));
}

}  // namespace sheetline
