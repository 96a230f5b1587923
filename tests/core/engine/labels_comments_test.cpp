/*
 * Tests the steps that do nothing when run, labels and comments: how their text is read and
 * written back, and how a program passes them. Block comments carry a level after a "|", while the
 * other texts are kept whole.
 */
#include <gtest/gtest.h>

#include "core/engine/steps/comment_steps.h"
#include "core/engine/steps/label_step.h"

namespace sheetline {
namespace {

TEST(LabelsAndComments, BlockCommentText) {
  struct Case {
    const char* Text;
    const char* Read;
    int Level;
    const char* Written;
  };
  // The part after the first bar is the level if it reads as a number, with "$" for hexadecimal,
  // so "$10" is 16. Otherwise the level is 2. Level 2 is written without a bar, which is why "a|2"
  // comes back as "a".
  const Case cases[] = {
      {"Feeder section   |   3", "Feeder section", 3, "Feeder section   |   3"},
      {"Feeder section", "Feeder section", 2, "Feeder section"},
      {"a|b|c", "a", 2, "a"},  // b is no number; c is lost
      {"a|2", "a", 2, "a"},
      {"a|  -1", "a", -1, "a   |   -1"},
      {"a|$10", "a", 16, "a   |   16"},
      {"|5", "", 5, "   |   5"},
      {"", "", 2, ""},
  };
  for (const Case& c : cases) {
    TStepBlockComment step;
    step.SetParams(c.Text);
    EXPECT_EQ(step.Text, c.Read) << c.Text;
    EXPECT_EQ(step.Level, c.Level) << c.Text;
    EXPECT_EQ(step.GetLevel(), c.Level) << c.Text;
    EXPECT_EQ(step.GetParams(), c.Written) << c.Text;
  }
}

TEST(LabelsAndComments, TextsAreKeptAsGiven) {
  TStepLabel label;
  label.SetParams("Begin");
  EXPECT_EQ(label.Id, "Begin");
  EXPECT_EQ(label.GetParams(), "Begin");
  label.SetParams("");
  EXPECT_EQ(label.GetParams(), "");

  TStepComment comment;
  comment.SetParams("a | b");
  EXPECT_EQ(comment.GetParams(), "a | b");  // only block comments read a level
  TStepProgComment program_comment;
  program_comment.SetParams("Feeder program");
  EXPECT_EQ(program_comment.GetParams(), "Feeder program");
  EXPECT_EQ(program_comment.GetLevel(), 1);
}

TEST(LabelsAndComments, PassedInOneStepWithoutTouchingTheContext) {
  TStepLabel label;
  TStepComment comment;
  label.Index = 4;
  comment.Index = 7;
  TStepValue context;
  context.Condition = true;
  context.ProgramIndex = 3;
  // Execute returns the following line, here 5 and 8. The condition and program index set above
  // must come through both steps unchanged.
  for (TStepBasic* step : {static_cast<TStepBasic*>(&label), static_cast<TStepBasic*>(&comment)}) {
    step->Prepare(context);
    EXPECT_EQ(step->Execute(context), step->Index + 1);
  }
  EXPECT_TRUE(context.Condition);
  EXPECT_EQ(context.ProgramIndex, 3);
}

}  // namespace
}  // namespace sheetline
