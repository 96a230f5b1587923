// Programs give the same results on the compiled lines as taking their steps one by
// one: each program below runs to its Pause both ways, and every parameter, the value
// stack and where the program holds must agree; for generated programs the outputs
// they switch on the way, with the parameters at each, too.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/engine/model/lines_edit.h"
#include "core/engine/runtime/step_program.h"
#include "support/program_runner.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using test::Eventually;
using test::TProgramRunner;

// What the two ways of running are compared by. Parameters stand in line order in a vector, not a
// map, because a name can occur twice and both values have to agree.
struct TEndState {
  std::vector<std::pair<std::string, double>> Parameters;
  std::vector<double> Stack;
  int Position = -1;

  // Exact, with no tolerance for the numbers: both ways must do the same arithmetic in the same
  // order. A NaN would make a state unequal even to itself.
  bool operator==(const TEndState&) const = default;
};

// GoogleTest prints a failed comparison with this operator. It has to stay in the namespace of
// TEndState to be found.
std::ostream& operator<<(std::ostream& out, const TEndState& state) {
  out << "held at " << state.Position << ";";
  for (const auto& [name, value] : state.Parameters) out << " " << name << "=" << value;
  out << "; stack";
  for (const double value : state.Stack) out << " " << value;
  return out;
}

// Meant for a program that already holds: the parameters are read from the lines one after the
// other and the stack from a later snapshot, so a running program could change them in between.
TEndState EndState(TProgramRunner& runner) {
  TEndState state;
  const TAllSteps& steps = *runner.Steps;
  for (int i = 0; i < steps.Count(); ++i) {
    const TStepBasic& step = *steps.Line(i).Step;
    if (IsParameter(step)) state.Parameters.emplace_back(step.Id, step.GetValue());
  }
  const TProgramSnapshot snapshot = runner.Program("T").Snapshot();
  state.Stack = snapshot.ValueStack;
  state.Position = snapshot.CurrentIndex;
  return state;
}

// Every output a step switches, with every parameter's value at that moment.
class TOutputTrace {
 public:
  explicit TOutputTrace(const TAllSteps& steps) {
    for (int i = 0; i < steps.Count(); ++i)
      if (IsParameter(*steps.Line(i).Step)) Parameters.push_back(steps.Line(i).Step.get());
    test::Machine().Io().OutputObserver = [this](int bit, bool on) { Add(bit, on); };
  }
  ~TOutputTrace() { test::Machine().Io().OutputObserver = nullptr; }
  TOutputTrace(const TOutputTrace&) = delete;
  TOutputTrace& operator=(const TOutputTrace&) = delete;

  std::vector<std::string> Events() {
    const std::lock_guard lock(Mutex);
    return Lines;
  }

 private:
  void Add(int bit, bool on) {
    std::string line = std::to_string(bit) + (on ? " on" : " off");
    char value[32];
    for (const TStepBasic* parameter : Parameters) {
      std::snprintf(value, sizeof value, " %.17g", parameter->GetValue());
      line += value;
    }
    const std::lock_guard lock(Mutex);
    Lines.push_back(std::move(line));
  }

  std::vector<const TStepBasic*> Parameters;
  std::mutex Mutex;
  std::vector<std::string> Lines;
};

struct TRun {
  TEndState End;
  std::vector<std::string> Outputs;
};

TRun RunToHold(const std::string& text, bool step_by_step) {
  TProgramRunner runner(text);
  runner.Steps->StepByStep = step_by_step;
  TOutputTrace trace(*runner.Steps);
  TStepProgram& program = runner.Program("T");
  program.StartAndRun();
  EXPECT_TRUE(Eventually([&] { return program.IsHolding(); }, std::chrono::seconds(20))) << text;
  return {EndState(runner), trace.Events()};
}

TEndState RunToPause(const std::string& text, bool step_by_step) { return RunToHold(text, step_by_step).End; }

