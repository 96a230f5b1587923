#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/component_steps.h"
#include "core/engine/steps/param_steps.h"
#include "core/engine/steps/parameters.h"
#include "core/engine/steps/stack_steps.h"
#include "core/platform/services.h"
#include "core/station/command_table.h"
#include "core/util/number_text.h"
#include "support/program_runner.h"
#include "support/scripted_dialogs.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using test::TProgramRunner;

// Runs one line's step as a program arriving at it would, without a thread.
struct TStepRun {
  // The context holds the address of this object's own Program, so a copied TStepRun would still
  // work on the first one's stack.
  explicit TStepRun(TProgramRunner& runner) : Runner(runner) { Context.Program = &Program; }
  // Prepare is the arrival at the line and Execute the step's work, which a waiting step repeats.
  // The result is the index of the line to go on with: line + 1 when the step is done, the same
  // line while it waits.
  int At(int line) {
    TStepBasic& step = *Runner.Steps->Line(line).Step;
    step.Prepare(Context);
    return step.Execute(Context);
  }
  TProgramRunner& Runner;
  TStepProgram Program;
  TStepValue Context;
};

// Each text is read into a new step and written back, which shows what the step understood:
// operands come out with four decimals, and parts it has no use for are gone.
TEST(CalculationSteps, FormulaText) {
  struct Case {
    const char* Keyword;
    const char* Text;
    const char* Written;
  };
  // A text that can't be read still gives a formula: the operand "x" in "p L? != x" counts as 0
  // and is written "0.0000".
  const Case cases[] = {
      {"Calc", "p Speed? + 1.5", "p Speed? + 1.5000"},
      {"Calc", "p Count? push 3", "p Count? Push"},  // no operand for Push and Pop
      {"Calc", "p Count? Pop", "p Count? Pop"},
      {"Calc", "p x? ^ 3", "p x? + 3.0000"},  // an unknown operator is the first one
      {"Calc", "p  = 5", "p  = 5.0000"},      // two blanks: no name
      {"Calc", "q a? - Pop extra", "p a? - Pop"},
      {"ParamCond", "p Limit? >= Pop", "p Limit? >= Pop"},
      {"ParamCond", "p L? != x", "p L? != 0.0000"},
      {"CalcStack", "s +", "s +"},
      {"CalcStack", "s Push 2.5", "s Push 2.5000"},
      {"CalcStack", "s dup Pop", "s Dup"},  // "Pop" on an operator without operand is not written
      {"CalcStack", "s Rotate 3", "s Rotate 3.0000"},
      {"StackCond", "s >= 10", "s >= 10.0000"},
      {"StackCond", "s = 5", "s = 5.0000"},
      {"CalcVParam", "p FormCreasing.ParamCreasingCounter + 1", "p FormCreasing.ParamCreasingCounter + 1.0000"},
      {"CalcVParam", "p .ParamCreasingLimit Push", "p .ParamCreasingLimit Push"},
      {"VParamCond", "p Limit > 100", "p .Limit > 100.0000"},  // no window name: any window
  };
  for (const Case& c : cases) {
    auto step = test::Machine().Commands().At(test::Machine().Commands().IndexOfKeyword(c.Keyword))->NewInstance();
    step->SetParams(c.Text);
    EXPECT_EQ(step->GetParams(), c.Written) << c.Keyword << " " << c.Text;
    EXPECT_TRUE(step->HasFormulaText());
  }
}

// The flag tells whether the result differs from 0: 10 - 2 raises it, 10 - 10 drops it. A division
// by 0 stores 0, not infinity, and so drops it too.
TEST(CalculationSteps, Calc) {
  struct Case {
    double Parameter;
    const char* Formula;
    double Result;
    bool Condition;
  };
  const Case cases[] = {
      {10, "+ 2", 12, true}, {10, "- 2", 8, true},   {10, "* 2", 20, true},  {10, "/ 4", 2.5, true},
      {10, "/ 0", 0, false}, {10, "= -3", -3, true}, {10, "- 10", 0, false},
  };
  for (const Case& c : cases) {
    TProgramRunner runner("  Double: a?=" + FormatSettingsNumber(-1, c.Parameter) + "\n  Calc: p a? " + c.Formula);
    TStepRun run(runner);
    EXPECT_EQ(run.At(1), 2);
    EXPECT_EQ(runner.Value("a?"), c.Result) << c.Formula;
    EXPECT_EQ(run.Context.Condition, c.Condition) << c.Formula;
  }
}

