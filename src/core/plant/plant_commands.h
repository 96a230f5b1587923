#pragma once

#include <string>

#include "core/plant/plant_settings.h"
#include "core/plant/sparkplug_payload.h"

namespace sheetline {

class TAllSteps;

// What became of one metric of a command, and the error log's entry that says so.
struct TPlantCommandOutcome {
  bool Taken = false;
  // The host asked for a new birth.
  bool Rebirth = false;
  std::string Text;
};

// The sender as the error log names it: its client id, or that it gave none.
std::string PlantSenderText(const std::string& sender);

// Carries out one metric of a node command as far as `allowed` lets it: a rebirth
// always; a program parameter's new value with parameters; a program's start or stop
// ("start", "stop", true, false) with programs. Bits, outputs, counters and anything
// else are never set from the plant. The text names the sender, the metric, the old
// value and the new, and why a refusal was one.
TPlantCommandOutcome ApplyPlantCommand(const TSparkplugMetric& metric, const std::string& sender,
                                       TPlantCommands allowed, TAllSteps* programs);

}  // namespace sheetline
