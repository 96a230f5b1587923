#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sheetline {

class TOneProgStep;

// One line of a program file, cut into its fields, each a view into the line.
struct TProgramLine {
  std::string_view Keyword;
  std::string_view Id;
  std::string_view Params;
  std::string_view Comment;
  // The parameters or the comment were longer than a line keeps.
  bool Cut = false;
};

enum class TIdRule {
  // "Goto: x = Begin": whatever stands between ":" and "=" is the id when it is a valid one.
  Loose,
  // Formula texts such as "s = 5.0000" hold "word =" themselves: an id counts only
  // when it stands right before the "=", as the writer puts it ("x?=s = 5.0000").
  Tight,
};

// The most lines a program file may have: a line takes up to some 600 bytes of memory
// once made (a step and its line: 580 for a "Pause:", measured), and the lines of a file
// may take 1 GiB. A file of more is refused before any line is made: the 256 MiB a file
// may have would be 18 GB of lines.
inline constexpr std::size_t kLineMemory = 600;
inline constexpr std::size_t kMostLinesMemory = std::size_t{1} << 30;
inline constexpr std::size_t kMostProgramLines = kMostLinesMemory / kLineMemory;

// Lines of a file as the operator is told of them: the first few and how many more.
struct TLineList {
  static constexpr std::size_t kShown = 8;

  int Count = 0;
  // The first kShown, each as "line 3: Unknown command: Frobnicate:1".
  std::vector<std::string> First;

  void Add(int line_number, const std::string& what);
  std::string Text() const;
};

// What a read of a program file could not take whole, which a save would drop: the
// file itself, or lines whose parameters or comment were cut.
struct TReadLosses {
  bool Unreadable = false;
  TLineList Cut;

  bool Any() const { return Unreadable || Cut.Count > 0; }
};

// A line as the operator can recognise it in a list, without the bytes of a garbage file.
std::string ShownLine(std::string_view line);
// A line that is no command and is not the writer's own (a blank line, a note "# ..."):
// the operator is told of it.
bool IsStrayLine(std::string_view line);

// False for a line that the reader takes as no command (a note, a line without ":").
bool ParseProgramLine(std::string_view line, TIdRule rule, TProgramLine& fields);
// Appends the line as the file holds it, CR LF included.
void AppendProgramLine(const TOneProgStep& line, std::string& out);

}  // namespace sheetline
