// Takes any bytes as the answer to one of the card's requests (the first byte chooses
// which), then checks what an answer taken promises the card: exactly the bytes the
// request asks for, or a refusal the protocol knows.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/platform/modbus_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheetline;
  if (size < 1) return 0;
  // Function 1 to 4 or 15, for 1 to 32 places at address 0.
  const std::uint8_t functions[] = {1, 2, 3, 4, 15};
  const std::uint8_t function = functions[data[0] % 5];
  const int count = 1 + (data[0] >> 3);
  std::vector<std::uint8_t> request_data{0, 0, 0, static_cast<std::uint8_t>(count)};
  if (function == 15) {
    request_data.push_back(static_cast<std::uint8_t>((count + 7) / 8));
    request_data.resize(request_data.size() + (count + 7) / 8);
  }
  const std::vector<std::uint8_t> request = ModbusRequestFrame(0x1234, 1, function, request_data);
  const TModbusAnswer answer = CheckModbusAnswer(request, data + 1, size - 1);
  if (!answer.Fault.empty()) return 0;
  if (answer.Exception) {
    if (answer.Exception > 11 || !answer.Data.empty()) std::abort();
    return 0;
  }
  const std::size_t expected = function == 15 ? 0 : function <= 2 ? (count + 7) / 8 : 2 * count;
  if (answer.Data.size() != expected) std::abort();
  return 0;
}
