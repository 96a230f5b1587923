#include "core/platform/stored_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sheetline {

TStoredFile::TStamp TStoredFile::Now() const {
  struct stat info {};
  if (::stat(Path.c_str(), &info) != 0) return {};
  return {.Exists = true,
          .Device = info.st_dev,
          .Inode = info.st_ino,
          .Size = info.st_size,
          .ModifiedNanoseconds = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

bool TStoredFile::ChangedOnDisk() const { return !(Now() == Seen); }

TReadResult TStoredFile::Read(std::string& bytes, std::string& error) {
  // Stamped before reading: a write that lands while we read is seen next time.
  Seen = Now();
  // Not there, also when its folder is a file: nothing to read rather than a failure.
  if (!Seen.Exists) {
    bytes.clear();
    return TReadResult::Missing;
  }
  return ReadWholeFile(Path, bytes, error);
}

bool TStoredFile::Write(const std::string& bytes, std::string& error) {
  if (!WriteFileAtomically(Path, bytes, error)) {
    Seen = {.Exists = true, .Size = -1};
    return false;
  }
  Seen = Now();
  return true;
}

bool TStoredFile::MoveAside(std::string& error) {
  if (std::rename(Path.c_str(), (Path + ".bak").c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  Seen = {};
  return true;
}

TFolderLock::TFolderLock(const std::string& folder) {
  Fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  while (::flock(Fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(Fd);
    Fd = -1;
    return;
  }
}

TFolderLock::~TFolderLock() {
  if (Fd >= 0) ::close(Fd);
}

}  // namespace sheetline
