// Reads any bytes as a Modbus server map, then checks what a map promises the server:
// every place within the tables, nothing writable but coils and holding registers, and
// a refusal that names its line.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/io/modbus_server_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheetline;
  TModbusServerMap map;
  std::string error;
  if (!ReadModbusServerMap(std::string_view(reinterpret_cast<const char*>(data), size), map, error)) {
    if (!error.starts_with("line ")) std::abort();
    return 0;
  }
  for (const TModbusServerMap::TEntry& entry : map.Entries) {
    const int words = entry.Size();
    if (entry.Address < 0 || entry.Address + words > 65536) std::abort();
    if (entry.Writable && entry.Table != TModbusTable::Coils && entry.Table != TModbusTable::HoldingRegisters)
      std::abort();
    if (!entry.Float && !(entry.Factor > 0)) std::abort();
  }
  return 0;
}
