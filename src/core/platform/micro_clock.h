#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace sheetline {

// Microseconds of the steady clock from the moment it was made, read in a few
// nanoseconds: the processor's time-stamp counter where it runs at one rate whatever
// the core and its power state, else the steady clock itself (some 30 ns a reading on
// a virtual machine). The counter's rate is not known at the start and is not waited
// for: the first 100 ms read the steady clock, then the counter is measured against
// them, and again every ten seconds, each time from both clocks read
// side by side, so that its time stays the steady clock's.
class TMicroClock {
 public:
  TMicroClock();

  std::int64_t NowUs() const;
  // Whether the time-stamp counter is read.
  bool FastCounter() const { return NsPerTick.load(std::memory_order_acquire) > 0; }

 private:
  std::int64_t SteadyUs() const;
  // Measures the counter against the steady clock from the last anchor to now and
  // anchors it anew; one thread at a time, the others read on meanwhile.
  void Calibrate() const;

  const std::chrono::steady_clock::time_point Origin;
  bool Counter = false;
  // The counter's reading at the anchor, the steady clock's time then (nanoseconds from
  // Origin) and the counter's rate since; changed under an odd Version.
  mutable std::atomic<std::uint32_t> Version{0};
  mutable std::atomic<std::uint64_t> AnchorTicks{0};
  mutable std::atomic<std::int64_t> AnchorNs{0};
  mutable std::atomic<double> NsPerTick{0};
  // The counter's reading at which it is measured again.
  mutable std::atomic<std::uint64_t> NextTicks{0};
  mutable std::atomic<bool> Calibrating{false};
};

}  // namespace sheetline
