#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "core/engine/runtime/step_program.h"
#include "core/platform/services.h"
#include "core/station/command_table.h"
#include "support/program_runner.h"
#include "support/step_fixtures.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using test::Eventually;
using test::TProgramRunner;
using namespace std::chrono_literals;

TEST(ProgramRuntime, ParameterText) {
  struct Case {
    const char* Text;
    const char* Id;
    const char* StartId;
    double Interval;
    const char* Written;
  };
  const Case cases[] = {
      {"Feed start Begin, 100", "Feed", "Begin", 100, "Feed start Begin, 100"},
      {"Feed, 100", "Feed", "", 100, "Feed, 100"},
      {"", "", "Pause", 100, " start Pause, 100"},
      {"Feed", "Feed", "", 0, "Feed, 0"},
      {"Feed start Pause", "Feed", "Pause", 0, "Feed start Pause, 0"},
      {"Feed,12.6", "Feed", "", 12.6, "Feed, 13"},
      {"Feed, x", "Feed", "", 0, "Feed, 0"},
  };
  for (const Case& c : cases) {
    TStepProgram program;
    program.SetParams(c.Text);
    EXPECT_EQ(program.Id, c.Id) << c.Text;
    EXPECT_EQ(program.StartId, c.StartId) << c.Text;
    EXPECT_DOUBLE_EQ(program.Interval, c.Interval) << c.Text;
    EXPECT_EQ(program.GetParams(), c.Written) << c.Text;
  }
}

constexpr const char* kCounting =
    "Program: Count start Pause, 10\n"
    "Label: Top\n"
    "  Calc: p n? + 1\n"
    "  Goto: Top\n"
    "  Double: n?=0\n";

// The programs that run or wait in a step are counted, parked ones not: what lets the
// trace's sampler sleep while none runs.
TEST(ProgramRuntime, RunningProgramsAreCountedParkedOnesNot) {
  TProgramRunner runner(
      "Program: Waiting start Top, 1\n"
      "Label: Top\n"
      "  Wait: -1\n"
      "Program: Held start Pause, 1\n"
      "  Pause:\n");
  const std::atomic<int>& running = runner.Steps->RunningPrograms;
  runner.RestartAll();
  TStepProgram& waiting = runner.Program("Waiting");
  ASSERT_TRUE(Eventually([&] { return waiting.GetCurrentIndex() == 2 && running == 1; }));
  waiting.Pause();
  ASSERT_TRUE(Eventually([&] { return running == 0; }));
  runner.Program("Held").StartAndRun();
  waiting.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return runner.Program("Held").IsHolding() && running == 1; }));
  runner.Steps->TerminateAll();
  EXPECT_EQ(running, 0);
}

TEST(ProgramRuntime, StartedPausedWaitsForStartAndRun) {
  TProgramRunner runner(kCounting);
  TStepProgram& program = runner.Program("Count");
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.GetCurrentIndex(), 0);
  EXPECT_FALSE(program.IsRunning());
  EXPECT_TRUE(program.Resume());  // what a "Run" step does: not enough
  // A request takes effect before it returns: a program not set running stays parked.
  EXPECT_FALSE(program.IsRunning());
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
  EXPECT_EQ(runner.Value("n?"), 0);
  EXPECT_TRUE(program.StartAndRun());
  EXPECT_TRUE(Eventually([&] { return runner.Value("n?") > 10; }));
}

TEST(ProgramRuntime, AProgramThatPausesItselfAtOnceStaysPaused) {
  // Started and then continued, it could pause itself in between and be set running
  // again past its own Pause: it would then hold at the second Pause.
  for (int round = 0; round < 50; ++round) {
    TProgramRunner runner(
        "Program: P start Begin, 1000\n"
        "Label: Begin\n"
        "  Pause:\n"
        "  Calc: p after? + 1\n"
        "  Pause:\n"
        "  Double: after?=0\n");
    TStepProgram& program = runner.Program("P");
    program.StartAndRun();
    ASSERT_TRUE(Eventually([&] { return program.IsHolding() && !program.IsRunning(); }));
    ASSERT_EQ(program.GetCurrentIndex(), 3) << "round " << round;
    ASSERT_EQ(runner.Value("after?"), 0) << "round " << round;
  }
}

