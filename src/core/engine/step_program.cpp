#include "core/engine/step_program.h"

#include <algorithm>
#include <cmath>
#include <shared_mutex>
#include <thread>

#include "core/engine/all_steps.h"
#include "core/engine/prog_thread.h"
#include "core/engine/runtime_lock.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr std::size_t kLongestIntervalText = 100;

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
  if (!DialogService().AskProgram("Give the program information", Steps, name, start_id, interval) || name.empty())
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
  Interval = comma == std::string::npos ? 0 : ParseSettingsNumber(text.substr(comma + 1, kLongestIntervalText), 0);
}

TEvent* TStepProgram::EventHandle() {
  TProgThread* thread = CurrentThread();
  return thread ? &thread->Event : nullptr;
}

bool TStepProgram::IsRunning() const {
  const TProgThread* thread = CurrentThread();
  return thread && thread->IsRunning();
}

bool TStepProgram::ThreadEnded() const {
  const TProgThread* thread = CurrentThread();
  return !thread || thread->IsFinished();
}

bool TStepProgram::IsHolding() const {
  const TProgThread* thread = CurrentThread();
  return thread && thread->IsHolding();
}

bool TStepProgram::OnOwnThread() const {
  const TProgThread* thread = CurrentThread();
  return !thread || thread->IsThisThread();
}

bool TStepProgram::SetPendingJump(int position) {
  std::lock_guard lock(StateMutex);
  PendingJump = position;
  RequestsChanged();
  return true;
}

void TStepProgram::MoveTo(int position) {
  CurrentIndex.store(position, std::memory_order_relaxed);
  Context.ProgramIndex = Index;
  Context.Program = this;
  PreparedStructure = Steps->Structure();
  if (TStepBasic* step = StepAt(*Steps, position)) step->Prepare(Context);
}

bool TStepProgram::GoToStep(int position) {
  if (!HasLine()) return false;
  if (position == -1) {
    if (ReturnStack.IsEmpty()) {
      Start();
      return true;
    }
    position = ReturnStack.Pop();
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
    CurrentThread()->SetRunning(false);
    return true;
  }
  return StepOnce();
}

bool TStepProgram::ApplyPendingJump() {
  if (!HasRequests.load(std::memory_order_acquire)) return true;
  int jump = kNoJump;
  {
    std::lock_guard lock(StateMutex);
    std::swap(jump, PendingJump);
    RequestsChanged();
  }
  if (jump == kNoJump || jump == CurrentIndex) return true;
  GoToStep(jump);
  return false;
}

bool TStepProgram::HasRequestsLocked() const {
  return PendingStart || !PendingReturns.empty() || PendingJump != kNoJump;
}

void TStepProgram::ApplyRequests() {
  if (!HasRequests.load(std::memory_order_acquire)) return;
  std::optional<TPendingStart> start;
  std::vector<int> returns;
  {
    std::lock_guard lock(StateMutex);
    start.swap(PendingStart);
    returns.swap(PendingReturns);
    RequestsChanged();
  }
  if (start) {
    ReturnStack.Clear();
    ValueStack.Clear();
    LastIndex = -2;
    MoveTo(start->Position);
  }
  for (const int position : returns) ReturnStack.Push(position);
  ApplyPendingJump();
}

bool TStepProgram::TakeHold() {
  TProgThread& thread = *CurrentThread();
  if (thread.Running.load() && !SingleStepping.load()) return false;
  {
    std::lock_guard lock(StateMutex);
    if (thread.Running && !SingleStepping) return false;
    SingleStepping = false;
    thread.Running = false;
  }
  ApplyPendingJump();
  thread.Holding = true;
  return true;
}

void TStepProgram::SuspendUntilResumed() {
  TProgThread& thread = *CurrentThread();
  std::unique_lock lock(StateMutex);
  for (;;) {
    if (thread.Terminated || thread.Running) {
      thread.Holding = false;
      return;
    }
    if (HasRequestsLocked()) {
      thread.Holding = false;
      lock.unlock();
      {
        std::shared_lock lines(Steps->LinesLock);
        ApplyRequests();
      }
      lock.lock();
      continue;
    }
    thread.Holding = true;
    Resumed.wait(lock);
  }
}

