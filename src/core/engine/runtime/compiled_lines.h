#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/steps/step_value.h"

namespace sheetline {

class TAllSteps;
class TStepBasic;
class TSharedReal;

struct TInstruction;

// A run of pure lines, each line calling the next itself: no loop around them, and
// nothing but the context touched between two lines.
struct TPureRun {
  const TInstruction* Code = nullptr;
  unsigned Count = 0;
  // Told at the end: the line run last, and how many more the run could have taken.
  int Last = -1;
  int Left = 0;
};

// One line made ready to run: what its step's Prepare and Execute do, with the names
// it uses already looked up. The steps stay the model of the lines; this is a copy of
// their meaning for one state of the lines, valid while their change count stands.
// Two cache lines each: the first holds all that a run of pure lines reads.
struct alignas(64) TInstruction {
  using TExecute = int (*)(const TInstruction& self, TStepValue& context);
  using TPrepare = void (*)(const TInstruction& self, TStepValue& context);
  // Prepare and Execute, and then, while `left` (at least 1, this line included)
  // lasts, the pure line the program goes to; stops at a line that keeps the program
  // on it or leaves the lines. Where the program goes next.
  using TRunOn = int (*)(const TInstruction& self, TStepValue& context, TPureRun& run, int left);

  TRunOn RunOn = nullptr;
  TStepBasic* Step = nullptr;
  // The line's own number; never one taken from the stack, which only the step's own
  // code takes.
  const TSharedReal* Number = nullptr;
  // The parameter a calculation or condition acts on, and where its value is kept.
  TStepBasic* Target = nullptr;
  TSharedReal* Storage = nullptr;
  int Index = 0;
  int Next = 0;
  // Where a jump lands. A calculation or condition that runs the conditional jump on
  // the line after it in the same call lands here when the jump is taken, and on
  // `Otherwise` when not.
  int Jump = 0;
  int Otherwise = 0;
  // The line may go to `Jump`.
  bool Jumps = false;
  // A condition waits on its line until it holds, unless a jump on its flag follows.
  bool WaitUntilTrue = true;
  // Touches only the context and the program parameters, or reads the card: it can
  // neither hold, start, stop nor move a program, nor wait.
  bool Pure = false;

  TExecute Execute = nullptr;
  TPrepare Prepare = nullptr;
};

// The lines as programs run them: one instruction per line, jump targets and
// parameters resolved once. Shared by every program of the lines, never changed.
class TCompiledLines {
 public:
  // Made while the lines are held (shared at least), so that they stand still.
  explicit TCompiledLines(TAllSteps& steps);

  const TInstruction& At(int index) const { return Code[static_cast<std::size_t>(index)]; }
  const TInstruction* Data() const { return Code.data(); }
  int Count() const { return static_cast<int>(Code.size()); }
  // The lines' change count the instructions were made from.
  std::uint64_t Version() const { return MadeAt; }

 private:
  std::vector<TInstruction> Code;
  std::uint64_t MadeAt = 0;
};

}  // namespace sheetline
