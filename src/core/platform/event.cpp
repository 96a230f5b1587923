#include "platform/event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace sheetline {

TEvent::TEvent(std::string name) : Name(std::move(name)), Fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (Fd < 0) throw std::runtime_error("can't create the event " + Name);
}

TEvent::~TEvent() { ::close(Fd); }

void TEvent::Set() {
  const std::uint64_t one = 1;
  while (::write(Fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void TEvent::Reset() {
  std::uint64_t count = 0;
  while (::read(Fd, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

bool TEvent::Wait(int ms) {
  pollfd readable{Fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&readable, 1, ms < 0 ? -1 : ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    std::uint64_t count = 0;
    // Another wait may have taken it first: then this one goes on waiting.
    if (::read(Fd, &count, sizeof count) == sizeof count) return true;
  }
}

}  // namespace sheetline
