#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace sheetline {

// A driver library that crashes or hangs as it is loaded (its constructors), in
// CreateDriver or in EnableIO would take the station with it, before any program ran.
// So it is tried first in a child process, the check program, which does what the
// station's start does with it and reads the bits once. A library that fails later,
// inside the station, is not caught by this.
struct TDriverTrial {
  // The check program, `sheetline-driver-check`.
  std::string CheckProgram;
  std::chrono::milliseconds Timeout{5000};
};

// The check program beside the running executable, with the usual time.
TDriverTrial DefaultDriverTrial();

// True when the library passed; otherwise `error` says where it failed and how.
bool TryDriverLibrary(const std::string& path, const TDriverTrial& trial, std::string& error);

// The check program's work: `say` is called with each stage as it begins (it must have
// written it out before it returns, since the next stage may crash) and with the reason
// of a refusal. Returns the exit status.
int RunDriverTrial(const std::string& path, const std::function<void(std::string_view)>& say);

}  // namespace sheetline
