#pragma once

#include <chrono>
#include <cstdint>

namespace sheetline {

// Microseconds of a monotonic clock from the moment it was made, read in a few
// nanoseconds: the processor's time-stamp counter where it runs at one rate whatever the
// core and its power state, measured once against the steady clock; else the steady
// clock itself (some 30 ns a reading on a virtual machine).
class TMicroClock {
 public:
  TMicroClock();

  std::int64_t NowUs() const;
  // Whether the time-stamp counter is read.
  bool FastCounter() const { return UsPerTick > 0; }

 private:
  std::chrono::steady_clock::time_point Origin;
  std::uint64_t TicksAtOrigin = 0;
  double UsPerTick = 0;
};

}  // namespace sheetline
