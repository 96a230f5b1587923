/*
 * Carries out jumps, calls, repeats and waits; what Execute returns tells where the program goes
 * on. Edit and SetParams fill Target and ProgName, and Publish turns them into the TJumpTarget
 * that Execute reads. A line found for the executing program is returned as a position, while a
 * jump aimed at another program acts on that program and this one goes on with its next line.
 */
#include "core/engine/flow_steps.h"

#include <climits>
#include <cmath>

#include "core/engine/all_steps.h"
#include "core/engine/step_program.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr std::string_view kIn = " in ";
constexpr std::size_t kLongestProgramName = 100;
// A target that is this number, or no number at all, is no relative jump.
constexpr double kNoOffset = 12345;

// The position a relative jump lands on. One before the first line stays where it
// is, as one beyond the last does: neither is a return from a call.
int RelativePosition(int from, double offset) {
  const double position = from + std::trunc(offset);
  if (position < 0) return -2;
  return position > INT_MAX ? INT_MAX : static_cast<int>(position);
}

}  // namespace

bool TStepGoto::Edit() {
  // The dialog works on copies, so a refusal or an empty target leaves the step as it was.
  std::string target = Target;
  std::string program = ProgName;
  if (!DialogService().AskTarget(EditPrompt(), Steps, target, program) || target.empty()) return false;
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
    ProgName = Trim(std::string_view(text).substr(in + kIn.size(), kLongestProgramName));
  }
  Publish();
}

// Execute never reads Target or ProgName, so whoever changes them must call this. The new object
// also starts with fresh lookups.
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
  const int position = jump.ProgramLookup.Position(*Steps, jump.ProgName, IsJumpTarget);
  same = position == context.ProgramIndex;
  return dynamic_cast<TStepProgram*>(StepAt(*Steps, position));
}

int TStepGoto::Execute(TStepValue& context) {
  if (!Line || !Steps) return NextIndex();
  const TJumpTarget& jump = *Jump.Get();
  if (jump.Relative) return RelativePosition(Index, jump.Offset);
  bool same = false;
  TStepProgram* program = ResolveProgram(jump, context, same);
  const int position = jump.TargetLookup.Position(*Steps, jump.Target, IsJumpTarget);
  if (!program) return NextIndex();
  // A line of that name wins over a command: a jump target called "Pause" is jumped to.
  if (position >= 0) {
    if (same) return position;
    program->JumpTo(position);
  } else if (SameTextIgnoringCase(jump.Target, "Pause")) {
    program->Pause();
  } else if (SameTextIgnoringCase(jump.Target, "Repeat")) {
    if (same) return -1;
    program->Start();
  } else if (SameTextIgnoringCase(jump.Target, "Run")) {
    program->Resume();
  } else if (SameTextIgnoringCase(jump.Target, "Start")) {
    program->StartAndRun();
  }
  return NextIndex();
}

void TStepRepeat::SetParams(const std::string& text) {
  Target = GetKeyword();
  ProgName = text;
  Publish();
}

// The return line is pushed before the jump, onto the stack of the program that is to jump, so it
// is there when the called lines run.
int TStepCall::Execute(TStepValue& context) {
  if (Line && Steps) {
    bool same = false;
    if (TStepProgram* program = ResolveProgram(*Jump.Get(), context, same)) program->PushReturn(NextIndex());
  }
  return TStepGoto::Execute(context);
}

int TStepWait::Execute(TStepValue& context) {
  // Milliseconds, truncated; a negative time waits until the program is woken.
  const double ms = std::trunc(context.Value * 1000);
  // 1.5 s gives 1500 and -0.5 s gives -1, but -0.0005 s is cut to zero and does not wait.
  const int wait = std::isnan(ms) ? 0 : ms < 0 ? -1 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
  context.Condition = context.Program ? context.Program->WaitMs(wait) : true;
  return NextIndex();
}

}  // namespace sheetline
