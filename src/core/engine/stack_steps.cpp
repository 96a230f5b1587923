/*
 * Runs the steps that calculate on a program's value stack and the conditions that compare its top
 * value with the line's number. A line's text is parsed into an operator index and a number; the
 * index picks a row of one of the two tables and, in a calculation, the case that runs. An edit or
 * a new text replaces the whole formula, so a step reads the index once and works from that.
 */
#include "core/engine/stack_steps.h"

#include <cmath>

#include "core/engine/all_steps.h"
#include "core/engine/formula_dialog.h"
#include "core/engine/step_program.h"
#include "core/platform/services.h"

namespace sheetline {
namespace {

// The values are positions in CalcStackOperators, so both lists must keep the same order. The
// first four must also match kCalcOperators, because Execute passes them on to Calculate.
enum TStackOp { kAdd, kSubtract, kMultiply, kDivide, kNegate, kSwap, kDup, kPush, kPopNext, kAbs, kRotate };

std::vector<std::string> Texts(const std::vector<TStackOperator>& table) {
  std::vector<std::string> texts;
  for (const TStackOperator& entry : table) texts.push_back(entry.Text);
  return texts;
}

}  // namespace

const std::vector<TStackOperator>& CalcStackOperators() {
  static const std::vector<TStackOperator> table{
      {"+", {2, 0}},   {"-", {2, 0}},    {"*", {2, 0}},       {"/", {2, 0}},   {"+/-", {1, 0}},    {"Swap", {2, 0}},
      {"Dup", {1, 0}}, {"Push", {0, 1}}, {"PopNext", {1, 0}}, {"Abs", {1, 0}}, {"Rotate", {0, 1}},
  };
  return table;
}

const std::vector<TStackOperator>& StackCondOperators() {
  static const std::vector<TStackOperator> table{
      {"<", {1, 1}}, {"<=", {1, 1}}, {"=", {1, 1}}, {"!=", {1, 1}}, {">=", {1, 1}}, {">", {1, 1}},
  };
  return table;
}

// Field 0, the leading "s", is skipped: "s Push 5" gives index 7 and hands "5" to the number. A
// missing field reads as empty, and an unknown operator becomes row 0, "+".
std::unique_ptr<TCalcSValue> TCalcSValue::ParseText(std::string_view text, const std::vector<TStackOperator>& table,
                                                    TStepNumber& number) {
  const std::vector<std::string_view> fields = FormulaFields(text);
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  auto formula = std::make_unique<TCalcSValue>();
  formula->OpIndex = OperatorIndex(Texts(table), field(1));
  formula->OpText = table[static_cast<std::size_t>(formula->OpIndex)].Text;
  number.Read(field(2));
  return formula;
}

std::string TCalcSValue::FormatText(const std::vector<TStackOperator>& table, const TStepNumber& number) const {
  std::string text = "s " + OpText;
  if (table[static_cast<std::size_t>(OpIndex)].Info.UsesOperand) text += " " + number.Text(4);
  return text;
}

bool StackFormulaDialog(const std::string& prompt, TSharedFormula<TCalcSValue>& formula,
                        const std::vector<TStackOperator>& table, TStepDouble& step) {
  TFormulaQuestion question = FormulaQuestion(TFormulaQuestion::TKind::Stack, prompt, Texts(table), step);
  question.OpIndex = formula.Get()->OpIndex;
  if (!DialogService().AskFormula(question)) return false;
  auto edited = std::make_unique<TCalcSValue>();
  edited->OpIndex = TakeAnswer(question, step);
  edited->OpText = table[static_cast<std::size_t>(edited->OpIndex)].Text;
  formula.Set(std::move(edited), step.ProgramsMayRun());
  return true;
}

int TStepCalcStack::Execute(TStepValue& context) {
  TStepProgram* p = context.Program;
  const int op = Formula.Get()->OpIndex;
  const int takes = CalcStackOperators()[static_cast<std::size_t>(op)].Info.Takes;
  auto pop = [&] { return p ? p->PopValue() : 0; };
  double x = 0;
  double y = 0;
  // The top goes to x and the value under it to y: with 8 pushed before 2, "-" gives 8 - 2 = 6.
  // One-value operators find the top in y.
  if (takes >= 2) x = pop();
  if (takes >= 1) y = pop();
  double r = 0;
  bool push = true;
  switch (op) {
    case kAdd:
    case kSubtract:
    case kMultiply:
    case kDivide:
      // The same table positions as the parameter calculations' arithmetic.
      r = Calculate(op, y, x, nullptr).Value;
      break;
    case kNegate:
      r = -y;
      break;
    case kSwap:
      // With y pushed after the switch, the former lower value ends on top.
      if (p) p->PushValue(x);
      r = y;
      break;
    case kDup:
      if (p) p->PushValue(y);
      r = y;
      break;
    case kPush:
      r = context.Value;
      break;
    case kPopNext:
      r = y;
      push = false;
      // The next line gets the popped value before it runs, and nothing goes back on the stack.
      if (TStepBasic* next = Steps ? StepAt(*Steps, NextIndex()) : nullptr) next->SetValue(r);
      break;
    case kAbs:
      r = std::fabs(y);
      break;
    case kRotate:
      push = false;
      if (p) {
        // The stack is rearranged in place, so the new top is only read for the condition, not
        // pushed again.
        p->PickValue(context.Value);
        r = p->PeekValue();
      }
      break;
  }
  if (push && p) p->PushValue(r);
  context.Condition = r != 0;
  return NextIndex();
}

void TStepCalcStack::SetParams(const std::string& text) {
  Formula.Set(TCalcSValue::ParseText(text, CalcStackOperators(), StepNumber), ProgramsMayRun());
}

bool TStepStackCondition::Test(TStepValue& context) {
  const int op = Formula.Get()->OpIndex;
  const bool pops = StackCondOperators()[static_cast<std::size_t>(op)].Info.Takes > 0;
  // The test uses up the value: with 5 on top and the number 8, "<" checks 5 - 8 = -3 and holds.
  const double top = pops && context.Program ? context.Program->PopValue() : 0;
  return Compare(op, top, context.Value);
}

void TStepStackCondition::SetParams(const std::string& text) {
  Formula.Set(TCalcSValue::ParseText(text, StackCondOperators(), StepNumber), ProgramsMayRun());
}

}  // namespace sheetline