TEST(ProgramRuntime, SingleStepRunsOneStepAndHolds) {
  TProgramRunner runner(kCounting);
  TStepProgram& program = runner.Program("Count");
  program.Start();
  for (const int expected : {1, 2, 3}) {
    program.SingleStep();
    ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == expected && !program.IsRunning(); }));
  }
  EXPECT_EQ(runner.Value("n?"), 1);
  program.Continue();
  EXPECT_TRUE(Eventually([&] { return runner.Value("n?") > 10; }));
  program.Stop();
  ASSERT_TRUE(Eventually([&] { return !program.IsRunning(); }));
  EXPECT_TRUE(program.IsStopped());
  // A stopped program stays paused through a restart, until it is continued.
  program.Start();
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 0 && program.IsHolding(); }));
  EXPECT_FALSE(program.IsRunning());
  program.Continue();
  EXPECT_TRUE(Eventually([&] { return program.IsRunning(); }));
}

TEST(ProgramRuntime, AJumpToWhereTheProgramStandsIsDropped) {
  TProgramRunner runner(
      "Program: P start Wait, 5\n"
      "Label: Wait\n"
      "  ParamCond: p go? = 1\n"
      "  Calc: p passed? + 1\n"
      "  Pause:\n"
      "  Double: go?=0\n"
      "  Double: passed?=0\n");
  std::atomic<int> cycles{0};
  runner.Steps->OnStep = [&](const TStepProgram&, int) { ++cycles; };
  TStepProgram& program = runner.Program("P");
  program.Start();
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 2; }));
  EXPECT_TRUE(program.JumpTo(2));
  // The queue is taken at the start of a cycle: two cycles on, the jump has been seen.
  const int seen = cycles.load();
  ASSERT_TRUE(Eventually([&] { return cycles.load() >= seen + 2; }));
  runner.Step("go?").SetValue(1);
  // A jump kept queued would take it back to the condition before it could hold.
  ASSERT_TRUE(Eventually([&] { return program.IsHolding() && !program.IsRunning(); }));
  EXPECT_EQ(runner.Value("passed?"), 1);
  EXPECT_EQ(program.GetCurrentIndex(), 5);
}

TEST(ProgramRuntime, AWaitingConditionRunsTwiceBeforeItsFirstInterval) {
  TProgramRunner runner(
      "Program: P start Cond, 60000\n"
      "  ParamCond: Cond=p never? = 1\n"
      "  Double: never?=0\n");
  std::atomic<int> tests{0};
  runner.Steps->OnStep = [&](const TStepProgram&, int position) {
    if (position == 1) ++tests;
  };
  runner.Program("P").Start();
  ASSERT_TRUE(Eventually([&] { return tests == 2; }));
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(tests, 2);
}

TEST(ProgramRuntime, ABreakpointHoldsOncePerArrivalBeforeTheLineRuns) {
  TProgramRunner runner(kCounting);
  TStepProgram& program = runner.Program("Count");
  runner.Steps->SetBreakpoint(2, true);
  program.StartAndRun();
  // Each round of the loop arrives anew; continuing runs the line it held on.
  for (const double round : {0.0, 1.0, 2.0}) {
    ASSERT_TRUE(Eventually([&] { return program.IsHolding() && runner.Value("n?") == round; })) << round;
    EXPECT_EQ(program.GetCurrentIndex(), 2);
    program.Continue();
  }
  ASSERT_TRUE(Eventually([&] { return program.IsHolding() && runner.Value("n?") == 3; }));
  // Paused on it, the line's hold is served: single steps go on at once.
  runner.Steps->SetBreakpoint(3, true);
  program.SingleStep();
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 3 && !program.IsRunning(); }));
  program.SingleStep();
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 1 && !program.IsRunning(); }));
  EXPECT_EQ(runner.Steps->Breakpoints(), (std::vector<int>{2, 3}));
  // The end marker never runs; a removed line takes its breakpoint along.
  runner.Steps->SetBreakpoint(runner.Steps->Count() - 1, true);
  program.Stop();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
  DeleteLine(*runner.Steps, 3);
  DeleteLine(*runner.Steps, 2);
  EXPECT_FALSE(runner.Steps->HasBreakpoints());
}

