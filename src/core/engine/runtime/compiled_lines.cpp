#include "core/engine/runtime/compiled_lines.h"

#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/name_index.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/calc_operators.h"
#include "core/engine/steps/flow_steps.h"
#include "core/engine/steps/param_steps.h"
#include "core/engine/steps/step_cond.h"

namespace sheetline {
namespace {

// The pieces below are put together in pairs (RunOn): each is small and is inlined
// into the pair, so that running a line costs no call of its own.
#define SHEETLINE_INLINE [[gnu::always_inline]] inline

// --- What the steps' Prepare does on arrival ---

void PrepareStep(const TInstruction& self, TStepValue& context) { self.Step->Prepare(context); }

SHEETLINE_INLINE void PrepareNothing(const TInstruction&, TStepValue&) {}

SHEETLINE_INLINE void PrepareCleared(const TInstruction&, TStepValue& context) {
  context.Value = 0;
  context.Reference = 0;
}

SHEETLINE_INLINE void PrepareNumber(const TInstruction& self, TStepValue& context) {
  context.Reference = 0;
  context.Value = self.Number->load();
}

SHEETLINE_INLINE void PrepareCalculation(const TInstruction& self, TStepValue& context) {
  PrepareNumber(self, context);
  context.Target = self.Target;
}

// The step keeps whether it waits too, for a program that runs it step by step.
SHEETLINE_INLINE void KeepWaitUntilTrue(const TInstruction& self) {
  std::atomic<bool>& waits = static_cast<TStepCond*>(self.Step)->WaitUntilTrue;
  if (waits.load(std::memory_order_relaxed) != self.WaitUntilTrue) waits = self.WaitUntilTrue;
}

SHEETLINE_INLINE void PrepareCondition(const TInstruction& self, TStepValue& context) {
  PrepareCalculation(self, context);
  KeepWaitUntilTrue(self);
}

SHEETLINE_INLINE void PrepareTestCondition(const TInstruction& self, TStepValue& context) {
  PrepareNumber(self, context);
  KeepWaitUntilTrue(self);
}

// --- What the steps' Execute does ---

int ExecuteStep(const TInstruction& self, TStepValue& context) { return self.Step->Execute(context); }

SHEETLINE_INLINE int ExecuteNext(const TInstruction& self, TStepValue&) { return self.Next; }

// A line without a step runs nothing and keeps the program where it is.
SHEETLINE_INLINE int ExecuteStay(const TInstruction& self, TStepValue&) { return self.Index; }

SHEETLINE_INLINE int ExecuteJump(const TInstruction& self, TStepValue&) { return self.Jump; }

SHEETLINE_INLINE int ExecuteJumpIfTrue(const TInstruction& self, TStepValue& context) {
  return context.Condition ? self.Jump : self.Next;
}

SHEETLINE_INLINE int ExecuteJumpIfFalse(const TInstruction& self, TStepValue& context) {
  return context.Condition ? self.Next : self.Jump;
}

template <std::size_t Op>
SHEETLINE_INLINE int ExecuteCalculation(const TInstruction& self, TStepValue& context) {
  const double value = kCalcOperators[Op].Apply(self.Storage->load(), context.Value);
  *self.Storage = value;
  context.Condition = value != 0;
  return self.Next;
}

template <std::size_t Op>
SHEETLINE_INLINE int ExecuteCondition(const TInstruction& self, TStepValue& context) {
  context.Condition = kCompareOperators[Op].Holds(self.Storage->load() - context.Value);
  return (context.Condition || !self.WaitUntilTrue) ? self.Next : self.Index;
}

// A condition of its own test that only sets the flag: it never waits.
SHEETLINE_INLINE int ExecuteTest(const TInstruction& self, TStepValue& context) {
  context.Condition = static_cast<TStepCond*>(self.Step)->Test(context);
  return self.Next;
}

// The conditional jump after a calculation or condition, run in the same call: the most
// frequent pair of lines, a loop's count and its way back, costs one call, not two.
enum class TThenJump { No, IfTrue, IfFalse };

template <TInstruction::TExecute Execute, TThenJump Then>
SHEETLINE_INLINE int ExecuteThenJump(const TInstruction& self, TStepValue& context) {
  const int next = Execute(self, context);
  if constexpr (Then == TThenJump::No) {
    return next;
  } else {
    // A condition before a conditional jump only sets the flag, and the jump never
    // goes back to the line itself (ThenJumpAfter): the line never keeps the program.
    return context.Condition == (Then == TThenJump::IfTrue) ? self.Jump : self.Otherwise;
  }
}

// A tail call to the next line: the compiler makes it a jump, so that a run of pure
// lines is one straight path; and as the line calls nothing else, it saves no
// registers either. Without that (a build for debugging) the run is as deep as
// `left`, which the program bounds. `MayStay`: the line may keep the program on it.
template <TInstruction::TPrepare Prepare, TInstruction::TExecute Execute, bool MayStay>
int RunOn(const TInstruction& self, TStepValue& context, TPureRun& run, int left) {
  Prepare(self, context);
  const int next = Execute(self, context);
  --left;
  if ((MayStay && next == self.Index) || left == 0 || static_cast<unsigned>(next) >= run.Count || !run.Code[next].Pure)
      [[unlikely]] {
    run.Last = self.Index;
    run.Left = left;
    return next;
  }
  // The line after is found from this one's address, not from its number: else each
  // line would wait for the number to be loaded before its own fields could be, and a
  // loop's rounds would be as slow as that chain of loads. A call of its own in each
  // branch: one address chosen from the two would become a select, which waits for both.
  if (next == self.Index + 1) [[likely]] {
    const TInstruction& arrived = (&self)[1];
    return arrived.RunOn(arrived, context, run, left);
  }
  const TInstruction& arrived = run.Code[next];
  return arrived.RunOn(arrived, context, run, left);
}

template <TInstruction::TPrepare Prepare, TInstruction::TExecute Execute, bool MayStay = true>
void Use(TInstruction& in) {
  in.Prepare = Prepare;
  in.Execute = Execute;
  in.RunOn = RunOn<Prepare, Execute, MayStay>;
}

// The instruction of the operator `op` of the table: one per operator, made by the
// compiler, so that the arithmetic is no call of its own.
template <TThenJump Then, std::size_t... Op>
void UseCalculation(TInstruction& in, int op, std::index_sequence<Op...>) {
  ((op == static_cast<int>(Op) && kCalcOperators[Op].Apply
        ? Use<PrepareCalculation, ExecuteThenJump<ExecuteCalculation<Op>, Then>, false>(in)
        : void()),
   ...);
}

template <TThenJump Then, std::size_t... Op>
void UseCondition(TInstruction& in, int op, std::index_sequence<Op...>) {
  ((op == static_cast<int>(Op)
        ? Use<PrepareCondition, ExecuteThenJump<ExecuteCondition<Op>, Then>, Then == TThenJump::No>(in)
        : void()),
   ...);
}

// `use` with the kind of jump to run after the line, known to the compiler.
template <class TUse>
void WithThenJump(TThenJump then, TUse use) {
  switch (then) {
    case TThenJump::No:
      use(std::integral_constant<TThenJump, TThenJump::No>());
      return;
    case TThenJump::IfTrue:
      use(std::integral_constant<TThenJump, TThenJump::IfTrue>());
      return;
    case TThenJump::IfFalse:
      use(std::integral_constant<TThenJump, TThenJump::IfFalse>());
      return;
  }
}

// The conditional jump on the line after `in`, made already, that `in` may run itself:
// its lines follow each other and the jump stays within the program. A jump back to
// `in` itself is left on its line: a line that goes to itself stays there, and waits
// the program's interval, where the loop through the jump's line runs on.
TThenJump ThenJumpAfter(const TInstruction& in, const std::vector<TInstruction>& code) {
  if (in.Next != in.Index + 1 || static_cast<std::size_t>(in.Next) >= code.size()) return TThenJump::No;
  const TInstruction& jump = code[static_cast<std::size_t>(in.Next)];
  if (jump.Jump == in.Index || jump.Next == in.Index) return TThenJump::No;
  if (jump.Execute == ExecuteJumpIfTrue) return TThenJump::IfTrue;
  if (jump.Execute == ExecuteJumpIfFalse) return TThenJump::IfFalse;
  return TThenJump::No;
}

// A parameter by name: false when there is none or the one found keeps no number of
// its own, which the step's own code handles (it reads as 0).
bool ResolveParameter(TInstruction& in, const TNameIndex& names, TAllSteps& steps, std::string_view name) {
  in.Target = StepAt(steps, names.Parameter(name));
  auto* number = dynamic_cast<TStepDouble*>(in.Target);
  if (!number) return false;
  in.Storage = &number->StepNumber.Value;
  return true;
}

bool CompileCalculation(TInstruction& in, const TNameIndex& names, TAllSteps& steps, TThenJump then) {
  auto& calc = static_cast<TStepCalc&>(*in.Step);
  const TCalcValue& formula = *calc.Formula.Get();
  // "Push" and "Pop" may stop the program on a full stack.
  if (!kCalcOperators[formula.OpIndex].Apply || !ResolveParameter(in, names, steps, formula.ParamName)) return false;
  WithThenJump(then, [&](auto jump) {
    UseCalculation<decltype(jump)::value>(in, formula.OpIndex, std::make_index_sequence<std::size(kCalcOperators)>());
  });
  return true;
}

// A condition waits on its line unless the line after it reads its flag.
bool WaitsOnItsLine(const TInstruction& in, TAllSteps& steps) {
  const TStepBasic* next = StepAt(steps, in.Next);
  return !(next && next->ReadsCondition());
}

bool CompileCondition(TInstruction& in, const TNameIndex& names, TAllSteps& steps, TThenJump then) {
  auto& condition = static_cast<TStepParamCondition&>(*in.Step);
  const TCalcValue& formula = *condition.Formula.Get();
  if (!ResolveParameter(in, names, steps, formula.ParamName)) return false;
  in.WaitUntilTrue = WaitsOnItsLine(in, steps);
  WithThenJump(then, [&](auto jump) {
    UseCondition<decltype(jump)::value>(in, formula.OpIndex, std::make_index_sequence<std::size(kCompareOperators)>());
  });
  return true;
}

// Only as a flag: a wait stays the step's own, which may wait inside the card driver.
bool CompileTestCondition(TInstruction& in, TAllSteps& steps, TThenJump then) {
  in.WaitUntilTrue = WaitsOnItsLine(in, steps);
  if (in.WaitUntilTrue) return false;
  WithThenJump(then, [&](auto jump) {
    Use<PrepareTestCondition, ExecuteThenJump<ExecuteTest, decltype(jump)::value>, false>(in);
  });
  return true;
}

// Jumps within the executing program; those that act on another program, or on one
// by a program command, stay the step's own.
bool CompileJump(TInstruction& in, const TNameIndex& names) {
  const TJumpTarget& jump = static_cast<const TStepGoto&>(*in.Step).JumpTarget();
  if (!jump.ProgName.empty()) return false;
  if (jump.Relative) {
    in.Jump = RelativePosition(in.Index, jump.Offset);
  } else {
    in.Jump = names.JumpTarget(jump.Target);
    if (in.Jump < 0 && IsProgramCommand(jump.Target)) return false;
    if (in.Jump < 0) in.Jump = in.Next;
  }
  in.Jumps = true;
  switch (in.Step->CompiledForm()) {
    case TCompiledForm::JumpIfTrue:
      Use<PrepareNothing, ExecuteJumpIfTrue>(in);
      break;
    case TCompiledForm::JumpIfFalse:
      Use<PrepareNothing, ExecuteJumpIfFalse>(in);
      break;
    default:
      Use<PrepareNothing, ExecuteJump>(in);
  }
  return true;
}

// The number of a line of a number step's class. One taken from the stack is left to
// the step's own code: a pop takes the stack's lock.
bool TakeNumber(TInstruction& in) {
  const TStepNumber& number = static_cast<const TStepDouble*>(in.Step)->StepNumber;
  if (number.FromStack) return false;
  in.Number = &number.Value;
  return true;
}

// The step's own code runs where its command's form is none of the compiled ones; the
// command table says which class each form's lines are.
bool CompilePlain(TInstruction& in, const TNameIndex& names, TAllSteps& steps, const std::vector<TInstruction>& code) {
  switch (in.Step->CompiledForm()) {
    case TCompiledForm::PassedOver:
      Use<PrepareCleared, ExecuteNext>(in);
      return true;
    case TCompiledForm::ProgramHeader:
      Use<PrepareNothing, ExecuteNext>(in);
      return true;
    case TCompiledForm::Number:
      if (!TakeNumber(in)) return false;
      Use<PrepareNumber, ExecuteNext>(in);
      return true;
    case TCompiledForm::Calculation:
    case TCompiledForm::Condition:
    case TCompiledForm::TestCondition: {
      // Such a line goes on to its next line, which is never itself.
      if (!TakeNumber(in) || in.Next == in.Index) return false;
      const TThenJump then = ThenJumpAfter(in, code);
      if (then != TThenJump::No) {
        const TInstruction& jump = code[static_cast<std::size_t>(in.Next)];
        in.Jumps = true;
        in.Jump = jump.Jump;
        in.Otherwise = jump.Next;
      }
      switch (in.Step->CompiledForm()) {
        case TCompiledForm::Calculation:
          return CompileCalculation(in, names, steps, then);
        case TCompiledForm::Condition:
          return CompileCondition(in, names, steps, then);
        default:
          return CompileTestCondition(in, steps, then);
      }
    }
    case TCompiledForm::Jump:
    case TCompiledForm::JumpIfTrue:
    case TCompiledForm::JumpIfFalse:
      return CompileJump(in, names);
    case TCompiledForm::OwnCode:
      return false;
  }
  return false;
}

// Where a jump to `target` may land instead: past a label whose only work, clearing the
// value and the reference, the line after it does again as it is prepared. A loop's
// round then costs one call less.
int PastLabel(const std::vector<TInstruction>& code, int target) {
  if (target < 0 || static_cast<std::size_t>(target) >= code.size()) return target;
  const TInstruction& label = code[static_cast<std::size_t>(target)];
  if (label.Prepare != PrepareCleared || label.Execute != ExecuteNext || label.Next != target + 1 ||
      static_cast<std::size_t>(label.Next) >= code.size())
    return target;
  const TInstruction& after = code[static_cast<std::size_t>(label.Next)];
  const bool clears_again = after.Prepare == PrepareNumber || after.Prepare == PrepareCalculation ||
                            after.Prepare == PrepareCondition || after.Prepare == PrepareTestCondition;
  return after.Pure && clears_again ? label.Next : target;
}

}  // namespace

TCompiledLines::TCompiledLines(TAllSteps& steps) : MadeAt(steps.Changes()) {
  const std::shared_ptr<const TNameIndex> index = steps.Names();
  const TNameIndex& names = *index;
  Code.resize(static_cast<std::size_t>(steps.Count()));
  // From the last line up, so that a line finds the one after it made.
  for (int i = steps.Count() - 1; i >= 0; --i) {
    TInstruction& in = Code[static_cast<std::size_t>(i)];
    in.Step = steps.Line(i).Step.get();
    in.Index = i;
    in.Next = in.Step ? in.Step->NextIndex() : i + 1;
    in.Pure = in.Step && CompilePlain(in, names, steps, Code);
    if (in.Pure) continue;
    in = TInstruction{.Step = in.Step, .Index = i, .Next = in.Next};
    if (in.Step)
      Use<PrepareStep, ExecuteStep>(in);
    else
      Use<PrepareNothing, ExecuteStay>(in);
  }
  // Not onto the jumping line itself, which would then stay where the loop runs on.
  for (TInstruction& in : Code) {
    if (!in.Jumps) continue;
    const int past = PastLabel(Code, in.Jump);
    if (past != in.Index) in.Jump = past;
  }
}

}  // namespace sheetline
