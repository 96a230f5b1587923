#include "core/engine/prog_thread.h"

#include <chrono>
#include <cmath>
#include <shared_mutex>

#include "core/engine/all_steps.h"
#include "core/engine/step_program.h"
#include "core/platform/timer_slack.h"

namespace sheetline {
namespace {

constexpr auto kShutdownWait = std::chrono::milliseconds(1000);
constexpr int kStepsPerLock = 256;

}  // namespace

TProgThread::TProgThread(TStepProgram& program) : Program(program), Event("Program" + program.Id + "Event") {}

void TProgThread::Launch() {
  Thread = std::thread([this] { Execute(); });
}

TProgThread::~TProgThread() { Shutdown(nullptr); }

void TProgThread::Execute() {
  Id = std::this_thread::get_id();
  int slack_generation = -1;
  Program.SuspendUntilResumed();
  // The lines stay locked for many steps in a row and are let go before every wait,
  // and now and then so that an editor waiting for them gets in.
  std::shared_lock lines(Program.Steps->LinesLock, std::defer_lock);
  int steps_locked = 0;
  while (!Terminated) {
    if (!lines.owns_lock()) {
      ApplyProgramTimerSlack(slack_generation);
      lines.lock();
    }
    Program.ApplyRequests();
    if (Terminated) break;
    if (Running) Program.ThreadStep();
    if (Terminated) break;
    const bool hold = Program.TakeHold();
    const bool stayed = !hold && Program.CurrentIndex.load() == Program.LastIndex.load();
    if (hold || stayed || ++steps_locked == kStepsPerLock) {
      lines.unlock();
      steps_locked = 0;
    }
    if (hold) {
      Program.SuspendUntilResumed();
    } else if (stayed) {
      Program.WaitMs(static_cast<int>(std::lround(Program.Interval.load())));
      if (!Running) Program.SuspendUntilResumed();
    }
  }
  if (lines.owns_lock()) lines.unlock();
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

void TProgThread::SetRunning(bool running) {
  {
    std::lock_guard lock(Program.StateMutex);
    if (Running == running) return;
    Running = running;
  }
  if (running)
    Program.Resumed.notify_all();
  else
    Event.Set();
}

void TProgThread::Terminate() {
  {
    std::lock_guard lock(Program.StateMutex);
    Terminated = true;
  }
  Program.Resumed.notify_all();
  Event.Set();
}

void TProgThread::Shutdown(std::shared_ptr<TAllSteps> keep_alive) {
  if (!Thread.joinable()) return;
  if (IsThisThread()) {
    Thread.detach();
    return;
  }
  Terminate();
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
