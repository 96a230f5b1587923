// Many programs starting, pausing, stopping, single-stepping, calling and redirecting
// each other, while the test drives them from outside and another thread halts and
// releases the whole list every few milliseconds. Run under ThreadSanitizer by
// test.sh; SHEETLINE_STRESS_SECONDS sets how long (2 seconds by default).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>

#include "support/program_runner.h"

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

}  // namespace
}  // namespace sheetline