TEST(ProgramRuntime, ABreakpointOnALineTheProgramStaysOnHoldsOnce) {
  TProgramRunner runner(
      "Program: P start Cond, 1\n"
      "  ParamCond: Cond=p go? = 1\n"
      "  Pause:\n"
      "  Double: go?=0\n");
  std::atomic<int> tests{0};
  runner.Steps->OnStep = [&](const TStepProgram&, int position) {
    if (position == 1) ++tests;
  };
  runner.Steps->SetBreakpoint(1, true);
  TStepProgram& program = runner.Program("P");
  program.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
  EXPECT_EQ(tests, 0);
  program.Continue();
  ASSERT_TRUE(Eventually([&] { return tests > 5; }));
  EXPECT_TRUE(program.IsRunning());
  runner.Step("go?").SetValue(1);
  ASSERT_TRUE(Eventually([&] { return program.IsHolding() && program.GetCurrentIndex() == 3; }));
}

TEST(ProgramRuntime, PausingEndsAWaitAtOnceWithTheFlagDown) {
  TProgramRunner runner(
      "Program: P start Begin, 5\n"
      "Label: Begin\n"
      "  Wait: 60\n"
      "  IfFalseGoto: Cut\n"
      "  Calc: p uncut? = 1\n"
      "Label: Cut\n"
      "  Calc: p cut? + 1\n"
      "  Wait: 0.001\n"
      "  IfTrueGoto: 2\n"
      "  Pause:\n"
      "  Calc: p whole? = 1\n"
      "  Pause:\n"
      "  Double: whole?=0\n"
      "  Double: cut?=0\n"
      "  Double: uncut?=0\n");
  TStepProgram& program = runner.Program("P");
  program.Start();
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 2 && program.Snapshot().WaitingInStep; }));
  program.Pause();
  ASSERT_TRUE(Eventually([&] { return !program.IsRunning(); }));
  program.Continue();
  ASSERT_TRUE(Eventually([&] { return runner.Value("cut?") == 1 && !program.IsRunning(); }));
  // The cut wait's flag was down; the short wait ran out: its flag is up and the jump
  // skips the Pause.
  EXPECT_EQ(runner.Value("uncut?"), 0);
  EXPECT_EQ(runner.Value("whole?"), 1);
}

// A negative time waits until the program is woken: a pause ends it, the flag down.
TEST(ProgramRuntime, ANegativeWaitLastsUntilThePause) {
  TProgramRunner runner(
      "Program: P start Begin, 5\n"
      "Label: Begin\n"
      "  Wait: -1\n"
      "  IfTrueGoto: Done\n"
      "  Calc: p cut? = 1\n"
      "Label: Done\n"
      "  Pause:\n"
      "  Double: cut?=0\n");
  TStepProgram& program = runner.Program("P");
  program.Start();
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 2 && program.Snapshot().WaitingInStep; }));
  program.Pause();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
  program.Continue();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding() && !program.IsRunning(); }));
  EXPECT_EQ(runner.Value("cut?"), 1);
}

TEST(ProgramRuntime, JumpsOutsideTheListLeaveTheProgramWhereItIs) {
  TProgramRunner runner(
      "Program: P start Begin, 1\n"
      "Label: Begin\n"
      "  Calc: p n? + 1\n"
      "  Goto: -100\n"
      "  Double: n?=0\n");
  TStepProgram& program = runner.Program("P");
  std::atomic<int> tries{0};
  runner.Steps->OnStep = [&](const TStepProgram&, int position) {
    if (position == 3) ++tries;
  };
  program.Start();
  ASSERT_TRUE(Eventually([&] { return tries >= 3; })) << "the Goto is tried on every cycle";
  EXPECT_EQ(program.GetCurrentIndex(), 3);
  EXPECT_EQ(runner.Value("n?"), 1);
  EXPECT_FALSE(program.GoToStep(runner.Steps->Count()));
}

TEST(ProgramRuntime, StartRestartsAStoppedProgramFromAnother) {
  TProgramRunner runner(
      "Program: Target start Begin, 5\n"
      "Label: Begin\n"
      "  Calc: p runs? + 1\n"
      "  Pause:\n"
      "Program: Starter start Pause, 5\n"
      "  Start: Target\n"
      "  Pause:\n"
      "  Double: runs?=0\n");
  TStepProgram& target = runner.Program("Target");
  target.Stop();
  runner.RestartAll();
  ASSERT_TRUE(Eventually([&] { return target.IsHolding(); }));
  EXPECT_FALSE(target.IsRunning());
  EXPECT_EQ(runner.Value("runs?"), 0);
  runner.Program("Starter").StartAndRun();
  EXPECT_TRUE(Eventually([&] { return runner.Value("runs?") == 1; }));
  EXPECT_FALSE(target.IsStopped());
}

