#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

namespace sheetline {

// An automatically resetting event: Set wakes one wait (or the next one), which
// consumes it. A program's event also ends the waits of its steps in the card driver.
class TEvent {
 public:
  explicit TEvent(std::string name) : Name(std::move(name)) {}

  void Set();
  void Reset();
  // True when the event was set, false when `ms` milliseconds passed first;
  // a negative time waits until the event is set.
  bool Wait(int ms);

  // For diagnostics: "Program" + the program's name + "Event".
  const std::string Name;

 private:
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Signalled = false;
};

}  // namespace sheetline
