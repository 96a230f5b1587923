#include "core/engine/runtime/prog_thread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <shared_mutex>
#include <system_error>
#include <thread>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/trace/trace_recorder.h"

namespace sheetline {
namespace {

constexpr auto kShutdownWait = std::chrono::milliseconds(1000);
constexpr int kStepsPerLock = 256;
// A program that never waits gives up its core now and then: with more busy programs
// than cores, the others (the GUI thread among them) then come round within
// milliseconds instead of after a whole time slice of every busy program.
constexpr int kLocksPerYield = 16;

// Whether the busy programs of the lines leave no core free.
bool CoresAllBusy(const TAllSteps& steps) {
  static const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return steps.BusyPrograms.load(std::memory_order_relaxed) >= cores;
}

}  // namespace

TProgThread::TProgThread(TStepProgram& program) : Program(program) {}

bool TProgThread::Launch(std::string& error) {
  try {
    Thread = std::thread([this] { Execute(); });
  } catch (const std::system_error& refused) {
    error = refused.code().message();
    return false;
  }
  return true;
}

TProgThread::~TProgThread() { Shutdown(nullptr); }

void TProgThread::Execute() {
  Id = std::this_thread::get_id();
  TRunState& state = Program.State;
  int slack_generation = -1;
  bool running = false;
  const auto park = [&] {
    if (running) Program.Steps->RunningPrograms.fetch_sub(1, std::memory_order_relaxed);
    Program.Park();
    running = !state.IsTerminated();
    if (running) Program.Steps->RunningPrograms.fetch_add(1, std::memory_order_relaxed);
  };
  park();
  // The lines stay locked for many steps in a row and are let go before every wait,
  // and now and then so that an editor waiting for them gets in.
  std::shared_lock lines(Program.Steps->LinesLock, std::defer_lock);
  int steps_locked = 0;
  int locks_taken = 0;
  bool busy = false;
  const auto count_busy = [&](bool now) {
    if (now == busy) return;
    busy = now;
    Program.Steps->BusyPrograms.fetch_add(busy ? 1 : -1, std::memory_order_relaxed);
  };
  while (!state.IsTerminated()) {
    if (!lines.owns_lock()) {
      Program.Steps->TimerSlack.ApplyTo(slack_generation);
      lines.lock();
      // Told to end while waiting for the lines, perhaps because its line was removed.
      if (state.IsTerminated()) break;
    }
    Program.ApplyRequests();
    if (state.IsTerminated()) break;
    steps_locked += state.IsRunning() ? Program.ThreadRun(kStepsPerLock - steps_locked) : 1;
    // A program that runs on without waiting for the card loses its reaction priority
    // within a run: it never hogs the processors at it.
    Program.EndRun();
    if (state.IsTerminated()) break;
    const bool hold = Program.TakeHold();
    const bool stayed = !hold && Program.CurrentIndex.load() == Program.LastIndex.load();
    if (hold || stayed || steps_locked >= kStepsPerLock) {
      lines.unlock();
      count_busy(!hold && !stayed);
      if (busy && ++locks_taken == kLocksPerYield) {
        if (CoresAllBusy(*Program.Steps)) std::this_thread::yield();
        locks_taken = 0;
      }
      steps_locked = 0;
    }
    if (hold) {
      park();
    } else if (stayed) {
      Program.WaitMs(static_cast<int>(std::lround(Program.Interval.load())));
      if (!state.IsRunning()) park();
    }
  }
  if (lines.owns_lock()) lines.unlock();
  count_busy(false);
  if (running) Program.Steps->RunningPrograms.fetch_sub(1, std::memory_order_relaxed);
  Program.TraceState(kProgramEnded);
  End();
}

void TProgThread::End() {
  std::shared_ptr<TAllSteps> last_hold;
  {
    std::lock_guard lock(FinishMutex);
    Finished = true;
    last_hold = std::move(KeepAlive);
  }
  FinishedChanged.notify_all();
  // Dropping what kept the list alive may free the list, this object with it: touch
  // nothing of it afterwards.
  last_hold.reset();
}

void TProgThread::Shutdown(std::shared_ptr<TAllSteps> keep_alive) {
  if (!Thread.joinable()) return;
  if (IsThisThread()) {
    Thread.detach();
    return;
  }
  Program.State.Terminate();
  std::unique_lock lock(FinishMutex);
  if (!FinishedChanged.wait_for(lock, kShutdownWait, [&] { return Finished.load(); }) && keep_alive) {
    KeepAlive = std::move(keep_alive);
    lock.unlock();
    Thread.detach();
    return;
  }
  lock.unlock();
  Thread.join();
}

}  // namespace sheetline
