#pragma once

#include <string>

namespace sheetline {

// The calling thread at SCHED_FIFO with that priority (1 to 99), or back to the normal
// scheduling for 0. False, with the reason, when the process may not: it needs
// CAP_SYS_NICE or an RLIMIT_RTPRIO of at least the priority.
bool SetThreadRealTime(int priority, std::string& error);

}  // namespace sheetline