TEST(ProgramRuntime, HaltingPausesEveryProgramAndReleasingStartsThemAfresh) {
  TProgramRunner runner(kCounting);
  TStepProgram& program = runner.Program("Count");
  program.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return runner.Value("n?") > 0; }));
  runner.Steps->SetHalted(true);
  ASSERT_TRUE(Eventually([&] { return !program.IsRunning(); }));
  EXPECT_FALSE(program.Start());
  runner.Steps->SetHalted(false);
  // Released, the program starts again at its start position: paused at its header.
  ASSERT_TRUE(Eventually([&] { return program.GetCurrentIndex() == 0; }));
  EXPECT_FALSE(program.IsRunning());
}

TEST(ProgramRuntime, ProgramsRunOnlyInListsHeldBySharedPointers) {
  TAllSteps steps{test::Machine().Commands()};
  steps.LoadFromText("Program: P, 10\n");
  EXPECT_FALSE(dynamic_cast<TStepProgram&>(*steps.Line(0).Step).Start());
}

// A debugger window that keeps what it was told.
class TRecordingDebugger : public TDebuggerView {
 public:
  void ShowFor(TStepProgram& program) override { Shown = &program; }
  void ShowStep(int position) override {
    Steps.push_back(position);
    ++Told;
  }
  void RebuildView() override { ++Rebuilt; }
  bool FollowsEveryStep() const override { return EveryStep; }
  TStepProgram* Shown = nullptr;
  std::vector<int> Steps;
  std::atomic<int> Told{0};
  std::atomic<bool> EveryStep{true};
  int Rebuilt = 0;
};

class TRecordingDebuggers : public TDebuggerFactory {
 public:
  explicit TRecordingDebuggers(TAllSteps& steps) : Steps(steps) { Steps.SetDebuggers(this); }
  ~TRecordingDebuggers() override { Steps.SetDebuggers(nullptr); }
  std::unique_ptr<TDebuggerView> CreateDebugger(TDebuggerPlace*) override {
    auto debugger = std::make_unique<TRecordingDebugger>();
    Made = debugger.get();
    return debugger;
  }
  TAllSteps& Steps;
  TRecordingDebugger* Made = nullptr;
};

TEST(ProgramRuntime, TheDebuggerIsToldEveryMoveAndEveryRestart) {
  TProgramRunner runner(kCounting);
  TRecordingDebuggers debuggers(*runner.Steps);
  TStepProgram& program = runner.Program("Count");
  EXPECT_TRUE(program.OpenDebugger(nullptr));
  ASSERT_NE(debuggers.Made, nullptr);
  EXPECT_EQ(debuggers.Made->Shown, &program);
  program.RestartAfterEdit();
  EXPECT_EQ(debuggers.Made->Rebuilt, 1);
  program.SingleStep();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding() && program.GetCurrentIndex() == 1; }));
  program.SingleStep();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding() && program.GetCurrentIndex() == 2; }));
  EXPECT_EQ(debuggers.Made->Steps, (std::vector<int>{1, 2}));
  EXPECT_TRUE(program.CloseDebugger());
  EXPECT_FALSE(program.CloseDebugger());
}

// The operator pauses and steps while a line is running: the step is the line after
// it, not the line that was running already (the step used to be taken as done).
TEST(ProgramRuntime, AStepAskedWhileALineRunsRunsTheNextLine) {
  TProgramRunner runner(kCounting);
  TStepProgram& program = runner.Program("Count");
  std::atomic<bool> asked{false};
  runner.Steps->OnStep = [&](const TStepProgram&, int position) {
    if (position != 2 || asked.exchange(true)) return;
    program.Pause();
    program.SingleStep();
  };
  program.StartAndRun();
  // The calculation on line 2 was running; the step is the "Goto" on line 3.
  ASSERT_TRUE(Eventually([&] { return program.IsHolding() && program.GetCurrentIndex() == 1; }));
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(program.GetCurrentIndex(), 1);
  EXPECT_EQ(runner.Value("n?"), 1);
}

