#include "core/engine/model/lines_edit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "core/engine/steps/post_msgs.h"
#include "core/io/simulated_card.h"
#include "core/platform/message_receiver.h"
#include "support/program_runner.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using test::Eventually;
using test::TProgramRunner;

// Counts the posts whose two numbers differ: an edit gives both the same value.
class TPairChecker : public TMessageReceiver {
 public:
  void Receive(int, std::uint16_t w, std::int32_t l) override {
    ++Posts;
    if (w != l) ++Torn;
  }
  std::atomic<int> Posts{0};
  std::atomic<int> Torn{0};
};

TEST(LinesEdit, AStepNeverSeesHalfAnEdit) {
  auto checker = std::make_shared<TPairChecker>();
  test::Machine().Posts().RegisterPostMsg(90, 0x7000, "EditCheck", checker);
  TProgramRunner runner(
      "Program: Poster start B, 0\n"
      "Label: B\n"
      "  Post: 90 EditCheck;0;0\n"
      "  Goto: B\n");
  runner.Program("Poster").StartAndRun();
  for (int k = 1; k <= 500; ++k) {
    {
      TLinesEdit edit(*runner.Steps);
      edit.Step(2).SetParams("90 EditCheck;" + std::to_string(k) + ";" + std::to_string(k));
    }
    // The program posts between two edits.
    const int posted = checker->Posts;
    ASSERT_TRUE(Eventually([&] { return checker->Posts > posted; }));
  }
  runner.Steps->TerminateAll();
  EXPECT_EQ(checker->Torn, 0);
  test::Machine().Posts().UpdatePostMsg(90, 0, "", nullptr);
}

TEST(LinesEdit, EndingProgramThreadsWhileHoldingTheLinesIsRefused) {
  TProgramRunner runner("Program: P start B, 10\nLabel: B\n  Goto: B\n");
  runner.Program("P").StartAndRun();
  {
    TLinesEdit edit(*runner.Steps);
    EXPECT_TRUE(TLinesEdit::HeldByThisThread());
    EXPECT_THROW(runner.Steps->TerminateAll(), std::logic_error);
  }
  EXPECT_FALSE(TLinesEdit::HeldByThisThread());
}

// A program whose line goes (deleted, or given another command) ends with the edit,
// though its thread may be waiting for the lines the edit holds.
TEST(LinesEdit, ARemovedProgramEndsOnceTheLinesAreLetGo) {
  TProgramRunner runner(
      "Program: Busy start B, 0\nLabel: B\n  Goto: B\n"
      "Program: Other start C, 0\nLabel: C\n  Goto: C\n");
  runner.RestartAll();
  {
    TLinesEdit edit(*runner.Steps);
    EXPECT_TRUE(edit.DeleteLine(runner.Steps->IndexOfId("Busy")));
    edit.SetCommand(runner.Steps->IndexOfId("Other"), 3);
  }
  EXPECT_EQ(runner.Steps->FindProgram("Busy"), nullptr);
  EXPECT_EQ(runner.Steps->FindProgram("Other"), nullptr);
  EXPECT_EQ(runner.Steps->Count(), 6);
}

// A program waiting in a driver that misses its event still lets an editor in, within
// a slice of its wait; it waits in the driver again afterwards.
TEST(LinesEdit, ADriverWaitThatMissesTheEventLetsTheEditorIn) {
  test::Card().Faults.WaitsIgnoreEvent = true;
  test::Card().SetInput(30, false);
  TProgramRunner runner(
      "Program: Waiter start B, 1\n"
      "Label: B\n"
      "  CondAInpOn: 30\n"
      "  Calc: p came? = 1\n"
      "  Pause:\n"
      "  Double: came?=0\n");
  TStepProgram& waiter = runner.Program("Waiter");
  waiter.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return waiter.GetCurrentIndex() == 2; }));
  std::atomic<bool> edited{false};
  std::thread editor([&] {
    TLinesEdit edit(*runner.Steps);
    edit.Step(5).Comment = "edited";
    edited = true;
  });
  EXPECT_TRUE(Eventually([&] { return edited.load(); }));
  editor.join();
  test::Card().SetInput(30, true);
  EXPECT_TRUE(Eventually([&] { return runner.Value("came?") == 1; }));
  test::Card().Faults.WaitsIgnoreEvent = false;
  test::Card().SetInput(30, false);
}

}  // namespace
}  // namespace sheetline

namespace sheetline {
namespace {

// A "Wait" lets an editor in at once and still ends when it would have, with its flag up.
TEST(LinesEdit, AWaitLetsTheEditorInAndGoesOnToItsEnd) {
  TProgramRunner runner(
      "Program: Waiter start B, 1\n"
      "Label: B\n"
      "  Wait: 2\n"
      "  IfFalseGoto: Cut\n"
      "  Calc: p whole? = 1\n"
      "  Pause:\n"
      "Label: Cut\n"
      "  Calc: p whole? = 2\n"
      "  Pause:\n"
      "  Double: whole?=0\n");
  TStepProgram& waiter = runner.Program("Waiter");
  waiter.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return waiter.GetCurrentIndex() == 2; }));
  {
    TLinesEdit edit(*runner.Steps);
    edit.Step(9).Comment = "edited during the wait";
    EXPECT_EQ(runner.Value("whole?"), 0) << "the editor got in before the wait ended";
  }
  EXPECT_TRUE(Eventually([&] { return runner.Value("whole?") != 0; }));
  EXPECT_EQ(runner.Value("whole?"), 1);
}

}  // namespace
}  // namespace sheetline
