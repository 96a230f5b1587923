#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "ui/panels/simulation_panel.h"

class QPushButton;

namespace sheetline {

class TCounter;
class TOtherWindows;
class TProgramStarts;
class TMachine;
class TLanguage;
class TQueuedReceiver;
class TSavePos;
class TStationStatus;
class TStatusLine;
class TvCheckBox;
class TvParam;

// "Program Simulation": the station's main window, a small panel that starts and stops
// the cut and press programs, follows the messages they post, switches the card's
// inputs to simulation at start-up and opens the other windows.
class TFormPrgSimu : public QWidget {
  Q_OBJECT

 public:
  // Runs on `machine`, starts programs through `starts`, offers the languages of
  // `language` (none: no choice), tells what the station does as `status` says (none:
  // no status line); all outlive the window.
  TFormPrgSimu(TMachine& machine, TProgramStarts& starts, TOtherWindows& others, TLanguage* language,
               TStationStatus* status = nullptr, QWidget* parent = nullptr);
  // Switches the simulation of every card bit off.
  ~TFormPrgSimu() override;

  // Offers the languages found; the one chosen is shown at once.
  void ButtonLanguageClick();
  // Closes without asking, even while programs run: the station is told to end.
  void CloseAtOnce();
  // A close that was let through: the station ends.
  std::function<void()> OnClosed;

 protected:
  // While programs run a machine, closing asks first.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The controls, each named as the station names it.
  TCounter* Counter;
  TvCheckBox* CBSimulatedStartup;
  QPushButton* ButtonPrg;
  QPushButton* ButtonIO;
  QPushButton* ButtonCut;
  QPushButton* ButtonStop;
  QPushButton* ButtonPress;
  QPushButton* ButtonStopPress;
  QPushButton* ButtonWindow;
  QPushButton* ButtonLanguage;
  TvParam* vParam1;
  TvParam* vParam2;
  TCounter* Counter1;
  TSavePos* SavePos1;
  TStatusLine* StatusLine = nullptr;

  // Of every card bit; the Input/Output window's button follows once it stands.
  void SetAllSimulated(bool simulated);

  TSimulationPanel Panel;
  TMachine& Parts;
  TLanguage* const Languages;
  TOtherWindows& Others;
  TStationStatus* const Status;
  bool AskOnClose = true;
  std::shared_ptr<TQueuedReceiver> Receiver;
};

}  // namespace sheetline
