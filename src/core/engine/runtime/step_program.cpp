#include "core/engine/runtime/step_program.h"

#include <algorithm>
#include <cmath>
#include <shared_mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/model/name_index.h"
#include "core/engine/model/program_faults.h"
#include "core/engine/runtime/compiled_lines.h"
#include "core/engine/runtime/prog_thread.h"
#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/number_notes.h"
#include "core/engine/trace/trace_recorder.h"
#include "core/platform/real_time.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr std::size_t kLongestIntervalText = 100;
// Instructions that touch nothing but parameters cannot pause or move a program:
// between them, what other threads ask is looked at only every so many.
constexpr int kInstructionsPerLook = 64;

}  // namespace

TStepProgram::TStepProgram() = default;

TStepProgram::~TStepProgram() {
  ThreadHandle = nullptr;
  Thread.reset();
  DebuggerHandle = nullptr;
}

bool TStepProgram::Edit() {
  std::string name = Id;
  std::string start_id = StartId;
  double interval = Interval;
  if (!Dialogs().AskProgram("Give the program information", Steps, name, start_id, interval) || name.empty())
    return false;
  Id = name;
  StartId = start_id;
  Interval = interval;
  return true;
}

std::string TStepProgram::GetParams() const {
  std::string text = Id;
  if (!StartId.empty()) text += " start " + StartId;
  return text + ", " + FormatSettingsNumber(0, Interval);
}

// "Feed start Begin, 100": the name, where to start, the interval in milliseconds.
void TStepProgram::SetParams(const std::string& params) {
  const std::string text = params.empty() ? "start Pause,100" : params;
  const std::size_t comma = text.find(',');
  const std::string_view before_comma = std::string_view(text).substr(0, comma);
  const std::size_t start = before_comma.find("start");
  Id = Trim(before_comma.substr(0, start));
  StartId = start == std::string_view::npos ? std::string() : std::string(Trim(before_comma.substr(start + 5)));
  Interval = comma == std::string::npos
                 ? 0
                 : ReadStepNumber(Trim(std::string_view(text).substr(comma + 1, kLongestIntervalText)));
}

TEvent* TStepProgram::EventHandle() { return CurrentThread() ? State.Event() : nullptr; }

bool TStepProgram::IsRunning() const { return CurrentThread() && State.IsRunning(); }

bool TStepProgram::ThreadEnded() const {
  const TProgThread* thread = CurrentThread();
  return !thread || thread->IsFinished();
}

bool TStepProgram::IsHolding() const { return CurrentThread() && State.IsHolding(); }

bool TStepProgram::OnOwnThread() const {
  const TProgThread* thread = CurrentThread();
  return !thread || thread->IsThisThread();
}

TProgramSnapshot TStepProgram::Snapshot(bool with_stacks) const {
  TProgramSnapshot snapshot;
  const TProgThread* thread = CurrentThread();
  snapshot.HasThread = thread != nullptr;
  snapshot.Finished = thread && thread->IsFinished();
  snapshot.Running = thread && State.IsRunning();
  snapshot.Holding = thread && State.IsHolding();
  snapshot.Stopped = State.IsStopped();
  snapshot.SingleStepping = State.IsSingleStepping();
  snapshot.StartedPaused = State.IsStartedPaused();
  snapshot.WaitingInStep = thread && State.IsWaitingInStep();
  snapshot.CurrentIndex = CurrentIndex.load();
  snapshot.LastIndex = LastIndex.load();
  if (!with_stacks) return snapshot;
  std::lock_guard lock(StacksMutex);
  snapshot.ReturnStack.assign(ReturnStack.Items.begin(), ReturnStack.Items.begin() + ReturnStack.Count);
  snapshot.ValueStack.assign(ValueStack.Items.begin(), ValueStack.Items.begin() + ValueStack.Count);
  return snapshot;
}

bool TStepProgram::SetPendingJump(int position) {
  State.QueueJump(position);
  return true;
}

void TStepProgram::MoveTo(int position) {
  CurrentIndex.store(position, std::memory_order_relaxed);
  Context.ProgramIndex = Index;
  Context.Program = this;
  BreakpointServed = false;
  PreparedStructure = Steps->Structure();
  if (TStepBasic* step = StepAt(*Steps, position)) step->Prepare(Context);
}

