#pragma once

#include <chrono>
#include <string>

namespace sheetline {

// "yymmdd hhnnss.cc" in local time, cc the hundredths of the second.
std::string ErrorTimeStamp();
std::string ErrorTimeStampOf(std::chrono::system_clock::time_point when);

}  // namespace sheetline
