/*
 * Runs Modbus/TCP requests through one libmodbus context, made in the constructor and connected or
 * closed as often as needed. A request goes out only while IsConnected is set and succeeds only
 * when the count done equals the count asked. Everything else ends in Failed, which words the
 * error and decides whether the connection stays. Once it is closed, requests fail until the
 * caller connects again.
 */
#include "core/platform/modbus_link.h"

#include <modbus/modbus.h>

#include <cerrno>

namespace sheetline {

struct TModbusLink::TContext {
  modbus_t* Modbus = nullptr;
};

TModbusLink::TModbusLink(const std::string& host, int port, int unit, std::chrono::milliseconds timeout)
    : Context(new TContext) {
  Context->Modbus = modbus_new_tcp(host.c_str(), port);
  // Without a context the object still exists: Connect reports the failure, and IsConnected never
  // lets a request through.
  if (!Context->Modbus) return;
  modbus_set_slave(Context->Modbus, unit);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
  // libmodbus takes whole seconds and the remaining microseconds apart: 2500 ms is 2500000 us,
  // passed as 2 and 500000.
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
  // Drops a connection that is still open, whose socket the context would otherwise lose when it
  // connects anew.
  Close();
  if (!Context->Modbus) {
    error = "no such server address";
    LinkFailed = true;
    return false;
  }
  if (modbus_connect(Context->Modbus) != 0) {
    error = modbus_strerror(errno);
    LinkFailed = true;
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

bool TModbusLink::Failed(const std::string& asked, std::string& error) {
  // Taken before the string work below, which may change errno.
  const int code = errno;
  error = asked + ": " + modbus_strerror(code);
  // The server refused the request with an exception answer: the link stands. Anything
  // else (a time-out, a reset, a short or foreign answer that may leave the rest of it
  // in the socket) is the link's: it is closed and made anew.
  LinkFailed = !(code >= EMBXILFUN && code <= EMBXGTAR);
  if (LinkFailed) Close();
  return false;
}

namespace {

// One read of `count` words of a table into `words`; true when all came.
template <class TWord>
bool ReadWords(int (*read)(modbus_t*, int, int, TWord*), modbus_t* modbus, int address, int count,
               std::vector<TWord>& words) {
  // libmodbus writes straight into the buffer, so it must have its full size first. The earlier
  // contents are lost even when the read fails, and `count` must not be negative.
  words.assign(static_cast<std::size_t>(count), 0);
  return read(modbus, address, count, words.data()) == count;
}

// For 8 input registers at 100 this gives "read 8 input registers at 100"; Failed adds a colon and
// the reason.
std::string Asked(const char* what, int address, int count) {
  return std::string("read ") + std::to_string(count) + " " + what + " at " + std::to_string(address);
}

}  // namespace

// Failed returns false in every case, so the right side of || both records the failure and
// supplies the result.
bool TModbusLink::ReadInputBits(int address, int count, std::vector<std::uint8_t>& bits, std::string& error) {
  return (IsConnected && ReadWords(modbus_read_input_bits, Context->Modbus, address, count, bits)) ||
         Failed(Asked("discrete inputs", address, count), error);
}

bool TModbusLink::ReadInputRegisters(int address, int count, std::vector<std::uint16_t>& words, std::string& error) {
  return (IsConnected && ReadWords(modbus_read_input_registers, Context->Modbus, address, count, words)) ||
         Failed(Asked("input registers", address, count), error);
}

bool TModbusLink::ReadHoldingRegisters(int address, int count, std::vector<std::uint16_t>& words, std::string& error) {
  return (IsConnected && ReadWords(modbus_read_registers, Context->Modbus, address, count, words)) ||
         Failed(Asked("holding registers", address, count), error);
}

bool TModbusLink::WriteCoils(int address, const std::vector<std::uint8_t>& bits, std::string& error) {
  const int count = static_cast<int>(bits.size());
  if (IsConnected && modbus_write_bits(Context->Modbus, address, count, bits.data()) == count) return true;
  return Failed("write " + std::to_string(count) + " coils at " + std::to_string(address), error);
}

}  // namespace sheetline