// Where a start puts the program: the step named by StartId, else the program's own
// header, held there when StartId is "Pause".
int TStepProgram::StartPosition(bool& started_paused) const {
  started_paused = false;
  const int named = StartId.empty() ? -1 : Steps->IndexOfId(StartId);
  if (named >= 0) return named;
  started_paused = SameTextIgnoringCase(StartId, "Pause");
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

bool TStepProgram::StartProgram(bool and_run) {
  if (!HasLine()) return false;
  // A program without a thread is only ever moved under the runtime lock.
  std::lock_guard runtime(RuntimeLock());
  if (Steps->IsHalted()) {
    if (OnOwnThread()) {
      ReturnStack.Clear();
      ValueStack.Clear();
    }
    return false;
  }
  if (!Thread && !Steps->weak_from_this().lock())
    return false;  // a stuck thread could outlive a list not held by a shared_ptr
  bool started_paused = false;
  const int position = StartPosition(started_paused);
  if (OnOwnThread()) {
    // No thread yet, or the program restarting itself: nothing else is moving it.
    ReturnStack.Clear();
    ValueStack.Clear();
    LastIndex = -2;
    {
      std::lock_guard lock(StateMutex);
      PendingJump = kNoJump;
      PendingReturns.clear();
      StartedPaused = started_paused;
      RequestsChanged();
    }
    MoveTo(position);
    if (!Thread) {
      Steps->NoteProgramStarted();
      Thread = std::make_unique<TProgThread>(*this);
      ThreadHandle.store(Thread.get(), std::memory_order_release);
      Thread->Launch();
    }
  } else {
    Pause();
    {
      std::lock_guard lock(StateMutex);
      PendingJump = kNoJump;
      PendingReturns.clear();
      PendingStart = TPendingStart{position};
      StartedPaused = started_paused;
      RequestsChanged();
    }
    Resumed.notify_all();
  }
  if (and_run) {
    SingleStepping = false;
    Stopped = false;
  }
  Thread->SetRunning(and_run || (!started_paused && !Stopped));
  return true;
}

void TStepProgram::Pause() {
  if (TProgThread* thread = CurrentThread()) thread->SetRunning(false);
}

void TStepProgram::Stop() {
  Stopped = true;
  Pause();
}

bool TStepProgram::Resume() {
  SingleStepping = false;
  TProgThread* thread = CurrentThread();
  if (!thread) return false;
  if (thread->IsRunning()) return true;
  bool at_paused_start = false;
  {
    std::lock_guard lock(StateMutex);
    const int position = PendingStart ? PendingStart->Position : CurrentIndex.load();
    at_paused_start = position == Index && StartedPaused;
  }
  LastIndex = -2;
  // Cleared before the thread runs, so that nobody sees a running program as stopped.
  Stopped = false;
  if (!at_paused_start) thread->SetRunning(true);
  return true;
}

bool TStepProgram::Continue() {
  if (!Resume()) return false;
  CurrentThread()->SetRunning(true);
  return true;
}

bool TStepProgram::SingleStep() {
  TProgThread* thread = CurrentThread();
  if (!thread) return true;
  // Pause and run again in one move, so that the thread cannot take the pause
  // without the step that follows it.
  thread->Event.Set();
  {
    std::lock_guard lock(StateMutex);
    SingleStepping = true;
    thread->Running = true;
  }
  Resumed.notify_all();
  return true;
}

bool TStepProgram::JumpTo(int position) {
  TProgThread* thread = CurrentThread();
  if (!thread) return false;
  thread->SetRunning(false);
  if (!HasLine()) return false;
  SetPendingJump(position);
  Resume();
  return true;
}

void TStepProgram::RestartAfterEdit() {
  if (Debugger) Debugger->RebuildView();
  Start();
}

bool TStepProgram::OpenDebugger(void* owner) {
  if (Debugger) {
    Debugger->ShowFor(*this);
    return true;
  }
  if (!HasLine() || !DebuggerFactory()) return false;
  Debugger = DebuggerFactory()->CreateDebugger(owner);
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
  if (TProgThread* thread = CurrentThread()) thread->Shutdown(Steps ? Steps->weak_from_this().lock() : nullptr);
  return true;
}

void TStepProgram::AskThreadToEnd() {
  if (TProgThread* thread = CurrentThread()) thread->Terminate();
}

void TStepProgram::PushReturn(int position) {
  if (CurrentThread() == nullptr) {
    std::lock_guard runtime(RuntimeLock());
    if (!CurrentThread()) {
      ReturnStack.Push(position);
      return;
    }
  }
  if (OnOwnThread()) {
    ReturnStack.Push(position);
    return;
  }
  {
    std::lock_guard lock(StateMutex);
    PendingReturns.push_back(position);
    RequestsChanged();
  }
  Resumed.notify_all();
}

double TStepProgram::PickValue(double n) {
  // NaN counts nothing; a count beyond the stack's depth rotates the whole stack, so a
  // huge or infinite one is cut to a depth no stack reaches before it becomes an integer.
  if (std::isnan(n)) return ValueStack.Rotate(0);
  return ValueStack.Rotate(static_cast<int>(std::nearbyint(std::clamp(n, -1e9, 1e9))));
}

void TStepProgram::ResetEvent() {
  if (TProgThread* thread = CurrentThread()) thread->Event.Reset();
}

bool TStepProgram::WaitMs(int ms) {
  TProgThread* thread = CurrentThread();
  if (ms == 0 || !thread) return true;
  thread->Event.Reset();
  {
    // A pause or request that came before the reset must still cut the wait short.
    std::lock_guard lock(StateMutex);
    if (!thread->Running || thread->Terminated || HasRequestsLocked()) return false;
  }
  return !thread->Event.Wait(ms);
}

}  // namespace sheetline
