/*
 * Checks the Modbus server from the text of its map up to real connections. Map texts are read
 * into entries or refused; single requests go through AnswerModbusRequest to a small space in
 * memory; a byte stream is cut back into requests by TModbusRequestStream. The last two tests
 * start a TModbusServer on a port of this machine and talk to it over raw sockets, while its
 * reports are collected under a mutex. Request builds the frames with one fixed transaction and
 * unit, so whole answers can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "core/io/modbus_requests.h"
#include "core/io/modbus_server_map.h"
#include "core/station/machine.h"
#include "core/station/modbus_server.h"
#include "support/program_runner.h"

namespace sheetline {
namespace {

using TEntry = TModbusServerMap::TEntry;

TEST(ModbusServerMap, BitsCountersAndParametersWithTheirRights) {
  TModbusServerMap map;
  std::string error;
  ASSERT_TRUE(
      ReadModbusServerMap("# the HMI's view\r"
                          "bit 8-9 coil 100 writable\r"
                          "counter 2 holding 10 low-first\r"
                          "param Speed? holding 20 scaled=0.5 low-first writable\r"
                          "param Sheets? input 20 float",
                          map, error))
      << error;
  // A range becomes one entry for each bit: two for "bit 8-9", one for the counter and two for the
  // parameters make five, in the order of the text.
  ASSERT_EQ(map.Entries.size(), 5u);
  const TEntry& second_bit = map.Entries[1];
  EXPECT_EQ(second_bit.Number, 9);
  EXPECT_EQ(second_bit.Address, 101);
  EXPECT_TRUE(second_bit.Writable);
  EXPECT_EQ(map.Entries[2].Table, TModbusTable::HoldingRegisters);
  EXPECT_FALSE(map.Entries[2].HighFirst);
  const TEntry& speed = map.Entries[3];
  EXPECT_EQ(speed.Parameter, "Speed?");
  EXPECT_FALSE(speed.Float);
  EXPECT_EQ(speed.Factor, 0.5);
  EXPECT_TRUE(speed.Writable);
  EXPECT_EQ(map.Entries[3].Line, 4) << "lines end in a lone CR";
  EXPECT_EQ(map.Entries[4].Table, TModbusTable::InputRegisters) << "another table than the holding register 20";

  const TModbusServerMap fallback = DefaultModbusServerMap();
  // The 48 bits come first, then the 8 counters: 48 + 8 = 56. Counter 8 is therefore entry 48 + 7
  // = 55, and at two registers a counter it starts at 7 * 2 = 14.
  ASSERT_EQ(fallback.Entries.size(), 56u);
  EXPECT_EQ(fallback.Entries[47].Address, 47);
  EXPECT_EQ(fallback.Entries[55].Address, 14) << "counter 8 at input registers 14 and 15";
  // Without a map of the user's own, clients can read but not write.
  for (const TEntry& entry : fallback.Entries) EXPECT_FALSE(entry.Writable);
}

TEST(ModbusServerMap, ALineThatDoesNotReadIsRefusedWithItsReason) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  // The limit named in a message is the last start at which the whole line still fits: 65536 - 48
  // = 65488 for 48 bits, 65534 for a value of two registers. A control character is reported by
  // its number, so the message does not carry the character itself.
  const Case cases[] = {
      {"bit 0 input 0\nregister 1 input 1", "line 2: \"register\" is none of bit, counter, param"},
      {"bit 0-47 input 65500", "line 1: the address is not within 0-65488"},
      {"bit 0 input 0 writable", "line 1: only coils and holding registers can be writable"},
      {"bit 0 coil 0 writable writable", "line 1: \"writable\" is not understood here"},
      {"bit 0-3 coil 0\nbit 4 coil 3", "line 2: coil 3 is used already (line 1)"},
      {"counter 1 input 0 high-first\nparam x? input 1 float", "line 2: input register 1 is used already (line 1)"},
      {"param x input 0 float", "line 1: \"x\" is no parameter (an id with \"?\")"},
      {"param x? holding 0 double", "line 1: a parameter is served as \"float\" or \"scaled=FACTOR\""},
      {"param x? holding 0 scaled=0", "line 1: the factor of \"scaled=0\" is no number above 0"},
      {"param x? holding 0 scaled=ten", "line 1: the factor of \"scaled=ten\" is no number above 0"},
      {"param x? input 0 float writable", "line 1: only coils and holding registers can be writable"},
      {"param x? holding 65535 float", "line 1: the address is not within 0-65534"},
      {"counter 0 input 0 high-first", "line 1: a counter is 1-8"},
      {"bit 0 input 0\nparam x\x1b]0;T\x07? holding 0 float", "line 2: a control character (byte 27)"},
  };
  for (const Case& c : cases) {
    TModbusServerMap map;
    std::string error;
    EXPECT_FALSE(ReadModbusServerMap(c.Text, map, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

// Coils 0-9 and holding registers 0-9, of which 5-9 refuse a write.
class TTestSpace : public TModbusSpace {
 public:
  TModbusRefusal ReadBits(TModbusTable table, int address, std::vector<std::uint8_t>& bits) override {
    // The size of the vector is the count asked for, so the caller sizes it before the call. Coils
    // 0-9 just fit, as 0 + 10 is not above 10. The range is checked before anything is filled in.
    if (table != TModbusTable::Coils || address + static_cast<int>(bits.size()) > 10)
      return TModbusRefusal::IllegalDataAddress;
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = Coils[address + static_cast<int>(i)];
    return TModbusRefusal::None;
  }
  TModbusRefusal ReadRegisters(TModbusTable table, int address, std::vector<std::uint16_t>& words) override {
    if (table != TModbusTable::HoldingRegisters || address + static_cast<int>(words.size()) > 10)
      return TModbusRefusal::IllegalDataAddress;
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = Registers[address + static_cast<int>(i)];
    return TModbusRefusal::None;
  }
  TModbusRefusal WriteCoils(int address, const std::vector<std::uint8_t>& bits) override {
    // The whole range is checked before the first coil changes, so a refused write leaves no part
    // of itself behind.
    if (address + static_cast<int>(bits.size()) > 5) return TModbusRefusal::IllegalDataAddress;
    for (std::size_t i = 0; i < bits.size(); ++i) Coils[address + static_cast<int>(i)] = bits[i];
    return TModbusRefusal::None;
  }
  TModbusRefusal WriteHoldingRegisters(int address, const std::vector<std::uint16_t>& words) override {
    // The end of the range decides, not its start: registers 4-5 give 4 + 2 = 6, above 5, and are
    // refused although register 4 alone could be written.
    if (address + static_cast<int>(words.size()) > 5) return TModbusRefusal::IllegalDataAddress;
    for (std::size_t i = 0; i < words.size(); ++i) Registers[address + static_cast<int>(i)] = words[i];
    return TModbusRefusal::None;
  }
  std::map<int, std::uint8_t> Coils{{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 1}, {9, 1}};
  // Register 0 has two different bytes, so an answer with high and low byte swapped would not
  // pass.
  std::map<int, std::uint16_t> Registers{{0, 0x1234}, {1, 2}, {2, 3}, {3, 4}, {4, 5},
                                         {5, 6},      {6, 7}, {7, 8}, {8, 9}, {9, 10}};
};

using TBytes = std::vector<std::uint8_t>;

// A request with transaction 0x0102, unit 7 and the given function and data.
TBytes Request(const TBytes& pdu) {
  // The length in the header counts the unit byte and the pdu: a pdu of 5 bytes gives 6, and a
  // frame of 7 + 5 = 12 bytes. Only the low byte of the length is filled in, so a pdu may have at
  // most 254 bytes.
  TBytes request{1, 2, 0, 0, 0, static_cast<std::uint8_t>(pdu.size() + 1), 7};
  request.insert(request.end(), pdu.begin(), pdu.end());
  return request;
}

TEST(ModbusRequests, EachFunctionIsAnsweredOrRefusedAsTheProtocolSays) {
  struct Case {
    const char* What;
    TBytes Pdu;
    TBytes Answer;
  };
  // Bits are packed with the lowest address in the lowest bit: coils 0-7 are 1, 0, 1, 1, 0, 0, 0,
  // 0 and give 0b00001101, coils 8-9 give 0b11. A refusal is the function plus 0x80 and a reason,
  // so function 43 (0x2B) comes back as 0xAB. The read past 65535 is refused with 3, where
  // TTestSpace would have led to 2: the request is judged before the space is asked.
  const Case cases[] = {
      {"read coils 0-9", {1, 0, 0, 0, 10}, {1, 2, 0b00001101, 0b11}},
      {"read holding 0-1", {3, 0, 0, 0, 2}, {3, 4, 0x12, 0x34, 0, 2}},
      {"read discrete inputs: none here", {2, 0, 0, 0, 1}, {0x82, 2}},
      {"read 126 registers: too many", {3, 0, 0, 0, 126}, {0x83, 3}},
      {"read 0 coils", {1, 0, 0, 0, 0}, {0x81, 3}},
      {"read past 65535", {1, 0xFF, 0xFF, 0, 2}, {0x81, 3}},
      {"write coil 1 on", {5, 0, 1, 0xFF, 0}, {5, 0, 1, 0xFF, 0}},
      {"write coil 1 to 0x1234", {5, 0, 1, 0x12, 0x34}, {0x85, 3}},
      {"write coil 6: not writable", {5, 0, 6, 0xFF, 0}, {0x85, 2}},
      {"write register 4", {6, 0, 4, 0xAB, 0xCD}, {6, 0, 4, 0xAB, 0xCD}},
      {"write coils 0-2", {15, 0, 0, 0, 3, 1, 0b010}, {15, 0, 0, 0, 3}},
      {"write coils with a wrong byte count", {15, 0, 0, 0, 3, 2, 0, 0}, {0x8F, 3}},
      {"write registers 3-4", {16, 0, 3, 0, 2, 4, 0, 9, 0, 8}, {16, 0, 3, 0, 2}},
      {"write registers 4-5: 5 not writable", {16, 0, 4, 0, 2, 4, 0, 9, 0, 8}, {0x90, 2}},
      {"write registers, data short", {16, 0, 3, 0, 2, 4, 0, 9}, {0x90, 3}},
      {"read with a byte too many", {1, 0, 0, 0, 1, 0}, {0x81, 3}},
      {"an unknown function", {43, 14, 1, 0}, {0xAB, 1}},
  };
  for (const Case& c : cases) {
    // A new space for each row, or the writes of one would show in the reads of a later one.
    TTestSpace space;
    const TBytes answer = AnswerModbusRequest(Request(c.Pdu), space);
    TBytes expected{1, 2, 0, 0, 0, static_cast<std::uint8_t>(c.Answer.size() + 1), 7};
    expected.insert(expected.end(), c.Answer.begin(), c.Answer.end());
    EXPECT_EQ(answer, expected) << c.What;
  }
  // The rows above compare answers only; these two writes on one space show that the values
  // arrive. The bits 0b010 clear coil 0, which started at 1, and set coil 1; the second of the two
  // registers written from 3 on is register 4.
  TTestSpace space;
  AnswerModbusRequest(Request({15, 0, 0, 0, 3, 1, 0b010}), space);
  AnswerModbusRequest(Request({16, 0, 3, 0, 2, 4, 0, 9, 0, 8}), space);
  EXPECT_EQ(space.Coils[0], 0);
  EXPECT_EQ(space.Coils[1], 1);
  EXPECT_EQ(space.Registers[4], 8);
}

TEST(ModbusRequests, AStreamIsCutIntoItsRequestsAndRefusedWhenItIsNoModbus) {
  const TBytes one = Request({1, 0, 0, 0, 10}), two = Request({3, 0, 0, 0, 2});
  TBytes both = one;
  both.insert(both.end(), two.begin(), two.end());
  // Byte by byte, then two at once: the same two requests.
  for (const std::size_t piece : {std::size_t{1}, both.size()}) {
    TModbusRequestStream stream;
    std::vector<TBytes> cut;
    for (std::size_t at = 0; at < both.size(); at += piece) {
      ASSERT_TRUE(stream.Add(both.data() + at, std::min(piece, both.size() - at)));
      std::size_t whole = 0;
      // Asked until it has no more, because one Add can complete several requests: with the large
      // piece both come out after a single call.
      for (TBytes request; stream.Next(request);) cut.push_back(request);
      for (const TBytes& request : cut) whole += request.size();
      // Since cut keeps every request so far, whole is the number of bytes already handed out.
      // Bytes beyond it are the start of a request: with 12 bytes each, nothing is pending after
      // 12, something is after 13, and nothing again after 24.
      EXPECT_EQ(stream.Pending(), std::min(at + piece, both.size()) > whole) << "after " << at + piece << " bytes";
    }
    EXPECT_EQ(cut, (std::vector<TBytes>{one, two}));
  }
  // Add must refuse as soon as the header shows the fault. The length of 256 is turned down with
  // seven bytes in, not after waiting for the rest, and in "GET / " the letters fall where the
  // protocol number has to be 0.
  const TBytes refused[] = {
      {0, 1, 0, 1, 0, 6, 1, 1, 0, 0, 0, 1},  // protocol 1
      {0, 1, 0, 0, 1, 0, 1},                 // a length of 256
      {0, 1, 0, 0, 0, 1, 1},                 // a length of 1: no function
      {'G', 'E', 'T', ' ', '/', ' '},
  };
  for (const TBytes& bytes : refused) {
    TModbusRequestStream stream;
    EXPECT_FALSE(stream.Add(bytes.data(), bytes.size())) << int(bytes[3]);
  }
}

// A client of the test's own, on a raw socket.
class TRawClient {
 public:
  explicit TRawClient(int port) : Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // A failed connect does not throw; it only leaves Connected false for the test to assert.
    Connected = ::connect(Fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~TRawClient() { ::close(Fd); }
  // The server may have closed the connection already. Without MSG_NOSIGNAL such a send would
  // raise SIGPIPE and end the whole test program.
  void Send(const TBytes& bytes) const { ::send(Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // What comes within the time, up to `size` bytes; empty when the server closed.
  TBytes Receive(std::size_t size, std::chrono::milliseconds time = std::chrono::milliseconds(5000)) const {
    TBytes got(size);
    std::size_t at = 0;
    // TCP may deliver an answer in pieces, so this reads on until all bytes are in, a wait times
    // out or the connection ends. The time applies to each wait anew.
    while (at < size) {
      pollfd readable{Fd, POLLIN, 0};
      if (::poll(&readable, 1, static_cast<int>(time.count())) <= 0) break;
      const ssize_t n = ::recv(Fd, got.data() + at, size - at, 0);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    got.resize(at);
    return got;
  }
  bool Closed(std::chrono::milliseconds time) const {
    pollfd readable{Fd, POLLIN, 0};
    char byte;
    // A closed connection is readable too, but recv then gives 0, or -1 after a reset. If data
    // comes instead, one byte of it is consumed and the answer is false, as it is when the time
    // runs out.
    return ::poll(&readable, 1, static_cast<int>(time.count())) > 0 && ::recv(Fd, &byte, 1, 0) <= 0;
  }
  bool Connected = false;

 private:
  const int Fd;
};

TBytes Float(float value) {
  // High byte first, so 1.0 (0x3F800000) becomes 3F 80 00 00. The order matters to the test with
  // the NaN: with its two words exchanged it would arrive as a tiny ordinary number.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

// Two writable parameters served, and what the server told.
class ModbusServerClients : public testing::Test {
 protected:
  void SetUp() override {
    TModbusServer::TOptions options;
    // With port 0 the system picks a free one, which the tests then ask for with Port(), so that
    // runs side by side do not collide.
    options.Port = 0;
    std::string error;
    ASSERT_TRUE(ReadModbusServerMap("param a? holding 0 float writable\nparam b? holding 2 float writable\n",
                                    options.Map, error));
    // The server reports while the test goes on in its own thread, so Told is touched only with
    // Mutex held.
    options.Report = [this](const std::string& text) {
      const std::lock_guard lock(Mutex);
      Told.push_back(text);
    };
    Server = std::make_unique<TModbusServer>(std::move(options), Machine, Runner.Steps);
    ASSERT_TRUE(Server->Start(error)) << error;
  }
  // Counts entries that contain the text, not how often it occurs in them.
  std::size_t ToldWith(const std::string& text) {
    const std::lock_guard lock(Mutex);
    return static_cast<std::size_t>(
        std::count_if(Told.begin(), Told.end(), [&](const std::string& told) { return told.find(text) != told.npos; }));
  }

  TMachine Machine;
  test::TProgramRunner Runner{"Double: a?=1\nDouble: b?=2\n"};
  std::mutex Mutex;
  std::vector<std::string> Told;
  // Declared last and so destroyed first: its Report writes to Told under Mutex, and both must
  // outlive it.
  std::unique_ptr<TModbusServer> Server;
};

// A write of both parameters of which one is no number changes neither; a refusal
// asked again and again is told once, and a flood of different ones ends in one line.
TEST_F(ModbusServerClients, ARefusedWriteChangesNothingAndRefusalsDoNotFloodTheLog) {
  TRawClient client(Server->Port());
  ASSERT_TRUE(client.Connected);
  // One request for four registers, eight bytes: a? at 0-1 and b? at 2-3. The good value comes
  // first, so a server that wrote as it went along would already have changed a?.
  TBytes write{16, 0, 0, 0, 4, 8};
  for (const float value : {0.7f, std::numeric_limits<float>::quiet_NaN()})
    for (const std::uint8_t byte : Float(value)) write.push_back(byte);
  client.Send(Request(write));
  EXPECT_EQ(client.Receive(9), (TBytes{1, 2, 0, 0, 0, 3, 7, 0x90, 3}));
  EXPECT_EQ(Runner.Value("a?"), 1);
  EXPECT_EQ(Runner.Value("b?"), 2);

  // Nothing is mapped at register 9. Waiting for the nine bytes of each refusal, seven of header
  // and two of reason, keeps requests and answers in step.
  for (int round = 0; round < 300; ++round) {
    client.Send(Request({6, 0, 9, 0, 1}));
    ASSERT_EQ(client.Receive(9).size(), 9u);
  }
  // Counted before the next loop: the search is for a part of the text, and entries about
  // registers 90-99 could match it as well.
  EXPECT_EQ(ToldWith("may not write 1 holding register at 9"), 1u);
  // 390 more refusals, each for another address. The entry about register 9 is among the 100
  // counted below.
  for (int address = 10; address < 400; ++address) {
    client.Send(Request({6, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 0, 1}));
    ASSERT_EQ(client.Receive(9).size(), 9u);
  }
  EXPECT_EQ(ToldWith("may not write"), 100u);
  EXPECT_EQ(ToldWith("the others are not told"), 1u);
}

// A client that sends without pause does not hold the others up; one that sends a
// request a byte at a time is closed once the request is late, however often bytes come.
TEST_F(ModbusServerClients, AGreedyClientWaitsItsTurnAndASlowOneIsClosed) {
  TRawClient greedy(Server->Port()), other(Server->Port()), slow(Server->Port());
  const TBytes read = Request({3, 0, 0, 0, 2});
  TBytes many;
  for (int i = 0; i < 2000; ++i) many.insert(many.end(), read.begin(), read.end());
  // A thread of its own, because greedy never reads its answers and its sends may block once the
  // buffers are full.
  std::thread flood([&] {
    for (int round = 0; round < 20; ++round) greedy.Send(many);
  });
  const auto asked = std::chrono::steady_clock::now();
  other.Send(read);
  // The answer has 7 bytes of header, function, byte count and 4 bytes of data. Expect and not
  // assert up to the join: an assert would leave the test with the thread still joinable, which
  // ends the program.
  EXPECT_EQ(other.Receive(13).size(), 13u);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000));
  flood.join();

  const auto begun = std::chrono::steady_clock::now();
  bool closed = false;
  for (std::size_t at = 0; at < read.size() && !closed; ++at) {
    slow.Send({read[at]});
    // The wait for a close is also the pause between two bytes. All 12 bytes would take 12 * 300 =
    // 3600 ms, more than the 3000 allowed below, so the server has to close before the request is
    // whole, although no single pause is long.
    closed = slow.Closed(std::chrono::milliseconds(300));
  }
  EXPECT_TRUE(closed || slow.Closed(std::chrono::milliseconds(2000)));
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(3000));
}

}  // namespace
}  // namespace sheetline