bool TStepProgram::GoToStep(int position) {
  if (!HasLine()) return false;
  if (position == -1) {
    int popped = 0;
    {
      std::lock_guard lock(StacksMutex);
      if (!ReturnStack.IsEmpty())
        popped = ReturnStack.Pop();
      else
        popped = -1;
    }
    if (popped == -1) {
      Start();
      return true;
    }
    position = popped;
  }
  // A relative jump before the first line, like one beyond the last, leaves the program where it is.
  const bool moved = position >= 0 && position < Steps->Count();
  if (moved) MoveTo(position);
  if (TDebuggerView* debugger = DebuggerHandle.load(std::memory_order_acquire)) debugger->ShowStep(CurrentIndex);
  return moved;
}

bool TStepProgram::StepOnce() {
  const int current = CurrentIndex.load(std::memory_order_relaxed);
  TStepBasic* step = StepAt(*Steps, current);
  if (!step) return false;
  if (Steps->OnStep) Steps->OnStep(*this, current);
  const int next = step->Execute(Context);
  if (next == current) return true;
  const bool moved = GoToStep(next);
  ApplyPendingJump();
  return moved;
}

bool TStepProgram::ThreadStep() {
  const int current = CurrentIndex.load(std::memory_order_relaxed);
  LastIndex.store(LastIndex.load(std::memory_order_relaxed) == -2 ? -1 : current, std::memory_order_relaxed);
  // Lines changed under the program since it moved: it waits for its fresh start.
  if (PreparedStructure != Steps->Structure()) {
    State.SetRunning(false);
    return true;
  }
  if (!BreakpointServed && Steps->HasBreakpoints() && Steps->BreakpointAt(current)) {
    BreakpointServed = true;
    State.SetRunning(false);
    return true;
  }
  return StepOnce();
}

bool TStepProgram::SeenStepByStep() const { return State.IsSingleStepping() || WatchedStepByStep(); }

bool TStepProgram::WatchedStepByStep() const {
  if (Steps->StepByStep.load(std::memory_order_relaxed) || Steps->OnStep || Steps->HasBreakpoints() ||
      PreparedStructure != Steps->Structure())
    return true;
  const TDebuggerView* debugger = DebuggerHandle.load(std::memory_order_acquire);
  return debugger && debugger->FollowsEveryStep();
}

void TStepProgram::EndRun() {
  // Kept while every run waits for the card: raised and lowered at each, a reaction
  // would wait for the processor at normal priority between its waits.
  if (!std::exchange(WaitedForCard, false)) EndReaction();
}

void TStepProgram::EndReaction() {
  if (!Reacting) return;
  std::string error;
  SetThreadRealTime(0, error);
  Reacting = false;
}

int TStepProgram::ThreadRun(int budget) {
  // Read once: a step asked for while a cycle already runs (the operator pausing and
  // stepping at once) is the next cycle's one line, not the lines this cycle runs.
  RanSingleStep = State.IsSingleStepping();
  if (!RanSingleStep && !WatchedStepByStep())
    if (const int ran = RunCompiled(budget)) return ran;
  ThreadStep();
  return 1;
}

