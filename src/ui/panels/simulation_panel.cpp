/*
 * Runs the cut and press cycles: a click starts a program and shows its stop button, a "done"
 * message starts the lifting program, and an "is up" message hides the button again.
 */
#include "ui/panels/simulation_panel.h"

namespace sheetline {
namespace {

enum : int {
  kCutDone = 0x0464,
  kCutIsNotUp = 0x0465,
  kCutIsUp = 0x0466,
  kPressDone = 0x0467,
  kPressIsUp = 0x0469,
};

}  // namespace

void TSimulationPanel::Handle(int message_number) {
  switch (message_number) {
    case kCutDone:
      Hands.Start("CutLiftUp");
      break;
    case kCutIsNotUp:
      Hands.ShowStopCut(true);
      break;
    case kCutIsUp:
      Hands.ShowStopCut(false);
      break;
    // Counted before the lift is started, so the press counts even when "PressLiftUp" is not
    // found.
    case kPressDone:
      Hands.CountPress();
      if (Hands.Start("PressLiftUp")) Hands.ShowStopPress(true);
      break;
    case kPressIsUp:
      Hands.ShowStopPress(false);
      break;
    default:
      break;
  }
}

// Creasing is checked whether or not "Cut" was found.
void TSimulationPanel::CutClick() {
  if (Hands.Start("Cut")) Hands.ShowStopCut(true);
  Hands.CheckCreasing();
}

// The creasing panel is shown even when there was no "Cut" to stop.
void TSimulationPanel::StopClick() {
  if (Hands.Stop("Cut")) Hands.ShowStopCut(false);
  Hands.ShowCreasing();
}

void TSimulationPanel::PressClick() {
  if (Hands.Start("Press")) Hands.ShowStopPress(true);
}

void TSimulationPanel::StopPressClick() {
  if (Hands.Stop("Press")) Hands.ShowStopPress(false);
}

}  // namespace sheetline
