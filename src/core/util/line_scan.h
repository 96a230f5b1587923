#pragma once

#include <cstddef>
#include <string_view>

namespace sheetline {

// Where a line's first ":", "=" and "#" stand, npos for none: what a program file's
// line is cut into its fields by.
struct TLineMarks {
  std::size_t Colon = std::string_view::npos;
  std::size_t Equals = std::string_view::npos;
  std::size_t Hash = std::string_view::npos;

  bool operator==(const TLineMarks&) const = default;
};

// The marks of a line already cut out.
TLineMarks MarksOf(std::string_view line);

// The length of the line that starts the text, up to its first CR or LF or the text's
// end, and the line's marks. The line is looked at once, 16 bytes at a time, for its
// end and its marks together: a file's reader does that for every line.
std::size_t ScanLine(std::string_view text, TLineMarks& marks);

// The number of lines of the text as a program file's reader cuts them: CR LF, a lone LF
// and a lone CR each end one, and a last line without an end counts too. Looked at 16
// bytes at a time, to know a file's lines before any is made.
std::size_t CountLines(std::string_view text);

// What Trim leaves, found 16 bytes at a time: for the long runs of blanks that fill a
// program file's command field and stand before its comments.
std::string_view TrimBlanks(std::string_view text);

}  // namespace sheetline
