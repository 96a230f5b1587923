#pragma once

#include <utility>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_change.h"

namespace sheetline::test {

// An owner of the lines that keeps what the edit guards hand over, as the editor does.
class TRecordingOwner : public TStepsOwner {
 public:
  void ShowHalted(bool) override {}
  void SelectLine(int) override {}
  void LinesEdited(TLinesChange&& change) override { Changes.push_back(std::move(change)); }
  std::vector<TLinesChange> Changes;
};

}  // namespace sheetline::test
