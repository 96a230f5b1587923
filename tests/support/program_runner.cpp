/*
 * Loads program text into a step list built on the test machine's commands and looks up programs
 * and steps in it by name or id. A failed lookup throws, so a misspelt name ends the test with a
 * message instead of a null dereference.
 */
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "core/station/command_table.h"
#include "support/test_machine.h"

namespace sheetline::test {

TProgramRunner::TProgramRunner(std::string_view text) : Steps(std::make_shared<TAllSteps>(test::Machine().Commands())) {
  Steps->LoadFromText(text);
}

// The body runs before the Steps member is released, so the programs are terminated while their
// list still exists.
TProgramRunner::~TProgramRunner() { Steps->TerminateAll(); }

TStepProgram& TProgramRunner::Program(const std::string& name) {
  TStepProgram* program = Steps->FindProgram(name);
  if (!program) throw std::runtime_error("no program " + name);
  return *program;
}

TStepBasic& TProgramRunner::Step(const std::string& id) {
  TStepBasic* step = StepAt(*Steps, Steps->FindId(id, true));
  if (!step) throw std::runtime_error("no step " + id);
  return *step;
}

void TProgramRunner::RestartAll() { Steps->RestartAll(); }

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  // The condition is tested before the deadline, so even a time of zero gives it one chance.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace sheetline::test
