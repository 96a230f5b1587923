#include <gtest/gtest.h>

#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/available_steps.h"
#include "core/station/command_table.h"
#include "support/program_runner.h"
#include "support/test_machine.h"
#include "ui/editor/prog_outline.h"

namespace sheetline {
namespace {

using test::Eventually;
using test::TProgramRunner;

constexpr int kPrograms = 20;

std::string Name(const char* what, int p) { return what + std::to_string(p); }

// The operator inserts comment lines above, on and below the lines that twenty running
// programs stand on, and deletes them again; the editor restarts the programs each time
// it lets the lines go. No crash, no report under ThreadSanitizer, one item per line,
// and the programs go on.
TEST(OutlineEditing, LinesChangeAroundTwentyRunningPrograms) {
  std::string text;
  for (int p = 0; p < kPrograms; ++p)
    text += "Program: " + Name("P", p) + " start " + Name("Top", p) + ", 1\nLabel: " + Name("Top", p) + "\n  Calc: p " +
            Name("n", p) + "? + 1\n  Goto: " + Name("Top", p) + "\n  Double: " + Name("n", p) + "?=0\n";
  TProgramRunner runner(text);
  runner.RestartAll();
  TAllSteps& steps = *runner.Steps;
  TProgOutline outline(&steps);
  outline.Rebuild();
  const int comment = test::Machine().Commands().IndexOfKeyword("-");
  for (int round = 0; round < 90; ++round) {
    TStepProgram& program = runner.Program(Name("P", round % kPrograms));
    const int where = std::clamp(program.GetCurrentIndex() - 1 + round % 3, 0, steps.Count() - 1);
    {
      TLinesEdit edit(steps);
      outline.SelectIndex(where);
      outline.InsertStep(edit, comment);
    }
    steps.RestartAll();
    {
      TLinesEdit edit(steps);
      EXPECT_TRUE(outline.DeleteStepAt(edit, where));
    }
    steps.RestartAll();
  }
  // Each item still shows its line (the parameters' numbers move on as the programs count).
  ASSERT_EQ(outline.Tree().ItemCount(), steps.Count());
  for (int i = 0; i < steps.Count(); ++i)
    EXPECT_EQ(outline.Tree().TextOf(i + 1).rfind(steps.Line(i).GetKeyword(), 0), 0u) << i;
  for (int p = 0; p < kPrograms; ++p) {
    const double counted = runner.Value(Name("n", p) + "?");
    EXPECT_TRUE(Eventually([&] { return runner.Value(Name("n", p) + "?") > counted; })) << "program " << p;
  }
}

}  // namespace
}  // namespace sheetline
