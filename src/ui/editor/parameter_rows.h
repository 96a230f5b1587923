#pragma once

#include <string>
#include <vector>

namespace sheetline {

class TAllSteps;

// One row of the "Program parameters" grid: a step whose Id holds "?" and whose value
// is not taken from the stack.
struct TParameterRow {
  int Position = 0;
  // The line in the file, counted from 1, as the operator reads it.
  int FileLine = 0;
  std::string Id;
  // As the operator reads numbers: the locale's separator, up to 15 digits.
  std::string Value;
  std::string Comment;
};

std::vector<TParameterRow> ParameterRows(const TAllSteps& steps);

// The "&Edit value" button on a row: the step of that Id asks for its value. True when
// the row now reports a change (its shown value differs from the step's parameter
// text, as for nearly every use: the file is then saved); the row shows the value.
bool EditParameterValue(TAllSteps& steps, TParameterRow& row);

}  // namespace sheetline