// The body follows the line that declares program T and must bring it to a hold within the five
// seconds of RunToPause.
struct TEquivalenceCase {
  const char* What;
  std::string Body;
};

// A relative jump counts from its own line, so 2 skips one line. The amounts added are chosen to
// show which branches ran: in the comparisons n? gets 1, skips 10, gets 100, skips 1000 and is
// doubled to 202. The counting loop makes 500 rounds of 1.5, so x? ends at 750. The waits on
// inputs pass only with input 44 on and 45 off; otherwise the program would never hold.
const TEquivalenceCase kEquivalenceCases[] = {
    {"every operator, the flag after each, a division by 0",
     "  Calc: p a? + 2.5\n  IfFalseGoto: Skip\n  Calc: p b? = 7\n  Calc: p b? * 3\n  Calc: p b? / 4\n"
     "  Calc: p c? / 0\n  IfTrueGoto: Skip\n  Calc: p d? - 1\nLabel: Skip\n  Calc: p e? = 0\n"
     "  IfFalseGoto: End\n  Calc: p f? = 9\nLabel: End\n  Pause:\n"
     "  Double: a?=0\n  Double: b?=0\n  Double: c?=3\n  Double: d?=0\n  Double: e?=5\n  Double: f?=0\n"},
    {"a counting loop",
     "Label: Top\n  Calc: p x? + 1.5\n  Calc: p i? - 1\n  IfTrueGoto: Top\n  Pause:\n"
     "  Double: x?=0\n  Double: i?=500\n"},
    {"every comparison, as a flag and as a wait that already holds",
     "  ParamCond: p v? < 3\n  IfFalseGoto: 2\n  Calc: p n? + 1\n  ParamCond: p v? <= 2\n  IfTrueGoto: 2\n"
     "  Calc: p n? + 10\n  ParamCond: p v? = 2\n  IfFalseGoto: 2\n  Calc: p n? + 100\n  ParamCond: p v? != 2\n"
     "  IfFalseGoto: 2\n  Calc: p n? + 1000\n  ParamCond: p v? >= 2\n  ParamCond: p v? > 1\n"
     "  Calc: p n? * 2\n  Pause:\n  Double: v?=2\n  Double: n?=0\n"},
    {"relative jumps, a comment with the target's name, a target that is not there",
     "  Goto: 3\n  Calc: p a? = 1\n  Calc: p a? = 2\n  Calc: p b? + 1\n  ParamCond: p b? < 3\n  IfTrueGoto: -2\n"
     "  Goto: There\n  Calc: p c? = 1\n  -: There=a comment is no target\n  Goto: Nowhere\n"
     "  Calc: p d? + 1\nLabel: There\n  Pause:\n  Double: a?=0\n  Double: b?=0\n  Double: c?=0\n  Double: d?=0\n"},
    {"a jump without a target, to the first line without a name",
     "  Calc: p n? + 1\n  ParamCond: p n? < 3\n  IfTrueGoto:\n  Pause:\n  Double: n?=0\n"},
    {"parameters missing, named twice, on a line that keeps no number",
     "  Calc: p nope? + 1\n  IfFalseGoto: 2\n  Calc: p r? + 1\n  Calc: p twice? + 1\n  Calc: p mark? + 1\n"
     "  ParamCond: p mark? = 0\n  IfFalseGoto: 2\n  Calc: p r? + 10\n  ParamCond: p nope? = 0\n  IfTrueGoto: 2\n"
     "  Calc: p r? + 100\n  Pause:\n  Double: r?=0\n  Double: twice?=1\n  Double: twice?=5\nLabel: mark?\n"},
    {"operands and parameters through the value stack",
     "  CalcStack: s Push 4\n  CalcStack: s Push 6\n  Calc: p a? + Pop\n  Calc: p a? Push\n  Calc: p b? Pop\n"
     "  Double: Pop\n  ParamCond: p b? = Pop\n  IfTrueGoto: 2\n  Calc: p c? = 1\n  Pause:\n"
     "  Double: a?=1\n  Double: b?=0\n  Double: c?=0\n"},
    {"loops back to labels: before a number, before another label",
     "Label: A\n  Double: 5\n  Calc: p n? + 1\n"
     "  ParamCond: p n? < 2\n  IfTrueGoto: A\nLabel: B\nLabel: C\n  Calc: p m? + 1\n  ParamCond: p m? < 3\n"
     "  IfTrueGoto: B\n  Calc: p k? + 1\n  IfFalseGoto: C\n  Pause:\n  Double: n?=0\n  Double: m?=0\n"
     "  Double: k?=-1\n"},
    {"inputs and measures as flags and as waits that hold, a loop back to a label before one",
     "  CondAInpOn: 44\n  IfFalseGoto: 2\n  Calc: p n? + 1\n  CondAInpOff: 44\n  IfTrueGoto: 2\n"
     "  Calc: p n? + 10\n  CondAInpOff: 45\n  IfFalseGoto: 2\n  Calc: p n? + 100\n  CondMeas>: -1000000\n"
     "  IfFalseGoto: 2\n  Calc: p n? + 1000\n  CondMeas<: -1000000\n  IfTrueGoto: 2\n  Calc: p n? * 2\n"
     "  CondAInpOn: 44\n  CondAInpOff: 45\n  Calc: p n? + 5\nLabel: L\n  CondAInpOff: 44\n  IfTrueGoto: 2\n"
     "  Calc: p m? + 1\n  ParamCond: p m? < 3\n  IfTrueGoto: L\n  Pause:\n  Double: n?=0\n  Double: m?=0\n"},
    {"calls, returns and program commands among the plain lines",
     "Label: Top\n  Call: Sub\n  Calc: p n? + 1\n  ParamCond: p n? < 3\n  IfTrueGoto: Top\n  Goto: Pause\n"
     "  Calc: p n? = 100\nLabel: Sub\n  Calc: p s? + 2\n  Repeat:\n  Double: n?=0\n  Double: s?=0\n"},
};

