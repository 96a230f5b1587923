/*
 * Derives what a debugger shows from a program's state: the buttons that can act, the text of its
 * stacks, and whether the selected line must move.
 */
#include "ui/editor/debug_state.h"

#include "core/util/number_text.h"

namespace sheetline {

TDebugButtons DebugButtons(const TProgramSnapshot& program) {
  // A running program that is single-stepping does not count as running freely, so it can be
  // continued but not paused.
  const bool runs_freely = program.Running && !program.SingleStepping;
  return {.Stop = !program.Stopped, .Pause = runs_freely, .Continue = program.Stopped || !runs_freely};
}

std::string StackText(const TProgramSnapshot& program) {
  const std::string dashes(27, '-');
  std::string text = dashes + "\r\n";
  for (std::size_t i = 0; i < program.ReturnStack.size(); ++i)
    text += (i ? "," : "") + std::to_string(program.ReturnStack[i]);
  text += "\r\n" + dashes + "\r\n";
  for (std::size_t i = 0; i < program.ValueStack.size(); ++i)
    text += (i ? "\n\r" : "") + FormatSettingsNumber(4, program.ValueStack[i]);
  return text;
}

std::optional<int> TShownPosition::Next(int current, bool forced) {
  // A forced call returns the line even if it has not moved.
  if (!forced && current == Last) return std::nullopt;
  Last = current;
  return current;
}

}  // namespace sheetline
