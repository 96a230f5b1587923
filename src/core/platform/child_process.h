#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace sheetline {

enum class TChildEnd {
  Exited,
  Signalled,
  TimedOut,
  NotStarted,
};

struct TChildResult {
  TChildEnd End = TChildEnd::NotStarted;
  // The exit status, or the signal that ended it.
  int Code = 0;
  // What it wrote to its standard output and error, the first 64 KiB of it; for a
  // child that could not start, why.
  std::string Output;
};

// Runs a program (argv[0] is its path) with nothing of ours open but its standard
// output and error, and waits for it at most `timeout`; a child still running then is
// killed. For code that must be tried where its crash or hang cannot harm us.
TChildResult RunChild(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

// "Segmentation fault (signal 11)".
std::string SignalName(int signal);

}  // namespace sheetline
