// Reads any bytes as a Modbus map, then checks what a map promises the card: every
// place within the server's addresses and units, no coil or discrete input of a unit
// carrying two bits or a bit and the watchdog, and a refusal that names its line.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <string_view>

#include "core/io/modbus_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheetline;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TModbusMap map;
  std::string error;
  if (!ReadModbusMap(text, map, error)) {
    if (!error.starts_with("line ")) std::abort();
    return 0;
  }
  // A place is a unit's: 0 stands for the card's own.
  std::set<std::tuple<int, bool, int>> places;
  for (const TModbusMap::TBitPlace& place : map.Bits) {
    if (!place.Mapped) continue;
    if (place.Address < 0 || place.Address > 65535 || place.Unit < 0 || place.Unit > 247) std::abort();
    if (!places.insert({place.Unit, place.Coil, place.Address}).second) std::abort();
  }
  if (map.WatchdogCoil && places.contains({map.WatchdogUnit, true, *map.WatchdogCoil})) std::abort();
  for (const TModbusMap::TCounterPlace& place : map.Counters)
    if (place.Mapped && (place.Address < 0 || place.Address > 65534 || place.Unit < 0 || place.Unit > 247))
      std::abort();
  if (map.WatchdogCoil && (*map.WatchdogCoil < 0 || *map.WatchdogCoil > 65535)) std::abort();
  return 0;
}
