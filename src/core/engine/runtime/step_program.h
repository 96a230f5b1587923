#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/engine/model/cached_lookup.h"
#include "core/engine/model/program_snapshot.h"
#include "core/engine/runtime/debugger_view.h"
#include "core/engine/runtime/run_state.h"
#include "core/engine/runtime/value_stacks.h"
#include "core/engine/steps/label_step.h"
#include "core/engine/steps/step_value.h"
#include "core/platform/event.h"
#include "core/util/shared_real.h"

namespace sheetline {

class TProgThread;
class TCompiledLines;

// A "Program" line: the program's header in the file and the running program itself.
// Each started program has one thread, which alone moves the program and runs its
// steps; what others ask of it (start, jump, push a return position) is handed to
// that thread through the run state (see run_state.h) and done at the beginning of its
// next cycle, so it never overlaps a step.
class TStepProgram : public TStepLabel {
 public:
  static constexpr int kNoJump = TRunState::kNoJump;

  TStepProgram();
  ~TStepProgram() override;

  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepProgram>(); }
  bool Edit() override;
  std::string GetInsertBefore() const override { return "--"; }
  std::string GetInsertAfter() const override { return "Repeat"; }
  void Prepare(TStepValue&) override {}
  std::string GetParams() const override;
  void SetParams(const std::string& text) override;
  int GetLevel() const override { return 1; }

  // The wake-up event of the thread; none before the first start.
  TEvent* EventHandle();
  bool SetPendingJump(int position);
  bool GoToStep(int position);
  bool StepOnce();
  bool HasLine() const { return Line != nullptr && Steps != nullptr; }
  bool ThreadStep();
  // One cycle of the program's thread: a run of up to `budget` compiled steps, or one
  // step of its own where the program must be seen step by step. The steps run.
  int ThreadRun(int budget);
  int GetCurrentIndex() const { return CurrentIndex.load(); }
  bool ApplyPendingJump();
  bool SingleStep();
  bool Resume();
  bool Continue();
  void Pause();
  bool JumpTo(int position);
  void Stop();
  bool Start();
  bool StartAndRun();
  void RestartAfterEdit();
  // Shows the program's debugger window, made by the UI's factory on first use.
  bool OpenDebugger(TDebuggerPlace* owner);
  bool CloseDebugger();
  bool KillThread();
  // The first half of KillThread: the thread is told to end, nobody waits for it.
  void AskThreadToEnd();
  void PushReturn(int position);
  void PushValue(double value);
  double PopValue();
  double PeekValue() const;
  double PickValue(double n);
  void ResetEvent();
  // Waits up to ms milliseconds (a negative time: until woken); true when the time
  // ran out, false when the program was paused, stopped, redirected or shut down.
  bool WaitMs(int ms);
  // A wait inside a step (a "Wait"), which also ends for an editor waiting for the lines.
  TWaitEnd WaitInStep(int ms);
  // Runs a wait of the card driver (see TRunState::WaitInDriver), so that the same
  // requests that end a wait inside a step end it. Without a thread the driver waits
  // once, unsliced.
  TWaitEnd WaitInDriver(const std::function<bool(int event_fd, int timeout_ms)>& wait);
  // The thread's normal scheduling again after a reaction at real-time priority: at a
  // wait for anything but the card, and at the end of a run that did not wait for it.
  void EndReaction();
  void EndRun();

  bool IsRunning() const;
  // No thread, or one that has ended.
  bool ThreadEnded() const;
  // The thread is parked: paused, stopped or held after a single step.
  bool IsHolding() const;
  bool IsSingleStepping() const { return State.IsSingleStepping(); }
  bool IsStopped() const { return State.IsStopped(); }
  // A consistent copy of where the program stands, for any thread at any moment;
  // without its stacks for a look at its state only.
  TProgramSnapshot Snapshot(bool with_stacks = true) const;

