/*
 * Splits a name file's text into lines and joins lines into text again, with the byte order mark
 * carried as a flag beside the lines.
 */
#include "core/io/name_file.h"

#include <algorithm>

namespace sheetline {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TNameFileText ReadNameFileText(std::string_view text) {
  TNameFileText file;
  file.ByteOrderMark = text.starts_with(kByteOrderMark);
  if (file.ByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    // Without a further line end the search gives npos, cut here to the text's size; the cut at
    // the loop's end does the same for the step past it.
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    file.Lines.emplace_back(text.substr(0, end));
    std::size_t next = end + 1;
    if (next < text.size() && text[end] == '\r' && text[next] == '\n') ++next;
    text.remove_prefix(std::min(next, text.size()));
  }
  return file;
}

std::string WriteNameFileText(const std::vector<std::string>& lines, bool byte_order_mark) {
  std::string text(byte_order_mark ? kByteOrderMark : std::string_view());
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

}  // namespace sheetline
