#include "core/platform/modbus_link.h"

#include <modbus/modbus.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "core/platform/modbus_answer.h"

namespace sheetline {
namespace {

// Where the unit stands in a frame of TCP: after the transaction, protocol and length.
constexpr std::size_t kUnitAt = 6;

void PutWord(std::vector<std::uint8_t>& bytes, int word) {
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  bytes.push_back(static_cast<std::uint8_t>(word));
}

}  // namespace

struct TModbusLink::TContext {
  modbus_t* Modbus = nullptr;
};

TModbusLink::TModbusLink(const std::string& host, int port, int unit, std::chrono::milliseconds timeout)
    : Context(new TContext), Rtu(false), Unit(unit) {
  Context->Modbus = modbus_new_tcp(host.c_str(), port);
  SetTimeouts(timeout);
}

TModbusLink::TModbusLink(const TSerialLine& line, int unit, std::chrono::milliseconds timeout)
    : Context(new TContext), Rtu(true), Unit(unit) {
  Context->Modbus = modbus_new_rtu(line.Device.c_str(), line.Baud, line.Parity, line.DataBits, line.StopBits);
  SetTimeouts(timeout);
}

void TModbusLink::SetTimeouts(std::chrono::milliseconds timeout) {
  if (!Context->Modbus) return;
  modbus_set_slave(Context->Modbus, Unit);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
  modbus_set_response_timeout(Context->Modbus, static_cast<std::uint32_t>(micros / 1000000),
                              static_cast<std::uint32_t>(micros % 1000000));
  modbus_set_byte_timeout(Context->Modbus, static_cast<std::uint32_t>(micros / 1000000),
                          static_cast<std::uint32_t>(micros % 1000000));
}

void TModbusLink::UseUnit(int unit) {
  Unit = unit;
  if (Context->Modbus) modbus_set_slave(Context->Modbus, unit);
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
    error = Rtu ? "no such serial line settings" : "no such server address";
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

// Harmless when nothing is connected, so Connect, Failed and the destructor call it without
// asking. The context is kept for the next Connect.
void TModbusLink::Close() {
  if (IsConnected) modbus_close(Context->Modbus);
  IsConnected = false;
}

// The transaction numbers the request: an answer left over from an earlier one, or
// given twice, is not taken for this one's. libmodbus reads the answer as its function
// code says it is long, within the time-out; it is checked here. Over a serial line
// libmodbus frames the request with the unit and a checksum, and checks the answer's
// checksum; the answer is checked in the frame of TCP, as the request's.
bool TModbusLink::Exchange(std::uint8_t function, const std::vector<std::uint8_t>& data,
                           std::vector<std::uint8_t>& answer, const std::string& asked, std::string& error) {
  if (!IsConnected) return LinkFault(asked, "not connected", error);
  const std::vector<std::uint8_t> request = ModbusRequestFrame(++Transaction, Unit, function, data);
  if (Rtu) {
    const int sent = static_cast<int>(request.size() - kUnitAt);
    if (modbus_send_raw_request(Context->Modbus, request.data() + kUnitAt, sent) < 0)
      return LinkFault(asked, modbus_strerror(errno), error);
  } else if (::send(modbus_get_socket(Context->Modbus), request.data(), request.size(), MSG_NOSIGNAL) !=
             static_cast<ssize_t>(request.size())) {
    return LinkFault(asked, std::strerror(errno), error);
  }
  std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> frame{};
  int length = modbus_receive_confirmation(Context->Modbus, frame.data() + (Rtu ? kUnitAt : 0));
  if (length < 0) return LinkFault(asked, modbus_strerror(errno), error);
  if (Rtu) {
    // libmodbus gives nothing for an answer from another unit than the one asked.
    if (length < 4) return LinkFault(asked, length ? "an answer of a wrong length" : "an answer from another unit", error);
    // The unit and the answer, without the checksum, behind the request's header.
    length = static_cast<int>(kUnitAt) + length - 2;
    std::copy(request.begin(), request.begin() + 4, frame.begin());
    frame[4] = static_cast<std::uint8_t>((length - kUnitAt) >> 8);
    frame[5] = static_cast<std::uint8_t>(length - kUnitAt);
  }
  TModbusAnswer checked = CheckModbusAnswer(request, frame.data(), static_cast<std::size_t>(length));
  if (!checked.Fault.empty()) return LinkFault(asked, checked.Fault, error);
  if (checked.Exception) return Refused(asked, checked.Exception, error);
  answer = std::move(checked.Data);
  return true;
}

// The server answered with an exception: the link stands.
bool TModbusLink::Refused(const std::string& asked, int code, std::string& error) {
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

bool TModbusLink::Read(std::uint8_t function, const char* what, int address, int count,
                       std::vector<std::uint8_t>& answer, std::string& error) {
  std::vector<std::uint8_t> request;
  PutWord(request, address);
  PutWord(request, count);
  const std::string asked = std::string("read ") + std::to_string(count) + " " + what + " at " + std::to_string(address);
  return Exchange(function, request, answer, asked, error);
}

bool TModbusLink::ReadInputBits(int address, int count, std::vector<std::uint8_t>& bits, std::string& error) {
  std::vector<std::uint8_t> answer;
  if (!Read(MODBUS_FC_READ_DISCRETE_INPUTS, "discrete inputs", address, count, answer, error)) return false;
  bits.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (answer[i / 8] >> (i % 8)) & 1;
  return true;
}

// Registers come high byte first.
bool TModbusLink::ReadRegisters(std::uint8_t function, const char* what, int address, int count,
                                std::vector<std::uint16_t>& words, std::string& error) {
  std::vector<std::uint8_t> answer;
  if (!Read(function, what, address, count, answer, error)) return false;
  words.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = ModbusWord(&answer[2 * i]);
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
  return Exchange(MODBUS_FC_WRITE_MULTIPLE_COILS, request, answer, asked, error);
}

}  // namespace sheetline
