/*
 * Picks the card a station runs on and builds it: a Modbus card over TCP or a serial line, a
 * driver library's card, or none. ChooseCard decides the kind, the command line before the
 * settings. ModbusCard then gathers the options and reads the map, with SerialLine checking an RTU
 * bus's part. The first reason against a Modbus card is shown to the operator and ends in a null
 * pointer, for which TMachine puts in a simulated card.
 */
#include "core/station/card_choice.h"

#include "core/errorlog/error_log.h"
#include "core/io/card_driver.h"
#include "core/io/driver_loader.h"
#include "core/io/driver_trial.h"
#include "core/io/modbus_card.h"
#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/settings/ini_read_order.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

// A text that does not read as a whole number counts as missing: the default is returned then,
// whatever the failed read left in the value.
int SettingNumber(std::string_view key, int otherwise) {
  int value = otherwise;
  return ReadWholeNumber(ReadSetting("", "Card", key, ""), value) ? value : otherwise;
}

// The serial line of an RTU bus; the reason when its settings do not read.
std::string SerialLine(const TModbusChoice& choice, TSerialLine& line) {
  line.Device = choice.SerialDevice.empty() ? ReadSetting("", "Card", "SerialDevice", "") : choice.SerialDevice;
  line.Baud = SettingNumber("Baud", 19200);
  const std::string parity = ReadSetting("", "Card", "Parity", "E");
  line.DataBits = SettingNumber("DataBits", 8);
  line.StopBits = SettingNumber("StopBits", 1);
  if (line.Device.empty()) return "no serial device (setting \"SerialDevice\" of section \"Card\")";
  // Only these single capital letters pass, so the first character taken below is the whole
  // setting; "e" or an empty text is refused.
  if (parity != "N" && parity != "E" && parity != "O") return "the parity \"" + parity + "\" is none of N, E, O";
  line.Parity = parity[0];
  if (line.Baud < 50 || line.Baud > 4000000) return "the baud rate " + std::to_string(line.Baud) + " is out of range";
  if (line.DataBits < 5 || line.DataBits > 8) return "data bits are 5-8";
  if (line.StopBits < 1 || line.StopBits > 2) return "stop bits are 1 or 2";
  return {};
}

// The server or the serial line, the unit, the poll and the outputs' end from the
// settings; the server, the device and the map given on the command line win.
std::unique_ptr<TCardDriver> ModbusCard(const TModbusChoice& choice, bool rtu, bool error_log) {
  TModbusOptions options;
  std::string server = choice.Server;
  if (server.empty() && !rtu) server = ReadSetting("", "Card", "ModbusHost", "");
  const std::size_t colon = server.rfind(':');
  // "plc:1502" gives the host "plc"; without a colon the npos makes substr take the whole text.
  options.Host = server.substr(0, colon);
  options.Port = SettingNumber("ModbusPort", 502);
  // A port in the server text wins over ModbusPort. One that does not read becomes -1, which the
  // range check below refuses, so a mistyped port does not quietly become 502.
  if (colon != std::string::npos && !ReadWholeNumber(server.substr(colon + 1), options.Port)) options.Port = -1;
  std::string error = rtu ? SerialLine(choice, options.Serial) : std::string();
  options.Unit = SettingNumber("ModbusUnit", 1);
  // Zero or a negative setting becomes 1 ms.
  options.Poll = std::chrono::milliseconds(std::max(1, SettingNumber("ModbusPollMs", 5)));
  options.OutputsOffAtEnd = ReadSetting("", "Card", "ModbusOutputsAtEnd", "off") != "kept";
  std::string map_file = choice.MapFile.empty() ? ReadSetting("", "Card", "ModbusMap", "") : choice.MapFile;
  if (map_file.empty() && FileExists("modbus.map")) map_file = "modbus.map";
  std::string bytes;
  // The first reason wins: each later branch is tried only when those before it found nothing
  // wrong, so the map is parsed only after its bytes were read.
  if (!error.empty()) {
  } else if (!rtu && (options.Host.empty() || options.Port < 1 || options.Port > 65535)) {
    error = "\"" + server + "\" is no server (HOST or HOST:PORT)";
  } else if (map_file.empty()) {
    error = "no map names the bits' places (setting \"ModbusMap\" of section \"Card\")";
  } else if (ReadWholeFile(map_file, bytes, error) != TReadResult::Read) {
    error = "the map \"" + map_file + "\" can't be read: " + error;
  } else if (!ReadModbusMap(bytes, options.Map, error)) {
    error = "the map \"" + map_file + "\", " + error;
  }
  if (!error.empty()) {
    UserMessages().ShowMessage("Modbus card not used, the simulated card is used: " + error);
    return nullptr;
  }
  // A link's and a server's words go into categories of their own.
  options.LinkReport = CategoryReporter(&TStationErrorCategories::CommunicationError, error_log);
  options.AnswerReport = CategoryReporter(&TStationErrorCategories::ModbusError, error_log);
  return std::make_unique<TModbusCard>(std::move(options));
}

}  // namespace

std::unique_ptr<TCardDriver> ChooseCard(const std::string& driver_library, const TModbusChoice& modbus,
                                        bool from_settings, bool error_log) {
  const std::string backend = from_settings ? ReadSetting("", "Card", "Backend", "") : std::string();
  // A serial device from the command line wins even over a server given there, and that server
  // wins over the Backend "modbus-rtu". A Modbus card that is refused gives null at once; no
  // driver library is tried in its place.
  if (!modbus.SerialDevice.empty() || (modbus.Server.empty() && backend == "modbus-rtu"))
    return ModbusCard(modbus, true, error_log);
  if (!modbus.Server.empty() || backend == "modbus") return ModbusCard(modbus, false, error_log);
  std::string driver = driver_library;
  // DriverLibrary counts for an unset Backend too, not just for "library"; "simulated" alone
  // switches it off here.
  if (driver.empty() && from_settings && backend != "simulated") driver = ReadSetting("", "Card", "DriverLibrary", "");
  if (const auto functions = UseDriverLibrary(driver, DefaultDriverTrial()))
    return std::make_unique<TLibraryCard>(*functions);
  return nullptr;
}

}  // namespace sheetline
