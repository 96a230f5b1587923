/*
 * Calculates with and compares the values of components on windows. Formula text or a dialog
 * answer becomes a new TCalcPValue that Formula.Set hands over; Prepare then resolves its
 * component into the context, and Execute or Test reads it from there, so Prepare has to come
 * first. The resolved value is cached inside the formula, and replacing the formula is therefore
 * what drops the cache. Without a component, calculations go on with 0 and conditions are false.
 */
#include "core/engine/steps/component_steps.h"

#include "core/engine/model/all_steps.h"
#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/formula_dialog.h"
#include "core/platform/services.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr std::size_t kLongestComponentName = 100;

}  // namespace

std::unique_ptr<TCalcPValue> TCalcPValue::ParseText(std::string_view text, const std::vector<std::string>& table,
                                                    TStepNumber& number, TComponentAccess* access) {
  const std::vector<std::string_view> fields = FormulaFields(text);
  // Missing fields read as empty, so a shortened line still yields a formula.
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  auto formula = std::make_unique<TCalcPValue>();
  const std::string_view names = Trim(field(1));
  // Only the first dot splits: "A.B.C" gives window "A" and component "B.C", and "B" without a dot
  // leaves the window name empty. The cut to 100 characters applies to the component part alone.
  const std::size_t dot = names.find('.');
  if (dot != std::string_view::npos) formula->FormName = names.substr(0, dot);
  formula->ComponentName = names.substr(dot == std::string_view::npos ? 0 : dot + 1, kLongestComponentName);
  formula->OpIndex = OperatorIndex(table, field(2));
  formula->OpText = table[static_cast<std::size_t>(formula->OpIndex)];
  number.Read(field(3));
  if (access) {
    int form_index = -1;
    int component_index = -1;
    // Only the positions are kept here; Adapter stays empty, so the first Resolve still does its
    // own lookup.
    access->FindComponentOnForm(formula->FormName, formula->ComponentName, form_index, component_index);
    formula->FormIndex = form_index;
    formula->ComponentIndex = component_index;
  }
  return formula;
}

std::string TCalcPValue::FormatText(bool with_operand, const TStepNumber& number) const {
  std::string text = "p " + FormName + "." + ComponentName + " " + OpText;
  if (with_operand) text += " " + number.Text(4);
  return text;
}

std::shared_ptr<TComponentValue> TCalcPValue::Resolve(TComponentAccess* access) const {
  if (auto cached = Adapter.load()) return cached;
  if (!access) return nullptr;
  int form_index = -1;
  int component_index = -1;
  auto found = access->FindComponentOnForm(FormName, ComponentName, form_index, component_index);
  FormIndex = form_index;
  ComponentIndex = component_index;
  if (found) Adapter.store(found);
  return found;
}

bool ComponentFormulaDialog(const std::string& prompt, TSharedFormula<TCalcPValue>& formula,
                            const std::vector<std::string>& table, TStepDouble& step) {
  const TCalcPValue& current = *formula.Get();
  current.Resolve(step.Components());
  TFormulaQuestion question = FormulaQuestion(TFormulaQuestion::TKind::Component, prompt, table, step);
  question.FormName = current.FormName;
  question.Name = current.ComponentName;
  question.OpIndex = current.OpIndex;
  if (!step.Dialogs().AskFormula(question)) return false;
  auto edited = std::make_unique<TCalcPValue>();
  edited->FormName = question.FormName;
  edited->ComponentName = question.Name;
  // TakeAnswer also stores the operand in the step, and its result is a position in a copy of this
  // same table, so it fits the lookup below.
  edited->OpIndex = TakeAnswer(question, step);
  edited->OpText = table[static_cast<std::size_t>(edited->OpIndex)];
  formula.Set(std::move(edited), step.ProgramsMayRun());
  return true;
}

void TStepCalcParam::Prepare(TStepValue& context) {
  TStepDouble::Prepare(context);
  context.TargetComponent = Formula.Get()->Resolve(Components());
}

int TStepCalcParam::Execute(TStepValue& context) {
  TComponentValue* component = context.TargetComponent.get();
  // A missing component counts as 0 and the calculation still runs: if it gives 1.5, nothing is
  // written but Condition becomes true.
  const TCalcResult result =
      Calculate(Formula.Get()->OpIndex, component ? component->GetValue() : 0, context.Value, context.Program);
  // Only a change is written, and only a change makes the file worth saving again.
  if (component && result.Write && component->GetValue() != result.Value) {
    component->SetValue(result.Value);
    if (Steps) Steps->SetModified();
  }
  context.Condition = result.Value != 0;
  return NextIndex();
}

std::string TStepCalcParam::GetParams() const {
  // One Get serves both uses, so the operator tested and the text written belong to the same
  // formula.
  const auto formula = Formula.Get();
  return formula->FormatText(CalcTakesOperand(formula->OpIndex), StepNumber);
}

void TStepCalcParam::SetParams(const std::string& text) {
  Formula.Set(TCalcPValue::ParseText(text, CalcOperators(), StepNumber, Components()), ProgramsMayRun());
}

void TStepParamVCondition::Prepare(TStepValue& context) {
  TStepCond::Prepare(context);
  context.TargetComponent = Formula.Get()->Resolve(Components());
}

// Without a component the answer is false for every operator, not a comparison with 0.
bool TStepParamVCondition::Test(TStepValue& context) {
  return context.TargetComponent && Compare(Formula.Get()->OpIndex, context.TargetComponent->GetValue(), context.Value);
}

void TStepParamVCondition::SetParams(const std::string& text) {
  Formula.Set(TCalcPValue::ParseText(text, CompareOperators(), StepNumber, Components()), ProgramsMayRun());
}

}  // namespace sheetline
