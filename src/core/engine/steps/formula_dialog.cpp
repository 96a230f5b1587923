#include "core/engine/steps/formula_dialog.h"

#include "core/engine/steps/step_double.h"

namespace sheetline {

TFormulaQuestion FormulaQuestion(TFormulaQuestion::TKind kind, const std::string& prompt,
                                 std::vector<std::string> operators, const TStepDouble& step) {
  TFormulaQuestion question;
  question.Kind = kind;
  question.Prompt = prompt;
  question.Operators = std::move(operators);
  question.Steps = step.Steps;
  question.Value = step.StepNumber.Value;
  question.FromStack = step.StepNumber.FromStack;
  return question;
}

int TakeAnswer(const TFormulaQuestion& question, TStepDouble& step) {
  step.StepNumber.Set(question.Value);
  step.StepNumber.FromStack = question.FromStack;
  const bool inside = question.OpIndex >= 0 && question.OpIndex < static_cast<int>(question.Operators.size());
  return inside ? question.OpIndex : 0;
}

}  // namespace sheetline
