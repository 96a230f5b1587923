// The trace's time against the station's own clock (the steady clock) over a run of
// MINUTES (default 10): the recorder's clock read between two readings of the steady
// clock every minute, its difference from their middle in parts per million of the time
// run, with the half-width of the bracket beside it.
//   build-rel/bench/trace_clock_bench [MINUTES]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/engine/trace/trace_recorder.h"

int main(int argc, char** argv) {
  using TSteady = std::chrono::steady_clock;
  const int minutes = argc > 1 ? std::atoi(argv[1]) : 10;
  const TSteady::time_point before = TSteady::now();
  const sheetline::TTraceRecorder recorder(1);
  const TSteady::time_point after = TSteady::now();
  const auto us = [](TSteady::duration time) { return std::chrono::duration<double, std::micro>(time).count(); };
  for (int minute = 1; minute <= minutes; ++minute) {
    std::this_thread::sleep_until(after + std::chrono::minutes(minute));
    const TSteady::time_point low = TSteady::now();
    const auto trace = static_cast<double>(recorder.NowUs());
    const TSteady::time_point high = TSteady::now();
    // The recorder's zero lies between `before` and `after`.
    const double earliest = us(low - after), latest = us(high - before);
    const double middle = (earliest + latest) / 2;
    std::printf("%2d min  trace %.0f us  steady %.0f..%.0f us  %+.2f ppm (bracket +-%.2f ppm)\n", minute, trace,
                earliest, latest, (trace - middle) / middle * 1e6, (latest - earliest) / 2 / middle * 1e6);
    std::fflush(stdout);
  }
}
