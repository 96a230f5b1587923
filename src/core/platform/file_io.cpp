#include "core/platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace sheetline {
namespace {

std::string Reason(int error_number) { return std::strerror(error_number); }

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : Fd(fd) {}
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
  int Get() const { return Fd; }
  int Release() { return std::exchange(Fd, -1); }
  // Closing can report a write the kernel could not make.
  bool Close() {
    const int fd = Fd;
    Fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int Fd;
};

// The file a path leads to: a link is followed so that saving keeps the link.
std::string TargetOf(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat link_info {};
  // Renaming over a link would replace the link itself. When it leads nowhere, realpath fails and
  // the path is returned unchanged.
  if (::lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode) && ::realpath(path.c_str(), resolved))
    return resolved;
  return path;
}

}  // namespace

bool WriteAllBytes(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

TReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  // Not blocking, so that a pipe with no writer is refused instead of waited for.
  TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    // Kept at once, because building the message may change errno before it is compared with
    // ENOENT.
    const int open_errno = errno;
    error = Reason(open_errno);
    return open_errno == ENOENT ? TReadResult::Missing : TReadResult::Failed;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    error = Reason(errno);
    return TReadResult::Failed;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "it is a folder, not a file";
    return TReadResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "it is not a regular file (a device, a pipe or a socket)";
    return TReadResult::Failed;
  }
  const std::string too_large = "it is larger than " + std::to_string(kLargestReadFile >> 20) + " MiB";
  if (info.st_size > kLargestReadFile) {
    error = too_large;
    return TReadResult::Failed;
  }
  try {
    // Only saves reallocations: the loop reads until the end of the file, whatever size was
    // reported.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t n = ::read(file.Get(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = Reason(errno);
        bytes.clear();
        return TReadResult::Failed;
      }
      if (n == 0) break;
      // A file that grows while it is read is held to the same limit.
      if (bytes.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kLargestReadFile)) {
        error = too_large;
        bytes.clear();
        return TReadResult::Failed;
      }
      bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    error = "there is not enough memory to read it";
    // A fresh string gives the memory back, where clear may keep it reserved.
    bytes = std::string();
    return TReadResult::Failed;
  }
  return TReadResult::Read;
}

namespace {

constexpr std::string_view kSaveMark = ".sheetline-save.";

// Temporary files of earlier saves in `folder` whose writer is gone (a crash during a
// save): "NAME.sheetline-save.PID.XXXXXX", PID no longer a process; with `target`, only
// those of saves of that name.
void RemoveStaleSavesIn(const std::filesystem::path& folder, const std::string& target) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    // For the target "a.txt" the mark must start at position 5, right after the name; without a
    // target it may stand anywhere.
    const std::size_t mark = target.empty() ? name.find(kSaveMark) : target.size();
    if (mark == std::string::npos || mark > name.size() || name.compare(mark, kSaveMark.size(), kSaveMark) != 0 ||
        (!target.empty() && name.compare(0, mark, target) != 0))
      continue;
    const std::string_view rest = std::string_view(name).substr(mark + kSaveMark.size());
    long long pid = 0;
    const auto [end, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // When the digits run to the end of the name, *end is the terminating null of `name`, so the
    // comparison rejects it. A pid of 0 or less would make kill ask about process groups.
    if (parsed != std::errc() || end == rest.data() || *end != '.' || pid <= 0 || pid > INT_MAX) continue;
    // Signal 0 only asks whether the process exists. A failure other than ESRCH, such as a lack of
    // permission, doesn't prove it gone, so the file stays.
    if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlink(entry.path().c_str());
  }
}

// The temporary file of a save of `target` (what a link leads to), made beside it; -1,
// with `error`, for a read-only target or one that can't be made.
int MakeTemporaryFor(const std::string& target, bool exists, const struct stat& old_info, std::string& temporary,
                     std::string& error) {
  // A file made read-only is its owner's way to protect it: it is not replaced.
  if (exists && S_ISREG(old_info.st_mode) &&
      ((old_info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    error = "the file is read-only";
    return -1;
  }
  RemoveStaleSavesIn(std::filesystem::path(target).parent_path(), std::filesystem::path(target).filename().string());
  temporary = target + std::string(kSaveMark) + std::to_string(::getpid()) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    const int make_errno = errno;
    error = make_errno == EACCES || make_errno == EROFS ? "the folder " + FolderOfPath(target) + " is read-only"
                                                        : Reason(make_errno);
  }
  return fd;
}

}  // namespace

bool CanWriteFileAtomically(const std::string& path, std::string& error) {
  const std::string target = TargetOf(path);
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    error = "it is a folder, not a file";
    return false;
  }
  std::string temporary;
  TFileDescriptor file(MakeTemporaryFor(target, exists, info, temporary, error));
  if (file.Get() < 0) return false;
  ::unlink(temporary.c_str());
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  const std::string target = TargetOf(path);
  struct stat old_info {};
  const bool exists = ::stat(target.c_str(), &old_info) == 0;
  std::string temporary;
  TFileDescriptor file(MakeTemporaryFor(target, exists, old_info, temporary, error));
  if (file.Get() < 0) return false;
  const mode_t mode = exists ? (old_info.st_mode & 07777) : 0644;
  // The errno of what failed first.
  int failure = 0;
  const auto fail = [&] {
    if (failure == 0) failure = errno != 0 ? errno : EIO;
    return false;
  };
  bool written = (::fchmod(file.Get(), mode) == 0 || fail()) && (WriteAllBytes(file.Get(), bytes) || fail()) &&
                 (::fsync(file.Get()) == 0 || fail());
  if (!file.Close() && written) written = fail();
  if (!written) {
    error = Reason(failure);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = Reason(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  TFileDescriptor folder(::open(FolderOfPath(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
  return true;
}

void RemoveStaleSaves(const std::string& folder) { RemoveStaleSavesIn(folder, ""); }

bool FileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Without O_CREAT a missing file gives false and is not created by the question.
bool CanAppendFile(const std::string& path) {
  // Not blocking: opening a pipe for writing would wait for a reader.
  TFileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  return file.Get() >= 0 && ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CanWriteFolder(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

bool AppendLinesToFile(const std::string& path, const std::deque<std::string>& lines, std::string_view line_end) {
  TFileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (file.Get() < 0) return false;
  // Written in blocks, not a call per line: a log of thousands of lines would spend
  // its time in the calls.
  constexpr std::size_t kBlock = 64 * 1024;
  std::string block;
  bool written = true;
  for (auto line = lines.begin(); written && line != lines.end(); ++line) {
    block += *line;
    block += line_end;
    // The last line forces out a block that is not full. With no lines nothing is written, but the
    // file is still created.
    if (block.size() >= kBlock || std::next(line) == lines.end()) {
      written = WriteAllBytes(file.Get(), block);
      block.clear();
    }
  }
  return file.Close() && written;
}

}  // namespace sheetline
