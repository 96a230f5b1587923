#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"

namespace sheetline::test {

// A list of steps read from program text (lines as in a program file), whose
// programs the test starts; every program thread is ended with the object.
class TProgramRunner {
 public:
  explicit TProgramRunner(std::string_view text);
  ~TProgramRunner();

  TStepProgram& Program(const std::string& name);
  TStepBasic& Step(const std::string& id);
  double Value(const std::string& id) { return Step(id).GetValue(); }
  void RestartAll();

  std::shared_ptr<TAllSteps> Steps;
};

// Polls until the condition holds; false when it did not within the time. The time
// is generous: under ThreadSanitizer on a loaded machine a thread may wait long for a core.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds time = std::chrono::milliseconds(20000));

}  // namespace sheetline::test
