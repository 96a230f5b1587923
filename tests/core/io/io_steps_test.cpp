#include "core/io/io_steps.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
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
  EXPECT_EQ(dynamic_cast<TStepIOCond&>(*runner.Steps->Line(2).Step).BitIndex, -1);
}

// Name files as operators and their editors leave them.
struct TNameFileCase {
  const char* What;  // "none": no name file at all
  std::string Text;
  int Pump;  // the bit named "Pump", or -1
};

std::vector<TNameFileCase> NameFileCases() {
  std::string garbage;
  std::mt19937 random(45);
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(random() & 0xFF);
  std::string named;
  for (int n = 0; n < 48; ++n)
    named += (n == 5 ? std::string("5 Pump") : n == 8 ? "8 Knife down" : std::to_string(n) + " Bit") + "\n";
  std::string cr_only;
  for (int n = 0; n < 48; ++n) cr_only += (n == 5 ? std::string("5 Pump") : std::to_string(n) + " Bit") + "\r";
  return {{"none", "", -1},
          {"empty", "", -1},
          {"short", "0 Start\r\n1 Sheet in\r\n", -1},
          {"garbage", garbage, -1},
          {"CR only", cr_only, 5},
          {"BOM", "\xEF\xBB\xBF" "0 Start\r\n1 Sheet in\r\n2\r\n3\r\n4\r\n5 Pump\r\n", 5},
          {"two alike", "0 Start\n1 Pump\n2\n3\n4\n5 Pump\n", 1},
          {"named", named, 5}};
}

// Every bit reference, whatever the name file holds, names the same bit after a save
// as before it, under the same name file or another; one that names no bit is written
// as it was read, told once at load, and switches and reads nothing, on the compiled
// lines and step by step.
TEST(IoSteps, ABitReferenceNamesItsBitOrNoneThroughLoadSaveAndRun) {
  struct Reference {
    const char* Line;
    int Bit;  // -1: no bit; the bit named "Pump" for the line that names it
  };
  const Reference references[] = {
      {"DoAOutOn: 5", 5},        {"DoAOutOn: 47", 47},       {"DoAOutOff: 0", 0},
      {"DoAOutOn: 48", -1},      {"DoAOutOff: 100", -1},     {"CondAInpOn: 64", -1},
      {"CondAInpOff: 99 Pump", -2}, {"DoAOutOn: Nothing", -1}, {"DoAOutOn: 8 Knife down", 8},
  };
  test::TTempFolder folder;
  test::TCollectedMessages messages;
  const std::string other_names = folder.Write("other.txt", "0 Start\n5 Other\n");
  auto load_told = [&] {
    return std::count_if(messages.Messages.begin(), messages.Messages.end(),
                         [](const std::string& m) { return m.starts_with("Logic program file line"); });
  };
  for (const TNameFileCase& names : NameFileCases()) {
    std::optional<test::TNamedBits> named;
    if (std::string(names.What) != "none") named.emplace(folder.Write("ionames.txt", names.Text), "");
    for (const Reference& reference : references) {
      const std::string where = std::string(names.What) + ": " + reference.Line;
      const int bit = std::string_view(reference.Line).ends_with("Pump") ? names.Pump : reference.Bit;
      messages.Messages.clear();
      const std::string program =
          "Program: P start Begin, 1\n"
          "Label: Begin\n"
          "  " + std::string(reference.Line) + "\n"
          "  IfTrueGoto: Hit\n"
          "  Calc: p done? = 1\n"
          "  Pause:\n"
          "Label: Hit\n"
          "  Calc: p done? = 2\n"
          "  Pause:\n"
          "  Double: done?=0\n";
      TProgramRunner runner(program);
      const auto& step = dynamic_cast<const TStepIOCond&>(*runner.Steps->Line(2).Step);
      EXPECT_EQ(step.BitIndex, bit) << where;
      if (bit < 0) {
        EXPECT_EQ(load_told(), 1) << where;
        EXPECT_EQ(step.GetParams(), std::string_view(reference.Line).substr(std::string_view(reference.Line).find(' ') + 1))
            << where;
      }

      const std::string saved = runner.Steps->FileText();
      auto read_back = [&](const std::string& text) {
        TProgramRunner again(text);
        return dynamic_cast<const TStepIOCond&>(*again.Steps->Line(2).Step).BitIndex;
      };
      EXPECT_EQ(read_back(saved), bit) << where << "\n" << saved;
      {
        const test::TNamedBits other(other_names, "");
        EXPECT_EQ(read_back(saved), bit) << where << ", read with another name file\n" << saved;
      }
      test::Machine().Io().SetBits(named ? &named->Bits : nullptr);

      const bool condition = std::string_view(reference.Line).starts_with("Cond");
      const bool switches_on = std::string_view(reference.Line).starts_with("DoAOutOn");
      for (const bool step_by_step : {false, true}) {
        TProgramRunner run(program);
        run.Steps->StepByStep = step_by_step;
        // An action finds every bit in the other state; a condition finds every bit in
        // the state it waits for, bit 0 too.
        const bool before = condition ? std::string_view(reference.Line).starts_with("CondAInpOn") : !switches_on;
        for (int n = 0; n < 48; ++n) test::Card().SetBit(n, before);
        run.Program("P").StartAndRun();
        ASSERT_TRUE(Eventually([&] { return run.Value("done?") != 0; })) << where;
        for (int n = 0; n < 48; ++n) {
          const bool switched = !condition && n == bit;
          EXPECT_EQ(test::Card().GetBit(n), switched ? !before : before) << where << ", bit " << n;
        }
        if (condition) {
          EXPECT_EQ(run.Value("done?"), bit < 0 ? 1 : 2) << where << (step_by_step ? ", step by step" : "");
        }
      }
    }
  }
}

// Waited for, a condition on no bit holds its program until the program is moved.
TEST(IoSteps, AConditionOnNoBitWaitsUntilItsProgramMoves) {
  for (int n = 0; n < 48; ++n) test::Card().SetBit(n, true);
  TProgramRunner runner(
      "Program: P start Begin, 1\n"
      "Label: Begin\n"
      "  CondAInpOn: 48\n"
      "Label: After\n"
      "  IfTrueGoto: Begin\n"
      "  Pause:\n");
  TStepProgram& program = runner.Program("P");
  program.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 2 && program.Snapshot().WaitingInStep; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(program.GetCurrentIndex(), 2);
  program.Pause();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
  EXPECT_EQ(program.GetCurrentIndex(), 3);  // moved on with the flag down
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
