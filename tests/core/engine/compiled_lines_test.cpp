// Programs give the same results on the compiled lines as taking their steps one by
// one: each program below runs to its Pause both ways, and every parameter, the value
// stack and where the program holds must agree.

#include <gtest/gtest.h>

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

// Each run reads the text into a new runner, so the second starts from the written values and not
// from the first one's results.
TEndState RunToPause(const std::string& text, bool step_by_step) {
  TProgramRunner runner(text);
  // Set before the start, so the whole run goes one way.
  runner.Steps->StepByStep = step_by_step;
  TStepProgram& program = runner.Program("T");
  program.StartAndRun();
  // An EXPECT, since ASSERT can't be used in a function that returns a value. After a timeout the
  // state is still returned, and the comparison may fail as well.
  EXPECT_TRUE(Eventually([&] { return program.IsHolding(); }, std::chrono::seconds(5))) << text;
  return EndState(runner);
}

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
  // The card is shared with other tests, so the input is set back at the end. The checks between
  // are EXPECTs, which don't leave the test before that.
  test::Card().SetInput(44, true);
  for (const TEquivalenceCase& c : kEquivalenceCases) {
    const std::string text = "Program: T start Pause, 0\n" + c.Body;
    const TEndState stepped = RunToPause(text, /*step_by_step=*/true);
    const TEndState compiled = RunToPause(text, /*step_by_step=*/false);
    EXPECT_EQ(compiled, stepped) << c.What;
    // Two empty states would agree as well, so this makes sure that there was something to
    // compare.
    EXPECT_FALSE(stepped.Parameters.empty()) << c.What;
  }
  test::Card().SetInput(44, false);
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
