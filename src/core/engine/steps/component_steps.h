#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/steps/calc_operators.h"
#include "core/engine/steps/component_access.h"
#include "core/engine/steps/step_cond.h"

namespace sheetline {

// The formula of a "CalcVParam" or "VParamCond" line: "p FormCreasing.ParamCreasings >
// 100.0000", a component on a window (on any window when the window name is empty).
struct TCalcPValue {
  // `access` finds the component's positions, when there are windows.
  static std::unique_ptr<TCalcPValue> ParseText(std::string_view text, const std::vector<std::string>& table,
                                                TStepNumber& number, TComponentAccess* access);
  std::string FormatText(bool with_operand, const TStepNumber& number) const;
  // The component's value, found once and then kept; a component not found is looked
  // for again on the next arrival. None without windows (`access`).
  std::shared_ptr<TComponentValue> Resolve(TComponentAccess* access) const;

  std::string ComponentName;
  std::string FormName;
  std::string OpText;
  int OpIndex = 0;
  mutable std::atomic<int> FormIndex{-1};
  mutable std::atomic<int> ComponentIndex{-1};
  mutable std::atomic<std::shared_ptr<TComponentValue>> Adapter;
};

// The formula dialog of both commands; true when the user confirmed. A confirmed
// formula looks its component up afresh, even under the same names.
bool ComponentFormulaDialog(const std::string& prompt, TSharedFormula<TCalcPValue>& formula,
                            const std::vector<std::string>& table, TStepDouble& step);

// Applies one operator with one operand to a component's value.
class TStepCalcParam : public TStepDouble {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCalcParam>(); }
  bool Edit() override { return ComponentFormulaDialog("Give formula for VParam", Formula, CalcOperators(), *this); }
  int Execute(TStepValue& context) override;
  void Prepare(TStepValue& context) override;
  std::string GetParams() const override;
  void SetParams(const std::string& text) override;
  bool HasFormulaText() const override { return true; }

  TSharedFormula<TCalcPValue> Formula;
};

// Compares a component's value with the operand.
class TStepParamVCondition : public TStepCond {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepParamVCondition>(); }
  bool Edit() override {
    return ComponentFormulaDialog("Give condition for parameter", Formula, CompareOperators(), *this);
  }
  void Prepare(TStepValue& context) override;
  std::string GetParams() const override { return Formula.Get()->FormatText(true, StepNumber); }
  void SetParams(const std::string& text) override;
  bool HasFormulaText() const override { return true; }
  bool Test(TStepValue& context) override;

  TSharedFormula<TCalcPValue> Formula;
};

}  // namespace sheetline
