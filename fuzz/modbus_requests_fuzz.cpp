// Feeds any bytes, as a client's stream, to the server's request cutting and answers,
// over tables that hold every address: each answer has the request's transaction id,
// protocol 0 and a length that counts what follows it.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/io/modbus_requests.h"

namespace {

class TEverySpace : public sheetline::TModbusSpace {
 public:
  using TRefusal = sheetline::TModbusRefusal;
  TRefusal ReadBits(sheetline::TModbusTable, int address, std::vector<std::uint8_t>& bits) override {
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (address + i) % 3 == 0;
    return TRefusal::None;
  }
  TRefusal ReadRegisters(sheetline::TModbusTable, int address, std::vector<std::uint16_t>& words) override {
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint16_t>(address + i);
    return TRefusal::None;
  }
  TRefusal WriteCoils(int address, const std::vector<std::uint8_t>&) override {
    return address % 2 ? TRefusal::IllegalDataAddress : TRefusal::None;
  }
  TRefusal WriteHoldingRegisters(int address, const std::vector<std::uint16_t>&) override {
    return address % 2 ? TRefusal::IllegalDataAddress : TRefusal::None;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sheetline::TModbusRequestStream stream;
  TEverySpace space;
  // In two pieces, as a network may cut it.
  const std::size_t half = size / 2;
  for (const auto& [from, count] : {std::pair{data, half}, std::pair{data + half, size - half}}) {
    if (!stream.Add(from, count)) return 0;
    for (std::vector<std::uint8_t> request; stream.Next(request);) {
      const std::vector<std::uint8_t> answer = sheetline::AnswerModbusRequest(request, space);
      if (answer.size() < 9 || answer[0] != request[0] || answer[1] != request[1] || answer[2] || answer[3] ||
          static_cast<std::size_t>((answer[4] << 8) | answer[5]) != answer.size() - 6 || answer[6] != request[6])
        std::abort();
    }
  }
  return 0;
}
