#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace sheetline {

enum class TPlantState { Off, Connecting, Up, Lost };

// The plant link's state as the windows show it, read from any thread.
class TPlantStatus {
 public:
  void Set(TPlantState state, std::string text) {
    const std::lock_guard lock(Mutex);
    Now = state;
    Said = std::move(text);
  }
  TPlantState State() const {
    const std::lock_guard lock(Mutex);
    return Now;
  }
  // "connected to 127.0.0.1:1883 as sheetline/press-1", "... is lost: ...".
  std::string Text() const {
    const std::lock_guard lock(Mutex);
    return Said;
  }

 private:
  mutable std::mutex Mutex;
  TPlantState Now = TPlantState::Off;
  std::string Said;
};

}  // namespace sheetline
