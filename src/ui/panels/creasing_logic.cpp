/*
 * Turns plain values into the creasing panel's decisions: a program name, a set of lamps and
 * flags, or the answer to a message. Nothing is stored here, so equal inputs give equal results.
 */
#include "ui/panels/creasing_logic.h"

namespace sheetline {

std::string ProgramForLine(int tag, bool level_low) {
  if (tag == 0) return level_low ? std::string() : "Creasing0";
  return "Creasing" + std::to_string(tag);
}

TCreasingLook CreasingLook(const TCreasingInputs& in) {
  TCreasingLook look;
  // Strictly greater: with a limit of 1000, a counter of 1000 is not yet due.
  look.Due = in.Counter > in.Limit;
  look.Led1 = in.Pressure1;
  look.Led2 = in.Pressure2;
  look.LedLow = in.LevelLow;
  look.Line1TimeOut = in.Line1TimeOuts > 0;
  look.Line2TimeOut = in.Line2TimeOuts > 0;
  // A finished line shows OK only while creasing is due, whereas Complete below ignores the
  // counter.
  look.Line1OK = in.Line1Done > 0 && look.Due;
  look.Line2OK = in.Line2Done > 0 && look.Due;
  look.LowLevel = look.LedLow;
  look.MustDo = look.Due;
  // Both lines, whatever "Nr of lines" says.
  look.Complete = in.Line1Done > 0 && in.Line2Done > 0;
  return look;
}

TCreasingReply CreasingReply(TCreasingMessage message, int line) {
  const std::string number = std::to_string(line);
  switch (message) {
    case TCreasingMessage::Start:
      return {
          .Status = "Start Creasing %1", .Buttons = TCreasingReply::TButtons::LineDown, .DoneLine = 0, .Report = ""};
    case TCreasingMessage::OK:
      return {.Status = "Ready Creasing %1",
              .Buttons = TCreasingReply::TButtons::LineUp,
              .DoneLine = line == 1 || line == 2 ? line : 0,
              .Report = "Creasing OK: " + number};
    case TCreasingMessage::TimeOut:
      return {.Status = "Creasing %1 TimeOut",
              .Buttons = TCreasingReply::TButtons::AllUp,
              .DoneLine = 0,
              .Report = "Creasing timeout: " + number};
  }
  return {};
}

}  // namespace sheetline
