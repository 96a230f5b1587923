#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sheetline {

class TAllSteps;
class TStepBasic;

// Where each name stands in one state of the lines: the first line of every Id that a
// jump or a start can land on (any step but a comment), that names a parameter, and
// that heads a program. Made once per change of the lines (TAllSteps::Names), so that a
// start, a release or a jump finds its name at the same cost in a file of a million
// lines as in one of ten.
class TNameIndex {
 public:
  // Made with the lines held (shared at least), so that they stand still.
  explicit TNameIndex(const TAllSteps& steps);

  // The line, or -1 when no line has that name.
  int JumpTarget(std::string_view name) const { return Find(JumpTargets, name); }
  int Parameter(std::string_view name) const { return Find(Parameters, name); }
  int Program(std::string_view name) const { return Find(Programs, name); }
  // The lines' change count the index was made from.
  std::uint64_t Version() const { return MadeAt; }

 private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  // The names are copies: an edit may change an Id while an index of the state before
  // it is still held.
  using TPositions = std::unordered_map<std::string, int, THash, std::equal_to<>>;
  static int Find(const TPositions& positions, std::string_view name);

  TPositions JumpTargets;
  TPositions Parameters;
  TPositions Programs;
  std::uint64_t MadeAt = 0;
};

}  // namespace sheetline
