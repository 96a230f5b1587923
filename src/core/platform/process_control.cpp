/*
 * Turns termination signals into a descriptor a poll loop can watch, and holds a file lock that
 * marks a running instance.
 */
#include "core/platform/process_control.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sheetline {

int TerminationSignalFd() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // A signal left unblocked would take its default action instead of waiting for the descriptor.
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
  return ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

int TakeTerminationSignal(int fd) {
  int signal = 0;
  signalfd_siginfo info{};
  while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) signal = static_cast<int>(info.ssi_signo);
  return signal;
}

TInstanceLock::TInstanceLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    Why = std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // EWOULDBLOCK means another holder, told by an empty Why.
    if (errno != EWOULDBLOCK) Why = std::strerror(errno);
    ::close(fd);
    return;
  }
  Fd = fd;
}

TInstanceLock::~TInstanceLock() {
  // Closing releases the lock; the file stays.
  if (Fd >= 0) ::close(Fd);
}

}  // namespace sheetline
