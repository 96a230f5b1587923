// Starts, releases and jumps find their names through the lines' index of names: after
// every kind of edit they land where the lines now say.
#include "core/engine/model/name_index.h"

#include <gtest/gtest.h>

#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/available_steps.h"
#include "support/program_runner.h"

namespace sheetline {
namespace {

using test::Eventually;
using test::TProgramRunner;

TEST(NameIndex, FindsTheFirstLineOfEachKindOfName) {
  TProgramRunner runner(
      "Program: P start Pause, 0\n"
      "Label: B\n"
      "Label: B\n"
      "Double: x?=1\n"
      "Program: x?, 0\n"
      "; B\n");
  const TNameIndex index(*runner.Steps);
  EXPECT_EQ(index.JumpTarget("B"), 1);
  EXPECT_EQ(index.JumpTarget("P"), 0);
  EXPECT_EQ(index.Parameter("x?"), 3);
  EXPECT_EQ(index.Program("x?"), 4);
  EXPECT_EQ(index.Program("B"), -1);
  EXPECT_EQ(index.JumpTarget("b"), -1);
  EXPECT_EQ(runner.Steps->FindProgram("x?"), runner.Steps->Line(4).Step.get());
}

// A program's start label moved by lines put in before it, and then renamed (the name
// it starts at given to another label): each release starts it where the lines say.
TEST(NameIndex, AStartAfterAnEditLandsOnTheLabelAsItNowStands) {
  TProgramRunner runner(
      "Program: P start B, 0\n"
      "Label: A\n"
      "  Calc: p a? + 1\n"
      "  Pause:\n"
      "Label: B\n"
      "  Calc: p b? + 1\n"
      "  Pause:\n"
      "Double: a?=0\n"
      "Double: b?=0\n");
  TStepProgram& program = runner.Program("P");
  runner.RestartAll();
  ASSERT_TRUE(Eventually([&] { return runner.Value("b?") == 1; }));
  const int comment = runner.Steps->Commands().IndexOfKeyword(";");
  {
    TLinesEdit edit(*runner.Steps);
    for (int n = 0; n < 3; ++n) edit.InsertLine(4, comment);
  }
  runner.RestartAll();
  ASSERT_TRUE(Eventually([&] { return runner.Value("b?") == 2 && program.IsHolding(); }));
  {
    TLinesEdit edit(*runner.Steps);
    edit.Step(7).Id = "Old";
    edit.Step(1).Id = "B";
  }
  runner.RestartAll();
  ASSERT_TRUE(Eventually([&] { return runner.Value("a?") == 1 && program.IsHolding(); }));
  EXPECT_EQ(runner.Value("b?"), 2);
  EXPECT_EQ(runner.Steps->IndexOfId("B"), 1);
  EXPECT_EQ(runner.Steps->IndexOfId("Old"), 7);
}

// A jump by name, to a label of its own program and to one of another program, after
// the label it names was renamed: on the compiled lines and step by step alike.
TEST(NameIndex, AJumpByNameFollowsARenamedLabel) {
  for (const bool step_by_step : {false, true}) {
    SCOPED_TRACE(step_by_step ? "step by step" : "compiled");
    TProgramRunner runner(
        "Program: P start Go, 0\n"
        "Label: Go\n"
        "  Goto: There\n"
        "Label: There\n"
        "  Calc: p first? + 1\n"
        "  Pause:\n"
        "Label: Elsewhere\n"
        "  Calc: p second? + 1\n"
        "  Goto: Counting in Q\n"
        "  Pause:\n"
        "Program: Q start Idle, 0\n"
        "Label: Idle\n"
        "  Pause:\n"
        "Label: Counting\n"
        "  Calc: p q? + 1\n"
        "  Pause:\n"
        "Double: first?=0\n"
        "Double: second?=0\n"
        "Double: q?=0\n");
    runner.Steps->StepByStep = step_by_step;
    TStepProgram& program = runner.Program("P");
    runner.RestartAll();
    ASSERT_TRUE(Eventually([&] { return runner.Value("first?") == 1 && program.IsHolding(); }));
    {
      TLinesEdit edit(*runner.Steps);
      edit.Step(3).Id = "Before";
      edit.Step(6).Id = "There";
    }
    // P alone: Q, held on its own line, is not restarting while P's jump comes.
    ASSERT_TRUE(Eventually([&] { return runner.Program("Q").IsHolding(); }));
    program.StartAndRun();
    ASSERT_TRUE(Eventually([&] { return runner.Value("q?") == 1 && program.IsHolding(); }));
    EXPECT_EQ(runner.Value("first?"), 1);
    EXPECT_EQ(runner.Value("second?"), 1);
  }
}

}  // namespace
}  // namespace sheetline
