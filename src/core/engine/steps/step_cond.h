#pragma once

#include <atomic>

#include "core/engine/steps/step_double.h"

namespace sheetline {

// A condition: it holds the program on its line until it is true, unless the next
// line is an IfTrueGoto or IfFalseGoto, which only reads the flag it sets.
class TStepCond : public TStepDouble {
 public:
  int Execute(TStepValue& context) override { return DecideNext(context); }
  void Prepare(TStepValue& context) override;
  bool IsCondition() const override { return true; }
  int GetDecimals() const override { return 0; }

  virtual bool Test(TStepValue&) { return true; }
  virtual int DecideNext(TStepValue& context);
  // Conditions on card inputs can be waited for inside the card driver.
  virtual bool CanWaitInDriver() const { return false; }
  // Blocks until the condition holds (true), or until the event (a descriptor, -1 for
  // none) is set or `timeout_ms` passed (false; negative: no time-out).
  virtual bool WaitInDriver(TStepValue&, int /*event_fd*/, int /*timeout_ms*/) { return true; }

  // Two programs may stand on the same condition line.
  std::atomic<bool> WaitUntilTrue = true;
};

}  // namespace sheetline
