#pragma once

#include <string>
#include <vector>

namespace sheetline {

class TAllSteps;

// A mistake that the station would pass in silence: the line of the program file it is
// on (counted from 1, as an editor counts), the line of the list, and what it is.
struct TProgramFinding {
  int FileLine = 0;
  int Line = -1;
  // What it is, with "%1" and "%2" standing for the names and numbers in Args: a
  // window translates the form whole.
  std::string Form;
  std::vector<std::string> Args;
  // A line that does nothing though it was meant to: an error, not only a warning.
  bool Error = false;

  std::string Text() const { return Filled(Form); }
  // The form given (a translation of Form) with the Args in place.
  std::string Filled(const std::string& form) const;
};

// The findings of a program file read into `steps`, in line order:
//   a line that is no command (an error: it is kept and does nothing; blank lines and
//   notes "# ..." are the writer's own);
//   a jump, call or start whose label or program is not in the file (or, for a label
//   given "in" a program, not in that program), a jump without a target, a program's
//   start label outside the program;
//   a parameter a calculation or condition uses that no line defines, a parameter name
//   with a "." (a window's component written where a parameter goes), a parameter
//   defined twice in one program (only the first counts), or in two programs with
//   different values (the first line of a name counts for every program);
//   lines no jump reaches after an unconditional jump or "Repeat", up to the next label
//   or program (comments, parameters and lines a jump names are reached; after a
//   program's own "Pause", another program's "Run" goes on there);
//   a posted message that no window of the station takes; a window or component that a
//   "CalcVParam" or "VParamCond" names and the station does not have;
//   an I/O step whose bit name the name file lacks (when the bits have names), or that
//   names no bit at all;
//   a number that does not read as written.
std::vector<TProgramFinding> CheckPrograms(const TAllSteps& steps);

// Where each line of the list stands in the program file, counted from 1 as the
// findings are: the lines the reader kept as written (notes, blank lines) stand
// before it. Every window numbers the lines so.
std::vector<int> FileLines(const TAllSteps& steps);
int FileLineOf(const TAllSteps& steps, int index);

}  // namespace sheetline
