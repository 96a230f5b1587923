#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sheetline {

// A serial line's settings for Modbus RTU.
struct TSerialLine {
  std::string Device;
  int Baud = 19200;
  char Parity = 'E';  // 'N', 'E' or 'O'
  int DataBits = 8;
  int StopBits = 1;
};

// A Modbus client connection: over TCP to a server, or over a serial line (RTU) to the
// units on its bus; each request goes to the unit last chosen. Every request, the connect
// too, waits at most the time-out. A failed request says what was asked and what came
// back in `error`; NetworkFailed tells a lost link from an answer the server refused.
// An answer counts only when it is the answer to the request just sent, from the unit
// asked, of the Modbus protocol, whole and of the form the request asks for; anything
// else is the link's failure (libmodbus leaves the unit and the protocol unchecked).
class TModbusLink {
 public:
  TModbusLink(const std::string& host, int port, int unit, std::chrono::milliseconds timeout);
  TModbusLink(const TSerialLine& line, int unit, std::chrono::milliseconds timeout);
  ~TModbusLink();
  TModbusLink(const TModbusLink&) = delete;
  TModbusLink& operator=(const TModbusLink&) = delete;

  // Closes the connection there was first: one connection at a time.
  bool Connect(std::string& error);
  void Close();
  bool Connected() const { return IsConnected; }
  // The unit the requests from now on go to.
  void UseUnit(int unit);
  // The last failure was of the link (time-out, reset, refused, a wrong answer), not a
  // refusal the server answered with.
  bool NetworkFailed() const { return LinkFailed; }

  bool ReadInputBits(int address, int count, std::vector<std::uint8_t>& bits, std::string& error);
  bool ReadInputRegisters(int address, int count, std::vector<std::uint16_t>& words, std::string& error);
  bool ReadHoldingRegisters(int address, int count, std::vector<std::uint16_t>& words, std::string& error);
  bool WriteCoils(int address, const std::vector<std::uint8_t>& bits, std::string& error);

 private:
  // One request (a function code and its data) and the data of its answer (see
  // TModbusAnswer).
  bool Exchange(std::uint8_t function, const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& answer,
                const std::string& asked, std::string& error);
  bool Read(std::uint8_t function, const char* what, int address, int count, std::vector<std::uint8_t>& answer,
            std::string& error);
  bool ReadRegisters(std::uint8_t function, const char* what, int address, int count,
                     std::vector<std::uint16_t>& words, std::string& error);
  bool Refused(const std::string& asked, int code, std::string& error);
  bool LinkFault(const std::string& asked, const std::string& reason, std::string& error);

  void SetTimeouts(std::chrono::milliseconds timeout);

  struct TContext;
  TContext* Context;
  const bool Rtu;
  int Unit;
  std::uint16_t Transaction = 0;
  bool IsConnected = false;
  bool LinkFailed = false;
};

}  // namespace sheetline
