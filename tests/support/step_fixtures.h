#pragma once

#include <memory>

#include "core/engine/model/all_steps.h"

namespace sheetline::test {

// Puts a step of a class the registry does not know on a line, bound as SetCommand binds.
template <class TStepClass>
TStepClass& PutStep(TAllSteps& steps, int index) {
  TOneProgStep& line = steps.Line(index);
  line.Step = std::make_unique<TStepClass>();
  line.Step->Line = &line;
  line.Step->Steps = &steps;
  line.Step->Index = index;
  return static_cast<TStepClass&>(*line.Step);
}

}  // namespace sheetline::test
