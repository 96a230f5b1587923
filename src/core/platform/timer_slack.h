#pragma once

#include <atomic>

namespace sheetline {

// How late the timed waits of a list's program threads may end, in milliseconds; 0 asks
// for the finest the system gives, a negative value for the system's default. The
// system keeps the slack per thread: each program thread takes a change up at its next
// cycle.
class TTimerSlack {
 public:
  void Set(int ms);
  // Applies the current setting to the calling thread when it changed since the last call.
  void ApplyTo(int& applied_generation) const;

 private:
  std::atomic<int> SlackMs{-1};
  std::atomic<int> Generation{0};
};

}  // namespace sheetline
