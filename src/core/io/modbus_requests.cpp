/*
 * Serves the receiving side of Modbus/TCP: it cuts a byte stream into whole requests and turns
 * each into its answer. TModbusRequestStream::Add takes bytes as they come and checks the headers,
 * and Next hands out one complete request at a time. AnswerModbusRequest picks a handler by
 * function code; the handler checks size and ranges, calls the TModbusSpace for the data and
 * builds the answer. Handlers index the request without looking at the header again, so they rely
 * on the stream's promise of at least eight bytes.
 */
#include "core/io/modbus_requests.h"

namespace sheetline {
namespace {

// Transaction (2 bytes), protocol (2), length (2) and unit (1). The function code follows at index
// 7 and its data from index 8.
constexpr std::size_t kHeader = 7;
// The length field counts the unit and the request: at most 253 bytes of request.
constexpr int kMostLength = 254;
// The most a request may ask for, as the protocol bounds it.
constexpr int kMostReadBits = 2000;
// These bounds also keep the byte count within its single byte: 125 registers are 250 bytes, 1968
// coils or 123 registers 246.
constexpr int kMostReadRegisters = 125;
constexpr int kMostWrittenCoils = 1968;
constexpr int kMostWrittenRegisters = 123;

// High byte first, as all Modbus words go. Nothing is checked here: the caller makes sure that at
// + 1 is within the bytes.
int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) { return (bytes[at] << 8) | bytes[at + 1]; }

void PutWord(std::vector<std::uint8_t>& bytes, int word) {
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  bytes.push_back(static_cast<std::uint8_t>(word));
}

// The answer's header and function code; the length is filled in at the end.
std::vector<std::uint8_t> AnswerHead(const std::vector<std::uint8_t>& request) {
  // The transaction number goes back as it came, so the client can match the answer to its
  // request. The four zeros are the protocol, which stays 0, and the length.
  return {request[0], request[1], 0, 0, 0, 0, request[6], request[7]};
}

std::vector<std::uint8_t> Finished(std::vector<std::uint8_t> answer) {
  // The length counts what comes after its own field, from the unit on: an answer of 11 bytes
  // carries 5.
  const std::size_t length = answer.size() - 6;
  answer[4] = static_cast<std::uint8_t>(length >> 8);
  answer[5] = static_cast<std::uint8_t>(length);
  return answer;
}

// A refusal is the function code with its high bit set and one byte of reason: a refused function
// 3 is answered with 0x83.
std::vector<std::uint8_t> Refused(const std::vector<std::uint8_t>& request, TModbusRefusal refusal) {
  std::vector<std::uint8_t> answer = AnswerHead(request);
  answer[7] = static_cast<std::uint8_t>(request[7] | 0x80);
  answer.push_back(static_cast<std::uint8_t>(refusal));
  return Finished(std::move(answer));
}

// Address and count are each at most 65535, so the sum fits an int. One item at 65535 passes, two
// do not; a count of 0 is refused.
bool Within(int address, int count, int most) { return count >= 1 && count <= most && address + count <= 65536; }

std::vector<std::uint8_t> ReadBits(const std::vector<std::uint8_t>& request, TModbusTable table, TModbusSpace& space) {
  // Function code, address and count make exactly 12 bytes with the header; Word may read up to
  // index 11 only after this check.
  if (request.size() != kHeader + 5) return Refused(request, TModbusRefusal::IllegalDataValue);
  const int address = Word(request, 8), count = Word(request, 10);
  if (!Within(address, count, kMostReadBits)) return Refused(request, TModbusRefusal::IllegalDataValue);
  // The size of the vector is what tells the space how many bits are wanted.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(count));
  if (const TModbusRefusal refusal = space.ReadBits(table, address, bits); refusal != TModbusRefusal::None)
    return Refused(request, refusal);
  std::vector<std::uint8_t> answer = AnswerHead(request);
  // Rounded up to whole bytes: 10 bits need 2.
  answer.push_back(static_cast<std::uint8_t>((count + 7) / 8));
  // The new bytes are zero, so only the bits that are on have to be set, and the unused ones of
  // the last byte stay 0.
  answer.resize(answer.size() + static_cast<std::size_t>((count + 7) / 8));
  // The first bit goes lowest in the first byte: bit 9 is the second lowest of the second byte.
  for (int i = 0; i < count; ++i)
    if (bits[static_cast<std::size_t>(i)]) answer[kHeader + 2 + static_cast<std::size_t>(i / 8)] |= 1 << (i % 8);
  return Finished(std::move(answer));
}

// Goes as ReadBits does, but each item is a word of its own, so nothing is packed.
std::vector<std::uint8_t> ReadRegisters(const std::vector<std::uint8_t>& request, TModbusTable table,
                                        TModbusSpace& space) {
  if (request.size() != kHeader + 5) return Refused(request, TModbusRefusal::IllegalDataValue);
  const int address = Word(request, 8), count = Word(request, 10);
  if (!Within(address, count, kMostReadRegisters)) return Refused(request, TModbusRefusal::IllegalDataValue);
  std::vector<std::uint16_t> words(static_cast<std::size_t>(count));
  if (const TModbusRefusal refusal = space.ReadRegisters(table, address, words); refusal != TModbusRefusal::None)
    return Refused(request, refusal);
  std::vector<std::uint8_t> answer = AnswerHead(request);
  answer.push_back(static_cast<std::uint8_t>(2 * count));
  for (const std::uint16_t word : words) PutWord(answer, word);
  return Finished(std::move(answer));
}

// Writes of one coil or register answer with the request itself, of several with the
// address and count.
std::vector<std::uint8_t> Echo(const std::vector<std::uint8_t>& request, TModbusRefusal refusal) {
  if (refusal != TModbusRefusal::None) return Refused(request, refusal);
  // For a write of several, the cut drops the byte count and the data, so the length must be set
  // anew: writing 3 coils came with 8 and is answered with 6.
  return Finished(std::vector<std::uint8_t>(request.begin(), request.begin() + kHeader + 5));
}

std::vector<std::uint8_t> WriteOneCoil(const std::vector<std::uint8_t>& request, TModbusSpace& space) {
  if (request.size() != kHeader + 5) return Refused(request, TModbusRefusal::IllegalDataValue);
  const int value = Word(request, 10);
  // The protocol knows two values for a single coil, 0xFF00 for on and 0 for off; any other is
  // refused before the space is called.
  if (value != 0 && value != 0xFF00) return Refused(request, TModbusRefusal::IllegalDataValue);
  return Echo(request, space.WriteCoils(Word(request, 8), {static_cast<std::uint8_t>(value != 0)}));
}

// Any 16-bit value is good for a register, so only the size is checked here.
std::vector<std::uint8_t> WriteOneRegister(const std::vector<std::uint8_t>& request, TModbusSpace& space) {
  if (request.size() != kHeader + 5) return Refused(request, TModbusRefusal::IllegalDataValue);
  return Echo(request, space.WriteHoldingRegisters(Word(request, 8), {static_cast<std::uint16_t>(Word(request, 10))}));
}

std::vector<std::uint8_t> WriteCoils(const std::vector<std::uint8_t>& request, TModbusSpace& space) {
  // The byte count is at index 12, so 13 bytes must be there before it is read.
  if (request.size() < kHeader + 6) return Refused(request, TModbusRefusal::IllegalDataValue);
  const int address = Word(request, 8), count = Word(request, 10), bytes = request[12];
  // The byte count has to agree with both the number of coils and the bytes that came: 10 coils
  // need a count of 2 and a request of 15 bytes. The loop below relies on it to stay within the
  // request.
  if (!Within(address, count, kMostWrittenCoils) || bytes != (count + 7) / 8 ||
      request.size() != kHeader + 6 + static_cast<std::size_t>(bytes))
    return Refused(request, TModbusRefusal::IllegalDataValue);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(count));
  // Unpacks in the order ReadBits packs: coil 9 of the request is bit 1 of its second data byte.
  for (int i = 0; i < count; ++i)
    bits[static_cast<std::size_t>(i)] = (request[kHeader + 6 + static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1;
  return Echo(request, space.WriteCoils(address, bits));
}

std::vector<std::uint8_t> WriteRegisters(const std::vector<std::uint8_t>& request, TModbusSpace& space) {
  if (request.size() < kHeader + 6) return Refused(request, TModbusRefusal::IllegalDataValue);
  const int address = Word(request, 8), count = Word(request, 10), bytes = request[12];
  // As for coils, with two bytes to a register: 3 registers need a count of 6 and 19 bytes in all.
  if (!Within(address, count, kMostWrittenRegisters) || bytes != 2 * count ||
      request.size() != kHeader + 6 + static_cast<std::size_t>(bytes))
    return Refused(request, TModbusRefusal::IllegalDataValue);
  std::vector<std::uint16_t> words(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    words[static_cast<std::size_t>(i)] =
        static_cast<std::uint16_t>(Word(request, kHeader + 6 + 2 * static_cast<std::size_t>(i)));
  return Echo(request, space.WriteHoldingRegisters(address, words));
}

}  // namespace

// The singular names go into the map reader's texts, as in "coil 5 is bit 3's already".
const char* ModbusTableName(TModbusTable table) {
  switch (table) {
    case TModbusTable::Coils:
      return "coil";
    case TModbusTable::DiscreteInputs:
      return "discrete input";
    case TModbusTable::HoldingRegisters:
      return "holding register";
    case TModbusTable::InputRegisters:
      return "input register";
  }
  return "";
}

bool TModbusRequestStream::Add(const std::uint8_t* data, std::size_t size) {
  // Requests handed out are dropped only now, in one go; Next just moves Used on. It also puts the
  // start of Bytes on a header, where the check below begins.
  if (Used > 0) {
    Bytes.erase(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Used));
    Used = 0;
  }
  Bytes.insert(Bytes.end(), data, data + size);
  // Every header that has come must be one: a stream that goes astray is not
  // resynchronised. The requests before a bad header are still answered.
  for (std::size_t at = 0; at + 6 <= Bytes.size();) {
    // Six bytes are enough to judge a header, so a bad one is found before its request has come
    // whole.
    const int protocol = Word(Bytes, at + 2), length = Word(Bytes, at + 4);
    // A length of 2 is the least that holds a unit and a function code, which is why request[7]
    // may be read later.
    if (protocol != 0 || length < 2 || length > kMostLength) {
      // The bad header and all after it go, while the good requests before it stay for Next.
      Bytes.resize(at);
      return false;
    }
    // May step past the end when the last request is still incomplete; the loop ends there.
    at += 6 + static_cast<std::size_t>(length);
  }
  return true;
}

bool TModbusRequestStream::Next(std::vector<std::uint8_t>& request) {
  // False means more bytes are needed: what has come of a request stays until a later Add
  // completes it.
  if (Bytes.size() - Used < kHeader) return false;
  // Add has checked this length already, so a whole request is 8 to 260 bytes.
  const std::size_t whole = 6 + static_cast<std::size_t>(Word(Bytes, Used + 4));
  if (Bytes.size() - Used < whole) return false;
  request.assign(Bytes.begin() + static_cast<std::ptrdiff_t>(Used),
                 Bytes.begin() + static_cast<std::ptrdiff_t>(Used + whole));
  Used += whole;
  return true;
}

// Needs a request as Next gives it, at least 8 bytes long. Functions 1 to 4 read the four tables,
// 5 and 6 write one coil or register, 15 and 16 several; the rest are answered with a refusal, so
// the client gets an answer in each case.
std::vector<std::uint8_t> AnswerModbusRequest(const std::vector<std::uint8_t>& request, TModbusSpace& space) {
  switch (request[7]) {
    case 1:
      return ReadBits(request, TModbusTable::Coils, space);
    case 2:
      return ReadBits(request, TModbusTable::DiscreteInputs, space);
    case 3:
      return ReadRegisters(request, TModbusTable::HoldingRegisters, space);
    case 4:
      return ReadRegisters(request, TModbusTable::InputRegisters, space);
    case 5:
      return WriteOneCoil(request, space);
    case 6:
      return WriteOneRegister(request, space);
    case 15:
      return WriteCoils(request, space);
    case 16:
      return WriteRegisters(request, space);
    default:
      return Refused(request, TModbusRefusal::IllegalFunction);
  }
}

}  // namespace sheetline
