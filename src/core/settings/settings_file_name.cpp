#include "settings/settings_file_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/program_identity.h"

namespace sheetline {

std::string SettingsFileName(std::string name, std::string default_extension) {
  if (!name.empty() && name.front() == '.') {
    default_extension = name;
    name.clear();
  }
  if (name.find('/') != std::string::npos) return name;
  if (name == "-") return {};
  if (name.empty()) {
    name = ProgramName();
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot, 10);
  }
  if (name.find('.') == std::string::npos) name += default_extension;
  const std::string local = WorkingDir() + "/" + name;
  return FileExists(local) ? local : ProgramDir() + name;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool CanAppendFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace sheetline
