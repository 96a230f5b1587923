#include "core/platform/process_limits.h"

#include <malloc.h>
#include <sys/resource.h>

#include <climits>

namespace sheetline {
namespace {

// glibc gives each new thread that allocates an arena of its own, up to eight for each
// core, and raises its thresholds each time a large block is freed, so that large
// blocks come from the arenas and free memory stays in them: beside 200 busy program
// threads posting to the windows (made on one thread, freed on another) the station grew
// from 69 to 128 MiB in ten minutes while what it held stayed the same. With 8 arenas
// and the thresholds fixed at glibc's first (128 KiB) it stays flat, 68 to 69 MiB
// (docs/performance.md). Program threads allocate little (a posted message, a card
// wait's event), so they seldom wait for an arena.
constexpr int kMallocArenas = 8;
constexpr int kFreeTopKept = 128 * 1024;

}  // namespace

void PrepareProcessLimits() {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  ::mallopt(M_ARENA_MAX, kMallocArenas);
  // Set, it stops glibc from raising it and the mmap threshold.
  ::mallopt(M_TRIM_THRESHOLD, kFreeTopKept);
}

int OpenFileLimit() {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY || files.rlim_cur > INT_MAX)
    return INT_MAX;
  return static_cast<int>(files.rlim_cur);
}

}  // namespace sheetline
