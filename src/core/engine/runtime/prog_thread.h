#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sheetline {

class TStepProgram;
class TAllSteps;

// The thread of one started program: runs its compiled lines, many steps per cycle
// (one per cycle where the program must be seen step by step), waits the program's
// interval only when a step kept it on its line, and parks itself while the program
// is paused. Its state is the program's run state.
class TProgThread {
 public:
  explicit TProgThread(TStepProgram& program);
  TProgThread(const TProgThread&) = delete;
  TProgThread& operator=(const TProgThread&) = delete;
  ~TProgThread();

  // Starts the thread, which parks until the program runs. Called once the program
  // holds this object, since the thread reaches it through the program. False, with
  // the system's reason, when the system makes no more threads.
  bool Launch(std::string& error);
  // Ends the thread, waking it from any wait. A thread that does not end within
  // 1000 ms is never killed: it is left to end by itself, and `keep_alive` (the list
  // of steps it may still be running) stays alive until it has. Without a list to
  // keep alive it is waited for until it ends.
  void Shutdown(std::shared_ptr<TAllSteps> keep_alive);

  bool IsFinished() const { return Finished.load(); }
  bool IsThisThread() const { return std::this_thread::get_id() == Id.load(); }

  TStepProgram& Program;

 private:
  void Execute();
  void End();

  std::atomic<bool> Finished{false};
  std::mutex FinishMutex;
  std::condition_variable FinishedChanged;
  std::shared_ptr<TAllSteps> KeepAlive;
  std::atomic<std::thread::id> Id;
  std::thread Thread;
};

}  // namespace sheetline
