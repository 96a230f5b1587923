#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/engine/steps/parameters.h"
#include "core/io/modbus_requests.h"
#include "core/io/modbus_server_map.h"
#include "core/platform/tcp_server.h"

namespace sheetline {

class TAllSteps;
class TMachine;

// Where a station serves itself to Modbus/TCP clients, from the command line or the
// settings' section "Modbus server":
//   Enabled = 0 | 1 (0), Listen = HOST:PORT (127.0.0.1:1502),
//   AllowedClients = addresses, blank- or comma-separated (none: this machine's own, 127.0.0.0/8),
//   ServerMap = a server map file (none: the bits and counters read-only)
struct TModbusServerChoice {
  // "HOST:PORT"; empty: no server, unless the settings switch one on.
  std::string Listen;
  std::string MapFile;
  // Instead of a server map, a card's map served from the machine's side (a model's
  // inputs read, its outputs written by the station that runs on it).
  std::string CardMapFile;
  bool FromSettings = false;
};

// The station as a Modbus/TCP server: its bits, counters and program parameters where
// the map puts them, read by any client it allows, written only where the map says so.
// Requests are answered on the server's own thread, from the card's and the
// parameters' values as they are; no client waits for a program or a window, nor for
// another client.
class TModbusServer final : TTcpClientHandler, TModbusSpace {
 public:
  struct TOptions {
    std::string Host = "127.0.0.1";
    int Port = 1502;
    TModbusServerMap Map = DefaultModbusServerMap();
    // Dotted IPv4 addresses; empty: 127.0.0.0/8 only.
    std::vector<std::string> AllowedClients;
    // Refused writes, writes taken, clients refused: the "me" category.
    std::function<void(const std::string&)> Report;
  };
  struct TStatus {
    std::string Address;
    std::vector<std::string> Clients;
  };

  TModbusServer(TOptions options, TMachine& machine, std::shared_ptr<TAllSteps> programs);
  ~TModbusServer() override;

  bool Start(std::string& error);
  int Port() const { return Server.Port(); }
  // Where it listens and who is served now; from any thread.
  TStatus Status() const;

 private:
  bool Accepted(int client, const std::string& address) override;
  void Refused(const std::string& address) override;
  bool Received(int client, const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& reply) override;
  bool Pending(int client) const override;
  void Closed(int client) override;

  TModbusRefusal ReadBits(TModbusTable table, int address, std::vector<std::uint8_t>& bits) override;
  TModbusRefusal ReadRegisters(TModbusTable table, int address, std::vector<std::uint16_t>& words) override;
  TModbusRefusal WriteCoils(int address, const std::vector<std::uint8_t>& bits) override;
  TModbusRefusal WriteHoldingRegisters(int address, const std::vector<std::uint16_t>& words) override;

  // The entry serving an address and which of its words the address is; none: -1.
  struct TPlace {
    int Entry = -1;
    int Word = 0;
  };
  TPlace At(TModbusTable table, int address) const;
  // The two words of a counter or parameter; false for a parameter the file lacks.
  bool EntryWords(int entry, std::uint16_t words[2]);
  // A write to what no writable entry serves: told, and refused.
  TModbusRefusal NotWritable(TModbusTable table, int address, int count);
  void Tell(const std::string& text) const;
  void TellRefusal(const std::string& text);

  const TOptions Options;
  TMachine& Machine;
  const std::shared_ptr<TAllSteps> Programs;
  std::unordered_map<long, TPlace> Places;
  std::vector<TParameterLookup> Lookups;

  // The server thread's own: the clients' byte streams, the one being answered.
  std::unordered_map<int, TModbusRequestStream> Streams;
  std::unordered_map<int, std::string> Addresses;
  std::string Asking;
  static constexpr std::size_t kMostRefusalsTold = 100;
  std::set<std::string> Refusals;
  bool WatchdogLevel = false;

  mutable std::mutex StatusMutex;
  std::vector<std::string> Served;

  // Last: it ends its thread before what the thread uses goes.
  TTcpServer Server;
};

// The server a station runs, as the choice and the settings say; none when off, or
// when its settings or map are refused, which is told through the user-message service.
std::unique_ptr<TModbusServer> StartModbusServer(const TModbusServerChoice& choice, TMachine& machine,
                                                 std::shared_ptr<TAllSteps> programs, bool error_log);

}  // namespace sheetline
