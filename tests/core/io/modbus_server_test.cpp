#include <gtest/gtest.h>

#include <map>

#include "core/io/modbus_requests.h"
#include "core/io/modbus_server_map.h"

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
  ASSERT_EQ(fallback.Entries.size(), 56u);
  EXPECT_EQ(fallback.Entries[47].Address, 47);
  EXPECT_EQ(fallback.Entries[55].Address, 14) << "counter 8 at input registers 14 and 15";
  for (const TEntry& entry : fallback.Entries) EXPECT_FALSE(entry.Writable);
}

TEST(ModbusServerMap, ALineThatDoesNotReadIsRefusedWithItsReason) {
  struct Case {
    const char* Text;
    const char* Error;
  };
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
    if (address + static_cast<int>(bits.size()) > 5) return TModbusRefusal::IllegalDataAddress;
    for (std::size_t i = 0; i < bits.size(); ++i) Coils[address + static_cast<int>(i)] = bits[i];
    return TModbusRefusal::None;
  }
  TModbusRefusal WriteHoldingRegisters(int address, const std::vector<std::uint16_t>& words) override {
    if (address + static_cast<int>(words.size()) > 5) return TModbusRefusal::IllegalDataAddress;
    for (std::size_t i = 0; i < words.size(); ++i) Registers[address + static_cast<int>(i)] = words[i];
    return TModbusRefusal::None;
  }
  std::map<int, std::uint8_t> Coils{{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 1}, {9, 1}};
  std::map<int, std::uint16_t> Registers{{0, 0x1234}, {1, 2}, {2, 3}, {3, 4}, {4, 5},
                                         {5, 6},      {6, 7}, {7, 8}, {8, 9}, {9, 10}};
};

using TBytes = std::vector<std::uint8_t>;

// A request with transaction 0x0102, unit 7 and the given function and data.
TBytes Request(const TBytes& pdu) {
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
    TTestSpace space;
    const TBytes answer = AnswerModbusRequest(Request(c.Pdu), space);
    TBytes expected{1, 2, 0, 0, 0, static_cast<std::uint8_t>(c.Answer.size() + 1), 7};
    expected.insert(expected.end(), c.Answer.begin(), c.Answer.end());
    EXPECT_EQ(answer, expected) << c.What;
  }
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
      for (TBytes request; stream.Next(request);) cut.push_back(request);
      for (const TBytes& request : cut) whole += request.size();
      EXPECT_EQ(stream.Pending(), std::min(at + piece, both.size()) > whole) << "after " << at + piece << " bytes";
    }
    EXPECT_EQ(cut, (std::vector<TBytes>{one, two}));
  }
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

}  // namespace
}  // namespace sheetline
