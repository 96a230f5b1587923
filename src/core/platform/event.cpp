#include "platform/event.h"

#include <chrono>

namespace sheetline {

void TEvent::Set() {
  {
    std::lock_guard lock(Mutex);
    Signalled = true;
  }
  Changed.notify_one();
}

void TEvent::Reset() {
  std::lock_guard lock(Mutex);
  Signalled = false;
}

bool TEvent::Wait(int ms) {
  std::unique_lock lock(Mutex);
  if (ms < 0)
    Changed.wait(lock, [&] { return Signalled; });
  else if (!Changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return Signalled; }))
    return false;
  Signalled = false;
  return true;
}

}  // namespace sheetline