TEST(CompiledLines, GiveWhatTheStepsGiveOneByOne) {
  // On the card as it comes up: a test before may have left a bit simulated or on.
  test::Card().Reset();
  test::Card().SetInput(44, true);
  for (const TEquivalenceCase& c : kEquivalenceCases) {
    const std::string text = "Program: T start Pause, 0\n" + c.Body;
    const TEndState stepped = RunToPause(text, /*step_by_step=*/true);
    const TEndState compiled = RunToPause(text, /*step_by_step=*/false);
    EXPECT_EQ(compiled, stepped) << c.What;
    EXPECT_FALSE(stepped.Parameters.empty()) << c.What;
  }
  test::Card().SetInput(44, false);
}

// Programs made at random, but valid and sure to end: straight lines of calculations,
// conditions and outputs, forward jumps to labels and by a number of lines, loops of
// every length around what a compiled run takes at once (64 lines between looks at the
// program's state, 256 a cycle), a jump to its own line and to its own label, and
// calls of subroutines that return. The outputs they switch are the trace.
class TProgramMaker {
 public:
  explicit TProgramMaker(unsigned seed) : Random(seed) {}

  std::string Make() {
    std::string main;
    const int parts = Pick(3, 7);
    for (int part = 0; part < parts; ++part) {
      switch (Pick(0, 4)) {
        case 0:
          main += Loop(kLoopLengths[static_cast<std::size_t>(Pick(0, kLoopLengths.size() - 1))]);
          break;
        case 1:
          main += ForwardJump();
          break;
        case 2:
          main += SelfJumps();
          break;
        case 3:
          main += "  Call: Sub" + std::to_string(Pick(0, kSubroutines - 1)) + "\n";
          break;
        default:
          main += Straight(Pick(1, 12));
      }
    }
    std::string text = "Program: T start Pause, 0\n" + main + "  Pause:\n";
    // A subroutine calls only those after it: no call goes round.
    for (int sub = 0; sub < kSubroutines; ++sub) {
      text += "Label: Sub" + std::to_string(sub) + "\n" + Straight(Pick(1, 6));
      if (sub + 1 < kSubroutines && Pick(0, 1) == 1) text += "  Call: Sub" + std::to_string(sub + 1) + "\n";
      text += "  Repeat:\n";
    }
    for (int p = 0; p < kParameters; ++p) text += "  Double: p" + std::to_string(p) + "?=" + Number() + "\n";
    for (int c = 0; c < Counters; ++c) text += Counted[static_cast<std::size_t>(c)];
    return text;
  }

