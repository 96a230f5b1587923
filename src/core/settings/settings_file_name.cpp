/*
 * Turns a settings file's name into a path by a chain of early returns, settling "-" and names
 * with a folder before an extension is added.
 */
#include "core/settings/settings_file_name.h"

#include "core/platform/file_io.h"
#include "core/platform/program_identity.h"

namespace sheetline {

std::string SettingsFileName(std::string name, std::string default_extension) {
  // Given ".cfg", the extension becomes ".cfg" and the emptied name falls through to the program's
  // own.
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

}  // namespace sheetline
