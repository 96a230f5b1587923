/*
 * Hands out one process-wide mutex, built on the first call.
 */
#include "core/engine/runtime/runtime_lock.h"

namespace sheetline {

std::mutex& RuntimeLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace sheetline
