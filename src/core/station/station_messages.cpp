/*
 * Keeps the station's named messages in one constant table, which is handed out as a view or
 * entered row by row into a message table.
 */
#include "core/station/station_messages.h"

#include "core/engine/steps/post_msgs.h"

namespace sheetline {
namespace {

constexpr TStationMessage kStationMessages[] = {
    {1, 0x0464, "CutDone"},     {2, 0x0465, "CutIsNotUp"},       {3, 0x0466, "CutIsUp"},
    {4, 0x0467, "PressDone"},   {5, 0x0468, "PressIsNotUp"},     {6, 0x0469, "PressIsUp"},
    {7, 0x046A, "RearCutDone"}, {8, 0x046B, "RearCutIsUp"},      {41, 0x0590, "CreasingStart"},
    {42, 0x0591, "CreasingOK"}, {43, 0x0592, "CreasingTimeOut"},
};

}  // namespace

std::span<const TStationMessage> StationMessages() { return kStationMessages; }

// Reads the same table StationMessages hands out, so the listed and the registered messages can't
// differ.
void RegisterStationMessages(TPostMsgs& posts) {
  for (const TStationMessage& message : kStationMessages)
    posts.RegisterPostMsg(message.Id, message.Number, message.Name, nullptr);
}

}  // namespace sheetline
