#pragma once

#include <span>
#include <string_view>

namespace sheetline {

// A component of one of the station's windows that programs compute with ("CalcVParam",
// "VParamCond"): its numbers and check boxes, by the names the windows give them. The
// windows make them; this list is what a check reads without a display.
struct TStationComponent {
  const char* Window;
  const char* Component;
};
std::span<const TStationComponent> StationComponents();

// On that window, or on any window for an empty name.
bool IsStationComponent(std::string_view window, std::string_view component);

}  // namespace sheetline
