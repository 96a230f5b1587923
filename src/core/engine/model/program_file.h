#pragma once

#include <string>
#include <string_view>

namespace sheetline {

class TOneProgStep;

// One line of a program file, cut into its fields.
// The fields of a line as read; all but the parameters are views into the line.
struct TProgramLine {
  std::string_view Keyword;
  std::string_view Id;
  std::string Params;
  std::string_view Comment;
};

enum class TIdRule {
  // "Goto: x = Begin": whatever stands between ":" and "=" is the id when it is a valid one.
  Loose,
  // Formula texts such as "s = 5.0000" hold "word =" themselves: an id counts only
  // when it stands right before the "=", as the writer puts it ("x?=s = 5.0000").
  Tight,
};

// False for a line that the reader skips without a word (a note, a line without ":").
bool ParseProgramLine(std::string_view line, TIdRule rule, TProgramLine& fields);
// Appends the line as the file holds it, CR LF included.
void AppendProgramLine(const TOneProgStep& line, std::string& out);

}  // namespace sheetline
