#include "core/platform/micro_clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace sheetline {
namespace {

using TSteady = std::chrono::steady_clock;

double UsBetween(TSteady::time_point from, TSteady::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// Past its first measuring, the clock tells the steady clock's time: read between two
// readings of the steady clock, it lies between them within 100 millionths of the time
// run (a clock measured one-sidedly ran some 500 millionths fast). The bracket only
// widens under a loaded machine, so noise cannot fail it.
TEST(MicroClock, TellsTheSteadyClocksTime) {
  const TSteady::time_point before = TSteady::now();
  const TMicroClock clock;
  const TSteady::time_point after = TSteady::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  clock.NowUs();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const TSteady::time_point low = TSteady::now();
  const auto now = static_cast<double>(clock.NowUs());
  const TSteady::time_point high = TSteady::now();
  const double slack = 1 + 100e-6 * UsBetween(before, high);
  EXPECT_GE(now, UsBetween(after, low) - slack);
  EXPECT_LE(now, UsBetween(before, high) + slack);
}

}  // namespace
}  // namespace sheetline
