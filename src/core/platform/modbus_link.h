#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sheetline {

// A Modbus/TCP client connection to one unit of a server. Every request, the connect
// too, waits at most the time-out. A failed request says what was asked and what came
// back in `error`; NetworkFailed tells a lost link from an answer the server refused.
class TModbusLink {
 public:
  TModbusLink(const std::string& host, int port, int unit, std::chrono::milliseconds timeout);
  ~TModbusLink();
  TModbusLink(const TModbusLink&) = delete;
  TModbusLink& operator=(const TModbusLink&) = delete;

  bool Connect(std::string& error);
  void Close();
  bool Connected() const { return IsConnected; }
  // The last failure was of the link (time-out, reset, refused), not an answer.
  bool NetworkFailed() const { return LinkFailed; }

  bool ReadInputBits(int address, int count, std::vector<std::uint8_t>& bits, std::string& error);
  bool ReadInputRegisters(int address, int count, std::vector<std::uint16_t>& words, std::string& error);
  bool ReadHoldingRegisters(int address, int count, std::vector<std::uint16_t>& words, std::string& error);
  bool WriteCoils(int address, const std::vector<std::uint8_t>& bits, std::string& error);

 private:
  // Notes a failed request: the link is closed when the failure was the link's.
  bool Failed(const std::string& asked, std::string& error);

  struct TContext;
  TContext* Context;
  bool IsConnected = false;
  bool LinkFailed = false;
};

}  // namespace sheetline
