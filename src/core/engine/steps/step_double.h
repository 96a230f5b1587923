#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "core/engine/steps/step_basic.h"
#include "core/util/shared_real.h"

namespace sheetline {

// A step's number: the value the programs run with and change, and the value the file
// keeps, which only the file and the operator set. A save writes the kept value: what
// the programs counted while they ran (sheets cut, a running total) does not become
// the next start's value.
struct TStepNumber {
  TSharedReal Value = 0;
  TSharedReal Kept = 0;
  // The parameter text was exactly "Pop": the value comes off the program's real
  // stack each time the program arrives.
  std::atomic<bool> FromStack = false;

  // "Pop" (exactly, letter case counts) or a number as files write it; 0 when it is none.
  void Read(std::string_view text);
  // The kept value as files write it.
  std::string Text(int decimals) const;
  // The operator's value: the programs run on with it and the file keeps it.
  void Set(double value) {
    Value = value;
    Kept = value;
  }
};

// A real-number step; the base of every step that carries a number.
class TStepDouble : public TStepBasic {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepDouble>(); }

  bool ValueFromStack() const override { return StepNumber.FromStack; }
  bool Edit() override;
  bool EditValue() override { return Edit(); }
  void Prepare(TStepValue& context) override;
  std::string GetParams() const override;
  void SetParams(const std::string& text) override;
  bool SetValue(double value) override;
  double GetValue() const override { return StepNumber.Value; }
  virtual int GetDecimals() const { return 4; }
  // What the number counts in, for the operator who types it ("s"); "" for a plain number.
  virtual std::string Unit() const { return ""; }

  TStepNumber StepNumber;
};

}  // namespace sheetline
