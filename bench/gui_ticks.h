#pragma once

#include <functional>

namespace sheetline::bench {

// Runs the GUI thread's loop until `done` and gives the longest gap between two ticks
// of a 1 ms timer, in milliseconds: how long the operator would have waited at worst.
double LongestTickGap(const std::function<bool()>& done);

}  // namespace sheetline::bench