// Set while the program runs on, between its waits: the program holds at the next
// arrival, not a round of its loop later.
TEST(ProgramRuntime, ABreakpointSetWhileTheProgramRunsHoldsAtTheNextArrival) {
  TProgramRunner runner(
      "Program: W start Top, 0\n"
      "Label: Top\n"
      "  Wait: 0.010\n"
      "  Calc: p n? + 1\n"
      "  Goto: Top\n"
      "  Double: n?=0\n");
  TStepProgram& program = runner.Program("W");
  program.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return runner.Value("n?") >= 3; }));
  const double before = runner.Value("n?");
  runner.Steps->SetBreakpoint(3, true);
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
  EXPECT_EQ(program.GetCurrentIndex(), 3);
  EXPECT_LE(runner.Value("n?"), before + 1);
}

// A debugger without "All" leaves the program running at full speed, untold; checked,
// it is told every step.
TEST(ProgramRuntime, ADebuggerIsToldTheStepsOnlyWhileItFollowsEveryStep) {
  TProgramRunner runner(kCounting);
  TRecordingDebuggers debuggers(*runner.Steps);
  TStepProgram& program = runner.Program("Count");
  ASSERT_TRUE(program.OpenDebugger(nullptr));
  debuggers.Made->EveryStep = false;
  program.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return runner.Value("n?") > 1000; }));
  EXPECT_EQ(debuggers.Made->Told, 0);
  debuggers.Made->EveryStep = true;
  EXPECT_TRUE(Eventually([&] { return debuggers.Made->Told > 100; }));
  program.Pause();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
}

// A step that reads the timer slack of the thread running it.
class TSlackProbe : public TStepBasic {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TSlackProbe>(); }
  int Execute(TStepValue&) override {
    Slack = static_cast<long>(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
    return Index;
  }
  static inline std::atomic<long> Slack{-1};
};

TEST(ProgramRuntime, TheTimerSettingBecomesTheProgramThreadsTimerSlack) {
  struct Case {
    int Ms;
    long Nanoseconds;
  };
  // -1 is the system's default again, 50 microseconds.
  for (const Case& c : {Case{10, 10000000}, Case{0, 1}, Case{-1, 50000}}) {
    TProgramRunner runner("Program: P start Probe, 1\n  -: Probe=probe\n");
    runner.Steps->TimerSlack.Set(c.Ms);
    test::PutStep<TSlackProbe>(*runner.Steps, 1);
    runner.Steps->LinesChanged();
    TSlackProbe::Slack = -1;
    runner.Program("P").StartAndRun();
    EXPECT_TRUE(Eventually([&] { return TSlackProbe::Slack == c.Nanoseconds; })) << c.Ms;
  }
}

// A step that ignores every wake-up, as a card driver that hangs would.
class TStuckStep : public TStepBasic {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStuckStep>(); }
  int Execute(TStepValue&) override {
    Entered = true;
    while (!Released) std::this_thread::sleep_for(1ms);
    return NextIndex();
  }
  static inline std::atomic<bool> Entered{false};
  static inline std::atomic<bool> Released{false};
};

// The list is freed on the stuck thread once it ends, a long one on every core.
TEST(ProgramRuntime, TeardownLeavesAStuckThreadTheListUntilItEnds) {
  for (const int filler : {0, 20000}) {
    TStuckStep::Entered = false;  // repeated runs start afresh
    TStuckStep::Released = false;
    std::weak_ptr<TAllSteps> watched;
    {
      std::string text =
          "Program: P start Begin, 10\n"
          "Label: Begin\n"
          "  -: stuck here\n";
      for (int i = 0; i < filler; ++i) text += "  -: filler\nProgram: Q" + std::to_string(i) + ", 10\n";
      auto runner = std::make_unique<TProgramRunner>(text);
      test::PutStep<TStuckStep>(*runner->Steps, 2);
      runner->Steps->LinesChanged();
      watched = runner->Steps;
      runner->Program("P").StartAndRun();
      ASSERT_TRUE(Eventually([] { return TStuckStep::Entered.load(); })) << filler;
      runner.reset();  // the editor's teardown: ends every thread, then lets the list go
    }
    EXPECT_FALSE(watched.expired()) << filler;
    TStuckStep::Released = true;
    EXPECT_TRUE(Eventually([&] { return watched.expired(); })) << filler;
  }
}

}  // namespace
}  // namespace sheetline

