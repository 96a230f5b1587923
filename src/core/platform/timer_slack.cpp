#include "core/platform/timer_slack.h"

#include <sys/prctl.h>

namespace sheetline {

void TTimerSlack::Set(int ms) {
  SlackMs.store(ms < 0 ? -1 : ms);
  Generation.fetch_add(1);
}

void TTimerSlack::ApplyTo(int& applied_generation) const {
  const int current = Generation.load();
  if (current == applied_generation) return;
  applied_generation = current;
  const int ms = SlackMs.load();
  // A slack of 0 means the system default (50 microseconds): 1 ns is the finest.
  const unsigned long nanoseconds = ms < 0 ? 0UL : ms == 0 ? 1UL : static_cast<unsigned long>(ms) * 1000000UL;
  ::prctl(PR_SET_TIMERSLACK, nanoseconds, 0, 0, 0);
}

}  // namespace sheetline
