#include "core/engine/compiled_lines.h"

#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "core/engine/all_steps.h"
#include "core/engine/comment_steps.h"
#include "core/engine/flow_steps.h"
#include "core/engine/param_steps.h"
#include "core/engine/step_program.h"

namespace sheetline {
namespace {

// What the lines' names stand for, each the first line of that name, as the cached
// lookups of the steps find them.
struct TNames {
  explicit TNames(const TAllSteps& steps) {
    for (int i = 0; i < steps.Count(); ++i) {
      const TStepBasic* step = steps.Line(i).Step.get();
      if (!step || step->Id.empty()) continue;
      if (IsJumpTarget(step, step->Id)) JumpTargets.try_emplace(step->Id, i);
      if (IsParameter(*step)) Parameters.try_emplace(step->Id, i);
    }
  }
  static int Find(const std::unordered_map<std::string_view, int>& names, std::string_view name) {
    const auto found = names.find(name);
    return found == names.end() ? -1 : found->second;
  }

  std::unordered_map<std::string_view, int> JumpTargets;
  std::unordered_map<std::string_view, int> Parameters;
};

template <class TStep>
bool Is(const TStepBasic& step) {
  return typeid(step) == typeid(TStep);
}

// --- What the steps' Prepare does on arrival ---

void PrepareStep(const TInstruction& self, TStepValue& context) { self.Step->Prepare(context); }

void PrepareNothing(const TInstruction&, TStepValue&) {}

void PrepareCleared(const TInstruction&, TStepValue& context) {
  context.Value = 0;
  context.Reference = 0;
}

void PrepareNumber(const TInstruction& self, TStepValue& context) {
  context.Reference = 0;
  if (!self.Number->FromStack.load(std::memory_order_relaxed))
    context.Value = self.Number->Value;
  else
    context.Value = context.Program ? context.Program->PopValue() : 0;
}

void PrepareCalculation(const TInstruction& self, TStepValue& context) {
  PrepareNumber(self, context);
  context.Target = self.Target;
}

void PrepareCondition(const TInstruction& self, TStepValue& context) {
  PrepareCalculation(self, context);
  // The step keeps it too, for a program that runs it step by step.
  std::atomic<bool>& waits = static_cast<TStepCond*>(self.Step)->WaitUntilTrue;
  if (waits.load(std::memory_order_relaxed) != self.WaitUntilTrue) waits = self.WaitUntilTrue;
}

// --- What the steps' Execute does ---

int ExecuteStep(const TInstruction& self, TStepValue& context) { return self.Step->Execute(context); }

int ExecuteNext(const TInstruction& self, TStepValue&) { return self.Next; }

// A line without a step runs nothing and keeps the program where it is.
int ExecuteStay(const TInstruction& self, TStepValue&) { return self.Index; }

int ExecuteJump(const TInstruction& self, TStepValue&) { return self.Jump; }

int ExecuteJumpIfTrue(const TInstruction& self, TStepValue& context) {
  return context.Condition ? self.Jump : self.Next;
}

int ExecuteJumpIfFalse(const TInstruction& self, TStepValue& context) {
  return context.Condition ? self.Next : self.Jump;
}

int ExecuteCalculation(const TInstruction& self, TStepValue& context) {
  const double value = self.Calc(self.Storage ? self.Storage->load() : 0, context.Value);
  if (self.Storage) *self.Storage = value;
  context.Condition = value != 0;
  return self.Next;
}

int ExecuteCondition(const TInstruction& self, TStepValue& context) {
  context.Condition = self.Storage && self.Holds(self.Storage->load() - context.Value);
  return (context.Condition || !self.WaitUntilTrue) ? self.Next : self.Index;
}

// A parameter by name: false when the one found keeps no number of its own, which the
// step's own code handles.
bool ResolveParameter(TInstruction& in, const TNames& names, TAllSteps& steps, std::string_view name) {
  in.Target = StepAt(steps, TNames::Find(names.Parameters, name));
  auto* number = dynamic_cast<TStepDouble*>(in.Target);
  if (in.Target && !number) return false;
  in.Storage = number ? &number->StepNumber.Value : nullptr;
  return true;
}

bool CompileCalculation(TInstruction& in, const TNames& names, TAllSteps& steps) {
  auto& calc = static_cast<TStepCalc&>(*in.Step);
  const TCalcValue& formula = *calc.Formula.Get();
  in.Calc = CalcFunction(formula.OpIndex);
  // "Push" and "Pop" may stop the program on a full stack.
  if (!in.Calc || !ResolveParameter(in, names, steps, formula.ParamName)) return false;
  in.Number = &calc.StepNumber;
  in.Prepare = PrepareCalculation;
  in.Execute = ExecuteCalculation;
  return true;
}

bool CompileCondition(TInstruction& in, const TNames& names, TAllSteps& steps) {
  auto& condition = static_cast<TStepParamCondition&>(*in.Step);
  const TCalcValue& formula = *condition.Formula.Get();
  if (!ResolveParameter(in, names, steps, formula.ParamName)) return false;
  const TStepBasic* next = StepAt(steps, in.Next);
  in.WaitUntilTrue = !(next && next->ReadsCondition());
  in.Holds = CompareFunction(formula.OpIndex);
  in.Number = &condition.StepNumber;
  in.Prepare = PrepareCondition;
  in.Execute = ExecuteCondition;
  return true;
}

// Jumps within the executing program; those that act on another program, or on one
// by a program command, stay the step's own.
bool CompileJump(TInstruction& in, const TNames& names) {
  const TJumpTarget& jump = static_cast<const TStepGoto&>(*in.Step).JumpTarget();
  if (!jump.ProgName.empty()) return false;
  if (jump.Relative) {
    in.Jump = RelativePosition(in.Index, jump.Offset);
  } else {
    in.Jump = TNames::Find(names.JumpTargets, jump.Target);
    if (in.Jump < 0 && IsProgramCommand(jump.Target)) return false;
    if (in.Jump < 0) in.Jump = in.Next;
  }
  in.Prepare = PrepareNothing;
  if (Is<TStepIfTrueGoto>(*in.Step))
    in.Execute = ExecuteJumpIfTrue;
  else if (Is<TStepIfFalseGoto>(*in.Step))
    in.Execute = ExecuteJumpIfFalse;
  else
    in.Execute = ExecuteJump;
  return true;
}

// The step's own code runs where a line is none of the plain kinds.
bool CompilePlain(TInstruction& in, const TNames& names, TAllSteps& steps) {
  const TStepBasic& step = *in.Step;
  if (Is<TStepLabel>(step) || Is<TStepComment>(step) || Is<TStepProgComment>(step) ||
      Is<TStepBlockComment>(step)) {
    in.Prepare = PrepareCleared;
    in.Execute = ExecuteNext;
    return true;
  }
  if (Is<TStepProgram>(step)) {
    in.Prepare = PrepareNothing;
    in.Execute = ExecuteNext;
    return true;
  }
  if (Is<TStepDouble>(step)) {
    in.Number = &static_cast<const TStepDouble&>(step).StepNumber;
    in.Prepare = PrepareNumber;
    in.Execute = ExecuteNext;
    return true;
  }
  if (Is<TStepCalc>(step)) return CompileCalculation(in, names, steps);
  if (Is<TStepParamCondition>(step)) return CompileCondition(in, names, steps);
  if (Is<TStepGoto>(step) || Is<TStepIfTrueGoto>(step) || Is<TStepIfFalseGoto>(step)) return CompileJump(in, names);
  return false;
}

}  // namespace

TCompiledLines::TCompiledLines(TAllSteps& steps) : MadeAt(steps.Changes()) {
  const TNames names(steps);
  Code.resize(static_cast<std::size_t>(steps.Count()));
  for (int i = 0; i < steps.Count(); ++i) {
    TInstruction& in = Code[static_cast<std::size_t>(i)];
    in.Step = steps.Line(i).Step.get();
    in.Index = i;
    in.Next = in.Step ? in.Step->NextIndex() : i + 1;
    in.Pure = in.Step && CompilePlain(in, names, steps);
    if (in.Pure) continue;
    in = TInstruction{.Step = in.Step, .Index = i, .Next = in.Next};
    in.Prepare = in.Step ? PrepareStep : PrepareNothing;
    in.Execute = in.Step ? ExecuteStep : ExecuteStay;
  }
}

}  // namespace sheetline
