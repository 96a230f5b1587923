/*
 * Changes the scheduling policy of the calling thread alone.
 */
#include "core/platform/real_time.h"

#include <pthread.h>
#include <sched.h>

#include <cstring>

namespace sheetline {

bool SetThreadRealTime(int priority, std::string& error) {
  const sched_param parameters{.sched_priority = priority};
  const int failed = pthread_setschedparam(pthread_self(), priority > 0 ? SCHED_FIFO : SCHED_OTHER, &parameters);
  // pthread calls return the error number instead of setting errno.
  if (failed) error = std::strerror(failed);
  return failed == 0;
}

}  // namespace sheetline
