#include "core/platform/micro_clock.h"

#include <limits>

#if defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace sheetline {
namespace {

using TSteady = std::chrono::steady_clock;

constexpr std::int64_t kFirstCalibrationUs = 100000;
constexpr double kCalibrationEveryNs = 10e9;
// Both clocks read side by side this many times; the closest pair counts.
constexpr int kTries = 5;

#if defined(__x86_64__)
// The counter runs at one rate in every power state ("invariant TSC").
bool InvariantCounter() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(0x80000007, &a, &b, &c, &d) && (d & (1u << 8)) != 0;
}

struct TPair {
  std::uint64_t Ticks = 0;
  TSteady::time_point Time;
};

// The counter's reading at the moment the steady clock is read: the middle of the two
// readings around it, of the closest of a few tries (a try that a preemption split is
// wide), so that neither clock's reading cost leans the pair to one side.
TPair ReadBoth() {
  TPair best;
  std::uint64_t narrowest = std::numeric_limits<std::uint64_t>::max();
  for (int n = 0; n < kTries; ++n) {
    const std::uint64_t before = __rdtsc();
    const TSteady::time_point time = TSteady::now();
    const std::uint64_t after = __rdtsc();
    if (after - before >= narrowest) continue;
    narrowest = after - before;
    best = {before + (after - before) / 2, time};
  }
  return best;
}
#endif

}  // namespace

TMicroClock::TMicroClock() : Origin(TSteady::now()) {
#if defined(__x86_64__)
  Counter = InvariantCounter();
  if (!Counter) return;
  const TPair pair = ReadBoth();
  AnchorTicks = pair.Ticks;
  AnchorNs = std::chrono::nanoseconds(pair.Time - Origin).count();
#endif
}

std::int64_t TMicroClock::SteadyUs() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(TSteady::now() - Origin).count();
}

std::int64_t TMicroClock::NowUs() const {
#if defined(__x86_64__)
  if (Counter) {
    const std::uint64_t ticks = __rdtsc();
    std::uint32_t version = 0;
    std::uint64_t anchor_ticks = 0, next = 0;
    std::int64_t anchor_ns = 0;
    double per_tick = 0;
    do {
      version = Version.load(std::memory_order_acquire);
      anchor_ticks = AnchorTicks.load(std::memory_order_acquire);
      anchor_ns = AnchorNs.load(std::memory_order_acquire);
      per_tick = NsPerTick.load(std::memory_order_acquire);
      next = NextTicks.load(std::memory_order_acquire);
    } while ((version & 1) != 0 || Version.load(std::memory_order_acquire) != version);
    if (per_tick > 0 && ticks < next)
      return (anchor_ns + static_cast<std::int64_t>(static_cast<double>(ticks - anchor_ticks) * per_tick)) / 1000;
    const std::int64_t now = SteadyUs();
    if (per_tick > 0 || now >= kFirstCalibrationUs) Calibrate();
    return now;
  }
#endif
  return SteadyUs();
}

void TMicroClock::Calibrate() const {
#if defined(__x86_64__)
  if (Calibrating.exchange(true, std::memory_order_acquire)) return;
  const TPair pair = ReadBoth();
  const std::int64_t ns = std::chrono::nanoseconds(pair.Time - Origin).count();
  const std::uint64_t from_ticks = AnchorTicks.load(std::memory_order_relaxed);
  const std::int64_t from_ns = AnchorNs.load(std::memory_order_relaxed);
  if (pair.Ticks > from_ticks && ns > from_ns) {
    const double per_tick = static_cast<double>(ns - from_ns) / static_cast<double>(pair.Ticks - from_ticks);
    Version.fetch_add(1, std::memory_order_acq_rel);
    AnchorTicks.store(pair.Ticks, std::memory_order_release);
    AnchorNs.store(ns, std::memory_order_release);
    NsPerTick.store(per_tick, std::memory_order_release);
    NextTicks.store(pair.Ticks + static_cast<std::uint64_t>(kCalibrationEveryNs / per_tick), std::memory_order_release);
    Version.fetch_add(1, std::memory_order_acq_rel);
  }
  Calibrating.store(false, std::memory_order_release);
#endif
}

}  // namespace sheetline
