#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/io/modbus_map.h"
#include "core/io/modbus_requests.h"

namespace sheetline {

// What the station serves to Modbus clients and where, as a server map file says it,
// a line each ("#" starts a note):
//   bit FIRST[-LAST] input|coil ADDRESS [writable]
//   counter N input|holding ADDRESS high-first|low-first
//   param ID input|holding ADDRESS float|scaled=FACTOR [high-first|low-first] [writable]
// A counter or a parameter takes two registers: a counter as 32 bits, a parameter as a
// 32-bit float or as its value times FACTOR, rounded, a signed 32-bit integer. Only
// coils and holding registers can be marked writable; nothing else is ever written.
struct TModbusServerMap {
  // A watchdog is a coil that takes what a client writes and keeps it, for a client
  // that checks its own link with it.
  enum class TKind { Bit, Counter, Parameter, Watchdog };
  struct TEntry {
    TKind Kind = TKind::Bit;
    TModbusTable Table = TModbusTable::DiscreteInputs;
    int Address = 0;
    // A bit's number, a counter's number (1 to 8).
    int Number = 0;
    std::string Parameter;
    bool Float = true;
    double Factor = 1;
    bool HighFirst = true;
    bool Writable = false;
    int Line = 0;
    // How many addresses of its table it takes: a bit one, a number two.
    int Size() const { return Kind == TKind::Bit || Kind == TKind::Watchdog ? 1 : 2; }
  };
  std::vector<TEntry> Entries;
};

// Without a map: the 48 bits read-only as discrete inputs 0-47, counter N as the input
// registers 2(N-1) and 2(N-1)+1, high word first.
TModbusServerMap DefaultModbusServerMap();

// The machine's side of a card's map, as a model serves it: the inputs read-only as
// discrete inputs, the outputs as coils a client writes, the counters where the map
// has them, the watchdog a coil that takes its writes. Every unit's places are served
// as one unit's.
TModbusServerMap MachineSideOf(const TModbusMap& card_map);

// False with "line N: reason" in `error` at the first line that does not read. Lines
// may end in CR LF, LF or CR; a UTF-8 byte order mark before the first is passed over;
// a control character other than a tab is refused.
bool ReadModbusServerMap(std::string_view text, TModbusServerMap& map, std::string& error);

}  // namespace sheetline
