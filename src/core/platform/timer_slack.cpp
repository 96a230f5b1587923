#include "core/platform/timer_slack.h"

#include <sys/prctl.h>

#include <atomic>

namespace sheetline {
namespace {

std::atomic<int> slack_ms{-1};
std::atomic<int> generation{0};

}  // namespace

void SetProgramTimerSlack(int ms) {
  slack_ms.store(ms < 0 ? -1 : ms);
  generation.fetch_add(1);
}

void ApplyProgramTimerSlack(int& applied_generation) {
  const int current = generation.load();
  if (current == applied_generation) return;
  applied_generation = current;
  const int ms = slack_ms.load();
  // A slack of 0 means the system default (50 microseconds): 1 ns is the finest.
  const unsigned long nanoseconds = ms < 0 ? 0UL : ms == 0 ? 1UL : static_cast<unsigned long>(ms) * 1000000UL;
  ::prctl(PR_SET_TIMERSLACK, nanoseconds, 0, 0, 0);
}

}  // namespace sheetline
