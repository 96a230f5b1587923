#pragma once

#include "core/io/counters.h"

namespace sheetline {

// Where the station keeps its counter rows' setup: row r in section
// "FrameCounterR-Params", keys "Index", "Mult", "CBEnabled" and "CBSwap"; the encoder
// row's multiplier and swap in "FormIO-Params", keys "Mult" and "CBSwapEncoder", as
// the Counters and Input/Output windows have always kept them. What is not there is
// the rows' default.
TCounters::TSetup ReadCounterSetup();
void WriteCounterSetup(const TCounters::TSetup& setup);

}  // namespace sheetline
