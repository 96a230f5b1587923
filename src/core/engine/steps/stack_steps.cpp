/*
 * Runs the two commands that work on a program's number stack: one computes, the other tests. Each
 * has an operator table, and a formula stores a position in it, so parsing, the dialog and
 * execution all go by the same table. Prepare has already put the operand into the context when a
 * step executes; an operand of "Pop" therefore leaves the stack before the operator's own values
 * do.
 */
#include "core/engine/steps/stack_steps.h"

#include <cmath>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/formula_dialog.h"
#include "core/platform/services.h"

namespace sheetline {
namespace {

// The arithmetic takes the same table positions as the parameter calculations'.
TStackResult Arithmetic(int op, const TStackOperands& on) { return {Calculate(op, on.Y, on.X, nullptr).Value}; }

std::vector<std::string> Texts(const std::vector<TStackOperator>& table) {
  std::vector<std::string> texts;
  for (const TStackOperator& entry : table) texts.push_back(entry.Text);
  return texts;
}

}  // namespace

const std::vector<TStackOperator>& CalcStackOperators() {
  using O = const TStackOperands&;
  // The first four entries pass their own position to Calculate, and formulas hold positions in
  // this table, so its order matters. An operator that takes one value finds it in Y, and X stays
  // 0.
  static const std::vector<TStackOperator> table{
      {"+", {2, 0}, [](O on) { return Arithmetic(0, on); }},
      {"-", {2, 0}, [](O on) { return Arithmetic(1, on); }},
      {"*", {2, 0}, [](O on) { return Arithmetic(2, on); }},
      {"/", {2, 0}, [](O on) { return Arithmetic(3, on); }},
      {"+/-", {1, 0}, [](O on) { return TStackResult{-on.Y}; }},
      {"Swap",
       {2, 0},
       [](O on) {
         // X, the old top, goes back first and Execute then pushes Y above it: 1 below 2 becomes 2
         // below 1.
         if (on.Program) on.Program->PushValue(on.X);
         return TStackResult{on.Y};
       }},
      {"Dup",
       {1, 0},
       [](O on) {
         if (on.Program) on.Program->PushValue(on.Y);
         return TStackResult{on.Y};
       }},
      {"Push", {0, 1}, [](O on) { return TStackResult{on.Operand}; }},
      // Into the next line's number, not back onto the stack.
      {"PopNext",
       {1, 0},
       [](O on) {
         // A TStepDouble there keeps the number, and its Prepare loads it when the program
         // arrives, unless that step's own number is "Pop".
         if (on.Next) on.Next->SetValue(on.Y);
         return TStackResult{on.Y, false};
       }},
      {"Abs", {1, 0}, [](O on) { return TStackResult{std::fabs(on.Y)}; }},
      // The new top, left where it is.
      {"Rotate",
       {0, 1},
       [](O on) {
         if (!on.Program) return TStackResult{0, false};
         on.Program->PickValue(on.Operand);
         return TStackResult{on.Program->PeekValue(), false};
       }},
  };
  return table;
}

const std::vector<TStackOperator>& StackCondOperators() {
  // Test hands the position to Compare, so the order here must match the one Compare uses.
  static const std::vector<TStackOperator> table{
      {"<", {1, 1}}, {"<=", {1, 1}}, {"=", {1, 1}}, {"!=", {1, 1}}, {">=", {1, 1}}, {">", {1, 1}},
  };
  return table;
}

std::unique_ptr<TCalcSValue> TCalcSValue::ParseText(std::string_view text, const std::vector<TStackOperator>& table,
                                                    TStepNumber& number) {
  const std::vector<std::string_view> fields = FormulaFields(text);
  // A missing field reads as empty text. In "s Push 2.5000" field 1 is the operator and field 2
  // the operand.
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  auto formula = std::make_unique<TCalcSValue>();
  formula->OpIndex = OperatorIndex(Texts(table), field(1));
  formula->OpText = table[static_cast<std::size_t>(formula->OpIndex)].Text;
  number.Read(field(2));
  return formula;
}

std::string TCalcSValue::FormatText(const std::vector<TStackOperator>& table, const TStepNumber& number) const {
  std::string text = "s " + OpText;
  // The operand is written with four decimals whatever the step's GetDecimals returns, which is 0
  // for conditions.
  if (table[static_cast<std::size_t>(OpIndex)].Info.UsesOperand) text += " " + number.Text(4);
  return text;
}

bool StackFormulaDialog(const std::string& prompt, TSharedFormula<TCalcSValue>& formula,
                        const std::vector<TStackOperator>& table, TStepDouble& step) {
  TFormulaQuestion question = FormulaQuestion(TFormulaQuestion::TKind::Stack, prompt, Texts(table), step);
  for (const TStackOperator& op : table) {
    question.Takes.push_back(op.Info.Takes);
    question.UsesOperand.push_back(op.Info.UsesOperand != 0);
  }
  question.OpIndex = formula.Get()->OpIndex;
  if (!step.Dialogs().AskFormula(question)) return false;
  // A new formula replaces the old one as a whole, because a program thread may be reading the old
  // one at this moment.
  auto edited = std::make_unique<TCalcSValue>();
  edited->OpIndex = TakeAnswer(question, step);
  edited->OpText = table[static_cast<std::size_t>(edited->OpIndex)].Text;
  formula.Set(std::move(edited), step.ProgramsMayRun());
  return true;
}

int TStepCalcStack::Execute(TStepValue& context) {
  TStepProgram* p = context.Program;
  const TStackOperator& op = CalcStackOperators()[static_cast<std::size_t>(Formula.Get()->OpIndex)];
  auto pop = [&] { return p ? p->PopValue() : 0; };
  TStackOperands on{0, 0, context.Value, p, Steps ? StepAt(*Steps, NextIndex()) : nullptr};
  // The top must come off first: with 7 pushed before 2, X is 2 and Y is 7, and "-" gives 5.
  if (op.Info.Takes >= 2) on.X = pop();
  if (op.Info.Takes >= 1) on.Y = pop();
  const TStackResult result = op.Act(on);
  if (result.Push && p) p->PushValue(result.Value);
  // The flag follows the result even when it is not pushed, so "PopNext" of 0 clears it.
  context.Condition = result.Value != 0;
  return NextIndex();
}

void TStepCalcStack::SetParams(const std::string& text) {
  Formula.Set(TCalcSValue::ParseText(text, CalcStackOperators(), StepNumber), ProgramsMayRun());
}

bool TStepStackCondition::Test(TStepValue& context) {
  const int op = Formula.Get()->OpIndex;
  const bool pops = StackCondOperators()[static_cast<std::size_t>(op)].Info.Takes > 0;
  // With "s >= Pop" and 5 below 3 on the stack, Prepare has taken 3 as the operand, so 5 is popped
  // here and the test is 5 >= 3.
  const double top = pops && context.Program ? context.Program->PopValue() : 0;
  return Compare(op, top, context.Value);
}

void TStepStackCondition::SetParams(const std::string& text) {
  Formula.Set(TCalcSValue::ParseText(text, StackCondOperators(), StepNumber), ProgramsMayRun());
}

}  // namespace sheetline
