#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/engine/steps/calc_operators.h"
#include "core/engine/steps/step_cond.h"

namespace sheetline {

class TStepProgram;

// One stack operator: how many values it pops before computing, and whether it uses
// the step's operand.
struct TCI {
  int Takes;
  int UsesOperand;
};

// What a "CalcStack" operator works on: the values it popped (x the top, y the one
// below; what it does not take is 0), the line's operand, the program and its next step.
struct TStackOperands {
  double X;
  double Y;
  double Operand;
  TStepProgram* Program;
  TStepBasic* Next;
};
// Its result, pushed unless the operator says otherwise.
struct TStackResult {
  double Value;
  bool Push = true;
};

struct TStackOperator {
  std::string Text;
  TCI Info;
  // What the operator does; none for the conditions, which only compare.
  TStackResult (*Act)(const TStackOperands&) = nullptr;
};

//   "+" "-" "*" "/" on the two top values; "+/-", "Abs", "Dup" on the top one; "Swap";
//   "Push" the operand; "PopNext" into the next line's number; "Rotate" by the operand.
const std::vector<TStackOperator>& CalcStackOperators();
// "<" "<=" "=" "!=" ">=" ">": pop the top and compare it with the operand.
const std::vector<TStackOperator>& StackCondOperators();

// The formula of a "CalcStack" or "StackCond" line: "s Push 2.5000", "s >= 10.0000".
struct TCalcSValue {
  static std::unique_ptr<TCalcSValue> ParseText(std::string_view text, const std::vector<TStackOperator>& table,
                                                TStepNumber& number);
  std::string FormatText(const std::vector<TStackOperator>& table, const TStepNumber& number) const;

  std::string OpText;
  int OpIndex = 0;
};

// The formula dialog of both commands; true when the user confirmed.
bool StackFormulaDialog(const std::string& prompt, TSharedFormula<TCalcSValue>& formula,
                        const std::vector<TStackOperator>& table, TStepDouble& step);

// Computes on the program's real-number stack, one operator per line.
class TStepCalcStack : public TStepDouble {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCalcStack>(); }
  bool Edit() override { return StackFormulaDialog("Give formula", Formula, CalcStackOperators(), *this); }
  int Execute(TStepValue& context) override;
  std::string GetParams() const override { return Formula.Get()->FormatText(CalcStackOperators(), StepNumber); }
  void SetParams(const std::string& text) override;
  bool HasFormulaText() const override { return true; }

  TSharedFormula<TCalcSValue> Formula;
};

// Pops the top of the stack and compares it with the operand; while it waits, every
// test pops one more value.
class TStepStackCondition : public TStepCond {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepStackCondition>(); }
  bool Edit() override {
    return StackFormulaDialog("Give condition for parameter", Formula, StackCondOperators(), *this);
  }
  std::string GetParams() const override { return Formula.Get()->FormatText(StackCondOperators(), StepNumber); }
  void SetParams(const std::string& text) override;
  bool HasFormulaText() const override { return true; }
  bool Test(TStepValue& context) override;

  TSharedFormula<TCalcSValue> Formula;
};

}  // namespace sheetline
