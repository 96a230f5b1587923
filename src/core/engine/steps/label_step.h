#pragma once

#include "core/engine/steps/step_basic.h"

namespace sheetline {

// A place to jump to; its name is the step's Id, so jumps find it by IndexOfId.
class TStepLabel : public TStepBasic {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepLabel>(); }

  bool Edit() override;
  bool IsLabel() const override { return true; }
  std::string GetParams() const override { return Id; }
  void SetParams(const std::string& text) override { Id = text; }
};

}  // namespace sheetline
