#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sheetline {

// An I/O name file as its lines. CR LF, a lone LF and a lone CR each end a line, as
// every editor the operator may have used writes one of them; a UTF-8 byte order mark
// before the first line is no part of bit 0's name, and goes back where it was.
struct TNameFileText {
  std::vector<std::string> Lines;
  bool ByteOrderMark = false;
};

TNameFileText ReadNameFileText(std::string_view text);
// The lines as the station writes them: CR LF after each.
std::string WriteNameFileText(const std::vector<std::string>& lines, bool byte_order_mark);

}  // namespace sheetline
