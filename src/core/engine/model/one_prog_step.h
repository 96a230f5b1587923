#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/steps/step_basic.h"
#include "core/util/object_pool.h"

namespace sheetline {

struct TLineState;

// What few lines have beside their command. Kept apart and made when first needed, so
// that the lines of a long file stay small: reading and writing it wait less for memory.
struct TLineExtras {
  // What the line's parameters were under the command it had before (see ReplaceStep).
  std::string ParamCache;
  // The lines of the file before this one that are no command (notes, unknown
  // commands, garbage), as written with CR LF: written again before it.
  std::string KeptBefore;
  // The numbers of the line as read that do not read as written, each as `"written" is
  // taken as taken`; gone once the line is edited.
  std::vector<std::string> NumberNotes;
};

// One line of the list of all steps; it owns exactly one step. Lines come from the pool.
class TOneProgStep : public TPooled {
 public:
  static constexpr int kEndMarker = -1;

  // command_index: a registry position, or kEndMarker; id and params: the step's, as read.
  TOneProgStep(int command_index, TAllSteps* steps, std::string_view id = {}, const std::string& params = {});

  bool IsEnd() const { return CommandIndex == kEndMarker; }
  std::string GetKeyword() const;
  std::string GetText() const;
  // Indented by the step's outline level, as the editor and the debugger show it.
  std::string GetDisplayText() const;

  // Empty for a line that has none.
  const TLineExtras& Extras() const;
  TLineExtras& ChangeExtras();
  void ForgetNumberNotes();

  int CommandIndex = -2;
  int Index = 0;
  TAllSteps* Steps = nullptr;
  std::unique_ptr<TStepBasic> Step;
  // A program arriving here holds before running the line (see TAllSteps::SetBreakpoint).
  std::atomic<bool> Breakpoint{false};

 private:
  friend class TLinesEdit;

  // Replaces the step by one of another command. The parameter text is carried over;
  // commenting a command out keeps it as "Keyword::parameters", and choosing a
  // comment command again on such a line brings the command back.
  // The step it had, when it was replaced.
  std::unique_ptr<TStepBasic> SetCommand(int command_index);
  const TStepBasic* Prototype(int command_index) const;
  void MakeStep(const TStepBasic& prototype, std::string_view id, const std::string& params);
  // Makes `step` the line's own, placed where the line is.
  void Adopt(std::unique_ptr<TStepBasic> step);
  bool Edit();
  std::unique_ptr<TStepBasic> ReplaceStep(int command_index);
  // The line as it was recorded, its command exactly (no comment rule); the step it
  // had, when the command differs.
  std::unique_ptr<TStepBasic> TakeState(const TLineState& state);
  const TStepBasic* RestoreCommand();

  std::unique_ptr<TLineExtras> Extra;
};

}  // namespace sheetline
