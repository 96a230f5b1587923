#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sheetline {

// The four tables of a Modbus server.
enum class TModbusTable { Coils, DiscreteInputs, HoldingRegisters, InputRegisters };
// "coil", "discrete input", "holding register", "input register".
const char* ModbusTableName(TModbusTable table);

// What an answer refuses a request with (0: nothing, the request was served).
enum class TModbusRefusal : std::uint8_t {
  None = 0,
  IllegalFunction = 1,
  IllegalDataAddress = 2,
  IllegalDataValue = 3,
};

// What a server serves: its tables, read and written a whole request at a time.
class TModbusSpace {
 public:
  virtual ~TModbusSpace() = default;
  // `bits` and `words` come sized to `count`.
  virtual TModbusRefusal ReadBits(TModbusTable table, int address, std::vector<std::uint8_t>& bits) = 0;
  virtual TModbusRefusal ReadRegisters(TModbusTable table, int address, std::vector<std::uint16_t>& words) = 0;
  virtual TModbusRefusal WriteCoils(int address, const std::vector<std::uint8_t>& bits) = 0;
  virtual TModbusRefusal WriteHoldingRegisters(int address, const std::vector<std::uint16_t>& words) = 0;
};

// Modbus/TCP requests cut out of one client's byte stream: a header of 7 bytes
// (transaction, protocol 0, length, unit) and the request it counts.
class TModbusRequestStream {
 public:
  // False when the bytes can be no Modbus/TCP (another protocol id, a length out of
  // range): the client is to be closed once the whole requests before them are answered.
  bool Add(const std::uint8_t* data, std::size_t size);
  // The next whole request, header included; false while none is whole.
  bool Next(std::vector<std::uint8_t>& request);
  // A request has begun and is not yet whole.
  bool Pending() const { return Used < Bytes.size(); }

 private:
  std::vector<std::uint8_t> Bytes;
  std::size_t Used = 0;
};

// The answer to one whole request, with its transaction id and unit: the data asked
// for, or the function code with 0x80 and the refusal. Every function the space's
// tables take is served: read coils (1), discrete inputs (2), holding (3) and input
// registers (4), write a coil (5), a register (6), coils (15), registers (16).
std::vector<std::uint8_t> AnswerModbusRequest(const std::vector<std::uint8_t>& request, TModbusSpace& space);

}  // namespace sheetline
