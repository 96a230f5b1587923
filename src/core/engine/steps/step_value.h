#pragma once

#include <chrono>
#include <memory>
#include <optional>

namespace sheetline {

class TStepProgram;
class TStepBasic;
class TComponentValue;

// The execution context of one running program, handed to the step it stands on.
struct TStepValue {
  // The current step's number, filled by Prepare.
  double Value = 0;
  // A reading a step takes on arrival and compares against later.
  double Reference = 0;
  // What the current calculation or condition acts on, found by its Prepare: a
  // parameter's step, or a window component.
  TStepBasic* Target = nullptr;
  std::shared_ptr<TComponentValue> TargetComponent;
  // Position of the running program's header line.
  int ProgramIndex = 0;
  TStepProgram* Program = nullptr;
  // Result of the last condition or calculation; only those steps touch it, so it
  // survives labels, jumps and comments until an IfTrueGoto or IfFalseGoto reads it.
  bool Condition = false;
  // When the "Wait" the program stands on ends; none before it begins. A wait left to
  // an editor goes on to the same end.
  std::optional<std::chrono::steady_clock::time_point> WaitUntil;
};

}  // namespace sheetline
