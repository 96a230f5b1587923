#pragma once

#include <memory>
#include <string>

namespace sheetline {

class TCardDriver;

// Where a Modbus card's server and map are, from the command line or the settings.
struct TModbusChoice {
  // "HOST[:PORT]"; empty for no Modbus card.
  std::string Server;
  std::string MapFile;
};

// The card a station runs on, in the settings' section "Card" unless told:
//   Backend = simulated | library | modbus   (simulated; "library" with DriverLibrary set)
//   DriverLibrary, ModbusHost, ModbusPort (502), ModbusUnit (1), ModbusMap (else
//   modbus.map of the working folder),
//   ModbusPollMs (5), ModbusOutputsAtEnd = off | kept (off)
// A driver library or a Modbus map that is refused is told through the user-message
// service; none then, and the station's own simulated card runs.
std::unique_ptr<TCardDriver> ChooseCard(const std::string& driver_library, const TModbusChoice& modbus,
                                        bool from_settings, bool error_log);

}  // namespace sheetline
