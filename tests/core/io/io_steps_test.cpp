#include "core/io/io_steps.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <map>
#include <mutex>
#include <thread>

#include "core/engine/model/lines_edit.h"
#include "core/io/card_driver.h"
#include "core/io/counters.h"
#include "core/io/io_bits.h"
#include "core/io/simulated_card.h"
#include "core/platform/real_time.h"
#include "support/named_bits.h"
#include "support/program_runner.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using test::Eventually;
using test::TProgramRunner;
using namespace std::chrono_literals;

TEST(IoSteps, AnInputConditionWaitsInTheDriverUntilTheInputComes) {
  test::Card().SetInput(20, false);
  TProgramRunner runner(
      "Program: P start Begin, 1000\n"
      "Label: Begin\n"
      "  CondAInpOn: 20\n"
      "  IfFalseGoto: Cut\n"
      "  DoAOutOn: 21\n"
      "  Pause:\n"
      "Label: Cut\n"
      "  Calc: p cut? + 1\n"
      "  Pause:\n"
      "  Double: cut?=0\n");
  test::Card().SetBit(21, false);
  TStepProgram& program = runner.Program("P");
  program.StartAndRun();
  // The condition is followed by a conditional jump: it only tests once, and the flag is down.
  ASSERT_TRUE(Eventually([&] { return runner.Value("cut?") == 1 && program.IsHolding(); }));

  TLinesEdit(*runner.Steps).SetCommand(3, 2);  // the jump becomes a comment: now the condition waits
  program.RestartAfterEdit();
  program.Continue();
  // An interval of a second: only the driver can wake it this soon.
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 2 && program.Snapshot().WaitingInStep; }));
  EXPECT_FALSE(test::Card().GetBit(21));
  test::Card().SetInput(20, true);
  EXPECT_TRUE(Eventually([&] { return test::Card().GetBit(21) && program.IsHolding(); }));
}

// With a reaction priority, a program waiting for an input wakes at real-time priority
// and switches its output at it; once that run is over it is back at the normal
// scheduling. Where the process may not, there is nothing to see.
TEST(IoSteps, AReactionRunsAtItsPriorityForOneRun) {
  std::string error;
  if (!SetThreadRealTime(10, error)) GTEST_SKIP() << "real-time priority refused here: " << error;
  SetThreadRealTime(0, error);
  std::mutex mutex;
  std::map<int, int> policies;  // bit, the switching thread's policy
  test::Machine().Io().OutputObserver = [&](int bit, bool) {
    int policy = 0;
    sched_param parameters{};
    pthread_getschedparam(pthread_self(), &policy, &parameters);
    const std::lock_guard lock(mutex);
    policies[bit] = policy;
  };
  test::Card().SetInput(23, false);
  TProgramRunner runner(
      "Program: P start Begin, 1\n"
      "Label: Begin\n"
      "  CondAInpOn: 23\n"
      "  DoAOutOn: 24\n"
      "  Wait: 0.01\n"
      "  DoAOutOn: 25\n"
      "  Pause:\n");
  runner.Steps->ReactionPriority = 10;
  runner.Program("P").StartAndRun();
  ASSERT_TRUE(Eventually([&] { return runner.Program("P").Snapshot().WaitingInStep; }));
  test::Card().SetInput(23, true);
  EXPECT_TRUE(Eventually([&] {
    const std::lock_guard lock(mutex);
    return policies.size() == 2;
  }));
  runner.Steps->TerminateAll();
  test::Machine().Io().OutputObserver = nullptr;
  EXPECT_EQ(policies[24], SCHED_FIFO);
  EXPECT_EQ(policies[25], SCHED_OTHER);
}

