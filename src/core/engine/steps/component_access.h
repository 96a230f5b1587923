#pragma once

#include <memory>
#include <string>

namespace sheetline {

// The value of a numeric component or check box on a window, as a program sees it.
// GetValue reads a copy the window keeps readable from any thread; SetValue hands the
// new value to the window's own thread and returns at once.
class TComponentValue {
 public:
  virtual ~TComponentValue() = default;
  virtual double GetValue() const = 0;
  virtual void SetValue(double value) = 0;
};

// Finds components by window and component name for the program steps that
// compute with them; called from program threads.
class TComponentAccess {
 public:
  virtual ~TComponentAccess() = default;

  // An empty window name searches every window, in the application's order. Names
  // are compared with their letter case; positions are -1 when nothing is found.
  virtual std::shared_ptr<TComponentValue> FindComponentOnForm(const std::string& form_name,
                                                               const std::string& component_name, int& form_index,
                                                               int& component_index) = 0;
};

}  // namespace sheetline
