// Many programs starting, pausing, stopping, single-stepping, calling and redirecting
// each other, while the test drives them from outside and another thread halts and
// releases the whole list every few milliseconds; and programs running on lines that
// an editor changes under them. Run under ThreadSanitizer by test.sh;
// SHEETLINE_STRESS_SECONDS sets how long each runs (2 seconds by default). The
// editor's edits are undone and redone while the programs run, too.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/engine/model/lines_edit.h"
#include "core/engine/model/program_file.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/post_msgs.h"
#include "support/program_runner.h"
#include "support/recording_owner.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using namespace std::chrono_literals;

constexpr int kPrograms = 100;

std::string StressPrograms() {
  std::string text;
  auto other = [](int i, int offset) { return std::to_string((i + offset) % kPrograms); };
  for (int i = 0; i < kPrograms; ++i) {
    const std::string n = std::to_string(i);
    text += "Program: P" + n + " start B" + n + ", 1\n";
    text += "Label: B" + n + "\n";
    text += "  Calc: p c" + n + "? + 1\n";
    text += "  CalcStack: s Push 1\n";
    text += "  StackCond: s > 0\n";
    text += "  ParamCond: p c" + n + "? > 3\n";
    text += "  IfFalseGoto: B" + n + "\n";
    text += "  Calc: p c" + n + "? = 0\n";
    text += "  Start: P" + other(i, 1) + "\n";
    text += "  Pause: P" + other(i, 7) + "\n";
    text += "  Run: P" + other(i, 3) + "\n";
    text += "  Goto: S" + other(i, 11) + "  in  P" + other(i, 11) + "\n";
    text += "  Call: S" + other(i, 5) + "  in  P" + other(i, 5) + "\n";
    text += "  Wait: 0.001\n";
    text += "  Goto: B" + n + "\n";
    text += "Label: S" + n + "\n";
    text += "  Calc: p s" + n + "? + 1\n";
    text += "  Repeat:\n";
    text += "  Double: c" + n + "?=0\n";
    text += "  Double: s" + n + "?=0\n";
  }
  return text;
}

std::chrono::seconds StressTime() {
  const char* seconds = std::getenv("SHEETLINE_STRESS_SECONDS");
  return std::chrono::seconds(seconds ? std::atoi(seconds) : 2);
}

TEST(RuntimeStress, ProgramsActingOnEachOtherWhileTheListIsHalted) {
  std::weak_ptr<TAllSteps> watched;
  {
    test::TProgramRunner runner(StressPrograms());
    watched = runner.Steps;
    std::vector<TStepProgram*> programs;
    for (int i = 0; i < kPrograms; ++i) programs.push_back(&runner.Program("P" + std::to_string(i)));
    runner.RestartAll();

    std::atomic<bool> done{false};
    std::thread halter([&] {
      while (!done) {
        runner.Steps->SetHalted(true);
        std::this_thread::sleep_for(1ms);
        runner.Steps->SetHalted(false);
        std::this_thread::sleep_for(4ms);
      }
    });
    std::mt19937 random(7);
    const auto end = std::chrono::steady_clock::now() + StressTime();
    while (std::chrono::steady_clock::now() < end) {
      TStepProgram& program = *programs[random() % kPrograms];
      switch (random() % 7) {
        case 0:
          program.SingleStep();
          break;
        case 1:
          program.Stop();
          break;
        case 2:
          program.Continue();
          break;
        case 3:
          program.JumpTo(static_cast<int>(random() % runner.Steps->Count()));
          break;
        case 4:
          program.Pause();
          break;
        case 5:
          program.StartAndRun();
          break;
        default:
          program.RestartAfterEdit();
          break;
      }
      std::this_thread::sleep_for(100us);
    }
    done = true;
    halter.join();
    runner.Steps->SetHalted(false);
    // Something ran: the counters moved.
    double total = 0;
    for (int i = 0; i < kPrograms; ++i) total += runner.Value("s" + std::to_string(i) + "?");
    EXPECT_GT(total, 0);
  }
  // Every thread ended at the teardown: none is left holding the list.
  EXPECT_TRUE(watched.expired());
}

constexpr int kEditedPrograms = 60;

std::string EditedPrograms() {
  std::string text;
  for (int i = 0; i < kEditedPrograms; ++i) {
    const std::string n = std::to_string(i);
    text += "Program: E" + n + " start B" + n + ", 1\n";
    text += "Label: B" + n + "\n";
    text += "  Calc: p c" + n + "? + 1\n";
    text += "  Post: 1 CutDone;" + n + ";" + n + "\n";
    text += "  CondAInpOn: " + std::to_string(i % 48) + "\n";
    text += "  IfTrueGoto: B" + n + "\n";
    text += "  ParamCond: p c" + n + "? > 3\n";
    text += "  IfFalseGoto: B" + n + "\n";
    text += "  Calc: p c" + n + "? = 0\n";
    text += "  Wait: 0.001\n";
    text += "  Goto: B" + n + "\n";
    text += "  Double: c" + n + "?=0\n";
  }
  return text;
}