int TStepProgram::RunCompiled(int budget) {
  if (!Compiled || Compiled->Version() != Steps->Changes()) Compiled = Steps->CompiledLines();
  const TInstruction* const code = Compiled->Data();
  const int count = Compiled->Count();
  int current = CurrentIndex.load(std::memory_order_relaxed);
  if (current < 0 || current >= count) return 0;
  LastIndex.store(LastIndex.load(std::memory_order_relaxed) == -2 ? -1 : current, std::memory_order_relaxed);
  // The line the program stands on is prepared; the lines it runs on through are
  // prepared and run in one call, and the line a run ends on is only prepared.
  const TInstruction* ran_last = code + current;
  int next = ran_last->Execute(*ran_last, Context);
  int ran = 1;
  int until_look = kInstructionsPerLook;
  while (next != current) {
    if (static_cast<unsigned>(next) >= static_cast<unsigned>(count)) {
      GoToStep(next);
      ApplyPendingJump();
      break;
    }
    CurrentIndex.store(next, std::memory_order_relaxed);
    BreakpointServed = false;
    const TInstruction& arrived = code[next];
    // A step of its own code may have waited long: a breakpoint or a debugger may
    // have come meanwhile.
    if (ran == budget || ((!ran_last->Pure || until_look <= 0) && (State.NeedsAttention() || SeenStepByStep()))) {
      arrived.Prepare(arrived, Context);
      ApplyPendingJump();
      break;
    }
    if (!ran_last->Pure || until_look <= 0) until_look = kInstructionsPerLook;
    TPureRun run{.Code = code, .Count = static_cast<unsigned>(count)};
    if (arrived.Pure) {
      // Pure lines tell where the program stands only when their run ends: a reader
      // sees it at most a look later.
      const int most = std::min(budget - ran, until_look);
      next = arrived.RunOn(arrived, Context, run, most);
      ran += most - run.Left;
      until_look -= most - run.Left;
      current = run.Last;
      CurrentIndex.store(current, std::memory_order_relaxed);
      LastIndex.store(current, std::memory_order_relaxed);
    } else {
      LastIndex.store(next, std::memory_order_relaxed);
      current = next;
      next = arrived.RunOn(arrived, Context, run, 1);
      ++ran;
    }
    ran_last = code + current;
  }
  return ran;
}

bool TStepProgram::ApplyPendingJump() {
  const int jump = State.TakeJump();
  if (jump == kNoJump || jump == CurrentIndex) return true;
  GoToStep(jump);
  return false;
}

void TStepProgram::Apply(TRunState::TRequests& requests) {
  if (requests.Start) {
    ClearStacks();
    LastIndex = -2;
    MoveTo(requests.Start->Position);
  }
  for (const int position : requests.Returns) PushOnOwnThread(position);
  if (requests.Jump != kNoJump && requests.Jump != CurrentIndex) GoToStep(requests.Jump);
}

void TStepProgram::ApplyRequests() {
  if (!State.HasRequests()) return;
  TRunState::TRequests requests = State.TakeRequests(/*with_jump=*/true);
  Apply(requests);
}

bool TStepProgram::TakeHold() {
  if (!State.TakeHold(std::exchange(RanSingleStep, false))) return false;
  // Held on the line before running it: that was this arrival's hold. A jump taken now
  // is a new arrival.
  BreakpointServed = true;
  ApplyPendingJump();
  return true;
}

void TStepProgram::Park() {
  if (!State.IsRunning()) TraceState(State.IsStopped() ? kProgramStopped : kProgramPaused);
  State.Park([this](TRunState::TRequests& requests) {
    std::shared_lock lines(Steps->LinesLock);
    Apply(requests);
  });
  if (!State.IsTerminated()) TraceState(kProgramRunning);
}

void TStepProgram::TraceStart() {
  TTraceRecorder* recorder = Steps->Recorder();
  if (!recorder) return;
  // Read by whoever starts: the thread that edits the lines, or a program holding them.
  TraceName = recorder->NameIndex(Id);
  recorder->Record(TTraceKind::ProgramStart, TraceName, 1);
}

void TStepProgram::TraceState(int state) {
  if (state == TracedState || TraceName < 0) return;
  TracedState = state;
  if (TTraceRecorder* recorder = Steps->Recorder()) recorder->Record(TTraceKind::ProgramState, TraceName, state);
}

// Where a start puts the program: the step named by StartId, else the program's own
// header, held there when StartId is "Pause".
int TStepProgram::StartPosition(bool& started_paused) {
  started_paused = false;
  const int named = StartId.empty() ? -1 : StartLookup.Position(*Steps, StartId, &TNameIndex::JumpTarget);
  if (named >= 0) return named;
  started_paused = SameTextIgnoringCase(StartId, "Pause");
  // Said once, not at every restart of a program that repeats itself.
  if (!StartId.empty() && !started_paused && !MissingStartReported.exchange(true))
    ReportProgramFault("Program " + Id + ": its start \"" + StartId +
                       "\" is not in the file; it starts at its own line");
  return Index;
}

bool TStepProgram::Start() { return StartProgram(false); }

