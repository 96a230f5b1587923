#include "core/platform/event.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace sheetline {
namespace {

// Descriptors below 1024 are left to the libraries that wait with select(), which takes
// none above (libmodbus does, for every request): a thousand programs' events would
// otherwise take them all, and the next connection's descriptor would overrun its set.
constexpr int kSelectDescriptors = 1024;

int EventDescriptor() {
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return fd;
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kSelectDescriptors);
  if (high < 0) return fd;  // a limit of 1024 or less: they are all low
  ::close(fd);
  return high;
}

}  // namespace

TEvent::TEvent(std::string name) : Name(std::move(name)), Fd(EventDescriptor()) {
  if (Fd < 0) throw std::runtime_error("can't create the event " + Name + ": " + std::strerror(errno));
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

bool TEvent::Wait(int ms) { return WaitWith(-1, ms) == TWake::Event; }

TEvent::TWake TEvent::WaitWith(int other_fd, int ms) {
  pollfd readable[2] = {{Fd, POLLIN, 0}, {other_fd, POLLIN, 0}};
  for (;;) {
    const int ready = ::poll(readable, 2, ms < 0 ? -1 : ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return TWake::TimeOut;
    std::uint64_t count = 0;
    // Another wait may have taken the event first: then this one goes on waiting.
    if ((readable[0].revents & POLLIN) && ::read(Fd, &count, sizeof count) == sizeof count) return TWake::Event;
    // Looked at second: when both are readable, the event wins and is consumed.
    if (readable[1].revents & POLLIN) return TWake::Other;
  }
}

}  // namespace sheetline
