/*
 * Runs a command through popen, reading its output to the end before pclose collects the status.
 */
#include "support/run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace sheetline::test {

TCommandRun RunCommand(const std::string& command) {
  TCommandRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Out.append(buffer, n);
  const int status = ::pclose(pipe);
  // An end by signal carries no exit code, hence -1.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace sheetline::test
