#include "core/platform/modbus_link.h"

#include <modbus/modbus.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace sheetline {
namespace {

// The frame of Modbus/TCP before the function code: transaction, protocol (0 for
// Modbus), the length of what follows it, the unit.
constexpr std::size_t kHeader = 7;
constexpr std::uint8_t kException = 0x80;

std::uint16_t Word(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }

void PutWord(std::vector<std::uint8_t>& bytes, int word) {
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  bytes.push_back(static_cast<std::uint8_t>(word));
}

}  // namespace

struct TModbusLink::TContext {
  modbus_t* Modbus = nullptr;
};

TModbusLink::TModbusLink(const std::string& host, int port, int unit, std::chrono::milliseconds timeout)
    : Context(new TContext), Unit(unit) {
  Context->Modbus = modbus_new_tcp(host.c_str(), port);
  if (!Context->Modbus) return;
  modbus_set_slave(Context->Modbus, unit);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
  modbus_set_response_timeout(Context->Modbus, static_cast<std::uint32_t>(micros / 1000000),
                              static_cast<std::uint32_t>(micros % 1000000));
  modbus_set_byte_timeout(Context->Modbus, static_cast<std::uint32_t>(micros / 1000000),
                          static_cast<std::uint32_t>(micros % 1000000));
}

TModbusLink::~TModbusLink() {
  Close();
  if (Context->Modbus) modbus_free(Context->Modbus);
  delete Context;
}

bool TModbusLink::Connect(std::string& error) {
  Close();
  LinkFailed = true;
  if (!Context->Modbus) {
    error = "no such server address";
    return false;
  }
  if (modbus_connect(Context->Modbus) != 0) {
    error = modbus_strerror(errno);
    return false;
  }
  IsConnected = true;
  LinkFailed = false;
  return true;
}

void TModbusLink::Close() {
  if (IsConnected) modbus_close(Context->Modbus);
  IsConnected = false;
}

