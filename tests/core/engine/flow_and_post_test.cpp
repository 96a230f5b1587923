/*
 * Tests the jump, call and pause commands and the posting of messages, first through their
 * parameter text and then in running programs. Where timing matters, a TProgramRunner loads a
 * program text, the programs run by themselves and the test polls with Eventually for values that
 * the program lines leave behind. The message tests share the post table of test::Machine(), so
 * their fixture registers its receiver anew before each test. Line numbers in the checks count the
 * lines of the program text from 0.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/flow_steps.h"
#include "core/engine/steps/post_msgs.h"
#include "core/station/command_table.h"
#include "support/program_runner.h"
#include "support/scripted_dialogs.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using test::Eventually;
using test::TProgramRunner;

// A target and a program are split at the word "in" and written back with two blanks on either
// side of it. Repeat, Start and Pause take no target: Target holds their own keyword and the whole
// text is the program's name, so "Begin in Feed" stays in one piece for Pause.
TEST(FlowSteps, ParameterText) {
  struct Case {
    const char* Keyword;
    const char* Text;
    const char* Target;
    const char* ProgName;
    const char* Written;
  };
  const Case cases[] = {
      {"Goto", "Begin in Feed", "Begin", "Feed", "Begin  in  Feed"},
      {"Goto", "Begin", "Begin", "", "Begin"},
      {"Call", "Sub  in  Feed", "Sub", "Feed", "Sub  in  Feed"},
      {"IfTrueGoto", "-2", "-2", "", "-2"},
      {"Repeat", "Feed", "Repeat", "Feed", "Feed"},
      {"Start", "", "Start", "", ""},
      {"Pause", "Begin in Feed", "Pause", "Begin in Feed", "Begin in Feed"},
  };
  for (const Case& c : cases) {
    // The step is made through the command table, since the keyword decides how the text is split.
    auto step = test::Machine().Commands().At(test::Machine().Commands().IndexOfKeyword(c.Keyword))->NewInstance();
    step->SetParams(c.Text);
    auto& jump = dynamic_cast<TStepGoto&>(*step);
    EXPECT_EQ(jump.Target, c.Target) << c.Text;
    EXPECT_EQ(jump.ProgName, c.ProgName) << c.Text;
    EXPECT_EQ(step->GetParams(), c.Written) << c.Text;
  }
  // A program's name keeps 100 characters, counted after the blanks the writer puts before it.
  const std::string long_name(100, 'n');
  const std::string written = "Begin  in  " + long_name;
  auto jump = test::Machine().Commands().At(test::Machine().Commands().IndexOfKeyword("Goto"))->NewInstance();
  // The name already has its 100 characters, so the added "x" is the 101st and is dropped.
  jump->SetParams(written + "x");
  EXPECT_EQ(jump->GetParams(), written);
  TStepWait wait;
  wait.SetParams("0.5");
  EXPECT_EQ(wait.GetParams(), "0.500");
}

TEST(FlowSteps, RelativeAndNamedTargets) {
  TProgramRunner runner(
      "Program: P, 10\n"
      "Label: Begin\n"
      "  Goto: 3\n"
      "  Goto: -1\n"
      "  Goto: Begin\n"
      "  Goto: 12345\n"
      "  Goto: 1.9\n");
  TStepValue context;
  // No program is started here; the context is filled by hand with what a jump needs to find
  // labels of its own program.
  context.ProgramIndex = 0;
  context.Program = &runner.Program("P");
  auto execute = [&](int line) { return runner.Steps->Line(line).Step->Execute(context); };
  EXPECT_EQ(execute(2), 5);
  EXPECT_EQ(execute(3), 2);
  EXPECT_EQ(execute(4), 1);
  EXPECT_EQ(execute(5), 6);  // 12345 is no offset, and no Id either
  EXPECT_EQ(execute(6), 7);  // offsets are truncated
}

TEST(FlowSteps, CommandsOnOtherPrograms) {
  TProgramRunner runner(
      "Program: Loop start Top, 5\n"
      "Label: Top\n"
      "  Calc: p n? + 1\n"
      "  Goto: Top\n"
      "Program: Boss start Pause, 5\n"
      "  Pause: Loop\n"
      "  Calc: p after? = 1\n"
      "  Pause:\n"
      "  Double: n?=0\n"
      "  Double: after?=0\n");
  runner.RestartAll();
  TStepProgram& loop = runner.Program("Loop");
  // Loop must be seen going round before Boss pauses it, otherwise a program that never started
  // would pass as held.
  ASSERT_TRUE(Eventually([&] { return runner.Value("n?") > 5; }));
  runner.Program("Boss").StartAndRun();
  // after? is set on the line behind "Pause: Loop", so it shows that pausing another program does
  // not hold the one that asks.
  ASSERT_TRUE(Eventually([&] { return runner.Value("after?") == 1 && loop.IsHolding(); }));
  // Held and not set running: parked for good.
  EXPECT_FALSE(loop.IsRunning());
}

// Worker waits at Idle for a value that no line sets, so it can reach Job by the call alone.
TEST(FlowSteps, CallIntoAnotherProgramReturnsToTheCallersSection) {
  TProgramRunner runner(
      "Program: Worker start Idle, 5\n"
      "Label: Idle\n"
      "  ParamCond: p never? = 1\n"
      "Label: Job\n"
      "  Calc: p jobs? + 1\n"
      "  Repeat:\n"
      "Program: Caller start Pause, 5\n"
      "  Call: Job  in  Worker\n"
      "  Calc: p returned? + 1\n"
      "  Pause:\n"
      "  Double: never?=0\n"
      "  Double: jobs?=0\n"
      "  Double: returned?=0\n");
  runner.RestartAll();
  runner.Program("Caller").StartAndRun();
  // The worker did the job, then returned to the line after the call, in the caller's
  // section: both programs pass that line and hold after the Pause that follows it.
  TStepProgram& worker = runner.Program("Worker");
  EXPECT_TRUE(Eventually([&] {
    return runner.Value("jobs?") == 1 && runner.Value("returned?") == 2 && worker.GetCurrentIndex() == 10 &&
           !worker.IsRunning();
  }));
}

// Keeps the messages in the order they came. A program may post while the test is reading, so both
// sides take the mutex.
class TCollectingReceiver : public TMessageReceiver {
 public:
  void Receive(int number, std::uint16_t w, std::int32_t l) override {
    std::lock_guard lock(Mutex);
    Received.push_back({number, w, l});
  }
  struct TMessage {
    int Number;
    std::uint16_t W;
    std::int32_t L;
    bool operator==(const TMessage&) const = default;
  };
  // Returns a copy made under the lock, so the caller can compare it while more messages arrive.
  std::vector<TMessage> Messages() {
    std::lock_guard lock(Mutex);
    return Received;
  }

 private:
  std::mutex Mutex;
  std::vector<TMessage> Received;
};

class PostedMessages : public testing::Test {
 protected:
  void SetUp() override {
    // The table outlives a single test, and registering a known number again replaces its window.
    // Without this a test would post to the receiver of an earlier one.
    test::Machine().Posts().RegisterPostMsg(1, 0x464, "CutDone", window);
    test::Machine().Posts().RegisterPostMsg(41, 0x590, "CreasingStart", window);
  }
  std::shared_ptr<TCollectingReceiver> window = std::make_shared<TCollectingReceiver>();
};

TEST_F(PostedMessages, ParameterText) {
  struct Case {
    const char* Text;
    int MsgId;
    int W;
    int L;
    const char* Written;
  };
  // The name in the text is not used: the written one is looked up by number, and is empty for 99,
  // which is not registered. W keeps 16 bits, so 70000 becomes 70000 - 65536 = 4464. L keeps 32
  // bits, so 4294967297, which is 2^32 + 1, becomes 1. Fractions are cut off.
  const Case cases[] = {
      {"41;5;7", 41, 5, 7, "41 CreasingStart;5;7"},
      {"1 CutDone;0;0", 1, 0, 0, "1 CutDone;0;0"},
      {"99;0;0", 99, 0, 0, "99 ;0;0"},
      {"1 AnyName ; 70000 ; -3", 1, 4464, -3, "1 CutDone;4464;-3"},
      {"1;1.9;4294967297", 1, 1, 1, "1 CutDone;1;1"},
      {"x", 0, 0, 0, "0 ;0;0"},
  };
  for (const Case& c : cases) {
    TStepPost step(test::Machine().Posts());
    step.SetParams(c.Text);
    EXPECT_EQ(step.MsgId, c.MsgId) << c.Text;
    EXPECT_EQ(step.W, c.W) << c.Text;
    EXPECT_EQ(step.L, c.L) << c.Text;
    EXPECT_EQ(step.GetParams(), c.Written) << c.Text;
  }
}

TEST_F(PostedMessages, TableUpdates) {
  auto other = std::make_shared<TCollectingReceiver>();
  // A message number of 0 and an empty name leave the registered ones as they are, which is why
  // 0x464 still arrives below.
  test::Machine().Posts().RegisterPostMsg(1, 0, "", other);  // only the window changes
  EXPECT_EQ(test::Machine().Posts().PostMsgName(1), "CutDone");
  EXPECT_TRUE(test::Machine().Posts().Post(1, 2, 3));
  EXPECT_EQ(other->Messages(), (std::vector<TCollectingReceiver::TMessage>{{0x464, 2, 3}}));
  EXPECT_TRUE(window->Messages().empty());

  // A name is cut to 30 characters. Updating, unlike registering, adds no entry for an unknown
  // number.
  test::Machine().Posts().RegisterPostMsg(77, 0x700, std::string(35, 'n'), window);
  EXPECT_EQ(test::Machine().Posts().PostMsgName(77), std::string(30, 'n'));
  EXPECT_FALSE(test::Machine().Posts().UpdatePostMsg(78, 1, "x", nullptr));
  EXPECT_EQ(test::Machine().Posts().IndexOfPostMsg(78), -1);
}

TEST_F(PostedMessages, APostReachesItsWindowAndAGoneWindowIsSkipped) {
  TProgramRunner runner(
      "Program: P start Begin, 5\n"
      "Label: Begin\n"
      "  Post: 41 CreasingStart;5;-7\n"
      "  Post: 99 ;0;0\n"
      "  Post: 1 CutDone;1;2\n"
      "  Pause:\n");
  runner.Program("P").StartAndRun();
  using TMessage = TCollectingReceiver::TMessage;
  // Two messages from three posts: number 99 has no entry, and the program goes on to the next
  // line.
  EXPECT_TRUE(Eventually([&] { return window->Messages().size() == 2; }));
  EXPECT_EQ(window->Messages(), (std::vector<TMessage>{{0x590, 5, -7}, {0x464, 1, 2}}));
  // The table does not keep a receiver alive. Once the fixture lets go of it, posting to its
  // number reports failure.
  window.reset();
  EXPECT_FALSE(test::Machine().Posts().Post(1, 0, 0));
}

TEST(FlowSteps, EditTakesTheTargetDialogsAnswer) {
  TAllSteps steps{test::Machine().Commands()};
  test::TScriptedDialogs dialogs(steps);
  TStepCall call;
  call.Steps = &steps;
  // The answers are used up in order, one for each call of Edit.
  dialogs.Answers = {{.Text = "Sub", .Name = "Feed"}, {.Text = ""}};
  EXPECT_TRUE(call.Edit());
  EXPECT_EQ(call.GetParams(), "Sub  in  Feed");
  EXPECT_FALSE(call.Edit());  // an empty target changes nothing
  EXPECT_EQ(call.GetParams(), "Sub  in  Feed");
  EXPECT_EQ(dialogs.Asked,
            (std::vector<std::string>{"Give place where to go as subroutine", "Give place where to go as subroutine"}));
}

}  // namespace
}  // namespace sheetline
