#pragma once

#include "core/engine/steps/step_basic.h"

namespace sheetline {

// The step of the end marker line that closes every list of steps.
class TStepDummy : public TStepBasic {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepDummy>(); }
  int GetLevel() const override { return 2000; }
};

}  // namespace sheetline
