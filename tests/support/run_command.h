#pragma once

#include <string>

namespace sheetline::test {

struct TCommandRun {
  std::string Out;  // standard output
  int Status = -1;  // the exit status, -1 when the command did not exit
};

// Runs a shell command line and collects its standard output.
TCommandRun RunCommand(const std::string& command);

}  // namespace sheetline::test
