/*
 * Runs edits on a small program through TLinesEdit and checks the TLinesChange that the recording
 * owner receives for each. The owner is set as the steps' Form before the edit, and its list is
 * read only after the edit's scope has closed. The change then answers where a line went, and is
 * played back through further edits that add nothing to that list. Text, line places and the value
 * held in a step are compared before and after.
 */
#include "core/engine/model/lines_change.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/step_double.h"
#include "support/recording_owner.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

// InsertLine and SetCommand take a command's index in the table, so keywords are looked up here
// instead of fixing numbers in the cases.
int Command(const char* keyword) { return test::Machine().Commands().IndexOfKeyword(keyword); }

constexpr const char* kFile =
    "# the cut\r\n"
    "Program: Cut start B, 1\r\n"
    "Label: B\r\n"
    "  Calc: p x? + 1\r\n"
    "\r\n"
    "# waits for the sheet\r\n"
    "  Wait: 0.5 # half a second\r\n"
    "  Goto: B\r\n"
    "  Double: x?=2\r\n"
    "# the end\r\n";

TEST(LinesChange, EveryEditIsUndoneAndRedoneToTheSameText) {
  struct Case {
    const char* name;
    std::function<void(TLinesEdit&)> edit;
  };
  const std::vector<Case> cases = {
      {"insert", [](TLinesEdit& e) { e.InsertLine(3, Command("Wait")).Step->SetParams("2"); }},
      {"insert at the end", [](TLinesEdit& e) { e.InsertLine(99, Command("Goto")).Step->SetParams("B"); }},
      {"delete a line with notes before it", [](TLinesEdit& e) { e.DeleteLine(3); }},
      {"delete the last line", [](TLinesEdit& e) { e.DeleteLine(5); }},
      {"delete a program", [](TLinesEdit& e) { e.DeleteLine(0); }},
      {"another command", [](TLinesEdit& e) { e.SetCommand(3, Command("Goto")); }},
      {"commented out", [](TLinesEdit& e) { e.SetCommand(2, Command("Comment")); }},
      {"id", [](TLinesEdit& e) { e.Step(5).Id = "y?"; }},
      {"comment", [](TLinesEdit& e) { e.Step(3).Comment = "a whole second"; }},
      {"formula", [](TLinesEdit& e) { e.Step(2).SetParams("p x? * 3"); }},
      {"several lines in one edit",
       [](TLinesEdit& e) {
         // Each index is meant as the lines stand after the calls before it. With A put in at 1,
         // Calc is at 3 and Wait at 4; once Wait is deleted, Goto moves up to 4 and becomes the
         // new Wait.
         e.InsertLine(1, Command("Label")).Step->SetParams("A");
         e.Step(3).Comment = "counts";
         e.DeleteLine(4);
         e.SetCommand(4, Command("Wait"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAllSteps steps{test::Machine().Commands()};
    test::TRecordingOwner owner;
    steps.Form = &owner;
    steps.LoadFromText(kFile);
    // Each line marked by its place, to follow it through the edit.
    for (int i = 0; i + 1 < steps.Count(); ++i) steps.Line(i).Step->Comment = "line " + std::to_string(i);
    // Taken after the marks are set, so an undo has to restore them as well. They were written
    // straight to the steps, outside an edit, and so leave no change of their own with the owner.
    const std::string before = steps.FileText();
    const int lines_before = steps.Count();
    {
      TLinesEdit edit(steps, "Test");
      c.edit(edit);
    }
    const std::string after = steps.FileText();
    // A case that left the text alone would let the undo checks below pass without testing
    // anything.
    ASSERT_NE(after, before);
    ASSERT_EQ(owner.Changes.size(), 1u);
    const TLinesChange& change = owner.Changes.front();
    EXPECT_EQ(change.What, "Test");
    std::vector<bool> kept(static_cast<std::size_t>(lines_before));
    for (int now = 0; now + 1 < steps.Count(); ++now) {
      const std::string& mark = steps.Line(now).Step->Comment;
      // Lines put in by the edit, or whose comment it replaced, carry no mark and can't be traced
      // back this way.
      if (mark.rfind("line ", 0) != 0) continue;
      const int was = std::stoi(mark.substr(5));
      kept[static_cast<std::size_t>(was)] = true;
      EXPECT_EQ(change.LineAfter(was, true), now) << mark;
      EXPECT_EQ(change.LineAfter(now, false), was) << mark;
    }
    // A line the edit changed stays where it was sent; one it deleted goes nowhere.
    for (int was = 0; was + 1 < static_cast<int>(kept.size()); ++was) {
      const int now = change.LineAfter(was, true);
      // A negative place means the line is gone. Otherwise the line found there must not bear a
      // mark, or the change would have sent this line onto another surviving one.
      if (!kept[static_cast<std::size_t>(was)] && now >= 0) {
        EXPECT_NE(steps.Line(now).Step->Comment.rfind("line ", 0), 0u) << "line " << was;
      }
    }
    // The second round shows that playing a change back does not use it up.
    for (int round = 0; round < 2; ++round) {
      {
        TLinesEdit edit(steps);
        change.Undo(edit);
      }
      EXPECT_EQ(steps.FileText(), before);
      {
        TLinesEdit edit(steps);
        change.Redo(edit);
      }
      EXPECT_EQ(steps.FileText(), after);
    }
    EXPECT_EQ(owner.Changes.size(), 1u) << "an undo is no new edit";
    EXPECT_TRUE(steps.Line(steps.Count() - 1).IsEnd());
  }
}

TEST(LinesChange, AnUndoneValueIsTheValueTheProgramsHad) {
  TAllSteps steps{test::Machine().Commands()};
  test::TRecordingOwner owner;
  steps.Form = &owner;
  steps.LoadFromText("  Double: x?=2\r\n");
  auto& number = dynamic_cast<TStepDouble&>(*steps.Line(0).Step);
  // More digits than the file writes.
  number.StepNumber.Set(1.0 / 3.0);
  // Must be taken before the new value is set, since it is what the undo returns to.
  const TLineState before = TLineState::Of(steps.Line(0));
  number.StepNumber.Set(7);
  // The value was set outside an edit, so the edit is told the earlier state. The temporary ends
  // with this statement, which is why the owner can be asked on the next line.
  TLinesEdit(steps, "Parameter value").NoteChanged(0, before);
  ASSERT_EQ(owner.Changes.size(), 1u);
  const TStepBasic* step = steps.Line(0).Step.get();
  {
    TLinesEdit edit(steps);
    owner.Changes.front().Undo(edit);
  }
  // Exact equality is meant: an undo by way of the file's four decimals would give 0.3333.
  EXPECT_EQ(steps.Line(0).Step->GetValue(), 1.0 / 3.0);
  EXPECT_EQ(steps.Line(0).Step.get(), step) << "the same step, only its value back";
}

TEST(LinesChange, AnEditThatChangesNothingIsNoChange) {
  TAllSteps steps{test::Machine().Commands()};
  test::TRecordingOwner owner;
  steps.Form = &owner;
  steps.LoadFromText(kFile);
  {
    TLinesEdit edit(steps);
    edit.Step(3).Comment = "half a second";
    edit.SetCommand(2, Command("Calc"));
    edit.DeleteLine(steps.Count() - 1);
  }
  EXPECT_TRUE(owner.Changes.empty());
}

}  // namespace
}  // namespace sheetline
