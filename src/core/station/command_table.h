#pragma once

namespace sheetline {

class TAvailableSteps;
class TStationIo;
class TPostMsgs;

// Fills a station's command registry with steps bound to its I/O and its messages: the
// position of each command is the index that the editor and the display of lines work with.
void RegisterCommandTable(TAvailableSteps& registry, TStationIo& io, TPostMsgs& posts);

}  // namespace sheetline
