#include "core/engine/steps/flow_steps.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/name_index.h"
#include "core/engine/runtime/run_state.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/dialog_service.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr std::string_view kIn = " in ";
constexpr std::size_t kLongestProgramName = 100;
// A target that is this number, or no number at all, is no relative jump.
constexpr double kNoOffset = 12345;

// The targets that are program commands, and what each does to the program; an Id
// of the list comes first, so a step named "Pause" turns a "Pause" into a jump.
struct TProgramCommand {
  const char* Target;
  void (*Act)(TStepProgram& program);
  // On the executing program it is a return instead (a restart when no call waits).
  bool RepeatsItself;
};
constexpr TProgramCommand kProgramCommands[] = {
    {"Pause", [](TStepProgram& program) { program.Pause(); }, false},
    {"Repeat", [](TStepProgram& program) { program.Start(); }, true},
    {"Run", [](TStepProgram& program) { program.Resume(); }, false},
    {"Start", [](TStepProgram& program) { program.StartAndRun(); }, false},
};

}  // namespace

// One before the first line stays where it is, as one beyond the last does: neither is
// a return from a call.
int RelativePosition(int from, double offset) {
  const double position = from + std::trunc(offset);
  if (position < 0) return -2;
  return position > INT_MAX ? INT_MAX : static_cast<int>(position);
}

bool IsProgramCommand(std::string_view target) {
  return std::any_of(std::begin(kProgramCommands), std::end(kProgramCommands),
                     [&](const TProgramCommand& command) { return SameTextIgnoringCase(target, command.Target); });
}

bool TStepGoto::Edit() {
  std::string target = Target;
  std::string program = ProgName;
  if (!Dialogs().AskTarget(EditPrompt(), Steps, target, program) || target.empty()) return false;
  Target = target;
  ProgName = program;
  Publish();
  return true;
}

std::string TStepGoto::GetParams() const { return ProgName.empty() ? Target : Target + "  in  " + ProgName; }

void TStepGoto::SetParams(const std::string& text) {
  const std::size_t in = text.find(kIn);
  if (in == std::string::npos) {
    Target = text;
    ProgName.clear();
  } else {
    Target = Trim(std::string_view(text).substr(0, in));
    // Cut after the blanks that the writer puts before it, so that a name read back is the one written.
    ProgName = Trim(Trim(std::string_view(text).substr(in + kIn.size())).substr(0, kLongestProgramName));
  }
  Publish();
}

void TStepGoto::Publish() {
  auto jump = std::make_unique<TJumpTarget>();
  jump->Target = Target;
  jump->ProgName = ProgName;
  jump->Offset = ParseDisplayNumber(Target, kNoOffset);
  jump->Relative = jump->Offset != kNoOffset;
  Jump.Set(std::move(jump), ProgramsMayRun());
}

TStepProgram* TStepGoto::ResolveProgram(const TJumpTarget& jump, const TStepValue& context, bool& same) const {
  if (jump.ProgName.empty()) {
    same = true;
    return context.Program;
  }
  const int position = jump.ProgramLookup.Position(*Steps, jump.ProgName, &TNameIndex::JumpTarget);
  same = position == context.ProgramIndex;
  return dynamic_cast<TStepProgram*>(StepAt(*Steps, position));
}

int TStepGoto::Execute(TStepValue& context) {
  if (!Line || !Steps) return NextIndex();
  const TJumpTarget& jump = *Jump.Get();
  if (jump.Relative) return RelativePosition(Index, jump.Offset);
  bool same = false;
  TStepProgram* program = ResolveProgram(jump, context, same);
  const int position = jump.TargetLookup.Position(*Steps, jump.Target, &TNameIndex::JumpTarget);
  if (!program) return NextIndex();
  if (position >= 0) {
    if (same) return position;
    program->JumpTo(position);
    return NextIndex();
  }
  for (const TProgramCommand& command : kProgramCommands) {
    if (!SameTextIgnoringCase(jump.Target, command.Target)) continue;
    if (same && command.RepeatsItself) return -1;
    command.Act(*program);
    break;
  }
  return NextIndex();
}

void TStepRepeat::SetParams(const std::string& text) {
  Target = GetKeyword();
  ProgName = text;
  Publish();
}

int TStepCall::Execute(TStepValue& context) {
  if (Line && Steps) {
    bool same = false;
    if (TStepProgram* program = ResolveProgram(*Jump.Get(), context, same)) program->PushReturn(NextIndex());
  }
  return TStepGoto::Execute(context);
}

void TStepWait::Prepare(TStepValue& context) {
  TStepDouble::Prepare(context);
  context.WaitUntil.reset();
}

int TStepWait::Execute(TStepValue& context) {
  // Milliseconds, truncated; a negative time waits until the program is woken.
  const double ms = std::trunc(context.Value * 1000);
  int wait = std::isnan(ms) ? 0 : ms < 0 ? -1 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
  if (!context.Program) {
    context.Condition = true;
    return NextIndex();
  }
  using TClock = std::chrono::steady_clock;
  if (wait > 0) {
    if (!context.WaitUntil) context.WaitUntil = TClock::now() + std::chrono::milliseconds(wait);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*context.WaitUntil - TClock::now()).count();
    wait = static_cast<int>(std::max<decltype(left)>(left, 1));
  }
  const TWaitEnd end = context.Program->WaitInStep(wait);
  if (end == TWaitEnd::LeftToEditor) return Index;
  context.WaitUntil.reset();
  context.Condition = end == TWaitEnd::Done;
  return NextIndex();
}

}  // namespace sheetline
