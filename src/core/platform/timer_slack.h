#pragma once

namespace sheetline {

// How late a program thread's timed wait may end, in milliseconds; 0 asks for the
// finest the system gives, a negative value for the system's default. Taken up by
// every program thread at its next cycle.
void SetProgramTimerSlack(int ms);
// Applies the current setting to the calling thread when it changed since the last call.
void ApplyProgramTimerSlack(int& applied_generation);

}  // namespace sheetline