TEST(CalculationSteps, CalcThroughTheStackAndWithoutItsParameter) {
  TProgramRunner runner(
      "  Double: a?=7\n"
      "  Double: b?=1\n"
      "  Calc: p a? Push\n"
      "  Calc: p b? Pop\n"
      "  Calc: p missing? + 5\n"
      "  Calc: p a? + Pop\n");
  TStepRun run(runner);
  run.At(2);
  EXPECT_FALSE(run.Context.Condition);  // Push always leaves the flag down
  run.At(3);
  EXPECT_EQ(runner.Value("b?"), 7);
  EXPECT_TRUE(run.Program.ValueStack.IsEmpty());
  run.At(4);
  EXPECT_TRUE(run.Context.Condition);  // computed with 0: 0 + 5
  run.Program.PushValue(3);
  run.At(5);  // the operand comes off the stack on arrival
  EXPECT_EQ(runner.Value("a?"), 10);
}

TEST(CalculationSteps, ParamCond) {
  struct Case {
    double Parameter;
    const char* Formula;
    bool Holds;
  };
  // The comparison is exact to at least the seventh decimal: 5.0000001 is not equal to 5, which
  // also needs the number to survive its way through the program text.
  const Case cases[] = {
      {5, "= 5", true},   {5.0000001, "= 5", false}, {4, "< 5", true},  {5, "<= 5", true},
      {5, "!= 5", false}, {6, ">= 5", true},         {5, "> 5", false},
  };
  for (const Case& c : cases) {
    TProgramRunner runner("  Double: a?=" + FormatSettingsNumber(-1, c.Parameter) + "\n  ParamCond: p a? " + c.Formula +
                          "\n  IfTrueGoto: 5\n");
    TStepRun run(runner);
    EXPECT_EQ(run.At(1), 2) << c.Formula;  // before a conditional jump it never waits
    EXPECT_EQ(run.Context.Condition, c.Holds) << c.Formula;
  }
  // With "= 0" a missing parameter read as 0 would hold. It does not, unlike in Calc, which
  // computes with 0.
  TProgramRunner missing("  ParamCond: p gone? = 0\n");
  TStepRun run(missing);
  EXPECT_EQ(run.At(0), 0);  // no parameter: false, and it waits
}

TEST(CalculationSteps, FindParameter) {
  TProgramRunner runner(
      "  Double: ab=1\n"
      "  Double: a?b=2\n"
      "  Double: x?=3\n"
      "  Double: x?=4\n"
      "  -: c?=comment\n");
  const TAllSteps& steps = *runner.Steps;
  EXPECT_EQ(FindParameter(steps, "ab"), nullptr);  // no "?": no parameter
  EXPECT_EQ(FindParameter(steps, "a?b")->GetValue(), 2);
  EXPECT_EQ(FindParameter(steps, "x?")->GetValue(), 3);  // the first in the file
  EXPECT_EQ(FindParameter(steps, "ab?"), nullptr);

  // The lookup remembers the line it found, so it has to notice when names change. It is asked for
  // "y?" before that name exists, so a remembered miss would show up too.
  TParameterLookup lookup;
  EXPECT_EQ(lookup.Find(steps, "y?"), nullptr);
  runner.Steps->Line(2).Step->Id = "y?";  // a new Id, as the editor gives it
  runner.Steps->SetModified();
  ASSERT_NE(lookup.Find(steps, "y?"), nullptr);
  EXPECT_EQ(lookup.Find(steps, "y?")->GetValue(), 3);
  // The guard is a temporary and ends with this statement, so the edit is complete before the next
  // Find.
  TLinesEdit(*runner.Steps).Step(2).Id = "z?";  // renamed under the edit guard: the remembered line no longer answers
  EXPECT_EQ(lookup.Find(steps, "y?"), nullptr);
}

