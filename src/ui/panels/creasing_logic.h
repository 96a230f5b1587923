#pragma once

#include <string>

namespace sheetline {

// What the creasing panel decides, without the window: the programs it starts, how it
// answers the programs' messages and what its 500 ms timer shows.

// Started when a line button is pressed, and when the window closes.
inline constexpr const char* kCreasingStopAll = "CreasingStopAll";
inline constexpr const char* kCreasingStop = "CreasingStop";

// The program a click that left line `tag`'s button down starts: "Creasing0" for the
// "Do creasing" line unless the crease level is low (then none), else "Creasing1", ...
std::string ProgramForLine(int tag, bool level_low);

// The values the timer reads.
struct TCreasingInputs {
  double Counter = 0;
  double Limit = 0;
  double Line1Done = 0;
  double Line2Done = 0;
  double Line1TimeOuts = 0;
  double Line2TimeOuts = 0;
  bool Pressure1 = false;
  bool Pressure2 = false;
  bool LevelLow = false;
};
// What it shows; `Complete`: both lines are done, so the cycle's counts start again.
struct TCreasingLook {
  bool Due = false;
  bool Led1 = false;
  bool Led2 = false;
  bool LedLow = false;
  bool Line1TimeOut = false;
  bool Line2TimeOut = false;
  bool Line1OK = false;
  bool Line2OK = false;
  bool LowLevel = false;
  bool MustDo = false;
  bool Complete = false;
  bool operator==(const TCreasingLook&) const = default;
};
TCreasingLook CreasingLook(const TCreasingInputs& in);

// The messages the creasing programs post, with the line in their word.
enum class TCreasingMessage { Start, OK, TimeOut };
struct TCreasingReply {
  // The status text, with "%1" where the line's number stands (translated whole).
  std::string Status;
  enum class TButtons { LineDown, LineUp, AllUp } Buttons = TButtons::LineDown;
  // The line whose done count goes up: 1 or 2, else 0.
  int DoneLine = 0;
  // For the error log's "cr"; empty for none.
  std::string Report;
};
TCreasingReply CreasingReply(TCreasingMessage message, int line);

}  // namespace sheetline
