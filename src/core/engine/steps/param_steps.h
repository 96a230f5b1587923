#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/engine/steps/calc_operators.h"
#include "core/engine/steps/parameters.h"
#include "core/engine/steps/step_cond.h"

namespace sheetline {

// The formula of a "Calc" or "ParamCond" line: "p Speed? + 1.5000". The operand is
// the step's own number.
struct TCalcValue {
  // Reads "p NAME OPERATOR OPERAND"; the operand goes to `number`.
  static std::unique_ptr<TCalcValue> ParseText(std::string_view text, const std::vector<std::string>& table,
                                               TStepNumber& number);
  std::string FormatText(bool with_operand, const TStepNumber& number) const;
  // The parameter's step, or none.
  TStepBasic* Find(const TAllSteps* steps) const { return steps ? Lookup.Find(*steps, ParamName) : nullptr; }

  std::string ParamName;
  std::string OpText;
  int OpIndex = 0;
  TParameterLookup Lookup;
};

// The formula dialog of both commands; true when the user confirmed.
bool ParamFormulaDialog(const std::string& prompt, TSharedFormula<TCalcValue>& formula,
                        const std::vector<std::string>& table, TStepDouble& step);

// Applies one operator with one operand to a program parameter.
class TStepCalc : public TStepDouble {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCalc>(); }
  bool Edit() override { return ParamFormulaDialog("Give formula", Formula, CalcOperators(), *this); }
  int Execute(TStepValue& context) override;
  void Prepare(TStepValue& context) override;
  std::string GetParams() const override;
  void SetParams(const std::string& text) override;
  bool HasFormulaText() const override { return true; }
  std::string UsedParameter() const override { return Formula.Get()->ParamName; }

  TSharedFormula<TCalcValue> Formula;
};

// Compares a program parameter with the operand.
class TStepParamCondition : public TStepCond {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepParamCondition>(); }
  bool Edit() override {
    return ParamFormulaDialog("Give condition for parameter", Formula, CompareOperators(), *this);
  }
  void Prepare(TStepValue& context) override;
  std::string GetParams() const override { return Formula.Get()->FormatText(true, StepNumber); }
  void SetParams(const std::string& text) override;
  bool HasFormulaText() const override { return true; }
  bool Test(TStepValue& context) override;
  std::string UsedParameter() const override { return Formula.Get()->ParamName; }

  TSharedFormula<TCalcValue> Formula;
};

}  // namespace sheetline
