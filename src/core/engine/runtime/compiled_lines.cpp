#include "core/engine/runtime/compiled_lines.h"

#include <iterator>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/calc_operators.h"
#include "core/engine/steps/flow_steps.h"
#include "core/engine/steps/param_steps.h"

namespace sheetline {
namespace {

// What the lines' names stand for, each the first line of that name, as the cached
// lookups of the steps find them.
struct TNames {
  explicit TNames(const TAllSteps& steps) {
    for (int i = 0; i < steps.Count(); ++i) {
      const TStepBasic* step = steps.Line(i).Step.get();
      if (!step) continue;
      // An empty name too: a jump without a target lands on the first line without one.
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

// The pieces below are put together in pairs (PrepareAndExecute): each is small and
// is inlined into the pair, so that running a line costs one call.
#define SHEETLINE_INLINE [[gnu::always_inline]] inline

// --- What the steps' Prepare does on arrival ---

void PrepareStep(const TInstruction& self, TStepValue& context) { self.Step->Prepare(context); }

SHEETLINE_INLINE void PrepareNothing(const TInstruction&, TStepValue&) {}

SHEETLINE_INLINE void PrepareCleared(const TInstruction&, TStepValue& context) {
  context.Value = 0;
  context.Reference = 0;
}

// Lines of a number step's class only: the step's number is at a fixed place from it.
SHEETLINE_INLINE void PrepareNumber(const TInstruction& self, TStepValue& context) {
  const TStepNumber& number = static_cast<const TStepDouble*>(self.Step)->StepNumber;
  context.Reference = 0;
  if (!number.FromStack.load(std::memory_order_relaxed))
    context.Value = number.Value;
  else
    context.Value = context.Program ? context.Program->PopValue() : 0;
}

SHEETLINE_INLINE void PrepareCalculation(const TInstruction& self, TStepValue& context) {
  PrepareNumber(self, context);
  context.Target = self.Target;
}

SHEETLINE_INLINE void PrepareCondition(const TInstruction& self, TStepValue& context) {
  PrepareCalculation(self, context);
  // The step keeps it too, for a program that runs it step by step.
  std::atomic<bool>& waits = static_cast<TStepCond*>(self.Step)->WaitUntilTrue;
  if (waits.load(std::memory_order_relaxed) != self.WaitUntilTrue) waits = self.WaitUntilTrue;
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
  const double value = kCalcOperators[Op].Apply(self.Storage ? self.Storage->load() : 0, context.Value);
  if (self.Storage) *self.Storage = value;
  context.Condition = value != 0;
  return self.Next;
}

template <std::size_t Op>
SHEETLINE_INLINE int ExecuteCondition(const TInstruction& self, TStepValue& context) {
  context.Condition = self.Storage && kCompareOperators[Op].Holds(self.Storage->load() - context.Value);
  return (context.Condition || !self.WaitUntilTrue) ? self.Next : self.Index;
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
    // A condition before a conditional jump only sets the flag; were it to wait, the
    // program stays on it.
    if (next == self.Index) return next;
    return context.Condition == (Then == TThenJump::IfTrue) ? self.Jump : self.Otherwise;
  }
}

template <TInstruction::TPrepare Prepare, TInstruction::TExecute Execute>
int PrepareAndExecute(const TInstruction& self, TStepValue& context) {
  Prepare(self, context);
  return Execute(self, context);
}

template <TInstruction::TPrepare Prepare, TInstruction::TExecute Execute>
void Use(TInstruction& in) {
  in.Prepare = Prepare;
  in.Execute = Execute;
  in.Run = PrepareAndExecute<Prepare, Execute>;
}

// The instruction of the operator `op` of the table: one per operator, made by the
// compiler, so that the arithmetic is no call of its own.
template <TThenJump Then, std::size_t... Op>
void UseCalculation(TInstruction& in, int op, std::index_sequence<Op...>) {
  ((op == static_cast<int>(Op) && kCalcOperators[Op].Apply
        ? Use<PrepareCalculation, ExecuteThenJump<ExecuteCalculation<Op>, Then>>(in)
        : void()),
   ...);
}

template <TThenJump Then, std::size_t... Op>
void UseCondition(TInstruction& in, int op, std::index_sequence<Op...>) {
  ((op == static_cast<int>(Op) ? Use<PrepareCondition, ExecuteThenJump<ExecuteCondition<Op>, Then>>(in) : void()),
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
// its lines follow each other and the jump stays within the program.
TThenJump ThenJumpAfter(const TInstruction& in, const std::vector<TInstruction>& code) {
  if (in.Next != in.Index + 1 || static_cast<std::size_t>(in.Next) >= code.size()) return TThenJump::No;
  const TInstruction& jump = code[static_cast<std::size_t>(in.Next)];
  if (jump.Run == PrepareAndExecute<PrepareNothing, ExecuteJumpIfTrue>) return TThenJump::IfTrue;
  if (jump.Run == PrepareAndExecute<PrepareNothing, ExecuteJumpIfFalse>) return TThenJump::IfFalse;
  return TThenJump::No;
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

bool CompileCalculation(TInstruction& in, const TNames& names, TAllSteps& steps, TThenJump then) {
  auto& calc = static_cast<TStepCalc&>(*in.Step);
  const TCalcValue& formula = *calc.Formula.Get();
  // "Push" and "Pop" may stop the program on a full stack.
  if (!kCalcOperators[formula.OpIndex].Apply || !ResolveParameter(in, names, steps, formula.ParamName)) return false;
  WithThenJump(then, [&](auto jump) {
    UseCalculation<decltype(jump)::value>(in, formula.OpIndex, std::make_index_sequence<std::size(kCalcOperators)>());
  });
  return true;
}

bool CompileCondition(TInstruction& in, const TNames& names, TAllSteps& steps, TThenJump then) {
  auto& condition = static_cast<TStepParamCondition&>(*in.Step);
  const TCalcValue& formula = *condition.Formula.Get();
  if (!ResolveParameter(in, names, steps, formula.ParamName)) return false;
  const TStepBasic* next = StepAt(steps, in.Next);
  in.WaitUntilTrue = !(next && next->ReadsCondition());
  WithThenJump(then, [&](auto jump) {
    UseCondition<decltype(jump)::value>(in, formula.OpIndex, std::make_index_sequence<std::size(kCompareOperators)>());
  });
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

// The step's own code runs where its command's form is none of the compiled ones; the
// command table says which class each form's lines are.
bool CompilePlain(TInstruction& in, const TNames& names, TAllSteps& steps, const std::vector<TInstruction>& code) {
  switch (in.Step->CompiledForm()) {
    case TCompiledForm::PassedOver:
      Use<PrepareCleared, ExecuteNext>(in);
      return true;
    case TCompiledForm::ProgramHeader:
      Use<PrepareNothing, ExecuteNext>(in);
      return true;
    case TCompiledForm::Number:
      Use<PrepareNumber, ExecuteNext>(in);
      return true;
    case TCompiledForm::Calculation:
    case TCompiledForm::Condition: {
      const TThenJump then = ThenJumpAfter(in, code);
      if (then != TThenJump::No) {
        const TInstruction& jump = code[static_cast<std::size_t>(in.Next)];
        in.Jumps = true;
        in.Jump = jump.Jump;
        in.Otherwise = jump.Next;
      }
      return in.Step->CompiledForm() == TCompiledForm::Calculation ? CompileCalculation(in, names, steps, then)
                                                                   : CompileCondition(in, names, steps, then);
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
  if (label.Run != PrepareAndExecute<PrepareCleared, ExecuteNext> || label.Next != target + 1 ||
      static_cast<std::size_t>(label.Next) >= code.size())
    return target;
  const TInstruction& after = code[static_cast<std::size_t>(label.Next)];
  const bool clears_again =
      after.Prepare == PrepareNumber || after.Prepare == PrepareCalculation || after.Prepare == PrepareCondition;
  return after.Pure && clears_again ? label.Next : target;
}

}  // namespace

TCompiledLines::TCompiledLines(TAllSteps& steps) : MadeAt(steps.Changes()) {
  const TNames names(steps);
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
  for (TInstruction& in : Code)
    if (in.Jumps) in.Jump = PastLabel(Code, in.Jump);
}

}  // namespace sheetline
