/*
 * Splits a clock reading into whole seconds, formatted in local time, and a remainder added by
 * hand as two digits, since strftime has no field for hundredths.
 */
#include "core/errorlog/error_time_stamp.h"

#include <ctime>

namespace sheetline {

std::string ErrorTimeStamp() { return ErrorTimeStampOf(std::chrono::system_clock::now()); }

std::string ErrorTimeStampOf(std::chrono::system_clock::time_point when) {
  const auto since_epoch = when.time_since_epoch();
  // Rounding down keeps the remainder at 0 to 999 ms even before 1970: -0.25 s becomes second -1
  // and 75 hundredths.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
  const int hundredths =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch - seconds).count() / 10);
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  std::tm local{};
  ::localtime_r(&whole, &local);
  char text[32];
  std::strftime(text, sizeof text, "%y%m%d %H%M%S", &local);
  return std::string(text) + '.' + static_cast<char>('0' + hundredths / 10) + static_cast<char>('0' + hundredths % 10);
}

}  // namespace sheetline
