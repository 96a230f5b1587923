/*
 * Takes a password from a file through one descriptor, so the type, owner and mode checked by
 * fstat belong to the same file whose bytes are then read. Also gives the host's name.
 */
#include "core/platform/secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sheetline {

bool ReadSecretFile(const std::string& path, std::string& secret, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = "\"" + path + "\" can't be read: " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  std::string text;
  bool ok = ::fstat(fd, &status) == 0;
  if (!ok) {
    error = "\"" + path + "\" can't be read: " + std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    error = "\"" + path + "\" is not a file";
    ok = false;
  } else if (status.st_uid != ::geteuid()) {
    error = "\"" + path + "\" belongs to another user";
    ok = false;
  } else if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    error = "\"" + path + "\" may be read or written by others than its owner (chmod 600 it)";
    ok = false;
  }
  char buffer[4096];
  for (ssize_t n; ok && (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  if (!ok) return false;
  // Without a line end find_first_of gives npos and the whole text is taken; "pw\r\nnote" gives
  // "pw".
  secret = text.substr(0, text.find_first_of("\r\n"));
  return true;
}

std::string HostName() {
  // The call gets one byte less than the zeroed array holds, so even a name of 255 characters ends
  // in NUL.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

}  // namespace sheetline
