/*
 * Pins down how a list of program lines behaves: the command table, finding ids, changing a line's
 * command, display texts, deletion, number texts, conditions and the edit dialogs. Most tests fill
 * a TAllSteps through the fixture, which puts lines in front of the end marker that even a new
 * list holds, then change it through TLinesEdit and read it back by index. The condition and
 * dialog tests use fake steps and scripted answers, so that the test itself chooses each outcome.
 */
#include <gtest/gtest.h>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/comment_steps.h"
#include "core/engine/steps/label_step.h"
#include "core/engine/steps/step_cond.h"
#include "core/station/command_table.h"
#include "support/scripted_dialogs.h"
#include "support/step_fixtures.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

// Positions in the command table, which the registry test below checks row by row. A command
// inserted further up in the table shifts them, and the tests would then build other steps than
// they name.
constexpr int kBlockComment = 0, kProgComment = 1, kComment = 2, kLabel = 3, kDouble = 14;

class StepModel : public testing::Test {
 protected:
  // A list of lines of the given commands, each given its parameter text.
  static void Fill(TAllSteps& steps, std::initializer_list<std::pair<int, const char*>> lines) {
    for (const auto& [command, params] : lines) {
      TOneProgStep& line = TLinesEdit(steps).InsertLine(steps.Count() - 1, command);
      line.Step->SetParams(params);
    }
  }
};

TEST_F(StepModel, RegistryFollowsTheCommandTable) {
  struct Row {
    const char* Keyword;
    const char* Explanation;
  };
  const Row table[] = {
      {"---", "Comment for many programs"},
      {"--", "Comment for one program"},
      {"-", "Pure comment"},
      {"Label", "Place where to jump"},
      {"Program", "Program to run"},
      {"Goto", "Command to jump"},
      {"IfTrueGoto", "Jump if previous condition true"},
      {"IfFalseGoto", "Jump if previous condition false"},
      {"Repeat", "Repeat the program from start!"},
      {"Pause", "Stop the program!"},
      {"Run", "Continue the program!"},
      {"Start", "Start and run the program!"},
      {"Wait", "Waits the chosen amount of seconds!"},
      {"Call", "Subroutine to go"},
      {"Double", "Real number as a variable"},
      {"CondAInpOn", "True when selected input is on  (state)."},
      {"CondAInpOff", "True when selected input is off (state)."},
      {"DoAOutOn", "Set selected output on (perm)."},
      {"DoAOutOff", "Set selected output off (perm)."},
      {"CondMeas>", "True when measure is > chosen value"},
      {"CondMeas<", "True when measure is < chosen value"},
      {"CondMove", "True when line has gone this much forward(+) or backward(-)"},
      {"Post", "Message to post"},
      {"Calc", "Operates to the parameter"},
      {"ParamCond", "Condition for parameter"},
      {"CalcStack", "Operates to the stack"},
      {"StackCond", "Condition for stack"},
      {"CalcVParam", "Operates to the VParam"},
      {"VParamCond", "Condition for VParam"},
  };
  const TAvailableSteps& registry = test::Machine().Commands();
  int position = 0;
  for (const Row& row : table) {
    // At returns null past the last command, so a registry with fewer commands than rows must stop
    // the test before the pointer is used.
    ASSERT_LT(position, registry.Count());
    EXPECT_EQ(registry.At(position)->GetKeyword(), row.Keyword) << position;
    EXPECT_EQ(registry.At(position)->GetExplanation(), row.Explanation) << position;
    EXPECT_EQ(registry.IndexOfKeyword(row.Keyword), position);
    ++position;
  }
  EXPECT_EQ(registry.Count(), position);
  EXPECT_EQ(registry.Keywords().front(), "---");
  // Lookup ignores outer blanks and letter case but needs the whole keyword: "  goto " finds 5,
  // "Goto2" finds nothing.
  EXPECT_EQ(registry.IndexOfKeyword("  goto "), 5);
  EXPECT_EQ(registry.IndexOfKeyword("DOUBLE"), kDouble);
  EXPECT_EQ(registry.IndexOfKeyword("Goto2"), -1);
  EXPECT_EQ(registry.IndexOfKeyword(""), -1);
  EXPECT_EQ(registry.At(registry.Count()), nullptr);
}

