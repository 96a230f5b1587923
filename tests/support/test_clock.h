#pragma once

#include <atomic>

#include "core/platform/clock.h"

namespace sheetline::test {

// A clock that stands still until the test moves it. A timed wait waits for its
// notification only: after Advance, the test lets the waiting part run a round
// (TMachineModel::Settle).
class TTestClock final : public TStationClock {
 public:
  TTime Now() const override { return TTime(std::chrono::nanoseconds(Ns.load())); }
  void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TTime deadline) override {
    if (deadline > Now()) wake.wait(lock);
  }
  void Advance(double ms) { Ns += static_cast<long long>(ms * 1e6); }

 private:
  // Far from the steady clock's zero, as a running system's is.
  std::atomic<long long> Ns{1'000'000'000'000LL};
};

}  // namespace sheetline::test