// Setting the program running in the same move as the start, rather than continuing
// it afterwards: a program that pauses itself in between stays paused.
bool TStepProgram::StartAndRun() {
  if (!StartProgram(true)) return false;
  std::this_thread::yield();
  return true;
}

void TStepProgram::ClearStacks() {
  std::lock_guard lock(StacksMutex);
  ReturnStack.Clear();
  ValueStack.Clear();
}

bool TStepProgram::StartProgram(bool and_run) {
  if (!HasLine()) return false;
  if (Steps->IsHalted()) {
    if (OnOwnThread()) ClearStacks();
    return false;
  }
  bool started_paused = false;
  const int position = StartPosition(started_paused);
  // A program repeating itself is no start for the trace: it would fill the ring at its
  // loop's pace.
  if (const TProgThread* thread = CurrentThread(); !thread || !thread->IsThisThread()) TraceStart();
  if (!CurrentThread()) {
    // Only the making of the thread is serialised: a program that has one is started
    // without the runtime lock, so that busy programs restarting themselves never
    // keep a start from the GUI waiting.
    std::lock_guard runtime(Steps->ThreadStarts);
    if (!CurrentThread()) {
      // A stuck thread could outlive a list not held by a shared_ptr.
      if (!Steps->weak_from_this().lock()) return false;
      std::string refusal;
      if (!State.CreateEvent("Program" + Id + "Event", refusal)) return RefuseStart(refusal);
      ClearStacks();
      LastIndex = -2;
      State.StartHere(started_paused, and_run, /*own_thread=*/false);
      MoveTo(position);
      Steps->NoteProgramStarted();
      Thread = std::make_unique<TProgThread>(*this);
      ThreadHandle.store(Thread.get(), std::memory_order_release);
      if (!Thread->Launch(refusal)) {
        ThreadHandle.store(nullptr, std::memory_order_release);
        Thread.reset();
        return RefuseStart("its thread can't be made: " + refusal);
      }
      Steps->StartRefusalTold = false;
      return true;
    }
  }
  if (OnOwnThread()) {
    // The program restarting itself: nothing else is moving it.
    ClearStacks();
    LastIndex = -2;
    State.StartHere(started_paused, and_run, /*own_thread=*/true);
    MoveTo(position);
  } else {
    State.QueueStart(position, started_paused, and_run);
  }
  return true;
}

// Told once for a run of refusals (a start of every program refuses hundreds), again
// after a start that succeeded.
bool TStepProgram::RefuseStart(const std::string& why) {
  if (!Steps->StartRefusalTold.exchange(true))
    ReportProgramFault("Program " + Id + " not started, nor the programs started after it: " + why);
  return false;
}

void TStepProgram::Pause() {
  if (CurrentThread()) State.SetRunning(false);
}

void TStepProgram::Stop() {
  // Without a thread only the flag is kept, for the start that comes.
  State.Stop();
}

bool TStepProgram::Resume() { return ResumeThread(false); }

bool TStepProgram::Continue() { return ResumeThread(true); }

// In one move: a program that pauses itself right after being continued stays paused
// (set running in a second move, it ran on past its own Pause).
bool TStepProgram::ResumeThread(bool even_at_header) {
  if (!CurrentThread()) return false;
  if (!State.IsRunning()) LastIndex = -2;
  State.Resume(CurrentIndex.load(), Index, even_at_header);
  return true;
}

bool TStepProgram::SingleStep() {
  if (CurrentThread()) State.SingleStep();
  return true;
}

bool TStepProgram::JumpTo(int position) {
  if (!CurrentThread()) return false;
  State.SetRunning(false);
  if (!HasLine()) return false;
  SetPendingJump(position);
  Resume();
  return true;
}

void TStepProgram::RestartAfterEdit() {
  if (Debugger) Debugger->RebuildView();
  Start();
}

bool TStepProgram::OpenDebugger(TDebuggerPlace* owner) {
  if (Debugger) {
    Debugger->ShowFor(*this);
    return true;
  }
  TDebuggerFactory* debuggers = Steps ? Steps->Debuggers() : nullptr;
  if (!HasLine() || !debuggers) return false;
  Debugger = debuggers->CreateDebugger(owner);
  if (!Debugger) return false;
  Debugger->ShowFor(*this);
  DebuggerHandle.store(Debugger.get(), std::memory_order_release);
  return true;
}