TEST_F(StepModel, FindIdIsExactAndSkipsComments) {
  TAllSteps steps{test::Machine().Commands()};
  Fill(steps, {{kComment, "note"}, {kLabel, "ABC"}, {kLabel, "abc"}});
  steps.Line(0).Step->Id = "abc";
  EXPECT_EQ(steps.IndexOfId("abc"), 2);
  EXPECT_EQ(steps.FindId("abc", true), 0);
  EXPECT_EQ(steps.IndexOfId("ABC"), 1);
  EXPECT_EQ(steps.IndexOfId("Abc"), -1);
}

TEST_F(StepModel, CommentingOutKeepsTheCommandAndBringsItBack) {
  TAllSteps steps{test::Machine().Commands()};
  Fill(steps, {{kLabel, "Begin"}, {kDouble, "1.5"}});
  // SetCommand changes the line in place, so this reference holds through all the changes below.
  // The step in it becomes another object with each new command and must be read from the line
  // again.
  TOneProgStep& line = steps.Line(1);
  TLinesEdit edit(steps);
  edit.Step(1).Id = "x?";

  // The old command is kept in the comment's text as keyword, "::" and parameters, here
  // "Double::1.5000".
  edit.SetCommand(1, kComment);
  EXPECT_EQ(line.GetText(), "- Double::1.5000");
  EXPECT_EQ(line.Step->Id, "");  // ids and comments are not carried over

  // A comment with a known keyword before the "::" turns back into that command whichever comment
  // command is chosen, so the line becomes a Double and not a "--".
  edit.SetCommand(1, kProgComment);
  EXPECT_EQ(line.CommandIndex, kDouble);
  EXPECT_EQ(line.GetText(), "Double 1.5000");
  // The links from the step back to its line and index must be right again after the step was
  // replaced.
  EXPECT_EQ(line.Step->Line, &line);
  EXPECT_EQ(line.Step->Index, 1);

  edit.SetCommand(1, kDouble);  // the same command: nothing happens
  EXPECT_EQ(line.GetText(), "Double 1.5000");

  edit.SetCommand(1, kLabel);  // to another command, the parameter text moves along
  EXPECT_EQ(line.GetText(), "Label 1.5000");
}

TEST_F(StepModel, CommentTextsWithDoubleColonsStayWhole) {
  TAllSteps steps{test::Machine().Commands()};
  Fill(steps, {{kComment, "see Feeder::Begin"}, {kComment, "label::Begin"}});
  TLinesEdit edit(steps);
  // "see Feeder" is no registered keyword, so the text is not taken for a commented-out command
  // and only the kind of comment changes.
  edit.SetCommand(0, kProgComment);
  EXPECT_EQ(steps.Line(0).GetText(), "-- see Feeder::Begin");
  edit.SetCommand(1, kComment);  // choosing a comment command again restores, case ignored
  EXPECT_EQ(steps.Line(1).GetText(), "Label Begin");
}

TEST_F(StepModel, EndMarker) {
  TAllSteps steps{test::Machine().Commands()};
  ASSERT_EQ(steps.Count(), 1);
  TOneProgStep& end = steps.Line(0);
  EXPECT_TRUE(end.IsEnd());
  EXPECT_EQ(end.GetDisplayText(), "----------");
  EXPECT_EQ(end.GetText(), "----------");
  EXPECT_EQ(end.Step->GetLevel(), 2000);
  // The marker can be neither edited nor given another command. Code that inserts at Count() - 1
  // relies on it being there as the last line.
  EXPECT_FALSE(TLinesEdit::EditLine(steps, 0, TLinesEdit::TDialog::Edit, [](TLinesEdit&) {}));
  TLinesEdit edit(steps);
  edit.SetCommand(0, kLabel);
  EXPECT_TRUE(end.IsEnd());
}

// The display text is the line's text with an indent in front: two blanks for "--", four for "-",
// Label and Double, while that of a block comment depends on its level. However the level was
// typed, it is shown with three blanks on both sides of the "|".
TEST_F(StepModel, DisplayRules) {
  struct Case {
    int Command;
    const char* Params;
    const char* Display;
  };
  const Case cases[] = {
      {kBlockComment, "Feeders", "--- Feeders"},
      {kBlockComment, "Deep | 4", "--- Deep   |   4"},  // above level 2: no indent
      {kBlockComment, "Top | 0", "    --- Top   |   0"},
      {kProgComment, "Feeder", "  -- Feeder"},
      {kComment, "note", "    - note"},
      {kLabel, "Begin", "    Label Begin"},
      {kDouble, "2", "    Double 2.0000"},
  };
  for (const Case& c : cases) {
    TAllSteps steps{test::Machine().Commands()};
    Fill(steps, {{c.Command, c.Params}});
    const TOneProgStep& line = steps.Line(0);
    EXPECT_EQ(line.GetDisplayText(), c.Display);
  }
}

