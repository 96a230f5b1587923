#include "engine/prog_thread.h"

#include <chrono>
#include <cmath>
#include <shared_mutex>

#include "engine/all_steps.h"
#include "engine/step_program.h"
#include "platform/timer_slack.h"

namespace sheetline {
namespace {

constexpr auto kShutdownWait = std::chrono::milliseconds(1000);

}  // namespace

TProgThread::TProgThread(TStepProgram& program) : Program(program), Event("Program" + program.Id + "Event") {}

void TProgThread::Launch() { Thread = std::thread([this] { Execute(); }); }

TProgThread::~TProgThread() { Shutdown(nullptr); }

void TProgThread::Execute() {
  Id = std::this_thread::get_id();
  int slack_generation = -1;
  Program.SuspendUntilResumed();
  while (!Terminated) {
    ApplyProgramTimerSlack(slack_generation);
    bool hold = false;
    {
      std::shared_lock lines(Program.Steps->LinesLock);
      Program.ApplyRequests();
      if (Terminated) break;
      if (Running) Program.ThreadStep();
      if (Terminated) break;
      hold = Program.TakeHold();
    }
    if (hold) {
      Program.SuspendUntilResumed();
    } else if (Program.CurrentIndex.load() == Program.LastIndex.load()) {
      Program.WaitMs(static_cast<int>(std::lround(Program.Interval.load())));
      if (!Running) Program.SuspendUntilResumed();
    }
  }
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
  if (running) {
    Program.Resumed.notify_all();
  } else {
    Event.Reset();
    Event.Set();
  }
}

void TProgThread::Shutdown(std::shared_ptr<TAllSteps> keep_alive) {
  if (!Thread.joinable()) return;
  if (IsThisThread()) {
    Thread.detach();
    return;
  }
  {
    std::lock_guard lock(Program.StateMutex);
    Terminated = true;
  }
  Program.Resumed.notify_all();
  Event.Set();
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