 private:
  static constexpr int kParameters = 4;
  static constexpr int kSubroutines = 3;
  static constexpr std::array<int, 16> kLoopLengths = {0, 1, 2, 3, 61, 62, 63, 64, 65, 126, 127, 128, 253, 254, 255, 256};

  int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(Random); }
  int Pick(int from, std::size_t to) { return Pick(from, static_cast<int>(to)); }
  std::string Parameter() { return "p" + std::to_string(Pick(0, kParameters - 1)) + "?"; }
  std::string Number() {
    static const char* const kNumbers[] = {"0", "1", "2", "-1", "0.5", "3", "-2.25", "10", "0.001"};
    return kNumbers[Pick(0, std::size(kNumbers) - 1)];
  }
  std::string Calculation() {
    static const char* const kOperators[] = {"+", "-", "*", "/", "="};
    return "  Calc: p " + Parameter() + " " + kOperators[Pick(0, std::size(kOperators) - 1)] + " " + Number() + "\n";
  }
  // What sets the flag a jump after it reads. A comparison with no jump after it would
  // wait for itself to hold.
  std::string Condition() {
    static const char* const kComparisons[] = {"<", "<=", "=", "!=", ">=", ">"};
    if (Pick(0, 1) == 0) return Calculation();
    return "  ParamCond: p " + Parameter() + " " + kComparisons[Pick(0, std::size(kComparisons) - 1)] + " " +
           Number() + "\n";
  }
  // One line that goes on to the next: a calculation, an output, a number, a comment.
  std::string Line() {
    switch (Pick(0, 4)) {
      case 0:
      case 1:
        return Calculation();
      case 2:
        return std::string(Pick(0, 1) ? "  DoAOutOn: " : "  DoAOutOff: ") + std::to_string(Pick(8, 15)) + "\n";
      case 3:
        return "  Double: " + Number() + "\n";
      default:
        return "  -: a comment\n";
    }
  }
  // `count` lines that end where they began: plain lines, and jumps over the next line.
  std::string Straight(int count) {
    std::string lines;
    while (count > 0) {
      if (count >= 3 && Pick(0, 3) == 0) {
        lines += Condition() + (Pick(0, 1) ? "  IfTrueGoto: 2\n" : "  IfFalseGoto: 2\n") + Line();
        count -= 3;
      } else {
        lines += Line();
        --count;
      }
    }
    return lines;
  }
  // A loop of `length` lines before its count and its jump back, run 1 to 3 rounds.
  std::string Loop(int length) {
    const std::string label = "Loop" + std::to_string(Labels++);
    const std::string counter = "c" + std::to_string(Counters++) + "?";
    Counted.push_back("  Double: " + counter + "=" + std::to_string(Pick(1, 3)) + "\n");
    return "Label: " + label + "\n" + Straight(length) + "  Calc: p " + counter + " - 1\n  IfTrueGoto: " + label + "\n";
  }
  std::string ForwardJump() {
    const std::string label = "Skip" + std::to_string(Labels++);
    const std::string jump = Pick(0, 2) == 0 ? Line() + "  Goto: "
                                             : Condition() + (Pick(0, 1) ? "  IfTrueGoto: " : "  IfFalseGoto: ");
    return jump + label + "\n" + Straight(Pick(1, 5)) + "Label: " + label + "\n";
  }
  // A counted jump back to its own condition's line, and a jump to the label just
  // before it that the last result lets pass.
  std::string SelfJumps() {
    const std::string label = "Self" + std::to_string(Labels++);
    const std::string counter = "c" + std::to_string(Counters++) + "?";
    Counted.push_back("  Double: " + counter + "=" + std::to_string(Pick(1, 4)) + "\n");
    return "  Calc: p " + counter + " - 1\n  IfTrueGoto: -1\n  Calc: p " + Parameter() + " = 0\nLabel: " + label +
           "\n  IfTrueGoto: " + label + "\n";
  }

  std::mt19937 Random;
  int Labels = 0;
  int Counters = 0;
  std::vector<std::string> Counted;
};

