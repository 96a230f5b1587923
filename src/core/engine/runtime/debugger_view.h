#pragma once

#include <memory>

namespace sheetline {

class TStepProgram;

// A program's debugger window, as the runtime sees it. ShowStep is called from the
// program's thread and must not block; the others on the GUI thread.
class TDebuggerView {
 public:
  virtual ~TDebuggerView() = default;

  virtual void ShowFor(TStepProgram& program) = 0;
  virtual void ShowStep(int position) = 0;
  // Whether the window follows every step ("All"): the program then takes its steps one
  // by one. Asked from the program's thread.
  virtual bool FollowsEveryStep() const { return true; }
  virtual void RebuildView() = 0;
};

// Where a debugger window opens: the window it belongs to (the editor's). Only the UI
// knows what it is.
class TDebuggerPlace {
 public:
  virtual ~TDebuggerPlace() = default;
};

// Makes debugger windows; the UI sets one on the program list. Without it no debugger opens.
class TDebuggerFactory {
 public:
  virtual ~TDebuggerFactory() = default;
  virtual std::unique_ptr<TDebuggerView> CreateDebugger(TDebuggerPlace* owner) = 0;
};

}  // namespace sheetline
