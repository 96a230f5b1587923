#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/event.h"

namespace sheetline {

// The run state of one program: whether it is meant to run, how it was stopped or
// started, what other threads ask of it, and its wake-up event. One mutex guards it
// all; the flags are also readable without it.
//
// The states, as the operator and the debugger see them:
//   never started  no thread yet
//   running        Running
//   waiting        Running, the thread inside an interval wait, a "Wait" or a driver wait
//   paused         not Running, the thread parked (Holding)
//   stopped        paused with Stopped: later starts leave it paused
//   started paused paused at its header with StartedPaused, until continued
//   single step    Running and SingleStepping for one cycle, then paused
//   finished       the thread has ended (its Finished)
//
// What each request does (any thread; "wakes" = ends a wait through the event):
//   request       never started          running / waiting            paused, stopped, started paused
//   Start         thread made, moved     start queued, wakes; runs    start queued and applied at once
//                 (on its own thread: moved now; never set running again, only held when StartedPaused)
//                 now; runs unless        unless StartedPaused or      by the parked thread; runs unless
//                 Stopped/StartedPaused   Stopped                      StartedPaused or Stopped
//   StartAndRun   as Start, and runs: Stopped and SingleStepping cleared in the same move
//   Pause         nothing                Running off, wakes           nothing
//   Stop          Stopped                Stopped, Running off, wakes  Stopped
//   Resume        false                  nothing                      Stopped off; runs, except at its
//                                                                      header while StartedPaused
//   Continue      false                  nothing                      Stopped off, runs
//   SingleStep    nothing                one more cycle, then paused  one cycle, then paused
//   JumpTo        false                  Running off, jump queued,    jump queued; Resume. A parked
//                                        Resume                       program never applies it: it
//                                                                      moves when it runs
//   PushReturn    pushed now             return queued                return queued, applied at once
//   Terminate     nothing                the thread ends after its step or wait
//
// A queued start drops what was queued before it (a start empties the stacks and
// forgets a pending jump). The program's own thread moves the program itself and
// applies the queue at the beginning of each cycle: start, returns, then the jump.
//
// Lock order: the lines lock, then the runtime lock, then a run state, then the
// event. Nobody holding a run state's mutex takes the lines or waits for a thread.
// How a wait inside a step ended: its time ran out or the card's bit came (Done), the
// program was paused, redirected, started or told to end (Interrupted), or an editor
// waits for the lines the step holds (LeftToEditor: the step stays on its line and
// waits again on the program's next cycle).
enum class TWaitEnd { Done, Interrupted, LeftToEditor };

class TRunState {
 public:
  static constexpr int kNoJump = -100;

  struct TStartRequest {
    int Position;
  };
  // What other threads asked of the program, taken by its own thread.
  struct TRequests {
    std::optional<TStartRequest> Start;
    std::vector<int> Returns;
    int Jump = kNoJump;
  };

  bool IsRunning() const { return Running.load(); }
  bool IsStopped() const { return Stopped.load(); }
  bool IsSingleStepping() const { return SingleStepping.load(); }
  bool IsStartedPaused() const { return StartedPaused.load(); }
  // The thread is parked: nothing of the program moves until it runs or is started.
  bool IsHolding() const { return Holding.load(); }
  bool IsTerminated() const { return Terminated.load(); }
  // The thread is inside a wait of a step (a "Wait", a driver wait), not an interval.
  bool IsWaitingInStep() const { return WaitingInStep.load(); }

  TRunState() = default;
  TRunState(const TRunState&) = delete;
  TRunState& operator=(const TRunState&) = delete;
  ~TRunState();

  // The wake-up event; made with the program's thread, none before. Refused, with the
  // reason, when the programs of the process would leave too few of the files it may
  // open for the rest of the station, or when the system makes no more.
  bool CreateEvent(std::string name, std::string& refusal);
  TEvent* Event() const { return EventHandle.load(std::memory_order_acquire); }