TEST(CalculationSteps, CalcStack) {
  struct Case {
    std::vector<double> Stack;  // bottom to top
    const char* Formula;
    std::vector<double> After;
    bool Condition;
  };
  // The lower value is the left operand: {5, 3} with "-" gives 2. On an empty stack "-" leaves a 0
  // and drops the flag. Rotate 3 moves the top to third place, while Rotate -3 brings the third
  // value to the top, so a b c d becomes c a b d.
  const Case cases[] = {
      {{5, 3}, "s -", {2}, true},
      {{5, 3}, "s /", {5.0 / 3}, true},
      {{7, 0}, "s /", {0}, false},
      {{5, 3}, "s Swap", {3, 5}, true},
      {{5, 3}, "s *", {15}, true},
      {{5, 3}, "s +", {8}, true},
      {{4}, "s +/-", {-4}, true},
      {{-4}, "s Abs", {4}, true},
      {{4}, "s Dup", {4, 4}, true},
      {{}, "s Push 2.5", {2.5}, true},
      {{9}, "s Push Pop", {9}, true},  // popped on arrival, pushed back
      {{0}, "s Push Pop", {0}, false},
      {{4, 3, 2, 1}, "s Rotate 3", {4, 1, 3, 2}, true},  // top first: a b c d -> b c a d
      {{4, 3, 2, 1}, "s Rotate -3", {4, 2, 1, 3}, true},
      {{4, 3, 2, 1}, "s Rotate 0", {4, 3, 2, 1}, true},
      {{}, "s Rotate 3", {}, false},
      {{}, "s -", {0}, false},
  };
  for (const Case& c : cases) {
    TProgramRunner runner(std::string("  CalcStack: ") + c.Formula + "\n");
    TStepRun run(runner);
    for (const double v : c.Stack) run.Program.PushValue(v);
    EXPECT_EQ(run.At(0), 1);
    std::vector<double> after;
    // Index 0 is the bottom. Only the first Count entries of Items belong to the stack.
    for (int i = 0; i < run.Program.ValueStack.Count; ++i) after.push_back(run.Program.ValueStack.Items[i]);
    EXPECT_EQ(after, c.After) << c.Formula;
    EXPECT_EQ(run.Context.Condition, c.Condition) << c.Formula;
  }
}

