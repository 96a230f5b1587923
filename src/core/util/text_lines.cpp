/*
 * Walks the text once from front to back, handing the callback views into the caller's text, not
 * copies.
 */
#include "core/util/text_lines.h"

#include <algorithm>

namespace sheetline {

void ForEachTextLine(std::string_view text, const std::function<void(int number, std::string_view line)>& line) {
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    line(++number, text.substr(at, end - at));
    if (end == text.size()) return;
    at = end + 1;
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
}

}  // namespace sheetline
