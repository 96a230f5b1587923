#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sheetline {

// Where the station's 48 bits and 8 counters live on a Modbus server, as a map file
// says it, a line each ("#" starts a note):
//   bit FIRST[-LAST] input|coil ADDRESS         the bits on consecutive addresses
//   counter N input|holding ADDRESS high-first|low-first
//                                               two registers, 32 bits, unsigned
//   watchdog coil ADDRESS                       written every cycle, on and off in turn
// Each line may end in "unit N" (1-247): its places are on that unit of a bus or a
// gateway; without, on the card's own unit.
// Lines end in LF, CR LF or CR; a UTF-8 byte order mark before the first is passed
// over. Every place of the server carries one thing: a coil, discrete input or
// register that two entries name is refused, as is the watchdog on a bit's coil.
struct TModbusMap {
  static constexpr int kBits = 48;
  static constexpr int kCounters = 8;

  // 0: the card's own unit.
  struct TBitPlace {
    bool Mapped = false;
    bool Coil = false;
    int Address = 0;
    int Unit = 0;
  };
  struct TCounterPlace {
    bool Mapped = false;
    bool Holding = false;
    int Address = 0;
    bool HighFirst = true;
    int Unit = 0;
  };

  std::array<TBitPlace, kBits> Bits{};
  // Counter n at n - 1.
  std::array<TCounterPlace, kCounters> Counters{};
  std::optional<int> WatchdogCoil;
  int WatchdogUnit = 0;
};

// False with "line N: reason" in `error` at the first line that does not read or
// names a place already taken.
bool ReadModbusMap(std::string_view text, TModbusMap& map, std::string& error);

}  // namespace sheetline
