#pragma once

#include <string>

namespace sheetline {

// Where a settings file of this name lives: in the working directory when it is there,
// beside the executable otherwise. A name with a folder in it is taken as it is; "-"
// means no file (empty result); an empty name is the program's own file; a name that
// starts with "." is the extension for the program's own file.
std::string SettingsFileName(std::string name, std::string default_extension);

}  // namespace sheetline