namespace sheetline {
namespace {

// A program stands only where its own steps and starts put it, and it is run only by a
// command that runs it: a "Call" into a program that waits at its header, started
// paused, leaves it there, and a "Run" does not run it. The program that waits comes
// first, so that the call may arrive before or after its thread has parked.
TEST(ProgramRuntime, CallsIntoAProgramStartedPausedEndTheSameOnEveryRun) {
  constexpr const char* kFile =
      "Program: Worker start Pause, 0\n"
      "  Calc: p w? + 1\n"
      "  Pause:\n"
      "Label: Sub\n"
      "  Calc: p w? + 10\n"
      "  Pause:\n"
      "Program: Main start Go, 0\n"
      "Label: Go\n"
      "  Call: Sub  in  Worker\n"
      "  Run: Worker\n"
      "  Wait: 0.02\n"
      "  Calc: p done? = 1\n"
      "  Pause:\n"
      "  Double: w?=0\n"
      "  Double: done?=0\n";
  std::map<std::string, int> outcomes;
  for (int run = 0; run < 100; ++run) {
    TProgramRunner runner(kFile);
    runner.RestartAll();
    ASSERT_TRUE(Eventually([&] { return runner.Value("done?") == 1; }));
    TStepProgram& worker = runner.Program("Worker");
    // The parked thread takes the pushed return when it next gets a core.
    Eventually([&] { return !worker.Snapshot().ReturnStack.empty(); });
    const TProgramSnapshot at_end = worker.Snapshot();
    outcomes["w=" + std::to_string(runner.Value("w?")) + " at " + std::to_string(at_end.CurrentIndex) + " returns " +
             std::to_string(at_end.ReturnStack.size())]++;
  }
  EXPECT_EQ(outcomes, (std::map<std::string, int>{{"w=0.000000 at 0 returns 1", 100}}));
}

// The copy the windows read never shows a stack half-changed, while the program pushes
// and adds as fast as it can.
TEST(ProgramRuntime, SnapshotsAreWholeWhileTheProgramRuns) {
  TProgramRunner runner(
      "Program: Stack start B, 0\n"
      "Label: B\n"
      "  CalcStack: s Push 1\n"
      "  CalcStack: s Push 2\n"
      "  CalcStack: s Push 3\n"
      "  CalcStack: s +\n"
      "  CalcStack: s +\n"
      "  Repeat:\n");
  TStepProgram& program = runner.Program("Stack");
  program.StartAndRun();
  const std::vector<std::vector<double>> whole = {{}, {1}, {1, 2}, {1, 2, 3}, {1, 5}, {6}};
  std::map<std::vector<double>, int> seen;
  // Until the copies have caught the program in most of its states.
  ASSERT_TRUE(Eventually([&] {
    for (int n = 0; n < 1000; ++n) {
      const TProgramSnapshot snapshot = program.Snapshot();
      if (std::find(whole.begin(), whole.end(), snapshot.ValueStack) == whole.end()) return true;
      EXPECT_TRUE(snapshot.ReturnStack.empty());
      ++seen[snapshot.ValueStack];
    }
    return seen.size() >= 4;
  }));
  for (const auto& [stack, count] : seen)
    EXPECT_NE(std::find(whole.begin(), whole.end(), stack), whole.end()) << "a torn stack of " << stack.size();
  EXPECT_GE(seen.size(), 4u);
  program.Pause();
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }));
  const TProgramSnapshot held = program.Snapshot();
  EXPECT_TRUE(held.Holding);
  EXPECT_FALSE(held.Running);
}

// A pause stands even when it comes while the program restarts itself: here it comes
// just as the program is about to run its "Repeat".
TEST(ProgramRuntime, APauseStandsWhileTheProgramRestartsItself) {
  TProgramRunner runner("Program: Loop start B, 0\nLabel: B\n  Repeat:\n");
  TStepProgram& program = runner.Program("Loop");
  std::atomic<bool> pause_at_repeat{true};
  runner.Steps->OnStep = [&](const TStepProgram&, int position) {
    if (position == 2 && pause_at_repeat.exchange(false)) program.Pause();
  };
  program.StartAndRun();
  EXPECT_TRUE(Eventually([&] { return program.IsHolding(); }));
  EXPECT_EQ(program.GetCurrentIndex(), 1) << "restarted, then held";
}