  std::string StartId;
  TSharedReal Interval = 0;
  std::atomic<int> CurrentIndex{0};
  // Set and cleared on the GUI thread while the program's thread may be telling it
  // its steps: it is reached through an atomic pointer and freed only with the program.
  std::unique_ptr<TDebuggerView> Debugger;
  // -2 right after a start or resume, -1 during the first cycle after it.
  std::atomic<int> LastIndex{-2};
  // Owned by the program's thread (or by the starter before the thread exists).
  TStepValue Context;
  // Changed by the program's thread (or the starter before it exists) under
  // StacksMutex, so that a snapshot never sees one half-changed.
  TIntStack ReturnStack;
  TDoubleStack ValueStack;

 private:
  bool ResumeThread(bool even_at_header);
  friend class TProgThread;

  int StartPosition(bool& started_paused);
  // Start, and with `and_run` set running in the same move.
  bool StartProgram(bool and_run);
  bool RefuseStart(const std::string& why);
  void ClearStacks();
  // Pushes a return position; the program's own thread only, or before it has one.
  void PushOnOwnThread(int position);
  // A program that calls or pushes without end is stopped, and that is reported.
  void StopOnFullStack(const char* stack);
  void MoveTo(int position);
  // The program must be seen step by step: a single step, or WatchedStepByStep.
  bool SeenStepByStep() const;
  // A debugger that follows every step, a trace, breakpoints, lines changed since it moved.
  bool WatchedStepByStep() const;
  // Runs up to `budget` instructions of the compiled lines without leaving them, until
  // one keeps the program on its line, leaves the lines or needs the thread's
  // attention; 0 when it stands on no line.
  int RunCompiled(int budget);
  bool OnOwnThread() const;
  // Runs on the program's thread: what others asked, in the order start, returns, jump.
  void ApplyRequests();
  void Apply(TRunState::TRequests& requests);
  // The end of a cycle: true when the program is to be held (paused or one step done).
  bool TakeHold();
  // Parks the thread until the program runs, applying starts and returns meanwhile.
  void Park();
  // Records a start, with the name the records know the program by from now on.
  void TraceStart();
  // Records the run state when it differs from the last one recorded; the program's
  // thread only.
  void TraceState(int state);

  // The program's run state; the list reaches it to ask waits inside steps to end.
  TRunState State;
  std::atomic<bool> MissingStartReported{false};
  // Where StartId stands, found again only after the lines changed: a busy program
  // restarting itself in a long file looks for it on every round.
  TCachedLookup StartLookup;
  friend class TAllSteps;
  mutable std::mutex StacksMutex;
  // The lines' structure the current step was prepared on; a step prepared on lines
  // that have since changed is not run until the program is started again.
  std::uint64_t PreparedStructure = 0;
  // The breakpoint of the line the program stands on has held it already: it runs the
  // line when continued. Owned like Context; a move to a line is a new arrival.
  bool BreakpointServed = false;
  // The cycle ran as the single step asked for: only such a cycle ends the step.
  // Owned like Context.
  bool RanSingleStep = false;
  // The run state last recorded; owned by the program's thread.
  int TracedState = -1;
  // The program's name in the records, taken at every start.
  std::atomic<int> TraceName{-1};
  // The lines compiled as the thread last ran them. Owned like Context.
  std::shared_ptr<const TCompiledLines> Compiled;
  // The thread runs at the list's reaction priority; its run waited for the card.
  // Owned like Context.
  bool Reacting = false;
  bool WaitedForCard = false;
  // Made once, under the runtime lock, and kept until the program goes; other
  // threads reach it through ThreadHandle, published once it is whole.
  std::unique_ptr<TProgThread> Thread;
  std::atomic<TProgThread*> ThreadHandle{nullptr};
  std::atomic<TDebuggerView*> DebuggerHandle{nullptr};
  // Debugger windows closed while the program's thread may still be telling them.
  std::vector<std::unique_ptr<TDebuggerView>> ClosedDebuggers;
  TProgThread* CurrentThread() const { return ThreadHandle.load(std::memory_order_acquire); }
};

}  // namespace sheetline
