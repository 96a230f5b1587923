#pragma once

#include <string>

#include "core/engine/model/cached_lookup.h"
#include "core/engine/steps/calc_operators.h"
#include "core/engine/steps/step_double.h"

namespace sheetline {

class TStepProgram;

// A jump's target as the programs running the step see it: read once from the text,
// with its lookups remembered.
struct TJumpTarget {
  std::string Target;
  std::string ProgName;
  // A target that reads as a number is a jump by that many lines.
  bool Relative = false;
  double Offset = 0;
  TCachedLookup TargetLookup;
  TCachedLookup ProgramLookup;
};

// The position a jump by `offset` lines from `from` lands on (-2: before the first line).
int RelativePosition(int from, double offset);
// "Pause", "Repeat", "Run" or "Start", letter case ignored: a target that acts on a program.
bool IsProgramCommand(std::string_view target);

// A jump: to an Id, by a relative number of lines, or one of the program commands
// "Pause", "Repeat", "Run" and "Start". With " in " and a program name it acts on that
// program while the executing one goes on with its next line.
class TStepGoto : public TStepDouble {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepGoto>(); }
  bool Edit() override;
  int Execute(TStepValue& context) override;
  // Value and Condition pass through a jump unchanged.
  void Prepare(TStepValue&) override {}
  std::string GetParams() const override;
  void SetParams(const std::string& text) override;
  int GetDecimals() const override { return 2; }
  const TJumpTarget& JumpTarget() const { return *Jump.Get(); }

  // As the file and the dialogs show them; a change takes effect through Publish.
  std::string Target;
  std::string ProgName;

 protected:
  virtual std::string EditPrompt() const { return "Give place where to jump"; }
  // Hands Target and ProgName to the programs running the step.
  void Publish();
  // The program the step acts on; `same` when it is the executing one.
  TStepProgram* ResolveProgram(const TJumpTarget& jump, const TStepValue& context, bool& same) const;

  TSharedFormula<TJumpTarget> Jump;
};

// A jump taken only on the flag of the last condition.
class TStepIfGoto : public TStepGoto {
 public:
  virtual int JumpIf(TStepValue& context, bool flag) { return flag ? TStepGoto::Execute(context) : NextIndex(); }
  bool ReadsCondition() const override { return true; }
};

class TStepIfTrueGoto : public TStepIfGoto {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepIfTrueGoto>(); }
  int Execute(TStepValue& context) override { return JumpIf(context, context.Condition); }
};

class TStepIfFalseGoto : public TStepIfGoto {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepIfFalseGoto>(); }
  int Execute(TStepValue& context) override { return JumpIf(context, !context.Condition); }
};

// A program command on a program, by default the executing one: its target is always
// its own keyword, and only the program name is written.
class TStepRepeat : public TStepGoto {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepRepeat>(); }
  std::string GetParams() const override { return ProgName; }
  void SetParams(const std::string& text) override;
};

class TStepPause : public TStepRepeat {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepPause>(); }
};

class TStepRun : public TStepRepeat {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepRun>(); }
};

class TStepStart : public TStepRepeat {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepStart>(); }
};

// A jump that leaves the line after it on the return stack of the program it acts on.
class TStepCall : public TStepGoto {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCall>(); }
  int Execute(TStepValue& context) override;

 protected:
  std::string EditPrompt() const override { return "Give place where to go as subroutine"; }
};

// Holds the program for its number of seconds; Condition tells whether the whole
// time passed (false when a pause or shutdown cut it short).
class TStepWait : public TStepDouble {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepWait>(); }
  void Prepare(TStepValue& context) override;
  int Execute(TStepValue& context) override;
  int GetDecimals() const override { return 3; }
  std::string Unit() const override { return "s"; }
};

}  // namespace sheetline
