// Reads any bytes as a node command's Sparkplug B payload, as they come from the
// network, and carries out its metrics with nothing to set: every metric gets its
// entry, nothing is taken but a rebirth, and what was read is written and read back
// the same.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/plant/plant_commands.h"
#include "core/plant/sparkplug_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheetline;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TSparkplugPayload payload;
  std::string error;
  if (!ReadSparkplugPayload(bytes, payload, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const TSparkplugMetric& metric : payload.Metrics)
    for (const TPlantCommands allowed : {TPlantCommands::Off, TPlantCommands::Parameters, TPlantCommands::Programs}) {
      const TPlantCommandOutcome outcome = ApplyPlantCommand(metric, "fuzz", allowed, nullptr);
      if (outcome.Text.empty() || (outcome.Taken && !outcome.Rebirth)) std::abort();
    }
  TSparkplugPayload again;
  if (!ReadSparkplugPayload(WriteSparkplugPayload(payload), again, error)) std::abort();
  if (again.Metrics.size() != payload.Metrics.size() || again.Seq != payload.Seq) std::abort();
  for (std::size_t i = 0; i < again.Metrics.size(); ++i)
    if (again.Metrics[i].Name != payload.Metrics[i].Name) std::abort();
  return 0;
}
