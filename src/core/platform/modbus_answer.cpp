/*
 * Builds Modbus/TCP request frames and judges answer frames against them, touching no connection
 * itself. The frame from ModbusRequestFrame is what CheckModbusAnswer later takes as the request,
 * so both rely on the same byte positions. The checks run from the header to the payload and stop
 * at the first mismatch. A refusal with a known code leaves Fault empty, so a caller has to look
 * at Exception as well before using Data.
 */
#include "core/platform/modbus_answer.h"

#include <algorithm>

namespace sheetline {
namespace {

constexpr std::size_t kHeader = 7;
constexpr std::uint8_t kWriteCoils = 15;
constexpr std::uint8_t kException = 0x80;
constexpr int kLastException = 11;

// The bytes after the function code that the request's answer has.
std::size_t AnswerSize(const std::vector<std::uint8_t>& request) {
  const std::uint8_t function = request[kHeader];
  if (function == kWriteCoils) return 4;
  // The request's data opens with a two-byte address, so the count stands at bytes 10 and 11; a
  // shorter request must not get here.
  const std::size_t count = ModbusWord(&request[kHeader + 3]);
  // The leading 1 is the byte count: 10 coils give 1 + 2 = 3, 10 registers 1 + 20 = 21.
  return 1 + (function <= 2 ? (count + 7) / 8 : 2 * count);
}

}  // namespace

std::vector<std::uint8_t> ModbusRequestFrame(std::uint16_t transaction, int unit, std::uint8_t function,
                                             const std::vector<std::uint8_t>& data) {
  // The length also counts the unit and the function: 4 bytes of data give 6, in a frame of 12.
  const std::size_t length = data.size() + 2;
  std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(transaction >> 8),
                                  static_cast<std::uint8_t>(transaction),
                                  0,
                                  0,
                                  static_cast<std::uint8_t>(length >> 8),
                                  static_cast<std::uint8_t>(length),
                                  static_cast<std::uint8_t>(unit),
                                  function};
  frame.insert(frame.end(), data.begin(), data.end());
  return frame;
}

TModbusAnswer CheckModbusAnswer(const std::vector<std::uint8_t>& request, const std::uint8_t* answer,
                                std::size_t size) {
  TModbusAnswer checked;
  const std::uint8_t function = request[kHeader];
  // The size is tested first, so the header is read only when it is there.
  if (size <= kHeader || ModbusWord(&answer[4]) != size - 6) {
    checked.Fault = "an answer of a wrong length";
  } else if (ModbusWord(&answer[0]) != ModbusWord(&request[0])) {
    checked.Fault = "the answer to another request (transaction " + std::to_string(ModbusWord(&answer[0])) + ")";
  } else if (ModbusWord(&answer[2]) != 0) {
    checked.Fault = "an answer of another protocol (id " + std::to_string(ModbusWord(&answer[2])) + ")";
  } else if (answer[6] != request[6]) {
    checked.Fault = "an answer from unit " + std::to_string(answer[6]);
  } else if (answer[kHeader] == (function | kException) && size == kHeader + 2) {
    checked.Exception = answer[kHeader + 1];
    if (checked.Exception < 1 || checked.Exception > kLastException)
      checked.Fault = "an answer with exception " + std::to_string(checked.Exception);
  } else if (answer[kHeader] != function) {
    // An exception frame that isn't 9 bytes long ends here too: for function 3 it is reported as
    // 131.
    checked.Fault = "an answer to function " + std::to_string(answer[kHeader]);
  } else if (size != kHeader + 1 + AnswerSize(request)) {
    checked.Fault = "an answer of a wrong length";
  } else if (function == kWriteCoils) {
    // It repeats where and how many.
    if (!std::equal(answer + kHeader + 1, answer + size, request.begin() + kHeader + 1))
      checked.Fault = "an answer for other coils";
  } else if (answer[kHeader + 1] != size - kHeader - 2) {
    // Ten registers come in 29 bytes, so their byte count must be 20.
    checked.Fault = "an answer of a wrong length";
  } else {
    checked.Data.assign(answer + kHeader + 2, answer + size);
  }
  return checked;
}

}  // namespace sheetline
