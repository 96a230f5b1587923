#pragma once

#include <memory>
#include <string>

#include "core/plant/plant_status.h"
#include "ui/components/language/language.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/program_starts.h"
#include "ui/dialogs/window_dialogs.h"
#include "ui/panels/other_windows.h"
#include "ui/panels/station_status.h"

namespace sheetline {

class TErrors;
class TFormCreasing;
class TFormIO;
class TFormMachine;
class TFormProg;
class TFormPrgSimu;
class TFormSelWind;
class TFormTrace;
class TAllSteps;
class TStation;

// The station's windows, made in their order: the error log's "Errors" first, when the
// station keeps an error log, so that what is reported from the start reaches its list
// and file at once and the operator's choices of what to log apply from the start; then
// the main window, the trace (when the station records) and the machine model's window
// (when a model runs), Input/Output, which opens them,
// the window selector, the creasing panel, then the station reads its program file, so
// that every named message is registered before the programs start, and the program
// editor shows it last. They go in the reverse order, once the station has ended its
// programs and written its files (TStation::End): the main window switches the card's
// simulation off, and "Errors" takes what was reported until then. With them: the language chosen, the windows' answers to the
// core's questions and the component access of the program threads. The windows are
// handed the station's bits and program list and what they open; the panels start
// programs through the editor.
class TStationWindows : private TOtherWindows {
 public:
  // The station reads its bits' names, which the windows show and go by, and the
  // program file, whose programs it starts.
  TStationWindows(TStation& station, const std::string& program_file);
  ~TStationWindows();
  TStationWindows(const TStationWindows&) = delete;
  TStationWindows& operator=(const TStationWindows&) = delete;

  // None when the station keeps no error log.
  TErrors* Errors() { return ErrorsWindow.get(); }
  TFormPrgSimu& Main() { return *MainWindow; }
  TFormIO& Io() { return *IoWindow; }
  // None when the station does not record.
  TFormTrace* Trace() { return TraceWindow.get(); }
  // None when no machine model runs.
  TFormMachine* Machine() { return MachineWindow.get(); }
  TFormSelWind& Selector() { return *SelectorWindow; }
  TFormCreasing& Creasing() { return *CreasingWindow; }
  TFormProg& Editor() { return *EditorWindow; }
  // What the main window's status line tells.
  TStationStatus& Status() { return StationStatus; }
  // The plant's link as one more row of the status line, once the station is in the
  // plant (TStation::StartPlant comes after the windows, which read the program file).
  void ShowPlant(const TPlantStatus& plant);

 private:
  QWidget* ProgramEditor() override;
  TFormIO* InputOutput() override { return IoWindow.get(); }
  TFormCreasing* CreasingPanel() override { return CreasingWindow.get(); }
  TFormSelWind* WindowSelector() override { return SelectorWindow.get(); }

  TAllSteps& Programs;
  TLanguage Language;
  TWindowDialogs Dialogs;
  TAppComponentAccess Access;
  TDeferredProgramStarts Starts;
  TStationStatus StationStatus;
  std::unique_ptr<TErrors> ErrorsWindow;
  std::unique_ptr<TFormPrgSimu> MainWindow;
  std::unique_ptr<TFormTrace> TraceWindow;
  std::unique_ptr<TFormMachine> MachineWindow;
  std::unique_ptr<TFormIO> IoWindow;
  std::unique_ptr<TFormSelWind> SelectorWindow;
  std::unique_ptr<TFormCreasing> CreasingWindow;
  std::unique_ptr<TFormProg> EditorWindow;
};

}  // namespace sheetline
