#pragma once

#include <functional>
#include <string>

namespace sheetline {

// What the main window does with its buttons and with the messages the cut and press
// programs post, without the window: the window gives it these hands.
struct TPanelHands {
  // Start or stop a program by name; true when it was found.
  std::function<bool(const std::string& name)> Start;
  std::function<bool(const std::string& name)> Stop;
  std::function<void(bool shown)> ShowStopCut;
  std::function<void(bool shown)> ShowStopPress;
  std::function<void()> CountPress;
  // Asks the creasing panel whether creasing is due; shows the panel.
  std::function<void()> CheckCreasing;
  std::function<void()> ShowCreasing;
};

class TSimulationPanel {
 public:
  explicit TSimulationPanel(TPanelHands hands) : Hands(std::move(hands)) {}

  // A message posted by a program, by its number; one it does not take is ignored.
  void Handle(int message_number);
  void CutClick();
  void StopClick();
  void PressClick();
  void StopPressClick();

 private:
  TPanelHands Hands;
};

}  // namespace sheetline
