#pragma once

#include <vector>

namespace sheetline {

// Where a program stands, copied at one moment for the windows: its debugger reads
// positions, state and stacks from here, never from the running program.
struct TProgramSnapshot {
  bool HasThread = false;
  bool Finished = false;
  bool Running = false;
  bool Holding = false;
  bool Stopped = false;
  bool SingleStepping = false;
  bool StartedPaused = false;
  // Inside a "Wait" or a wait for a bit of the card.
  bool WaitingInStep = false;
  int CurrentIndex = 0;
  int LastIndex = -2;
  // Bottom first, as the stacks hold them.
  std::vector<int> ReturnStack;
  std::vector<double> ValueStack;
};

}  // namespace sheetline
