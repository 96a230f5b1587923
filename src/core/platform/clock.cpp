#include "core/platform/clock.h"

#include <sys/prctl.h>

namespace sheetline {
namespace {

class TWallClock final : public TStationClock {
 public:
  TTime Now() const override { return std::chrono::steady_clock::now(); }
  void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TTime deadline) override {
    if (deadline == TTime::max())
      wake.wait(lock);
    else
      wake.wait_until(lock, deadline);
  }
  // The system's default slack lets a timed wait end up to 50 microseconds late: 1 ns
  // is the finest it takes.
  void WakeOnTime() override { ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0); }
};

}  // namespace

TStationClock& WallClock() {
  static TWallClock clock;
  return clock;
}

}  // namespace sheetline
