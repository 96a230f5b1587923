#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sheetline::test {

// A value change dump read by its grammar: declarations up to $enddefinitions, then
// time marks ("#N", never going back) and value changes of declared variables (scalar
// "0!", vector "b10 #", real "r1.5 $"). Any other token is an error.
struct TVcdChange {
  std::int64_t Time = 0;
  std::string Value;  // "0", "1", "10" (a vector's bits), "1.5" (a real)
};

struct TVcdVariable {
  std::string Type;  // wire, reg, real, event, ...
  int Size = 0;
  std::string Name;
  std::vector<TVcdChange> Changes;
};

struct TVcd {
  std::string Timescale;
  // By the variable's name.
  std::map<std::string, TVcdVariable> Variables;
  // The changes in the order the dump holds them: the variable's name and the change.
  std::vector<std::pair<std::string, TVcdChange>> InOrder;
};

// False, with the reason, for a dump that breaks the grammar.
bool ReadVcd(const std::string& text, TVcd& vcd, std::string& error);

}  // namespace sheetline::test
