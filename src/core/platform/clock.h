#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sheetline {

// Where a timed part of the station takes its time from and waits for it: the wall
// clock for the station; a clock that jumps to the next deadline once everything waits
// stands in for it where a run is to take no wall time. Deadlines are absolute, so that
// a late wake never moves the ones after it.
class TStationClock {
 public:
  using TTime = std::chrono::steady_clock::time_point;

  virtual ~TStationClock() = default;
  virtual TTime Now() const = 0;
  // Waits on `wake` (with `lock` held on entry and on return) until it is notified or
  // `deadline` has come; TTime::max() waits for the notification only. May end early
  // without either, like any condition variable's wait.
  virtual void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TTime deadline) = 0;
  // The calling thread's timed waits end as close to their deadlines as the system can.
  virtual void WakeOnTime() {}
};

// The steady clock of the system.
TStationClock& WallClock();

}  // namespace sheetline