// Changes one line, usually one that a program stands on: a line added or removed,
// another command, or the fields programs read.
void EditOnce(TAllSteps& steps, std::mt19937& random, int& expected_lines) {
  TLinesEdit edit(steps);
  int index = static_cast<int>(random() % static_cast<unsigned>(steps.Count()));
  if (random() % 2 == 0) {
    std::vector<int> standing;
    steps.ForEachProgram([&](TStepProgram& program) { standing.push_back(program.GetCurrentIndex()); });
    if (!standing.empty()) index = standing[random() % standing.size()];
  }
  index = std::min(index, steps.Count() - 1);
  const int command = static_cast<int>(random() % static_cast<unsigned>(test::Machine().Commands().Count()));
  const std::string n = std::to_string(random() % kEditedPrograms);
  switch (random() % 7) {
    case 0:
      edit.InsertLine(index, command).Step->SetParams("B" + n);
      ++expected_lines;
      break;
    case 1:
      if (edit.DeleteLine(index)) --expected_lines;
      break;
    case 2:
      edit.SetCommand(index, command);
      break;
    case 3:
      edit.Step(index).Id = random() % 2 ? "c" + n + "?" : "B" + n;
      break;
    case 4:
      edit.Step(index).Comment = "edited " + n;
      break;
    case 5:  // a post's message and numbers, a condition's bit, a jump's target, a formula
      edit.Step(index).SetParams(n + " CutDone;" + n + ";" + n);
      break;
    default:
      edit.Step(index).SetParams("p c" + n + "? + " + n);
      break;
  }
  steps.SetModified();
}

TEST(RuntimeStress, EditsOnTheLinesProgramsRun) {
  std::weak_ptr<TAllSteps> watched;
  {
    test::TProgramRunner runner(EditedPrograms());
    watched = runner.Steps;
    TAllSteps& steps = *runner.Steps;
    runner.RestartAll();
    int expected_lines = steps.Count();
    std::mt19937 random(11);
    const auto end = std::chrono::steady_clock::now() + StressTime();
    int edits = 0;
    while (std::chrono::steady_clock::now() < end) {
      EditOnce(steps, random, expected_lines);
      // As the editor does when it lets the lines go, now and then.
      if (++edits % 20 == 0) steps.RestartAll();
      std::this_thread::sleep_for(200us);
    }
    EXPECT_EQ(steps.Count(), expected_lines) << "no line lost or doubled";
    EXPECT_TRUE(steps.Line(steps.Count() - 1).IsEnd());
    steps.RestartAll();
    // The edits may have left programs that start or resume each other ("Run" and
    // "Start" steps naming them): they hold once all of them are stopped at once.
    int programs = 0;
    steps.ForEachProgram([&](TStepProgram&) { ++programs; });
    EXPECT_TRUE(test::Eventually([&] {
      bool all_held = true;
      steps.ForEachProgram([&](TStepProgram& program) {
        program.Stop();
        all_held = all_held && program.IsHolding() && program.IsStopped();
      });
      return all_held;
    })) << "every program answers Stop";
    EXPECT_GT(programs, 0);
  }
  EXPECT_TRUE(watched.expired());
}

// The lines as the file holds them, but the parameters' values (every line whose Id
// holds "?"): the programs count them up as they run.
std::string LinesWithoutValues(const TAllSteps& steps) {
  std::string text;
  for (int i = 0; i + 1 < steps.Count(); ++i) {
    const TOneProgStep& line = steps.Line(i);
    if (line.Step->Id.find('?') != std::string::npos)
      text += line.GetKeyword() + " " + line.Step->Id + " # " + line.Step->Comment + "\n";
    else
      AppendProgramLine(line, text);
  }
  return text;
}

TEST(RuntimeStress, EditsUndoneAndRedoneWhileProgramsRun) {
  test::TProgramRunner runner(EditedPrograms());
  TAllSteps& steps = *runner.Steps;
  test::TRecordingOwner owner;
  steps.Form = &owner;
  runner.RestartAll();
  const std::string original = LinesWithoutValues(steps);
  int expected_lines = steps.Count();
  std::mt19937 random(23);
  const auto end = std::chrono::steady_clock::now() + StressTime() / 2;
  while (std::chrono::steady_clock::now() < end) {
    EditOnce(steps, random, expected_lines);
    std::this_thread::sleep_for(200us);
  }
  const std::string edited = LinesWithoutValues(steps);
  ASSERT_FALSE(owner.Changes.empty());
  const std::vector<TLinesChange> changes = std::move(owner.Changes);
  for (int round = 0; round < 2; ++round) {
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
      TLinesEdit edit(steps);
      change->Undo(edit);
    }
    steps.RestartAll();
    EXPECT_EQ(LinesWithoutValues(steps), original);
    for (const TLinesChange& change : changes) {
      TLinesEdit edit(steps);
      change.Redo(edit);
    }
    steps.RestartAll();
    EXPECT_EQ(LinesWithoutValues(steps), edited);
  }
  EXPECT_TRUE(owner.Changes.empty()) << "undo and redo are no edits of their own";
  steps.Form = nullptr;
}

}  // namespace
}  // namespace sheetline