// Counts that are no integer: NaN rotates nothing; a huge or infinite one rotates the
// whole stack, as any count beyond its depth does.
TEST(CalculationSteps, RotateCountsBeyondTheIntegers) {
  struct Case {
    double Count;
    std::vector<double> After;  // bottom first
    double Result;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The result is the new top: an infinite count on four values sends the top 1 to the bottom and
  // returns 2, and a negative one brings the bottom 4 up and returns 4. NaN returns 0 although the
  // top is still 1.
  const Case cases[] = {
      {std::nan(""), {4, 3, 2, 1}, 0}, {inf, {1, 4, 3, 2}, 2},    {1e300, {1, 4, 3, 2}, 2},
      {-inf, {3, 2, 1, 4}, 4},         {-1e300, {3, 2, 1, 4}, 4},
  };
  for (const Case& c : cases) {
    TProgramRunner runner("  CalcStack: s Rotate 1\n");
    TStepRun run(runner);
    for (const double v : {4, 3, 2, 1}) run.Program.PushValue(v);
    // The count goes straight to PickValue, not through a formula's text. Converting NaN, an
    // infinity or 1e300 to an integer is undefined in C++, so the outcome depends on the count
    // being bounded first.
    EXPECT_EQ(run.Program.PickValue(c.Count), c.Result) << c.Count;
    const std::vector<double> after(run.Program.ValueStack.Items.begin(),
                                    run.Program.ValueStack.Items.begin() + run.Program.ValueStack.Count);
    EXPECT_EQ(after, c.After) << c.Count;
  }
}

TEST(CalculationSteps, PopNextAndStackCond) {
  TProgramRunner runner(
      "  CalcStack: s PopNext\n"
      "  Wait: 10\n"
      "  StackCond: s < 10\n");
  TStepRun run(runner);
  run.Program.PushValue(0.25);
  run.At(0);
  // The program runs on with what it popped; the file keeps its own number.
  EXPECT_EQ(runner.Steps->Line(1).Step->GetValue(), 0.25);
  EXPECT_EQ(runner.Steps->Line(1).Step->GetParams(), "10.000");
  for (const double v : {5.0, 15.0, 20.0}) run.Program.PushValue(v);
  EXPECT_EQ(run.At(2), 2);  // 20: not below 10, and it waits
  EXPECT_EQ(run.Program.ValueStack.Count, 2);
  TStepBasic& condition = *runner.Steps->Line(2).Step;
  EXPECT_EQ(condition.Execute(run.Context), 2);  // 15, popped by the test again
  EXPECT_EQ(condition.Execute(run.Context), 3);  // 5
  EXPECT_TRUE(run.Program.ValueStack.IsEmpty());
}

// Components by window and name, as the windows would offer them.
class TFakeComponents : public TComponentAccess {
 public:
  class TValue : public TComponentValue {
   public:
    double GetValue() const override { return Value; }
    void SetValue(double value) override {
      Value = value;
      // Counts equal values too, so a test can tell a write that changed nothing from no write.
      ++Writes;
    }
    double Value = 0;
    int Writes = 0;
  };

  // The components of the steps of `steps` while it lives.
  explicit TFakeComponents(TAllSteps& steps) : Steps(steps) { Steps.SetComponents(this); }
  ~TFakeComponents() override { Steps.SetComponents(nullptr); }

  // An empty form matches any window. The position in the map serves as both indexes, and both are
  // -1 when nothing matches.
  std::shared_ptr<TComponentValue> FindComponentOnForm(const std::string& form, const std::string& component,
                                                       int& form_index, int& component_index) override {
    ++Lookups;
    form_index = component_index = -1;
    int index = 0;
    for (auto& [key, value] : Components) {
      if ((form.empty() || key.first == form) && key.second == component) {
        form_index = component_index = index;
        return value;
      }
      ++index;
    }
    return nullptr;
  }

  TAllSteps& Steps;
  // Sorted by window, then component, so for a search in any window "FormCreasing" comes before
  // "FormZ".
  std::map<std::pair<std::string, std::string>, std::shared_ptr<TValue>> Components;
  int Lookups = 0;
};

TEST(CalculationSteps, ComponentSteps) {
  TProgramRunner runner(
      "  CalcVParam: p FormCreasing.Counter + 1\n"
      "  CalcVParam: p FormCreasing.Counter = 11\n"
      "  VParamCond: p .Counter > 10\n"
      "  IfTrueGoto: 1\n"
      "  CalcVParam: p FormCreasing.Missing + 1\n");
  TFakeComponents components(*runner.Steps);
  auto counter = std::make_shared<TFakeComponents::TValue>();
  auto other = std::make_shared<TFakeComponents::TValue>();
  counter->Value = 10;
  components.Components[{"FormCreasing", "Counter"}] = counter;
  components.Components[{"FormZ", "Counter"}] = other;
  TStepRun run(runner);
  run.At(0);
  EXPECT_EQ(counter->Value, 11);
  EXPECT_TRUE(runner.Steps->Modified);
  // Cleared so that the next step would have to set it again.
  runner.Steps->Modified = false;
  run.At(1);  // the same value: not written, the file not marked
  EXPECT_EQ(counter->Writes, 1);
  EXPECT_FALSE(runner.Steps->Modified);
  run.At(2);  // any window: the first that has one
  EXPECT_TRUE(run.Context.Condition);
  const int lookups = components.Lookups;
  run.At(0);
  EXPECT_EQ(components.Lookups, lookups);  // found once, then kept
  run.At(4);
  run.At(4);
  EXPECT_EQ(components.Lookups, lookups + 2);  // not found: looked for on every arrival
  // Computed with 0, as for a missing parameter: 0 + 1 raises the flag.
  EXPECT_TRUE(run.Context.Condition);
  EXPECT_EQ(other->Writes, 0);
}

TEST(CalculationSteps, EditReplacesTheFormulaWhole) {
  TProgramRunner runner("  Calc: p a? + 1\n  StackCond: s = 2\n");
  test::TScriptedDialogs dialogs(*runner.Steps);
  TStepBasic& calc = *runner.Steps->Line(0).Step;
  // One answer for each Edit, in order. OpIndex counts from 0 in the step's own operators: 3 is
  // "/" for Calc, 5 is ">" for a condition. FromStack puts "Pop" in place of the number.
  dialogs.Answers = {{.Number = 2.5, .Text = "b?", .OpIndex = 3}, {.Cancel = true}, {.OpIndex = 5, .FromStack = true}};
  EXPECT_TRUE(calc.Edit());
  EXPECT_EQ(calc.GetParams(), "p b? / 2.5000");
  // A cancelled dialog returns false and leaves the formula of the first edit.
  EXPECT_FALSE(calc.Edit());
  EXPECT_EQ(calc.GetParams(), "p b? / 2.5000");
  EXPECT_TRUE(runner.Steps->Line(1).Step->Edit());
  EXPECT_EQ(runner.Steps->Line(1).Step->GetParams(), "s > Pop");
  // The cancelled question is counted too.
  EXPECT_EQ(dialogs.Asked, (std::vector<std::string>{"Give formula", "Give formula", "Give condition for parameter"}));
}

}  // namespace
}  // namespace sheetline
