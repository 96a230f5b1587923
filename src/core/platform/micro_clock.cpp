#include "core/platform/micro_clock.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace sheetline {
namespace {

using TSteady = std::chrono::steady_clock;

// Long enough that the steady clock's reading around it errs by a few millionths.
constexpr auto kMeasuring = std::chrono::milliseconds(20);

#if defined(__x86_64__)
// The counter runs at one rate in every power state ("invariant TSC").
bool InvariantCounter() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(0x80000007, &a, &b, &c, &d) && (d & (1u << 8)) != 0;
}
#endif

}  // namespace

TMicroClock::TMicroClock() : Origin(TSteady::now()) {
#if defined(__x86_64__)
  if (!InvariantCounter()) return;
  TicksAtOrigin = __rdtsc();
  TSteady::time_point now;
  do now = TSteady::now();
  while (now - Origin < kMeasuring);
  const std::uint64_t ticks = __rdtsc();
  if (ticks <= TicksAtOrigin) return;
  UsPerTick =
      std::chrono::duration<double, std::micro>(now - Origin).count() / static_cast<double>(ticks - TicksAtOrigin);
#endif
}

std::int64_t TMicroClock::NowUs() const {
#if defined(__x86_64__)
  if (UsPerTick > 0) return static_cast<std::int64_t>(static_cast<double>(__rdtsc() - TicksAtOrigin) * UsPerTick);
#endif
  return std::chrono::duration_cast<std::chrono::microseconds>(TSteady::now() - Origin).count();
}

}  // namespace sheetline
