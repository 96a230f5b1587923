#pragma once

#include <string>
#include <vector>

namespace sheetline {

// Where a program file's breakpoints are kept: the station's settings, section
// "Breakpoints", one key per program file (its absolute path), the lines as the
// editor's row panel counts them, "3,12,40". The program file itself stays as it is.
std::vector<int> ReadBreakpoints(const std::string& program_file);
void WriteBreakpoints(const std::string& program_file, const std::vector<int>& lines);

}  // namespace sheetline
