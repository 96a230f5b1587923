/*
 * Checks how ReadModbusMap turns text into a TModbusMap, or refuses it. The first test reads one
 * text with comments, a blank line and mixed line ends, and checks the places it gives; the second
 * takes one bad text per case and compares the whole message.
 */
#include "core/io/modbus_map.h"

#include <gtest/gtest.h>

namespace sheetline {
namespace {

TEST(ModbusMap, PlacesOfBitsCountersAndTheWatchdog) {
  TModbusMap map;
  std::string error;
  ASSERT_TRUE(
      ReadModbusMap("# remote I/O\r\n"
                    "bit 0-2 input 10   # three inputs\n"
                    "\n"
                    "bit 47 coil 0\n"
                    "counter 3 holding 200 low-first\n"
                    "watchdog coil 65535\n",
                    map, error))
      << error;
  EXPECT_TRUE(map.Bits[2].Mapped);
  EXPECT_FALSE(map.Bits[2].Coil);
  // A range counts up from the address of its first bit: bit 0 is at 10, so bit 2 is at 10 + 2 =
  // 12.
  EXPECT_EQ(map.Bits[2].Address, 12);
  EXPECT_FALSE(map.Bits[3].Mapped);
  EXPECT_TRUE(map.Bits[47].Coil);
  // The text numbers counters from 1 and the array from 0, so counter 3 is Counters[2]; bits keep
  // their number.
  EXPECT_TRUE(map.Counters[2].Mapped);
  EXPECT_TRUE(map.Counters[2].Holding);
  EXPECT_EQ(map.Counters[2].Address, 200);
  EXPECT_FALSE(map.Counters[2].HighFirst);
  EXPECT_EQ(map.WatchdogCoil, 65535);
}

// A map that does not read names the line and the reason; the card is then not used.
TEST(ModbusMap, ALineThatDoesNotReadIsRefusedWithItsReason) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  // A range must fit to its last bit: two bits from 65535 would need 65536. A counter may start at
  // 65534 at most, which leaves room for its second word.
  const Case cases[] = {
      {"bit 0 input 0\nbits 1 input 1\n", "line 2: \"bits\" is none of bit, counter, watchdog"},
      {"bit 48 input 0", "line 1: \"48\" is no bit range within 0-47"},
      {"bit 5-3 coil 0", "line 1: \"5-3\" is no bit range within 0-47"},
      {"bit 0-1 coil 65535", "line 1: the address is not within 0-65535"},
      {"bit 1 output 0", "line 1: a bit is an \"input\" or a \"coil\""},
      {"bit 1 coil", "line 1: a bit line is: bit FIRST[-LAST] input|coil ADDRESS"},
      {"bit 1-2 coil 0\nbit 2 input 4", "line 2: bit 2 is mapped twice"},
      {"counter 9 input 0 high-first", "line 1: a counter is 1-8"},
      {"counter 1 input 65535 high-first", "line 1: the address is not within 0-65534"},
      {"counter 1 input 0 big-endian", "line 1: the word order is \"high-first\" or \"low-first\""},
      {"watchdog input 3", "line 1: a watchdog line is: watchdog coil ADDRESS"},
      {"bit -1 coil 0", "line 1: \"-1\" is no bit range within 0-47"},
  };
  for (const Case& c : cases) {
    TModbusMap map;
    std::string error;
    EXPECT_FALSE(ReadModbusMap(c.Text, map, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

}  // namespace
}  // namespace sheetline
