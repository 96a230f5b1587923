// A card driver library that writes down the name of every function called, in order,
// and shows a fixed card: gate 0 reads 5 (bits 0 and 2 on), every counter 12.5 at a
// speed of 3. The test reads the list through LoggedCalls and empties it with
// ClearLoggedCalls.
#include <mutex>
#include <string>

#include "core/io/v3m_driver_api.h"

namespace {

std::mutex log_mutex;
std::string log_text;
std::string log_copy;

void Log(const char* name) {
  const std::lock_guard lock(log_mutex);
  log_text += name;
  log_text += ' ';
}

template <class TResult>
TResult Answer(const char* name) {
  const std::string_view called(name);
  if (called == "GetGate") return TResult(5);
  if (called == "ReadCounter") return TResult(12.5);
  if (called == "ReadCntSpeed") return TResult(3);
  return TResult();
}
template <>
void Answer<void>(const char*) {}

}  // namespace

extern "C" {

#define LOGGING_FUNCTION(name, result, parameters, arguments) \
  result name parameters {                                    \
    Log(#name);                                               \
    return Answer<result>(#name);                             \
  }
V3M_DRIVER_FUNCTIONS(LOGGING_FUNCTION)
#undef LOGGING_FUNCTION

const char* LoggedCalls() {
  const std::lock_guard lock(log_mutex);
  log_copy = log_text;
  return log_copy.c_str();
}

void ClearLoggedCalls() {
  const std::lock_guard lock(log_mutex);
  log_text.clear();
}
}
