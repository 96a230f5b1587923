#pragma once

#include <sys/types.h>

#include <string>

#include "core/platform/file_io.h"

namespace sheetline {

// A file that this process reads, keeps in memory and writes whole. It remembers what
// the file looked like when it was last read or written, so that a writer in another
// process is noticed and the file read again.
class TStoredFile {
 public:
  explicit TStoredFile(std::string path) : Path(std::move(path)) {}

  bool ChangedOnDisk() const;
  TReadResult Read(std::string& bytes, std::string& error);
  bool Write(const std::string& bytes, std::string& error);
  // Moves the file aside (to PATH.bak) so that it is kept but no longer read.
  bool MoveAside(std::string& error);

  const std::string Path;

 private:
  struct TStamp {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    long long ModifiedNanoseconds = 0;
    bool operator==(const TStamp&) const = default;
  };
  TStamp Now() const;

  // Differs from any real stamp until the first read, so the first look reads.
  TStamp Seen{.Exists = true, .Size = -1};
};

// An exclusive lock on a folder, held by this process for the lifetime of the object:
// two processes that write the same file in that folder take turns with their
// read-modify-write cycles. Without a folder to lock, `Locked` is false and the
// caller goes on unlocked.
class TFolderLock {
 public:
  explicit TFolderLock(const std::string& folder);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  bool Locked() const { return Fd >= 0; }

 private:
  int Fd = -1;
};

}  // namespace sheetline
