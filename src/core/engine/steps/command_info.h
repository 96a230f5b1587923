#pragma once

#include <string_view>

namespace sheetline {

// How the compiled lines run a command's lines: most through the step's own Prepare
// and Execute, the frequent ones by code of their own, inlined into the run.
enum class TCompiledForm {
  OwnCode,
  PassedOver,  // labels and comments: the program goes on, its readings cleared
  ProgramHeader,
  Number,
  Calculation,
  Condition,
  // A condition of the step's own test (an input, a measure) on the line's number.
  TestCondition,
  Jump,
  JumpIfTrue,
  JumpIfFalse,
};

// What the station knows of a command beside the class that makes it: one row of the
// command table.
struct TCommandInfo {
  std::string_view Keyword;
  std::string_view Explanation;
  TCompiledForm Form = TCompiledForm::OwnCode;
};

}  // namespace sheetline
