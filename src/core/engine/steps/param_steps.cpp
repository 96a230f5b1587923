/*
 * Calculates with and compares program parameters, which are steps found by name. SetParams and
 * the dialog both build a new TCalcValue and hand it over through Formula.Set, while the operand
 * goes into the step's own StepNumber. Prepare puts the parameter's step into context.Target, and
 * Execute or Test works on that, so Prepare has to run first.
 */
#include "core/engine/steps/param_steps.h"

#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/formula_dialog.h"
#include "core/platform/services.h"
#include "core/util/text_fields.h"

namespace sheetline {

std::unique_ptr<TCalcValue> TCalcValue::ParseText(std::string_view text, const std::vector<std::string>& table,
                                                  TStepNumber& number) {
  const std::vector<std::string_view> fields = FormulaFields(text);
  // A line that ends early gives empty fields instead of an index past the end.
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  auto formula = std::make_unique<TCalcValue>();
  formula->ParamName = Trim(field(1));
  formula->OpIndex = OperatorIndex(table, field(2));
  // Taken from the table rather than the input, so OpText and OpIndex name the same operator.
  formula->OpText = table[static_cast<std::size_t>(formula->OpIndex)];
  number.Read(field(3));
  return formula;
}

std::string TCalcValue::FormatText(bool with_operand, const TStepNumber& number) const {
  std::string text = "p " + ParamName + " " + OpText;
  if (with_operand) text += " " + number.Text(4);
  return text;
}

bool ParamFormulaDialog(const std::string& prompt, TSharedFormula<TCalcValue>& formula,
                        const std::vector<std::string>& table, TStepDouble& step) {
  const TCalcValue& current = *formula.Get();
  TFormulaQuestion question = FormulaQuestion(TFormulaQuestion::TKind::Parameter, prompt, table, step);
  question.Name = current.ParamName;
  question.OpIndex = current.OpIndex;
  if (!step.Dialogs().AskFormula(question)) return false;
  auto edited = std::make_unique<TCalcValue>();
  edited->ParamName = question.Name;  // as typed, blanks and all
  edited->OpIndex = TakeAnswer(question, step);
  edited->OpText = table[static_cast<std::size_t>(edited->OpIndex)];
  formula.Set(std::move(edited), step.ProgramsMayRun());
  return true;
}

void TStepCalc::Prepare(TStepValue& context) {
  TStepDouble::Prepare(context);
  context.Target = Formula.Get()->Find(Steps);
}

int TStepCalc::Execute(TStepValue& context) {
  TStepBasic* target = context.Target;
  // With no parameter found the calculation starts from 0, and Condition still follows its result.
  const TCalcResult result =
      Calculate(Formula.Get()->OpIndex, target ? target->GetValue() : 0, context.Value, context.Program);
  // Written even when the value stays the same, unlike a component's value, and this step does not
  // itself mark the list as modified.
  if (target && result.Write) target->SetValue(result.Value);
  context.Condition = result.Value != 0;
  return NextIndex();
}

std::string TStepCalc::GetParams() const {
  const auto formula = Formula.Get();
  return formula->FormatText(CalcTakesOperand(formula->OpIndex), StepNumber);
}

void TStepCalc::SetParams(const std::string& text) {
  Formula.Set(TCalcValue::ParseText(text, CalcOperators(), StepNumber), ProgramsMayRun());
}

void TStepParamCondition::Prepare(TStepValue& context) {
  TStepCond::Prepare(context);
  context.Target = Formula.Get()->Find(Steps);
}

bool TStepParamCondition::Test(TStepValue& context) {
  // A parameter that was not found makes the condition false whatever the operator.
  return context.Target && Compare(Formula.Get()->OpIndex, context.Target->GetValue(), context.Value);
}

void TStepParamCondition::SetParams(const std::string& text) {
  Formula.Set(TCalcValue::ParseText(text, CompareOperators(), StepNumber), ProgramsMayRun());
}

}  // namespace sheetline
