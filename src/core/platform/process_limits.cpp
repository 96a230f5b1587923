#include "core/platform/process_limits.h"

#include <sys/resource.h>

#include <climits>

namespace sheetline {

void PrepareProcessLimits() {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
}

int OpenFileLimit() {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY || files.rlim_cur > INT_MAX)
    return INT_MAX;
  return static_cast<int>(files.rlim_cur);
}

}  // namespace sheetline