  // --- Requests, from any thread ---
  // Nothing when Running already is `running`; false also wakes the thread.
  void SetRunning(bool running);
  void Stop();
  // Clears SingleStepping; a program not running loses Stopped and runs, unless it
  // stands at `header` (where `current` or a queued start puts it) while StartedPaused
  // and not `even_at_header`.
  void Resume(int current, int header, bool even_at_header = false);
  // Wakes the thread for one cycle, after which it holds again.
  void SingleStep();
  // A start that the caller applies itself: before the thread exists, or on the
  // program's own thread, which never sets itself running again: a pause that came
  // while it restarted itself stands.
  void StartHere(bool started_paused, bool and_run, bool own_thread);
  // A start that the program's thread applies.
  void QueueStart(int position, bool started_paused, bool and_run);
  void QueueReturn(int position);
  void QueueJump(int position);
  // Asks the thread to end and wakes it from any wait.
  void Terminate();
  void ResetEvent();

  // --- The program's own thread ---
  // Whether anything is queued, without the lock: looked at on every cycle.
  bool HasRequests() const { return Queued.load(std::memory_order_acquire); }
  // Whether the thread has more to do than run its next step: a pause, a single step,
  // an end or a request. Cheap enough to look at between steps of the compiled lines.
  bool NeedsAttention() const {
    return !Running.load(std::memory_order_relaxed) || SingleStepping.load(std::memory_order_relaxed) ||
           Terminated.load(std::memory_order_relaxed) || Queued.load(std::memory_order_acquire);
  }
  // Takes the queue; a parked thread leaves the jump queued.
  TRequests TakeRequests(bool with_jump);
  int TakeJump();
  // The end of a cycle: true, with Running and SingleStepping cleared, when the
  // program is to be held: paused, or `stepped`, the cycle ran the single step asked for.
  bool TakeHold(bool stepped);
  // Parks the thread until it runs or is told to end. Starts and returns queued
  // meanwhile are handed to `apply` at once, outside the lock.
  void Park(const std::function<void(TRequests&)>& apply);
  // Waits up to `ms` (negative: until woken); true when the time ran out, false when
  // the program was paused, redirected, started or told to end, also before the wait.
  bool WaitMs(int ms);
  // The same inside a step, which holds the lines: it also ends for an editor that
  // waits for them, as `editor_waits` tells before the wait and LeaveForEditor during it.
  TWaitEnd WaitInStep(int ms, const std::function<bool()>& editor_waits);
  // Asks a wait inside a step to end: an editor waits for the lines.
  void LeaveForEditor();
  // The same around a wait of the card driver, which is given the event's descriptor
  // and a time-out: `wait` is not called when the program is already interrupted. The
  // driver is asked in slices of kDriverSliceMs, so that even a driver that misses the
  // event ends its wait for a pause or an editor within a slice.
  static constexpr int kDriverSliceMs = 50;
  TWaitEnd WaitInDriver(const std::function<bool(int event_fd, int timeout_ms)>& wait,
                        const std::function<bool()>& editor_waits);

 private:
  bool InterruptedLocked() const;
  // Sets what a start sets; true when the program is to run.
  bool StartLocked(std::optional<TStartRequest> start, bool started_paused, bool and_run);
  void WakeLocked();
  void QueueChangedLocked() {
    Queued.store(Requests.Start || !Requests.Returns.empty() || Requests.Jump != kNoJump, std::memory_order_release);
  }

  mutable std::mutex Mutex;
  std::condition_variable Changed;
  std::atomic<bool> Running{false};
  std::atomic<bool> Stopped{false};
  std::atomic<bool> StartedPaused{false};
  std::atomic<bool> SingleStepping{false};
  std::atomic<bool> Holding{false};
  std::atomic<bool> Terminated{false};
  std::atomic<bool> WaitingInStep{false};
  TRequests Requests;
  std::atomic<bool> Queued{false};
  // The event as the program's waits see it; the descriptor is set only while a
  // driver wait looks at it, so that a pause costs no system call otherwise.
  bool EventSet = false;
  bool EditorWaits = false;
  bool DriverWaiting = false;
  std::unique_ptr<TEvent> OwnedEvent;
  std::atomic<TEvent*> EventHandle{nullptr};
};

}  // namespace sheetline
