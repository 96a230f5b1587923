#pragma once

#include <optional>
#include <string>

#include "core/engine/model/program_snapshot.h"

namespace sheetline {

// Which of the debugger's buttons can act on the program as it stands.
struct TDebugButtons {
  bool Stop = false;
  bool Pause = false;
  bool Continue = false;
  bool operator==(const TDebugButtons&) const = default;
};
TDebugButtons DebugButtons(const TProgramSnapshot& program);

// The "Stack" message: the return stack, then the number stack, each bottom first,
// each under its heading and a line of dashes.
std::string StackText(const TProgramSnapshot& program, const std::string& return_heading,
                      const std::string& value_heading);

// The line the debugger selects: the program's position when it moved since it was
// last shown, so that the operator can pick another line while the program stands.
class TShownPosition {
 public:
  std::optional<int> Next(int current, bool forced);

 private:
  int Last = -1;
};

}  // namespace sheetline
