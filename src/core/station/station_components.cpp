/*
 * Answers whether a window component is known to the station without the window having to exist.
 * One constant table of window and component pairs serves both functions: one hands out a view of
 * it, the other searches it.
 */
#include "core/station/station_components.h"

#include <algorithm>

namespace sheetline {
namespace {

// The same component name may stand under several windows, as "Counter" does under three, so the
// pair is the key and not the name alone.
constexpr TStationComponent kStationComponents[] = {
    {"FormPrgSimu", "Counter"},
    {"FormPrgSimu", "CBSimulatedStartup"},
    {"FormPrgSimu", "vParam1"},
    {"FormPrgSimu", "vParam2"},
    {"FormPrgSimu", "Counter1"},
    {"FormIO", "Counter1"},
    {"FormIO", "Counter1Speed"},
    {"FormIO", "ParamIndex"},
    {"FormIO", "CBEnabled"},
    {"FormIO", "ParamMult"},
    {"FormIO", "CBSwap"},
    {"FormIO", "Counter"},
    {"FormIO", "CounterSpeed"},
    {"FormCounters", "ParamIndex"},
    {"FormCounters", "CBEnabled"},
    {"FormCounters", "ParamMult"},
    {"FormCounters", "CBSwap"},
    {"FormCounters", "Counter"},
    {"FormCounters", "CounterSpeed"},
    {"FormCreasing", "ParamCreasingLimit"},
    {"FormCreasing", "ParamCreasingCounter"},
    {"FormCreasing", "ParamCreasings"},
    {"FormCreasing", "ParamNrOfLines"},
    {"FormCreasing", "CBAutoClose"},
    {"FormCreasing", "ParamLine1TimeOut"},
    {"FormCreasing", "ParamLine1TimeOuts"},
    {"FormCreasing", "ParamLine1Done"},
    {"FormCreasing", "ParamLine2TimeOut"},
    {"FormCreasing", "ParamLine2TimeOuts"},
    {"FormCreasing", "ParamLine2Done"},
    {"FormProg", "ParamTimerPeriod"},
    {"FormProg", "CBAutoAdd"},
};

}  // namespace

std::span<const TStationComponent> StationComponents() { return kStationComponents; }

bool IsStationComponent(std::string_view window, std::string_view component) {
  // Names compare exactly, case included. An empty window skips the window test: ("", "CBSwap") is
  // found through FormIO, while ("FormProg", "CBSwap") is not.
  return std::any_of(std::begin(kStationComponents), std::end(kStationComponents), [&](const TStationComponent& known) {
    return (window.empty() || known.Window == window) && known.Component == component;
  });
}

}  // namespace sheetline
