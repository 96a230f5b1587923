#pragma once

#include <memory>
#include <string>

#include "ui/components/app_windows.h"
#include "ui/components/language.h"
#include "ui/dialogs/window_dialogs.h"

namespace sheetline {

class TFormCreasing;
class TFormIO;
class TFormProg;
class TFormPrgSimu;
class TFormSelWind;

// The station's five windows, made in their order: the main window, Input/Output, the
// window selector, the creasing panel and the program editor last, so that every named
// message is registered before the editor starts the programs. They go in the reverse
// order: the editor first writes the program file and ends every program thread, the
// main window last switches the card's simulation off. With them: the language chosen,
// the windows' answers to the core's questions and the component access of the program
// threads.
class TStationWindows {
 public:
  explicit TStationWindows(const std::string& program_file);
  ~TStationWindows();
  TStationWindows(const TStationWindows&) = delete;
  TStationWindows& operator=(const TStationWindows&) = delete;

  TFormPrgSimu& Main() { return *MainWindow; }
  TFormIO& Io() { return *IoWindow; }
  TFormSelWind& Selector() { return *SelectorWindow; }
  TFormCreasing& Creasing() { return *CreasingWindow; }
  TFormProg& Editor() { return *EditorWindow; }

 private:
  TLanguage Language;
  TWindowDialogs Dialogs;
  TAppComponentAccess Access;
  std::unique_ptr<TFormPrgSimu> MainWindow;
  std::unique_ptr<TFormIO> IoWindow;
  std::unique_ptr<TFormSelWind> SelectorWindow;
  std::unique_ptr<TFormCreasing> CreasingWindow;
  std::unique_ptr<TFormProg> EditorWindow;
};

}  // namespace sheetline
