#pragma once

#include <string>

namespace sheetline {

// Reports a program's own mistake (a stack that overflowed, a number of its file that
// does not read as written) without blocking the program's thread: through the error
// log's "pe" category where the station has its error log, else as a message (the
// tools print it). "pe" is listed and filed by default: a fault nobody sees helps nobody.
void ReportProgramFault(const std::string& text);
// A file the station could not take whole: told the operator in one message, and kept
// in the error log's "pe" category where the station has its error log.
void ReportFileFault(const std::string& text);

}  // namespace sheetline
