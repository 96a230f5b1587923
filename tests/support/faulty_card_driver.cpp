// A card driver library that crashes (FAULT_CRASH) or never answers (FAULT_HANG) at one
// place, FAULT_PLACE: "load" (its constructor), "CreateDriver" or "EnableIO". Every other
// function does nothing.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "core/io/v3m_driver_api.h"

namespace {

void FaultAt(const char* place) {
  if (std::strcmp(place, FAULT_PLACE) != 0) return;
#ifdef FAULT_CRASH
  // The default action, as in a build without a sanitizer that would catch it first.
  ::signal(SIGSEGV, SIG_DFL);
  ::raise(SIGSEGV);
#else
  for (;;) ::pause();
#endif
}

__attribute__((constructor)) void OnLoad() { FaultAt("load"); }

}  // namespace

extern "C" {

#define FAULTY_FUNCTION(name, result, parameters, arguments) \
  result name parameters {                                   \
    FaultAt(#name);                                          \
    return result();                                         \
  }
V3M_DRIVER_FUNCTIONS(FAULTY_FUNCTION)
#undef FAULTY_FUNCTION
}
