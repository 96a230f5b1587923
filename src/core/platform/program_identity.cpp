/*
 * Derives the program's name and folder from the link to the running executable, unless a name was
 * set. When the link can't be read, both come out empty.
 */
#include "core/platform/program_identity.h"

#include <unistd.h>

#include <climits>
#include <mutex>

namespace sheetline {
namespace {

std::mutex identity_mutex;
std::string program_name_override;

std::string ExecutablePath() {
  char path[PATH_MAX];
  // readlink adds no terminating NUL, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name.
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

std::string ProgramName() {
  {
    const std::lock_guard lock(identity_mutex);
    if (!program_name_override.empty()) return program_name_override;
  }
  std::string name = FileNameOf(ExecutablePath());
  const std::size_t dot = name.rfind('.');
  // Drops the last extension, "tool.bin" to "tool", but leaves a name like ".tool" whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string ProgramDir() {
  const std::string path = ExecutablePath();
  return path.substr(0, path.rfind('/') + 1);
}

void SetProgramName(std::string name) {
  const std::lock_guard lock(identity_mutex);
  program_name_override = std::move(name);
}

std::string WorkingDir() {
  char path[PATH_MAX];
  if (!::getcwd(path, sizeof path)) return ".";
  std::string dir = path;
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace sheetline