bool TStepProgram::CloseDebugger() {
  if (!Debugger) return false;
  DebuggerHandle = nullptr;
  // The program's thread may be in the middle of telling it a step: it is freed with the program.
  ClosedDebuggers.push_back(std::move(Debugger));
  return true;
}

bool TStepProgram::KillThread() {
  if (TLinesEdit::HeldByThisThread())
    throw std::logic_error("a program thread is ended while the lines are held for an edit");
  if (TProgThread* thread = CurrentThread()) thread->Shutdown(Steps ? Steps->weak_from_this().lock() : nullptr);
  return true;
}

void TStepProgram::AskThreadToEnd() {
  if (CurrentThread()) State.Terminate();
}

void TStepProgram::PushReturn(int position) {
  if (!CurrentThread()) {
    std::lock_guard runtime(Steps->ThreadStarts);
    if (!CurrentThread()) {
      PushOnOwnThread(position);
      return;
    }
  }
  if (OnOwnThread()) {
    PushOnOwnThread(position);
    return;
  }
  State.QueueReturn(position);
}

void TStepProgram::PushOnOwnThread(int position) {
  bool pushed = false;
  {
    std::lock_guard lock(StacksMutex);
    pushed = ReturnStack.Push(position);
  }
  if (!pushed) StopOnFullStack("return");
}

void TStepProgram::PushValue(double value) {
  bool pushed = false;
  {
    std::lock_guard lock(StacksMutex);
    pushed = ValueStack.Push(value);
  }
  if (!pushed) StopOnFullStack("number");
}

void TStepProgram::StopOnFullStack(const char* stack) {
  // Reported before the stop: whoever sees the program held finds the report made.
  ReportProgramFault("Program " + Id + " stopped at line " + std::to_string(CurrentIndex.load() + 1) + ": its " +
                     stack + " stack is full (" + std::to_string(TaStack::kMostEntries) + " entries)");
  Stop();
}

double TStepProgram::PopValue() {
  std::lock_guard lock(StacksMutex);
  return ValueStack.Pop();
}

double TStepProgram::PeekValue() const {
  std::lock_guard lock(StacksMutex);
  return ValueStack.Peek(0);
}

double TStepProgram::PickValue(double n) {
  // NaN counts nothing; a count beyond the stack's depth rotates the whole stack, so a
  // huge or infinite one is cut to a depth no stack reaches before it becomes an integer.
  const int count = std::isnan(n) ? 0 : static_cast<int>(std::nearbyint(std::clamp(n, -1e9, 1e9)));
  std::lock_guard lock(StacksMutex);
  return ValueStack.Rotate(count);
}

void TStepProgram::ResetEvent() {
  if (CurrentThread()) State.ResetEvent();
}

bool TStepProgram::WaitMs(int ms) {
  if (ms == 0 || !CurrentThread()) return true;
  EndReaction();
  return State.WaitMs(ms);
}

TWaitEnd TStepProgram::WaitInStep(int ms) {
  if (ms == 0 || !CurrentThread()) return TWaitEnd::Done;
  // A reaction ends where the program waits for anything but the card.
  EndReaction();
  const TAllSteps::TWaitingInStep registered(*Steps, State);
  return State.WaitInStep(ms, [this] { return Steps->LinesLock.WriterWaiting(); });
}

TWaitEnd TStepProgram::WaitInDriver(const std::function<bool(int event_fd, int timeout_ms)>& wait) {
  if (!CurrentThread()) return wait(-1, -1) ? TWaitEnd::Done : TWaitEnd::Interrupted;
  // Raised before the wait, so that the wake itself is at that priority.
  if (const int priority = Steps->ReactionPriority.load(std::memory_order_relaxed); priority > 0) {
    std::string error;
    if (!Reacting) Reacting = SetThreadRealTime(priority, error);
    // Refused after all: the programs react at normal priority, without asking again.
    if (!Reacting) Steps->ReactionPriority = 0;
    WaitedForCard = Reacting;
  }
  const TAllSteps::TWaitingInStep registered(*Steps, State);
  return State.WaitInDriver(wait, [this] { return Steps->LinesLock.WriterWaiting(); });
}

}  // namespace sheetline
