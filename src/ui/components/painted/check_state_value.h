#pragma once

#include <cmath>

namespace sheetline {

// The state a number written to a check box by a program gives it: 0 unchecked,
// 1 checked, 2 grayed. The number counts round the box's states whatever its sign, so
// a two-state box is never greyed by a 2 and a fraction below 1 never ticks a box.
inline int CheckStateOfValue(double value, bool grayed_allowed) {
  const double magnitude = std::trunc(std::fabs(value));
  if (!std::isfinite(magnitude)) return 0;
  return static_cast<int>(std::fmod(magnitude, grayed_allowed ? 3.0 : 2.0));
}

}  // namespace sheetline
