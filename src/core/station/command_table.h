#pragma once

namespace sheetline {

// Fills the command registry, once, at start-up: the position of each command is
// the index that the editor and the display of lines work with.
void RegisterCommandTable();

}  // namespace sheetline