// Messages from program threads, kept under a lock.
class TLockedMessages : public TUserMessages {
 public:
  TLockedMessages() { SetUserMessages(this); }
  ~TLockedMessages() override { SetUserMessages(nullptr); }
  void ShowMessage(const std::string& text) override {
    std::lock_guard lock(Mutex);
    Messages.push_back(text);
  }
  bool AskYesToAll(const std::string&) override { return false; }
  std::vector<std::string> Taken() {
    std::lock_guard lock(Mutex);
    std::sort(Messages.begin(), Messages.end());
    return Messages;
  }

 private:
  std::mutex Mutex;
  std::vector<std::string> Messages;
};

// A program that calls itself without returning, or pushes without popping, is stopped
// when its stack is full and says so; the other programs go on.
TEST(ProgramRuntime, AProgramThatCallsOrPushesWithoutEndIsStopped) {
  TLockedMessages messages;
  TProgramRunner runner(
      "Program: Deep start Begin, 0\n"
      "Label: Begin\n"
      "  Call: Begin\n"
      "Program: Pusher start P, 0\n"
      "Label: P\n"
      "  Calc: p x? Push\n"
      "  Goto: P\n"
      "Program: Other start O, 0\n"
      "Label: O\n"
      "  Calc: p n? + 1\n"
      "  Wait: 0.001\n"
      "  Goto: O\n"
      "  Double: x?=1\n"
      "  Double: n?=0\n");
  runner.RestartAll();
  for (const char* name : {"Deep", "Pusher"}) {
    TStepProgram& program = runner.Program(name);
    ASSERT_TRUE(Eventually([&] { return program.IsHolding() && program.IsStopped(); })) << name;
    EXPECT_EQ(program.Snapshot().ReturnStack.size() + program.Snapshot().ValueStack.size(),
              static_cast<std::size_t>(TaStack::kMostEntries));
  }
  EXPECT_EQ(messages.Taken(), (std::vector<std::string>{
                                  "Program Deep stopped at line 3: its return stack is full (1048576 entries)",
                                  "Program Pusher stopped at line 6: its number stack is full (1048576 entries)",
                              }));
  const double counted = runner.Value("n?");
  EXPECT_TRUE(Eventually([&] { return runner.Value("n?") > counted; })) << "the other program goes on";
}

// A start that names no step is said once, and the program starts at its own line.
TEST(ProgramRuntime, AMissingStartIsReportedOnce) {
  TLockedMessages messages;
  TProgramRunner runner("Program: Lost start Nowhere, 1\n  Calc: p n? + 1\n  Repeat:\n  Double: n?=0\n");
  TStepProgram& program = runner.Program("Lost");
  program.StartAndRun();
  ASSERT_TRUE(Eventually([&] { return runner.Value("n?") >= 3; }));
  program.Stop();
  EXPECT_EQ(messages.Taken(), std::vector<std::string>{
                                  "Program Lost: its start \"Nowhere\" is not in the file; it starts at its own line"});
}

// Programs that do nothing but restart themselves never keep a start or a stop from
// outside waiting: restarting a program that has its thread takes no lock it shares.
TEST(ProgramRuntime, BusyProgramsLeaveStartsFromOutsideThrough) {
  constexpr int kBusy = 200;
  std::string text;
  for (int i = 0; i < kBusy; ++i) text += "Program: Busy" + std::to_string(i) + ", 0\n  Repeat:\n";
  text += "Program: Target start Pause, 0\n  Calc: p hit? + 1\n  Pause:\n  Double: hit?=0\n";
  TProgramRunner runner(text);
  runner.RestartAll();
  TStepProgram& target = runner.Program("Target");
  for (int round = 1; round <= 3; ++round) {
    target.StartAndRun();
    ASSERT_TRUE(Eventually([&] { return runner.Value("hit?") == round && target.IsHolding(); }));
  }
  runner.Steps->ForEachProgram([](TStepProgram& program) { program.Stop(); });
  runner.Steps->ForEachProgram(
      [](TStepProgram& program) { EXPECT_TRUE(Eventually([&] { return program.IsHolding(); })) << program.Id; });
}

}  // namespace
}  // namespace sheetline