TEST_F(StepModel, DeleteLineKeepsTheEndMarker) {
  TAllSteps steps{test::Machine().Commands()};
  Fill(steps, {{kLabel, "a"}, {kLabel, "b"}});
  for (const int index : {-1, 3, 2}) EXPECT_FALSE(DeleteLine(steps, index)) << index;
  EXPECT_EQ(steps.Count(), 3);
  EXPECT_TRUE(DeleteLine(steps, 0));
  EXPECT_EQ(steps.Line(0).Step->Id, "b");
  // The lines behind a deleted one are renumbered: "b" moves from 1 to 0, and its step must know.
  EXPECT_EQ(steps.Line(0).Step->Index, 0);
  EXPECT_EQ(StepAt(steps, 5), nullptr);
}

TEST_F(StepModel, IdAndParameterLists) {
  TAllSteps steps{test::Machine().Commands()};
  Fill(steps, {{kLabel, "Begin"}, {kDouble, "1"}, {kComment, "c"}, {kDouble, "2"}, {kLabel, "End?"}});
  steps.Line(1).Step->Id = "len?";
  steps.Line(2).Step->Id = "note?";
  steps.Line(3).Step->Id = "plain";
  // The ids come in line order, and the extra entries follow them as given, the empty one
  // included.
  EXPECT_EQ(IdsOfClass<TStepLabel>(steps, {"", "Pause"}), (std::vector<std::string>{"Begin", "End?", "", "Pause"}));
  // A parameter is told by the "?" in its id and not by its command: the comment and the label
  // count, the Double called "plain" does not.
  EXPECT_EQ(ParameterIds(steps), (std::vector<std::string>{"len?", "note?", "End?"}));
}

TEST_F(StepModel, DoubleParameterText) {
  struct Case {
    const char* Text;
    bool FromStack;
    double Value;
    const char* Written;
  };
  // Commas and blanks inside a number are dropped, so "1,5" is 15, and text that is no number
  // gives 0. Rounding to four decimals happens only in writing: -0.00004 is kept in full, yet
  // written as "0.0000" without its sign.
  const Case cases[] = {
      {"Pop", true, 0, "Pop"},
      {"pop", false, 0, "0.0000"},  // "Pop" is case-sensitive
      {"1.5", false, 1.5, "1.5000"},
      {"1,5", false, 15, "15.0000"},
      {"-0.00004", false, -0.00004, "0.0000"},
      {"1 000.25", false, 1000.25, "1000.2500"},
      {"x", false, 0, "0.0000"},
  };
  for (const Case& c : cases) {
    TStepDouble step;
    step.SetParams(c.Text);
    EXPECT_EQ(step.ValueFromStack(), c.FromStack) << c.Text;
    EXPECT_EQ(step.GetValue(), c.Value) << c.Text;
    EXPECT_EQ(step.GetParams(), c.Written) << c.Text;
  }
}

TEST_F(StepModel, DoublePreparesItsNumberOrPopsIt) {
  TStepProgram program;
  program.PushValue(42);
  TStepValue context;
  context.Program = &program;
  // Not zero, so that the test sees Prepare clear it. The 42 pushed above must outlast the first
  // Prepare, which has its own number, for the second one to pop it.
  context.Reference = 9;
  TStepDouble step;
  step.SetParams("2.5");
  step.Prepare(context);
  EXPECT_EQ(context.Value, 2.5);
  EXPECT_EQ(context.Reference, 0);
  step.SetParams("Pop");
  step.Prepare(context);
  EXPECT_EQ(context.Value, 42);
  EXPECT_TRUE(program.ValueStack.IsEmpty());
}