TEST(CompiledLines, GeneratedProgramsLeaveTheSameTraceBothWays) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    const std::string text = TProgramMaker(seed).Make();
    const TRun stepped = RunToHold(text, /*step_by_step=*/true);
    const TRun compiled = RunToHold(text, /*step_by_step=*/false);
    EXPECT_EQ(compiled.Outputs, stepped.Outputs) << "seed " << seed << "\n" << text;
    EXPECT_EQ(compiled.End, stepped.End) << "seed " << seed << "\n" << text;
    if (HasFailure()) break;
  }
}

// A line that goes to itself stays there and waits the program's interval; a loop
// back to a line through its jump, or through a label, runs on at once.
TEST(CompiledLines, ALoopBackToTheSameLineRunsOnWithoutWaiting) {
  // The interval is large so that a wait in either loop shows as a timeout below. Both loops count
  // from 5 to 0, where the flag drops and the jump is not taken; the first goes back through the
  // label, the second straight to the line before the jump.
  TProgramRunner runner(
      "Program: T start Top, 60000\n"
      "Label: Top\n"
      "  Calc: p a? - 1\n"
      "  IfTrueGoto: Top\n"
      "  Calc: p b? - 1\n"
      "  IfTrueGoto: -1\n"
      "  Pause:\n"
      "  Double: a?=5\n"
      "  Double: b?=5\n");
  TStepProgram& program = runner.Program("T");
  program.StartAndRun();
  // An ASSERT, because the values mean nothing while the program is still counting.
  ASSERT_TRUE(Eventually([&] { return program.IsHolding(); }, std::chrono::seconds(5)));
  EXPECT_EQ(runner.Value("a?"), 0);
  EXPECT_EQ(runner.Value("b?"), 0);
}

// A program that runs on through edits picks up what the edit changed: the compiled
// lines are made again though no line was added or removed.
TEST(CompiledLines, AreMadeAgainAfterAnEditOfNamesAndFormulas) {
  TProgramRunner runner(
      "Program: T start Top, 0\n"
      "Label: Top\n"
      "  Calc: p a? + 1\n"
      "  Goto: Top\n"
      "  Double: a?=0\n"
      "  Double: b?=0\n");
  runner.RestartAll();
  // Waits until the program has gone round many times, so the edit meets lines already in use.
  ASSERT_TRUE(Eventually([&] { return runner.Value("a?") > 100; }));
  {
    // The block ends the edit before the wait for its effect begins.
    TLinesEdit edit(*runner.Steps);
    edit.Step(2).SetParams("p b? + 1");
  }
  ASSERT_TRUE(Eventually([&] { return runner.Value("b?") > 100; }));
  {
    TLinesEdit edit(*runner.Steps);
    edit.Step(4).Id = "old?";
    edit.Step(5).Id = "a?";
    edit.Step(2).SetParams("p a? - 1");
  }
  ASSERT_TRUE(Eventually([&] { return runner.Value("a?") < -100; }));
  EXPECT_GT(runner.Value("old?"), 100);
}

}  // namespace
}  // namespace sheetline
