#pragma once

#include <string>

namespace sheetline {

// Who this process is for its settings: %PROGNAME% and %PROGDIR% of the search order
// and the program's own ini file. The station is `sheetline`; the command-line tools
// name themselves after it so that they read and write what the station does.
std::string ProgramName();
// The executable's folder, with a trailing separator.
std::string ProgramDir();
void SetProgramName(std::string name);

// The working directory, without a trailing separator.
std::string WorkingDir();

}  // namespace sheetline