// A condition whose outcome the test sets, and a step that reads the flag as the
// conditional jumps do.
class TFakeCondition : public TStepCond {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TFakeCondition>(); }
  bool Test(TStepValue&) override { return Holds; }
  bool Holds = false;
};
class TFakeFlagReader : public TStepBasic {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TFakeFlagReader>(); }
  // The condition on the line before goes by this answer and not by the step's class, so a plain
  // step can stand in for a jump.
  bool ReadsCondition() const override { return true; }
};

using test::PutStep;

TEST_F(StepModel, ConditionWaitsUnlessAConditionalJumpFollows) {
  TAllSteps steps{test::Machine().Commands()};
  Fill(steps, {{kLabel, "a"}, {kLabel, "b"}, {kLabel, "c"}});
  TFakeCondition& waiting = PutStep<TFakeCondition>(steps, 0);
  TFakeCondition& flagging = PutStep<TFakeCondition>(steps, 1);
  PutStep<TFakeFlagReader>(steps, 2);

  TStepValue context;
  // Prepare looks at the next line and sets WaitUntilTrue, so it must run before Execute, whose
  // result is the index of the line to go on with.
  waiting.Prepare(context);
  EXPECT_TRUE(waiting.WaitUntilTrue);
  EXPECT_EQ(waiting.Execute(context), 0);  // stays on its line
  waiting.Holds = true;
  EXPECT_EQ(waiting.Execute(context), 1);
  EXPECT_TRUE(context.Condition);

  flagging.Prepare(context);
  EXPECT_FALSE(flagging.WaitUntilTrue);
  EXPECT_EQ(flagging.Execute(context), 2);  // never holds the program
  EXPECT_FALSE(context.Condition);

  // Steps that are not conditions leave the flag alone.
  context.Condition = true;
  steps.Line(3).Step->Prepare(context);
  steps.Line(3).Step->Execute(context);
  EXPECT_TRUE(context.Condition);
}

// The dialogs answer on a copy; a confirmed answer lands in the line with the lines held.
TEST_F(StepModel, EditAsksTheDialogService) {
  TAllSteps steps{test::Machine().Commands()};
  test::TScriptedDialogs dialogs(steps);
  Fill(steps, {{kDouble, "1.5"}, {kLabel, "Begin"}, {kBlockComment, "Block"}, {kProgComment, "Prog"}});
  dialogs.Answers = {{.Number = 2.25},  {.Cancel = true},
                     {.Text = "Start"}, {.Text = "Blocks", .Level = 3},
                     {.Cancel = true},  {.Text = "why", .Id = "len?"}};
  int applied = 0;
  const auto edit_line = [&](int index, TLinesEdit::TDialog dialog) {
    return TLinesEdit::EditLine(steps, index, dialog, [&](TLinesEdit&) {
      EXPECT_TRUE(TLinesEdit::HeldByThisThread());
      ++applied;
    });
  };
  EXPECT_TRUE(edit_line(0, TLinesEdit::TDialog::Edit));
  // This asks the step itself and not EditLine, so the lambda has no part in it.
  EXPECT_FALSE(steps.Line(0).Step->EditValue());
  EXPECT_TRUE(edit_line(1, TLinesEdit::TDialog::Edit));
  EXPECT_TRUE(edit_line(2, TLinesEdit::TDialog::Edit));
  EXPECT_FALSE(edit_line(3, TLinesEdit::TDialog::Edit));
  EXPECT_TRUE(edit_line(0, TLinesEdit::TDialog::CommentAndId));
  EXPECT_EQ(applied, 4);
  EXPECT_TRUE(steps.Modified);
  EXPECT_EQ(steps.Line(0).Step->GetParams(), "2.2500");
  EXPECT_EQ(steps.Line(1).Step->Id, "Start");
  EXPECT_EQ(steps.Line(2).Step->GetParams(), "Blocks   |   3");
  EXPECT_EQ(steps.Line(3).Step->GetParams(), "Prog");
  EXPECT_EQ(steps.Line(0).Step->Comment, "why");
  EXPECT_EQ(steps.Line(0).Step->Id, "len?");
  EXPECT_EQ(dialogs.Asked,
            (std::vector<std::string>{"Double [4 decimals, -100000 .. 100000]",
                                      "Double [4 decimals, -100000 .. 100000]",
                                      "Give name for the label", "Give the block comment [level]",
                                      "Give the program comment", "Give the comment and Id"}));
}

}  // namespace
}  // namespace sheetline