// The transaction numbers the request: an answer left over from an earlier one, or
// given twice, is not taken for this one's.
bool TModbusLink::Send(std::uint8_t function, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> frame;
  frame.reserve(kHeader + 1 + data.size());
  PutWord(frame, ++Transaction);
  PutWord(frame, 0);
  PutWord(frame, static_cast<int>(data.size() + 2));
  frame.push_back(static_cast<std::uint8_t>(Unit));
  frame.push_back(function);
  frame.insert(frame.end(), data.begin(), data.end());
  const int socket = modbus_get_socket(Context->Modbus);
  return ::send(socket, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
}

// libmodbus reads the answer as its function code says it is long, within the
// time-out; the frame is checked here.
bool TModbusLink::Receive(std::vector<std::uint8_t>& pdu, std::string& reason) {
  std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> frame{};
  const int length = modbus_receive_confirmation(Context->Modbus, frame.data());
  if (length < 0) {
    reason = modbus_strerror(errno);
    return false;
  }
  const auto size = static_cast<std::size_t>(length);
  if (size <= kHeader || Word(&frame[4]) != size - 6) {
    reason = "an answer of a wrong length";
  } else if (Word(&frame[0]) != Transaction) {
    reason = "the answer to another request (transaction " + std::to_string(Word(&frame[0])) + ")";
  } else if (Word(&frame[2]) != 0) {
    reason = "an answer of another protocol (id " + std::to_string(Word(&frame[2])) + ")";
  } else if (frame[6] != Unit) {
    reason = "an answer from unit " + std::to_string(frame[6]);
  } else {
    pdu.assign(frame.begin() + kHeader, frame.begin() + length);
    return true;
  }
  return false;
}

bool TModbusLink::Exchange(std::uint8_t function, const std::vector<std::uint8_t>& data, std::size_t answer_size,
                           std::vector<std::uint8_t>& answer, const std::string& asked, std::string& error) {
  if (!IsConnected) return LinkFault(asked, "not connected", error);
  if (!Send(function, data)) return LinkFault(asked, std::strerror(errno), error);
  std::string reason;
  if (!Receive(answer, reason)) return LinkFault(asked, reason, error);
  if (answer.size() == 2 && answer[0] == (function | kException)) return Refused(asked, answer[1], error);
  if (answer[0] != function) return LinkFault(asked, "an answer to function " + std::to_string(answer[0]), error);
  if (answer.size() != answer_size + 1) return LinkFault(asked, "an answer of a wrong length", error);
  answer.erase(answer.begin());
  return true;
}

// The server answered with an exception: the link stands.
bool TModbusLink::Refused(const std::string& asked, int code, std::string& error) {
  if (code < EMBXILFUN - MODBUS_ENOBASE || code > EMBXGTAR - MODBUS_ENOBASE)
    return LinkFault(asked, "an answer with exception " + std::to_string(code), error);
  error = asked + ": " + modbus_strerror(MODBUS_ENOBASE + code);
  LinkFailed = false;
  return false;
}

// A time-out, a reset, or an answer that is not the request's (whose rest may still be
// on its way): the link is closed and made anew.
bool TModbusLink::LinkFault(const std::string& asked, const std::string& reason, std::string& error) {
  error = asked + ": " + reason;
  LinkFailed = true;
  Close();
  return false;
}

// A read of `count` things that come in `bytes` bytes: the answer's bytes after its
// byte count.
bool TModbusLink::Read(std::uint8_t function, const char* what, int address, int count, std::size_t bytes,
                       std::vector<std::uint8_t>& answer, std::string& error) {
  std::vector<std::uint8_t> request;
  PutWord(request, address);
  PutWord(request, count);
  const std::string asked = std::string("read ") + std::to_string(count) + " " + what + " at " + std::to_string(address);
  if (!Exchange(function, request, bytes + 1, answer, asked, error)) return false;
  if (answer[0] != bytes) return LinkFault(asked, "an answer of a wrong length", error);
  answer.erase(answer.begin());
  return true;
}

bool TModbusLink::ReadInputBits(int address, int count, std::vector<std::uint8_t>& bits, std::string& error) {
  std::vector<std::uint8_t> answer;
  if (!Read(MODBUS_FC_READ_DISCRETE_INPUTS, "discrete inputs", address, count,
            static_cast<std::size_t>((count + 7) / 8), answer, error))
    return false;
  bits.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (answer[i / 8] >> (i % 8)) & 1;
  return true;
}

// Registers come high byte first.
bool TModbusLink::ReadRegisters(std::uint8_t function, const char* what, int address, int count,
                                std::vector<std::uint16_t>& words, std::string& error) {
  std::vector<std::uint8_t> answer;
  if (!Read(function, what, address, count, static_cast<std::size_t>(2 * count), answer, error)) return false;
  words.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = Word(&answer[2 * i]);
  return true;
}

bool TModbusLink::ReadInputRegisters(int address, int count, std::vector<std::uint16_t>& words, std::string& error) {
  return ReadRegisters(MODBUS_FC_READ_INPUT_REGISTERS, "input registers", address, count, words, error);
}

bool TModbusLink::ReadHoldingRegisters(int address, int count, std::vector<std::uint16_t>& words, std::string& error) {
  return ReadRegisters(MODBUS_FC_READ_HOLDING_REGISTERS, "holding registers", address, count, words, error);
}

bool TModbusLink::WriteCoils(int address, const std::vector<std::uint8_t>& bits, std::string& error) {
  const int count = static_cast<int>(bits.size());
  std::vector<std::uint8_t> request, answer;
  PutWord(request, address);
  PutWord(request, count);
  request.push_back(static_cast<std::uint8_t>((count + 7) / 8));
  for (int i = 0; i < count; ++i) {
    if (i % 8 == 0) request.push_back(0);
    if (bits[static_cast<std::size_t>(i)]) request.back() |= static_cast<std::uint8_t>(1 << (i % 8));
  }
  const std::string asked = "write " + std::to_string(count) + " coils at " + std::to_string(address);
  if (!Exchange(MODBUS_FC_WRITE_MULTIPLE_COILS, request, 4, answer, asked, error)) return false;
  // The answer repeats where and how many.
  return (Word(&answer[0]) == address && Word(&answer[2]) == count) ||
         LinkFault(asked, "an answer for other coils", error);
}

}  // namespace sheetline
