#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sheetline {

// What an answer frame of Modbus/TCP holds, checked against the request frame it is to
// answer (both with their header of 7 bytes: transaction, protocol 0, length, unit).
// It answers only when its transaction, protocol, unit and function are the request's
// and it is whole and of the form the request asks for; the requests are reads of
// coils, discrete inputs and registers (functions 1 to 4) and a write of coils (15).
struct TModbusAnswer {
  // What came: for a read the bits' bytes or the registers' words (high byte first)
  // after the byte count, for a write of coils nothing.
  std::vector<std::uint8_t> Data;
  // The server's refusal (an exception answer, 1 to 11), else 0.
  int Exception = 0;
  // Why the bytes are no answer to the request; empty when they are.
  std::string Fault;
};

TModbusAnswer CheckModbusAnswer(const std::vector<std::uint8_t>& request, const std::uint8_t* answer,
                                std::size_t size);

// A register, or any word of the protocol: high byte first.
inline std::uint16_t ModbusWord(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }

// A request frame: the header with `transaction` and `unit`, the function and its data.
std::vector<std::uint8_t> ModbusRequestFrame(std::uint16_t transaction, int unit, std::uint8_t function,
                                             const std::vector<std::uint8_t>& data);

}  // namespace sheetline
