#pragma once

#include <memory>
#include <string>

namespace sheetline {

class TCardDriver;

// Where a Modbus card's server and map are, from the command line or the settings.
struct TModbusChoice {
  // "HOST[:PORT]"; empty for no Modbus/TCP card.
  std::string Server;
  // A serial line's device (Modbus RTU); empty for none.
  std::string SerialDevice;
  std::string MapFile;
};

// The card a station runs on, in the settings' section "Card" unless told:
//   Backend = simulated | library | modbus | modbus-rtu   (simulated; "library" with
//   DriverLibrary set)
//   DriverLibrary, ModbusHost, ModbusPort (502), ModbusUnit (1), ModbusMap (else
//   modbus.map of the working folder),
//   ModbusPollMs (5), ModbusOutputsAtEnd = off | kept (off)
//   for modbus-rtu: SerialDevice, Baud (19200), Parity = N | E | O (E), DataBits (8),
//   StopBits (1)
// A driver library or a Modbus map that is refused is told through the user-message
// service; none then, and the station's own simulated card runs.
std::unique_ptr<TCardDriver> ChooseCard(const std::string& driver_library, const TModbusChoice& modbus,
                                        bool from_settings, bool error_log);

}  // namespace sheetline
