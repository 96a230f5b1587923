/*
 * Feeds map texts to ReadModbusMap and checks what it fills in, or the exact message it refuses
 * them with. The first test reads one text that mixes comments, blank lines, several line ends and
 * the three kinds of line, then looks up single places in the filled map. The second runs a table
 * of broken texts and compares the whole message, so a reworded error needs its row changed too.
 */
#include "core/io/modbus_map.h"

#include <gtest/gtest.h>

namespace sheetline {
namespace {

TEST(ModbusMap, PlacesOfBitsCountersAndTheWatchdog) {
  TModbusMap map;
  std::string error;
  // The text begins with a UTF-8 byte order mark, which must not count as part of the first line.
  // An assert, because the lookups below mean nothing for a map that was not read.
  ASSERT_TRUE(
      ReadModbusMap("\xEF\xBB\xBF# remote I/O\r\n"
                    "bit 0-2 input 10   # three inputs\n"
                    "\n"
                    "bit 47 coil 0\r"
                    "counter 3 holding 200 low-first\r\r"
                    "counter 4 input 200 high-first\n"  // another table than counter 3's
                    "bit 46 coil 10\n"                  // a coil at an input's address
                    "bit 40-41 coil 30 unit 3\n"
                    "bit 38 coil 31 unit 4\n"           // coil 31 of unit 3 too: another unit's
                    "counter 5 input 0 high-first unit 247\n"
                    "watchdog coil 65535 unit 2\n",
                    map, error))
      << error;
  EXPECT_TRUE(map.Bits[2].Mapped);
  EXPECT_FALSE(map.Bits[2].Coil);
  // A range counts up from its first address: bit 2 of "bit 0-2 input 10" is at 10 + 2 = 12. Bit 3
  // is just past the range and stays unmapped.
  EXPECT_EQ(map.Bits[2].Address, 12);
  EXPECT_FALSE(map.Bits[3].Mapped);
  EXPECT_TRUE(map.Bits[47].Coil);
  // Counters count from 1 in the text and from 0 in the array, so "counter 3" is Counters[2]. Bits
  // count from 0 in both.
  EXPECT_TRUE(map.Counters[2].Mapped);
  EXPECT_TRUE(map.Counters[2].Holding);
  EXPECT_EQ(map.Counters[2].Address, 200);
  EXPECT_FALSE(map.Counters[2].HighFirst);
  EXPECT_FALSE(map.Counters[3].Holding);
  EXPECT_EQ(map.Bits[46].Address, 10);
  // 0 stands for a line without "unit"; a text cannot give it itself, since only 1-247 are
  // accepted.
  EXPECT_EQ(map.Bits[46].Unit, 0) << "the card's own unit";
  EXPECT_EQ(map.Bits[41].Unit, 3);
  EXPECT_EQ(map.Bits[41].Address, 31);
  EXPECT_EQ(map.Bits[38].Unit, 4);
  EXPECT_EQ(map.Counters[4].Unit, 247);
  EXPECT_EQ(map.WatchdogUnit, 2);
  EXPECT_EQ(map.WatchdogCoil, 65535);
}

// A map that does not read, or names a place of the server twice, is refused with the
// line and the reason; the card is then not used.
TEST(ModbusMap, ALineThatDoesNotReadIsRefusedWithItsReason) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  // The highest address depends on what a line takes up. "bit 0-1 coil 65535" would need 65536 for
  // its second bit, and a counter fills two registers, so it may start at 65534 at the latest. For
  // the same reason counter 1 at 10 also occupies 11.
  const Case cases[] = {
      {"bit 0 input 0\nbits 1 input 1\n", "line 2: \"bits\" is none of bit, counter, watchdog"},
      {"bit 48 input 0", "line 1: \"48\" is no bit range within 0-47"},
      {"bit 5-3 coil 0", "line 1: \"5-3\" is no bit range within 0-47"},
      {"bit 0-1 coil 65535", "line 1: the address is not within 0-65535"},
      {"bit 1 output 0", "line 1: a bit is an \"input\" or a \"coil\""},
      {"bit 1 coil", "line 1: a bit line is: bit FIRST[-LAST] input|coil ADDRESS [unit N]"},
      {"bit 1 coil 0 unit 0", "line 1: a unit is 1-247"},
      {"bit 1 coil 0 unit 248", "line 1: a unit is 1-247"},
      {"bit 0-1 coil 0 unit 3\nbit 2 coil 1 unit 3", "line 2: coil 1 of unit 3 is bit 1's already (line 1)"},
      // A place without a unit is on the card's own unit, which may be any.
      {"watchdog coil 0\nbit 8 coil 0 unit 1", "line 2: coil 0 of unit 1 is the watchdog's already (line 1)"},
      {"bit 9 coil 0 unit 4\nbit 8 coil 0", "line 2: coil 0 is bit 9's already (line 1)"},
      {"bit 1-2 coil 0\nbit 2 input 4", "line 2: bit 2 is mapped twice"},
      {"counter 9 input 0 high-first", "line 1: a counter is 1-8"},
      {"counter 1 input 65535 high-first", "line 1: the address is not within 0-65534"},
      {"counter 1 input 0 big-endian", "line 1: the word order is \"high-first\" or \"low-first\""},
      {"watchdog input 3", "line 1: a watchdog line is: watchdog coil ADDRESS [unit N]"},
      {"bit -1 coil 0", "line 1: \"-1\" is no bit range within 0-47"},
      // Every line end is one: CR alone, CR LF, LF.
      {"bit 0 input 0\rbit 1 coil 0\rbits 2 coil 1\r", "line 3: \"bits\" is none of bit, counter, watchdog"},
      {"bit 0 input 0\r\n\r\nbit 1 coils 0\n", "line 3: a bit is an \"input\" or a \"coil\""},
      {"bit 0 input 0\n\x0b bit 1 input 1", "line 2: a control character (byte 11)"},
      {"bit 0 input\x01 0", "line 1: a control character (byte 1)"},
      {"bit 0 input 0\n\x7f", "line 2: a control character (byte 127)"},
      // One place, one thing.
      {"bit 8-11 coil 0\nbit 12 coil 3", "line 2: coil 3 is bit 11's already (line 1)"},
      {"bit 8 coil 100\nwatchdog coil 100", "line 2: coil 100 is bit 8's already (line 1)"},
      {"watchdog coil 5\r\nbit 3-4 coil 4", "line 2: coil 5 is the watchdog's already (line 1)"},
      {"bit 0 input 7\nbit 1 input 7", "line 2: discrete input 7 is bit 0's already (line 1)"},
      {"counter 1 input 10 high-first\ncounter 2 input 11 low-first",
       "line 2: input register 11 is counter 1's already (line 1)"},
      {"counter 1 holding 0 high-first\ncounter 2 holding 1 low-first",
       "line 2: holding register 1 is counter 1's already (line 1)"},
  };
  for (const Case& c : cases) {
    // Map and message are new for each row, so that no row depends on what an earlier one left
    // behind.
    TModbusMap map;
    std::string error;
    EXPECT_FALSE(ReadModbusMap(c.Text, map, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

}  // namespace
}  // namespace sheetline
