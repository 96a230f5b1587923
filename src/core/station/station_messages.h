#pragma once

#include <span>

namespace sheetline {

class TPostMsgs;

// The named messages the station's windows register: the main window's (1 to 8) and
// the creasing panel's (41 to 43). Their names are what the program file shows after
// the numbers of a "Post" line.
struct TStationMessage {
  int Id;
  int Number;
  const char* Name;
};
std::span<const TStationMessage> StationMessages();

// Registers every station message without a receiver, as the tools need them to read
// and write program files; a window takes its messages over with UpdatePostMsg.
void RegisterStationMessages(TPostMsgs& posts);

}  // namespace sheetline