TEST(IoSteps, PausingEndsTheDriverWaitWithTheFlagDown) {
  test::Card().SetInput(22, true);
  TProgramRunner runner(
      // The label keeps the jump from being the condition's next line: the condition
      // waits in the driver, and the jump reads its flag afterwards.
      "Program: P start Begin, 5\n"
      "Label: Begin\n"
      "  CondAInpOff: 22\n"
      "Label: Then\n"
      "  IfTrueGoto: Off\n"
      "  Calc: p woken? = 1\n"
      "  Pause:\n"
      "Label: Off\n"
      "  Calc: p woken? = 2\n"
      "  Pause:\n"
      "  Double: woken?=0\n");
  TStepProgram& program = runner.Program("P");
  program.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 2 && program.Snapshot().WaitingInStep; }));
  program.Pause();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
  EXPECT_EQ(program.GetCurrentIndex(), 3);  // moved on to the next line
  program.Continue();
  EXPECT_TRUE(Eventually([&] { return runner.Value("woken?") != 0; }));
  EXPECT_EQ(runner.Value("woken?"), 1) << "the flag was down";
}

TEST(IoSteps, ParameterTextIsTheBitsNameLine) {
  TProgramRunner runner("  DoAOutOn: 5 Pump=O\n  DoAOutOff: 47\n  CondAInpOn: Nothing\n");
  // Without a name file no name is known: each text is kept as it was read.
  EXPECT_EQ(runner.Steps->Line(0).Step->GetParams(), "5 Pump=O");
  EXPECT_EQ(runner.Steps->Line(1).Step->GetParams(), "47");
  EXPECT_EQ(runner.Steps->Line(2).Step->GetParams(), "Nothing");
  EXPECT_EQ(dynamic_cast<TStepIOCond&>(*runner.Steps->Line(2).Step).BitIndex, 0);
}

// A name the name file lacks keeps its text through every save (after an empty name
// file, "Cut" would otherwise wait on bit 0's name) and is told at load; a name it has
// follows a rename.
TEST(IoSteps, ANameTheNameFileLacksKeepsItsText) {
  test::TTempFolder folder;
  test::TCollectedMessages messages;
  test::TNamedBits named(folder.Write("ionames.txt", "0 Start\r\n1 Sheet in\r\n"), "");
  TIoBits& bits = named.Bits;
  TProgramRunner runner("  CondAInpOn: 1 Sheet in\n  DoAOutOn: 8 Knife down\n");
  EXPECT_EQ(messages.Messages,
            std::vector<std::string>{"Logic program file line 2: \"8 Knife down\" is taken as bit 8"});
  EXPECT_EQ(dynamic_cast<TStepIOCond&>(*runner.Steps->Line(1).Step).BitIndex, 8);
  bits.Bit(1).SetNameLine("1 Sheet there");
  bits.UpdateNameLine(1);
  EXPECT_EQ(runner.Steps->FileText(), "  CondAInpOn:       1 Sheet there\r\n  DoAOutOn:         8 Knife down\r\n");
}

TEST(IoSteps, MoveAndMeasureConditions) {
  TProgramRunner runner(
      "  CondMove: 10\n"
      "  CondMove: 0\n"
      "  CondMove: -5\n"
      "  CondMeas>: 3\n"
      "  CondMeas<: 3\n");
  TStepProgram program;
  TStepValue context;
  context.Program = &program;
  auto arrive = [&](int line) { runner.Steps->Line(line).Step->Prepare(context); };
  auto test = [&](int line) { return dynamic_cast<TStepCond&>(*runner.Steps->Line(line).Step).Test(context); };
  arrive(0);
  test::Card().MovePulses(1, -20);
  EXPECT_FALSE(test(0));  // backwards never reaches a forward distance
  test::Card().MovePulses(1, 31);
  EXPECT_TRUE(test(0));
  arrive(1);
  EXPECT_FALSE(test(1));
  test::Card().MovePulses(1, 1);
  EXPECT_TRUE(test(1));  // 0: any forward count
  arrive(2);
  test::Card().MovePulses(1, -5);
  EXPECT_FALSE(test(2));
  test::Card().MovePulses(1, -1);
  EXPECT_TRUE(test(2));

  test::Machine().Counters().SetMeasure(1, 3);
  arrive(3);
  arrive(4);
  EXPECT_FALSE(test(3));  // at the limit both are false
  EXPECT_FALSE(test(4));
  test::Card().MovePulses(test::Machine().Counters().EncoderCounter(), 1);
  EXPECT_TRUE(test(3));
  EXPECT_FALSE(test(4));
}

}  // namespace
}  // namespace sheetline
