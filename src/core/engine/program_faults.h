#pragma once

#include <string>

namespace sheetline {

// Reports a program's own mistake (a stack that overflowed) without blocking the
// program's thread: through the error log's "pd" category (program starts and
// stops) where the station has its error log, else as a message (the tools print it).
void ReportProgramFault(const std::string& text);

}  // namespace sheetline
