#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sheetline {

class TAllSteps;
class TStepBasic;

// The values the debugger shows beside the lines: of the program parameter each line
// reads or writes. Which parameter a line means is found once per change of the
// lines; its value is read as the programs run, without holding them. On the thread
// that edits the lines.
class TParameterWatch {
 public:
  // "x? = 12.5", or empty for a line that uses no parameter.
  std::string TextFor(const TAllSteps& steps, int index);

 private:
  const TAllSteps* Watched = nullptr;
  std::uint64_t SeenChanges = 0;
  std::vector<const TStepBasic*> Parameters;
};

}  // namespace sheetline
