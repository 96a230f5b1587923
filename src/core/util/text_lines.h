#pragma once

#include <functional>
#include <string_view>

namespace sheetline {

// Calls `line` with each line's number (from 1) and text, its end cut off. A line ends
// in CR LF, LF or CR, as files written on any system do; a last line without an end
// counts too.
void ForEachTextLine(std::string_view text, const std::function<void(int number, std::string_view line)>& line);

}  // namespace sheetline
