/*
 * Keeps a line's command index and its one step in agreement. A step is cloned from the command's
 * prototype, filled from text, then tied to the line by Adopt. SetCommand and TakeState both swap
 * the step and hand the old one back, so that the caller decides when it is freed; the first
 * converts the parameter text, the second restores a recorded state. Rarely needed texts sit in a
 * separate block that ChangeExtras creates on first write, while reads without it share one empty
 * constant.
 */
#include "core/engine/model/one_prog_step.h"

#include <utility>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_change.h"
#include "core/engine/steps/available_steps.h"

namespace sheetline {
namespace {

constexpr std::string_view kCommentedOut = "::";
constexpr std::string_view kEndMarkerText = "----------";

bool IsComment(const TStepBasic* step) { return step && step->IsComment(); }

const TLineExtras kNoExtras;

}  // namespace

const TLineExtras& TOneProgStep::Extras() const { return Extra ? *Extra : kNoExtras; }

TLineExtras& TOneProgStep::ChangeExtras() {
  if (!Extra) Extra = std::make_unique<TLineExtras>();
  return *Extra;
}

void TOneProgStep::ForgetNumberNotes() {
  if (Extra) Extra->NumberNotes.clear();
}

// A new line is not yet in its list: its list learns of it when the line is added.
TOneProgStep::TOneProgStep(int command_index, TAllSteps* steps, std::string_view id, const std::string& params)
    : CommandIndex(command_index), Steps(steps) {
  if (const TStepBasic* prototype = Prototype(command_index)) MakeStep(*prototype, id, params);
}

const TStepBasic* TOneProgStep::Prototype(int command_index) const {
  return command_index == kEndMarker ? &EndMarkerPrototype() : Steps->Commands().At(command_index);
}

// The id first: a program's or a label's parameters name it.
void TOneProgStep::MakeStep(const TStepBasic& prototype, std::string_view id, const std::string& params) {
  std::unique_ptr<TStepBasic> step = prototype.NewInstance();
  // Most lines have none: a fresh step's is empty already.
  if (!id.empty()) step->Id = id;
  step->SetParams(params);
  Adopt(std::move(step));
}

void TOneProgStep::Adopt(std::unique_ptr<TStepBasic> step) {
  Step = std::move(step);
  Step->Line = this;
  Step->Steps = Steps;
  Step->Index = Index;
}

std::unique_ptr<TStepBasic> TOneProgStep::SetCommand(int command_index) {
  if (IsEnd()) return nullptr;
  // Choosing the same command is a no-op except on a comment, where it asks for the commented-out
  // command back.
  if (command_index == CommandIndex && !IsComment(Step.get())) return nullptr;
  std::unique_ptr<TStepBasic> replaced = ReplaceStep(command_index);
  if (Steps) Steps->LinesChanged();
  return replaced;
}

// Only the parameter text crosses to the new step; the old Id and Comment stay with the replaced
// one. Commenting out a command with keyword "Wait" and parameters "5" makes the text "Wait::5".
// Choosing a comment command again finds "Wait" before the "::", leaves "5" in the cache and
// builds that command from it.
std::unique_ptr<TStepBasic> TOneProgStep::ReplaceStep(int command_index) {
  std::string old_keyword;
  const bool was_comment = IsComment(Step.get());
  std::unique_ptr<TStepBasic> replaced = std::move(Step);
  std::string& param_cache = ChangeExtras().ParamCache;
  if (replaced) {
    param_cache = replaced->GetParams();
    old_keyword = replaced->GetKeyword();
  }
  CommandIndex = command_index;
  const TStepBasic* prototype = Prototype(command_index);
  // An index without a prototype leaves the line with no step, which the text methods below allow
  // for.
  if (!prototype) return replaced;
  if (IsComment(prototype)) {
    if (was_comment)
      prototype = RestoreCommand();
    else if (!old_keyword.empty())
      param_cache = old_keyword + std::string(kCommentedOut) + param_cache;
  }
  MakeStep(*prototype, {}, param_cache);
  return replaced;
}

std::unique_ptr<TStepBasic> TOneProgStep::TakeState(const TLineState& state) {
  std::unique_ptr<TStepBasic> replaced;
  const TStepBasic* prototype = Prototype(state.CommandIndex);
  // The step is swapped only for a different, known command; otherwise the existing step stays and
  // merely takes the recorded fields, and the result is null.
  if (state.CommandIndex != CommandIndex && prototype) {
    replaced = std::move(Step);
    CommandIndex = state.CommandIndex;
    Adopt(prototype->NewInstance());
    Steps->LinesChanged();
  }
  state.ApplyTo(*Step);
  // An existing block is overwritten even with empty texts, so that nothing stale survives; a line
  // without one gets it only if there is something to keep.
  if (Extra || !state.ParamCache.empty() || !state.KeptBefore.empty()) {
    TLineExtras& extras = ChangeExtras();
    extras.ParamCache = state.ParamCache;
    extras.KeptBefore = state.KeptBefore;
  }
  return replaced;
}

// A comment text "Keyword::parameters" whose keyword is a command becomes that
// command again. Other comment texts that happen to hold "::" stay whole.
const TStepBasic* TOneProgStep::RestoreCommand() {
  const TAvailableSteps& commands = Steps->Commands();
  const TStepBasic* comment = commands.At(CommandIndex);
  std::string& param_cache = ChangeExtras().ParamCache;
  const std::size_t at = param_cache.find(kCommentedOut);
  if (at == std::string::npos) return comment;
  const int restored = commands.IndexOfKeyword(std::string_view(param_cache).substr(0, at));
  if (restored < 0) return comment;
  // The keyword must be looked up before this, as the erase removes it from the same string.
  // CommandIndex then moves from the comment to the restored command, matching the prototype
  // returned.
  param_cache.erase(0, at + kCommentedOut.size());
  CommandIndex = restored;
  return commands.At(restored);
}

bool TOneProgStep::Edit() { return !IsEnd() && Step && Step->Edit(); }

std::string TOneProgStep::GetKeyword() const {
  if (IsEnd()) return std::string(kEndMarkerText);
  return Step ? Step->GetKeyword() : std::string();
}

std::string TOneProgStep::GetText() const {
  if (IsEnd() || !Step) return GetKeyword();
  return GetKeyword() + " " + Step->GetParams();
}

std::string TOneProgStep::GetDisplayText() const {
  if (IsEnd()) return std::string(kEndMarkerText);
  const int level = Step ? Step->GetLevel() : 0;
  // Level 0 is indented by four blanks, level 1 by two, and level 2 or higher by none.
  const int indent = level > 2 ? 0 : (2 - level) * 2;
  return std::string(static_cast<std::size_t>(indent), ' ') + GetText();
}

}  // namespace sheetline
