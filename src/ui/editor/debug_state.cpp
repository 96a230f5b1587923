/*
 * Works out what a debugger shows from a program snapshot or position alone, without touching a
 * window or the program.
 */
#include "ui/editor/debug_state.h"

#include "core/util/number_text.h"

namespace sheetline {

// While not stopped, a freely running program offers Stop and Pause, and one held by single
// stepping offers Stop and Continue.
TDebugButtons DebugButtons(const TProgramSnapshot& program) {
  const bool runs_freely = program.Running && !program.SingleStepping;
  return {.Stop = !program.Stopped, .Pause = runs_freely, .Continue = program.Stopped || !runs_freely};
}

std::string StackText(const TProgramSnapshot& program, const std::string& return_heading,
                      const std::string& value_heading) {
  const std::string dashes(27, '-');
  std::string text = return_heading + "\r\n" + dashes + "\r\n";
  for (std::size_t i = 0; i < program.ReturnStack.size(); ++i)
    text += (i ? "," : "") + std::to_string(program.ReturnStack[i]);
  text += "\r\n\r\n" + value_heading + "\r\n" + dashes + "\r\n";
  for (std::size_t i = 0; i < program.ValueStack.size(); ++i)
    text += (i ? "\r\n" : "") + FormatSettingsNumber(4, program.ValueStack[i]);
  return text;
}

// From the initial -1, unforced calls with 5, 5, 6 give 5, nothing, 6. A forced call answers even
// for an unchanged line and updates Last too.
std::optional<int> TShownPosition::Next(int current, bool forced) {
  if (!forced && current == Last) return std::nullopt;
  Last = current;
  return current;
}

}  // namespace sheetline
