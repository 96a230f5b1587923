#pragma once

#include <string>

namespace sheetline {

// SIGTERM and SIGINT as a file descriptor that becomes readable when one comes, instead
// of their default action: the station's loop closes its main window then, as the
// operator would. Called first in main, before any thread is made (every thread
// inherits the blocked signals). -1 when the descriptor could not be made.
int TerminationSignalFd();
// Takes the signals that made the descriptor readable: the last one's number, 0 for
// none.
int TakeTerminationSignal(int fd);

// An exclusive lock on a file, held while the object lives, without waiting: a second
// process asking for the same file is refused at once.
class TInstanceLock {
 public:
  explicit TInstanceLock(const std::string& path);
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  bool Locked() const { return Fd >= 0; }
  // Not locked: empty when another process holds the lock, else why the file could not
  // be made or locked ("Read-only file system", "No space left on device").
  const std::string& Failure() const { return Why; }

 private:
  int Fd = -1;
  std::string Why;
};

}  // namespace sheetline
