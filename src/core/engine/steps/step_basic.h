#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/engine/steps/command_info.h"
#include "core/engine/steps/step_value.h"
#include "core/util/object_pool.h"

namespace sheetline {

class TOneProgStep;
class TAllSteps;
class TDialogService;
class TComponentAccess;

// One step of a logic program. Its command (keyword, explanation, how the compiled
// lines run it) is its row of the command table; the class decides how the parameter
// text is read and written, how the step is edited and what a program does on arriving.
// A file has one per line: they come from the pool.
class TStepBasic : public TPooled {
 public:
  TStepBasic() = default;
  TStepBasic(const TStepBasic&) = delete;
  TStepBasic& operator=(const TStepBasic&) = delete;
  virtual ~TStepBasic() = default;

  // A fresh step of the same class and command: lines create their steps from the
  // registry's prototypes.
  std::unique_ptr<TStepBasic> NewInstance() const {
    std::unique_ptr<TStepBasic> step = MakeFresh();
    step->Command = Command;
    return step;
  }

  virtual bool ValueFromStack() const { return false; }
  virtual bool Edit() { return true; }
  virtual bool EditValue() { return Edit(); }
  std::string_view KeywordText() const { return Command ? Command->Keyword : std::string_view("----------"); }
  std::string GetKeyword() const { return std::string(KeywordText()); }
  // Keywords, separated by ";", that the editor inserts around this step.
  virtual std::string GetInsertBefore() const { return {}; }
  virtual std::string GetInsertAfter() const { return {}; }
  virtual std::string GetExplanation() const {
    return Command ? std::string(Command->Explanation) : "Never use directly!";
  }
  TCompiledForm CompiledForm() const { return Command ? Command->Form : TCompiledForm::OwnCode; }
  virtual std::string GetExtraExplanation() const { return {}; }
  virtual int NextIndex() const;
  // The position to run next: NextIndex to go on, Index to stay on the line and run
  // the step again after the program's interval, -1 to return from a call.
  virtual int Execute(TStepValue& context);
  // Runs each time a program arrives at the step, before its Execute.
  virtual void Prepare(TStepValue& context);
  virtual std::string GetParams() const { return "-----------"; }
  // The same added to `out`, without a string of its own where the step holds its text
  // as written: saving a large file makes it for every line.
  virtual void AppendParams(std::string& out) const { out += GetParams(); }
  virtual void SetParams(const std::string&) {}
  virtual bool IsCondition() const { return false; }
  virtual bool EditCommentAndId();
  virtual bool SetValue(double) { return false; }
  virtual double GetValue() const { return 0; }
  virtual int GetLevel() const { return 0; }

  // A comment of any kind: never a jump target, and where a command commented out is kept.
  virtual bool IsComment() const { return false; }
  // A label or a program: its name is its parameter text, and the file writes its line
  // unindented.
  virtual bool IsLabel() const { return false; }
  // True for IfTrueGoto and IfFalseGoto: a condition right before such a step only
  // sets the flag instead of waiting.
  virtual bool ReadsCondition() const { return false; }
  // Formula texts may themselves hold "word =", which must not be read as an id.
  virtual bool HasFormulaText() const { return false; }
  // The name of the program parameter the step reads or writes, empty for none: what
  // the debugger watches beside the line.
  // A parameter's own line watches itself.
  virtual std::string UsedParameter() const;
  // Whether a program thread may be running the step's list, and so reading the step.
  bool ProgramsMayRun() const;
  // Who answers the step's questions when it is edited: its list's dialogs; nobody
  // for a step in no list.
  TDialogService& Dialogs() const;
  // The windows' components, through the step's list; none without a list or windows.
  TComponentAccess* Components() const;

  // The step's row of the command table; none for a step the registry did not make.
  const TCommandInfo* Command = nullptr;
  std::string Id;
  TOneProgStep* Line = nullptr;
  TAllSteps* Steps = nullptr;
  std::string Comment;
  // Kept equal to the line's position by Renumber.
  int Index = 0;

 protected:
  // A step of the same class, bound as this one is, without its parameters.
  virtual std::unique_ptr<TStepBasic> MakeFresh() const = 0;
};

}  // namespace sheetline
